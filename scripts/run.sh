#!/usr/bin/env bash
# Set-up, the Windows build, then Qorn under wine as a user's install runs (a prefix
# of its own, no test switch): on $DISPLAY when set, else on a private Xvfb display,
# where a screenshot is saved after start-up.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
cd "$root"
"$root/scripts/setup.sh" --windows-only
# Configured once: the build itself configures again when a CMake file, or a folder
# its globs read, changes.
[ -f "$root/build/windows/build.ninja" ] || cmake --preset windows >/dev/null
cmake --build --preset windows --target dist
dist=$root/build/windows/dist

export QORN_RUN=1
source "$root/scripts/wine-env.sh"

# Wine's sound driver opens ALSA's default device, which a machine with no sound card
# lacks: ALSA tells each try in eight lines, 16 at each start of Qorn. With no card,
# the prefix's programs get a default device that takes and plays nothing.
if ! grep -qs '^ *[0-9]' /proc/asound/cards; then
  alsa_null=$root/build/windows/alsa-no-card.conf
  printf '%s\n' '# scripts/run.sh: no sound card on this machine' 'pcm.!default { type null }' >"$alsa_null"
  export ALSA_CONFIG_PATH=/usr/share/alsa/alsa.conf:$alsa_null
fi

# The Qorn processes of this prefix: the one started here, or the one wine started as
# the session began ("Start with Windows"), which a start here hands over to.
qorn_pids() {
  local f p
  for f in $(grep -lais 'qorn\.exe' /proc/[0-9]*/cmdline); do
    p=${f%/cmdline}
    tr '\0' '\n' 2>/dev/null <"$p/environ" | grep -qxF "WINEPREFIX=$WINEPREFIX" && echo "${p#/proc/}"
  done 2>/dev/null
  return 0
}

# The programs of the prefix other than Qorn and wine's own (the desktop and tray,
# the services): what the user started, from Qorn or not. "PID NAME" lines.
others_pids() {
  local f p name
  for f in $(grep -lais '\.exe' /proc/[0-9]*/cmdline); do
    p=${f%/cmdline}
    tr '\0' '\n' 2>/dev/null <"$p/environ" | grep -qxF "WINEPREFIX=$WINEPREFIX" || continue
    name=$(tr '\0' '\n' 2>/dev/null <"$p/cmdline" | head -n 1 | sed 's/.*[\\/]//')
    case "${name,,}" in
      qorn.exe|explorer.exe|services.exe|winedevice.exe|plugplay.exe|svchost.exe|rpcss.exe|wineboot.exe|conhost.exe|start.exe|"") ;;
      *) echo "${p#/proc/} $name" ;;
    esac
  done 2>/dev/null
  return 0
}

# The session begins as a log-on begins it: wine's plain wineboot starts what the
# prefix's Run key holds ("Start with Windows", which the first start turns on), as
# Windows does at log-on. Then that Qorn is the one that runs, and none is started here.
autorun_set() {
  awk '/^\[/ { run = ($0 ~ /^\[Software\\\\Microsoft\\\\Windows\\\\CurrentVersion\\\\Run\]/) }
       run && tolower($0) ~ /qorn\.exe/ { found = 1 } END { exit !found }' "$WINEPREFIX/user.reg" 2>/dev/null
}
start_qorn() {
  timeout 120 wine wineboot >/dev/null 2>&1 || true
  if autorun_set; then
    for _ in $(seq 100); do
      if [ -n "$(qorn_pids)" ]; then
        echo "Wine started Qorn as the session began (\"Start with Windows\")."
        return 0
      fi
      sleep 0.2
    done
  fi
  wine "$dist/Qorn.exe" &
}

# Start-up is over once a window shows (Qorn's own, or wine's tray window with its
# icon) and the screen has stopped changing.
wait_until_shown() {
  local before='' now
  for _ in $(seq 300); do
    [ -z "$(xdotool search --onlyvisible --name '' 2>/dev/null)" ] || break
    sleep 0.2
  done
  for _ in $(seq 40); do
    sleep 0.25
    now=$(import -display "$DISPLAY" -window root rgb:- 2>/dev/null | md5sum)
    [ "$now" != "$before" ] || return 0
    before=$now
  done
}

if [ -z "${DISPLAY:-}" ]; then
  qorn_start_display
  qorn_start_wine
  start_qorn
  wait_until_shown
  shot=$root/build/windows/screenshots/qorn-run.png
  mkdir -p "$(dirname "$shot")"
  import -display "$DISPLAY" -window root "$shot" && echo "Qorn runs on the private display $DISPLAY; screenshot: $shot"
  echo "Press Enter to end Qorn as a log-off would (it saves what it saves at Exit)."
  read -r _ || true
  # The session ends as at a log-off: every window of the prefix is asked, and Qorn
  # saves. Only that: a plain end of the session would begin a new one and start
  # what the Run key holds, a second Qorn among it.
  timeout 20 wine wineboot --end-session --shutdown >/dev/null 2>&1 || true
  # Windows ends a program once it has answered the end of the session; wine leaves
  # that to the program.
  for pid in $(qorn_pids); do kill "$pid" 2>/dev/null || true; done
  others=$(others_pids)
  if [ -n "$others" ]; then
    echo "Ending with the private display what still runs in Qorn's prefix (unsaved work in it is lost):"
    sed 's/^[0-9]* /  /' <<<"$others"
  fi
else
  qorn_start_wine
  echo "Qorn starts on $DISPLAY; Exit in its tray menu ends it (closing the window leaves it in the tray)."
  start_qorn
  # The run lasts as long as Qorn does, and then as long as the programs started
  # meanwhile in its prefix (from Qorn or not): they end with the prefix's session.
  sleep 2
  while [ -n "$(qorn_pids)" ]; do sleep 1; done
  others=$(others_pids)
  if [ -n "$others" ]; then
    echo "Qorn ended. Still running in its prefix (this command waits for them; Ctrl-C ends them now, their unsaved work lost):"
    sed 's/^[0-9]* /  /' <<<"$others"
    while [ -n "$(others_pids)" ]; do sleep 1; done
  fi
fi

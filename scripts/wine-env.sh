# Sourced: starts a private Xvfb display and one persistent wineserver for a prefix
# of this checkout's own (build/windows/wineprefix, or wineprefix-K for shard K of
# the suite: QORN_SHARD), and stops both when the shell exits (also on failure and
# Ctrl-C). A WINEPREFIX of the caller's shell is never used: tests run there would
# write into it and meet another run's programs, focus and network through its
# wineserver. Only what this shell started is stopped: the Xvfb by its process id,
# the wineserver only when this shell started it, by its private prefix.
qorn_root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
qorn_base_prefix=$qorn_root/build/windows/wineprefix
# The run command (scripts/run.sh, QORN_RUN=1) runs Qorn as a user's install runs, in a
# prefix no test uses: what Qorn writes there ("Start with Windows" puts it in the Run
# key, which wine starts as a session begins) never reaches a test's session.
if [ -n "${QORN_RUN:-}" ]; then
  export WINEPREFIX=$qorn_base_prefix-run
else
  case "${QORN_SHARD:-1}" in
    1) export WINEPREFIX=$qorn_base_prefix ;;
    *[!0-9]*) echo "wine-env: QORN_SHARD must be a number, not '$QORN_SHARD'" >&2; return 1 ;;
    *) export WINEPREFIX=$qorn_base_prefix-$QORN_SHARD ;;
  esac
fi
# The wine runner of the tests (scripts/wine-run.sh) runs in this prefix only.
export QORN_WINEPREFIX=$WINEPREFIX
export WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml="
export WINEARCH=win64
# Wine starts what the prefix's "Run" key holds when a session begins: the programs
# under test write their autorun value here instead (a test of autorun itself
# clears it for its own process). Not for the run command: its Qorn is the user's.
if [ -z "${QORN_RUN:-}" ]; then
  export QORN_AUTORUN_KEY='Software\Qorn tests\Run'
else
  unset QORN_AUTORUN_KEY
fi
qorn_xvfb_pid=
qorn_server_ours=
qorn_stop_env() {
  [ -n "$qorn_server_ours" ] && { WINEPREFIX=$WINEPREFIX wineserver -k >/dev/null 2>&1 || true; }
  qorn_server_ours=
  [ -n "$qorn_xvfb_pid" ] && kill "$qorn_xvfb_pid" >/dev/null 2>&1
  qorn_xvfb_pid=
}
trap qorn_stop_env EXIT
trap 'exit 130' INT TERM

# Starts the prefix's persistent wineserver, or refuses when one already runs there
# (another test run of this checkout, or one that was killed): sharing it, two runs
# see each other's windows, focus and sockets, and the first to end stops the other's.
# wineserver ends with 2 when the prefix's server lock is held by a running server.
qorn_claim_server() {
  local status=0
  wineserver -p >/dev/null 2>&1 || status=$?
  if [ $status -eq 0 ]; then
    qorn_server_ours=1
    return 0
  fi
  if [ $status -eq 2 ]; then
    echo "wine-env: a wineserver already runs on $WINEPREFIX (another test run of this checkout?);" \
         "not sharing it. If no run is left, stop it with: WINEPREFIX=$WINEPREFIX wineserver -k" >&2
  else
    echo "wine-env: the wineserver of $WINEPREFIX did not start (exit $status)" >&2
  fi
  return 1
}

qorn_start_display() {
  # Xvfb picks a free display number itself and writes it to the pipe.
  local fifo n
  fifo=$(mktemp -u /tmp/qorn-xvfb-XXXXXX)
  mkfifo "$fifo"
  Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp 3>"$fifo" >/dev/null 2>&1 &
  qorn_xvfb_pid=$!
  n=$(timeout 20 head -n1 "$fifo" || true)
  rm -f "$fifo"
  if [ -z "$n" ]; then
    echo "wine-env: could not start Xvfb" >&2
    return 1
  fi
  export DISPLAY=":$n"
}

# Runs a step of the set-up within a bound a machine ten times slower still meets, and
# says which step failed: a silent end would leave a run with no Windows test and no
# reason.
qorn_bounded() {  # SECONDS WHAT COMMAND...
  local limit=$1 what=$2
  shift 2
  timeout "$limit" "$@" >/dev/null 2>&1 && return 0
  echo "wine-env: $what failed or took over $limit s" >&2
  return 1
}

# Waits for the prefix's server to end. One that outlives its programs (seen once: a
# service kept it up) is stopped with what it still runs, so that the tests start on
# a fresh server; left running, every window a test made failed to be created.
qorn_end_server() {  # WHAT
  qorn_bounded 300 "$1" wineserver -w && return 0
  wineserver -k >/dev/null 2>&1 || true
  qorn_bounded 60 "$1 (stopped)" wineserver -w || true
}

# No window manager runs on the private display: wine draws the window frames
# itself, so screenshots show captions and borders. Left to a window manager that
# is not there, wine also waits 2 s for every window hidden or destroyed to be
# withdrawn (a Qorn.exe close in the tests took about 6 s, 1 s with this setting).
qorn_frame_setting() {
  qorn_bounded 300 "the window frame setting" wine reg add 'HKCU\Software\Wine\X11 Driver' /v Managed /d N /f || true
  qorn_bounded 300 "the window frame setting" wine reg add 'HKCU\Software\Wine\X11 Driver' /v Decorated /d N /f || true
}
qorn_has_frame_setting() {
  grep -qx '"Managed"="N"' "$WINEPREFIX/user.reg" 2>/dev/null && grep -qx '"Decorated"="N"' "$WINEPREFIX/user.reg"
}

# Creates and sets up the prefix when it is missing; leaves no server running.
qorn_make_prefix() {
  mkdir -p "$WINEPREFIX"
  [ -d "$WINEPREFIX/drive_c" ] && return 0
  # Nobody else may be setting this prefix up: take its server lock for a moment.
  qorn_claim_server || return 1
  wineserver -k >/dev/null 2>&1 || true
  qorn_server_ours=
  qorn_bounded 60 "the end of the check's server" wineserver -w || true
  echo "wine-env: creating the wine prefix $WINEPREFIX"
  qorn_bounded 1500 "wineboot" wineboot -i || return 1
  qorn_frame_setting
  # The server that set the prefix up keeps the service database locked until it
  # ends (a service started meanwhile is refused, or times out): let it end first.
  # Then the services the tests use are started once, in a session of their own:
  # a program ending while a service starts for the first time in a new prefix
  # was seen to hang in its exit. A step that fails leaves its tests to say so.
  qorn_end_server "the end of the set-up server"
  qorn_bounded 600 "starting the task scheduler" wine net start Schedule || true
  qorn_end_server "the end of the scheduler's server"
}

# This wine finds its own fonts (package fonts-wine) only in the prefix's Fonts
# folder. It draws the caption buttons (minimise, maximise, close) with glyphs of
# Marlett: without it they read "0 1 r". The forms are designed in Tahoma: without
# it fontconfig's Liberation Sans stands in, and text laid out by the script engine
# (every edit and memo) showed some Cyrillic letters raised and misdrawn after
# others ("каждую", "пожертвования", "предлагал").
qorn_prefix_fonts() {
  local f dest=$WINEPREFIX/drive_c/windows/Fonts
  for f in marlett.ttf tahoma.ttf tahomabd.ttf; do
    [ -f "/usr/share/wine/fonts/$f" ] || { echo "wine-env: no /usr/share/wine/fonts/$f (fonts-wine)" >&2; continue; }
    cmp -s "/usr/share/wine/fonts/$f" "$dest/$f" || cp "/usr/share/wine/fonts/$f" "$dest/$f"
  done
}

qorn_start_wine() {
  qorn_make_prefix || return 1
  qorn_prefix_fonts
  qorn_claim_server || return 1
  # A prefix whose set-up step failed to write the setting gets it now, on a fresh
  # server after it (programs of the server that wrote it still waited: seen).
  if ! qorn_has_frame_setting; then
    qorn_frame_setting
    wineserver -k >/dev/null 2>&1 || true
    qorn_server_ours=
    qorn_bounded 60 "the end of the setting's server" wineserver -w || true
    qorn_claim_server || return 1
  fi
  # Start-up check: a tiny program must run within a bound, or wine is broken.
  qorn_bounded 600 "starting a program" wine cmd /c exit 0 || return 1
}

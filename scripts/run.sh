#!/usr/bin/env bash
# Set-up, the Windows build, then Qorn under wine: on $DISPLAY when set, else on
# a private Xvfb display, where a screenshot is saved after start-up.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
cd "$root"
"$root/scripts/setup.sh"
cmake --preset windows >/dev/null
cmake --build --preset windows --target dist
dist=$root/build/windows/dist

source "$root/scripts/wine-env.sh"
if [ -z "${DISPLAY:-}" ]; then
  qorn_start_display
  qorn_start_wine
  wine "$dist/Qorn.exe" &
  qorn_pid=$!
  sleep 8
  shot=$root/build/windows/screenshots/qorn-run.png
  mkdir -p "$(dirname "$shot")"
  import -display "$DISPLAY" -window root "$shot" && echo "Qorn runs on the private display $DISPLAY; screenshot: $shot"
  echo "Press Enter to stop Qorn."
  read -r _ || true
  # Ended as a log-off ends it, so that it saves what it would save at Exit; killed
  # only when it does not end by itself.
  timeout 20 wine wineboot --end-session >/dev/null 2>&1 || true
  for _ in $(seq 50); do kill -0 "$qorn_pid" 2>/dev/null || break; sleep 0.2; done
  kill "$qorn_pid" 2>/dev/null || true
else
  qorn_start_wine
  echo "Qorn starts on $DISPLAY; Exit in its tray menu ends it (closing the window leaves it in the tray)."
  wine "$dist/Qorn.exe"
fi

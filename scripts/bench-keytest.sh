#!/usr/bin/env bash
# Benchmark, not a test: a burst of text typed through the X server into another
# program, with Qorn's hook in the chain and the settings page's key test list shown,
# the key test stopped and running in turn (core/program/tests/tools/bench_keytest).
#   scripts/bench-keytest.sh [CHARACTERS] [ROUNDS] [DELAY-MS]
set -euo pipefail
source "$(dirname "$0")/wine-env.sh"
cd "$qorn_root"
cmake --build --preset windows -j4 --target bench_keytest typing_window Tenvora dist >/dev/null
qorn_start_display
qorn_start_wine
echo "load average $(cut -d' ' -f1-3 /proc/loadavg)"
cd build/windows/bin
wine ./bench_keytest.exe "${1:-500}" "${2:-3}" "${3:-1}" | tr -d '\r'

#!/usr/bin/env bash
# Benchmark, not a test: a burst of text typed through the X server into another
# program, with Qorn's hook in the chain and its main window open on Settings ->
# Program, the key test stopped and running in turn (core/program/tests/tools/bench_keytest).
#   scripts/bench-keytest.sh [CHARACTERS] [ROUNDS] [DELAY-MS] [OTHER-BIN-FOLDER]
# With OTHER-BIN-FOLDER (a copy of bench_keytest.exe and Tenvora.dll built from other
# sources), each round runs that build and this one in turn, on the same display.
set -euo pipefail
source "$(dirname "$0")/wine-env.sh"
cd "$qorn_root"
cmake --build --preset windows -j4 --target bench_keytest typing_window Tenvora dist >/dev/null
qorn_start_display
qorn_start_wine
chars=${1:-500} rounds=${2:-3} delay=${3:-1} other=${4:-}
for round in $(seq 1 "$rounds"); do
  for bin in ${other:+"$other"} "$qorn_root/build/windows/bin"; do
    echo "== round $round, $bin (load average $(cut -d' ' -f1-3 /proc/loadavg))"
    (cd "$bin" && wine ./bench_keytest.exe "$chars" "${QORN_BENCH_ROUNDS_PER_RUN:-1}" "$delay" | tr -d '\r')
  done
done

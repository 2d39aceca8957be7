#!/usr/bin/env bash
# Benchmark, not a test: how soon a bound key's popup in the shipped "Glass" skin is
# on the screen, and the longest Qorn's window then takes to answer, for the first
# key after a start and a later one, against the goals (50 ms, 100 ms).
# scripts/bench-popup.sh [STARTS]
set -euo pipefail
source "$(dirname "$0")/wine-env.sh"
cd "$qorn_root"
cmake --build --preset windows -j4 --target bench_popup Qorn Tenvora dist >/dev/null 2>&1 ||
  cmake --build --preset windows -j4 >/dev/null
qorn_start_display
qorn_start_wine
work="$(mktemp -d /tmp/qorn-bench.XXXXXX)"
trap 'rm -rf "$work"; qorn_stop_env' EXIT
bin="$qorn_root/build/windows/bin"
wine "$bin/bench_popup.exe" "Z:$qorn_root/build/windows/dist" "Z:$work" "${1:-5}"

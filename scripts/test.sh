#!/usr/bin/env bash
# Set-up, both builds, every test: the native tests (sanitizers, fuzz runs) and
# beside them the Windows tests under wine, in shards on displays, wineservers
# and wine prefixes of their own.
# Fails when a test fails, when a run is not the whole suite or skipped a test,
# when a test needed its retry in this run and the one before, and when the
# builds or tests left the checkout changed (build/ aside). Runs as root.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
cd "$root"
# The tests of a share that never answers mount one in a mount namespace of the
# run's own (scripts/wine-test.sh), which only root may make: run as another user
# they would fail after the whole build.
if [ "$(id -u)" -ne 0 ]; then
  echo "!! scripts/test.sh runs as root (its share tests mount in a namespace of their own); as a user with sudo: sudo scripts/test.sh" >&2
  exit 1
fi
source "$root/scripts/test-checks.sh"
phase_start=$SECONDS
phase() { echo "== $1: $((SECONDS - phase_start)) s"; phase_start=$SECONDS; }
tree_before=$(qorn_tree_state "$root")

"$root/scripts/setup.sh"
phase "setup"

cmake --preset windows >/dev/null
cmake --build --preset windows
phase "windows build"

logs=$root/build/test-logs
rm -rf "$logs"
mkdir -p "$logs"
status=0
# The Windows tests (mostly waiting on windows and timers, the cores half idle) start
# as soon as their build is done; the native build and then the native tests
# (sanitizers, fuzz runs: busy cores) run beside them. Each one's output is shown
# whole when it ends, the native first.
"$root/scripts/wine-test.sh" --suite "$logs/windows.log" >"$logs/windows.out" 2>&1 &
windows_pid=$!
native_built=1
{ cmake --preset native >/dev/null && cmake --build --preset native; } || native_built=0
phase "native build (beside the windows tests)"
if [ $native_built -eq 1 ]; then
  qorn_run_preset "$root" native "$logs/native.log" >"$logs/native.out" 2>&1 || status=1
  cat "$logs/native.out"
else
  echo "!! the native build failed: no native test ran" | tee "$logs/native.log"
  status=1
fi
wait $windows_pid || status=1
cat "$logs/windows.out"
phase "native tests, and the windows tests beside them"

tree_after=$(qorn_tree_state "$root")
if [ "$tree_before" != "$tree_after" ]; then
  echo "!! the build or the tests changed the checkout (build/ aside):"
  diff <(echo "$tree_before") <(echo "$tree_after") | sed -n 's/^[<>] /   /p' || true
  status=1
fi
echo "== total: $SECONDS s"

# Both summaries last: native, then the Windows one closes the output.
for f in native windows; do
  echo "-- $f tests:"
  grep -E '^[0-9]+% tests passed|^!! ' "$logs/$f.log" || echo "no ctest summary in $logs/$f.log"
done
[ $status -eq 0 ] && echo "== all passed" || echo "== FAILED"
exit $status

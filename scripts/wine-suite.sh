#!/usr/bin/env bash
# wine-suite.sh LOG: every Windows test, in QORN_TEST_SHARDS shards (default 6)
# side by side, shared out by scripts/plan-shards.py from the tests' times (the
# last run's, build/windows/test-times.txt, else the checkout's hint file
# testing/windows-test-times.txt) so that the shards end together. Each shard is a wine-test.sh run of its own: its own prefix under
# build/windows (whatever WINEPREFIX the caller's shell holds), wineserver, display,
# network and mount namespace, so a test that needs the whole session (real
# input, the foreground window) or a fixed port holds only its shard's, and the
# share that never answers, mounted by a test, holds no other shard's programs. The
# shards' outputs end up in LOG, which is then checked whole (test-checks.sh).
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
log=$1
shards=${QORN_TEST_SHARDS:-6}
source "$here/wine-env.sh"
source "$here/test-checks.sh"
base=$qorn_base_prefix

# The first prefix is set up once (on a display of its own); the others start as
# copies of it, which is much quicker than setting each up.
if [ ! -d "$base/drive_c" ]; then
  qorn_start_display
  qorn_make_prefix
  qorn_stop_env
fi
prefix_of() { if [ "$1" -eq 1 ]; then echo "$base"; else echo "$base-$1"; fi; }
for k in $(seq 2 "$shards"); do
  p=$(prefix_of "$k")
  if [ ! -d "$p/drive_c" ]; then
    rm -rf "$p"
    cp -a "$base" "$p"
  fi
done

# The cores are shared out between the shards.
jobs=$(( ($(nproc) + shards - 1) / shards ))
[ "$jobs" -ge 2 ] || jobs=2
times=$qorn_root/build/windows/test-times.txt
(cd "$qorn_root" && ctest --preset windows --show-only=json-v1) >"$log.tests"
plan=$(python3 "$here/plan-shards.py" plan "$log.tests" "$shards" "$jobs" "$times" \
  "$qorn_root/testing/windows-test-times.txt")
rm -f "$log.tests"
declare -a pids
for k in $(seq 1 "$shards"); do
  numbers=$(sed -n "${k}p" <<<"$plan")
  pids[k]=
  : >"$log.$k"
  # A shard with nothing to run (more shards than tests) starts no session.
  [ -n "$numbers" ] || continue
  QORN_SHARD=$k QORN_RETRY_FAILED=1 "$here/wine-test.sh" -I "0,0,0,$numbers" -j "$jobs" >"$log.$k" 2>&1 &
  pids[k]=$!
done
: >"$log"
status=0
for k in $(seq 1 "$shards"); do
  shard_status=0
  [ -z "${pids[k]}" ] || wait "${pids[k]}" || shard_status=$?
  [ "$shard_status" -eq 0 ] || status=1
  echo "== Windows tests, shard $k of $shards (exit $shard_status)" | tee -a "$log"
  tee -a "$log" <"$log.$k"
  rm -f "$log.$k"
done
qorn_check_run "$qorn_root" windows "$log" || status=1
qorn_check_retries "$log" "$qorn_root" || status=1
# This run's times plan the next run.
python3 "$here/plan-shards.py" record "$log" "$times" || true
exit $status

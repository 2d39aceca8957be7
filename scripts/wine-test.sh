#!/usr/bin/env bash
# Runs the Windows tests (ctest arguments pass through) under a display, a
# wineserver and a wine prefix of this run's own: scripts/wine-test.sh -R core/
# With --suite LOG (the test command) it runs all of them in shards side by side
# and checks the run is whole (scripts/wine-suite.sh).
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
if [ "${1:-}" = --suite ]; then
  exec "$here/wine-suite.sh" "$2"
fi
# The run (each shard of the suite) has a mount namespace of its own, where a test
# may mount the share that never answers (actions/tests/UnansweringShare.h): wine
# waits on such a mount at every program start and open of a volume, so none but
# this run's programs may see it, not the other shards, another checkout's run or
# the native tests. In its shard such a test runs alone (cmake/QornTargets.cmake).
# QORN_OWN_MOUNTS names the namespace; the share's helper mounts only there. It
# needs the right to mount (root), as the share itself does: without it the run
# goes on where it is, and the share tests fail saying why.
if [ "${QORN_OWN_MOUNTS:-}" != "$(readlink /proc/self/ns/mnt)" ]; then
  if unshare --mount --propagation private true 2>/dev/null; then
    exec unshare --mount --propagation private bash -c \
      'export QORN_OWN_MOUNTS=$(readlink /proc/self/ns/mnt) && exec "$0" "$@"' "$0" "$@"
  fi
  echo "wine-test: no mount namespace of the run's own (unshare needs the right to mount): the tests of the unanswering share cannot mount it" >&2
  unset QORN_OWN_MOUNTS
fi
source "$here/wine-env.sh"
qorn_start_display
qorn_start_wine
cd "$qorn_root"
# Wine closes the session's desktop a second after its last program ends; a test
# starting then could make no window. One program holds it open for the whole run
# (it ends with the wineserver).
keeper=$qorn_root/build/windows/bin/desktop_keeper.exe
[ -f "$keeper" ] && { wine "$keeper" >/dev/null 2>&1 & }
if [ -z "${QORN_RETRY_FAILED:-}" ]; then
  ctest --preset windows "$@"
  exit
fi
# (wine-env.sh's exit trap stops the display and the server: no trap of our own.)
out=$qorn_root/build/test-logs/shard-${QORN_SHARD:-1}.ctest
mkdir -p "${out%/*}"
status=0
ctest --preset windows "$@" 2>&1 | tee "$out" || status=$?
[ "$status" -ne 0 ] || exit 0

# In the suite (QORN_RETRY_FAILED), a test that failed runs once more, alone on this
# shard's session: one that passes then failed only beside the others (a window
# of another test in front, a busy machine) and is named as flaky, loudly, in the
# summary; one that fails again fails the run. The retry's lines are marked so
# that the run's checks count the suite's own.
mapfile -t failed < <(sed -n 's/^[[:space:]]*[0-9]* - \(.*\) (.*)$/\1/p' "$out")
[ ${#failed[@]} -gt 0 ] || exit "$status"  # no test failed: the run itself did
status=0
for name in "${failed[@]}"; do
  pattern="^$(printf '%s' "$name" | sed 's/[][\.*^$+?(){}|]/\\&/g')\$"
  echo "== retry: $name, alone"
  if ctest --preset windows -R "$pattern" --output-on-failure 2>&1 | sed 's/^/retry| /'; then
    # Named with why it failed the first time, in lines the closing summary keeps
    # ("!! "): a retry is never silent.
    echo "!! flaky: $name failed in the suite and passed alone; the first time:"
    python3 "$here/failure-lines.py" "$out" "$name" | sed 's/^/!!     /' || echo "!!     (its failure lines could not be read from $out)"
  else
    echo "!! $name failed again, alone"
    status=1
  fi
done
exit "$status"

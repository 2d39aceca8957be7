#!/usr/bin/env bash
# The suite's record of the tests that needed their retry (scripts/test-checks.sh):
# a test retried in this run and in the run before of the same repository and
# branch fails the run, also when the run before was in another clone (CI clones
# afresh each time); a retry of another clone whose commits this one lacks, of
# another branch or of another repository never fails this checkout's run.
set -euo pipefail
scripts=$(cd "$(dirname "$0")/../.." && pwd)/scripts
source "$scripts/test-checks.sh"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
export QORN_CACHE=$work/cache
unset QORN_BRANCH
fail() { echo "FAILED: $1"; exit 1; }

git_in() { git -C "$1" -c user.name=t -c user.email=t@t -c commit.gpgsign=false "${@:2}" >/dev/null 2>&1; }
git init -q -b main "$work/origin"
git_in "$work/origin" commit -q --allow-empty -m first
for c in one two feature; do git clone -q "$work/origin" "$work/$c"; done
git_in "$work/two" commit -q --allow-empty -m "a commit of this clone's own"
git_in "$work/feature" checkout -q -b feature
git init -q -b main "$work/other-repo"
git_in "$work/other-repo" commit -q --allow-empty -m "another history"

# A run of the checkout that retried the named tests; its verdict (0 passes).
run() {  # CHECKOUT [RETRIED...]
  local checkout=$1 name
  shift
  {
    echo "100% tests passed, 0 tests failed out of 3"
    for name in "$@"; do echo "!! flaky: $name failed in the suite and passed alone; the first time:"; done
  } >"$work/log"
  qorn_check_retries "$work/log" "$checkout" >/dev/null
}

# Another checkout's retry, between two runs of clone one: the second run retries
# the same test once and passes.
for other in two feature other-repo; do
  rm -rf "$QORN_CACHE"
  run "$work/one" || fail "a first run with no retry failed"
  run "$work/$other" core/flaky || fail "$other: a first run with one retry failed"
  run "$work/one" core/flaky || fail "one: a single retry failed the run after a retry of $other"
done

# The run before on the same branch fails the run: in the same clone, and in a
# fresh clone of the same commit, as CI's is; a test retried once in between is
# forgotten.
rm -rf "$QORN_CACHE"
run "$work/one" core/flaky core/other || fail "a first run with two retries failed"
if run "$work/one" core/flaky; then fail "a test retried in two runs in a row passed"; fi
grep -qxF '!! core/flaky needed its retry in this run and in the one before' "$work/log" \
  || fail "the run does not name the test retried twice"
git clone -q "$work/origin" "$work/ci"
if run "$work/ci" core/flaky; then fail "a fresh clone of the branch did not know the run before"; fi
run "$work/ci" core/other || fail "a test retried once, two runs ago, failed the run"

# Runs at the same time take turns: none of their lines is lost or torn.
rm -rf "$QORN_CACHE"
for i in $(seq 8); do
  ( echo "!! flaky: core/t$i failed in the suite and passed alone; the first time:" >"$work/log$i"
    qorn_check_retries "$work/log$i" "$work/one" >/dev/null ) &
done
wait
record=$(qorn_retry_record "$work/one")
[ "$(wc -l <"$record")" -eq 8 ] || fail "$(wc -l <"$record") lines of 8 runs at once"
for i in $(seq 8); do grep -qE "^[0-9]+ [0-9a-f]{40} core/t$i\$" "$record" || fail "run $i's line is missing or torn"; done
echo "passed"

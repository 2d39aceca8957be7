# Sourced by scripts/test.sh: runs the tests of one preset and fails when the run
# proves less than it seems to. A green run must have run every test the sources
# hold (a broken glob, a folder missing from the build or a preset that finds
# nothing would otherwise pass), skipped none, and the slowest tests are shown so
# the run time stays in sight.

# Test programs the sources hold for a preset, counted from the files themselves
# rather than from what the build registered, so the two can be compared.
qorn_tests_in_sources() {  # windows|native
  local root=$1 preset=$2
  local dirs
  dirs=$(find "$root" \( -path "$root/build" -o -path "$root/.git" \) -prune -o -type d -name tests -print)
  if [ "$preset" = windows ]; then
    for d in $dirs; do find "$d" -maxdepth 1 -type f \( -name '*.cpp' -o -name '*.win.sh' \); done | wc -l
  else
    {
      for d in $dirs; do find "$d" -maxdepth 1 -type f -name '*.cpp' ! -name '*.win.cpp'; done
      find "$root" \( -path "$root/build" -o -path "$root/.git" \) -prune -o -path '*/fuzz/*.cpp' -type f -print
    } | wc -l
  fi
}

# Runs ctest for a preset into LOG; returns non-zero when a test failed, or the
# run is not the whole suite, or something was skipped.
qorn_run_preset() {  # ROOT PRESET LOG [ctest args...]
  local root=$1 preset=$2 log=$3
  shift 3
  local status=0
  ctest --preset "$preset" "$@" 2>&1 | tee "$log" || status=1
  qorn_check_run "$root" "$preset" "$log" || status=1
  return $status
}

# Checks the ctest output LOG of a whole preset (one run, or the shards of one one
# after the other): every test ran, none skipped; prints the slowest.
qorn_check_run() {  # ROOT PRESET LOG
  local root=$1 preset=$2 log=$3
  local status=0
  local expected registered ran
  expected=$(qorn_tests_in_sources "$root" "$preset")
  registered=$(ctest --preset "$preset" -N 2>/dev/null | sed -n 's/^Total Tests: //p')
  ran=$(sed -n 's/^[0-9]*% tests passed, [0-9]* tests\{0,1\} failed out of \([0-9]*\).*/\1/p' "$log" \
    | awk '{ n += $1 } END { print n + 0 }')
  if [ -z "$ran" ] || [ "$ran" -eq 0 ]; then
    echo "!! $preset: no test ran" | tee -a "$log"
    status=1
  elif [ "$ran" != "${registered:-0}" ] || [ "$ran" != "$expected" ]; then
    echo "!! $preset: $ran tests ran, the build registered ${registered:-none}, the sources hold $expected" | tee -a "$log"
    status=1
  fi

  # GoogleTest reports a skip as a pass; the tests are registered to fail on one,
  # and every skip is named here whatever the outcome.
  local skips
  skips=$(awk '
    /^retry\| / { next }
    match($0, /Test +#[0-9]+: [^ ]+/) { split(substr($0, RSTART, RLENGTH), w, ": "); test = w[2] }
    /^\[  SKIPPED \] [A-Za-z_].* \([0-9]+ ms\)$/ { print "!!   " test ": " $4 }
    /\((Skipped|Not Run|Disabled)\)$/ { print "!!   " $0 }' "$log")
  if [ -n "$skips" ]; then
    echo "!! $preset: skipped tests:" | tee -a "$log"
    echo "$skips" | tee -a "$log"
    status=1
  fi

  echo "-- $preset: slowest tests"
  grep -v '^!! ' "$log" | sed -n -E 's/.*Test +#[0-9]+: ([^ ]+) .* ([0-9]+\.[0-9]+) sec.*/\2 \1/p' | sort -rn | head -8 \
    | awk '{ printf "   %7.2f s  %s\n", $1, $2 }'
  return $status
}

# A test that needed its retry (named "!! flaky: NAME" in LOG) in this run and in
# the run before fails the run: a fault that shows in one run of two is a fault to
# mend, not bad luck. "The run before" is the last run of this repository and
# branch whose commit this checkout holds (the same commit or an ancestor of it):
# a clean clone of the branch (CI's) still knows it, while a run of another
# repository, another branch or a clone whose commits this one lacks never changes
# this run's verdict. The record of runs lives beside the library cache, not in
# build/ (CI starts from a clean checkout each time), one file per repository and
# branch (qorn_retry_record), and is read and written under a lock: runs at the
# same time take turns.
qorn_check_retries() {  # LOG ROOT
  local log=$1 root=$2 status=0 record head retried name lock
  record=$(qorn_retry_record "$root")
  head=$(git -C "$root" rev-parse -q --verify HEAD 2>/dev/null || echo none)
  retried=$(sed -n 's/^!! flaky: \([^ ]*\) failed in the suite.*/\1/p' "$log" | sort -u | tr '\n' ' ')
  mkdir -p "${record%/*}"
  exec {lock}>"$record.lock"
  flock "$lock"
  local commit names before=""
  if [ -f "$record" ]; then
    # One line a run, oldest first: its time, its commit, the names it retried.
    while read -r _ commit names; do
      if [ "$commit" = "$head" ] || git -C "$root" merge-base --is-ancestor "$commit" HEAD 2>/dev/null; then
        before=" $names "
      fi
    done <"$record"
  fi
  for name in $retried; do
    if [[ "$before" == *" $name "* ]]; then
      echo "!! $name needed its retry in this run and in the one before" | tee -a "$log"
      status=1
    fi
  done
  # The last runs are enough to find the one before of every line of history in use.
  { [ ! -f "$record" ] || tail -n 49 "$record"; echo "$(date +%s) $head ${retried% }"; } >"$record.new"
  mv "$record.new" "$record"
  exec {lock}>&-
  return $status
}

# The record of a checkout's runs: QORN_CACHE (~/.cache/qorn)/retried-tests/KEY,
# KEY drawn from the repository and the branch. The repository is its first commit
# (a shallow clone lacks it: there the address of its origin), the branch the one
# checked out, or QORN_BRANCH where the checkout names none (a CI job on a detached
# commit).
qorn_retry_record() {  # ROOT
  local root=$1 repo='' branch
  if [ "$(git -C "$root" rev-parse --is-shallow-repository 2>/dev/null)" = false ]; then
    repo=$(git -C "$root" rev-list --max-parents=0 HEAD 2>/dev/null | sort | head -n 1)
  else
    repo=$(git -C "$root" config --get remote.origin.url 2>/dev/null || true)
  fi
  [ -n "$repo" ] || repo=$root
  branch=${QORN_BRANCH:-$(git -C "$root" symbolic-ref --short -q HEAD 2>/dev/null || echo detached)}
  echo "${QORN_CACHE:-$HOME/.cache/qorn}/retried-tests/$(printf '%s\n%s' "$repo" "$branch" | sha256sum | cut -c 1-16)"
}

# The checkout as git sees it, build/ aside: tracked changes with a digest of
# their content, and every untracked or ignored file.
qorn_tree_state() {  # ROOT
  local root=$1
  git -C "$root" rev-parse --is-inside-work-tree >/dev/null 2>&1 || { echo "not a git checkout"; return; }
  git -C "$root" status --porcelain=v1 --untracked-files=all --ignored -- . ':(exclude)build' ':(exclude)build/**'
  git -C "$root" diff HEAD --binary 2>/dev/null | sha256sum
}

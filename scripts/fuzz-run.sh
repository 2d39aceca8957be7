#!/usr/bin/env bash
# fuzz-run.sh TARGET CORPUS FINDS RUNS OPTIONS PAST-FINDS SEEDS: one reproducible run of a
# libFuzzer target (cmake/QornFuzz.cmake). Every input of PAST-FINDS (inputs that once
# failed, kept so they never come back) runs once, alone; then RUNS new inputs from a
# fixed seed, mutated from the inputs of SEEDS only and grown in CORPUS, which starts
# empty each time so that one run does not depend on the ones before it.
# The past finds are slow or odd inputs: mutated from, they steered the search into
# inputs that each take seconds, so that a run covered as much of its RUNS as the
# machine's speed allowed before the time bound, and did not repeat.
# OPTIONS, when that file exists, holds more libFuzzer flags, one a line.
# A crash, leak or timeout ends the run with a failure and lands in FINDS/.
set -euo pipefail
target=$1 corpus=$2 finds=$3 runs=$4 options_file=$5 past=$6 seeds=$7
extra=()
if [ -f "$options_file" ]; then
  while read -r flag; do
    # A target's own count of runs takes the place of RUNS, so that the check of a
    # search the time bound cut short compares with it.
    case "$flag" in -runs=*) runs=${flag#-runs=} ;; -*) extra+=("$flag") ;; esac
  done <"$options_file"
fi
rm -rf "$corpus"
mkdir -p "$corpus" "$finds"
# The bound on one input finds hangs: the slowest inputs take about 2 s of CPU under
# the sanitizers, and a machine busy with a parallel build stretched that past 13 s,
# so it leaves room for more.
common=(-timeout=60 -rss_limit_mb=1024 -artifact_prefix="$finds/" ${extra[@]+"${extra[@]}"})
started=$SECONDS
fail() {
  echo "fuzz-run: a find is in $finds/; reproduce it with: $target <file>;" \
       "once mended, keep it in the target's NAME.finds/ folder beside its seeds"
  exit 1
}

past_inputs=()
if [ -d "$past" ]; then
  while IFS= read -r -d '' f; do past_inputs+=("$f"); done < <(find "$past" -type f -print0 | sort -z)
fi
if [ ${#past_inputs[@]} -gt 0 ]; then
  echo "fuzz-run: ${#past_inputs[@]} past finds, each once"
  # Files (not folders) as arguments: libFuzzer runs each one once and ends.
  "$target" "${common[@]}" "${past_inputs[@]}" || fail
fi

seed=${QORN_FUZZ_SEED:-1}
inputs=()
[ -d "$seeds" ] && inputs+=("$seeds")
echo "fuzz-run: seed $seed, $runs runs from: ${inputs[*]:-nothing}"
# The total time bound only keeps a very slow machine from running on; the runs take
# well under a minute here. -reload=0: libFuzzer otherwise reads the corpus folder
# again every second, which made what a run tried depend on the machine's speed (two
# runs of the same seed ended with different coverage, and ten times slower).
out=$(mktemp /tmp/qorn-fuzz-run-XXXXXX)
trap 'rm -f "$out"' EXIT
"$target" -seed="$seed" -runs="$runs" -reload=0 -max_total_time=240 "${common[@]}" "$corpus" \
  ${inputs[@]+"${inputs[@]}"} 2>&1 | tee "$out" || fail
# A search the time bound ended covered only part of its inputs: say so, so that a
# run that no longer repeats is seen (libFuzzer ends it with "Done N runs" short of RUNS).
bounded=$(sed -n 's/^Done \([0-9]*\) runs in .*/\1/p' "$out")
[ -z "$bounded" ] || [ "$bounded" -ge "$runs" ] || echo "fuzz-run: !! the time bound ended the search after $bounded of $runs runs (a busy machine?)"
echo "fuzz-run: done in $((SECONDS - started)) s"

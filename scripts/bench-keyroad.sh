#!/usr/bin/env bash
# Benchmark, not a test: a passed key's SendInput-to-arrival time through another
# program's low-level hook, with Qorn's hook (255 global bindings, none on the key)
# and with a bare hook of another program instead, side by side under wine.
#   scripts/bench-keyroad.sh [KEYS] [ROUNDS]
# KEYS (1500) per side and round: the p99 of 400 keys is their fourth slowest, and
# moved between 0.4 and 1.3 times the bare hook's from one round to the next.
# Runs ROUNDS (4) rounds on the machine as it is ("quiet"), then as many with a build
# beside them ("busy": QORN_BENCH_BUSY_JOBS compilers, 4 by default, compiling this
# checkout's largest sources over and over into a temporary folder, without ccache),
# and tells Qorn's median and p99 over the bare hook's in each against the goals:
# at most 1.10 and 1.25 in every round. The load average is printed with each round:
# "quiet" means only that this script adds nothing.
set -euo pipefail
source "$(dirname "$0")/wine-env.sh"
cd "$qorn_root"
keys=${1:-1500}
rounds=${2:-4}
busy_jobs=${QORN_BENCH_BUSY_JOBS:-4}
cmake --build --preset windows -j4 --target bench_keyroad bare_hook Qorn Tenvora dist >/dev/null 2>&1 ||
  cmake --build --preset windows -j4 >/dev/null
qorn_start_display
qorn_start_wine
work="$(mktemp -d /tmp/qorn-bench.XXXXXX)"
busy_pid=
stop_busy() {
  # The load runs in a session of its own: its process group, and only it, is ended.
  [ -n "$busy_pid" ] && { kill -- "-$busy_pid" >/dev/null 2>&1 || true; wait "$busy_pid" 2>/dev/null || true; }
  busy_pid=
}
trap 'stop_busy; rm -rf "$work"; qorn_stop_env' EXIT
bin="$qorn_root/build/windows/bin"

# A build beside the benchmark: the compile commands of the largest sources, run
# BUSY_JOBS at a time in a loop until stopped, each writing its object file into
# the temporary folder.
start_busy() {
  mkdir -p "$work/busy"
  setsid python3 - "$qorn_root/build/windows/compile_commands.json" "$work/busy" "$busy_jobs" \
    >/dev/null 2>&1 <<'EOF' &
import json, os, shlex, subprocess, sys, itertools
commands, out, jobs = json.load(open(sys.argv[1])), sys.argv[2], int(sys.argv[3])
commands.sort(key=lambda c: -os.path.getsize(c["file"]) if os.path.exists(c["file"]) else 0)
runs = []
for n, c in enumerate(commands[:40]):
    args = shlex.split(c["command"])
    args[args.index("-o") + 1] = os.path.join(out, "%d.obj" % n)
    runs.append((c["directory"], args))
running = []
for directory, args in itertools.cycle(runs):
    while len(running) >= jobs:
        running = [p for p in running if p.poll() is None]
        if len(running) >= jobs:
            running[0].wait()
    running.append(subprocess.Popen(args, cwd=directory))
EOF
  busy_pid=$!
  sleep 10  # the compilers are at work before the first key
}

declare -A worst_median worst_p99
for mode in quiet busy; do
  [ "$mode" = busy ] && start_busy
  worst_median[$mode]=0
  worst_p99[$mode]=0
  for round in $(seq 1 "$rounds"); do
    echo "== $mode, round $round of $rounds (load average $(cut -d' ' -f1-3 /proc/loadavg))"
    rm -rf "$work/Qorn"
    out=$(wine "$bin/bench_keyroad.exe" "Z:$qorn_root/build/windows/dist" "Z:$work" "$keys" | tr -d '\r')
    echo "$out"
    read -r median p99 < <(echo "$out" | awk '/^Qorn over bare/ { print $5, $7 }')
    worst_median[$mode]=$(awk -v a="${worst_median[$mode]}" -v b="$median" 'BEGIN { print (b > a ? b : a) }')
    worst_p99[$mode]=$(awk -v a="${worst_p99[$mode]}" -v b="$p99" 'BEGIN { print (b > a ? b : a) }')
  done
  stop_busy
done

echo "== Qorn over a bare hook, the largest of $rounds rounds (goals: median <= 1.10, p99 <= 1.25)"
for mode in quiet busy; do
  awk -v m="$mode" -v a="${worst_median[$mode]}" -v b="${worst_p99[$mode]}" 'BEGIN {
    printf "%-6s median %5.2f %-6s p99 %5.2f %s\n", m, a, (a <= 1.10 ? "met" : "MISSED"), b, (b <= 1.25 ? "met" : "MISSED") }'
done

#!/usr/bin/env python3
"""Shares the Windows tests out between the suite's shards so that they end together.

    plan-shards.py plan TESTS_JSON SHARDS JOBS TIMES...
    plan-shards.py record LOG TIMES

plan: TESTS_JSON is `ctest --show-only=json-v1`; TIMES are files of "seconds name"
lines, the first that names a test gives its time (the last run's own times first, the
checkout's hint file after). Prints one line per shard: the ctest numbers of its tests,
joined with commas (for `-I 0,0,0,LIST`).

record: takes the times of the tests in the ctest output LOG (a retry's lines, marked
"retry| ", aside) into TIMES; tests LOG does not name keep theirs.

What bounds a shard is not the sum of its times but what it must run one at a time: a
RUN_SERIAL test runs alone, tests that hold the same lock run one after another, and the
rest share JOBS at once. The tests are placed longest first, each on the shard whose
estimate it raises least.
"""
import json
import re
import sys


def load_times(paths):
    times = {}
    for path in paths:
        try:
            with open(path, encoding="utf-8") as f:
                for line in f:
                    parts = line.split()
                    if len(parts) == 2 and not line.startswith("#"):
                        times.setdefault(parts[1], float(parts[0]))
        except (OSError, ValueError):
            continue
    return times


class Shard:
    def __init__(self, jobs):
        self.jobs = jobs
        self.serial = 0.0
        self.parallel = 0.0
        self.locks = {}
        self.numbers = []

    def _after(self, cost, is_serial, test_locks):
        """The shard's sums with one more test."""
        locks = dict(self.locks)
        if is_serial:
            return self.serial + cost, self.parallel, locks
        for lock in test_locks:
            locks[lock] = locks.get(lock, 0.0) + cost
        return self.serial, self.parallel + cost, locks

    def estimate(self, cost=0.0, is_serial=False, test_locks=()):
        """How long the shard takes, with one more test when given."""
        serial, parallel, locks = self._after(cost, is_serial, test_locks)
        return serial + max([parallel / self.jobs] + list(locks.values()))

    def add(self, number, cost, is_serial, test_locks):
        self.serial, self.parallel, self.locks = self._after(cost, is_serial, test_locks)
        self.numbers.append(number)


def record(log, out):
    times = load_times([out])
    with open(log, encoding="utf-8", errors="replace") as f:
        for line in f:
            # A retry's lines and the summary's copy of a first failure are not timings of their own.
            m = None if line.startswith(("retry|", "!!")) else re.search(r"Test +#\d+: (\S+) .*?(\d+\.\d+) sec", line)
            if m:
                times[m.group(1)] = float(m.group(2))
    with open(out, "w", encoding="utf-8") as f:
        for name, seconds in sorted(times.items(), key=lambda t: (-t[1], t[0])):
            f.write("%.2f %s\n" % (seconds, name))


def plan(tests_json, shard_count, jobs, time_files):
    with open(tests_json, encoding="utf-8") as f:
        tests = json.load(f)["tests"]
    shards = [Shard(max(1, jobs)) for _ in range(max(1, shard_count))]
    times = load_times(time_files)
    known = sorted(times.values())
    # A test never timed yet: as long as a typical one.
    default = known[len(known) // 2] if known else 3.0

    work = []
    for number, test in enumerate(tests, start=1):
        props = {p["name"]: p["value"] for p in test.get("properties", [])}
        work.append((times.get(test["name"], default), number, bool(props.get("RUN_SERIAL")),
                     tuple(props.get("RESOURCE_LOCK", []))))
    work.sort(key=lambda w: (-w[0], w[1]))
    for cost, number, is_serial, locks in work:
        best = min(shards, key=lambda s: (s.estimate(cost, is_serial, locks), len(s.numbers)))
        best.add(number, cost, is_serial, locks)
    for shard in shards:
        print(",".join(str(n) for n in sorted(shard.numbers)))
        print("plan: shard of %d tests, about %.0f s" % (len(shard.numbers), shard.estimate()), file=sys.stderr)


def main(argv):
    if len(argv) >= 5 and argv[1] == "plan":
        plan(argv[2], int(argv[3]), int(argv[4]), argv[5:])
    elif len(argv) == 4 and argv[1] == "record":
        record(argv[2], argv[3])
    else:
        sys.exit(__doc__)


if __name__ == "__main__":
    main(sys.argv)

#!/usr/bin/env python3
"""Why a test failed, from a ctest output with the failed tests' output shown.

    failure-lines.py LOG NAME

Prints the status line of test NAME and the lines of its output that say what
failed: GoogleTest's failure messages with their detail, the tests it names as
failed, the harness's "!! " lines. A test that printed none of those (a crash,
a time-out) gets the last lines of its output instead. At most LIMIT lines.
"""
import re
import sys

LIMIT = 30
STATUS = re.compile(r"^\s*\d+/\d+ Test +#\d+: (\S+) ")
END = re.compile(r"^\d+% tests passed|^The following tests|^\s+Start +\d+: ")


def output_of(log, name):
    status, lines, inside = None, [], False
    with open(log, encoding="utf-8", errors="replace") as f:
        for line in f:
            line = line.rstrip("\n")
            m = STATUS.match(line)
            if m or END.match(line):
                if inside:
                    break
                if m and m.group(1) == name and "Passed" not in line:
                    status, inside = line.strip(), True
                continue
            if inside:
                lines.append(line)
    return status, lines


def failure_lines(lines):
    picked, detail = [], False
    for line in lines:
        if re.search(r"(: |^)Failure$|^\[  FAILED  \]|^!! |error:", line):
            picked.append(line)
            detail = "Failure" in line
        elif detail and not line.startswith("["):
            picked.append(line)
        else:
            detail = False
    return picked or lines[-10:]


def main(argv):
    if len(argv) != 3:
        sys.exit(__doc__)
    status, lines = output_of(argv[1], argv[2])
    if status is None:
        print("(no failure of %s in %s)" % (argv[2], argv[1]))
        return
    print(status)
    picked = failure_lines(lines)
    for line in picked[:LIMIT]:
        print(line)
    if len(picked) > LIMIT:
        print("... %d more lines in %s" % (len(picked) - LIMIT, argv[1]))


if __name__ == "__main__":
    main(sys.argv)

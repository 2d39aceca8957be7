#!/usr/bin/env python3
"""Why a test failed, from a ctest output with the failed tests' output shown.

    failure-lines.py LOG NAME

Prints the status line of test NAME and the lines of its output that say what
failed, the test's own first: GoogleTest's failure messages with their detail
(the file:line, the expected and actual values, the trace), then the tests it
names as failed, the harness's "!! " lines and compiler-style errors. The
sound library's and wine's own chatter, which a test under wine prints to the
same output between its lines, is left out. A test that printed none of those
(a crash, a time-out) gets the last lines of its output instead. At most LIMIT
lines.
"""
import re
import sys

LIMIT = 30
STATUS = re.compile(r"^\s*\d+/\d+ Test +#\d+: (\S+) ")
END = re.compile(r"^\d+% tests passed|^The following tests|^\s+Start +\d+: ")
# Lines no test of ours prints: the sound library opening cards the machine has
# not got, its JACK plug-in looking for a server, wine's debug channels.
NOISE = re.compile(
    r"^ALSA lib "
    r"|^Cannot connect to server (socket|request channel)"
    r"|^jack server is not running"
    r"|^([0-9a-f]{4}:)?(fixme|err|warn|trace):[\w-]+:")
GTEST_FAILURE = re.compile(r"(: |^)Failure$|^unknown file: Failure")
GTEST_MARK = re.compile(r"^\[[ =A-Z-]{10}\]")
OTHER = re.compile(r"^\[  FAILED  \]|^!! |error:")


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
    """The test's own failure blocks first, then the other lines that name a failure."""
    own, other, in_block = [], [], False
    for line in lines:
        if NOISE.search(line):
            continue  # chatter between a failure's lines does not end its block
        if GTEST_FAILURE.search(line):
            own.append(line)
            in_block = True
        elif in_block and line.strip() and not GTEST_MARK.match(line):
            own.append(line)
        else:
            in_block = False
            if OTHER.search(line):
                other.append(line)
    picked = own + other
    if picked:
        return picked
    return [line for line in lines if not NOISE.search(line)][-10:]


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

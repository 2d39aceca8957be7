#!/usr/bin/env bash
# The suite's summary of a failed test (scripts/failure-lines.py) shows the
# test's own failure first, whole (file:line, expected, actual, trace), and none
# of the sound library's or wine's chatter the test printed between its lines.
set -euo pipefail
script=$(cd "$(dirname "$0")/../.." && pwd)/scripts/failure-lines.py
log=$(mktemp)
trap 'rm -f "$log"' EXIT
{
  echo "    Start 12: core_program/key_list"
  echo "12/40 Test #12: core_program/key_list ...........***Failed   31.20 sec"
  echo "[==========] Running 3 tests from 1 test suite."
  echo "[ RUN      ] KeyList.ChordsRunTheirAction"
  for i in $(seq 1 30); do
    echo "ALSA lib confmisc.c:855:(parse_card) cannot find card '0'"
    echo "ALSA lib pcm.c:2664:(snd_pcm_open_noupdate) Unknown PCM default"
  done
  echo "0024:err:winediag:nodrv_CreateWindow Application tried to create a window"
  echo "Z:/src/core/program/tests/key_list.win.cpp:340: Failure"
  echo "ALSA lib conf.c:5178:(_snd_config_evaluate) function snd_func_card_inum returned error"
  echo "Value of: PressChord({VK_LCONTROL, VK_F13})"
  echo "  Actual: false"
  echo "Expected: true"
  echo "Google Test trace:"
  echo "Z:/src/core/program/tests/key_list.win.cpp:331: chord LCtrl+F13"
  echo
  for i in $(seq 1 84); do echo "state line $i of the program under test"; done
  echo "[  FAILED  ] KeyList.ChordsRunTheirAction (30120 ms)"
  echo "    Start 13: core_program/other"
  echo "13/40 Test #13: core_program/other ...........   Passed    1.00 sec"
} >"$log"

out=$(python3 "$script" "$log" core_program/key_list)
printf '%s\n' "$out"
fail() { echo "FAILED: $1"; exit 1; }
expected=(
  "12/40 Test #12: core_program/key_list ...........***Failed   31.20 sec"
  "Z:/src/core/program/tests/key_list.win.cpp:340: Failure"
  "Value of: PressChord({VK_LCONTROL, VK_F13})"
  "  Actual: false"
  "Expected: true"
  "Google Test trace:"
  "Z:/src/core/program/tests/key_list.win.cpp:331: chord LCtrl+F13"
  "[  FAILED  ] KeyList.ChordsRunTheirAction (30120 ms)"
)
mapfile -t got <<<"$out"
[ "${#got[@]}" -eq "${#expected[@]}" ] || fail "${#got[@]} lines, expected ${#expected[@]}"
for i in "${!expected[@]}"; do
  [ "${got[$i]}" = "${expected[$i]}" ] || fail "line $i is '${got[$i]}', expected '${expected[$i]}'"
done

# A test that printed no failure (a crash, a time-out): its last lines, still
# without the chatter.
{
  echo "12/40 Test #12: core_program/crash ...........***Exception: SegFault  1.00 sec"
  echo "last words of the program"
  echo "ALSA lib pcm.c:2664:(snd_pcm_open_noupdate) Unknown PCM default"
  echo "    Start 13: core_program/other"
} >"$log"
out=$(python3 "$script" "$log" core_program/crash)
printf '%s\n' "$out"
[ "$(printf '%s\n' "$out" | tail -n 1)" = "last words of the program" ] || fail "the crash's last line is not the program's"
echo "passed"

#!/usr/bin/env bash
# The Qorn.exe a user gets carries no symbol table and no debug sections (they made
# a third of its size); the test programs keep their symbols, which their fault
# report is read against.
set -euo pipefail
shipped=$QORN_BIN/../dist/Qorn.exe
tools=x86_64-w64-mingw32
[ -f "$shipped" ] || { echo "no $shipped"; exit 1; }
if "$tools-objdump" -h "$shipped" | grep -q '\.debug_'; then
  echo "the shipped Qorn.exe carries debug sections:"
  "$tools-objdump" -h "$shipped" | grep '\.debug_'
  exit 1
fi
symbols=$("$tools-nm" "$shipped" 2>/dev/null | wc -l)
if [ "$symbols" -ne 0 ]; then
  echo "the shipped Qorn.exe carries $symbols symbols"
  exit 1
fi
test_program=$(ls "$QORN_BIN"/test_core_program_*.exe | head -n1)
if [ "$("$tools-nm" "$test_program" 2>/dev/null | wc -l)" -eq 0 ]; then
  echo "the test program $test_program lost its symbols"
  exit 1
fi
echo "Qorn.exe: $(stat -c %s "$shipped") bytes, no symbols; $(basename "$test_program") keeps its symbols"

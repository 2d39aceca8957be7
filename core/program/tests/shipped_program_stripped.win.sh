#!/usr/bin/env bash
# The Qorn.exe a user gets from a Release (or MinSizeRel) build carries no symbol
# table and no debug sections (they made a third of its size); a Debug or
# RelWithDebInfo build, made to read faults with, keeps them (core/program/CMakeLists.txt),
# and the test programs keep theirs in every build, which their fault report is read against.
set -euo pipefail
shipped=$QORN_BIN/../dist/Qorn.exe
tools=x86_64-w64-mingw32
[ -f "$shipped" ] || { echo "no $shipped"; exit 1; }
symbols=$("$tools-nm" "$shipped" 2>/dev/null | wc -l)
case "${QORN_CONFIG:-}" in
  Release|MinSizeRel)
    if "$tools-objdump" -h "$shipped" | grep -q '\.debug_'; then
      echo "the shipped Qorn.exe of a $QORN_CONFIG build carries debug sections:"
      "$tools-objdump" -h "$shipped" | grep '\.debug_'
      exit 1
    fi
    if [ "$symbols" -ne 0 ]; then
      echo "the shipped Qorn.exe of a $QORN_CONFIG build carries $symbols symbols"
      exit 1
    fi ;;
  *)
    if [ "$symbols" -eq 0 ]; then
      echo "the Qorn.exe of a ${QORN_CONFIG:-untyped} build lost its symbols"
      exit 1
    fi ;;
esac
test_program=$(ls "$QORN_BIN"/test_core_program_*.exe | head -n1)
if [ "$("$tools-nm" "$test_program" 2>/dev/null | wc -l)" -eq 0 ]; then
  echo "the test program $test_program lost its symbols"
  exit 1
fi
echo "${QORN_CONFIG:-untyped} build: Qorn.exe $(stat -c %s "$shipped") bytes, $symbols symbols; $(basename "$test_program") keeps its symbols"

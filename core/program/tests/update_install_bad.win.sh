#!/usr/bin/env bash
# An update file whose digest is wrong is tried ten times, never kept, and no
# updater starts (update_install.sh).
# ctest-lock: https-roots
# ctest-lock: main-window
# ctest-lock: desktop_input
source "$(dirname "$0")/update_install.sh"
run bad "$(printf '%064d' 0)"
echo "the wrong file was refused"

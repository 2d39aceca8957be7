#!/usr/bin/env bash
# The update Qorn.exe offers is downloaded, checked and handed to the updater
# (update_install.sh).
# ctest-lock: https-roots
# ctest-lock: main-window
# ctest-lock: desktop_input
source "$(dirname "$0")/update_install.sh"
run good good
echo "the update was installed"

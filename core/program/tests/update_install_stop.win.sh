#!/usr/bin/env bash
# Closing the update window while its file trickles in stops the download, leaves
# nothing in "up_temp\" and Qorn running; Qorn then closes and saves its settings
# (update_install.sh).
# ctest-lock: https-roots
# ctest-lock: main-window
# ctest-lock: desktop_input
source "$(dirname "$0")/update_install.sh"
run stop good
echo "the download was stopped"

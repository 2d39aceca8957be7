#!/usr/bin/env bash
# A close ends Qorn within two seconds while its daily check waits for a service
# that never answers (update_install.sh).
# ctest-lock: https-roots
# ctest-lock: main-window
# ctest-lock: desktop_input
source "$(dirname "$0")/update_install.sh"
run silent good
echo "Qorn ended at once"

#!/usr/bin/env bash
# The Winamp action's delete with "move to the recycle bin": the file leaves its
# folder and lands in the trash (wine moves it into the Linux user's trash, here
# one of the test's own through XDG_DATA_HOME), not deleted for good.
set -u
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
mkdir -p "$work/music" "$work/data"
printf 'track' > "$work/music/qorn_recycled_track.mp3"
export XDG_DATA_HOME="$work/data"
out=$("$QORN_WINE_RUN" "$QORN_BIN/winamp_recycle.exe" "Z:${work//\//\\}\\music\\qorn_recycled_track.mp3" 2>&1)
rc=$?
echo "$out"
if [ "$rc" -ne 0 ]; then echo "FAIL: the shell did not recycle the file (exit $rc)"; exit 1; fi
if [ -e "$work/music/qorn_recycled_track.mp3" ]; then echo "FAIL: the file is still in its folder"; exit 1; fi
found=$(find "$work/data" -name 'qorn_recycled_track*' -type f | head -1)
if [ -z "$found" ]; then
  echo "FAIL: the file is not in the trash; it was deleted for good"
  find "$work/data" | head -20
  exit 1
fi
echo "recycled into $found"

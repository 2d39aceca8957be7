#!/usr/bin/env python3
"""A folder that does not answer, as a network share whose server is gone: a FUSE
mount whose server never reads its requests, so that every look inside it (a stat,
the file system's part of GetFileAttributesW under wine) waits until the mount goes.
Run by a Windows test under wine (wine starts Unix programs as well).

    unanswering_share.py <folder for the notes> [<empty folder to mount on>]

Mounts on the folder given, or on a fresh folder of its own under /tmp, writes that
folder's path into "<notes>/mounted" (or why it could not into "<notes>/failed"),
and answers nothing until "<notes>/stop" exists or two minutes have passed; then
the waiting looks fail at once (the connection is gone), the mount and a folder of
its own are removed and "<notes>/ended" is written.

It mounts only in the mount namespace of the test run's own (QORN_OWN_MOUNTS, which
scripts/wine-test.sh makes for each run and each shard of the suite): wine waits on
such a mount at every program start and every open of a volume, so a mount that
every program on the machine saw would hold the tests of the other shards and runs.
"""
import os
import subprocess
import sys
import tempfile
import time

notes = sys.argv[1]


def note(name, text):
    with open(os.path.join(notes, name + ".part"), "w") as f:
        f.write(text)
    os.replace(os.path.join(notes, name + ".part"), os.path.join(notes, name))


given = len(sys.argv) > 2
folder = sys.argv[2] if given else tempfile.mkdtemp(prefix="qorn-unanswering-")


def remove_folder():
    if not given:
        os.rmdir(folder)


own = os.environ.get("QORN_OWN_MOUNTS", "")
if not own or os.readlink("/proc/self/ns/mnt") != own:
    note("failed", "not in a mount namespace of the test run's own (QORN_OWN_MOUNTS: run the test through "
         "scripts/wine-test.sh): every wine program on the machine would wait on the mount")
    remove_folder()
    sys.exit(1)
try:
    device = os.open("/dev/fuse", os.O_RDWR)
except OSError as e:
    note("failed", f"/dev/fuse cannot be opened: {e}")
    remove_folder()
    sys.exit(1)
os.set_inheritable(device, True)
# The kernel waits for the server's first answer before any look: none ever comes.
mount = subprocess.run(
    ["mount", "-t", "fuse", "-o", f"fd={device},rootmode=40000,user_id={os.getuid()},group_id={os.getgid()}",
     "qorn-unanswering", folder],
    pass_fds=[device], capture_output=True, text=True)
if mount.returncode != 0:
    note("failed", "mount: " + mount.stderr.strip())
    os.close(device)
    remove_folder()
    sys.exit(1)
try:
    note("mounted", folder)
    end = time.monotonic() + 120
    while not os.path.exists(os.path.join(notes, "stop")) and time.monotonic() < end:
        time.sleep(0.1)
finally:
    os.close(device)
    subprocess.run(["umount", "-l", folder])
    remove_folder()
    note("ended", "")

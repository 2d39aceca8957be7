// For the program's own tests under wine: when the environment variable
// QORN_SYSTEM_POWER_LOG names a file, every call that would change the machine
// (SystemPower.h) is appended to that file as one line ("lock", "recycle bin",
// "end session 0x9"...) instead of being made: wine would lock nothing, empty the
// host's own trash, or end the whole wine session. Without the variable nothing
// changes.
#pragma once

// Installs the recorder as the machine's seam when the variable is set. Call once
// at start, before any action can run.
void InstallSystemPowerRecorderFromEnvironment();

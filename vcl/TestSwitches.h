// The switches the program's own tests set in its environment: a file every message
// box goes to (QORN_MESSAGE_SINK), a file the machine's power calls go to
// (QORN_SYSTEM_POWER_LOG), the key the autorun value goes under (QORN_AUTORUN_KEY),
// visual styles under wine (QORN_THEMES). The tests run under wine, and only there
// are the switches read: Qorn on Windows never reads them, whatever its user's
// environment holds (a box answered unseen would delete what the user was asked about).
#pragma once
#include <optional>
#include <string>

// The value of the switch `name` when it is set and this process runs under wine.
std::optional<std::wstring> TestSwitch(const wchar_t* name);

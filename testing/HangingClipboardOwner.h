// The test tool hanging_clipboard_owner.exe (actions/tests/tools): a program that
// copies a text by delayed rendering and hangs when it is asked for it.
#pragma once
#include <optional>
#include <string>

#include "testing/WinTesting.h"

namespace qorn::testing {

// Starts it with its arguments ("TEXT HANG_MS [LOG]") and waits until it owns the
// clipboard; nullopt (the program ended) when it never came to.
std::optional<Process> StartHangingClipboardOwner(const std::wstring& args);

}  // namespace qorn::testing

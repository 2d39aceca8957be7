// A look at a path the user gave (a program's file, a folder) that a share which
// does not answer can hold for minutes. It runs on a thread of its own, and the
// caller waits for it only a little: a look that takes longer goes on alone, so
// the work queued behind it is not held.
#pragma once
#include <chrono>
#include <functional>

// Runs look on a thread of its own and waits up to patience for it: true when it
// ended within that time. Otherwise false, and late runs on the look's thread once
// the look ends (never, if the process ends first). Both own whatever they use:
// nothing of the caller may be left for them to reach. Without a thread the look
// runs here.
bool LookAside(std::function<void()> look, std::chrono::milliseconds patience, std::function<void()> late);

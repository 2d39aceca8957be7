// A look at a path the user gave (whether a program's file is there) that a share
// which does not answer can hold for minutes. It runs on a thread of its own, and
// the caller waits for it only a little: a look that takes longer goes on alone, so
// the work queued behind it is not held. One look at a path is under way at a
// time: a request for a path being looked at joins that look and takes its answer,
// so that a key pressed again and again at a share that never answers holds one
// thread, not one a press.
#pragma once
#include <chrono>
#include <functional>
#include <optional>
#include <string>

// The file system's answer: a file or a folder is there.
bool PathIsThere(const std::wstring& path);

// Looks at path with look on a thread of its own, or joins the look at it under
// way, and waits up to patience for the answer: whether something is there, when
// it came within that time. Otherwise nothing, and late runs with the answer on
// the look's thread once the look ends (never, if the process ends first); it owns
// whatever it uses: nothing of the caller may be left for it to reach. Without a
// thread the look runs here. Paths are told apart without regard to case, as the
// file system does; a look joined is the one that started, so the looks at one
// path must ask the same of it.
std::optional<bool> LookAside(const std::wstring& path, std::chrono::milliseconds patience,
                              std::function<void(bool there)> late,
                              std::function<bool(const std::wstring& path)> look = PathIsThere);

// Starts a program for a test, as CreateProcessW does.
//
// The start itself is the system's, not the program's: under wine one can fail on
// a loaded machine (seen for the first start of a test program in a prefix, and for
// a stand-in player while sanitizer runs filled the machine). A failed start is
// tried again every half second until `timeout`, each failure said with its error,
// so that a test fails only on what it tests.
//
// Header only, with nothing but Win32, so that test tools (which link no test
// support) can use it too.
#pragma once
#include "vcl/Win.h"

#include <chrono>
#include <cstdio>
#include <string>

namespace qorn::testing {

// commandLine as CreateProcessW takes it (the program's path quoted); an empty
// folder: the caller's current one. True once started; info holds the process.
inline bool StartProgram(std::wstring commandLine, const std::wstring& folder, PROCESS_INFORMATION& info,
                         std::chrono::milliseconds timeout = std::chrono::seconds(20)) {
  STARTUPINFOW si{};
  si.cb = sizeof si;
  const ULONGLONG end = GetTickCount64() + static_cast<ULONGLONG>(timeout.count());
  while (!CreateProcessW(nullptr, commandLine.data(), nullptr, nullptr, FALSE, 0, nullptr,
                         folder.empty() ? nullptr : folder.c_str(), &si, &info)) {
    info = {};
    std::fprintf(stderr, "%ls could not be started (error %lu)\n", commandLine.c_str(), GetLastError());
    if (GetTickCount64() > end) return false;
    Sleep(500);
  }
  return true;
}

}  // namespace qorn::testing

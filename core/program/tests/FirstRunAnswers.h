// A first run of Qorn asks for the language before its main window shows. Tests
// answer it as a user would, by the window's close box, which takes the language
// the chooser selected for the user (the user's own, else English or Russian).
#pragma once
#include "vcl/Win.h"

#include <chrono>
#include <thread>

namespace qorn::testing {

// Answers the choosers of main's process until main is shown; whether it was in
// time. Answered counts the choosers seen.
inline bool AnswerFirstRunQuestions(HWND main, std::chrono::milliseconds timeout, int* answered = nullptr) {
  HWND last = nullptr;
  DWORD pid = 0;
  GetWindowThreadProcessId(main, &pid);
  const auto end = std::chrono::steady_clock::now() + timeout;
  while (!IsWindowVisible(main)) {
    if (!IsWindow(main) || std::chrono::steady_clock::now() > end) return false;
    for (HWND w = nullptr; (w = FindWindowExW(nullptr, w, L"TLngSelectForm", nullptr));) {
      DWORD owner = 0;
      GetWindowThreadProcessId(w, &owner);
      if (owner != pid || !IsWindowVisible(w)) continue;
      if (answered && w != last) ++*answered;
      last = w;
      PostMessageW(w, WM_CLOSE, 0, 0);
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
  }
  return true;
}

}  // namespace qorn::testing

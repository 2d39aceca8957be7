// The test side of action_target.exe (actions/tests/tools/action_target.win.cpp):
// starts it with its windows, waits until they are shown, finds them, reads back
// the messages they logged, and ends it (by its process) when the object goes.
#pragma once
#include "actions/tests/InputMarker.h"
#include "testing/WinTesting.h"
#include "vcl/Win.h"

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace qorn::testing {

class TActionTarget {
 public:
  struct TWindow {
    std::wstring Class;
    std::wstring Title;
  };

  // log: a file of the test's temporary folder. extra: more switches (--child,
  // --edits N, --hang). The windows are shown once the constructor returns, or
  // Started() is false.
  TActionTarget(const std::filesystem::path& log, std::vector<TWindow> windows, const std::wstring& extra = L"")
      : log_(log), windows_(std::move(windows)) {
    std::wstring args = L"--log " + quoted(log.wstring());
    for (const auto& w : windows_) args += L" --window " + quoted(w.Class) + L" " + quoted(w.Title);
    if (!extra.empty()) args += L" " + extra;
    process_ = Process(Program(), args);
    started_ = WaitFor([&] { return !Lines().empty() || !process_.running(); }, std::chrono::seconds(30)) &&
               !Lines().empty() && Lines().front() == "ready";
  }

  static std::filesystem::path Program() { return std::filesystem::path(QORN_BINARY_DIR) / "bin" / "action_target.exe"; }

  bool Started() const { return started_; }
  Process& process() { return process_; }

  // The n-th window given (the top-level one).
  HWND Window(std::size_t n = 0) const {
    HWND found = nullptr;
    EnumWindowsArgs args{this, n, &found};
    EnumWindows(&EnumWindowsArgs::Visit, reinterpret_cast<LPARAM>(&args));
    return found;
  }
  // Its child (with --child).
  HWND Child(std::size_t n = 0) const { return FindWindowExW(Window(n), nullptr, L"QornActionTargetChild", nullptr); }

  // Every line logged so far, "ready" first.
  std::vector<std::string> Lines() const {
    std::ifstream in(log_, std::ios::binary);
    std::vector<std::string> lines;
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
  }
  // The lines that hold text (a window's name and a message, for example), in order.
  std::vector<std::string> LinesWith(const std::string& text) const {
    std::vector<std::string> out;
    for (auto& l : Lines())
      if (l.find(text) != std::string::npos) out.push_back(l);
    return out;
  }
  bool WaitForLines(const std::string& text, std::size_t count, std::chrono::milliseconds timeout) const {
    return WaitFor([&] { return LinesWith(text).size() >= count; }, timeout);
  }

  // Posts a marker to the n-th window and waits until its program has logged it:
  // what was posted to any of its windows before has been handled by then (they
  // share one thread and so one queue), so a test shows that nothing more comes
  // without waiting a fixed time for it.
  bool WaitUntilPostedHandled(std::size_t n = 0) {
    const WPARAM id = ++markers_;
    if (!PostMessageW(Window(n), WM_APP + 2, id, 0)) return false;  // the target's ActionTargetMarker
    char line[32];
    std::snprintf(line, sizeof line, " marker 0x%llX ", static_cast<unsigned long long>(id));
    return WaitForLines(line, 1, std::chrono::seconds(30));
  }

  // Sends the marker key and waits until the program has taken it from its queue:
  // the keys sent before it (to whichever of its windows has the focus) have been
  // handled by then.
  bool WaitUntilKeysHandled() {
    const std::size_t before = LinesWith("input marker").size();
    return SendInputMarker() && WaitForLines("input marker", before + 1, std::chrono::seconds(30));
  }

  // Puts the n-th window in front with the keyboard focus on focus (its child, an
  // edit): asked again until it holds, as another test's window may take the front.
  bool BringToFront(std::size_t n, HWND focus) const {
    HWND wnd = Window(n);
    return WaitFor(
        [&] {
          if (GetForegroundWindow() != wnd) SetForegroundWindow(wnd);
          GUITHREADINFO info{};
          info.cbSize = sizeof info;
          GetGUIThreadInfo(GetWindowThreadProcessId(wnd, nullptr), &info);
          if (GetForegroundWindow() == wnd && info.hwndFocus != focus) {
            // Our thread may set the focus of another once their input is joined.
            const DWORD mine = GetCurrentThreadId();
            const DWORD theirs = GetWindowThreadProcessId(wnd, nullptr);
            AttachThreadInput(mine, theirs, TRUE);
            SetFocus(focus);
            AttachThreadInput(mine, theirs, FALSE);
          }
          return GetForegroundWindow() == wnd && info.hwndFocus == focus;
        },
        std::chrono::seconds(30));
  }

 private:
  struct EnumWindowsArgs {
    const TActionTarget* target;
    std::size_t n;
    HWND* found;
    static BOOL CALLBACK Visit(HWND wnd, LPARAM lp) {
      auto* a = reinterpret_cast<EnumWindowsArgs*>(lp);
      DWORD pid = 0;
      GetWindowThreadProcessId(wnd, &pid);
      if (pid != a->target->process_.id()) return TRUE;
      wchar_t cls[256]{}, title[256]{};
      GetClassNameW(wnd, cls, 256);
      GetWindowTextW(wnd, title, 256);
      const TWindow& want = a->target->windows_.empty() ? Default() : a->target->windows_[a->n];
      if (want.Class == cls && want.Title == title) {
        *a->found = wnd;
        return FALSE;
      }
      return TRUE;
    }
  };
  static const TWindow& Default() {
    static const TWindow w{L"QornActionTarget", L"Qorn action target"};
    return w;
  }
  static std::wstring quoted(const std::wstring& s) { return L"\"" + s + L"\""; }

  std::filesystem::path log_;
  std::vector<TWindow> windows_;
  Process process_;
  bool started_ = false;
  std::size_t markers_ = 0;
};

}  // namespace qorn::testing

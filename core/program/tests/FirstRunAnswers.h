// A first run of Qorn asks for the language before its main window shows, then
// offers the plug-ins it found. Tests answer both as a user would, by the window's
// close box: the language the chooser selected for the user (the user's own, else
// English or Russian), and the plug-ins left as they were (none switched on).
#pragma once
#include "vcl/Win.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cwctype>
#include <filesystem>
#include <functional>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace qorn::testing {

// Waits until main is shown; whether it was in time. The chooser on the way is the
// answerer's (TFirstRunAnswerer) to close: one closer only, so the answerer counts
// every chooser that came.
inline bool WaitUntilFirstRunShown(HWND main, std::chrono::milliseconds timeout) {
  const auto end = std::chrono::steady_clock::now() + timeout;
  while (!IsWindowVisible(main)) {
    if (!IsWindow(main) || std::chrono::steady_clock::now() > end) return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
  }
  return true;
}

// Answers, for as long as it lives, every language and plug-in chooser of a
// program started from this folder: also of a start the test does not wait on,
// and of the fresh start a Qorn makes of itself. Counts the choosers it saw.
class TFirstRunAnswerer {
 public:
  explicit TFirstRunAnswerer(std::filesystem::path folder) : folder_(Folded(folder.wstring())) {
    thread_ = std::thread([this] { Run(); });
  }
  // The choosers of a main window that a test makes in its own process, and of no
  // other program (the tests beside it run from the same folder).
  struct TThisProcess {};
  explicit TFirstRunAnswerer(TThisProcess) : onlyProcess_(GetCurrentProcessId()) {
    thread_ = std::thread([this] { Run(); });
  }
  // What the test does in the plug-in chooser (from this answerer's thread) before
  // it is closed: given the chooser's window. Set before the program starts.
  void OnPluginChooser(std::function<void(HWND)> action) { pluginAction_ = std::move(action); }
  // The choosers of that window class are counted but left open ("": none).
  void Leave(std::wstring windowClass) {
    std::lock_guard hold(leftLock_);
    left_ = std::move(windowClass);
  }
  // The language the user picks in the language chooser, by the name its row shows
  // ("Русский"), in the place of the one the chooser selected. Set before the start.
  void ChooseLanguage(std::wstring shown) {
    languageAction_ = [shown = std::move(shown)](HWND chooser) { SelectRow(chooser, shown); };
  }
  ~TFirstRunAnswerer() {
    stop_ = true;
    thread_.join();
  }
  TFirstRunAnswerer(const TFirstRunAnswerer&) = delete;
  TFirstRunAnswerer& operator=(const TFirstRunAnswerer&) = delete;
  // The language choosers answered.
  int Answered() const { return answered_; }
  int PluginChoosersAnswered() const { return pluginsAnswered_; }

 private:
  static std::wstring Folded(std::wstring text) {
    for (wchar_t& c : text) c = c == L'/' ? L'\\' : static_cast<wchar_t>(std::towlower(c));
    return text;
  }
  bool Ours(DWORD pid) const {
    if (onlyProcess_) return pid == onlyProcess_;
    HANDLE process = OpenProcess(PROCESS_QUERY_LIMITED_INFORMATION, FALSE, pid);
    if (!process) return false;
    wchar_t image[MAX_PATH * 2] = {};
    DWORD size = MAX_PATH * 2;
    const bool named = QueryFullProcessImageNameW(process, 0, image, &size) != 0;
    CloseHandle(process);
    return named && Folded(image).rfind(folder_, 0) == 0;
  }
  void Run() {
    std::vector<HWND> seen;
    while (!stop_) {
      Answer(L"TLngSelectForm", seen, answered_, languageAction_);
      Answer(L"TPluginSelectForm", seen, pluginsAnswered_, pluginAction_);
      std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
  }
  // The row of the chooser's list that shows that text, selected as a click would.
  static void SelectRow(HWND chooser, const std::wstring& shown) {
    struct TFind {
      const std::wstring* shown;
    } find{&shown};
    EnumChildWindows(
        chooser,
        [](HWND child, LPARAM data) -> BOOL {
          const std::wstring& want = *reinterpret_cast<TFind*>(data)->shown;
          const LRESULT rows = SendMessageW(child, LB_GETCOUNT, 0, 0);
          for (LRESULT row = 0; row < rows && rows != LB_ERR; ++row) {
            wchar_t text[128] = {};
            if (SendMessageW(child, LB_GETTEXTLEN, row, 0) >= 128) continue;
            SendMessageW(child, LB_GETTEXT, row, reinterpret_cast<LPARAM>(text));
            if (want == text) {
              SendMessageW(child, LB_SETCURSEL, row, 0);
              return FALSE;
            }
          }
          return TRUE;
        },
        reinterpret_cast<LPARAM>(&find));
  }
  void Answer(const wchar_t* windowClass, std::vector<HWND>& seen, std::atomic<int>& count,
              const std::function<void(HWND)>& action) {
    for (HWND w = nullptr; (w = FindWindowExW(nullptr, w, windowClass, nullptr));) {
      DWORD pid = 0;
      GetWindowThreadProcessId(w, &pid);
      if (!IsWindowVisible(w) || !Ours(pid)) continue;
      if (std::find(seen.begin(), seen.end(), w) == seen.end()) {
        seen.push_back(w);
        ++count;
        if (action) action(w);
      }
      std::lock_guard hold(leftLock_);
      // The close box, as a user answers (a WM_CLOSE alone would be another
      // program's close of Qorn, which ends the start there).
      if (left_ != windowClass) PostMessageW(w, WM_SYSCOMMAND, SC_CLOSE, 0);
    }
  }
  const std::wstring folder_;
  const DWORD onlyProcess_ = 0;
  std::function<void(HWND)> pluginAction_;
  std::mutex leftLock_;
  std::wstring left_;
  std::function<void(HWND)> languageAction_;
  std::atomic<bool> stop_{false};
  std::atomic<int> answered_{0};
  std::atomic<int> pluginsAnswered_{0};
  std::thread thread_;
};

}  // namespace qorn::testing

// Wine's shell opens a folder in a window of its explorer.exe: the tests that open
// one find the windows that came and close them again, so nothing is left on the
// session's desktop.
#pragma once
#include "services/ProcessList.h"
#include "vcl/Win.h"

#include <algorithm>
#include <string>
#include <vector>

namespace qorn::testing {

inline std::vector<DWORD> ExplorerProcesses() {
  std::vector<DWORD> ids;
  for (const auto& p : GetProcessList()) {
    std::wstring path = p.path;
    CharLowerBuffW(path.data(), static_cast<DWORD>(path.size()));
    if (path.ends_with(L"\\explorer.exe")) ids.push_back(p.id);
  }
  return ids;
}

// The visible top-level windows of explorer.exe.
inline std::vector<HWND> ExplorerWindows() {
  const std::vector<DWORD> processes = ExplorerProcesses();
  std::pair<const std::vector<DWORD>*, std::vector<HWND>> state{&processes, {}};
  EnumWindows(
      [](HWND w, LPARAM lp) -> BOOL {
        auto* s = reinterpret_cast<decltype(state)*>(lp);
        DWORD pid = 0;
        GetWindowThreadProcessId(w, &pid);
        if (IsWindowVisible(w) && std::find(s->first->begin(), s->first->end(), pid) != s->first->end())
          s->second.push_back(w);
        return TRUE;
      },
      reinterpret_cast<LPARAM>(&state));
  return state.second;
}

// The explorer windows that are not among those seen before.
inline std::vector<HWND> NewExplorerWindows(const std::vector<HWND>& before) {
  std::vector<HWND> fresh;
  for (HWND w : ExplorerWindows())
    if (std::find(before.begin(), before.end(), w) == before.end()) fresh.push_back(w);
  return fresh;
}

inline std::wstring WindowTitle(HWND w) {
  wchar_t title[260] = {};
  GetWindowTextW(w, title, 260);
  return title;
}

}  // namespace qorn::testing

#include "actions/TargetWindow.h"

#include "actions/windows/WindowsCommand.h"
#include "vcl/Masks.h"
#include "vcl/System.h"

namespace {

const wchar_t* orNull(const std::wstring& s) { return s.empty() ? nullptr : s.c_str(); }

HWND FindByMask(const std::wstring& className, const std::wstring& mask) {
  // With no class every top-level window is a candidate: an empty class name
  // would match none.
  for (HWND wnd = FindWindowExW(nullptr, nullptr, orNull(className), nullptr); wnd;
       wnd = FindWindowExW(nullptr, wnd, orNull(className), nullptr)) {
    try {
      if (MatchesMask(WindowTitle(wnd), mask)) return wnd;
    } catch (const EMaskException&) {
      return nullptr;  // an unclosed set matches no window
    }
  }
  return nullptr;
}

}  // namespace

std::wstring WindowClassName(HWND wnd) {
  wchar_t name[256]{};
  return GetClassNameW(wnd, name, 256) > 0 ? name : L"";
}

std::wstring WindowTitle(HWND wnd) {
  // InternalGetWindowText reads the text the system keeps, without a message to
  // the window's program, which may be hung.
  wchar_t text[256]{};
  InternalGetWindowText(wnd, text, 256);
  return text;
}

HWND FindTargetWindow(const std::wstring& className, const std::wstring& title) {
  if (className.empty() && title.empty()) return GetForegroundWindow();
  if (!title.empty() && IsTitleMask(StringToAnsi(title))) return FindByMask(className, title);
  return FindWindowW(orNull(className), orNull(title));
}

HWND FindTargetWindow(std::string_view className, std::string_view title) {
  return FindTargetWindow(AnsiToString(className), AnsiToString(title));
}

bool WindowResponds(HWND wnd, unsigned limitMs) {
  DWORD_PTR result = 0;
  return SendMessageTimeoutW(wnd, WM_NULL, 0, 0, SMTO_ABORTIFHUNG | SMTO_BLOCK, limitMs, &result) != 0;
}

HWND FindKeyTargetWindow(const std::wstring& className, const std::wstring& title) {
  HWND wnd = nullptr;
  if (!className.empty() && !title.empty()) wnd = FindWindowW(className.c_str(), title.c_str());
  if (!wnd && !title.empty()) wnd = FindWindowW(nullptr, title.c_str());
  if (!wnd && !className.empty()) wnd = FindWindowW(className.c_str(), nullptr);
  return wnd;
}

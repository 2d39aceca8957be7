// The controls of a real Qorn's windows as a test in another process finds and
// presses them: by class and caption, clicked by the mouse's messages, read by
// messages (GetWindowText reads no control of another process).
#pragma once
#include "core/mainwindow/MainForm.h"
#include "testing/WinTesting.h"
#include "vcl/Win.h"

#include <commctrl.h>

#include <chrono>
#include <string>
#include <vector>

namespace qorn::testing {

// The first visible window under `w` of that class (and caption, when given).
inline HWND FindControl(HWND w, const wchar_t* className, const wchar_t* caption = nullptr) {
  struct TSearch {
    const wchar_t* className;
    const wchar_t* caption;
    HWND found;
  } search{className, caption, nullptr};
  EnumChildWindows(
      w,
      [](HWND child, LPARAM lParam) -> BOOL {
        auto* s = reinterpret_cast<TSearch*>(lParam);
        wchar_t name[64] = {}, text[128] = {};
        GetClassNameW(child, name, 64);
        GetWindowTextW(child, text, 128);
        if (!IsWindowVisible(child) || std::wstring(name) != s->className) return TRUE;
        if (s->caption && std::wstring(text) != s->caption) return TRUE;
        s->found = child;
        return FALSE;
      },
      reinterpret_cast<LPARAM>(&search));
  return search.found;
}

// The same, waited for while the window builds it.
inline HWND WaitForControl(HWND w, const wchar_t* className, const wchar_t* caption = nullptr) {
  HWND found = nullptr;
  WaitFor([&] { return (found = FindControl(w, className, caption)) != nullptr; }, std::chrono::seconds(10));
  return found;
}

// A click as the mouse makes it, on a control of another process.
inline void ClickControl(HWND control, int x = 6, int y = 6) {
  PostMessageW(control, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(x, y));
  PostMessageW(control, WM_LBUTTONUP, 0, MAKELPARAM(x, y));
}

// An edit's text.
inline std::wstring ControlText(HWND w) {
  wchar_t text[128] = {};
  SendMessageW(w, WM_GETTEXT, 128, reinterpret_cast<LPARAM>(text));
  return text;
}

// The texts of the visible controls of that class under `w` (a message box's
// "Static" holds what it says), each whole, however long.
inline std::vector<std::wstring> ControlTexts(HWND w, const wchar_t* className) {
  struct TSearch {
    const wchar_t* className;
    std::vector<std::wstring> texts;
  } search{className, {}};
  EnumChildWindows(
      w,
      [](HWND child, LPARAM lParam) -> BOOL {
        auto* s = reinterpret_cast<TSearch*>(lParam);
        wchar_t name[64] = {};
        GetClassNameW(child, name, 64);
        if (!IsWindowVisible(child) || std::wstring(name) != s->className) return TRUE;
        std::wstring text(static_cast<std::size_t>(GetWindowTextLengthW(child)) + 1, L'\0');
        text.resize(static_cast<std::size_t>(GetWindowTextW(child, text.data(), static_cast<int>(text.size()))));
        s->texts.push_back(text);
        return TRUE;
      },
      reinterpret_cast<LPARAM>(&search));
  return search.texts;
}

// A click on the first row of a report list view, below its header.
inline void ClickFirstRow(HWND listView) {
  RECT header{};
  GetWindowRect(reinterpret_cast<HWND>(SendMessageW(listView, LVM_GETHEADER, 0, 0)), &header);
  ClickControl(listView, 20, header.bottom - header.top + 6);
}

// A key pressed in a control of another process, as its window takes it (the
// list views move their selection so).
inline void PressKeyIn(HWND control, WORD vk) {
  PostMessageW(control, WM_KEYDOWN, vk, 1);
  PostMessageW(control, WM_KEYUP, vk, 0xC0000001);
}

// The lines of a list box.
inline std::vector<std::wstring> ListBoxLines(HWND list) {
  std::vector<std::wstring> lines;
  const auto count = SendMessageW(list, LB_GETCOUNT, 0, 0);
  for (LRESULT i = 0; i < count; ++i) {
    wchar_t text[64] = {};
    SendMessageW(list, LB_GETTEXT, i, reinterpret_cast<LPARAM>(text));
    lines.emplace_back(text);
  }
  return lines;
}

// Qorn's main window shown, as a second start shows it (WM_RESTOREMAIN); whether it
// shows.
inline bool ShowMainWindow(HWND main) {
  DWORD_PTR answer = 0;
  if (!SendMessageTimeoutW(main, WM_RESTOREMAIN, 0, 0, SMTO_NORMAL, 10000, &answer)) return false;
  return WaitFor([&] { return IsWindowVisible(main) != 0; }, std::chrono::seconds(10));
}

// The pages of Qorn's main window (in English) that cover the key list: the profile
// manager and the version history.
enum class TCoveringPage { Profiles, WhatsNew };
// Clicks the page open: "Profiles", or "What's new?", drawn without a window of its
// own on the panel of the key list's buttons (at its right end: 6 pixels in, 98
// wide, 26 high, 6 down). The page's frame once it shows, or nullptr.
inline HWND OpenCoveringPage(HWND main, TCoveringPage page) {
  const HWND profiles = WaitForControl(main, L"TFlatButton", L"Profiles");
  if (!profiles) return nullptr;
  if (page == TCoveringPage::Profiles) {
    ClickControl(profiles);
    return WaitForControl(main, L"TFrameProfile");
  }
  const HWND buttons = GetParent(profiles);
  RECT r{};
  GetClientRect(buttons, &r);
  ClickControl(buttons, r.right - 6 - 49, 6 + 13);
  return WaitForControl(main, L"TFrameHist");
}

}  // namespace qorn::testing

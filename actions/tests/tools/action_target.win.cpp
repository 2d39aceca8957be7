// A program for the action tests to aim at: top-level windows of a given class and
// title, each logging to a file the messages an action would send it, so a test
// reads back what arrived, in order, with its wParam and lParam.
//   action_target.exe --log FILE [--window CLASS TITLE]... [--child]
//                     [--edits N [--slow-paste MS] [--hold-clipboard MS]] [--hang]
// --window: one top-level window (repeat for several; without it one window of
//   class "QornActionTarget", title "Qorn action target"). The classes have
//   CS_DBLCLKS, so double clicks arrive as WM_LBUTTONDBLCLK.
// --child: each window gets a child window that holds the keyboard focus; its lines
//   name it "TITLE/child".
// --edits N: the first window gets N edit controls instead (ids 101..), Tab moving
//   between them through IsDialogMessage, the focus on the first.
// --slow-paste MS: the edits take that long after Ctrl+V before they read the
//   clipboard, as a busy program does.
// --hold-clipboard MS: the edits paste Ctrl+V themselves, and keep the clipboard
//   open that long after they took its text, as some programs do.
// --hang: once the windows are shown and "ready" is logged, the program takes no
//   more messages, as a hung program; posting ActionTargetHang (WM_APP + 1) with a
//   number of milliseconds in wParam (0: five minutes) hangs it from then on.
// F24 (the tests' marker key, actions/tests/InputMarker.h) is logged as "input
//   marker" and goes no further: the keys sent before it have been handled then.
// ActionTargetMarker (WM_APP + 2), posted by a test after what it sent, is logged
//   as "NAME marker 0xWPARAM ...": the messages posted to that window before it
//   have been handled by then.
// A log line is "NAME MESSAGE 0xWPARAM 0xLPARAM" (hexadecimal, lParam as 32 bits);
// the first line is "ready" once every window is shown. The program ends when its
// last window is destroyed (WM_CLOSE, SC_CLOSE) or after ten minutes.
// test-tool: no-console
#include "vcl/Win.h"

#include <shellapi.h>

#include <cstdio>
#include <map>
#include <string>
#include <vector>

namespace {

constexpr UINT ActionTargetHang = WM_APP + 1;
constexpr UINT ActionTargetMarker = WM_APP + 2;
constexpr wchar_t ChildClass[] = L"QornActionTargetChild";

std::wstring g_log;
int g_topLevels = 0;
std::map<HWND, std::string> g_names;
DWORD g_hangMs = 0;

// Tests read the file while it is written: each line goes in with one write to a
// file opened for appending only.
void AppendLine(const std::string& line) {
  const std::string text = line + "\n";
  for (int attempt = 0; attempt < 100; ++attempt) {
    HANDLE file = CreateFileW(g_log.c_str(), FILE_APPEND_DATA, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                              nullptr, OPEN_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE) {
      if (GetLastError() != ERROR_SHARING_VIOLATION) return;
      Sleep(20);
      continue;
    }
    DWORD written = 0;
    WriteFile(file, text.data(), static_cast<DWORD>(text.size()), &written, nullptr);
    CloseHandle(file);
    return;
  }
}

const char* LoggedName(UINT msg) {
  switch (msg) {
    case WM_KEYDOWN: return "WM_KEYDOWN";
    case WM_KEYUP: return "WM_KEYUP";
    case WM_SYSKEYDOWN: return "WM_SYSKEYDOWN";
    case WM_SYSKEYUP: return "WM_SYSKEYUP";
    case WM_CHAR: return "WM_CHAR";
    case WM_SYSCHAR: return "WM_SYSCHAR";
    case WM_LBUTTONDOWN: return "WM_LBUTTONDOWN";
    case WM_LBUTTONUP: return "WM_LBUTTONUP";
    case WM_LBUTTONDBLCLK: return "WM_LBUTTONDBLCLK";
    case WM_RBUTTONDOWN: return "WM_RBUTTONDOWN";
    case WM_RBUTTONUP: return "WM_RBUTTONUP";
    case WM_RBUTTONDBLCLK: return "WM_RBUTTONDBLCLK";
    case WM_MBUTTONDOWN: return "WM_MBUTTONDOWN";
    case WM_MBUTTONUP: return "WM_MBUTTONUP";
    case WM_MBUTTONDBLCLK: return "WM_MBUTTONDBLCLK";
    case WM_XBUTTONDOWN: return "WM_XBUTTONDOWN";
    case WM_XBUTTONUP: return "WM_XBUTTONUP";
    case WM_XBUTTONDBLCLK: return "WM_XBUTTONDBLCLK";
    case WM_MOUSEWHEEL: return "WM_MOUSEWHEEL";
    case WM_MOUSEHWHEEL: return "WM_MOUSEHWHEEL";
    case WM_HSCROLL: return "WM_HSCROLL";
    case WM_VSCROLL: return "WM_VSCROLL";
    case WM_INPUTLANGCHANGEREQUEST: return "WM_INPUTLANGCHANGEREQUEST";
    case WM_SYSCOMMAND: return "WM_SYSCOMMAND";
    case WM_COMMAND: return "WM_COMMAND";
    case WM_APPCOMMAND: return "WM_APPCOMMAND";
    case WM_CLOSE: return "WM_CLOSE";
    case WM_ENABLE: return "WM_ENABLE";
    case WM_COPY: return "WM_COPY";
    case WM_CUT: return "WM_CUT";
    case WM_PASTE: return "WM_PASTE";
    case ActionTargetMarker: return "marker";
    default: return nullptr;
  }
}

// What the windows get while they are made and first shown (an edit telling its
// parent it has the focus...) is not the test's doing: logging starts at "ready".
bool g_ready = false;

void Log(HWND wnd, UINT msg, WPARAM wp, LPARAM lp) {
  const char* name = LoggedName(msg);
  if (!name || !g_ready) return;
  char line[256];
  std::snprintf(line, sizeof line, "%s %s 0x%llX 0x%08lX", g_names[wnd].c_str(), name,
                static_cast<unsigned long long>(wp), static_cast<unsigned long>(static_cast<DWORD>(lp)));
  AppendLine(line);
}

LRESULT CALLBACK WindowProc(HWND wnd, UINT msg, WPARAM wp, LPARAM lp) {
  Log(wnd, msg, wp, lp);
  switch (msg) {
    case ActionTargetHang:
      g_hangMs = wp ? static_cast<DWORD>(wp) : 300000;
      return 0;
    case WM_SETFOCUS: {
      // The focus given to the window goes on to its child, as a dialog's would.
      HWND child = FindWindowExW(wnd, nullptr, nullptr, nullptr);
      if (child) SetFocus(child);
      return 0;
    }
    case WM_DESTROY:
      if (GetParent(wnd) == nullptr) {
        AppendLine(g_names[wnd] + " WM_DESTROY");
        if (--g_topLevels == 0) PostQuitMessage(0);
      }
      return 0;
    default:
      return DefWindowProcW(wnd, msg, wp, lp);
  }
}

LRESULT CALLBACK ChildProc(HWND wnd, UINT msg, WPARAM wp, LPARAM lp) {
  Log(wnd, msg, wp, lp);
  if (msg == WM_LBUTTONDOWN) SetFocus(wnd);
  return DefWindowProcW(wnd, msg, wp, lp);
}

std::string Narrow(const std::wstring& s) {
  std::string out;
  for (wchar_t c : s) out += c < 128 ? static_cast<char>(c) : '?';
  return out;
}

bool RegisterOnce(const std::wstring& className, WNDPROC proc) {
  WNDCLASSW existing{};
  if (GetClassInfoW(GetModuleHandleW(nullptr), className.c_str(), &existing)) return true;
  WNDCLASSW wc{};
  wc.style = CS_DBLCLKS;
  wc.lpfnWndProc = proc;
  wc.hInstance = GetModuleHandleW(nullptr);
  wc.hCursor = LoadCursorW(nullptr, IDC_ARROW);
  wc.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_WINDOW + 1);
  wc.lpszClassName = className.c_str();
  return RegisterClassW(&wc) != 0;
}

WNDPROC g_editProc = nullptr;
DWORD g_slowPasteMs = 0;

DWORD g_holdClipboardMs = 0;

LRESULT CALLBACK SlowPasteProc(HWND wnd, UINT msg, WPARAM wp, LPARAM lp) {
  const bool ctrlV = msg == WM_KEYDOWN && wp == 'V' && GetKeyState(VK_CONTROL) < 0;
  if (ctrlV) Sleep(g_slowPasteMs);
  if (g_holdClipboardMs && ctrlV) {
    if (!OpenClipboard(wnd)) return 0;
    if (HANDLE data = GetClipboardData(CF_UNICODETEXT)) {
      if (const auto* text = static_cast<const wchar_t*>(GlobalLock(data))) {
        SendMessageW(wnd, EM_REPLACESEL, TRUE, reinterpret_cast<LPARAM>(text));
        GlobalUnlock(data);
      }
    }
    Sleep(g_holdClipboardMs);
    CloseClipboard();
    return 0;
  }
  // Its own paste made, the edit's would come again from the character.
  if (g_holdClipboardMs && msg == WM_CHAR && wp == 0x16) return 0;
  return CallWindowProcW(g_editProc, wnd, msg, wp, lp);
}

}  // namespace

int main() {
  int argc = 0;
  wchar_t** argv = CommandLineToArgvW(GetCommandLineW(), &argc);
  std::vector<std::pair<std::wstring, std::wstring>> windows;
  bool child = false;
  bool hang = false;
  int edits = 0;
  for (int i = 1; i < argc; ++i) {
    const std::wstring arg = argv[i];
    if (arg == L"--log" && i + 1 < argc) {
      g_log = argv[++i];
    } else if (arg == L"--window" && i + 2 < argc) {
      windows.emplace_back(argv[i + 1], argv[i + 2]);
      i += 2;
    } else if (arg == L"--child") {
      child = true;
    } else if (arg == L"--hang") {
      hang = true;
    } else if (arg == L"--edits" && i + 1 < argc) {
      edits = _wtoi(argv[++i]);
    } else if (arg == L"--slow-paste" && i + 1 < argc) {
      g_slowPasteMs = static_cast<DWORD>(_wtoi(argv[++i]));
    } else if (arg == L"--hold-clipboard" && i + 1 < argc) {
      g_holdClipboardMs = static_cast<DWORD>(_wtoi(argv[++i]));
    } else {
      return 2;
    }
  }
  if (g_log.empty()) return 2;
  if (windows.empty()) windows.emplace_back(L"QornActionTarget", L"Qorn action target");
  if (child && !RegisterOnce(ChildClass, ChildProc)) return 3;

  HINSTANCE instance = GetModuleHandleW(nullptr);
  HWND dialog = nullptr;
  for (std::size_t n = 0; n < windows.size(); ++n) {
    const auto& [className, title] = windows[n];
    if (!RegisterOnce(className, WindowProc)) return 3;
    const int offset = 60 + 40 * static_cast<int>(n);
    HWND wnd = CreateWindowExW(0, className.c_str(), title.c_str(), WS_OVERLAPPEDWINDOW, offset, offset, 360, 240,
                               nullptr, nullptr, instance, nullptr);
    if (!wnd) return 4;
    g_names[wnd] = Narrow(title);
    ++g_topLevels;
    if (child) {
      HWND c = CreateWindowExW(WS_EX_CLIENTEDGE, ChildClass, L"", WS_CHILD | WS_VISIBLE | WS_TABSTOP, 10, 10, 320,
                               160, wnd, nullptr, instance, nullptr);
      if (!c) return 4;
      g_names[c] = Narrow(title) + "/child";
    }
    if (n == 0 && edits > 0) {
      dialog = wnd;
      for (int e = 0; e < edits; ++e) {
        HWND edit = CreateWindowExW(WS_EX_CLIENTEDGE, L"EDIT", L"", WS_CHILD | WS_VISIBLE | WS_TABSTOP | ES_AUTOHSCROLL,
                                    10 + 66 * e, 20, 60, 24, wnd, reinterpret_cast<HMENU>(static_cast<INT_PTR>(101 + e)),
                                    instance, nullptr);
        if (!edit) return 4;
        if (g_slowPasteMs || g_holdClipboardMs)
          g_editProc = reinterpret_cast<WNDPROC>(
              SetWindowLongPtrW(edit, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&SlowPasteProc)));
      }
    }
    ShowWindow(wnd, SW_SHOWNORMAL);
    UpdateWindow(wnd);
  }
  if (dialog) SetFocus(GetDlgItem(dialog, 101));
  AppendLine("ready");
  g_ready = true;

  const ULONGLONG deadline = GetTickCount64() + 600000;
  if (hang) g_hangMs = 300000;
  MSG m;
  while (GetTickCount64() < deadline) {
    if (g_hangMs) {
      Sleep(g_hangMs);
      g_hangMs = 0;
      continue;
    }
    const DWORD woke = MsgWaitForMultipleObjects(0, nullptr, FALSE, 1000, QS_ALLINPUT);
    if (woke == WAIT_TIMEOUT) continue;
    bool quit = false;
    while (!g_hangMs && PeekMessageW(&m, nullptr, 0, 0, PM_REMOVE)) {
      if (m.message == WM_QUIT) {
        quit = true;
        break;
      }
      // The test's marker key, whichever window has the focus: every key sent before
      // it has been handled by now.
      if (m.message == WM_KEYDOWN && m.wParam == VK_F24) {
        AppendLine("input marker");
        continue;
      }
      if (dialog && IsDialogMessageW(dialog, &m)) continue;
      TranslateMessage(&m);
      DispatchMessageW(&m);
    }
    if (quit) break;
  }
  return 0;
}

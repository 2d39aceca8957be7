#include "testing/XKeys.h"

#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <fstream>

#include "testing/WinTesting.h"
#include "vcl/Win.h"

namespace qorn::testing {

namespace {

// Wine's own way to run a program of the host: fork and exec beside the wine process,
// with its environment (DISPLAY among it); with wait, the exit code once it ended.
using TUnixSpawn = LONG(CDECL*)(char* const argv[], int wait);
// A Windows path as the host names it; the caller frees the result with HeapFree.
using TUnixFileName = char*(CDECL*)(const wchar_t* dosPath);

TUnixSpawn UnixSpawn() {
  static const auto spawn = reinterpret_cast<TUnixSpawn>(
      reinterpret_cast<void*>(GetProcAddress(GetModuleHandleW(L"ntdll.dll"), "__wine_unix_spawnvp")));
  return spawn;
}

std::string& LastError() {
  static std::string error;
  return error;
}

// Runs a host program with these arguments and waits for it; whether it ended with 0.
bool RunOnHost(const std::vector<std::string>& argv) {
  const TUnixSpawn spawn = UnixSpawn();
  std::string line;
  for (const std::string& argument : argv) line += (line.empty() ? "" : " ") + argument;
  if (!spawn) {
    LastError() = "not under wine: cannot run " + line;
    return false;
  }
  std::vector<std::string> owned(argv);
  std::vector<char*> pointers;
  for (std::string& argument : owned) pointers.push_back(argument.data());
  pointers.push_back(nullptr);
  const LONG status = spawn(pointers.data(), 1);
  if (status == 0) return true;
  LastError() = line + " ended with " + std::to_string(status);
  return false;
}

std::vector<std::string> Joined(std::vector<std::string> first, const std::vector<std::string>& rest) {
  first.insert(first.end(), rest.begin(), rest.end());
  return first;
}

}  // namespace

std::string XKeysError() { return LastError(); }

bool XDoTool(const std::vector<std::string>& arguments) { return RunOnHost(Joined({"xdotool"}, arguments)); }

std::string XKeysUnavailable() {
  // xdotool opens the display before any command: a pause of nothing shows both.
  if (XDoTool({"sleep", "0"})) return {};
  return XKeysError() + " (xdotool, from scripts/setup.sh, on the display of scripts/wine-env.sh)";
}

bool XPressKeys(const std::vector<std::string>& keys) { return XDoTool(Joined({"key"}, keys)); }

bool XKeyDown(const std::string& key) { return XDoTool({"keydown", key}); }

bool XKeyUp(const std::string& key) { return XDoTool({"keyup", key}); }

bool XTypeText(std::string_view text) { return XDoTool({"type", "--", std::string(text)}); }

bool XClickAt(int x, int y) {
  return XDoTool({"mousemove", "--sync", std::to_string(x), std::to_string(y), "click", "1"});
}

namespace {

// The X keyboard focus as xdotool tells it: the top-level X window (with its class set,
// as wine's are) and its name.
struct TXFocus {
  std::uintptr_t Window = 0;
  std::string Name;
};

TXFocus XFocus() {
  TXFocus focus;
  wchar_t folder[MAX_PATH] = {}, file[MAX_PATH] = {};
  if (!GetTempPathW(MAX_PATH, folder) || !GetTempFileNameW(folder, L"xfo", 0, file)) return focus;
  const auto unixName = reinterpret_cast<TUnixFileName>(
      reinterpret_cast<void*>(GetProcAddress(GetModuleHandleW(L"kernel32.dll"), "wine_get_unix_file_name")));
  if (char* hostPath = unixName ? unixName(file) : nullptr) {
    // xdotool prints; the shell puts it in the file for this side to read.
    if (RunOnHost({"/bin/sh", "-c", "{ xdotool getwindowfocus; xdotool getwindowfocus getwindowname; } > \"$1\"", "sh",
                   hostPath})) {
      std::ifstream in(file);
      std::string window;
      std::getline(in, window);
      std::getline(in, focus.Name);
      focus.Window = std::strtoull(window.c_str(), nullptr, 10);
    }
    HeapFree(GetProcessHeap(), 0, hostPath);
  }
  DeleteFileW(file);
  return focus;
}

}  // namespace

std::string XKeyboardFocusName() { return XFocus().Name; }

namespace {

// Wine keeps the X window of each top-level window in this property.
std::uintptr_t XWindowOf(HWND window) {
  return reinterpret_cast<std::uintptr_t>(GetPropW(GetAncestor(window, GA_ROOT), L"__wine_x11_whole_window"));
}

}  // namespace

bool HasXKeyboardFocus(HWND window) {
  const std::uintptr_t xWindow = XWindowOf(window);
  return xWindow != 0 && XFocus().Window == xWindow;
}

bool PutXKeyboardFocusOn(HWND window) {
  const std::uintptr_t xWindow = XWindowOf(window);
  if (xWindow == 0) {
    LastError() = "no X window belongs to " + WindowDescription(window);
    return false;
  }
  return XDoTool({"windowfocus", std::to_string(xWindow)}) && WaitForXKeyboardFocus(window);
}

bool WaitForXKeyboardFocus(HWND window) {
  return WaitFor([&] { return HasXKeyboardFocus(window); }, std::chrono::seconds(5));
}

bool TakeInXKeyboardFocus(HWND window) {
  if (!HasXKeyboardFocus(window) && !PutXKeyboardFocusOn(window)) return false;
  if (GetWindowThreadProcessId(window, nullptr) == GetCurrentThreadId()) {
    MSG msg;
    while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
      TranslateMessage(&msg);
      DispatchMessageW(&msg);
    }
    return true;
  }
  for (int round = 0; round < 2; ++round) {
    DWORD_PTR answer = 0;
    if (!SendMessageTimeoutW(window, WM_NULL, 0, 0, SMTO_NORMAL, 30000, &answer)) {
      LastError() = WindowDescription(window) + " did not answer";
      return false;
    }
  }
  return true;
}

void TakeInAMessageNow() {
  PostThreadMessageW(GetCurrentThreadId(), WM_NULL, 0, 0);
  MSG msg;
  while (!PeekMessageW(&msg, nullptr, WM_NULL, WM_NULL, PM_REMOVE)) {
  }
}

}  // namespace qorn::testing

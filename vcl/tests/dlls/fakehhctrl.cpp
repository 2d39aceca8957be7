// A stand-in for the HTML Help control ("HHCtrl.ocx") that records every call of
// HtmlHelpA, one line each, in "hhctrl_calls.log" beside itself:
// command, "window" or "-", the file or "-", and the data (the keyword text of
// command 2, else the number). A topic shows in its one window ("Recorded help"),
// made at the first and returned, as the control returns its help window.
#include <windows.h>

#include <cstdio>
#include <cstring>

namespace {
char g_log[MAX_PATH] = {};
}

extern "C" {
BOOL WINAPI DllMain(HINSTANCE self, DWORD reason, LPVOID) {
  if (reason == DLL_PROCESS_ATTACH) {
    GetModuleFileNameA(self, g_log, MAX_PATH - 20);
    char* slash = std::strrchr(g_log, '\\');
    std::strcpy(slash ? slash + 1 : g_log, "hhctrl_calls.log");
  }
  return TRUE;
}

HWND TopicWindow() {
  static HWND window = nullptr;
  if (window && IsWindow(window)) return window;
  window = CreateWindowExA(0, "STATIC", "Recorded help", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 40, 40, 300, 200, nullptr,
                           nullptr, nullptr, nullptr);
  return window;
}

__declspec(dllexport) HWND WINAPI HtmlHelpA(HWND window, const char* file, UINT command, DWORD_PTR data) {
  if (FILE* log = std::fopen(g_log, "ab")) {
    if (command == 2 && data) std::fprintf(log, "%u\t%s\t%s\t%s\r\n", command, window ? "window" : "-", file ? file : "-",
                                           reinterpret_cast<const char*>(data));
    else std::fprintf(log, "%u\t%s\t%s\t%llu\r\n", command, window ? "window" : "-", file ? file : "-",
                      static_cast<unsigned long long>(data));
    std::fclose(log);
  }
  if (command == 18) {
    if (HWND shown = FindWindowA("STATIC", "Recorded help")) DestroyWindow(shown);
    return nullptr;
  }
  return command == 0 ? TopicWindow() : nullptr;
}
}

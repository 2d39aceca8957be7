// A plug-in named after its own file, so that copies under other names are
// plug-ins of their own: "Plugin a" from "a.dll", with author "Author a". Counts
// Enable and Disable like the fake one (CallCount).
#include <windows.h>

#include <cstdint>
#include <cstdio>
#include <cstring>

namespace {
int g_enables = 0;
int g_disables = 0;
char g_base[MAX_PATH] = {};
char g_name[MAX_PATH + 16] = {};
char g_author[MAX_PATH + 16] = {};
char g_info[MAX_PATH + 32] = {};
}  // namespace

extern "C" {
BOOL WINAPI DllMain(HINSTANCE self, DWORD reason, LPVOID) {
  if (reason == DLL_PROCESS_ATTACH) {
    char path[MAX_PATH] = {};
    GetModuleFileNameA(self, path, MAX_PATH);
    const char* file = path;
    for (const char* p = path; *p; ++p)
      if (*p == '\\' || *p == '/') file = p + 1;
    std::snprintf(g_base, sizeof g_base, "%s", file);
    const std::size_t n = std::strlen(g_base);
    if (n > 4) g_base[n - 4] = 0;
    std::snprintf(g_name, sizeof g_name, "Plugin %s", g_base);
    std::snprintf(g_author, sizeof g_author, "Author %s", g_base);
    std::snprintf(g_info, sizeof g_info, "Built-in info of %s", g_base);
  }
  return TRUE;
}
__declspec(dllexport) const char* __stdcall GetName() { return g_name; }
__declspec(dllexport) const char* __stdcall GetVer() { return "2.0"; }
__declspec(dllexport) const char* __stdcall GetInfo() { return g_info; }
__declspec(dllexport) const char* __stdcall GetAuthor() { return g_author; }
__declspec(dllexport) std::uint8_t __stdcall IsHaveSettings() { return std::strcmp(g_base, "a") == 0 ? 1 : 0; }
__declspec(dllexport) std::uint8_t __stdcall Enable() { ++g_enables; return 1; }
__declspec(dllexport) std::uint8_t __stdcall Disable() { ++g_disables; return 1; }
__declspec(dllexport) int __stdcall CallCount(int which) { return which == 0 ? g_enables : g_disables; }
}

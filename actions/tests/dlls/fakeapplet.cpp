// A stand-in control-panel applet: put in a program's folder under the name of an
// applet the system lacks, it is what the control panel loads for that name. When
// the control panel starts it (CPL_INIT) it appends "applet NAME" (its own file
// name) to the file QORN_MARKER_FILE names, and refuses to start, so no window comes.
#include <windows.h>

#include <cpl.h>

#include <string>

extern "C" __declspec(dllexport) LONG APIENTRY CPlApplet(HWND, UINT message, LPARAM, LPARAM) {
  if (message != CPL_INIT) return 0;
  char marker[MAX_PATH * 2];
  const DWORD n = GetEnvironmentVariableA("QORN_MARKER_FILE", marker, sizeof marker);
  if (n == 0 || n >= sizeof marker) return 0;
  char self[MAX_PATH * 2] = {};
  HMODULE module = nullptr;
  GetModuleHandleExA(GET_MODULE_HANDLE_EX_FLAG_FROM_ADDRESS | GET_MODULE_HANDLE_EX_FLAG_UNCHANGED_REFCOUNT,
                     reinterpret_cast<LPCSTR>(&CPlApplet), &module);
  GetModuleFileNameA(module, self, sizeof self);
  std::string name = self;
  name = name.substr(name.find_last_of("\\/") + 1);
  const std::string line = "applet " + name + "\n";
  HANDLE file = CreateFileA(marker, FILE_APPEND_DATA, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                            OPEN_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
  if (file == INVALID_HANDLE_VALUE) return 0;
  DWORD written = 0;
  WriteFile(file, line.data(), static_cast<DWORD>(line.size()), &written, nullptr);
  CloseHandle(file);
  return 0;
}

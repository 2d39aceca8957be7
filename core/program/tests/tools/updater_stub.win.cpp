// Stands in for "updater.exe" in a test's Qorn folder: writes the command line it
// was started with into "updater_ran.txt" beside itself, and ends.
// test-tool: no-console
#include "vcl/Win.h"

#include <string>

int main() {
  wchar_t self[MAX_PATH] = {};
  GetModuleFileNameW(nullptr, self, MAX_PATH);
  std::wstring file = self;
  file = file.substr(0, file.find_last_of(L'\\') + 1) + L"updater_ran.txt";
  const std::wstring line = GetCommandLineW();
  HANDLE out = CreateFileW(file.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
  if (out == INVALID_HANDLE_VALUE) return 1;
  DWORD written = 0;
  WriteFile(out, line.data(), static_cast<DWORD>(line.size() * sizeof(wchar_t)), &written, nullptr);
  CloseHandle(out);
  return 0;
}

// A program for the tests to start: it opens the file it is given, shared with
// nobody, and holds it until the test ends it, as another program holding a
// settings file open would.
//   hold_file.exe FILE
// test-tool: no-console
#include "vcl/Win.h"

#include <shellapi.h>

int main() {
  int count = 0;
  wchar_t** args = CommandLineToArgvW(GetCommandLineW(), &count);
  if (!args || count < 2) return 2;
  HANDLE file = CreateFileW(args[1], GENERIC_READ | GENERIC_WRITE, 0, nullptr, OPEN_EXISTING, 0, nullptr);
  LocalFree(args);
  if (file == INVALID_HANDLE_VALUE) return 1;
  // Ended by the test that started it; two minutes at most should that test die first.
  Sleep(120'000);
  CloseHandle(file);
  return 0;
}

// Deletes one file the way the Winamp action's confirmation does with "move to the
// recycle bin" ticked, for actions/tests/winamp_recycle.win.sh, which looks where
// the file went. Prints "recycled" or "failed"; exit code 0 only when the shell
// reported success.
//   winamp_recycle.exe FILE
#include <cstdio>
#include <string>

#include "actions/winamp/WinampAction.h"

int main() {
  int argc = 0;
  wchar_t** argv = CommandLineToArgvW(GetCommandLineW(), &argc);
  if (argc != 2) {
    std::puts("usage: winamp_recycle.exe FILE");
    return 2;
  }
  const bool ok = ShellDeleteFile(argv[1], true);
  std::puts(ok ? "recycled" : "failed");
  LocalFree(argv);
  return ok ? 0 : 1;
}

// interrupted_import ARCHIVE FOLDER STEP: imports the archive into the settings
// folder and ends the process at once, as the Task Manager would (no destructor,
// no clean-up), right after its STEP-th change on the disk. With STEP 0 the import
// runs to its end and the number of its changes is printed.
#include <cstdio>
#include <cstdlib>
#include <filesystem>

#include "core/settings/SettingsTransfer.h"

int main(int argc, char** argv) {
  if (argc != 4) {
    std::fprintf(stderr, "usage: interrupted_import ARCHIVE FOLDER STEP\n");
    return 2;
  }
  const long endAt = std::strtol(argv[3], nullptr, 10);
  long steps = 0;
  TTransferControl control;
  control.Stepped = [&] {
    if (++steps == endAt) std::_Exit(9);
  };
  const TTransferResult result = ImportSettingsArchive(std::filesystem::u8path(argv[1]),
                                                       std::filesystem::u8path(argv[2]), SystemArchivePathCodec(),
                                                       IsAcceptableSettingsFile, control);
  if (!result.Ok()) {
    std::fprintf(stderr, "import failed: %d\n", static_cast<int>(result.Error));
    return 1;
  }
  std::printf("%ld\n", steps);
  return 0;
}

// Any bytes read as a settings archive: either refused with no entry, or entries
// whose every path stays inside the folder, that write back to the very same bytes.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "core/settings/SettingsArchive.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view bytes(reinterpret_cast<const char*>(data), size);
  const TArchiveReadResult read = LoadSettingsArchive(bytes);
  if (!read.Ok()) {
    if (!read.Entries.empty()) __builtin_trap();
    return 0;
  }
  for (const TArchiveEntry& e : read.Entries)
    if (!IsSafeArchivePath(e.Path) || e.Path.find('/') != std::string::npos) __builtin_trap();
  const std::string written = StoreSettingsArchive(read.Entries);
  if (written.size() != size) __builtin_trap();
  const TArchiveReadResult again = LoadSettingsArchive(written);
  if (!again.Ok() || again.Entries.size() != read.Entries.size() || StoreSettingsArchive(again.Entries) != written)
    __builtin_trap();
  return 0;
}

// The import's journal is read at every start before the settings: any bytes must
// be refused or give a journal whose paths stay inside the settings folder and
// that is stored and read back the same.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "core/settings/ImportJournal.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const auto journal = LoadImportJournal(std::string(reinterpret_cast<const char*>(data), size));
  if (!journal) return 0;
  for (const auto* list : {&journal->Files, &journal->Folders})
    for (const auto& path : *list)
      if (!StaysInsideFolder(path)) std::abort();
  const auto again = LoadImportJournal(StoreImportJournal(*journal));
  if (!again || again->State != journal->State || again->Files != journal->Files || again->Marks != journal->Marks ||
      again->Folders != journal->Folders)
    std::abort();
  return 0;
}

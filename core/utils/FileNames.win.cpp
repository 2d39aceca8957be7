#include "core/utils/FileNames.h"
#include "vcl/Win.h"

// As the file system compares: the system's own upper-case table, unit by unit.
int CompareFileNames(std::u16string_view a, std::u16string_view b) {
  const int r = CompareStringOrdinal(reinterpret_cast<LPCWCH>(a.data()), static_cast<int>(a.size()),
                                     reinterpret_cast<LPCWCH>(b.data()), static_cast<int>(b.size()), TRUE);
  return r == CSTR_LESS_THAN ? -1 : r == CSTR_GREATER_THAN ? 1 : 0;
}

// The table of FileNames.cpp (the one the native build compares by) is the running
// system's: for every UTF-16 unit, its upper case as the system has it, and
// CompareStringOrdinal, which the Windows build compares by, takes the two as one.
#include <gtest/gtest.h>

#include "core/settings/FileNames.h"
#include "vcl/Win.h"

TEST(FileNamesTable, IsTheSystemsUpperCaseTable) {
  using TUpcase = WCHAR(WINAPI*)(WCHAR);
  const auto upcase = reinterpret_cast<TUpcase>(
      reinterpret_cast<void*>(GetProcAddress(GetModuleHandleW(L"ntdll.dll"), "RtlUpcaseUnicodeChar")));
  ASSERT_NE(upcase, nullptr);
  int differ = 0;
  for (unsigned c = 0; c < 0x10000; ++c) {
    const auto unit = static_cast<char16_t>(c);
    const char16_t mine = FileNameUpper(unit);
    const auto system = static_cast<char16_t>(upcase(static_cast<WCHAR>(c)));
    if (mine != system && ++differ <= 10)
      ADD_FAILURE() << std::hex << c << ": " << int{mine} << " here, " << int{system};
    EXPECT_EQ(CompareFileNames(std::u16string(1, unit), std::u16string(1, system)), 0) << std::hex << c;
  }
  EXPECT_EQ(differ, 0);
}

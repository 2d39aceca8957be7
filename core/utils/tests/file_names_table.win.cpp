// The table of FileNames.cpp (the one the native build compares by) is the running
// system's: for every UTF-16 unit, its upper case as the system has it, and
// CompareStringOrdinal, which the Windows build compares by, takes the two as one.
#include <gtest/gtest.h>

#include "core/utils/FileNames.h"
#include "testing/TempDir.h"
#include "vcl/Win.h"

#include <cwchar>
#include <filesystem>
#include <string>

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

// The short names this system gives long ones are names the rule takes for them.
TEST(FileNamesTable, TheSystemsShortNamesMayBeTheirLongOnes) {
  const qorn::testing::TempDir dir{"shortnames"};
  for (const wchar_t* name : {L"longfilename.mcr", L"pluginsfailed.db", L"my long file.name.txt", L"longfoldername",
                              L"\u0434\u043e\u043a\u0443\u043c\u0435\u043d\u0442\u044b.txt"}) {
    const std::filesystem::path file = dir.path() / name;
    qorn::testing::WriteFileBytes(file, "x");
    wchar_t shortPath[MAX_PATH] = {};
    ASSERT_GT(GetShortPathNameW(file.c_str(), shortPath, MAX_PATH), 0u);
    const std::wstring shortName = std::filesystem::path(shortPath).filename().wstring();
    SCOPED_TRACE(std::filesystem::path(shortName).string());
    ASSERT_NE(shortName, name) << "the system gives it a short name";
    EXPECT_EQ(qorn::testing::ReadFileBytes(dir.path() / shortName), "x") << "the short name opens the long one";
    const std::u16string s(shortName.begin(), shortName.end()), l(name, name + wcslen(name));
    EXPECT_TRUE(MayBeOneFile(s, l));
    EXPECT_EQ(
        FirstPathNotApart({std::filesystem::path(L"macros") / name, std::filesystem::path(L"MACROS") / shortName}), 1u);
  }
}

// Qorn.exe carries the program's own icon first among its icons, the one a file
// list shows for the program, with every image of the drawn icon file.
#include <gtest/gtest.h>

#include "testing/IconPixels.h"
#include "vcl/Win.h"

#include <filesystem>
#include <string>
#include <vector>

namespace {

BOOL CALLBACK CollectName(HMODULE, LPCWSTR, LPWSTR name, LONG_PTR param) {
  auto* out = reinterpret_cast<std::vector<std::wstring>*>(param);
  out->push_back(IS_INTRESOURCE(name) ? L"#" + std::to_wstring(reinterpret_cast<ULONG_PTR>(name)) : name);
  return TRUE;
}

}  // namespace

TEST(ProgramIcon, QornExeShowsTheProgramsIconWithEachOfItsImages) {
  const std::wstring exe = L"" QORN_BINARY_DIR L"/bin/Qorn.exe";
  const auto iconFile = std::filesystem::path(QORN_BINARY_DIR) / "generated" / "icon" / "Qorn.ico";
  HMODULE module = LoadLibraryExW(exe.c_str(), nullptr, LOAD_LIBRARY_AS_DATAFILE | LOAD_LIBRARY_AS_IMAGE_RESOURCE);
  ASSERT_NE(module, nullptr) << "cannot open Qorn.exe";
  std::vector<std::wstring> groups;
  EnumResourceNamesW(module, MAKEINTRESOURCEW(14) /* RT_GROUP_ICON */, &CollectName,
                     reinterpret_cast<LONG_PTR>(&groups));
  ASSERT_FALSE(groups.empty()) << "Qorn.exe has no icon";
  EXPECT_EQ(groups.front(), L"MAINICON") << "the file list shows the first icon";

  for (const int size : {16, 24, 32, 48}) {
    HICON icon = static_cast<HICON>(LoadImageW(module, L"MAINICON", IMAGE_ICON, size, size, 0));
    ASSERT_NE(icon, nullptr) << size;
    EXPECT_EQ(qorn::testing::IconWidth(icon), size) << "an image of its own at " << size << " pixels";
    const auto pixels = qorn::testing::IconPixels(icon, size);
    EXPECT_EQ(pixels, qorn::testing::IconFilePixels(iconFile, size)) << size;
    EXPECT_EQ(pixels.at((size * 3 / 4) * size + size / 4), 0x2E6FD8u) << "the key's blue face at " << size;
    DestroyIcon(icon);
  }
  FreeLibrary(module);
}

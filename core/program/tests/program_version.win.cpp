// Qorn.exe tells one version: the one its file properties show is the one the
// About page and the update check name as the running version.
#include <gtest/gtest.h>

#include "core/mainwindow/AboutPage.h"
#include "vcl/Win.h"

#include <string>
#include <vector>

namespace {

struct TFileVersion {
  std::wstring FileVersion, ProductVersion;
  WORD Fixed[4] = {};
};

TFileVersion ReadVersion(const std::wstring& file) {
  TFileVersion out;
  DWORD ignored = 0;
  const DWORD size = GetFileVersionInfoSizeW(file.c_str(), &ignored);
  if (size == 0) return out;
  std::vector<BYTE> data(size);
  if (!GetFileVersionInfoW(file.c_str(), 0, size, data.data())) return out;
  VS_FIXEDFILEINFO* fixed = nullptr;
  UINT len = 0;
  if (VerQueryValueW(data.data(), L"\\", reinterpret_cast<void**>(&fixed), &len) && fixed) {
    out.Fixed[0] = HIWORD(fixed->dwFileVersionMS);
    out.Fixed[1] = LOWORD(fixed->dwFileVersionMS);
    out.Fixed[2] = HIWORD(fixed->dwFileVersionLS);
    out.Fixed[3] = LOWORD(fixed->dwFileVersionLS);
  }
  auto text = [&](const wchar_t* name) {
    wchar_t* value = nullptr;
    UINT chars = 0;
    const std::wstring key = std::wstring(L"\\StringFileInfo\\040904B0\\") + name;
    if (VerQueryValueW(data.data(), key.c_str(), reinterpret_cast<void**>(&value), &chars) && value)
      return std::wstring(value);
    return std::wstring();
  };
  out.FileVersion = text(L"FileVersion");
  out.ProductVersion = text(L"ProductVersion");
  return out;
}

}  // namespace

TEST(ProgramVersion, TheFilesVersionIsTheOneTheAboutPageShows) {
  const TFileVersion version = ReadVersion(L"" QORN_BINARY_DIR L"/bin/Qorn.exe");
  // "Qorn v1.3.5" -> "1.3.5"
  const std::wstring shown = std::wstring(MainVersionText).substr(std::wstring(L"Qorn v").size());
  ASSERT_FALSE(shown.empty());
  EXPECT_EQ(version.FileVersion, shown + L".0");
  EXPECT_EQ(version.ProductVersion, shown + L".0");
  const std::wstring fixed = std::to_wstring(version.Fixed[0]) + L"." + std::to_wstring(version.Fixed[1]) + L"." +
                             std::to_wstring(version.Fixed[2]);
  EXPECT_EQ(fixed, shown) << "the numeric version a file list sorts by";
}

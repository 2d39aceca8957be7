// Winamp's folder from the registry of the test prefix: the uninstall key in the
// 32-bit view (where a 32-bit Winamp writes it) or the 64-bit one, else the open
// command of ".mp3". The keys are removed, and ".mp3" put back, afterwards.
// ctest-lock: winamp-registry
#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "actions/winamp/WinampControl.h"

namespace {

constexpr wchar_t Uninstall[] = L"Software\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\Winamp";
constexpr wchar_t TestClass[] = L"QornTest.WinampFile";

void SetString(HKEY root, const std::wstring& path, const wchar_t* name, const std::wstring& value, REGSAM view) {
  HKEY key = nullptr;
  ASSERT_EQ(RegCreateKeyExW(root, path.c_str(), 0, nullptr, 0, KEY_SET_VALUE | view, nullptr, &key, nullptr),
            ERROR_SUCCESS);
  RegSetValueExW(key, name, 0, REG_SZ, reinterpret_cast<const BYTE*>(value.c_str()),
                 static_cast<DWORD>((value.size() + 1) * sizeof(wchar_t)));
  RegCloseKey(key);
}

std::optional<std::wstring> GetDefault(const wchar_t* path) {
  wchar_t buf[512];
  DWORD bytes = sizeof buf;
  if (RegGetValueW(HKEY_CLASSES_ROOT, path, nullptr, RRF_RT_REG_SZ, nullptr, buf, &bytes) != ERROR_SUCCESS)
    return std::nullopt;
  return std::wstring(buf);
}

class WinampFolder : public ::testing::Test {
 protected:
  std::optional<std::wstring> mp3Before = GetDefault(L".mp3");

  void SetUp() override { RemoveUninstallKeys(); }
  void TearDown() override {
    RemoveUninstallKeys();
    RegDeleteTreeW(HKEY_CLASSES_ROOT, TestClass);
    if (mp3Before)
      SetString(HKEY_CLASSES_ROOT, L".mp3", nullptr, *mp3Before, 0);
    else
      RegDeleteKeyW(HKEY_CLASSES_ROOT, L".mp3");
  }
  static void RemoveUninstallKeys() {
    for (REGSAM view : {KEY_WOW64_32KEY, KEY_WOW64_64KEY}) RegDeleteKeyExW(HKEY_LOCAL_MACHINE, Uninstall, view, 0);
  }
};

TEST_F(WinampFolder, FromTheUninstallKeyInEitherView) {
  for (REGSAM view : {KEY_WOW64_32KEY, KEY_WOW64_64KEY}) {
    RemoveUninstallKeys();
    SetString(HKEY_LOCAL_MACHINE, Uninstall, L"UninstallString", L"\"C:\\Qorn Test\\Winamp\\UninstWA.exe\"", view);
    EXPECT_EQ(FindWinampFolder(), L"C:\\Qorn Test\\Winamp\\") << (view == KEY_WOW64_32KEY ? "32-bit" : "64-bit");
  }
}

TEST_F(WinampFolder, FromTheOpenCommandOfMp3) {
  SetString(HKEY_CLASSES_ROOT, L".mp3", nullptr, TestClass, 0);
  SetString(HKEY_CLASSES_ROOT, std::wstring(TestClass) + L"\\shell\\open\\command", nullptr,
            L"\"C:\\Prog\\Winamp\\winamp.exe\" \"%1\"", 0);
  EXPECT_EQ(FindWinampFolder(), L"c:\\prog\\winamp\\");
  TWinampControl control;
  EXPECT_EQ(control.Folder(), L"c:\\prog\\winamp\\");
  // A folder set by the user wins; an empty one looks again.
  control.SetFolder(L"D:\\W");
  EXPECT_EQ(control.Folder(), L"D:\\W\\");
  SetString(HKEY_CLASSES_ROOT, std::wstring(TestClass) + L"\\shell\\open\\command", nullptr, L"C:\\New\\winamp.exe %1",
            0);
  control.SetFolder(L"");
  EXPECT_EQ(control.Folder(), L"c:\\new\\");
}

TEST_F(WinampFolder, UnknownFolderStartsNothing) {
  SetString(HKEY_CLASSES_ROOT, L".mp3", nullptr, TestClass, 0);
  TWinampControl control;
  EXPECT_EQ(control.Folder(), L"");
  EXPECT_FALSE(control.Start(false)) << "a Winamp.exe of the current folder or the search path was started";
}

}  // namespace

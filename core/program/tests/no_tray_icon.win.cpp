// "Do not show the tray icon" in the real Qorn.exe under wine: the window minimised or
// closed to the tray leaves no icon in the notification area, and a second start
// brings the window back, with its icon.
// ctest-lock: main-window
#include <gtest/gtest.h>

#include "core/program/tests/QornInstall.h"
#include "core/settings/tests/SettingsTestSupport.h"
#include "model/Settings.h"
#include "testing/StartProgram.h"
#include "testing/TempDir.h"
#include "testing/WinTesting.h"
#include "vcl/Win.h"

#include <chrono>
#include <filesystem>
#include <set>
#include <string>

namespace fs = std::filesystem;
using namespace std::chrono_literals;
using namespace qorn::testing;

namespace {

// Wine shows the icons of the notification area in a window of its own when the
// desktop has no tray.
HWND TrayWindow() { return FindWindowW(L"__winex11_standalone_tray", nullptr); }

// The icons wine shows there now: child windows of that window, one per icon.
std::set<HWND> TrayIcons() {
  std::set<HWND> icons;
  if (HWND tray = TrayWindow())
    EnumChildWindows(
        tray,
        [](HWND w, LPARAM p) -> BOOL {
          wchar_t name[64] = {};
          GetClassNameW(w, name, 64);
          if (IsWindowVisible(w) && std::wstring(name) == L"__winex11_tray_icon")
            reinterpret_cast<std::set<HWND>*>(p)->insert(w);
          return TRUE;
        },
        reinterpret_cast<LPARAM>(&icons));
  return icons;
}

struct NoTrayIcon : ::testing::Test {
  TempDir dir{"notrayicon"};
  TQornInstall qorn{dir / "Qorn", fs::path(QORN_BINARY_DIR) / "dist"};
  std::set<HWND> before;  // icons of programs before this test's Qorn, if wine still shows any

  void SetUp() override {
    ASSERT_TRUE(TQornInstall::NoOtherQorn()) << "another Qorn is still running";
    TSettingsRecords records;
    records.Main.optchecknewver = 0;
    records.Main.optauto = 0;
    records.Main.optnotrayicon = 1;
    records.Main.optclose = 1;  // the close button takes the window to the tray
    records.Main.opttray = 0;   // the window shows at the start
    records.Strings.LanguageName = "English";
    records.Strings.InstallationId = "01x0123456789abcdef0123456789abcdef";
    CreateDefaultFonts(records.Fonts);
    qorn.WriteSettings(records);
    before = TrayIcons();
  }
  void TearDown() override { qorn.Kill(); }

  // Whether the notification area shows an icon of this test's Qorn: one that came
  // while it ran, waited for as long as a shown icon takes to come.
  bool QornIconShown(std::chrono::milliseconds wait) const {
    return WaitFor(
        [&] {
          for (HWND icon : TrayIcons())
            if (!before.count(icon)) return true;
          return false;
        },
        wait);
  }
  // A second start of Qorn.exe, which hands over to the running one and ends.
  void StartAgain() const {
    PROCESS_INFORMATION second{};
    ASSERT_TRUE(StartProgram(L"\"" + qorn.Program().wstring() + L"\"", qorn.Root().wstring(), second));
    EXPECT_EQ(WaitForSingleObject(second.hProcess, 20000), WAIT_OBJECT_0) << "the second start did not end";
    CloseHandle(second.hProcess);
    CloseHandle(second.hThread);
  }
};

TEST_F(NoTrayIcon, TheWindowGoesToTheTrayWithoutAnIconAndASecondStartBringsItBack) {
  ASSERT_TRUE(qorn.Start()) << "Qorn did not start";
  const HWND main = qorn.Window();
  ASSERT_TRUE(WaitFor([&] { return IsWindowVisible(main) != 0; }, 20s));
  EXPECT_FALSE(QornIconShown(2s)) << "an icon at the start";

  const struct {
    const char* how;
    WPARAM command;
  } ways[] = {{"closed to the tray", SC_CLOSE}, {"minimised", SC_MINIMIZE}};
  for (const auto& way : ways) {
    SCOPED_TRACE(way.how);
    // As the caption's buttons ask for it.
    PostMessageW(main, WM_SYSCOMMAND, way.command, 0);
    ASSERT_TRUE(WaitFor([&] { return !IsWindowVisible(main); }, 20s)) << "the window did not go";
    EXPECT_FALSE(QornIconShown(3s)) << "an icon while the window is in the tray";
    EXPECT_TRUE(qorn.Running());
    StartAgain();
    EXPECT_TRUE(WaitFor([&] { return IsWindowVisible(main) != 0; }, 20s)) << "the second start did not bring it back";
    // The icon comes back with the window (and shows that this test sees Qorn's icon).
    EXPECT_TRUE(QornIconShown(20s)) << "no icon with the window brought back";
  }
  EXPECT_EQ(qorn.Close(), 0);
}

}  // namespace

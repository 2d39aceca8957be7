// The tray menu of the real Qorn.exe in English and in Russian, at a start, with the
// language switched in the running program and after a restart: right-clicked at
// the icon in wine's notification-area window, the menu opens clear of that window
// (stacked above the menu, it took the mouse from the items it covered), the item
// under the mouse is lit, and a click on "open the main window" opens it. Its
// "Exit" ends Qorn whatever page the main window shows, the settings saved.
// ctest-lock: main-window
// ctest-serial: it moves the mouse over the tray and the menu and clicks there
#include <gtest/gtest.h>

#include "core/language/Language.h"
#include "core/program/tests/QornControls.h"
#include "core/program/tests/QornInstall.h"
#include "core/settings/SettingsFile.h"
#include "model/Settings.h"
#include "testing/ScreenPixels.h"
#include "testing/TempDir.h"
#include "testing/WinTesting.h"
#include "vcl/Win.h"

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <string>

using namespace std::chrono_literals;
using namespace qorn::testing;

namespace {

// Wine shows the icons of the notification area in a window of its own when the
// desktop has no tray; Qorn's is its first (nothing else of this session has one).
HWND TrayWindow() { return FindWindowW(L"__winex11_standalone_tray", nullptr); }
POINT FirstIcon(HWND tray) {
  const int slot = GetSystemMetrics(SM_CXSMICON) + 4;
  POINT p{slot / 2, slot / 2};
  ClientToScreen(tray, &p);
  return p;
}

// A shown popup menu of Qorn's, once it has its place.
HWND ShownMenu(const TQornInstall& qorn, std::chrono::milliseconds wait) {
  HWND menu = nullptr;
  WaitFor(
      [&] {
        menu = qorn.FindOwnWindow(L"#32768", nullptr);
        RECT r{};
        return menu && IsWindowVisible(menu) && GetWindowRect(menu, &r) && r.bottom > r.top;
      },
      wait);
  return menu;
}

// Right-clicks the icon until its menu shows: the icon comes once start-up has
// given it its first picture.
HWND RightClickForTheMenu(const TQornInstall& qorn, POINT icon) {
  for (int i = 0; i < 10; ++i) {
    MouseAt(icon);
    MouseAt(icon, MOUSEEVENTF_RIGHTDOWN);
    MouseAt(icon, MOUSEEVENTF_RIGHTUP);
    if (HWND menu = ShownMenu(qorn, 2s)) return menu;
  }
  return nullptr;
}

// Whether a row of the menu (screen y) shows the highlight: the item there is lit.
bool RowLit(HWND menu, int screenY, const std::filesystem::path& shot) {
  const TScreenPixels pixels = ClientAreaPixels(menu, shot);
  POINT origin{0, 0};
  ClientToScreen(menu, &origin);
  const int y = screenY - origin.y;
  if (pixels.Pixels.empty() || y < 0 || y >= pixels.Height) return false;
  const std::uint32_t lit = ScreenColour(COLOR_HIGHLIGHT);
  for (int x = 0; x < pixels.Width; ++x)
    if (pixels.At(x, y) == lit) return true;
  return false;
}

// The pointer goes back where it was: left over the tray, it would pass its moves
// to the icon of the next program that shows one there.
struct TPointerKept {
  POINT before{};
  TPointerKept() { GetCursorPos(&before); }
  ~TPointerKept() { MouseAt(before); }
};

struct TrayMenu : ::testing::TestWithParam<const char*> {
  TempDir dir{"traymenu"};
  TQornInstall qorn{dir / "Qorn", std::filesystem::path(QORN_BINARY_DIR) / "dist"};

  const TPointerKept pointer;

  // Right-click on the icon, the mouse onto the first item, a click there.
  void OpenTheMainWindowFromTheMenu(const std::string& shot) {
    HWND tray = TrayWindow();
    ASSERT_NE(tray, nullptr) << "wine shows no notification-area window";
    ASSERT_FALSE(IsWindowVisible(qorn.Window())) << "the main window starts hidden in the tray";
    HWND menu = RightClickForTheMenu(qorn, FirstIcon(tray));
    ASSERT_NE(menu, nullptr) << "no tray menu";
    RECT m{}, t{}, both{};
    GetWindowRect(menu, &m);
    GetWindowRect(tray, &t);
    EXPECT_FALSE(IntersectRect(&both, &m, &t))
        << "the menu (" << m.left << "," << m.top << ")-(" << m.right << "," << m.bottom
        << ") lies under the tray's window, which ends at " << t.bottom;
    // The first item: "open the main window".
    const POINT item{m.left + 40, m.top + 12};
    MouseAt(item);
    EXPECT_TRUE(WaitFor([&] { return RowLit(menu, item.y, ScreenshotDir() / shot); }, 5s))
        << "the item under the mouse is not lit";
    MouseAt(item, MOUSEEVENTF_LEFTDOWN);
    MouseAt(item, MOUSEEVENTF_LEFTUP);
    EXPECT_TRUE(WaitFor([&] { return IsWindowVisible(qorn.Window()) != 0; }, 10s)) << "the main window did not open";
    EXPECT_TRUE(WaitFor([&] { return !IsWindowVisible(menu); }, 5s)) << "the menu stayed up";
  }
};

// Chooses a language in the main window's list of languages, as a user's pick there
// tells the list's window: the list is the one combo box that names the language.
bool ChooseLanguage(HWND main, const std::wstring& name) {
  struct TSearch {
    const std::wstring& name;
    bool chosen = false;
  } search{name};
  EnumChildWindows(
      main,
      [](HWND w, LPARAM param) -> BOOL {
        auto& s = *reinterpret_cast<TSearch*>(param);
        wchar_t className[64] = {};
        GetClassNameW(w, className, 64);
        if (std::wstring(className) != L"TFlatComboBox") return TRUE;
        const LRESULT at =
            SendMessageW(w, CB_FINDSTRINGEXACT, static_cast<WPARAM>(-1), reinterpret_cast<LPARAM>(s.name.c_str()));
        if (at < 0) return TRUE;
        SendMessageW(w, CB_SETCURSEL, static_cast<WPARAM>(at), 0);
        SendMessageW(GetParent(w), WM_COMMAND, MAKEWPARAM(GetDlgCtrlID(w), CBN_SELCHANGE), reinterpret_cast<LPARAM>(w));
        s.chosen = true;
        return FALSE;
      },
      reinterpret_cast<LPARAM>(&search));
  return search.chosen;
}

// Started in one language, switched to the other in the running program, and
// started again in that one.
TEST_P(TrayMenu, OpensTheMainWindowInEitherLanguageSwitchedAndAfterARestart) {
  const std::string first = GetParam();
  const std::string other = first == "English" ? "Russian" : "English";
  TSettingsRecords records;
  records.Main.opttray = 1;  // hidden in the tray at start
  records.Strings.LanguageName = first;
  qorn.WriteSettings(records);
  ASSERT_TRUE(qorn.Start());
  {
    SCOPED_TRACE("started in " + first);
    OpenTheMainWindowFromTheMenu("tray_menu_" + first + "_start.png");
  }
  {
    SCOPED_TRACE("switched to " + other);
    // The list offers each language by its own name ("Русский").
    ASSERT_TRUE(ChooseLanguage(qorn.Window(), LanguageOwnName(qorn.Root() / "lang", std::wstring(other.begin(), other.end()))));
    // Minimised, the window goes back into the tray.
    PostMessageW(qorn.Window(), WM_SYSCOMMAND, SC_MINIMIZE, 0);
    ASSERT_TRUE(WaitFor([&] { return !IsWindowVisible(qorn.Window()); }, 10s));
    OpenTheMainWindowFromTheMenu("tray_menu_" + other + "_switched.png");
  }
  ASSERT_EQ(qorn.Close(), 0);
  TSettingsRecords saved;
  LoadSettingsFile(qorn.ReadFile("stg.db"), saved);
  EXPECT_EQ(saved.Strings.LanguageName.str(), other);
  {
    SCOPED_TRACE("restarted in " + other);
    ASSERT_TRUE(qorn.Start());
    OpenTheMainWindowFromTheMenu("tray_menu_" + other + "_restart.png");
    EXPECT_EQ(qorn.Close(), 0);
  }
}

INSTANTIATE_TEST_SUITE_P(Languages, TrayMenu, ::testing::Values("English", "Russian"));

// "Exit", the menu's last item, with the profile manager or "What's new?" open in
// the main window: Qorn ends (the page closes first), and the settings are saved as
// at any close.
TEST(TrayExit, EndsQornWhateverPageIsOpen) {
  const TPointerKept pointer;
  struct Case {
    const char* shot;
    TCoveringPage page;
  } cases[] = {{"profiles", TCoveringPage::Profiles}, {"whats_new", TCoveringPage::WhatsNew}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.shot);
    TempDir dir("trayexit");
    TQornInstall qorn(dir / "Qorn", std::filesystem::path(QORN_BINARY_DIR) / "dist");
    TSettingsRecords records;
    records.Main.optchecknewver = 0;
    records.Strings.LanguageName = "English";
    qorn.WriteSettings(records);
    ASSERT_TRUE(qorn.Start());
    const HWND main = qorn.Window();
    ASSERT_TRUE(ShowMainWindow(main));
    ASSERT_NE(OpenCoveringPage(main, c.page), nullptr) << "the page did not open";
    EXPECT_TRUE(SaveWindowShot(main, ScreenshotDir() / (std::string("tray_exit_") + c.shot + ".png")));
    // What the close saves comes back.
    qorn.Remove("stg.db");

    HWND tray = TrayWindow();
    ASSERT_NE(tray, nullptr) << "wine shows no notification-area window";
    HWND menu = RightClickForTheMenu(qorn, FirstIcon(tray));
    ASSERT_NE(menu, nullptr) << "no tray menu";
    RECT m{};
    GetWindowRect(menu, &m);
    const POINT exit{m.left + 40, m.bottom - 10};
    MouseAt(exit);
    MouseAt(exit, MOUSEEVENTF_LEFTDOWN);
    MouseAt(exit, MOUSEEVENTF_LEFTUP);
    EXPECT_EQ(qorn.WaitForExit(20s), 0) << "Qorn kept running: the Exit only closed the page";
    if (!qorn.Exists("stg.db")) {
      ADD_FAILURE() << "the settings were not saved";
      continue;
    }
    TSettingsRecords saved;
    LoadSettingsFile(qorn.ReadFile("stg.db"), saved);
    EXPECT_EQ(saved.Strings.LanguageName.str(), "English");
  }
}

}  // namespace

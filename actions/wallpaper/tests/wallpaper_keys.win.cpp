// Wallpaper and brightness keys through the real Qorn.exe: a key sets a random
// picture of the listed folder as the wallpaper, another opens the thumbnail menu
// and a click on a thumbnail sets that picture, and a brightness key steps the
// monitor under the cursor through a stand-in "Dxva2.dll" beside the program
// (wine's own reports no physical monitor). A screenshot of the menu.
// ctest-lock: main-window
// ctest-lock: keyboard
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "core/program/tests/MarkerKey.h"
#include "core/program/tests/QornInstall.h"
#include "core/settings/tests/SettingsTestSupport.h"
#include "testing/KeyboardInput.h"
#include "testing/TempDir.h"
#include "testing/WinTesting.h"
#include "vcl/BmpCodec.h"
#include "vcl/PngCodec.h"
#include "vcl/System.h"

namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;
using namespace qorn::testing;

const fs::path Dist = fs::path(QORN_BINARY_DIR) / "dist";

void WriteBytes(const fs::path& file, const std::vector<std::uint8_t>& bytes) {
  WriteFileBytes(file, std::string(bytes.begin(), bytes.end()));
}

struct WallpaperKeys : ::testing::Test {
  TempDir dir{"wallkeys"};
  TQornInstall qorn{dir / "Qorn", Dist};
  fs::path pictures = dir / "pictures";
  fs::path monitor = dir / "monitor.txt";

  void SetUp() override {
    ASSERT_TRUE(TQornInstall::NoOtherQorn()) << "another Qorn is still running";
    fs::create_directories(pictures);
    WriteBytes(pictures / "red.bmp", EncodeBmp(PixelBuffer(320, 200, 0xFFE02020u), 24));
    WriteBytes(pictures / "blue.png", EncodePng(PngImageData::FromPixels(PixelBuffer(200, 300, 0xFF2040E0u))));
    TSettingsRecords settings;
    settings.Main.optchecknewver = 0;
    settings.Main.optauto = 0;
    settings.Main.CB_SettingsSave = 0;
    settings.Strings.LanguageName = "English";
    settings.Strings.InstallationId = "01x0123456789abcdef0123456789abcdef";
    CreateDefaultFonts(settings.Fonts);
    qorn.WriteSettings(settings);
    qorn.WriteFile("stgex.ini", "[Wallpapers]\r\nWallpapersFoldersList=" + StringToAnsi(pictures.wstring()) + "\r\n");
    const std::string menu = "columns:2;columns|rows:2;rows|psize:90;psize|alpha:255;alpha|";
    qorn.WriteProfiles(
        "walls",
        {{"walls",
          "-",
          {KeyBinding("F13", VK_F13, Code2Of(VK_F13), NoModifiers, 171, ""),
           KeyBinding("F14", VK_F14, Code2Of(VK_F14), NoModifiers, 172, menu),
           KeyBinding("F16", VK_F16, Code2Of(VK_F16), NoModifiers, 181, "change_delta_val:10;change_delta_val|")}}});
    // The stand-in library beside the program, taken before the system's.
    fs::copy_file(fs::path(QORN_BINARY_DIR) / "bin" / "testdlls" / "dxva2.dll", qorn.Root() / "dxva2.dll");
    std::ofstream(monitor) << "1 0 50 100\n";
    SetEnvironmentVariableW(L"QORN_FAKE_DXVA2", monitor.wstring().c_str());
    SetEnvironmentVariableW(L"WINEDLLOVERRIDES", L"dxva2=n");
  }
  void TearDown() override {
    qorn.Kill();
    SetEnvironmentVariableW(L"QORN_FAKE_DXVA2", nullptr);
    SetEnvironmentVariableW(L"WINEDLLOVERRIDES", nullptr);
  }
  fs::path Bitmap() const { return qorn.Settings() / "tempdw.bmp"; }
  // The wallpaper bitmap's size once it is there whole; 0 x 0 before.
  std::pair<int, int> BitmapSize() const {
    const std::string bytes = ReadFileBytes(Bitmap());
    try {
      const DecodedBitmap b = DecodeBmp(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size());
      return {b.pixels.width, b.pixels.height};
    } catch (...) {
      return {0, 0};
    }
  }
  std::string MonitorLog() const {
    std::stringstream text;
    text << std::ifstream(fs::path(monitor) += ".log").rdbuf();
    return text.str();
  }
};

TEST_F(WallpaperKeys, KeysSetTheWallpaperOpenTheMenuAndStepTheBrightness) {
  ASSERT_TRUE(qorn.Start());

  ASSERT_TRUE(PressKey(VK_F13));
  ASSERT_TRUE(WaitFor([&] { return BitmapSize().first != 0; }, 30s)) << "no wallpaper from the random key";
  const auto size = BitmapSize();
  EXPECT_TRUE(size == std::make_pair(320, 200) || size == std::make_pair(200, 300)) << size.first << "x" << size.second;
  wchar_t current[MAX_PATH] = {};
  SystemParametersInfoW(SPI_GETDESKWALLPAPER, MAX_PATH, current, 0);
  EXPECT_TRUE(fs::equivalent(current, Bitmap())) << current;

  fs::remove(Bitmap());
  ASSERT_TRUE(PressKey(VK_F14));
  HWND menu = nullptr;
  ASSERT_TRUE(WaitFor(
      [&] {
        menu = qorn.FindOwnWindow(L"Twalllistmenu", nullptr);
        return menu && IsWindowVisible(menu);
      },
      30s))
      << "no thumbnail menu";
  RECT r{};
  GetWindowRect(menu, &r);
  // Two columns of two: (90 + 30 + 4) x 2 wide, (90 + 2) x 2 high.
  EXPECT_EQ(r.right - r.left, 248);
  EXPECT_EQ(r.bottom - r.top, 184);
  RECT work{};
  SystemParametersInfoW(SPI_GETWORKAREA, 0, &work, 0);
  EXPECT_TRUE(r.left >= work.left && r.top >= work.top && r.right <= work.right && r.bottom <= work.bottom);
  // (SaveWindowShot has the menu paint afresh before it reads the screen.)
  EXPECT_TRUE(SaveWindowShot(menu, ScreenshotDir() / "wallpaper_keys_menu.png"));
  PostMessageW(menu, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(20, 20));
  PostMessageW(menu, WM_LBUTTONUP, 0, MAKELPARAM(20, 20));
  EXPECT_TRUE(WaitFor([&] { return !IsWindowVisible(menu); }, 20s)) << "the click left the menu up";
  EXPECT_TRUE(WaitFor([&] { return BitmapSize().first != 0; }, 30s)) << "the click set no wallpaper";

  ASSERT_TRUE(PressKey(VK_F16));
  EXPECT_TRUE(WaitFor([&] { return MonitorLog().find("set 60") != std::string::npos; }, 30s)) << MonitorLog();
  EXPECT_EQ(MonitorLog(), "open 1\nset 60\ndestroy 1\n");

  ASSERT_TRUE(WaitUntilQornAnsweredTheKeysSent());
  EXPECT_EQ(qorn.Close(), 0);
}

}  // namespace

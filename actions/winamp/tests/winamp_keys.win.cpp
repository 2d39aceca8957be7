// Winamp keys end to end: the real Qorn.exe takes keys sent with SendInput and
// drives the stand-in player (tools/fake_player.win.cpp): a tap of the next key
// skips once on its release, holding it seeks with each repeat and skips nothing,
// and the play key plays a stopped player.
// ctest-lock: main-window
// ctest-lock: keyboard
// ctest-lock: winamp-window
#include <gtest/gtest.h>

#include "actions/winamp/WinampControl.h"
#include "core/program/tests/QornInstall.h"
#include "core/settings/tests/SettingsTestSupport.h"
#include "testing/KeyboardInput.h"
#include "testing/TempDir.h"
#include "testing/WinTesting.h"
#include "vcl/System.h"

#include <algorithm>
#include <sstream>
#include <string>
#include <vector>

namespace fs = std::filesystem;
using namespace std::chrono_literals;
using namespace qorn::testing;

namespace {

const fs::path Dist = fs::path(QORN_BINARY_DIR) / "dist";
const fs::path FakePlayer = fs::path(QORN_BINARY_DIR) / "bin" / "fake_player.exe";

std::wstring WinPath(const fs::path& p) {
  std::wstring s = p.wstring();
  std::replace(s.begin(), s.end(), L'/', L'\\');
  return s;
}

std::vector<std::string> Commands(const fs::path& log) {
  std::vector<std::string> out;
  std::istringstream in(ReadFileBytes(log));
  for (std::string line; std::getline(in, line);) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    if (line.find(" 273 ") != std::string::npos) out.push_back(line);
  }
  return out;
}

struct WinampKeys : ::testing::Test {
  TempDir dir{"winampkeys"};
  TQornInstall qorn{dir / "Qorn", Dist};
  fs::path playerDir = dir / "player";
  Process player;

  void SetUp() override {
    ASSERT_TRUE(TQornInstall::NoOtherQorn()) << "another Qorn is still running";
    ASSERT_EQ(FindWindowW(WinampWindowClass, nullptr), nullptr);
    fs::create_directories(playerDir);
    TSettingsRecords settings;
    settings.Main.optchecknewver = 0;
    settings.Main.optauto = 0;
    settings.Main.CB_SettingsSave = 1;
    settings.Main.osdwa = 0;  // no notices: the player's log alone tells what happened
    settings.Strings.LanguageName = "English";
    settings.Strings.InstallationId = "01x0123456789abcdef0123456789abcdef";
    CreateDefaultFonts(settings.Fonts);
    qorn.WriteSettings(settings);
    qorn.WriteFile("stgex.ini", "[WinAmp]\r\nloadifneed=0\r\nwapath=" + StringToAnsi(WinPath(playerDir)) + "\\\r\n");
    qorn.WriteProfiles("keys", {{"keys", "-",
                                 {KeyBinding("F13", VK_F13, Code2Of(VK_F13), "00000000", 11, "0000"),
                                  KeyBinding("F14", VK_F14, Code2Of(VK_F14), "00000000", 12, "0000")}}});
    WriteFileBytes(playerDir / "fake_player.script", "ipc.124=3\nipc.104=0\n");
    player = Process(FakePlayer, L"--dir \"" + WinPath(playerDir) + L"\"");
    ASSERT_TRUE(WaitFor([] { return FindWindowW(WinampWindowClass, nullptr) != nullptr; }, 20s));
  }
  void TearDown() override {
    qorn.Kill();
    WriteFileBytes(playerDir / "fake_player.stop", "");
    player.wait(10s);
  }
  bool WaitForCommands(std::size_t n) {
    return WaitFor([&] { return Commands(playerDir / "fake_player.log").size() >= n; }, 20s);
  }
};

TEST_F(WinampKeys, TapSkipsHoldSeeksAndPlayPlays) {
  ASSERT_TRUE(qorn.Start()) << "Qorn did not start";

  ASSERT_TRUE(SendKey(VK_F13, false) && SendKey(VK_F13, true));
  ASSERT_TRUE(WaitForCommands(1)) << "the play key sent nothing";

  // A tap: one next-track command, on the release.
  ASSERT_TRUE(SendKey(VK_F14, false) && SendKey(VK_F14, true));
  ASSERT_TRUE(WaitForCommands(2));

  // Held: the keyboard repeats the key-down; each repeat seeks.
  for (int i = 0; i < 4; ++i) ASSERT_TRUE(SendKey(VK_F14, false));
  ASSERT_TRUE(SendKey(VK_F14, true));
  // The play key once more: Qorn runs its actions in order, so once its command is
  // there, whatever the release did has been sent or posted before it.
  ASSERT_TRUE(SendKey(VK_F13, false) && SendKey(VK_F13, true));
  ASSERT_TRUE(WaitFor([&] {
    const auto c = Commands(playerDir / "fake_player.log");
    return std::count(c.begin(), c.end(), "sent 273 40045 0") == 2;
  }, 20s));
  // A message sent overtakes the ones posted before it; a marker posted now comes after them all.
  PostMessageW(FindWindowW(WinampWindowClass, nullptr), WM_USER, 0, 9999);
  ASSERT_TRUE(WaitFor([&] { return ReadFileBytes(playerDir / "fake_player.log").find(" 9999") != std::string::npos; }, 20s));
  std::vector<std::string> posted;
  for (const std::string& c : Commands(playerDir / "fake_player.log"))
    if (c.starts_with("posted")) posted.push_back(c);
  EXPECT_EQ(posted, (std::vector<std::string>{"posted 273 40048 0", "posted 273 40148 0", "posted 273 40148 0",
                                              "posted 273 40148 0"}))
      << "a tap skips once; a held key seeks on each repeat and skips nothing on its release";
  ASSERT_EQ(qorn.Close(), 0);
}

}  // namespace

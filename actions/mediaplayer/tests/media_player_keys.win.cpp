// Media-player keys end to end: the real Qorn.exe takes keys sent with SendInput
// and drives stand-in players (tools/fake_player.win.cpp) with each one's own
// window class: BSPlayer's next track, Zoom Player's volume steps, and a
// Quintessential that is not running, started by its key, which gets the play
// command once its window is there.
// ctest-lock: main-window
// ctest-lock: keyboard
// ctest-lock: winamp-window
#include <gtest/gtest.h>

#include "actions/mediaplayer/PlayerCommands.h"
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
const fs::path Bin = fs::path(QORN_BINARY_DIR) / "bin";

std::wstring WinPath(const fs::path& p) {
  std::wstring s = p.wstring();
  std::replace(s.begin(), s.end(), L'/', L'\\');
  return s;
}

std::vector<std::string> Lines(const fs::path& log) {
  std::vector<std::string> out;
  std::istringstream in(ReadFileBytes(log));
  for (std::string line; std::getline(in, line);) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    out.push_back(line);
  }
  return out;
}

bool Logged(const fs::path& log, const std::string& line, std::size_t times = 1) {
  const auto lines = Lines(log);
  return static_cast<std::size_t>(std::count(lines.begin(), lines.end(), line)) >= times;
}

struct MediaPlayerKeys : ::testing::Test {
  TempDir dir{"playerkeys"};
  TQornInstall qorn{dir / "Qorn", Dist};
  fs::path bsDir = dir / "bs", zoomDir = dir / "zoom", quintDir = dir / "quint";
  Process bs, zoom;

  Process StartFake(TPlayer player, const fs::path& folder, const std::string& script) {
    fs::create_directories(folder);
    WriteFileBytes(folder / "fake_player.script", script);
    const TPlayerWindow w = PlayerWindowOf(player);
    Process p(Bin / "fake_player.exe", L"--all --class \"" + std::wstring(w.Class) + L"\" --title \"" +
                                           (w.Title ? w.Title : L"player") + L"\" --dir \"" + WinPath(folder) + L"\"");
    EXPECT_TRUE(WaitFor([&] { return FindWindowW(w.Class, w.Title) != nullptr; }, 20s));
    return p;
  }

  void SetUp() override {
    ASSERT_TRUE(TQornInstall::NoOtherQorn()) << "another Qorn is still running";
    ASSERT_EQ(FindWindowW(L"Winamp v1.x", nullptr), nullptr);
    fs::create_directories(quintDir);
    fs::copy_file(Bin / "fake_player.exe", quintDir / "quintessential.exe");
    fs::copy_file(Bin / "Tenvora.dll", quintDir / "Tenvora.dll");
    WriteFileBytes(quintDir / "fake_player.script", "ipc.124=3\nipc.104=0\n");
    TSettingsRecords settings;
    settings.Main.optchecknewver = 0;
    settings.Main.optauto = 0;
    settings.Main.CB_SettingsSave = 1;
    settings.Strings.LanguageName = "English";
    settings.Strings.InstallationId = "01x0123456789abcdef0123456789abcdef";
    CreateDefaultFonts(settings.Fonts);
    qorn.WriteSettings(settings);
    qorn.WriteFile("stgex.ini", "[MediaPlayers]\r\nQuintessential_path=" + StringToAnsi(WinPath(quintDir / "quintessential.exe")) + "\r\n");
    qorn.WriteProfiles(
        "keys", {{"keys", "-",
                  {KeyBinding("F13", VK_F13, Code2Of(VK_F13), "00000000", 33, "MPlayer:BSPlayer;MPlayer|"),
                   KeyBinding("F14", VK_F14, Code2Of(VK_F14), "00000000", 37,
                              "MPlayer:Zoom Player;MPlayer|Volchval:2;Volchval|"),
                   KeyBinding("F15", VK_F15, Code2Of(VK_F15), "00000000", 31,
                              "MPlayer:Quintessential;MPlayer|NeedExec:1;NeedExec|")}}});
    bs = StartFake(TPlayer::BSPlayer, bsDir, "");
    zoom = StartFake(TPlayer::ZoomPlayer, zoomDir, "");
  }
  void TearDown() override {
    qorn.Kill();
    for (const fs::path& folder : {bsDir, zoomDir, quintDir}) WriteFileBytes(folder / "fake_player.stop", "");
    bs.wait(10s);
    zoom.wait(10s);
    EXPECT_TRUE(WaitFor([] { return FindWindowW(L"Winamp v1.x", nullptr) == nullptr; }, 20s));
  }
};

TEST_F(MediaPlayerKeys, KeysDriveThePlayersAndStartOneThatIsNotRunning) {
  ASSERT_TRUE(qorn.Start()) << "Qorn did not start";
  ASSERT_TRUE(PressKey(VK_F13));
  EXPECT_TRUE(WaitFor([&] { return Logged(bsDir / "fake_player.log", "sent 1026 28 0"); }, 20s))
      << "BSPlayer's next track";
  ASSERT_TRUE(PressKey(VK_F14));
  EXPECT_TRUE(WaitFor([&] { return Logged(zoomDir / "fake_player.log", "sent 32817 23 0", 3); }, 20s))
      << "Zoom Player: 10 % up is three steps";
  ASSERT_TRUE(PressKey(VK_F15));
  EXPECT_TRUE(WaitFor([&] { return Logged(quintDir / "fake_player.log", "sent 273 40045 0"); }, 30s))
      << "the player started by its key plays once its window is there";
  EXPECT_TRUE(Logged(quintDir / "fake_player.log", "start show=1")) << "started shown normally";
  ASSERT_EQ(qorn.Close(), 0);
}

}  // namespace

// Keys whose path lies on a share that does not answer, through the real Qorn.exe
// under wine: a screenshot into a folder there, a random wallpaper from a folder list
// naming it, a program there. Qorn's window answers throughout, the key after the
// stuck one starts its program, and a close ends Qorn, leaving the stuck look behind
// (the share holds a look until the test lets it go: a window or close held by it
// would never come within the bounds, which a busy machine's delays stay far below);
// once the share gives up, the screenshot is told not saved. The share is mounted once
// Qorn is up (actions/tests/UnansweringShare.h says why).
// ctest-lock: main-window
// ctest-lock: keyboard
#include <gtest/gtest.h>

#include "actions/tests/UnansweringShare.h"
#include "core/program/tests/MarkerKey.h"
#include "core/program/tests/MarkerProgram.h"
#include "core/program/tests/QornInstall.h"
#include "core/settings/tests/SettingsTestSupport.h"
#include "testing/KeyboardInput.h"
#include "testing/TempDir.h"
#include "testing/WinTesting.h"
#include "vcl/System.h"
#include "vcl/Win.h"

#include <chrono>
#include <iostream>
#include <string>

namespace fs = std::filesystem;
using namespace std::chrono_literals;
using namespace qorn::testing;

namespace {

TKeyRecord Bind(const char* name, WORD vk, TActionCode code, const std::string& params) {
  return KeyBinding(name, static_cast<std::uint8_t>(vk), Code2Of(vk), NoModifiers, code, params);
}

struct TStuckKey {
  const char* name;
  TActionCode code;
  // The key's parameters for a share at that folder.
  std::string (*params)(const std::string& share);
};

std::string ShotParams(const std::string& share) { return "dirsave:" + share + "\\shots;dirsave|extsave:BMP;extsave|"; }
std::string NoParams(const std::string&) { return ""; }
std::string ProgramParams(const std::string& share) { return RunCommandParams("\"" + share + "\\tools\\tool.exe\""); }

void PrintTo(const TStuckKey& key, std::ostream* out) { *out << key.name; }

class UnansweringShare : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(TQornInstall::NoOtherQorn()) << "another Qorn is still running";
    fs::create_directories(dir / "share-notes");
    TSettingsRecords settings;
    settings.Main.optchecknewver = 0;
    settings.Main.optauto = 0;
    settings.Main.washowosd = 1;
    settings.Main.osdsh2 = 10000;  // the notice stays until it is read
    settings.Strings.LanguageName = "English";
    settings.Strings.InstallationId = "01x0123456789abcdef0123456789abcdef";
    CreateDefaultFonts(settings.Fonts);
    qorn.WriteSettings(settings);
    qorn.WriteFile("stgex.ini", "[Wallpapers]\r\nWallpapersFoldersList=" + share() + "\\pictures\r\n");
  }
  void TearDown() override {
    share_.Stop();
    qorn.Kill();
  }
  std::string share() const { return StringToAnsi(share_.Folder()); }
  bool Answers() const { return AnswersBesideTheShare(qorn.Window()); }

  TempDir dir{"unanswering-share-keys"};
  TQornInstall qorn{dir / "Qorn", fs::path(QORN_BINARY_DIR) / "dist"};
  TMarkerProgram marker{qorn, dir / "marker.txt"};
  TUnansweringShare share_{dir / "share-notes"};
};

class UnansweringShareKeys : public UnansweringShare, public ::testing::WithParamInterface<TStuckKey> {};

TEST_P(UnansweringShareKeys, HoldNeitherTheWindowNorTheKeysAfterNorTheClose) {
  const TStuckKey& key = GetParam();
  qorn.WriteProfiles("keys", {{"keys",
                               "-",
                               {Bind("On the share", VK_F13, key.code, key.params(share())),
                                Bind("After it", VK_F14, 51, marker.RunParams("after"))}}});
  ASSERT_TRUE(qorn.Start()) << "Qorn did not start";
  ASSERT_TRUE(share_.Mount()) << "no folder that does not answer: " << share_.Why();

  ASSERT_TRUE(PressKey(VK_F13));
  ASSERT_TRUE(PressKey(VK_F14));
  int unanswered = 0;
  EXPECT_TRUE(WaitFor(
      [&] {
        if (!Answers()) ++unanswered;
        return marker.Runs("after") == 1;
      },
      20s))
      << "the key after the one on the share did not start its program";
  EXPECT_TRUE(Answers());
  EXPECT_EQ(unanswered, 0) << "Qorn's window left messages unanswered while the share held a look";
  EXPECT_TRUE(WaitUntilQornAnsweredTheKeysSent());

  // The share still holds its look: the close leaves it behind.
  const auto closing = std::chrono::steady_clock::now();
  const long exitCode = qorn.Close(30s);
  EXPECT_EQ(exitCode, 0) << "Qorn did not end within 30 s of a close";
  if (exitCode != -1)
    std::cout
        << key.name << ": Qorn ended "
        << std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - closing).count()
        << " ms after the close\n";
}

// Once the share gives up, the screenshot that waited for it is told not saved, in
// the text display, whether or not the key's own notice shows.
TEST_F(UnansweringShare, AScreenshotIntoItThatGivesUpIsToldNotSaved) {
  qorn.WriteProfiles("keys", {{"keys", "-", {Bind("Shot", VK_F13, 108, ShotParams(share()))}}});
  ASSERT_TRUE(qorn.Start()) << "Qorn did not start";
  ASSERT_TRUE(share_.Mount()) << "no folder that does not answer: " << share_.Why();
  ASSERT_TRUE(PressKey(VK_F13) && WaitUntilQornAnsweredTheKeysSent());
  EXPECT_TRUE(Answers());
  EXPECT_EQ(qorn.TextDisplayShows(), L"") << "told before the share gave up";
  ASSERT_TRUE(share_.Stop()) << "the share did not go";
  const std::wstring told = L"The screenshot was not saved: " + share_.Folder() + L"\\shots";
  EXPECT_TRUE(WaitFor([&] { return qorn.TextDisplayShows() == told; }, 20s)) << StringToAnsi(qorn.TextDisplayShows());
  EXPECT_TRUE(qorn.Running());
}

INSTANTIATE_TEST_SUITE_P(Keys, UnansweringShareKeys,
                         ::testing::Values(TStuckKey{"screenshot", 108, ShotParams},
                                           TStuckKey{"random wallpaper", 171, NoParams},
                                           TStuckKey{"program", 51, ProgramParams}),
                         [](const auto& info) {
                           std::string name = info.param.name;
                           for (char& c : name)
                             if (c == ' ') c = '_';
                           return name;
                         });

}  // namespace

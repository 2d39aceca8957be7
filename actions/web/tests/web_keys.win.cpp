// The key that opens the address in the clipboard, through the real Qorn.exe under
// wine, when the user's copy came from a program that renders it only when asked
// and hangs then: Qorn's window goes on with its messages, the key tells in the text
// display that the clipboard could not be read, and a close ends Qorn while that
// program still hangs. A screenshot put on the clipboard then (emptying it tells
// the hung owner, which wine waits 5 s for) holds the window no more.
// ctest-lock: main-window
// ctest-lock: keyboard
#include <gtest/gtest.h>

#include "core/program/tests/MarkerKey.h"
#include "core/program/tests/QornInstall.h"
#include "core/settings/tests/SettingsTestSupport.h"
#include "testing/HangingClipboardOwner.h"
#include "testing/KeyboardInput.h"
#include "testing/TempDir.h"
#include "testing/WinTesting.h"
#include "vcl/System.h"
#include "vcl/Win.h"

#include <optional>
#include <ostream>
#include <string>

namespace fs = std::filesystem;
using namespace std::chrono_literals;
using namespace qorn::testing;

namespace {

struct WebKeys : ::testing::Test {
  TempDir dir{"web-keys"};
  TQornInstall qorn{dir / "Qorn", fs::path(QORN_BINARY_DIR) / "dist"};

  void SetUp() override { WriteSettings("English"); }
  void WriteSettings(const char* language) {
    ASSERT_TRUE(TQornInstall::NoOtherQorn()) << "another Qorn is still running";
    TSettingsRecords settings;
    settings.Main.optchecknewver = 0;
    settings.Main.optauto = 0;
    settings.Main.washowosd = 1;
    settings.Main.osdsh2 = 10000;  // the notice stays until it is read
    settings.Strings.LanguageName = language;
    settings.Strings.InstallationId = "01x0123456789abcdef0123456789abcdef";
    CreateDefaultFonts(settings.Fonts);
    qorn.WriteSettings(settings);
  }
  void TearDown() override { qorn.Kill(); }
  // Starts the owner and waits until it owns the clipboard.
  bool StartOwner(std::optional<Process>& owner) {
    owner = StartHangingClipboardOwner(L"https://example.org/ 120000 \"" + (dir / "owner.log").wstring() + L"\"");
    return owner.has_value();
  }
};

struct TLanguageCase {
  const char* language;
  const wchar_t* told;
};
void PrintTo(const TLanguageCase& c, std::ostream* out) { *out << c.language; }

struct WebKeysInLanguage : WebKeys, ::testing::WithParamInterface<TLanguageCase> {};

TEST_P(WebKeysInLanguage, AClipboardOwnerThatHangsHoldsNeitherTheWindowNorTheClose) {
  WriteSettings(GetParam().language);
  qorn.WriteProfiles("keys", {{"keys", "-", {KeyBinding("Copied address", VK_F13, Code2Of(VK_F13), NoModifiers, 79, "")}}});
  ASSERT_TRUE(qorn.Start()) << "Qorn did not start";
  std::optional<Process> owner;
  ASSERT_TRUE(StartOwner(owner)) << "the owner never copied";

  ASSERT_TRUE(PressKey(VK_F13));
  // The notice is shown from a message posted to Qorn's own thread: while that
  // thread waits for the owner, it never shows.
  const std::wstring told = GetParam().told;
  EXPECT_TRUE(WaitFor([&] { return qorn.TextDisplayShows() == told; }, 10s)) << "the notice: " << StringToAnsi(qorn.TextDisplayShows());
  EXPECT_NE(ReadFileBytes(dir / "owner.log").find("asked"), std::string::npos) << "the owner was never asked";
  if (qorn.TextDisplayShows() == told) {
    EXPECT_TRUE(SaveWindowShot(qorn.FindOwnWindow(L"TOSDtForm", nullptr), ScreenshotDir() / (std::string("web_clipboard_not_read_") + GetParam().language + ".png")));
  }
  EXPECT_TRUE(WaitUntilQornAnsweredTheKeysSent());
  EXPECT_TRUE(owner->running()) << "the owner woke before the end of the test";
  EXPECT_GE(qorn.Close(10s), 0) << "a close did not end Qorn while the owner hangs";
  EXPECT_TRUE(owner->running());
}

// The web key leaves the owner hung (asked for its text); the screenshot key then
// puts its picture on the clipboard, which empties it: the close right after it is
// served at once, not once the system gave up on the owner.
TEST_F(WebKeys, AScreenshotToTheClipboardAfterwardsHoldsNeitherTheWindowNorTheClose) {
  qorn.WriteProfiles("keys", {{"keys",
                               "-",
                               {KeyBinding("Copied address", VK_F13, Code2Of(VK_F13), NoModifiers, 79, ""),
                                KeyBinding("Screenshot", VK_F14, Code2Of(VK_F14), NoModifiers, 108,
                                           "dirsave:-nil-;dirsave|extsave:-nil-;extsave|")}}});
  ASSERT_TRUE(qorn.Start()) << "Qorn did not start";
  std::optional<Process> owner;
  ASSERT_TRUE(StartOwner(owner)) << "the owner never copied";
  ASSERT_TRUE(PressKey(VK_F13));
  ASSERT_TRUE(WaitFor([&] { return qorn.TextDisplayShows() == L"The clipboard could not be read: nothing was opened."; }, 10s))
      << "the notice: " << StringToAnsi(qorn.TextDisplayShows());

  ASSERT_TRUE(PressKey(VK_F14) && WaitUntilQornAnsweredTheKeysSent());
  // Under wine the system waits 5 s for the hung owner before it empties the clipboard.
  EXPECT_GE(qorn.Close(3s), 0) << "the close waited for the clipboard's owner";
  EXPECT_TRUE(owner->running()) << "the owner woke before the end of the test";
}

INSTANTIATE_TEST_SUITE_P(Languages, WebKeysInLanguage,
                         ::testing::Values(TLanguageCase{"English", L"The clipboard could not be read: nothing was opened."},
                                           TLanguageCase{"Russian", L"Буфер обмена не удалось прочитать: ничего не открыто."}),
                         [](const auto& info) { return std::string(info.param.language); });

}  // namespace

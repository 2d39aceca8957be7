// Keys that can do nothing, through the real Qorn.exe under wine with the notices of
// pressed keys off (as they are by default): Winamp that is not there, a media
// player that does not run, a CD key whose drive is not there, brightness where the
// monitor does not answer (wine's monitor functions answer nothing), dial-up with no
// connection set, and the address in the clipboard when the clipboard holds none.
// Each is told in the text display, in the language Qorn runs in.
// ctest-lock: main-window
// ctest-lock: keyboard
#include <gtest/gtest.h>

#include "core/program/tests/MarkerKey.h"
#include "core/program/tests/QornInstall.h"
#include "core/settings/tests/SettingsTestSupport.h"
#include "testing/KeyboardInput.h"
#include "testing/TempDir.h"
#include "testing/WinTesting.h"
#include "vcl/System.h"
#include "vcl/Win.h"

namespace fs = std::filesystem;
using namespace std::chrono_literals;
using namespace qorn::testing;

namespace {

struct TFailingKey {
  const char* name;  // also the screenshot's
  WORD vk;
  TActionCode code;
  const char* params;
  const wchar_t* english;
  const wchar_t* russian;
};

const TFailingKey Keys[] = {
    {"winamp", VK_F13, 11, "0000", L"Winamp is not running, and it could not be started.",
     L"Winamp не запущен, и запустить его не удалось."},
    {"player", VK_F14, 31, "MPlayer:AIMP;MPlayer|NeedExec:0;NeedExec|ShowOSD:0;ShowOSD|",
     L"The player is not running: AIMP", L"Плеер не запущен: AIMP"},
    {"cd", VK_F15, 91, "Q:", L"The CD drive was not found: Q:", L"CD-привод не найден: Q:"},
    {"cd_none", VK_F16, 96, "", L"No CD drive is set for this key.", L"Для этой клавиши не задан CD-привод."},
    {"brightness", VK_F17, 181, "change_delta_val:10;change_delta_val|",
     L"The monitor did not answer: its brightness was not changed.", L"Монитор не ответил: яркость не изменена."},
    {"dialup", VK_F18, 151, "conname:-;conname|conntype:1;conntype|", L"No connection is set for this key.",
     L"Для этой клавиши не задано соединение."},
    {"clipboard", VK_F19, 79, "", L"The clipboard holds no web address to open.", L"В буфере обмена нет веб-адреса."},
};

bool EmptyTheClipboard() {
  if (!OpenClipboard(nullptr)) return false;
  const bool emptied = EmptyClipboard() != 0;
  CloseClipboard();
  return emptied;
}

struct FailingKeys : ::testing::TestWithParam<const char*> {
  TempDir dir{"failing-keys"};
  TQornInstall qorn{dir / "Qorn", fs::path(QORN_BINARY_DIR) / "dist"};

  void SetUp() override {
    ASSERT_TRUE(TQornInstall::NoOtherQorn()) << "another Qorn is still running";
    TSettingsRecords settings;
    settings.Main.optchecknewver = 0;
    settings.Main.optauto = 0;
    settings.Main.osdkeyspressed = 0;  // the notices of pressed keys off: a failure is told all the same
    settings.Main.osdsh2 = 10000;      // long enough to be read
    settings.Main.OsdTextTop = 300;    // clear of wine's tray window at the top left
    settings.Main.OsdTextLeft = 200;
    settings.Strings.LanguageName = GetParam();
    settings.Strings.InstallationId = "01x0123456789abcdef0123456789abcdef";
    CreateDefaultFonts(settings.Fonts);
    qorn.WriteSettings(settings);
    std::vector<TKeyRecord> bindings;
    for (const TFailingKey& key : Keys)
      bindings.push_back(KeyBinding(key.name, static_cast<std::uint8_t>(key.vk), Code2Of(key.vk), "00000000", key.code,
                                    key.params));
    qorn.WriteProfiles("keys", {{"keys", "-", bindings}});
  }
  void TearDown() override { qorn.Kill(); }

};

TEST_P(FailingKeys, EachIsToldInTheTextDisplayInTheLanguage) {
  const bool russian = std::string(GetParam()) == "Russian";
  ASSERT_TRUE(EmptyTheClipboard());
  ASSERT_TRUE(qorn.Start()) << "Qorn did not start";
  for (const TFailingKey& key : Keys) {
    SCOPED_TRACE(key.name);
    const std::wstring expected = russian ? key.russian : key.english;
    ASSERT_TRUE(PressKey(key.vk) && WaitUntilQornAnsweredTheKeysSent());
    EXPECT_TRUE(WaitFor([&] { return qorn.TextDisplayShows() == expected; }, 10s)) << "shown: " << StringToAnsi(qorn.TextDisplayShows());
    const HWND display = qorn.FindOwnWindow(L"TOSDtForm", nullptr);
    ASSERT_NE(display, nullptr);
    EXPECT_NE(GetForegroundWindow(), display) << "a notice takes no focus";
    EXPECT_TRUE(SaveWindowShot(display, ScreenshotDir() / ("failing_keys_" + std::string(key.name) + "_" +
                                                           GetParam() + ".png")));
  }
  EXPECT_TRUE(qorn.Running());
}

INSTANTIATE_TEST_SUITE_P(Languages, FailingKeys, ::testing::Values("English", "Russian"));

}  // namespace

// Power keys through the real Qorn.exe under wine, where nothing may reach the
// machine: a key that asks first shows the question on top, and Esc cancels it; a
// key with a ten-minute timer shows its countdown in the information display. Qorn
// is ended by the test long before the timer. A question that a click into another
// window hid (wine stacks that window above it) comes back in front when its key is
// pressed again.
// ctest-lock: main-window
// ctest-lock: keyboard
#include <gtest/gtest.h>

#include "core/program/tests/MarkerKey.h"
#include "core/program/tests/QornInstall.h"
#include "core/settings/tests/SettingsTestSupport.h"
#include "testing/FrontWindow.h"
#include "testing/KeyboardInput.h"
#include "testing/TempDir.h"
#include "testing/XKeys.h"
#include "testing/WinTesting.h"
#include "vcl/Win.h"

namespace fs = std::filesystem;
using namespace std::chrono_literals;
using namespace qorn::testing;

namespace {

bool Visible(HWND w) { return w && IsWindowVisible(w); }

struct PowerKeys : ::testing::Test {
  TempDir dir{"power"};
  TQornInstall qorn{dir / "Qorn", fs::path(QORN_BINARY_DIR) / "dist"};

  void SetUp() override {
    ASSERT_TRUE(TQornInstall::NoOtherQorn()) << "another Qorn is still running";
    TSettingsRecords settings;
    settings.Main.optchecknewver = 0;
    settings.Main.optauto = 0;
    settings.Strings.LanguageName = "English";
    settings.Strings.InstallationId = "01x0123456789abcdef0123456789abcdef";
    CreateDefaultFonts(settings.Fonts);
    qorn.WriteSettings(settings);
  }
  void TearDown() override { qorn.Kill(); }
  HWND own(const wchar_t* cls) const { return qorn.FindOwnWindow(cls, nullptr); }
};

TEST_F(PowerKeys, AQuestionOnTopAndACountdownOnScreenNothingOnTheMachine) {
  qorn.WriteProfiles(
      "keys", {{"keys", "-",
                {KeyBinding("F13", VK_F13, Code2Of(VK_F13), "00000000", 61,
                            "forceoff:1;forceoff|showconf:1;showconf|"),
                 KeyBinding("F14", VK_F14, Code2Of(VK_F14), "00000000", 61,
                            "showconf:0;showconf|use_timer:1;use_timer|timer_moment:0;timer_moment|"
                            "timer_time:00:10:00;timer_time|timer_again_doact:4;timer_again_doact|")}}});
  ASSERT_TRUE(qorn.Start()) << "Qorn did not start";

  ASSERT_TRUE(PressKey(VK_F13) && WaitUntilQornAnsweredTheKeysSent());
  HWND question = nullptr;
  ASSERT_TRUE(WaitFor([&] { return Visible(question = own(L"TConfForm")); }, 20s)) << "no question";
  EXPECT_TRUE(GetWindowLongW(question, GWL_EXSTYLE) & WS_EX_TOPMOST);
  EXPECT_TRUE(SaveWindowShot(question, ScreenshotDir() / "actions_power_keys_question.png"));
  ASSERT_TRUE(BringToFront(question));
  ASSERT_TRUE(PressKey(VK_ESCAPE));
  EXPECT_TRUE(WaitFor([&] { return !Visible(question); }, 20s)) << "Esc did not cancel";
  EXPECT_TRUE(qorn.Running()) << "the cancelled power-off ran";

  ASSERT_TRUE(PressKey(VK_F14) && WaitUntilQornAnsweredTheKeysSent());
  HWND countdown = nullptr;
  ASSERT_TRUE(WaitFor([&] { return Visible(countdown = own(L"TOSDinfo")); }, 20s)) << "no countdown";
  EXPECT_NE(GetForegroundWindow(), countdown) << "the countdown takes no focus";
  EXPECT_TRUE(SaveWindowShot(countdown, ScreenshotDir() / "actions_power_keys_countdown.png"));
  EXPECT_TRUE(qorn.Running());
}

// How much the screen shows of a window drawn on white over a white window: the
// pixels that are not white in its area, as the screen holds them now (its icon, its
// text, its buttons; none while the white window is stacked above it).
int DrawnPixelsOnScreen(HWND w) {
  RECT r{};
  GetWindowRect(w, &r);
  const int width = r.right - r.left, height = r.bottom - r.top;
  HDC screen = GetDC(nullptr);
  HDC memory = CreateCompatibleDC(screen);
  HBITMAP bitmap = CreateCompatibleBitmap(screen, width, height);
  HGDIOBJ old = SelectObject(memory, bitmap);
  BitBlt(memory, 0, 0, width, height, screen, r.left, r.top, SRCCOPY);
  int count = 0;
  for (int y = 0; y < height; y += 2)
    for (int x = 0; x < width; x += 2)
      if (GetPixel(memory, x, y) != RGB(255, 255, 255)) ++count;
  SelectObject(memory, old);
  DeleteObject(bitmap);
  DeleteDC(memory);
  ReleaseDC(nullptr, screen);
  return count;
}

// Wine stacks the window clicked into above the question (topmost as it is), where
// the user sees it no more; its key pressed again must bring it back.
TEST_F(PowerKeys, AQuestionHiddenByAClickElsewhereComesBackInFrontWithItsKey) {
  ASSERT_EQ(XKeysUnavailable(), "");
  qorn.WriteProfiles("keys", {{"keys", "-",
                               {KeyBinding("F13", VK_F13, Code2Of(VK_F13), "00000000", 61,
                                           "forceoff:1;forceoff|showconf:1;showconf|")}}});
  ASSERT_TRUE(qorn.Start()) << "Qorn did not start";

  // (The keys' effects are waited for: with a window of this test in front, as after
  // the click below, the marker key's state never shows here.)
  ASSERT_TRUE(PressKey(VK_F13));
  HWND question = nullptr;
  ASSERT_TRUE(WaitFor([&] { return Visible(question = own(L"TConfForm")); }, 20s)) << "no question";
  ASSERT_TRUE(WaitFor([&] { return DrawnPixelsOnScreen(question) > 300; }, 20s)) << "the question is not seen";
  // The program the user works in, over the middle of the screen; a click into it.
  const int w = GetSystemMetrics(SM_CXSCREEN), h = GetSystemMetrics(SM_CYSCREEN);
  TFrontWindow elsewhere({40, 40, w - 40, h - 40});
  ASSERT_TRUE(XClickAt(60, h - 60)) << XKeysError();
  ASSERT_TRUE(WaitFor([&] { return DrawnPixelsOnScreen(question) == 0; }, 20s))
      << "the click left the question in sight";
  ASSERT_TRUE(Visible(question)) << "hidden by stacking, the window itself stays shown";

  ASSERT_TRUE(PressKey(VK_F13));
  EXPECT_TRUE(WaitFor([&] { return DrawnPixelsOnScreen(question) > 300; }, 20s))
      << "the key did not bring the question back in sight";
  EXPECT_TRUE(WaitFor([&] { return GetForegroundWindow() == question; }, 20s)) << "the question is not in front";
  EXPECT_EQ(own(L"TConfForm"), question) << "one question, not a second";
  EXPECT_TRUE(SaveScreenshot(ScreenshotDir() / "actions_power_keys_question_again.png"));
  // It still answers: Esc in front cancels it, and nothing ran.
  ASSERT_TRUE(PressKey(VK_ESCAPE));
  EXPECT_TRUE(WaitFor([&] { return !Visible(question); }, 20s)) << "Esc did not cancel";
  EXPECT_TRUE(qorn.Running()) << "the cancelled power-off ran";
}

}  // namespace

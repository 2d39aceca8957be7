// A key's failure as the text display shows it (FailureNotices.h over the program's
// text display, on the injected clock): it stays long enough to be read, at least
// three seconds and longer for a longer text, whatever the display time of the
// notices is set to (one second by default, which a sentence does not get read in);
// and a text wider than the screen is wrapped to sit inside it, the display's
// margin on either side of its text as around a short one (its window as wide as its
// widest line, not as the width it was wrapped at).
// desktop-input: it reads the screen's places of the windows it shows.
#include <gtest/gtest.h>

#include "actions/FailureNotices.h"
#include "core/language/Language.h"
#include "displays/DisplayLook.h"
#include "displays/TextDisplay.h"
#include "testing/PumpApplication.h"
#include "testing/WinTesting.h"
#include "vcl/Clock.h"
#include "vcl/System.h"

#include <chrono>
#include <filesystem>
#include <memory>
#include <string>

using namespace std::chrono_literals;

namespace {

const std::wstring Sentence = L"The monitor did not answer: its brightness was not changed.";

class FailureNoticeShown : public ::testing::Test {
 protected:
  void SetUp() override {
    DisplayPlacementMode = 0;
    form.reset(CreateForm<TOSDtForm>(Application));
    OSDtForm = form.get();
    // As a fresh install has it: the display's font, time and place.
    CreateDefaultFonts(fonts);
    look.Font = fonts[0];
    look.Left = GetSystemMetrics(SM_CXSCREEN) / 3;
    look.Top = GetSystemMetrics(SM_CYSCREEN) / 6 * 5;
    look.KeepInside = true;
    form->SetLook(look);
  }
  void TearDown() override {
    notices.reset();
    OSDtForm = nullptr;
    form.reset();
    Pump(10ms);
  }
  void Tell(const std::wstring& english) {
    notices->Teller()({L"NoSuchMessage", english, {}});
    ASSERT_TRUE(PumpUntil([&] { return OnScreen(); }, 5s)) << "not shown";
  }
  // Moves the clock on and lets the hide clock tick.
  void Advance(std::uint64_t ms) {
    clock.Advance(ms);
    Pump(30ms);
    ASSERT_TRUE(PumpDueTimers()) << "a timer never caught up with the clock";
  }
  // How long the text stays, to the next tick of the hide clock.
  std::uint64_t ShownFor(const std::wstring& english) {
    Tell(english);
    Pump(30ms);  // the first tick, after its paint
    std::uint64_t shown = 0;
    while (OnScreen() && shown < 60'000) {
      Advance(100);
      shown += 100;
    }
    return shown;
  }
  bool OnScreen() { return form->WindowHandle() && IsWindowVisible(form->WindowHandle()); }
  // Until what shows has gone (a problem's time starts at the first tick after it).
  void UntilGone() {
    for (int i = 0; i < 100 && OnScreen(); ++i) Advance(1000);
    ASSERT_FALSE(OnScreen());
  }

  TManualClock clock;
  TClockOverride useClock{clock};
  TFontSlots fonts{};
  Displays::TTextDisplayLook look;
  std::unique_ptr<TOSDtForm> form;
  std::unique_ptr<TFailureNotices> notices = std::make_unique<TFailureNotices>();
};

}  // namespace

TEST_F(FailureNoticeShown, StaysLongEnoughToBeReadWhateverTheDisplayTime) {
  const std::uint64_t sentence = ShownFor(Sentence);
  EXPECT_GE(sentence, 3000u) << "the failure's sentence went after " << sentence << " ms";
  const std::uint64_t word = ShownFor(L"Failed.");
  EXPECT_GE(word, 3000u);
  const std::wstring longer = Sentence + L" " + Sentence + L" " + Sentence;
  const std::uint64_t three = ShownFor(longer);
  EXPECT_GT(three, sentence) << "three sentences stay as long as one";
  EXPECT_LT(three, 60'000u) << "it never goes";

  // The longest display time the settings offer keeps a notice longer than that: a
  // failure is never shown shorter than a notice.
  look.ShowMs = 3000;
  form->SetLook(look);
  EXPECT_GE(ShownFor(L"Failed."), 4000u);
  look.ShowMs = 0;
  form->SetLook(look);
  EXPECT_GE(ShownFor(Sentence), 3000u);
}

TEST_F(FailureNoticeShown, ALongTextSitsInsideTheScreenWithTheMarginsOfAShortOne) {
  const int screenWidth = GetSystemMetrics(SM_CXSCREEN), screenHeight = GetSystemMetrics(SM_CYSCREEN);
  // A short one where the user placed it, its text inside its margins.
  Tell(L"Failed.");
  RECT r{};
  GetWindowRect(form->WindowHandle(), &r);
  EXPECT_EQ(r.left, look.Left);
  const int margin = form->GetClientWidth() - form->VyLabel1->GetLeft() - form->VyLabel1->GetWidth();
  EXPECT_EQ(form->VyLabel1->GetLeft(), margin) << "the same margin on either side of the text";
  EXPECT_GT(margin, 0);
  UntilGone();

  const std::wstring folder = L"C:\\Program Files\\A Program With A Long Name\\Its Tools\\And Their Folder\\";
  const std::wstring text = L"The program was not found: " + folder + L"program.exe " + folder + L"other.exe";
  Tell(text);
  GetWindowRect(form->WindowHandle(), &r);
  EXPECT_GE(r.left, 0);
  EXPECT_LE(r.right, screenWidth) << "it runs " << r.right - screenWidth << " px past the screen's edge";
  EXPECT_GE(r.top, 0);
  EXPECT_LE(r.bottom, screenHeight);
  EXPECT_EQ(form->GetClientWidth() - form->VyLabel1->GetLeft() - form->VyLabel1->GetWidth(), margin)
      << "the text's own margins: " << form->VyLabel1->GetLeft() << " and "
      << form->GetClientWidth() - form->VyLabel1->GetLeft() - form->VyLabel1->GetWidth();
  EXPECT_GT(form->VyLabel1->GetHeight(), 40) << "wrapped";
  EXPECT_TRUE(
      qorn::testing::SaveWindowShot(form->WindowHandle(), qorn::testing::ScreenshotDir() / "failure_notice_long.png"));
  EXPECT_TRUE(qorn::testing::SaveScreenshot(qorn::testing::ScreenshotDir() / "failure_notice_long_screen.png"));
}

// The brightness key's failure in each language, and one naming a long path, as the
// screen shows them.
TEST_F(FailureNoticeShown, ScreenshotsInBothLanguages) {
  TLanguage language(std::filesystem::path(QORN_SOURCE_DIR) / "data" / "lang");
  for (const wchar_t* name : {L"English", L"Russian"}) {
    ASSERT_TRUE(language.SetLanguage(name));
    notices = std::make_unique<TFailureNotices>(&language);
    for (const auto& [what, shot] : {std::pair<std::wstring, std::string>{L"", "failure_notice_brightness_"},
                                     {L"C:\\Program Files\\A Program With A Long Name\\Its Tools\\And Their "
                                      L"Folder\\program.exe",
                                      "failure_notice_long_"}}) {
      notices->Teller()({L"BrightnessNotChanged", Sentence, what});
      ASSERT_TRUE(PumpUntil([&] { return OnScreen() && form->VyLabel1->GetCaption().size() > 20; }, 5s));
      const int screenWidth = GetSystemMetrics(SM_CXSCREEN);
      RECT r{};
      GetWindowRect(form->WindowHandle(), &r);
      EXPECT_GE(r.left, 0);
      EXPECT_LE(r.right, screenWidth);
      Pump(50ms);
      EXPECT_TRUE(qorn::testing::SaveWindowShot(form->WindowHandle(),
                                                qorn::testing::ScreenshotDir() / (shot + StringToAnsi(name) + ".png")));
      UntilGone();
    }
  }
}

// The donation window as the counter's milestone shows it: without the activation,
// topmost while no window of Qorn is shown, counting down on the test's clock, the
// close refused only while it counts and never for the end of the session; clicked
// and closed, it gives the activation back to the window it came over.
// ctest-lock: desktop_input
// ctest-lock: keyboard
// ctest-serial: it checks which window is in front after a close
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <memory>
#include <string>

#include "core/mainwindow/DonateForm.h"
#include "testing/BystanderWindow.h"
#include "testing/PumpApplication.h"
#include "testing/ScreenPixels.h"
#include "testing/WinTesting.h"
#include "testing/XKeys.h"
#include "vcl/ScopeGuards.h"
#include "vcl/Clock.h"
#include "vcl/System.h"
#include "vcl/Win.h"

namespace {

using namespace std::chrono_literals;

std::wstring Text(HWND w) {
  wchar_t text[256] = {};
  GetWindowTextW(w, text, 256);
  return text;
}

struct DonationWindow : ::testing::Test {
  TManualClock clock;
  TClockOverride useClock{clock};
  std::unique_ptr<TDonateForm> form{CreateForm<TDonateForm>(nullptr)};
  // The window the user types in.
  std::unique_ptr<TForm> user{CreateFormNew<TForm>(nullptr)};

  void SetUp() override {
    user->SetBounds(40, 40, 300, 200);
    user->SetCaption(L"The user's window");
    user->Show();
    ASSERT_TRUE(qorn::testing::BringToFrontWithFocus(user->GetHandle()));
  }
  HWND Close() const { return form->CloseButton->GetHandle(); }
  void Tick() {
    clock.Advance(1000);
    ASSERT_TRUE(PumpDueTimers());
  }
};

TEST_F(DonationWindow, CountsDownAndOnlyThenCloses) {
  form->ShowWnd();
  ASSERT_TRUE(IsWindowVisible(form->GetHandle()));
  for (int left = 5; left >= 1; --left) {
    EXPECT_EQ(Text(Close()), std::to_wstring(left) + L"...");
    EXPECT_FALSE(IsWindowEnabled(Close()));
    SendMessageW(form->GetHandle(), WM_CLOSE, 0, 0);
    SendMessageW(form->GetHandle(), WM_SYSCOMMAND, SC_CLOSE, 0);
    Pump(20ms);
    EXPECT_TRUE(IsWindowVisible(form->GetHandle())) << left << " s left";
    Tick();
  }
  EXPECT_EQ(Text(Close()), L"Закрыть");
  EXPECT_TRUE(IsWindowEnabled(Close()));
  SendMessageW(Close(), BM_CLICK, 0, 0);
  EXPECT_TRUE(PumpUntil([&] { return !IsWindowVisible(form->GetHandle()); }));

  // Shown again, it counts from five again.
  form->ShowWnd();
  EXPECT_EQ(Text(Close()), L"5...");
  EXPECT_FALSE(IsWindowEnabled(Close()));
}

TEST_F(DonationWindow, TheEndOfTheSessionIsNeverHeldUp) {
  form->ShowWnd();
  EXPECT_EQ(SendMessageW(form->GetHandle(), WM_QUERYENDSESSION, 0, ENDSESSION_LOGOFF), TRUE);
  EXPECT_EQ(SendMessageW(form->GetHandle(), WM_QUERYENDSESSION, 0, 0), TRUE);
}

TEST_F(DonationWindow, ComesOnTopWithoutTakingTheKeyboardOrATaskbarButton) {
  form->ShowWnd();
  Pump(50ms);
  EXPECT_NE(GetWindowLongW(form->GetHandle(), GWL_EXSTYLE) & WS_EX_TOPMOST, 0) << "no window of Qorn is shown";
  EXPECT_EQ(GetForegroundWindow(), user->GetHandle());
  EXPECT_EQ(GetFocus(), user->GetHandle());
  EXPECT_FALSE(IsWindowVisible(Application->GetHandle())) << "the program's taskbar button";
  // Centred on the screen.
  RECT r{};
  GetWindowRect(form->GetHandle(), &r);
  EXPECT_EQ(r.left, GetSystemMetrics(SM_CXSCREEN) / 2 - (r.right - r.left) / 2);
  EXPECT_EQ(r.top, GetSystemMetrics(SM_CYSCREEN) / 2 - (r.bottom - r.top) / 2);
}

TEST_F(DonationWindow, ClickedAndClosedItGivesTheActivationBackToTheWindowItCameOver) {
  // Opened from the main window's about page (here the user's window), or over the
  // program the user types in while the main window is hidden.
  for (TCustomForm* mainWindow : {static_cast<TCustomForm*>(user.get()), static_cast<TCustomForm*>(nullptr)}) {
    SCOPED_TRACE(mainWindow ? "from the main window" : "over another program");
    ASSERT_TRUE(qorn::testing::BringToFrontWithFocus(user->GetHandle()));
    form->MainWindow = mainWindow;
    form->ShowWnd();
    // Another program's window above the user's: the one the system would pick.
    const qorn::testing::TBystanderWindow bystander;
    // The user clicks into it and, once the countdown is over, on its close button.
    ASSERT_TRUE(qorn::testing::BringToFront(form->GetHandle()));
    for (int i = 0; i < TDonateForm::CountdownSeconds; ++i) Tick();
    SendMessageW(Close(), BM_CLICK, 0, 0);
    ASSERT_TRUE(PumpUntil([&] { return !IsWindowVisible(form->GetHandle()); }));
    EXPECT_TRUE(qorn::testing::WaitFor([&] { return GetForegroundWindow() == user->GetHandle(); }, 3s))
        << "in front: " << qorn::testing::WindowDescription(GetForegroundWindow());
    EXPECT_EQ(GetFocus(), user->GetHandle());
  }
}

TEST_F(DonationWindow, SaysThatNoPaymentDetailsArePublished) {
  form->ShowWnd();
  const std::wstring memo = form->MemoWMDonate->GetLines()->Text();
  EXPECT_NE(memo.find(L"не опубликованы"), std::wstring::npos) << StringToAnsi(memo);
  Tick();
  Tick();
  RedrawWindow(form->GetHandle(), nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW | RDW_ALLCHILDREN);
  EXPECT_TRUE(qorn::testing::SaveWindowShot(form->GetHandle(), qorn::testing::ScreenshotDir() / "donation_window.png"));
}

// The window reads from top to bottom without a gap: no run of empty rows between
// its texts is wider than the margins around them, in either language.
TEST_F(DonationWindow, ShowsNoEmptyBandInEitherLanguage) {
  TLanguage language(std::filesystem::path(QORN_SOURCE_DIR) / "data" / "lang");
  form->Language = &language;
  for (const wchar_t* name : {L"Russian", L"English"}) {
    const std::string tag = StringToAnsi(name);
    SCOPED_TRACE(tag);
    ASSERT_TRUE(language.SetLanguage(name));
    form->ShowWnd();
    for (int i = 0; i < TDonateForm::CountdownSeconds; ++i) Tick();
    const auto pixels = qorn::testing::ClientAreaPixels(
        form->GetHandle(), qorn::testing::ScreenshotDir() / ("donation_window_" + tag + ".png"));
    ASSERT_FALSE(pixels.Pixels.empty());
    const auto margins = qorn::testing::PlainMargins(pixels, qorn::testing::ScreenColour(COLOR_BTNFACE));
    ASSERT_LT(margins.Top, pixels.Height) << "nothing drawn";
    EXPECT_LE(margins.WidestBetween, std::max(margins.Top, margins.Bottom))
        << "an empty band of " << margins.WidestBetween << " rows at " << margins.WidestBetweenAt
        << " between margins of " << margins.Top << " and " << margins.Bottom;
    form->Close();
    ASSERT_TRUE(PumpUntil([&] { return !IsWindowVisible(form->GetHandle()); }));
  }
}

// Esc, typed on the keyboard into the window the user clicked into, closes it as the
// close box does: refused while it counts down, taken once the button has opened.
TEST_F(DonationWindow, EscClosesItOnceTheCountdownIsOver) {
  ASSERT_EQ(qorn::testing::XKeysUnavailable(), "");
  ASSERT_TRUE(qorn::testing::PutXKeyboardFocusOn(user->GetHandle())) << qorn::testing::XKeysError();
  form->ShowWnd();
  // The user clicks into its margin, as one does to give a window the keyboard.
  POINT margin{4, 4};
  ClientToScreen(form->GetHandle(), &margin);
  ASSERT_TRUE(qorn::testing::XClickAt(margin.x, margin.y)) << qorn::testing::XKeysError();
  ASSERT_TRUE(PumpUntil([&] { return GetForegroundWindow() == form->GetHandle(); }, 5s))
      << "in front: " << qorn::testing::WindowDescription(GetForegroundWindow());
  ASSERT_TRUE(qorn::testing::WaitForXKeyboardFocus(form->GetHandle()))
      << "the X keyboard focus: \"" << qorn::testing::XKeyboardFocusName() << "\"";

  // While it counts down the key arrives and the window stays: its release comes to
  // the window after its press was handled.
  bool released = false;
  Application->OnMessage = [&](MSG& msg, bool&) {
    if (msg.message == WM_KEYUP && msg.wParam == VK_ESCAPE &&
        (msg.hwnd == form->GetHandle() || IsChild(form->GetHandle(), msg.hwnd)))
      released = true;
  };
  const TOnExit unhooked([] { Application->OnMessage = nullptr; });
  ASSERT_TRUE(qorn::testing::XPressKey("Escape")) << qorn::testing::XKeysError();
  ASSERT_TRUE(PumpUntil([&] { return released; }, 5s))
      << "Esc did not reach the window; the X keyboard focus: \"" << qorn::testing::XKeyboardFocusName() << "\"";
  EXPECT_TRUE(IsWindowVisible(form->GetHandle())) << "closed while it counted down";

  for (int i = 0; i < TDonateForm::CountdownSeconds; ++i) Tick();
  ASSERT_TRUE(IsWindowEnabled(Close()));
  ASSERT_TRUE(qorn::testing::XPressKey("Escape")) << qorn::testing::XKeysError();
  EXPECT_TRUE(PumpUntil([&] { return !IsWindowVisible(form->GetHandle()); }, 5s)) << "Esc did not close it";
}

}  // namespace

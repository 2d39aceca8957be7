// The main window's update checks, over a settings folder of its own and an update
// service of the test's own: the daily check armed at start only when the option
// is on, the settings page's button showing the update window as page 102 over the
// dimmed window, the tray's check bringing the window forward for an offer, and a
// full-screen window in front putting the automatic offer off until it is gone.
// ctest-lock: main-window
// ctest-lock: desktop_input
#include <gtest/gtest.h>

#include "vcl/Win.h"

#include <chrono>
#include <functional>
#include <string>

#include "core/mainwindow/ActionPages.h"
#include "core/mainwindow/MainWindow.h"
#include "core/program/QornProgram.h"
#include "core/mainwindow/UpdateForm.h"
#include "core/mainwindow/tests/UpdateService.h"
#include "core/settings/SettingsFile.h"
#include "core/settings/SettingsFolder.h"
#include "displays/DimmingOverlay.h"
#include "testing/PumpApplication.h"
#include "testing/TempDir.h"
#include "testing/WinTesting.h"
#include "vcl/Clock.h"

namespace {
using namespace std::chrono_literals;

const std::string QueryPath = "/update/update3.php";
const std::string Newer = "Qorn v1.4.0\nhttps://h/setup.exe;10;" + std::string(64, 'a') + "\n";

std::function<void()> whileOpen;
void CALLBACK RunWhileOpen(HWND, UINT, UINT_PTR id, DWORD) {
  KillTimer(nullptr, id);
  auto action = std::move(whileOpen);
  whileOpen = nullptr;
  if (action) action();
}
void CALLBACK AbortDialog(HWND, UINT, UINT_PTR id, DWORD) {
  KillTimer(nullptr, id);
  if (UpdateFormShowing && UpdateFormShowing->IsModal()) UpdateFormShowing->SetModalResult(mrAbort);
}

struct MainWindowUpdate : ::testing::Test {
  qorn::testing::TempDir dir{"mainupdate"};
  qorn::testing::TUpdateService service;
  std::unique_ptr<TQornProgram> program;  // outlives its window
  TMainForm* form = nullptr;

  void Start(bool checkForUpdates) {
    SettingsFolder = FolderText(dir.path());
    TSettingsRecords saved;
    saved.Main.optchecknewver = checkForUpdates ? 1 : 0;
    saved.Strings.LanguageName = "English";
    qorn::testing::WriteFileBytes(dir.path() / "stg.db", StoreSettingsFile(saved));
    program = std::make_unique<TQornProgram>();
    program->Start();
    form = &program->MakeMainWindow();
    ASSERT_EQ(MainForm, form);
    program->UpdateServiceAddress = service.Address();
    Pump(50ms);
  }
  void TearDown() override {
    delete form;
    SettingsFolder.clear();
  }
  // Runs `whileShown` once the update window is up, with a guard that ends it.
  void WhileTheWindowIsUp(std::function<void()> whileShown, const std::function<void()>& open) {
    whileOpen = std::move(whileShown);
    SetTimer(nullptr, 0, 300, RunWhileOpen);
    const UINT_PTR guard = SetTimer(nullptr, 0, 20'000, AbortDialog);
    open();
    KillTimer(nullptr, guard);
  }
};

TEST_F(MainWindowUpdate, TheDailyCheckIsArmedAtStartOnlyWhenTheOptionIsOn) {
  for (bool on : {true, false}) {
    SCOPED_TRACE(on ? "on" : "off");
    Start(on);
    EXPECT_EQ(program->Timers().Timers_IsActive(TUpdateCheck::TimerName), on);
    delete form;
    form = nullptr;
    program.reset();
  }
}

TEST_F(MainWindowUpdate, TheSettingsPageButtonShowsTheWindowAsPage102) {
  service.Serve(QueryPath, Newer);
  Start(false);
  form->VyPageControl1->SetActivePage(form->TabSheet2);
  form->SetBounds(100, 80, 900, 600);
  form->Show();
  ASSERT_TRUE(qorn::testing::BringToFront(form->GetHandle()));
  bool sawWindow = false;
  std::uint8_t pageMeanwhile = 0;
  WhileTheWindowIsUp(
      [&] {
        pageMeanwhile = form->CurrentPage();
        sawWindow = UpdateFormShowing && IsWindowVisible(UpdateFormShowing->GetHandle()) && Form_Fog &&
                    IsWindowVisible(Form_Fog->GetHandle());
        // It checks by itself a second after it shows.
        EXPECT_TRUE(PumpUntil([&] { return UpdateFormShowing && UpdateFormShowing->B_Install->GetVisible(); }, 15s));
        Pump(150ms);
        EXPECT_TRUE(qorn::testing::SaveScreenshot(qorn::testing::ScreenshotDir() / "main_window_update_page.png"));
        if (UpdateFormShowing) UpdateFormShowing->CloseButton->Click();
      },
      [&] { form->ProgramSettingsFrame->FlatSpeedButton7->Click(); });
  EXPECT_TRUE(sawWindow);
  EXPECT_EQ(pageMeanwhile, UpdatePageCode);
  EXPECT_EQ(form->CurrentPage(), 0);
  EXPECT_EQ(UpdateFormShowing, nullptr);
  EXPECT_EQ(service.Count(QueryPath), 1);
}

TEST_F(MainWindowUpdate, TheTraysCheckBringsTheWindowForwardForAnOffer) {
  service.Serve(QueryPath, Newer);
  Start(false);
  ASSERT_NE(program->Tray().N17, nullptr);
  EXPECT_TRUE(program->Tray().N17->GetVisible());
  bool mainShown = false, offered = false;
  WhileTheWindowIsUp(
      [&] {
        mainShown = IsWindowVisible(form->GetHandle()) != 0;
        offered = UpdateFormShowing && IsWindowVisible(UpdateFormShowing->GetHandle());
        if (UpdateFormShowing) UpdateFormShowing->CloseButton->Click();
      },
      [&] {
        // The check runs on while the program goes on; the offer comes with its reply.
        program->Tray().N17->Click();
        EXPECT_TRUE(PumpUntil([&] { return !program->UpdateCheck().UpdateCheckBusy(); }, 20s));
      });
  EXPECT_TRUE(mainShown);
  EXPECT_TRUE(offered);
  EXPECT_EQ(service.Count(QueryPath), 1) << "the window was closed before its own check";
}

TEST_F(MainWindowUpdate, AFullScreenWindowInFrontPutsTheAutomaticOfferOff) {
  TManualClock clock;
  TClockOverride useClock{clock};
  service.Serve(QueryPath, Newer);
  Start(true);
  // A game: a window as large as the screen, in front.
  HWND game = CreateWindowExW(0, L"STATIC", L"game", WS_POPUP | WS_VISIBLE, 0, 0, GetSystemMetrics(SM_CXSCREEN),
                              GetSystemMetrics(SM_CYSCREEN), nullptr, nullptr, nullptr, nullptr);
  ASSERT_TRUE(qorn::testing::BringToFront(game));
  clock.Advance(TUpdateCheck::FirstCheckMs);
  PumpDueTimers();
  EXPECT_TRUE(PumpUntil([&] { return !program->UpdateCheck().UpdateCheckBusy(); }, 20s));
  EXPECT_EQ(service.Count(QueryPath), 1);
  EXPECT_EQ(program->UpdateCheck().DeferredUpdateReply(), L"Qorn v1.4.0");
  EXPECT_EQ(program->UpdateCheck().Offer(), nullptr);

  DestroyWindow(game);
  HWND user = CreateWindowExW(0, L"EDIT", L"", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 300, 300, 200, 80, nullptr, nullptr,
                              nullptr, nullptr);
  ASSERT_TRUE(qorn::testing::BringToFrontWithFocus(user));
  clock.Advance(TUpdateCheck::GameModeRetryMs);
  PumpDueTimers();
  ASSERT_NE(program->UpdateCheck().Offer(), nullptr);
  EXPECT_TRUE(IsWindowVisible(program->UpdateCheck().Offer()->GetHandle()));
  Pump(50ms);
  // Another test's window may take the front a moment; Qorn's never does.
  EXPECT_NE(GetForegroundWindow(), program->UpdateCheck().Offer()->GetHandle());
  EXPECT_NE(GetForegroundWindow(), form->GetHandle());
  EXPECT_FALSE(IsWindowVisible(form->GetHandle())) << "the main window stays in the tray";
  program->UpdateCheck().Offer()->CloseButton->Click();
  EXPECT_TRUE(PumpUntil([&] { return !program->UpdateCheck().UpdateCheckBusy(); }));
  DestroyWindow(user);
}

}  // namespace

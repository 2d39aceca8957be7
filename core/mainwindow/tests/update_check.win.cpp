// When the update window comes, on the test's clock and against an update service
// of the test's own: the daily check a minute after start, quiet about errors, an
// up-to-date reply and a skipped version; its offer on top without taking the
// foreground; the half-hour wait while a full-screen program is in front; and the
// user's own check, which offers even a skipped version and may take the front, and
// otherwise says what came of it in a notice.
// ctest-lock: desktop_input
#include <gtest/gtest.h>

#include "vcl/Win.h"

#include <filesystem>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "core/language/Language.h"
#include "core/mainwindow/UpdateCheck.h"
#include "core/mainwindow/tests/UpdateService.h"
#include "core/program/NamedTimers.h"
#include "displays/OnScreenDisplays.h"
#include "displays/InfoDisplay.h"
#include "displays/tests/QuietDisplays.h"
#include "testing/PumpApplication.h"
#include "testing/TempDir.h"
#include "testing/WinTesting.h"
#include "vcl/Clock.h"
#include "vcl/System.h"

namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;
using qorn::testing::TUpdateService;

const std::string QueryPath = "/update/update3.php";
const std::string Newer = "Qorn v1.4.0\nhttps://h/setup.exe;10;" + std::string(64, 'a') + "\n";

HWND ShownUpdateWindow() {
  const HWND w = FindWindowW(L"TUpdateForm", nullptr);
  return w && IsWindowVisible(w) ? w : nullptr;
}

// The notices, as the text display and the information display would show them.
struct TRecordingDisplays final : TQuietDisplays {
  std::vector<std::wstring> texts;
  void ShowText(std::uint8_t kind, const std::wstring& text, int) override {
    texts.push_back(std::to_wstring(kind) + L" " + text);
  }
  void ShowInfo(const std::wstring& text, const std::wstring&, bool, const std::wstring&, std::uint8_t,
                std::int32_t timeMs) override {
    texts.push_back(L"info " + std::to_wstring(timeMs) + L" " + text);
  }
};

struct UpdateChecks : ::testing::Test {
  TRecordingDisplays displays;
  TLanguage language{fs::path(QORN_SOURCE_DIR) / "data" / "lang"};
  TManualClock clock;
  TClockOverride useClock{clock};
  TUpdateService service;
  qorn::testing::TempDir settings{"updatecheck"};
  TComponent owner{nullptr};
  TNamedTimers timers{&owner};
  bool gameMode = false;
  int broughtForward = 0;
  std::unique_ptr<TForm> main{CreateFormNew<TForm>(nullptr)};
  // The window the user types in.
  std::unique_ptr<TForm> user{CreateFormNew<TForm>(nullptr)};
  std::unique_ptr<TUpdateCheck> check;
  std::string address;  // the service asked; empty: the test's own
  std::string skipped;  // the version the user chose to skip

  void SetUp() override {
    SetOnScreenDisplays(&displays);
    ASSERT_TRUE(language.SetLanguage(L"English"));
    main->SetBounds(100, 80, 500, 400);
    main->SetCaption(L"Qorn");
    user->SetBounds(40, 40, 300, 200);
    user->SetCaption(L"The user's window");
    user->Show();
    ASSERT_TRUE(qorn::testing::BringToFrontWithFocus(user->GetHandle()));
    TUpdateCheck::THooks hooks;
    hooks.Services = [this] {
      TUpdateForm::TServices services;
      services.ServiceAddress = address.empty() ? service.Address() : address;
      services.SettingsFolder = settings.path();
      services.Language = &language;
      return services;
    };
    hooks.IsGameMode = [this] { return gameMode; };
    hooks.SkippedVersion = [this] { return skipped; };
    hooks.MainWindow = [this] { return main.get(); };
    hooks.BringMainWindowForward = [this] {
      ++broughtForward;
      main->Show();
    };
    check = std::make_unique<TUpdateCheck>(timers, std::move(hooks));
  }
  void TearDown() override {
    check.reset();
    SetOnScreenDisplays(nullptr);
  }
  // Moves the clock on, and lets the queries it started come back.
  void Advance(std::uint64_t ms) {
    clock.Advance(ms);
    PumpDueTimers();
    Settle();
  }
  void Settle() {
    EXPECT_TRUE(PumpUntil(
        [&] {
          TUpdateForm* offer = check->Offer();
          return offer ? !offer->HTTPGet->Busy() : !check->UpdateCheckBusy();
        },
        20s));
  }
  int Queries() { return service.Count(QueryPath); }
  bool Armed() const { return timers.Timers_IsActive(TUpdateCheck::TimerName); }
};

TEST_F(UpdateChecks, TheDailyCheckStartsAMinuteAfterStartAndKeepsQuietWithoutAnOffer) {
  service.Serve(QueryPath, "Qorn v1.3.5\r\n");
  check->Arm();
  Advance(TUpdateCheck::FirstCheckMs - 1);
  EXPECT_EQ(Queries(), 0);
  Advance(1);
  EXPECT_EQ(Queries(), 1);
  const struct {
    const char* name;
    std::string reply;
    const char* skipped;
  } days[] = {
      {"up to date", "Qorn v1.3.5", ""},
      {"no answer", "Not found", ""},
      {"a skipped version", Newer, "Qorn v1.4.0"},
  };
  for (const auto& day : days) {
    SCOPED_TRACE(day.name);
    service.Serve(QueryPath, day.reply);
    skipped = day.skipped;
    const int before = Queries();
    Advance(TUpdateCheck::DailyMs - 1);
    EXPECT_EQ(Queries(), before) << "a day between checks";
    Advance(1);
    EXPECT_EQ(Queries(), before + 1);
    Pump(50ms);
    EXPECT_EQ(ShownUpdateWindow(), nullptr);
    EXPECT_EQ(check->Offer(), nullptr);
    EXPECT_FALSE(check->UpdateCheckBusy());
    EXPECT_TRUE(Armed());
  }
  EXPECT_TRUE(displays.texts.empty()) << "the daily check says nothing unless it offers";
}

TEST_F(UpdateChecks, TheOfferComesOnTopWithoutTakingTheForegroundAndEndsTheDailyChecks) {
  service.Serve(QueryPath, Newer);
  check->Arm();
  Advance(TUpdateCheck::FirstCheckMs);
  ASSERT_NE(check->Offer(), nullptr);
  const HWND offer = check->Offer()->GetHandle();
  EXPECT_TRUE(IsWindowVisible(offer));
  EXPECT_NE(GetWindowLongW(offer, GWL_EXSTYLE) & WS_EX_TOPMOST, 0);
  EXPECT_FALSE(IsWindowVisible(main->GetHandle())) << "a hidden main window stays hidden";
  RECT r{};
  GetWindowRect(offer, &r);
  EXPECT_NEAR((r.left + r.right) / 2, GetSystemMetrics(SM_CXSCREEN) / 2, 2) << "in the middle of the screen";
  Pump(50ms);
  // Another test's window may take the front a moment; the offer never does.
  EXPECT_NE(GetForegroundWindow(), offer);
  EXPECT_NE(GetActiveWindow(), offer);
  EXPECT_FALSE(Armed());
  EXPECT_TRUE(check->UpdateCheckBusy());

  // The window checks again a second after it shows, and offers.
  Advance(1000);
  EXPECT_EQ(Queries(), 2);
  EXPECT_TRUE(check->Offer()->B_Install->GetVisible());

  // The user's own check meanwhile brings that window forward, no second one.
  check->N17Click();
  EXPECT_EQ(Queries(), 2);
  EXPECT_TRUE(qorn::testing::WaitFor([&] { return GetForegroundWindow() == offer; }, 5000ms));

  check->Offer()->CloseButton->Click();
  EXPECT_EQ(check->Offer(), nullptr);
  EXPECT_FALSE(check->UpdateCheckBusy());
  EXPECT_TRUE(PumpUntil([&] { return !IsWindow(offer); })) << "the offer frees itself";
  Advance(TUpdateCheck::DailyMs);
  EXPECT_EQ(Queries(), 2) << "offered once a run";
}

TEST_F(UpdateChecks, AFullScreenProgramPutsTheOfferOffByHalfHours) {
  service.Serve(QueryPath, Newer);
  gameMode = true;
  check->Arm();
  Advance(TUpdateCheck::FirstCheckMs);
  EXPECT_EQ(Queries(), 1);
  EXPECT_EQ(check->Offer(), nullptr);
  EXPECT_EQ(check->DeferredUpdateReply(), L"Qorn v1.4.0");
  EXPECT_TRUE(Armed());
  Advance(TUpdateCheck::GameModeRetryMs - 1);
  EXPECT_EQ(check->Offer(), nullptr);
  Advance(1);
  EXPECT_EQ(Queries(), 1) << "the kept reply serves";
  EXPECT_EQ(check->Offer(), nullptr) << "still in front";
  EXPECT_EQ(check->DeferredUpdateReply(), L"Qorn v1.4.0");

  gameMode = false;
  Advance(TUpdateCheck::GameModeRetryMs);
  EXPECT_EQ(Queries(), 1);
  ASSERT_NE(check->Offer(), nullptr);
  EXPECT_TRUE(check->DeferredUpdateReply().empty());
  EXPECT_FALSE(Armed());
  Pump(50ms);
  EXPECT_NE(GetForegroundWindow(), check->Offer()->GetHandle());
}

// The user asked: the answer stays long enough to be read, and a failure says why.
TEST_F(UpdateChecks, TheUsersCheckSaysWhatCameOfItAndWhyWithoutAWindowUnlessItOffers) {
  const bool online = TUpdateForm::IsConnectedToInternet();
  const std::wstring shown = L"info " + std::to_wstring(TUpdateCheck::AnswerShownMs) + L" ";
  const struct {
    const char* name;
    std::string reply;
    std::string address;  // empty: the test's service
    std::wstring notice;
  } cases[] = {
      {"up to date", "Qorn v1.3.5", "", L"You have the latest version"},
      {"an empty reply", "", "", L"The update service's reply is not an answer Qorn understands"},
      {"no answer", "Not found", "", L"The update service's reply is not an answer Qorn understands"},
      {"an error page", "", service.Address() + "/missing", L"The update check failed (HTTP 404)"},
      {"nobody there", "", "http://127.0.0.1:1",
       online ? L"The update service did not answer" : L"No connection to the Internet"},
      {"no service named", "", std::string(UpdateServiceAddress), L"No update service is set for this copy of Qorn"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    service.Serve(QueryPath, c.reply);
    address = c.address;
    displays.texts.clear();
    const int before = Queries();
    check->N17Click();
    if (c.address != UpdateServiceAddress) {
      EXPECT_TRUE(check->UpdateCheckBusy()) << "the check runs while the program goes on";
    }
    Settle();
    EXPECT_EQ(Queries(), before + (c.address.empty() ? 1 : 0));
    EXPECT_EQ(displays.texts, std::vector<std::wstring>{shown + c.notice});
    EXPECT_EQ(broughtForward, 0);
    EXPECT_EQ(ShownUpdateWindow(), nullptr);
    EXPECT_FALSE(check->UpdateCheckBusy());
  }
  address.clear();
}

TEST_F(UpdateChecks, TheUsersCheckAnswerShowsOnTheInformationDisplayWithoutTheFocus) {
  SetOnScreenDisplays(nullptr);
  OSDinfo = CreateForm<TOSDinfo>(Application);
  service.Serve(QueryPath, "Qorn v1.3.5");
  const struct {
    const wchar_t* language;
    const char* address;
    const wchar_t* text;
  } cases[] = {{L"English", "", L"You have the latest version"},
               {L"Russian", "", L"У вас последняя версия"},
               {L"English", "http://127.0.0.1:1", L"The update service did not answer"},
               {L"Russian", "http://127.0.0.1:1", L"Служба обновлений не ответила"}};
  int shot = 0;
  for (const auto& c : cases) {
    SCOPED_TRACE(StringToAnsi(c.language));
    if (*c.address && !TUpdateForm::IsConnectedToInternet()) continue;  // then it says so, as the test above shows
    ASSERT_TRUE(language.SetLanguage(c.language));
    address = c.address;
    ASSERT_TRUE(qorn::testing::BringToFrontWithFocus(user->GetHandle()));
    check->N17Click();
    Settle();
    const HWND display = OSDinfo->GetHandle();
    ASSERT_TRUE(PumpUntil([&] { return IsWindowVisible(display) != 0; }));
    EXPECT_EQ(OSDinfo->InfoLabel->GetCaption(), c.text);
    // No picture beside it: the answer takes the whole display, in its middle.
    EXPECT_EQ(OSDinfo->InfoLabel->GetLeft() + OSDinfo->InfoLabel->GetWidth() / 2, OSDinfo->GetClientWidth() / 2);
    Pump(100ms);
    EXPECT_NE(GetForegroundWindow(), display);
    EXPECT_TRUE(qorn::testing::SaveWindowShot(
        display, qorn::testing::ScreenshotDir() / ("update_check_answer_" + std::to_string(++shot) + ".png")));
    OSDinfo->Hide();
  }
  address.clear();
  delete OSDinfo;
  OSDinfo = nullptr;
}

TEST_F(UpdateChecks, TheUsersCheckOffersEvenASkippedVersionAndMayTakeTheFront) {
  service.Serve(QueryPath, Newer);
  skipped = "Qorn v1.4.0";
  bool inFront = false;
  // The user reads the offer and closes it.
  std::thread reader([&] {
    HWND shown = nullptr;
    if (!qorn::testing::WaitFor([&] { return (shown = ShownUpdateWindow()) != nullptr; }, 20000ms)) return;
    inFront = qorn::testing::WaitFor([&] { return GetForegroundWindow() == shown; }, 5000ms);
    PostMessageW(shown, WM_CLOSE, 0, 0);
  });
  check->N17Click();
  EXPECT_TRUE(PumpUntil([&] { return !check->UpdateCheckBusy(); }, 30s)) << "the check is over once the window closed";
  reader.join();
  EXPECT_EQ(Queries(), 1);
  EXPECT_EQ(broughtForward, 1);
  EXPECT_TRUE(inFront);
  EXPECT_TRUE(displays.texts.empty());
  EXPECT_EQ(ShownUpdateWindow(), nullptr);
}

TEST_F(UpdateChecks, TheSettingsPageShowsTheWindowAtOnce) {
  service.Serve(QueryPath, "Qorn v1.3.5");
  bool shownBeforeAnyQuery = false;
  std::thread reader([&] {
    HWND shown = nullptr;
    if (!qorn::testing::WaitFor([&] { return (shown = ShownUpdateWindow()) != nullptr; }, 20000ms)) return;
    shownBeforeAnyQuery = service.Count(QueryPath) == 0;
    PostMessageW(shown, WM_CLOSE, 0, 0);
  });
  check->ShowUpdatePage();
  reader.join();
  EXPECT_TRUE(shownBeforeAnyQuery) << "it checks by itself a second after it shows";
  EXPECT_FALSE(check->UpdateCheckBusy());
}

}  // namespace

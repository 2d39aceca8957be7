// The update window against an update service of the test's own on loopback: what
// it says for each kind of reply, the query it sends, the files it downloads and
// checks (size and SHA-256) before the updater may have them, the updater's
// command line, the skipped version, a close during a download, Esc while it is
// in front, and its look in Russian and English.
// ctest-lock: desktop_input
#include <gtest/gtest.h>

#include "vcl/Win.h"

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "core/language/Language.h"
#include "core/mainwindow/UpdateForm.h"
#include "core/mainwindow/tests/UpdateService.h"
#include "core/program/EscTargets.h"
#include "core/utils/Sha256.h"
#include "services/HttpTransfer.h"
#include "testing/AnswerWatch.h"
#include "testing/PumpApplication.h"
#include "testing/TempDir.h"
#include "testing/WinTesting.h"
#include "vcl/Clock.h"
#include "vcl/System.h"

namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;
using qorn::testing::ReadFileBytes;
using qorn::testing::TAnswerWatch;
using qorn::testing::TUpdateService;

const std::string QueryPath = "/update/update3.php";

std::string Payload(std::size_t size, char seed) {
  std::string s(size, '\0');
  for (std::size_t i = 0; i < size; ++i) s[i] = static_cast<char>(seed + i * 31 % 251);
  return s;
}

// "URL;size;sha256" of a file the service serves.
std::string FileLine(TUpdateService& service, const std::string& path, const std::string& body) {
  return service.Address() + path + ";" + std::to_string(body.size()) + ";" + Sha256Hex(body);
}

struct UpdateWindow : ::testing::Test {
  TManualClock clock;
  TClockOverride useClock{clock};
  TUpdateService service;
  qorn::testing::TempDir settings{"update"};
  TLanguage language{fs::path(QORN_SOURCE_DIR) / "data" / "lang"};
  std::vector<std::pair<std::wstring, std::wstring>> updaterRuns;
  int programCloses = 0;
  std::vector<std::string> skipped;  // the versions the window said to skip, in turn
  bool updaterStarts = true;
  TUpdateForm* form = nullptr;

  void SetUp() override {
    ASSERT_TRUE(language.SetLanguage(L"English"));
    form = CreateForm<TUpdateForm>(nullptr);
    TUpdateForm::TServices services;
    services.ServiceAddress = service.Address();
    services.Query = {"01xabc", "English", 6, 1, true};
    // The settings folder as the program keeps it: with its trailing backslash.
    services.SettingsFolder = settings.path().wstring() + L"\\";
    services.ProgramFolder = settings.path() / "program";
    services.Language = &language;
    services.RunUpdater = [this](const std::wstring& program, const std::wstring& parameters) {
      updaterRuns.emplace_back(program, parameters);
      return updaterStarts;
    };
    services.CloseProgram = [this] { ++programCloses; };
    services.SkipVersion = [this](const std::string& version) { skipped.push_back(version); };
    form->Use(std::move(services));
  }
  void TearDown() override {
    delete form;
  }

  // Shown as the program shows it; the check runs a second later.
  void ShowAndCheck() {
    form->SetBounds(140, 120, form->GetWidth(), form->GetHeight());
    form->Show();
    ASSERT_TRUE(PumpUntil([&] { return IsWindowVisible(form->GetHandle()) != 0; }));
    const int asked = service.Count(QueryPath);
    clock.Advance(999);
    PumpDueTimers();
    EXPECT_EQ(service.Count(QueryPath), asked) << "the check waits a second";
    clock.Advance(1);
    ASSERT_TRUE(PumpDueTimers());
    ASSERT_TRUE(PumpUntil([&] { return !form->HTTPGet->Busy(); }, 20s));
    ASSERT_EQ(service.Count(QueryPath), asked + 1);
  }
  // The query alone; its result once it came.
  std::wstring Check() {
    std::wstring result = L"(none)";
    EXPECT_TRUE(form->CheckNewVersion([&](const std::wstring& r) { result = r; }));
    EXPECT_TRUE(PumpUntil([&] { return result != L"(none)"; }, 20s));
    return result;
  }
  // Install, and the downloads until they ended.
  void Install() {
    form->B_Install->Click();
    ASSERT_TRUE(PumpUntil([&] { return !form->Downloading(); }, 60s));
  }
  fs::path Temp() const { return settings.path() / "up_temp"; }
  bool Offered() const {
    return form->B_Install->GetVisible() && form->B_CancelUpd->GetVisible() && form->CB_SkipVersion->GetVisible();
  }
  // A reply offering version 1.4.0 with these files.
  std::string Offer(const std::vector<std::pair<std::string, std::string>>& files) {
    std::string reply = "Qorn v1.4.0\r\n";
    for (const auto& [path, body] : files) {
      service.Serve(path, body);
      reply += FileLine(service, path, body) + "\r\n";
    }
    service.Serve(QueryPath, reply);
    return reply;
  }
};

TEST_F(UpdateWindow, SaysWhatTheReplyMeans) {
  const std::string digest(64, 'a');
  // The service answers but says nothing usable: a check error, never "no connection".
  const std::wstring checkError = L"The update service's reply is not an answer Qorn understands";
  const struct {
    const char* name;
    std::string reply;
    std::wstring info, version;
    bool offered;
  } cases[] = {
      {"up to date", "Qorn v1.3.5", L"You have the latest version", L"", false},
      {"up to date, CRLF", "Qorn v1.3.5\r\n", L"You have the latest version", L"", false},
      {"newer", "Qorn v1.4.0\nhttps://h/setup.exe;1024;" + digest + "\n", L"",
       L"A new version is available: Qorn v1.4.0", true},
      {"newer, CRLF and blanks", "Qorn v1.4.0 \r\n https://h/setup.exe ; 1024 ; " + digest + "\r\n\r\n", L"",
       L"A new version is available: Qorn v1.4.0", true},
      {"line 1 no label", "Version 1.4.0\n", checkError, L"", false},
      {"a file without a digest", "Qorn v1.4.0\nhttps://h/setup.exe;1024\n", checkError, L"", false},
      {"a name that is none", "Qorn v1.4.0\nhttps://h/;1024;" + digest + "\n", checkError, L"", false},
      {"a device name", "Qorn v1.4.0\nhttps://h/CON;1024;" + digest + "\n", checkError, L"", false},
      {"the reply's own name", "Qorn v1.4.0\nhttps://h/upd_temp.dat;1;" + digest + "\n", checkError, L"", false},
      {"a name twice", "Qorn v1.4.0\nhttps://a/x.dll;1;" + digest + "\nhttps://b/X.DLL;1;" + digest + "\n", checkError,
       L"", false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    service.Serve(QueryPath, c.reply);
    form->Hide();
    delete form;
    SetUp();
    ShowAndCheck();
    EXPECT_EQ(form->L_Info->GetCaption(), c.info);
    EXPECT_EQ(form->L_Version->GetCaption(), c.version);
    EXPECT_EQ(Offered(), c.offered);
    const TColor colour = (c.offered ? form->L_Version : form->L_Info)->GetFont()->GetColor();
    EXPECT_EQ(colour, c.offered ? clGreen : c.info == checkError ? clRed : clBlack);
  }
}

TEST_F(UpdateWindow, AHugeReplyIsRefusedWhileTheWindowAnswers) {
  std::string reply = "Qorn v1.4.0\n";
  reply.reserve(4000020);
  for (int i = 0; i < 2000000; ++i) reply += "x\n";
  service.Serve(QueryPath, reply);
  form->SetBounds(140, 120, form->GetWidth(), form->GetHeight());
  form->Show();
  ASSERT_TRUE(PumpUntil([&] { return IsWindowVisible(form->GetHandle()) != 0; }));
  TAnswerWatch watch(form->GetHandle());
  clock.Advance(1000);
  ASSERT_TRUE(PumpDueTimers());
  ASSERT_TRUE(PumpUntil([&] { return !form->HTTPGet->Busy(); }, 20s));
  Pump(300ms);  // answers asked after the end too
  watch.Stop();
  std::printf("the window's slowest answer during a 2-million-line reply: %d ms (%d asked)\n", watch.WorstMs(),
              watch.Asked());
  EXPECT_EQ(watch.Unanswered(), 0);
  EXPECT_GE(watch.Asked(), 2);
  EXPECT_EQ(form->L_Info->GetCaption(), L"The update service's reply is not an answer Qorn understands");
  EXPECT_FALSE(Offered());
  EXPECT_LE(form->Memo1->GetLines()->Count(), 1) << "nothing of it reaches the memo";
  EXPECT_TRUE(HttpBodyTooLarge(form->HTTPGet->Outcome()));
}

// A failed query says why: the error page's status, and a reply that came is never
// "no connection".
TEST_F(UpdateWindow, AFailedQuerySaysWhyAndNoConnectionOnlyWhenNothingCame) {
  // Nothing serves the query (a 404), then an empty body.
  ShowAndCheck();
  EXPECT_EQ(form->L_Info->GetCaption(), L"The update check failed (HTTP 404)");
  EXPECT_FALSE(Offered());
  service.Serve(QueryPath, "");
  form->Hide();
  ShowAndCheck();
  EXPECT_EQ(form->L_Info->GetCaption(), L"The update service's reply is not an answer Qorn understands");
  EXPECT_EQ(form->L_Info->GetFont()->GetColor(), clRed);
}

TEST_F(UpdateWindow, AsksWithItsValuesEncodedAndItsOwnName) {
  TUpdateForm::TServices services;
  services.ServiceAddress = service.Address();
  services.Query = {"01x0f", "English UK&more", 10, 0, true};
  services.SettingsFolder = settings.path();
  form->Use(services);
  service.Serve(QueryPath, "Qorn v1.3.5");
  EXPECT_EQ(Check(), L"");
  const auto requests = service.Requests();
  ASSERT_EQ(requests.size(), 1u);
  EXPECT_EQ(requests[0].target, QueryPath + "?uid=01x0f&ver=1-3-5&lng=English%20UK%26more&os=10-0x64");
  EXPECT_NE((requests[0].head + "\r\n").find("\r\nUser-Agent: Qorn\r\n"), std::string::npos) << requests[0].head;

  service.Serve(QueryPath, "Qorn v2.0\r\n");
  EXPECT_EQ(Check(), L"Qorn v2.0");
  EXPECT_EQ(form->Memo1->GetLines()->Count(), 1) << "one reply line a memo line, without its CR";
  EXPECT_EQ(form->Memo1->GetLines()->Get(0), L"Qorn v2.0");
  service.Serve(QueryPath, "Nothing");
  EXPECT_EQ(Check(), L"error");
}

TEST_F(UpdateWindow, DownloadsChecksAndHandsThreeFilesToTheUpdater) {
  const std::string setup = Payload(70000, 'a'), dll = Payload(1024, 'b'), text = Payload(10, 'c');
  const std::string reply = Offer({{"/files/setup.exe", setup}, {"/files/qorn.dll", dll}, {"/other/readme.txt", text}});
  // What an earlier update left is not handed over again.
  fs::create_directories(Temp());
  qorn::testing::WriteFileBytes(Temp() / "old.exe", "stale");
  ShowAndCheck();
  ASSERT_TRUE(Offered());
  Install();

  EXPECT_TRUE(form->ReadyToInstall());
  EXPECT_FALSE(form->Downloading());
  EXPECT_EQ(ReadFileBytes(Temp() / "setup.exe"), setup);
  EXPECT_EQ(ReadFileBytes(Temp() / "qorn.dll"), dll);
  EXPECT_EQ(ReadFileBytes(Temp() / "readme.txt"), text);
  EXPECT_EQ(ReadFileBytes(Temp() / "upd_temp.dat"), reply);
  EXPECT_FALSE(fs::exists(Temp() / "old.exe"));
  std::size_t entries = 0;
  for ([[maybe_unused]] const auto& e : fs::directory_iterator(Temp())) ++entries;
  EXPECT_EQ(entries, 4u) << "no temporary file of a transfer is left";
  for (const char* path : {"/files/setup.exe", "/files/qorn.dll", "/other/readme.txt"})
    EXPECT_EQ(service.Count(path), 1) << path;
  EXPECT_EQ(form->L_Version->GetCaption(), L"Download complete");
  EXPECT_EQ(form->L_Info->GetCaption(), L"Close Qorn to finish the update");
  EXPECT_EQ(form->L_Info->GetAlignment(), taCenter);
  EXPECT_FALSE(form->ProgressBar->GetVisible());
  EXPECT_FALSE(Offered());
  EXPECT_TRUE(updaterRuns.empty()) << "only Close hands over";

  form->CloseButton->Click();
  ASSERT_EQ(updaterRuns.size(), 1u);
  EXPECT_EQ(updaterRuns[0].first, (settings.path() / "program" / "updater.exe").wstring());
  // Quoted, without the trailing backslash that would escape the closing quote.
  EXPECT_EQ(updaterRuns[0].second, L"\"" + settings.path().wstring() + L"\"");
  EXPECT_EQ(programCloses, 1);
  EXPECT_FALSE(IsWindowVisible(form->GetHandle()));
}

// A reply may name an empty file (a marker the updater looks for): it is handed over
// empty, as long as its digest is that of nothing.
TEST_F(UpdateWindow, AnEmptyFileOfTheReplyIsHandedOverEmpty) {
  const std::string setup = Payload(100, 'a');
  Offer({{"/files/setup.exe", setup}, {"/files/portable.flag", ""}});
  ShowAndCheck();
  Install();
  ASSERT_TRUE(form->ReadyToInstall()) << StringToAnsi(form->L_Info->GetCaption());
  EXPECT_EQ(ReadFileBytes(Temp() / "setup.exe"), setup);
  ASSERT_TRUE(fs::exists(Temp() / "portable.flag"));
  EXPECT_EQ(fs::file_size(Temp() / "portable.flag"), 0u);

  // An empty file named with the digest of something else is not the file named.
  service.Serve(QueryPath, "Qorn v1.4.0\r\n" + service.Address() + "/files/portable.flag;0;" + Sha256Hex(setup) + "\r\n");
  form->Hide();
  delete form;
  SetUp();
  ShowAndCheck();
  Install();
  EXPECT_FALSE(form->ReadyToInstall());
  EXPECT_EQ(form->L_Info->GetCaption(), L"The download failed");
  EXPECT_FALSE(fs::exists(Temp() / "portable.flag"));
}

TEST_F(UpdateWindow, AnUpdaterThatDoesNotStartLeavesTheProgramRunning) {
  Offer({{"/files/setup.exe", Payload(100, 'a')}});
  ShowAndCheck();
  Install();
  ASSERT_TRUE(form->ReadyToInstall());
  updaterStarts = false;
  form->CloseButton->Click();
  EXPECT_EQ(updaterRuns.size(), 1u);
  EXPECT_EQ(programCloses, 0);
  EXPECT_EQ(form->L_Info->GetCaption(), L"The updater could not be started");
  EXPECT_TRUE(IsWindowVisible(form->GetHandle()));
}

TEST_F(UpdateWindow, AFileThatIsNotTheOneNamedNeverReachesTheUpdater) {
  const std::string good = Payload(2000, 'g');
  const std::string other = Payload(2000, 'h');
  const struct {
    const char* name;
    std::string served;  // what the service sends for the second file
    std::string line;    // what the reply says of it
    int tries;
  } cases[] = {
      {"wrong size", Payload(1000, 'x'), service.Address() + "/files/b.bin;1024;" + Sha256Hex(Payload(1024, 'x')),
       10},
      {"wrong digest", other, service.Address() + "/files/b.bin;2000;" + Sha256Hex(good), 10},
      // Refused by its length before it is read, each try.
      {"larger than named", good + Payload(300000, 'y'), service.Address() + "/files/b.bin;2000;" + Sha256Hex(good),
       10},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    service.Serve("/files/a.bin", good);
    service.Serve("/files/b.bin", c.served);
    service.Serve("/files/c.bin", good);
    const int before = service.Count("/files/b.bin");
    service.Serve(QueryPath, "Qorn v1.4.0\n" + FileLine(service, "/files/a.bin", good) + "\n" + c.line + "\n" +
                                 FileLine(service, "/files/c.bin", good) + "\n");
    form->Hide();
    delete form;
    SetUp();
    ShowAndCheck();
    ASSERT_TRUE(Offered());
    Install();
    EXPECT_EQ(service.Count("/files/b.bin") - before, c.tries);
    EXPECT_FALSE(fs::exists(Temp() / "b.bin"));
    EXPECT_FALSE(fs::exists(Temp() / "c.bin")) << "the installation ends at the bad file";
    EXPECT_FALSE(fs::exists(Temp() / "upd_temp.dat"));
    EXPECT_FALSE(form->ReadyToInstall());
    EXPECT_EQ(form->L_Info->GetCaption(), L"The download failed");
    EXPECT_EQ(form->L_Info->GetFont()->GetColor(), clRed);
    form->CloseButton->Click();
    EXPECT_TRUE(updaterRuns.empty());
    EXPECT_EQ(programCloses, 0);
    EXPECT_FALSE(IsWindowVisible(form->GetHandle()));
  }
}

TEST_F(UpdateWindow, AnHttpErrorEndsTheInstallationAtOnce) {
  const std::string good = Payload(500, 'g');
  service.Serve("/files/a.bin", good);
  // b.bin is not served: 404.
  service.Serve(QueryPath, "Qorn v1.4.0\n" + FileLine(service, "/files/a.bin", good) + "\n" + service.Address() +
                               "/files/b.bin;10;" + Sha256Hex("0123456789") + "\n");
  ShowAndCheck();
  Install();
  EXPECT_EQ(service.Count("/files/b.bin"), 1);
  EXPECT_EQ(form->L_Info->GetCaption(), L"The download failed");
  EXPECT_EQ(ReadFileBytes(Temp() / "a.bin"), good) << "what was downloaded stays";
  EXPECT_FALSE(fs::exists(Temp() / "b.bin"));
  EXPECT_FALSE(form->ReadyToInstall());
}

TEST_F(UpdateWindow, CancelSkipsTheVersionOnlyWhenAsked) {
  Offer({{"/files/setup.exe", Payload(10, 'a')}});
  ShowAndCheck();
  form->B_CancelUpd->Click();
  EXPECT_TRUE(skipped.empty());
  EXPECT_FALSE(IsWindowVisible(form->GetHandle()));

  ShowAndCheck();
  ASSERT_TRUE(Offered());
  form->CB_SkipVersion->SetChecked(true);
  form->B_CancelUpd->Click();
  EXPECT_EQ(skipped, std::vector<std::string>{"Qorn v1.4.0"});
  EXPECT_FALSE(IsWindowVisible(form->GetHandle()));
  EXPECT_EQ(service.Count("/files/setup.exe"), 0);
}

// A click as the mouse gives it: the button's handler runs from the message loop.
void PostClick(HWND button) {
  RECT r{};
  GetClientRect(button, &r);
  const LPARAM at = MAKELPARAM((r.right - r.left) / 2, (r.bottom - r.top) / 2);
  PostMessageW(button, WM_LBUTTONDOWN, MK_LBUTTON, at);
  PostMessageW(button, WM_LBUTTONUP, 0, at);
}

TEST_F(UpdateWindow, ClosingDuringADownloadStopsItFreesTheWindowAndLeavesNoFile) {
  // The daily offer frees itself when it closes; the user clicks Install, then,
  // while the file trickles in, closes the window.
  const struct {
    const char* name;
    bool closeButton;
  } ways[] = {{"the Close button", true}, {"the close box", false}};
  for (const auto& way : ways) {
    SCOPED_TRACE(way.name);
    service.trickled = 0;
    service.trickleEnded = false;
    service.Trickle("/files/big.bin", 5000000);
    service.Serve(QueryPath,
                  "Qorn v1.4.0\n" + service.Address() + "/files/big.bin;5000000;" + std::string(64, 'b') + "\n");
    delete form;
    SetUp();
    form->FreeOnClose = true;
    ShowAndCheck();
    ASSERT_TRUE(Offered());
    const int asked = service.Count("/files/big.bin");
    const HWND window = form->GetHandle();
    TAnswerWatch watch(window);
    PostClick(form->B_Install->GetHandle());
    ASSERT_TRUE(PumpUntil([&] { return service.trickled >= 50; }, 20s));
    watch.Stop();
    std::printf("the window's slowest answer while the file trickled in: %d ms (%d asked)\n", watch.WorstMs(),
                watch.Asked());
    EXPECT_EQ(watch.Unanswered(), 0);
    if (way.closeButton)
      PostClick(form->CloseButton->GetHandle());
    else
      PostMessageW(window, WM_CLOSE, 0, 0);
    EXPECT_TRUE(PumpUntil([&] { return !IsWindow(window); }, 20s)) << "the window is freed after its close";
    form = nullptr;
    EXPECT_TRUE(qorn::testing::WaitFor([&] { return service.trickleEnded.load(); }, 20s)) << "the transfer stopped";
    EXPECT_LT(service.trickled, 1000);
    // The worker removes what it wrote once it has seen the stop.
    EXPECT_TRUE(PumpUntil([&] { return fs::is_empty(Temp()); }, 20s));
    EXPECT_EQ(service.Count("/files/big.bin") - asked, 1) << "no second try after a close";
  }
}

TEST_F(UpdateWindow, ShowsTheDownloadsProgressInItsSizeTexts) {
  Offer({{"/files/setup.exe", Payload(10, 'a')}});
  ShowAndCheck();
  form->HTTPGet->BinaryData = true;
  form->HTTPGetProgress(form->HTTPGet, 2500000, 1500);
  EXPECT_EQ(form->ProgressBar->GetMax(), 2500000);
  EXPECT_EQ(form->ProgressBar->GetPosition(), 1500);
  EXPECT_NE(form->L_Info->GetCaption().find(L" : 1.50 Kb\\2.50 Mb"), std::wstring::npos)
      << StringToAnsi(form->L_Info->GetCaption());
}

TEST_F(UpdateWindow, EscClosesItOnlyWhileItIsInFront) {
  Actions::TPowerLink power;
  TEscTargets esc(power);
  EXPECT_FALSE(esc.UpdateWindowInFront()) << "not shown";
  service.Serve(QueryPath, "Qorn v1.3.5");
  ShowAndCheck();
  std::unique_ptr<TForm> other(CreateFormNew<TForm>(nullptr));
  other->SetBounds(10, 10, 200, 100);
  other->Show();
  ASSERT_TRUE(qorn::testing::BringToFrontWithFocus(other->GetHandle()));
  EXPECT_FALSE(esc.UpdateWindowInFront());
  ASSERT_TRUE(qorn::testing::BringToFrontWithFocus(form->GetHandle()));
  EXPECT_TRUE(esc.UpdateWindowInFront());
  esc.CloseUpdateWindow();
  EXPECT_FALSE(IsWindowVisible(form->GetHandle()));
  EXPECT_FALSE(esc.UpdateWindowInFront());
}

TEST_F(UpdateWindow, LooksFinishedInBothLanguages) {
  const std::string setup = Payload(3000, 'a');
  for (const wchar_t* name : {L"Russian", L"English"}) {
    Offer({{"/files/setup.exe", setup}});
    ASSERT_TRUE(language.SetLanguage(name));
    form->Hide();
    ShowAndCheck();
    ASSERT_TRUE(Offered());
    ASSERT_TRUE(qorn::testing::BringToFront(form->GetHandle()));
    Pump(100ms);
    EXPECT_TRUE(qorn::testing::SaveWindowShot(form->GetHandle(), qorn::testing::ScreenshotDir() /
                                                                     (std::wstring(L"update_offer_") + name + L".png")));
    Install();
    ASSERT_TRUE(form->ReadyToInstall());
    Pump(100ms);
    EXPECT_TRUE(qorn::testing::SaveWindowShot(form->GetHandle(), qorn::testing::ScreenshotDir() /
                                                                     (std::wstring(L"update_ready_") + name + L".png")));
  }
  EXPECT_EQ(form->GetCaption(), L"Update");
  EXPECT_EQ(form->B_Install->GetCaption(), L"Install");
}

}  // namespace

// The other-tools executor under wine, for what needs no keyboard: screenshots
// decoded back from their files and the clipboard, killing the program in front
// (never Qorn itself), lock and recycle bin only through the machine's seam, and
// the date and time through the displays.
// ctest-serial: the kill ends whatever is in front, so nothing else may come there
// (desktop-input).
#include <gtest/gtest.h>

#include "actions/othertools/OtherToolsAction.h"
#include "actions/othertools/OtherToolsCommand.h"
#include "actions/tests/ActionTarget.h"
#include "actions/tests/RecordingNotices.h"
#include "core/utils/SystemPower.h"
#include "displays/OnScreenDisplays.h"
#include "testing/PumpApplication.h"
#include "testing/TempDir.h"
#include "testing/WinTesting.h"
#include "vcl/Bitmap.h"
#include "vcl/Clipboard.h"
#include "vcl/DateUtils.h"
#include "vcl/FormatSettings.h"
#include "vcl/Forms.h"
#include "vcl/JpegImage.h"
#include "vcl/ScopeGuards.h"

#include <fstream>

using namespace Actions;

using namespace std::chrono_literals;
using namespace qorn::testing;
namespace fs = std::filesystem;

namespace {

TDateTime Noon() { return EncodeDate(2026, 12, 12) + EncodeTime(12, 5, 9, 0); }

std::wstring Execute(TOtherToolsExecutor& executor, int sub, const std::string& params = "") {
  TActionContext context{params, {}};
  executor.Execute(sub, 0, context);
  return context.Notice;
}

std::string ShotParams(const fs::path& folder, const char* extension) {
  return "dirsave:" + folder.string() + ";dirsave|extsave:" + extension + ";extsave|includecursor:1;includecursor|";
}

std::vector<std::string> FileNames(const fs::path& folder) {
  std::vector<std::string> names;
  for (const auto& e : fs::directory_iterator(folder)) names.push_back(e.path().filename().string());
  std::sort(names.begin(), names.end());
  return names;
}

TEST(OtherToolsRun, ScreenshotsAreFilesOfTheScreensSizeNamedByTheSecond) {
  TempDir dir{"screenshots"};
  TOtherToolsExecutor executor{nullptr, [] { return false; }, Noon};
  EXPECT_EQ(Execute(executor, 8, ShotParams(dir.path(), "BMP")), L"");
  EXPECT_EQ(Execute(executor, 8, ShotParams(dir.path(), "BMP")), L"");
  EXPECT_EQ(Execute(executor, 8, ShotParams(dir.path(), "JPG")), L"");
  EXPECT_EQ(Execute(executor, 8, ShotParams(dir.path(), "PNG")), L"") << "an unknown kind saves nothing, quietly";
  ASSERT_TRUE(executor.WaitIdle(20s));
  EXPECT_EQ(FileNames(dir.path()), (std::vector<std::string>{"2026.12.12_12-05-09(1).bmp", "2026.12.12_12-05-09.bmp",
                                                             "2026.12.12_12-05-09.jpg"}));
  const int width = GetSystemMetrics(SM_CXSCREEN), height = GetSystemMetrics(SM_CYSCREEN);
  TBitmap bmp;
  bmp.LoadFromFile((dir.path() / "2026.12.12_12-05-09(1).bmp").wstring());
  EXPECT_EQ(bmp.GetWidth(), width);
  EXPECT_EQ(bmp.GetHeight(), height);
  std::ifstream jpegFile(dir.path() / "2026.12.12_12-05-09.jpg", std::ios::binary);
  char magic[3] = {};
  jpegFile.read(magic, 3);
  EXPECT_EQ(std::string(magic, 3), "\xFF\xD8\xFF");
  TJPEGImage jpeg;
  jpeg.LoadFromFile((dir.path() / "2026.12.12_12-05-09.jpg").wstring());
  EXPECT_EQ(jpeg.GetWidth(), width);
  EXPECT_EQ(jpeg.GetHeight(), height);
}

// Found only after the key, on the thread that writes it: the failure notice says so.
TEST(OtherToolsRun, AScreenshotThatCannotBeSavedIsANoticeAndSoAreAllNamesTaken) {
  TempDir dir{"screenshots_full"};
  TRecordingNotices notices;
  SetOnScreenDisplays(&notices);
  const TOnExit restore([] { SetOnScreenDisplays(nullptr); });
  TOtherToolsExecutor executor{nullptr, [] { return false; }, Noon};
  const std::wstring missing = (dir.path() / "missing").wstring();
  EXPECT_EQ(Execute(executor, 8, ShotParams(missing, "BMP")), L"");
  ASSERT_TRUE(executor.WaitIdle(20s));
  EXPECT_TRUE(PumpUntil([&] { return !notices.texts.empty(); }, 10s));
  EXPECT_EQ(notices.texts, std::vector<std::wstring>{L"5 The screenshot was not saved: " + missing});
  EXPECT_FALSE(fs::exists(dir.path() / "missing"));

  std::ofstream(dir.path() / "2026.12.12_12-05-09.bmp") << "taken";
  for (int n = 1; n <= 99; ++n)
    std::ofstream(dir.path() / ("2026.12.12_12-05-09(" + std::to_string(n) + ").bmp")) << "taken";
  EXPECT_EQ(Execute(executor, 8, ShotParams(dir.path(), "BMP")), L"");
  ASSERT_TRUE(executor.WaitIdle(20s));
  EXPECT_TRUE(PumpUntil([&] { return notices.texts.size() == 2; }, 10s)) << "every name of the second is taken";
  EXPECT_EQ(FileNames(dir.path()).size(), 100u);
}

TEST(OtherToolsRun, AScreenshotWithoutAFolderIsAClipboardPicture) {
  ASSERT_TRUE(WriteClipboardText(L"before"));
  TOtherToolsExecutor executor{nullptr, [] { return false; }, Noon};
  EXPECT_EQ(Execute(executor, 8, "dirsave:-nil-;dirsave|extsave:-nil-;extsave|"), L"");
  ASSERT_TRUE(PumpUntil([] { return IsClipboardFormatAvailable(CF_BITMAP) != FALSE; }, 10s));
  // The picture shows as soon as it is set, while the executor's thread may still hold
  // the clipboard open to close it.
  ASSERT_TRUE(PumpUntil([] { return OpenClipboard(nullptr) != FALSE; }, 10s));
  BITMAP info{};
  GetObjectW(GetClipboardData(CF_BITMAP), sizeof info, &info);
  CloseClipboard();
  EXPECT_EQ(info.bmWidth, GetSystemMetrics(SM_CXSCREEN));
  EXPECT_EQ(info.bmHeight, GetSystemMetrics(SM_CYSCREEN));
}

TEST(OtherToolsRun, KillEndsTheProgramInFrontButNeverQorn) {
  TempDir dir{"kill"};
  TOtherToolsExecutor executor{nullptr, [] { return false; }};
  TActionTarget target(dir / "target.log", {});
  ASSERT_TRUE(target.Started());
  ASSERT_TRUE(BringToFront(target.Window()));
  EXPECT_EQ(Execute(executor, 4), L"");
  EXPECT_EQ(target.process().wait(20s), 4) << "ended with exit code 4";

  TForm* own = CreateFormNew<TForm>(Application);
  own->SetCaption(L"Qorn in front");
  own->SetBounds(100, 100, 300, 200);
  own->Show();
  ASSERT_TRUE(BringToFront(own->GetHandle()));
  EXPECT_NE(Execute(executor, 4), L"") << "the refusal is told";
  Pump(100ms);
  EXPECT_TRUE(IsWindow(own->GetHandle())) << "still alive";
  delete own;
}

struct TRecordingPower final : ISystemPower {
  std::vector<std::string> calls;
  void MonitorPower(std::uintptr_t, int) override { calls.push_back("monitor"); }
  void SetExecutionState(std::uint32_t) override { calls.push_back("state"); }
  bool EndSession(std::uint32_t) override {
    calls.push_back("end session");
    return true;
  }
  bool SetPowerState(bool, bool) override {
    calls.push_back("power state");
    return true;
  }
  void StartScreenSaver() override { calls.push_back("screen saver"); }
  void DisableMouse(bool) override { calls.push_back("mouse"); }
  void LockWorkstation() override { calls.push_back("lock"); }
  bool EmptyRecycleBin() override {
    calls.push_back("recycle bin " +
                    std::string(GetCurrentThreadId() == mainThread ? "on the main thread" : "off the main thread"));
    return true;
  }
  DWORD mainThread = GetCurrentThreadId();
};

TEST(OtherToolsRun, LockAndTheRecycleBinGoOnlyThroughTheMachinesSeam) {
  TRecordingPower power;
  SetSystemPower(&power);
  {
    TOtherToolsExecutor executor{nullptr, [] { return false; }, [] { return Now(); },
                                 [&] { power.calls.push_back("modifiers released"); }};
    Execute(executor, 1);
    Execute(executor, 9);
    EXPECT_TRUE(executor.WaitIdle(10s));
  }
  SetSystemPower(nullptr);
  EXPECT_EQ(power.calls, (std::vector<std::string>{"modifiers released", "lock", "recycle bin off the main thread"}));
}

struct TRecordingDisplays final : IOnScreenDisplays {
  std::vector<std::wstring> shown;
  void ShowText(std::uint8_t kind, const std::wstring& text, int) override {
    shown.push_back(L"text " + std::to_wstring(kind) + L" " + text);
  }
  void ShowVolume(int) override {}
  void ShowMute(std::uint8_t) override {}
  void ShowInfo(const std::wstring&, const std::wstring&, bool, const std::wstring&, std::uint8_t,
                std::int32_t) override {}
  void CloseInfo() override {}
  void ShowPopup(const std::wstring& caption, const std::wstring&, const std::wstring&, const std::wstring& text,
                 std::uint8_t, std::uint8_t) override {
    shown.push_back(L"popup " + caption + L": " + text);
  }
  void ShowPopupTrack(const std::wstring&, const std::wstring&, const std::wstring&, const std::wstring&,
                      std::uint8_t) override {}
  void ShowPopupVolume(std::uint8_t, std::int32_t) override {}
  // What the user chose, as the displays answer it.
  Displays::TDisplayChoices choices;
  Displays::TDisplayChoices Choices() const override { return choices; }
};

TEST(OtherToolsRun, TheDateAndTimeShowInTheChosenDisplayUnlessAFullScreenProgramIsInFront) {
  TRecordingDisplays displays;
  SetOnScreenDisplays(&displays);
  bool fullScreen = false;
  TOtherToolsExecutor executor{nullptr, [&] { return fullScreen; }, Noon};
  const std::string params = "formattime:dd.mm.yyyy hh:nn:ss;formattime|";
  displays.choices.TextInPlaceOfPopup = true;
  Execute(executor, 2, params);
  displays.choices.TextInPlaceOfPopup = false;
  Execute(executor, 2, params);
  fullScreen = true;
  Execute(executor, 2, params);
  SetOnScreenDisplays(nullptr);
  EXPECT_EQ(displays.shown,
            (std::vector<std::wstring>{L"text 2 12.12.2026 12:05:09", L"popup Date and time: 12.12.2026 12:05:09"}));
}

// Without a format of its own the key writes the date and the time as the user's
// locale does, as the popup's test and its date and time do: one way on one screen.
TEST(OtherToolsRun, WithoutAFormatTheDateAndTimeFollowTheUsersLocale) {
  TRecordingDisplays displays;
  SetOnScreenDisplays(&displays);
  TOtherToolsExecutor executor{nullptr, [] { return false; }, Noon};
  displays.choices.TextInPlaceOfPopup = true;
  Execute(executor, 2, "");
  Execute(executor, 2, "formattime:" + std::string(DefaultTimeFormat) + ";formattime|");
  SetOnScreenDisplays(nullptr);
  const std::wstring day = FormatSettings().LongDayNames[static_cast<std::size_t>(DayOfWeek(Noon()) - 1)];
  const std::wstring shown = L"text 2 " + DateToStr(Noon()) + L" " + day + L" " + TimeToStr(Noon());
  EXPECT_EQ(displays.shown, (std::vector<std::wstring>{shown, shown}));
}

}  // namespace

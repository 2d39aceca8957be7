// The quick-macro executor: its presses against a recording recorder (what each
// press asks of it, whether a file is there), then with the real macro recorder,
// owned by a form as the main window owns it, its hooks driven by hand as the
// system would (wine installs journal hooks but never calls them), and the file
// "macros\quick.mcr" of a temporary settings folder read back.
// ctest-lock: desktop_input
#include <gtest/gtest.h>

#include "actions/ActionServices.h"
#include "actions/macros/MacrosAction.h"
#include "actions/tests/RecordingNotices.h"
#include "displays/OnScreenDisplays.h"
#include "services/MacroRecorder.h"
#include "testing/PumpApplication.h"
#include "testing/RecordedMessages.h"
#include "testing/TempDir.h"
#include "vcl/Dialogs.h"
#include "vcl/Forms.h"
#include "vcl/StringList.h"

#include <chrono>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

using namespace Actions;

namespace Actions {
std::unique_ptr<IActionExecutor> MakeQuickMacrosExecutor(const TActionServices& services);
}

namespace {

using namespace std::chrono_literals;
using qorn::testing::TempDir;

struct TCalls {
  std::vector<std::string> log;
  bool recording = false;
  int made = 0;
};

class TFakeRecorder : public IQuickMacroRecorder {
 public:
  explicit TFakeRecorder(TCalls& calls) : calls_(calls) {}
  bool Recording() const override { return calls_.recording; }
  void StartRecording(const std::filesystem::path& file, bool moves) override {
    calls_.log.push_back("record " + file.filename().string() + (moves ? " moves" : ""));
    calls_.recording = true;
  }
  void StopRecording() override {
    calls_.log.push_back("stop");
    calls_.recording = false;
  }
  void StartPlayback(const std::filesystem::path& file, bool withDelays) override {
    calls_.log.push_back("play " + file.filename().string() + (withDelays ? " delays" : " fast"));
  }

 private:
  TCalls& calls_;
};

void Press(IActionExecutor& executor, TMacrosCode code, const std::string& params) {
  TActionContext context{params, {}};
  executor.Execute(static_cast<int>(code), 0, context);
}

TEST(QuickMacros, EachPressAsksTheRecorder) {
  TempDir dir{"macros"};
  TCalls calls;
  TQuickMacrosExecutor executor(
      [&] {
        ++calls.made;
        return std::make_unique<TFakeRecorder>(calls);
      },
      [&] { return dir.path(); });
  const auto file = dir.path() / "macros" / "quick.mcr";

  // No file yet: playing does nothing, and needs no recorder.
  Press(executor, TMacrosCode::Play, "01");
  EXPECT_TRUE(calls.log.empty());
  EXPECT_EQ(calls.made, 0);

  Press(executor, TMacrosCode::Record, "10");
  EXPECT_TRUE(std::filesystem::is_directory(file.parent_path())) << "the folder is there for the file";
  Press(executor, TMacrosCode::Record, "10");
  EXPECT_EQ(calls.log, (std::vector<std::string>{"record quick.mcr moves", "stop"}));

  // The recorder ended the recording itself (Ctrl+Break): the next press records anew.
  Press(executor, TMacrosCode::Record, "");
  calls.recording = false;
  Press(executor, TMacrosCode::Record, "");
  EXPECT_EQ(calls.log.back(), "record quick.mcr");

  // Playing while recording stops (and so saves) first; the file is what plays.
  std::ofstream(file) << "MessageCount=1\r\n";
  calls.log.clear();
  Press(executor, TMacrosCode::Play, "00");
  Press(executor, TMacrosCode::Play, "01");
  EXPECT_EQ(calls.log, (std::vector<std::string>{"stop", "play quick.mcr fast", "play quick.mcr delays"}));
  EXPECT_EQ(calls.made, 1) << "one recorder for the run";

  // Other codes of the range do nothing.
  calls.log.clear();
  Press(executor, static_cast<TMacrosCode>(3), "11");
  EXPECT_TRUE(calls.log.empty());
}

// What the system would hand the record hook.
void Record(UINT message, UINT paramL, UINT paramH, DWORD time) {
  EVENTMSG m{message, paramL, paramH, time, nullptr};
  TMacroRecorder::RecordHook(HC_ACTION, 0, reinterpret_cast<LPARAM>(&m));
}

std::vector<std::wstring> FileLines(const std::filesystem::path& file) {
  TStringList l;
  l.LoadFromFile(file.wstring());
  std::vector<std::wstring> lines;
  for (int i = 0; i < l.Count(); ++i) lines.push_back(l.Strings(i));
  return lines;
}

class QuickMacrosWithTheRecorder : public ::testing::Test {
 protected:
  void SetUp() override {
    mainWindow = std::make_unique<TForm>(nullptr);
    TActionServices services;
    services.MainWindow = reinterpret_cast<std::uintptr_t>(mainWindow->GetHandle());
    services.SettingsFolder = [this] { return dir.path(); };
    executor = MakeQuickMacrosExecutor(services);
  }
  void TearDown() override {
    mainWindow.reset();
    executor.reset();
    EXPECT_FALSE(TMacroRecorder::HookInstalled()) << "a journal hook left";
  }
  // The recorder the executor made, found among the main window's components.
  TMacroRecorder* Recorder() const {
    for (int i = 0; i < mainWindow->ComponentCount(); ++i)
      if (auto* r = dynamic_cast<TMacroRecorder*>(mainWindow->Components(i))) return r;
    return nullptr;
  }
  // Plays through the playback hook as the system would, until the recorder ends.
  std::vector<std::pair<EVENTMSG, LRESULT>> PlayAll() {
    std::vector<std::pair<EVENTMSG, LRESULT>> played;
    for (int guard = 0; Recorder()->Playing() && guard < 100; ++guard) {
      EVENTMSG m{};
      const LRESULT wait = TMacroRecorder::PlaybackHook(HC_GETNEXT, 0, reinterpret_cast<LPARAM>(&m));
      played.push_back({m, wait});
      TMacroRecorder::PlaybackHook(HC_SKIP, 0, 0);
    }
    return played;
  }
  std::filesystem::path File() const { return dir.path() / "macros" / "quick.mcr"; }

  TempDir dir{"quickmacro"};
  qorn::testing::TRecordedMessages shown;
  TDialogServiceOverride answer{shown};
  std::unique_ptr<TForm> mainWindow;
  std::unique_ptr<IActionExecutor> executor;
};

TEST_F(QuickMacrosWithTheRecorder, RecordStopThenPlayTheFile) {
  Press(*executor, TMacrosCode::Record, "00");
  ASSERT_NE(Recorder(), nullptr) << "the recorder belongs to the main window";
  ASSERT_TRUE(Recorder()->Recording()) << ::testing::PrintToString(shown.texts);
  Record(WM_KEYDOWN, 4177, 1, 1000);
  Record(WM_MOUSEMOVE, 10, 20, 1010);  // moves left out
  Record(WM_KEYUP, 4177, 1, 1100);
  Press(*executor, TMacrosCode::Record, "00");
  EXPECT_FALSE(TMacroRecorder::HookInstalled());
  EXPECT_EQ(FileLines(File()),
            (std::vector<std::wstring>{L"MessageCount=2", L"KEYDOWN=256,ParamL=q,ParamH=1,Time=0,hwnd=0",
                                       L"KEYUP=257,ParamL=q,ParamH=1,Time=100,hwnd=0"}));

  // A second recording replaces the file with what it took.
  Press(*executor, TMacrosCode::Record, "00");
  Record(WM_KEYDOWN, 4439, 1, 5000);
  Press(*executor, TMacrosCode::Record, "00");
  EXPECT_EQ(FileLines(File()),
            (std::vector<std::wstring>{L"MessageCount=1", L"KEYDOWN=256,ParamL=w,ParamH=1,Time=0,hwnd=0"}));

  Press(*executor, TMacrosCode::Play, "00");
  // The file is read beside the window, which has gone back to its loop meanwhile.
  EXPECT_FALSE(Recorder()->Playing());
  ASSERT_TRUE(PumpUntil([&] { return Recorder()->Playing(); }, 30s));
  const auto played = PlayAll();
  ASSERT_EQ(played.size(), 1u);
  EXPECT_EQ(played[0].first.paramL, 4439u);
  EXPECT_TRUE(shown.texts.empty()) << ::testing::PrintToString(shown.texts);
}

TEST_F(QuickMacrosWithTheRecorder, CtrlBreakEndsARecordingAndTheNextPressStartsAnother) {
  Press(*executor, TMacrosCode::Record, "00");
  Record(WM_KEYDOWN, 4177, 1, 0);
  Record(WM_KEYDOWN, 0x4603, 1, 10);  // Ctrl+Break
  Application->ProcessMessages();     // the file is written once the hook has returned
  EXPECT_FALSE(Recorder()->Recording());
  EXPECT_EQ(FileLines(File()).size(), 2u);
  Press(*executor, TMacrosCode::Record, "00");
  EXPECT_TRUE(Recorder()->Recording()) << "a new recording, not a stop of the ended one";
  Press(*executor, TMacrosCode::Record, "00");
  EXPECT_FALSE(Recorder()->Recording());
}

TEST_F(QuickMacrosWithTheRecorder, PlayingWhileRecordingSavesThenPlaysMovesAtOnce) {
  // "10": moves recorded; no delays when played.
  Press(*executor, TMacrosCode::Record, "10");
  Record(WM_MOUSEMOVE, 30, 40, 2000);
  Record(WM_LBUTTONDOWN, 30, 40, 3500);
  Press(*executor, TMacrosCode::Play, "10");
  EXPECT_FALSE(Recorder()->Recording());
  const auto lines = FileLines(File());
  ASSERT_EQ(lines.size(), 3u);
  EXPECT_EQ(lines[1].rfind(L"MOUSEMOVE=512,", 0), 0u) << lines[1];
  ASSERT_TRUE(PumpUntil([&] { return Recorder()->Playing(); }, 30s));
  const auto played = PlayAll();
  ASSERT_EQ(played.size(), 2u);
  EXPECT_EQ(played[0].first.message, static_cast<UINT>(WM_MOUSEMOVE));
  EXPECT_EQ(played[1].first.message, static_cast<UINT>(WM_LBUTTONDOWN));
  EXPECT_EQ(played[1].second, 0) << "fast: no wait for the 1500 ms recorded";
}

TEST_F(QuickMacrosWithTheRecorder, AFileNoRecordingCouldMakePlaysNothingAndTheNextPlayStillWorks) {
  std::filesystem::create_directories(File().parent_path());
  { std::ofstream(File(), std::ios::binary) << "MessageCount=1\r\n"; }
  std::filesystem::resize_file(File(), 50u << 20);  // the rest zero bytes
  Press(*executor, TMacrosCode::Play, "00");
  Press(*executor, TMacrosCode::Play, "00");  // while the first is read: nothing more
  // The refusal is the worker's; a good file afterwards plays once it is read.
  { std::ofstream(File(), std::ios::binary | std::ios::trunc) << "MessageCount=1\r\nKEYDOWN=256,ParamL=q,ParamH=1,Time=0,hwnd=0\r\n"; }
  // Pressed again until it plays: a press while a read is under way does nothing,
  // and none comes once it plays.
  ASSERT_TRUE(PumpUntil(
      [&] {
        if (Recorder() && Recorder()->Playing()) return true;
        Press(*executor, TMacrosCode::Play, "00");
        return false;
      },
      30s));
  EXPECT_EQ(PlayAll().size(), 1u);
}

// Whether or not the key's notice shows, a file that cannot be played is told.
TEST_F(QuickMacrosWithTheRecorder, AFileThatCannotBePlayedIsTold) {
  qorn::testing::TRecordingNotices notices;
  SetOnScreenDisplays(&notices);
  std::filesystem::create_directories(File().parent_path());
  { std::ofstream(File(), std::ios::binary) << "MessageCount=many\r\nKEYDOWN=256,ParamL=q,ParamH=1,Time=0,hwnd=0\r\n"; }
  Press(*executor, TMacrosCode::Play, "00");
  EXPECT_TRUE(PumpUntil([&] { return !notices.texts.empty(); }, 30s)) << "the refusal was not told";
  SetOnScreenDisplays(nullptr);
  EXPECT_EQ(notices.texts, std::vector<std::wstring>{L"5 The macro file could not be played: " + File().wstring()});
  EXPECT_FALSE(Recorder()->Playing());
}

TEST_F(QuickMacrosWithTheRecorder, APlayWithoutAFileDoesNothing) {
  Press(*executor, TMacrosCode::Play, "01");
  EXPECT_EQ(Recorder(), nullptr) << "no recorder made for nothing";
  EXPECT_FALSE(std::filesystem::exists(File()));
}

TEST_F(QuickMacrosWithTheRecorder, AFreedMainWindowTakesTheRecorderAndThePressesDoNothing) {
  Press(*executor, TMacrosCode::Record, "00");
  ASSERT_TRUE(TMacroRecorder::HookInstalled());
  mainWindow.reset();  // the recorder goes with it and ends its recording
  EXPECT_FALSE(TMacroRecorder::HookInstalled());
  Press(*executor, TMacrosCode::Record, "00");
  Press(*executor, TMacrosCode::Play, "00");
  Pump(200ms);  // a read under way finds no recorder
  EXPECT_FALSE(TMacroRecorder::HookInstalled());
}

}  // namespace

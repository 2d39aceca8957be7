// The profile manager page on the keys page, over the real program
// (TProfilePageHost): a profile bound to a program there is the one the key road
// runs while that program is in front, whatever letter case the user chose the
// program in; that profile edited and saved on the page, or read again with all the
// others, runs as saved at the next key, though its program never left the front.
// ctest-lock: keyboard
// ctest-lock: desktop_input
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "core/mainwindow/FrameProfile.h"
#include "core/mainwindow/ProfilePageHost.h"
#include "core/mainwindow/tests/KeysFrameStand.h"
#include "core/settings/SettingsFolder.h"
#include "core/settings/tests/SettingsTestSupport.h"
#include "testing/FrontWindow.h"
#include "testing/PumpApplication.h"
#include "core/program/tests/FirstRunAnswers.h"
#include "testing/TempDir.h"
#include "testing/WinTesting.h"

namespace {
namespace fs = std::filesystem;
using namespace std::chrono_literals;

struct TRecordingWindows final : IActionExecutor {
  std::vector<std::string> params;
  void Execute(int, int, TActionContext& context) override { params.push_back(context.Params); }
};

TKeyRecord F13Runs(const std::string& what) {
  TKeyRecord r;
  r.Name = "F13";
  r.Vk = VK_F13;
  r.Code2 = 0x64;
  r.Msg = KeyMsgDown;
  r.Modifiers = NoModifiers;
  r.ActionCode = 81;
  r.Params = what;
  return r;
}

// The profiles as a user left them: "everywhere" active, "tester" another global one,
// or the profile of the program of that path.
void WriteProfiles(const fs::path& folder, const std::string& testerKind = "-") {
  TKeyTable live, perProgram, edit;
  TProfileState state;
  TFakeKeyList keys;
  TRecordingReporter reporter;
  TProfileStore store(folder, {live, perProgram, edit}, state, keys, reporter);
  fs::create_directories(folder / "profiles");
  edit.Add(F13Runs("tester"));
  ASSERT_TRUE(store.savepfl("tester", testerKind, 2));
  edit.Clear();
  edit.Add(F13Runs("everywhere"));
  ASSERT_TRUE(store.savepfl("everywhere", "-", 2));
  ASSERT_TRUE(store.saveprofilesbd());
}

struct FrameProfileKeys : ::testing::Test {
  qorn::testing::TempDir dir{"frameprofilekeys"};
  // A first run offers the plug-ins of the program folder (the test's own).
  qorn::testing::TFirstRunAnswerer choosers{qorn::testing::TFirstRunAnswerer::TThisProcess{}};
  std::unique_ptr<TQornProgram> program;  // outlives its window
  std::unique_ptr<qorn::testing::TKeysFrameStand> window;
  TRecordingWindows windowsActions;
  std::string testerKind = "-";

  void SetUp() override {
    ProfileState = TProfileState{};
    WriteProfiles(dir.path(), testerKind);
    SettingsFolder = FolderText(dir.path());
    program = std::make_unique<TQornProgram>();  // a fresh program for each window
    window = std::make_unique<qorn::testing::TKeysFrameStand>(*program);
    program->Executors().Set(TActionFamily::Windows, &windowsActions);
  }
  void TearDown() override {
    window.reset();
    program.reset();
    SettingsFolder.clear();
    ProfileState = TProfileState{};
  }
  // F13 pressed with this program in front; what its binding ran.
  std::string PressF13() {
    windowsActions.params.clear();
    program->Engine().KeyCallback(VK_F13, 0x64, 0, KeyMsgDown);
    program->Engine().KeyCallback(VK_F13, 0x64, 0, KeyMsgUp);
    PumpUntil([&] { return !windowsActions.params.empty(); }, 5s);
    return windowsActions.params.empty() ? std::string("nothing") : windowsActions.params.back();
  }
};

TEST_F(FrameProfileKeys, AProfileBoundOnThePageRunsWhileItsProgramIsInFront) {
  // A window of this program, in front with the keyboard.
  qorn::testing::TFrontWindow front;
  ASSERT_TRUE(front.Activate());
  ASSERT_EQ(ProfileState.ActiveGlobalProfile, "everywhere");
  EXPECT_EQ(PressF13(), "everywhere");

  int closed = 0;
  TProfilePageHost host(program->PageServices(), {}, [&] { ++closed; });
  TFrameProfile* frame = CreateFrame<TFrameProfile>(&window->Window());
  frame->Attach(host);
  frame->SetParent(&window->Window());
  frame->FillTable();
  // This test program, chosen as the user might type it: upper case, short of nothing.
  wchar_t self[MAX_PATH] = {};
  GetModuleFileNameW(nullptr, self, MAX_PATH);
  std::wstring typed = self;
  CharUpperBuffW(typed.data(), static_cast<DWORD>(typed.size()));
  TListItems* rows = frame->pfltable->GetItems();
  for (int i = 0; i < rows->Count(); ++i)
    if (rows->Item(i)->GetCaption() == L"tester") frame->pfltable->SetItemIndex(i);
  Pump(10ms);
  ASSERT_EQ(frame->SelectedProfile(), "tester");
  frame->B_SetToApp->Click();
  frame->VyButtonEdit1->SetText(typed);
  frame->B_Close->Click();
  EXPECT_TRUE(PumpUntil([&] { return closed == 1; }));
  EXPECT_NE(program->ProfileStore().getprofiletipe("tester"), "-");

  ASSERT_TRUE(front.Activate());
  EXPECT_EQ(PressF13(), "tester") << "the program's own profile";
  delete frame;
}
struct FrameProfileKeysOfThisProgram : FrameProfileKeys {
  FrameProfileKeysOfThisProgram() { testerKind = qorn::testing::ThisProgramPath(); }
};

TEST_F(FrameProfileKeysOfThisProgram, ItsProfileSavedOnThePageOrReadAgainRunsAtOnceWhileItStaysInFront) {
  ASSERT_FALSE(testerKind.empty());
  qorn::testing::TFrontWindow front;
  ASSERT_TRUE(front.Activate());
  EXPECT_EQ(PressF13(), "tester");

  // The program's profile taken into the key list and its binding changed there.
  TProfilePageHost host(program->PageServices(), {}, {});
  std::unique_ptr<TFrameProfile> frame(CreateFrame<TFrameProfile>(&window->Window()));
  frame->Attach(host);
  frame->SetParent(&window->Window());
  frame->FillTable();
  TListItems* rows = frame->pfltable->GetItems();
  for (int i = 0; i < rows->Count(); ++i)
    if (rows->Item(i)->GetCaption() == L"tester") frame->pfltable->SetItemIndex(i);
  Pump(10ms);
  ASSERT_EQ(frame->SelectedProfile(), "tester");
  frame->B_Edit->Click();
  ASSERT_EQ(ProfileState.EditedProfile, "tester");
  window->Frame->keys->SetItemIndex(0);
  window->Frame->keysClick(window->Frame->keys);
  program->Bindings().SetParams("tester, edited");
  ASSERT_EQ(ProfileModified, 1);
  ASSERT_TRUE(front.Activate());
  EXPECT_EQ(PressF13(), "tester") << "nothing runs before it is saved";

  frame->B_SaveClick(nullptr);
  EXPECT_EQ(ProfileModified, 0);
  ASSERT_TRUE(front.Activate());
  EXPECT_EQ(PressF13(), "tester, edited") << "saved on the profile page";

  // Every profile read again from the files (an imported archive): the program in
  // front still has its own.
  program->LoadKeys();
  EXPECT_EQ(PressF13(), "tester, edited") << "read again";
}

}  // namespace

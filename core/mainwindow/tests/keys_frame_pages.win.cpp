// The keys page alone, as the user meets its pages: the selected binding's action
// page is there again once the table, the profile page or the history page is
// closed, and the arrow keys walk the key list without the focus leaving it for
// the page each binding opens. In both shipped languages.
// ctest-lock: desktop_input
#include <gtest/gtest.h>

#include "vcl/Win.h"

#include <chrono>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>

#include "core/mainwindow/ActionPages.h"
#include "core/mainwindow/KeysFrame.h"
#include "core/mainwindow/tests/KeysFrameStand.h"
#include "core/mainwindow/tests/KeysPageDriver.h"
#include "core/settings/Profiles.h"
#include "core/settings/SettingsFolder.h"
#include "model/Settings.h"
#include "testing/PumpApplication.h"
#include "testing/RecordedMessages.h"
#include "testing/TempDir.h"
#include "testing/WinTesting.h"

namespace {

using namespace std::chrono_literals;

struct KeysFramePages : ::testing::TestWithParam<const wchar_t*>, qorn::testing::TKeysPageDriver {
  qorn::testing::TempDir dir{"keyspages"};
  qorn::testing::TRecordedMessages boxes;
  TDialogServiceOverride boxesOverride{boxes};
  std::unique_ptr<TQornProgram> program;  // outlives its window
  std::unique_ptr<qorn::testing::TKeysFrameStand> window;

  void SetUp() override {
    SettingsFolder = FolderText(dir.path());
    program = std::make_unique<TQornProgram>();
    window = std::make_unique<qorn::testing::TKeysFrameStand>(*program);
    Drive(*window->Frame, window->InputDialog(), program->Engine());
    program->Language() = TLanguage(std::filesystem::path(QORN_SOURCE_DIR) / "data" / "lang");
    ASSERT_TRUE(program->Language().SetLanguage(GetParam()));
    keysPage->Translate();
  }
  void TearDown() override {
    StopDriving();
    window.reset();
    program.reset();
    SettingsFolder.clear();
    ProfileState = TProfileState{};
  }
  // Keys bound to the documents, tools and volume pages, the first one selected.
  void AddBoundKeys() {
    AddKey(VK_F13, L"Docs");
    AddKey(VK_F14, L"Tools");
    AddKey(VK_F15, L"Volume");
    ASSERT_EQ(Lines(), 3);
    for (auto [line, code] : {std::pair{0, 110}, std::pair{1, 105}, std::pair{2, 21}})
      program->EditList().Slots[static_cast<std::size_t>(line)].ActionCode = static_cast<std::uint8_t>(code);
    Select(0);
    ASSERT_EQ(keysPage->CurrentPage, 27);
  }
};

TEST_P(KeysFramePages, TheSelectedBindingsPageComesBackWhenTheTableAProfileOrTheHistoryCloses) {
  AddBoundKeys();
  keysPage->MainActnSave->Click();  // the table shows the saved, active profile
  struct Cover {
    const char* name;
    std::function<void()> open, close;
  };
  const Cover covers[] = {
      {"table",
       [&] {
         keysPage->MainActnList->Click();
         // Its row of the selected key clicked: the key list selects it again.
         keysPage->GridView1->GetItems()->Item(0)->SetSelected(true);
         keysPage->GridView1Click(keysPage->GridView1);
       },
       [&] { keysPage->MainActnList->Click(); }},
      {"profiles", [&] { keysPage->MainActnProfile->Click(); },
       [&] {
         keysPage->Pages().ProfileFrame()->B_Close->Click();
         PumpUntil([&] { return keysPage->CurrentPage != ProfilePageCode; }, 5s);
       }},
      {"history", [&] { keysPage->FlatSpeedButton1->Click(); },
       [&] { keysPage->Pages().HistoryFrame()->CloseHistory->Click(); }},
  };
  for (const Cover& cover : covers) {
    SCOPED_TRACE(cover.name);
    cover.open();
    Pump(50ms);
    cover.close();
    EXPECT_EQ(keysPage->CurrentPage, 27) << "the documents page of the selected key";
    EXPECT_EQ(PageWindows(), 1);
    EXPECT_TRUE(Item(1, 6)->GetSelected()) << "its item in the group bar";
    // What the user sees in the middle of the panel: a window of the page (a window
    // of another test may cover it a moment: asked again until it is gone).
    const auto pageShown = [&] {
      RECT r{};
      GetWindowRect(keysPage->FlatPanel1->GetHandle(), &r);
      HWND there = WindowFromPoint(POINT{(r.left + r.right) / 2, (r.top + r.bottom) / 2});
      HWND page = keysPage->Pages().ActionFrame() ? keysPage->Pages().ActionFrame()->GetHandle() : nullptr;
      return page && (there == page || IsChild(page, there));
    };
    qorn::testing::BringToFront(window->Window().GetHandle());
    EXPECT_TRUE(PumpUntil(pageShown, 5s)) << "the panel is empty";
  }
  EXPECT_TRUE(qorn::testing::SaveWindowShot(
      window->Window().GetHandle(),
      qorn::testing::ScreenshotDir() / ("keys_page_back_" + StringToAnsi(GetParam()) + ".png")));
}

TEST_P(KeysFramePages, ArrowKeysWalkTheListWhileEachBindingsPageOpens) {
  AddBoundKeys();
  HWND list = keysPage->keys->GetHandle();
  ASSERT_TRUE(qorn::testing::BringToFrontWithFocus(window->Window().GetHandle()));
  SetFocus(list);
  ASSERT_EQ(GetFocus(), list) << qorn::testing::WindowDescription(GetFocus());
  // Each key goes where the keyboard's keys go: to the control with the window's
  // focus (the one the window gives it back to, should a window of another test
  // take the front for a moment).
  TForm& form = window->Window();
  const auto focused = [&] { return form.GetActiveControl() ? form.GetActiveControl()->GetHandle() : GetFocus(); };
  const auto press = [&](UINT vk) {
    HWND focus = focused();
    SendMessageW(focus, WM_KEYDOWN, vk, 1);
    SendMessageW(focus, WM_KEYUP, vk, 0xC0000001);
    Pump(20ms);
  };
  struct Step {
    UINT vk;
    int line, page;
  };
  for (const Step& step : {Step{VK_DOWN, 1, 26}, Step{VK_DOWN, 2, 12}, Step{VK_UP, 1, 26}, Step{VK_HOME, 0, 27}}) {
    SCOPED_TRACE(step.line);
    press(step.vk);
    EXPECT_EQ(keysPage->keys->GetItemIndex(), step.line);
    EXPECT_EQ(keysPage->CurrentPage, step.page) << "the page of the binding the keys selected";
    EXPECT_EQ(focused(), list) << "the focus left the key list for " << qorn::testing::WindowDescription(focused());
  }
  // An item of the group bar is the page the user asked for: the keys go there.
  Item(0, 0)->Click();
  const HWND focus = focused();
  HWND page = keysPage->Pages().ActionFrame()->GetHandle();
  EXPECT_TRUE(focus == page || IsChild(page, focus));
}

// The first save of a profile made on the profile page makes it the active global
// profile: the keys of every program change, and the key list's Save says so. The
// first run's first save and a later save of the same profile change nothing that ran.
TEST_P(KeysFramePages, TheSaveThatMakesACreatedProfileActiveSaysSo) {
  AddKey(VK_F13, L"First");
  keysPage->MainActnSave->Click();
  EXPECT_EQ(ProfileState.ActiveGlobalProfile, "firstrun");
  EXPECT_TRUE(boxes.texts.empty()) << StringToUtf8(boxes.texts.front());

  // As Create leaves it: a new name in the key list, nothing written yet.
  ProfileState.EditedProfile = "evening";
  AddKey(VK_F14, L"Second");
  keysPage->MainActnSave->Click();
  EXPECT_EQ(ProfileState.ActiveGlobalProfile, "evening");
  ASSERT_EQ(boxes.texts.size(), 1u);
  std::wstring told = program->Language().GetLngMessage(L"ProfileMadeActive");
  told.replace(told.find(L"%n"), 2, L"evening");
  EXPECT_EQ(boxes.texts[0], told);

  AddKey(VK_F15, L"Third");
  keysPage->MainActnSave->Click();
  EXPECT_EQ(boxes.texts.size(), 1u) << "a later save made nothing active";
}

INSTANTIATE_TEST_SUITE_P(Languages, KeysFramePages, ::testing::Values(L"English", L"Russian"),
                         [](const auto& info) { return StringToAnsi(info.param); });

}  // namespace

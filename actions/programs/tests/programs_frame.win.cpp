// The programs settings page on a form, over the real binding access of an edit
// list and a live table: what it shows without writing, the plain form converted
// once, what each control stores as the executor reads it, and the running
// programs in the edit's menu.
// ctest-lock: desktop_input
#include <gtest/gtest.h>

#include "actions/tests/ActionFrameTest.h"

#include <filesystem>
#include <string>

#include "actions/programs/ProgramsCommand.h"
#include "actions/programs/ProgramsFrame.h"
#include "core/keys/BindingAccess.h"
#include "core/language/Language.h"
#include "core/language/LanguageTranslate.h"
#include "core/settings/tests/SettingsTestSupport.h"
#include "services/ProcessList.h"
#include "testing/PumpApplication.h"
#include "testing/TempDir.h"
#include "testing/WinTesting.h"
#include "vcl/Forms.h"

using namespace Actions;

namespace {

using namespace std::chrono_literals;
using qorn::testing::WaitFor;

const std::filesystem::path MarkerProgram = std::filesystem::path(QORN_BINARY_DIR) / "bin" / "programs_marker.exe";

void ClickRadio(TControl* radio) {
  const LPARAM at = MAKELPARAM(6, radio->GetHeight() / 2);
  SendMessageW(static_cast<TWinControl*>(radio)->GetHandle(), WM_LBUTTONDOWN, MK_LBUTTON, at);
  SendMessageW(static_cast<TWinControl*>(radio)->GetHandle(), WM_LBUTTONUP, 0, at);
}

void Type(TWinControl* edit, const std::wstring& text) {
  SendMessageW(edit->GetHandle(), EM_SETSEL, 0, -1);
  SendMessageW(edit->GetHandle(), EM_REPLACESEL, TRUE, reinterpret_cast<LPARAM>(text.c_str()));
}

class ProgramsFrame : public ::testing::Test, public TPageBindings {
 protected:
  void SetUp() override {
    Bind({{51, "exectype:4;exectype|exefile:c:\\x.exe;exefile|"}, {78, "http://example.org/"}});
    form = ShowPageForm(L"");
    ASSERT_NE(form, nullptr);
  }
  void TearDown() override {
    delete form;
    Pump(10ms);
  }
  TProgramsFrame* Open() {
    delete frame;
    frame = CreateFrame<TProgramsFrame>(form);
    frame->SetParent(form);
    frame->SetAlign(alClient);
    frame->Attach(access);
    frame->check();
    Pump(10ms);
    return frame;
  }
  int CheckedRadio() const {
    Flat::TFlatRadioButton* r[] = {frame->FlatRadioButton1, frame->FlatRadioButton2, frame->FlatRadioButton3,
                                   frame->FlatRadioButton4, frame->FlatRadioButton5, frame->FlatRadioButton6,
                                   frame->FlatRadioButton7, frame->FlatRadioButton8, frame->FlatRadioButton9};
    for (int i = 0; i < 9; ++i)
      if (r[i]->GetChecked()) return 51 + i;
    return 0;
  }

  TForm* form = nullptr;
  TProgramsFrame* frame = nullptr;
};

TEST_F(ProgramsFrame, ShowsATaggedBindingWithoutWritingIt) {
  struct Case {
    int code;
    const char* params;
    int mode;  // the list's index
    const wchar_t* command;
    int standard, applet;
    bool switchChecked, switchEnabled;
  } cases[] = {
      {51, "exectype:1;exectype|exefile:\"C:\\a b\\x.exe\" -q;exefile|switchtoloaded:1;switchtoloaded|", 0,
       L"\"C:\\a b\\x.exe\" -q", -1, -1, true, true},
      {54, "exectype:2;exectype|execombo:2;execombo|", 1, L"", 2, -1, false, true},
      {55, "exectype:3;exectype|execombo:8;execombo|", 2, L"", -1, 8, false, false},
      // A mode that is no number reads as normal, as the executor reads it.
      {51, "exectype:x;exectype|exefile:notepad.exe;exefile|", 3, L"notepad.exe", -1, -1, false, true},
      {59, "exectype:4;exectype|", 3, L"", -1, -1, false, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.params);
    SetBinding(static_cast<std::uint8_t>(c.code), c.params);
    Open();
    EXPECT_EQ(CheckedRadio(), c.code);
    EXPECT_EQ(frame->exetype->GetItemIndex(), c.mode);
    EXPECT_EQ(frame->exefile->GetText(), c.command);
    EXPECT_EQ(frame->exefile->GetEnabled(), c.code == 51);
    EXPECT_EQ(frame->FlatComboBox2->GetItemIndex(), c.standard);
    EXPECT_EQ(frame->FlatComboBox1->GetItemIndex(), c.applet);
    EXPECT_EQ(frame->ChB_SwitchToLoaded->GetChecked(), c.switchChecked);
    EXPECT_EQ(frame->ChB_SwitchToLoaded->GetEnabled(), c.switchEnabled);
    EXPECT_EQ(Stored(), c.params);
    EXPECT_EQ(state.ProfileModified, 0);
  }
}

TEST_F(ProgramsFrame, APlainBindingIsWrittenOnceInTheTaggedForm) {
  struct Case {
    int code;
    const char* plain;
    const char* tagged;
  } cases[] = {
      {51, "2\"C:\\x.exe\" -y", "exectype:2;exectype|exefile:\"C:\\x.exe\" -y;exefile|"},
      {54, "12", "exectype:1;exectype|execombo:2;execombo|"},
      {55, "30", "exectype:3;exectype|execombo:0;execombo|"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.plain);
    SetBinding(static_cast<std::uint8_t>(c.code), c.plain);
    const TProgramsParams before = ReadProgramsParams(c.plain);
    Open();
    EXPECT_EQ(Stored(), c.tagged);
    const TProgramsParams after = ReadProgramsParams(Stored());
    EXPECT_EQ(after.Show, before.Show);
    EXPECT_EQ(after.ListIndex, c.code == 51 ? -1 : before.ListIndex);
    if (c.code == 51) {
      EXPECT_EQ(after.Command, before.Command);
    }
    // Shown again, it stays.
    state.ProfileModified = 0;
    Open();
    EXPECT_EQ(Stored(), c.tagged);
    EXPECT_EQ(state.ProfileModified, 0);
  }
}

TEST_F(ProgramsFrame, EachControlStoresWhatTheExecutorReads) {
  Open();
  Type(frame->exefile, L"\"C:\\Tools\\a b.exe\" /x");
  ChooseItem(frame->exetype, 1);
  ClickRadio(frame->ChB_SwitchToLoaded);
  TProgramsParams p = ReadProgramsParams(Stored());
  EXPECT_EQ(p.Command, "\"C:\\Tools\\a b.exe\" /x");
  EXPECT_EQ(p.Show, ShowMinimized);
  EXPECT_TRUE(p.SwitchToLoaded);
  ClickRadio(frame->FlatRadioButton4);
  ChooseItem(frame->FlatComboBox2, 2);
  EXPECT_EQ(StoredCode(), 54);
  p = ReadProgramsParams(Stored());
  EXPECT_EQ(StandardProgramAt(p.ListIndex), "calc.exe");
  EXPECT_TRUE(p.SwitchToLoaded);
  EXPECT_FALSE(p.Command);
  // The applets take no switch: it is not written.
  ClickRadio(frame->FlatRadioButton5);
  ChooseItem(frame->FlatComboBox1, 5);
  EXPECT_EQ(StoredCode(), 55);
  p = ReadProgramsParams(Stored());
  EXPECT_EQ(ControlPanelAppletAt(p.ListIndex), "sysdm.cpl");
  EXPECT_FALSE(p.SwitchToLoaded);
  EXPECT_FALSE(frame->ChB_SwitchToLoaded->GetEnabled());
  ClickRadio(frame->FlatRadioButton9);
  EXPECT_EQ(StoredCode(), 59);
  EXPECT_EQ(Stored(), "exectype:2;exectype|");
}

TEST_F(ProgramsFrame, AnotherTypesBindingIsLeftAsItIs) {
  keyList.selected = 1;
  Open();
  EXPECT_EQ(CheckedRadio(), 0);
  ChooseItem(frame->exetype, 0);
  ClickRadio(frame->ChB_SwitchToLoaded);
  EXPECT_EQ(editList.Slots[1].ActionCode, 78);
  EXPECT_EQ(editList.Slots[1].Params.str(), "http://example.org/");
}

TEST_F(ProgramsFrame, ARunningProgramIsInTheEditsMenuAndFillsTheEdit) {
  qorn::testing::TempDir dir{"programs-frame"};
  const std::filesystem::path marker = dir / "marker.txt";
  qorn::testing::Process running(MarkerProgram, L"--marker \"" + std::filesystem::path(marker).make_preferred().wstring() +
                                                    L"\" --stay");
  ASSERT_TRUE(WaitFor([] { return FindWindowW(nullptr, L"Qorn test marker") != nullptr; }, 20s));
  Open();
  TMenuItem* found = nullptr;
  ASSERT_TRUE(WaitFor(
      [&] {
        frame->FillRunningPrograms();
        for (int i = 0; i < frame->AddExceptProgMenuTasks->Count() && !found; ++i) {
          std::wstring caption = frame->AddExceptProgMenuTasks->Items(i)->GetCaption();
          CharLowerBuffW(caption.data(), static_cast<DWORD>(caption.size()));
          if (caption.ends_with(L"\\programs_marker.exe")) found = frame->AddExceptProgMenuTasks->Items(i);
        }
        return found != nullptr;
      },
      10s))
      << "the running marker is not in the menu";
  int copies = 0;
  for (int i = 0; i < frame->AddExceptProgMenuTasks->Count(); ++i)
    copies += frame->AddExceptProgMenuTasks->Items(i)->GetCaption() == found->GetCaption();
  EXPECT_EQ(copies, 1);
  const std::wstring path = found->GetCaption();
  found->Click();
  EXPECT_EQ(frame->exefile->GetText(), L"\"" + path + L"\"");
  EXPECT_EQ(ReadProgramsParams(Stored()).Command, "\"" + StringToAnsi(path) + "\"");
  qorn::testing::WriteFileBytes(dir / "marker.txt.stop", "");
}

TEST_F(ProgramsFrame, TheFirstLetterTypedGoesBetweenQuotesAndAnEmptiedBoxStaysEmpty) {
  Open();
  const struct {
    const wchar_t* text;  // in the box when the key comes up
    WORD key;
    const wchar_t* after;
  } cases[] = {
      {L"c", 'C', L"\"c\""},        // the first letter: quoted, the caret after it
      {L"", VK_BACK, L""},          // emptied: nothing to quote
      {L"", VK_ESCAPE, L""},        // a menu closed by Esc over an empty box
      {L"\"", VK_OEM_7, L"\""},     // a quote typed first is the user's own
      {L"\"c", 'C', L"\"c"},        // typing on: left alone
      {L"ab", 'B', L"ab"},
  };
  for (const auto& c : cases) {
    Type(frame->exefile, c.text);
    SendMessageW(frame->exefile->GetHandle(), WM_KEYUP, c.key, 0xC0000001);
    EXPECT_EQ(frame->exefile->GetText(), c.after) << "\"" << StringToAnsi(c.text) << "\", key " << c.key;
  }
  Type(frame->exefile, L"c");
  SendMessageW(frame->exefile->GetHandle(), WM_KEYUP, 'C', 0xC0000001);
  EXPECT_EQ(frame->exefile->GetSelStart(), 2) << "typing goes on inside the quotes";
}

// The window modes are spelled as the Windows page spells its commands
// ("Maximize/Minimize"), on this page and on the Folders page alike.
TEST_F(ProgramsFrame, TheWindowModesAreSpelledAsTheWindowsPageSpellsItsCommands) {
  TLanguage lang(std::filesystem::path(QORN_SOURCE_DIR) / "data" / "lang");
  ASSERT_TRUE(lang.SetLanguage(L"English"));
  EXPECT_EQ(lang.GetLngString(L"FrameWnd.cb_MinMax.Item2"), L"Maximize/Minimize");
  const std::pair<const wchar_t*, const wchar_t*> modes[] = {
      {L"FrameExe.exetype.Item0", L"Maximized"},      {L"FrameExe.exetype.Item1", L"Minimized"},
      {L"FrameExe.exetype.Item2", L"Minimized, not active"}, {L"FrameFold.FlatRadioButton10", L"Maximized"},
      {L"FrameFold.FlatRadioButton11", L"Minimized"}, {L"FrameFold.FlatRadioButton12", L"Minimized, not active"}};
  for (const auto& [key, text] : modes) EXPECT_EQ(lang.GetLngString(key), text) << StringToAnsi(key);
}

TEST_F(ProgramsFrame, ThePageInEachLanguage) {
  for (const wchar_t* language : {L"English", L"Russian"}) {
    TLanguage lang(std::filesystem::path(QORN_SOURCE_DIR) / "data" / "lang");
    ASSERT_TRUE(lang.SetLanguage(language));
    // Maximized: the mode the Windows page spells alike.
    SetBinding(51, "exectype:1;exectype|exefile:\"C:\\Program Files\\Player\\player.exe\" /play;exefile|"
                   "switchtoloaded:1;switchtoloaded|");
    Open();
    TranslateComponents(lang, *frame);
    EXPECT_EQ(frame->ChB_SwitchToLoaded->GetCaption(), lang.GetLngString(L"FrameExe.ChB_SwitchToLoaded"));
    Pump(50ms);
    EXPECT_TRUE(qorn::testing::SaveWindowShot(form->GetHandle(), qorn::testing::ScreenshotDir() /
                                                                   (std::wstring(L"programs_frame_") + language + L".png")));
  }
}

}  // namespace

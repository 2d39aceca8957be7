// The windows settings page on a form, over the real binding access of an edit
// list and a live table: what it shows of a binding without writing back, what
// each control stores (and that the executor reads back what the page meant), the
// picker dragged over another program's window, and the page in both languages.
// ctest-lock: desktop_input
// ctest-serial: it presses the real mouse at a point of its window, which any other
// test's window shown there meanwhile would take.
#include <gtest/gtest.h>

#include "actions/tests/ActionFrameTest.h"

#include "actions/windows/WindowsCommand.h"
#include "actions/windows/WindowsFrame.h"
#include "actions/tests/ActionTarget.h"
#include "core/keys/BindingAccess.h"
#include "core/language/Language.h"
#include "core/language/LanguageTranslate.h"
#include "core/settings/tests/SettingsTestSupport.h"
#include "model/ActionParams.h"
#include "testing/PumpApplication.h"
#include "testing/TempDir.h"
#include "testing/WinTesting.h"
#include "vcl/Forms.h"
#include "vcl/System.h"

#include <string>

using namespace Actions;

namespace {

using namespace std::chrono_literals;
using qorn::testing::TActionTarget;
using qorn::testing::TempDir;

std::string Tagged(const std::string& name, const std::string& value) { return name + ":" + value + ";" + name + "|"; }

class WindowsFrame : public ::testing::Test, public TPageBindings {
 protected:
  void SetUp() override {
    Bind({{81, ""}, {51, "exefile:c:\\x.exe;exefile|"}});
    form = ShowPageForm(L"Windows page");
    ASSERT_NE(form, nullptr);
  }
  void TearDown() override {
    delete form;
    Pump(10ms);
  }
  TWindowsFrame* Open() {
    delete frame;
    frame = CreateFrame<TWindowsFrame>(form);
    frame->SetParent(form);
    frame->SetAlign(alClient);
    frame->Use(TActionServices{});
    frame->Attach(access);
    frame->check();
    Pump(10ms);
    return frame;
  }
  int CheckedCode() const {
    const std::pair<Flat::TFlatRadioButton*, int> radios[] = {
        {frame->FlatRadioButton10, 80}, {frame->FlatRadioButton1, 81}, {frame->FlatRadioButton3, 83},
        {frame->FlatRadioButton4, 84},  {frame->FlatRadioButton5, 85}, {frame->FlatRadioButton7, 87},
        {frame->FlatRadioButton8, 88},  {frame->FlatRadioButton9, 89}};
    int checked = 0;
    for (const auto& [radio, code] : radios)
      if (radio->GetChecked()) checked = checked ? -1 : code;
    return checked;
  }

  TForm* form = nullptr;
  TWindowsFrame* frame = nullptr;
};

TEST_F(WindowsFrame, ShowsEachBindingWithoutWritingBack) {
  const struct {
    std::uint8_t code;
    std::string params;
    int variant;  // of the code's list
    int opacity;
    std::wstring percent;
    int target;
    std::wstring cls, title;
  } cases[] = {
      {80, Tagged("actex", "1"), 1, 204, L"80 %", 0, L"", L""},
      {81, Tagged("actex", "5") + Tagged("target_wnd_class", "Notepad"), 5, 204, L"80 %", 1, L"Notepad", L""},
      {83, Tagged("actex", "2"), 2, 204, L"80 %", 0, L"", L""},
      {84, Tagged("target_wnd_title", "Untitled*"), -1, 204, L"80 %", 1, L"", L"Untitled*"},
      {88, Tagged("actex", "1"), 1, 204, L"80 %", 0, L"", L""},
      {89, Tagged("actex", "2") + Tagged("opacueval", "51"), 2, 51, L"20 %", 0, L"", L""},
      // A hand-edited variant shows the first item; "-nil-" is no class.
      {89, Tagged("actex", "x") + Tagged("target_wnd_class", "-nil-"), 0, 204, L"80 %", 0, L"", L""},
      {85, "", -1, 204, L"80 %", 0, L"", L""},
      {87, "", -1, 204, L"80 %", 0, L"", L""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.params + " code " + std::to_string(c.code));
    SetBinding(c.code, c.params);
    Open();
    EXPECT_EQ(CheckedCode(), c.code);
    Flat::TFlatComboBox* list = c.code == 80   ? frame->cb_totray
                                : c.code == 81 ? frame->cb_MinMax
                                : c.code == 83 ? frame->cb_sortwnd
                                : c.code == 88 ? frame->cb_ontoponbottom
                                : c.code == 89 ? frame->cb_transp
                                               : nullptr;
    if (list) {
      EXPECT_EQ(list->GetItemIndex(), c.variant);
    }
    EXPECT_EQ(frame->opacue->GetPosition(), c.opacity);
    EXPECT_EQ(frame->Label1->GetCaption(), c.percent);
    EXPECT_EQ(frame->cb_target_wnd->GetItemIndex(), c.target);
    EXPECT_EQ(frame->EditClass->GetText(), c.cls);
    EXPECT_EQ(frame->EditTitle->GetText(), c.title);
    EXPECT_EQ(Stored(), c.params);
    EXPECT_EQ(StoredCode(), c.code);
    EXPECT_EQ(state.ProfileModified, 0);
    EXPECT_EQ(keyList.saveButtonEnabled, 0);
  }
  // Another family's binding: nothing checked, nothing written.
  keyList.selected = 1;
  Open();
  EXPECT_EQ(CheckedCode(), 0);
  EXPECT_EQ(editList.Slots[1].Params.str(), "exefile:c:\\x.exe;exefile|");
  EXPECT_EQ(state.ProfileModified, 0);
}

TEST_F(WindowsFrame, EachControlStoresWhatTheExecutorReads) {
  SetBinding(81, Tagged("actex", "0"));
  Open();
  ChooseItem(frame->cb_MinMax, 4);
  EXPECT_EQ(ReadWindowsParams(Stored()).Variant, 4);

  // Another operation: its code, its own variant, the target kept.
  ChooseItem(frame->cb_transp, 1);
  EXPECT_EQ(StoredCode(), 81) << "a list of an operation not chosen stores nothing";
  ClickRadio(frame->FlatRadioButton9);
  EXPECT_EQ(StoredCode(), 89);
  TWindowsParams p = ReadWindowsParams(Stored());
  EXPECT_EQ(p.Variant, 1);
  EXPECT_EQ(p.Opacity, 204);
  frame->opacue->SetPosition(128);
  frame->opacue->DoScroll();
  EXPECT_EQ(ReadWindowsParams(Stored()).Opacity, 128);
  EXPECT_EQ(frame->Label1->GetCaption(), L"50 %");

  // The named window: the edits are stored while "named" is chosen.
  ChooseItem(frame->cb_target_wnd, 1);
  frame->EditClass->SetText(L"Notepad");
  frame->EditTitle->SetText(L"Untitled*");
  p = ReadWindowsParams(Stored());
  EXPECT_EQ(p.TargetClass, "Notepad");
  EXPECT_EQ(p.TargetTitle, "Untitled*");
  EXPECT_EQ(p.Variant, 1);
  ClickRadio(frame->FlatRadioButton4);
  EXPECT_EQ(StoredCode(), 84);
  EXPECT_EQ(ReadWindowsParams(Stored()).TargetClass, "Notepad");
  ChooseItem(frame->cb_target_wnd, 0);
  p = ReadWindowsParams(Stored());
  EXPECT_FALSE(p.NamesTarget()) << Stored();
  frame->EditClass->SetText(L"Other");
  EXPECT_FALSE(ReadWindowsParams(Stored()).NamesTarget()) << "stored while the window in front is chosen";
  EXPECT_GT(state.ProfileModified, 0);
}

TEST_F(WindowsFrame, ThePickerFillsClassAndTitleOfTheWindowDraggedOver) {
  TempDir dir{"windows-picker"};
  TActionTarget target(dir / "log.txt", {{L"QornPickMe", L"Pick this window"}});
  ASSERT_TRUE(target.Started());
  SetBinding(87, "");
  Open();
  ASSERT_TRUE(qorn::testing::BringToFront(form->GetHandle()));
  RECT button{}, aim{};
  GetWindowRect(frame->FlatButton1->GetHandle(), &button);
  // The target lies beside the page, not under it.
  SetWindowPos(target.Window(), HWND_TOPMOST, 600, 120, 300, 200, SWP_NOACTIVATE);
  ASSERT_TRUE(qorn::testing::WaitFor(
      [&] {
        GetWindowRect(target.Window(), &aim);
        return aim.left == 600;
      },
      5s));
  const POINT press{(button.left + button.right) / 2, (button.top + button.bottom) / 2};
  // Another test's window may lie over the page a moment: press once the page is on top there.
  ASSERT_TRUE(PumpUntil([&] {
    qorn::testing::BringToFront(form->GetHandle(), 1s);
    const HWND hit = WindowFromPoint(press);
    return hit == frame->GetHandle() || IsChild(frame->GetHandle(), hit);
  })) << [&] {
    wchar_t cls[100]{};
    GetClassNameW(WindowFromPoint(press), cls, 100);
    return StringToAnsi(std::wstring(L"the page is covered by ") + cls);
  }();
  // The press carries its place: the target placed beside the page a moment ago may
  // still report where the pointer was before, and a press at "wherever the pointer is"
  // then missed the button.
  ASSERT_TRUE(qorn::testing::MouseAt(press, MOUSEEVENTF_LEFTDOWN));
  ASSERT_TRUE(PumpUntil([&] { return GetCapture() == frame->GetHandle(); }))
      << "the press went to " << qorn::testing::WindowDescription(WindowFromPoint(press));
  ASSERT_TRUE(static_cast<bool>(frame->OnMouseMove)) << "the page's own handler";
  POINT end{};
  for (int step = 1; step <= 4; ++step) {
    end = {button.right + (aim.left + 100 - button.right) * step / 4, button.top + (aim.top + 80 - button.top) * step / 4};
    qorn::testing::MouseAt(end);
    Pump(20ms);
  }
  EXPECT_TRUE(PumpUntil([&] { return frame->EditTitle->GetText() == L"Pick this window"; })) << "while dragging";
  qorn::testing::MouseAt(end, MOUSEEVENTF_LEFTUP);
  EXPECT_TRUE(PumpUntil([&] { return GetCapture() == nullptr; }));
  EXPECT_EQ(frame->EditClass->GetText(), L"QornPickMe");
  EXPECT_EQ(frame->cb_target_wnd->GetItemIndex(), 1);
  const TWindowsParams p = ReadWindowsParams(Stored());
  EXPECT_EQ(p.TargetClass, "QornPickMe");
  EXPECT_EQ(p.TargetTitle, "Pick this window");
  // The pick took the mouse from the button: it is drawn up again, also under the mouse.
  EXPECT_EQ(frame->FlatButton1->GetState(), bsUp);
  qorn::testing::MouseAt(press);
  Pump(50ms);
  EXPECT_EQ(frame->FlatButton1->GetState(), bsUp) << "hovered again";
}

TEST_F(WindowsFrame, ScreenshotsInEnglishAndRussian) {
  for (const wchar_t* language : {L"English", L"Russian"}) {
    SetBinding(89, Tagged("actex", "1") + Tagged("opacueval", "64") + Tagged("target_wnd_class", "Notepad") +
                       Tagged("target_wnd_title", "Untitled*"));
    TLanguage lang(std::filesystem::path(QORN_SOURCE_DIR) / "data" / "lang");
    ASSERT_TRUE(lang.SetLanguage(language));
    Open();
    TranslateComponents(lang, *frame);
    form->SetCaption(lang.GetLngString(L"Str.Ext_Tabl_89"));
    Pump(50ms);
    EXPECT_EQ(frame->FlatRadioButton9->GetCaption(), lang.GetLngString(L"FrameWnd.FlatRadioButton9"));
    EXPECT_EQ(frame->cb_transp->GetText(), lang.GetLngString(L"FrameWnd.cb_transp.Item1"));
    EXPECT_EQ(frame->cb_transp->GetItemIndex(), 1);
    const std::wstring name = std::wstring(L"windows_frame_") + language + L".png";
    EXPECT_TRUE(qorn::testing::SaveWindowShot(form->GetHandle(), qorn::testing::ScreenshotDir() / name));
  }
}

}  // namespace

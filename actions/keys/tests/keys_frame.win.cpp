// The keys-and-layouts settings page on a form, over the real binding access of an
// edit list and a live table: what it shows of a binding without writing back,
// what each control stores (read back as the executor reads it), the picker
// dragged over another program's window, and the page in both languages.
// ctest-lock: desktop_input
// ctest-serial: it presses the real mouse at a point of its window, which any other
// test's window shown there meanwhile would take.
#include <gtest/gtest.h>

#include "actions/tests/ActionFrameTest.h"

#include "actions/keys/KeysCommand.h"
#include "actions/keys/KeysLayoutsFrame.h"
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

struct TTwoLayouts : IKeyboardLayouts {
  std::vector<THkl> Installed() override { return {0x04090409, 0x04190419}; }
  THkl Load(const std::string&) override { return 0; }
  void Unload(THkl) override {}
  THkl ActiveInFront() override { return 0x04090409; }
  void RequestInFront(THkl) override {}
  std::wstring LanguageName(THkl layout) override { return layout == 0x04190419 ? L"Russian" : L"English"; }
};

int IndexOfLocale(std::uint32_t id) {
  const auto list = FullLanguageList();
  for (std::size_t i = 0; i < list.size(); ++i)
    if (list[i].LocaleId == id) return static_cast<int>(i);
  return -1;
}

class KeysFrame : public ::testing::Test, public TPageBindings {
 protected:
  void SetUp() override {
    Bind({{121, ""}, {51, "exefile:c:\\x.exe;exefile|"}});
    form = ShowPageForm(L"Keys page");
    ASSERT_NE(form, nullptr);
  }
  void TearDown() override {
    delete form;
    Pump(10ms);
  }
  TKeysLayoutsFrame* Open() {
    delete frame;
    frame = CreateFrame<TKeysLayoutsFrame>(form);
    frame->SetParent(form);
    frame->SetAlign(alClient);
    frame->Use(TActionServices{});
    frame->UseLayouts(layouts);
    frame->Attach(access);
    frame->check();
    Pump(10ms);
    return frame;
  }
  int CheckedCode() const {
    Flat::TFlatRadioButton* radios[] = {frame->FlatRadioButton1, frame->FlatRadioButton2, frame->FlatRadioButton3,
                                        frame->FlatRadioButton4, frame->FlatRadioButton5};
    int checked = 0;
    for (int i = 0; i < 5; ++i)
      if (radios[i]->GetChecked()) checked = checked ? -1 : 121 + i;
    return checked;
  }

  TTwoLayouts layouts;
  TForm* form = nullptr;
  TKeysLayoutsFrame* frame = nullptr;
};

TEST_F(KeysFrame, ShowsEachBindingWithoutWritingBack) {
  const struct {
    std::uint8_t code;
    std::string params;
    bool ctrl, shift, alt;
    std::wstring key, cls, title;
    int layout, language;
  } cases[] = {
      {121, "1100##Del##", true, true, false, L"Del", L"", L"", 0, -2},
      {122, "0010##A##Player##-##", false, false, true, L"A", L"", L"Player", 0, -2},
      // A stored "Stop" shows as media stop, which it sends.
      {122, "0000##Stop##-##Winamp v1.x##", false, false, false, L"Media Stop", L"Winamp v1.x", L"", 0, -2},
      {123, "68748313", false, false, false, L"", L"", L"", 1, -2},
      {124, "1049", false, false, false, L"", L"", L"", 0, IndexOfLocale(1049)},
      {125, "", false, false, false, L"", L"", L"", 0, -2},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.params + " code " + std::to_string(c.code));
    SetBinding(c.code, c.params);
    Open();
    EXPECT_EQ(CheckedCode(), c.code);
    if (c.code <= 122) {
      EXPECT_EQ(frame->FlatCheckBox1->GetChecked(), c.ctrl);
      EXPECT_EQ(frame->FlatCheckBox2->GetChecked(), c.shift);
      EXPECT_EQ(frame->FlatCheckBox3->GetChecked(), c.alt);
      EXPECT_EQ(frame->FlatComboBox2->GetText(), c.key);
    }
    EXPECT_EQ(frame->FlatEdit1->GetText(), c.cls);
    EXPECT_EQ(frame->FlatEdit2->GetText(), c.title);
    EXPECT_EQ(frame->FlatComboBox1->GetItemIndex(), c.layout);
    if (c.language != -2) {
      EXPECT_EQ(frame->FlatComboBox3->GetItemIndex(), c.language);
    }
    EXPECT_EQ(Stored(), c.params);
    EXPECT_EQ(StoredCode(), c.code);
    EXPECT_EQ(state.ProfileModified, 0);
    EXPECT_EQ(keyList.saveButtonEnabled, 0);
  }
  EXPECT_EQ(frame->FlatComboBox2->GetItems()->Count(), 111);
  EXPECT_EQ(frame->FlatComboBox1->GetItems()->Count(), 2);
  keyList.selected = 1;
  Open();
  EXPECT_EQ(CheckedCode(), 0);
  EXPECT_EQ(editList.Slots[1].Params.str(), "exefile:c:\\x.exe;exefile|");
  EXPECT_EQ(state.ProfileModified, 0);
}

TEST_F(KeysFrame, EachControlStoresWhatTheExecutorReads) {
  SetBinding(121, "0000##A##");
  Open();
  frame->FlatCheckBox1->SetChecked(true);
  ChooseItem(frame->FlatComboBox2, 21);  // Del
  EXPECT_EQ(ReadKeyChord(Stored()), (TKeyChord{true, false, false, "Del"}));

  ClickRadio(frame->FlatRadioButton2);
  EXPECT_EQ(StoredCode(), 122);
  frame->FlatEdit1->SetText(L"Winamp v1.x");
  EXPECT_EQ(ReadWindowKey(Stored()), (TWindowKey{TKeyChord{true, false, false, "Del"}, "", "Winamp v1.x"}));
  frame->FlatEdit2->SetText(L"Player");
  frame->FlatCheckBox1->SetChecked(false);
  frame->FlatCheckBox3->SetChecked(true);
  EXPECT_EQ(ReadWindowKey(Stored()), (TWindowKey{TKeyChord{false, false, true, "Del"}, "Player", "Winamp v1.x"}));
  EXPECT_EQ(Stored(), "0010##Del##Player##Winamp v1.x##");

  ClickRadio(frame->FlatRadioButton3);
  ChooseItem(frame->FlatComboBox1, 1);
  EXPECT_EQ(StoredCode(), 123);
  EXPECT_EQ(ReadLayoutHandle(Stored()), 0x04190419u);

  ClickRadio(frame->FlatRadioButton4);
  ChooseItem(frame->FlatComboBox3, IndexOfLocale(1049));
  EXPECT_EQ(StoredCode(), 124);
  EXPECT_EQ(ReadLocaleId(Stored()), 1049u);

  ClickRadio(frame->FlatRadioButton5);
  EXPECT_EQ(StoredCode(), 125);
  EXPECT_EQ(Stored(), "");
  EXPECT_GT(state.ProfileModified, 0);
}

TEST_F(KeysFrame, ThePickerFillsClassAndTitleOfTheWindowDraggedOver) {
  TempDir dir{"keys-picker"};
  TActionTarget target(dir / "log.txt", {{L"QornPickKeys", L"Send keys here"}});
  ASSERT_TRUE(target.Started());
  SetBinding(122, "0000##A##-##-##");
  Open();
  ASSERT_TRUE(qorn::testing::BringToFront(form->GetHandle()));
  RECT aim{};
  SetWindowPos(target.Window(), HWND_TOPMOST, 600, 120, 300, 200, SWP_NOACTIVATE);
  ASSERT_TRUE(qorn::testing::WaitFor(
      [&] {
        GetWindowRect(target.Window(), &aim);
        return aim.left == 600;
      },
      5s));
  // The picker is windowless: its place on the page, on the screen.
  POINT press{frame->FlatSpeedButton1->GetLeft() + 20, frame->FlatSpeedButton1->GetTop() + 10};
  ClientToScreen(frame->GetHandle(), &press);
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
  SetCursorPos(press.x, press.y);
  mouse_event(MOUSEEVENTF_LEFTDOWN, 0, 0, 0, 0);
  ASSERT_TRUE(PumpUntil([&] { return GetCapture() == frame->GetHandle(); }));
  for (int step = 1; step <= 4; ++step) {
    SetCursorPos(press.x + (aim.left + 100 - press.x) * step / 4, press.y + (aim.top + 80 - press.y) * step / 4);
    mouse_event(MOUSEEVENTF_MOVE, 0, 0, 0, 0);
    Pump(20ms);
  }
  EXPECT_TRUE(PumpUntil([&] { return frame->FlatEdit2->GetText() == L"Send keys here"; })) << "while dragging";
  mouse_event(MOUSEEVENTF_LEFTUP, 0, 0, 0, 0);
  EXPECT_TRUE(PumpUntil([&] { return GetCapture() == nullptr; }));
  EXPECT_EQ(frame->FlatEdit1->GetText(), L"QornPickKeys");
  EXPECT_EQ(ReadWindowKey(Stored()),
            (TWindowKey{TKeyChord{false, false, false, "A"}, "Send keys here", "QornPickKeys"}));
  // The pick took the mouse from the button: it is drawn up again, also under the mouse.
  EXPECT_EQ(frame->FlatSpeedButton1->GetState(), bsUp);
  SetCursorPos(press.x, press.y);
  mouse_event(MOUSEEVENTF_MOVE, 0, 0, 0, 0);
  Pump(50ms);
  EXPECT_EQ(frame->FlatSpeedButton1->GetState(), bsUp) << "hovered again";
}

TEST_F(KeysFrame, ScreenshotsInEnglishAndRussian) {
  for (const wchar_t* language : {L"English", L"Russian"}) {
    SetBinding(122, "1100##Page Down##Untitled - Notepad##Notepad##");
    TLanguage lang(std::filesystem::path(QORN_SOURCE_DIR) / "data" / "lang");
    ASSERT_TRUE(lang.SetLanguage(language));
    Open();
    TranslateComponents(lang, *frame);
    form->SetCaption(lang.GetLngString(L"Str.Ext_Tabl_122"));
    Pump(50ms);
    EXPECT_EQ(frame->FlatRadioButton2->GetCaption(), lang.GetLngString(L"FrameKeyss.FlatRadioButton2"));
    EXPECT_EQ(frame->FlatComboBox2->GetText(), L"Page Down");
    const std::wstring name = std::wstring(L"keys_frame_") + language + L".png";
    EXPECT_TRUE(qorn::testing::SaveWindowShot(form->GetHandle(), qorn::testing::ScreenshotDir() / name));
  }
}

// A key picked in the "Key:" list: the controls the list covered (the window's class
// and title) show whole as soon as it closes, in both languages.
TEST_F(KeysFrame, TheControlsUnderTheKeyListAreWholeOnceItCloses) {
  for (const wchar_t* language : {L"English", L"Russian"}) {
    SCOPED_TRACE(StringToAnsi(language));
    SetBinding(122, "1100##Page Down##Untitled - Notepad##Notepad##");
    TLanguage lang(std::filesystem::path(QORN_SOURCE_DIR) / "data" / "lang");
    ASSERT_TRUE(lang.SetLanguage(language));
    Open();
    TranslateComponents(lang, *frame);
    Pump(50ms);
    const std::string tag = StringToAnsi(language);
    ExpectWholeUnderClosedList(*form, *frame->FlatComboBox2,
                               qorn::testing::ScreenshotDir() / ("keys_frame_list_closed_" + tag + ".png"));
  }
}

}  // namespace

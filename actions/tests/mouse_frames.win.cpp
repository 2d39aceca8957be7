// The cursor, scrolling and quick-macro pages over the real binding access: what
// each shows of a binding without writing back, what each control stores (read
// back as the executor reads it), the macro page's warning by Windows version, and
// each page in English and Russian.
// ctest-lock: desktop_input
#include "actions/cursor/CursorCommand.h"
#include "actions/cursor/CursorFrame.h"
#include "actions/macros/MacrosCommand.h"
#include "actions/macros/MacrosFrame.h"
#include "actions/scroll/ScrollCommand.h"
#include "actions/scroll/ScrollFrame.h"
#include "actions/tests/ActionFrameTest.h"
#include "vcl/WinVersion.h"

#include <string>

namespace {

std::string Tagged(const std::string& name, const std::string& value) { return name + ":" + value + ";" + name + "|"; }

// --- cursor

using CursorFrame = TActionFrameTest<TFrameCursor>;

TEST_F(CursorFrame, ShowsEachBindingWithoutWritingBack) {
  const struct {
    std::uint8_t code;
    std::string params;
    int move;  // the checked move button, 1..8; 0 none
    bool acceleration;
    int click, dblclick;  // the lists' items
  } cases[] = {
      {161, Tagged("side", "rd") + Tagged("cursor_acceleration", "1"), 6, true, 0, 0},
      {161, Tagged("side", "lu"), 1, false, 0, 0},
      {161, Tagged("side", "r") + Tagged("cursor_acceleration", "0"), 8, false, 0, 0},
      {161, Tagged("side", "north"), 0, false, 0, 0},
      {162, Tagged("click", "3"), 0, false, 3, 0},
      {162, "", 0, false, 0, 0},
      {163, Tagged("dblclick", "2"), 0, false, 0, 2},
      {163, Tagged("dblclick", "7"), 0, false, 0, -1},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.params + " code " + std::to_string(c.code));
    SetBinding(c.code, c.params);
    Open();
    Flat::TFlatRadioButton* moves[] = {frame->Rb_move_1, frame->Rb_move_2, frame->Rb_move_3, frame->Rb_move_4,
                                       frame->Rb_move_5, frame->Rb_move_6, frame->Rb_move_7, frame->Rb_move_8};
    for (int i = 0; i < 8; ++i) EXPECT_EQ(moves[i]->GetChecked(), c.move == i + 1) << "move " << i + 1;
    EXPECT_EQ(frame->CB_cursor_acceleration->GetChecked(), c.acceleration);
    EXPECT_EQ(frame->RB_mouse_click->GetChecked(), c.code == 162);
    EXPECT_EQ(frame->RB_dbl_mouse_click->GetChecked(), c.code == 163);
    EXPECT_EQ(frame->MouseClickCB->GetItemIndex(), c.click);
    EXPECT_EQ(frame->MouseDblClickCB->GetItemIndex(), c.dblclick);
    EXPECT_EQ(Stored(), c.params);
    EXPECT_EQ(StoredCode(), c.code);
    EXPECT_EQ(state.ProfileModified, 0);
  }
  SetBinding(51, "x");
  Open();
  EXPECT_FALSE(frame->RB_mouse_click->GetChecked() || frame->Rb_move_1->GetChecked());
  EXPECT_EQ(Stored(), "x");
}

TEST_F(CursorFrame, EachControlStoresWhatTheExecutorReads) {
  SetBinding(0, "");
  Open();
  frame->MouseClickCB->SetItemIndex(0);
  ChooseItem(frame->MouseClickCB, 2);
  EXPECT_EQ(Stored(), "") << "a binding of no cursor code is not written";
  ClickRadio(frame->Rb_move_3);
  EXPECT_EQ(StoredCode(), 161);
  TCursorParams p = ReadCursorParams(Stored());
  EXPECT_EQ(p.Side, "ru");
  EXPECT_FALSE(p.Acceleration);
  ClickControl(frame->CB_cursor_acceleration);
  EXPECT_TRUE(ReadCursorParams(Stored()).Acceleration);
  ClickRadio(frame->Rb_move_7);
  EXPECT_EQ(ReadCursorParams(Stored()).Side, "l");

  ClickRadio(frame->RB_mouse_click);
  EXPECT_EQ(StoredCode(), 162);
  EXPECT_EQ(ReadCursorParams(Stored()).Click, 2);
  ChooseItem(frame->MouseClickCB, 4);
  EXPECT_EQ(ReadCursorParams(Stored()).Click, 4);
  ChooseItem(frame->MouseDblClickCB, 1);
  EXPECT_EQ(ReadCursorParams(Stored()).DoubleClick, std::nullopt) << "the double click is not chosen";
  ClickRadio(frame->RB_dbl_mouse_click);
  EXPECT_EQ(StoredCode(), 163);
  EXPECT_EQ(ReadCursorParams(Stored()).DoubleClick, 1);
  EXPECT_EQ(state.ProfileModified, 1);
}

TEST_F(CursorFrame, Screenshots) {
  SetBinding(161, Tagged("side", "ru") + Tagged("cursor_acceleration", "1"));
  Open();
  Shoot(L"English", L"Groups.Group34", L"cursor_frame_English.png");
  SetBinding(162, Tagged("click", "3"));
  Open();
  Shoot(L"Russian", L"Groups.Group34", L"cursor_frame_Russian.png");
}

// --- scrolling

using ScrollFrame = TActionFrameTest<TFrameScroll>;

TEST_F(ScrollFrame, ShowsEachBindingWithoutWritingBack) {
  const struct {
    std::uint8_t code;
    std::string params;
    int kind, zoom, position;
    std::wstring speed;
    bool underCursor;
  } cases[] = {
      {131, Tagged("scrolltype", "5") + Tagged("scrollspeed", "9") + Tagged("scrollwnd", "cursor"), 5, 0, 9, L"10",
       true},
      {132, Tagged("scrolltype", "1") + Tagged("scrollspeed", "2") + Tagged("scrollwnd", "active"), 0, 1, 2, L"3",
       false},
      // Unreadable or absent values leave the controls as they are.
      {131, Tagged("scrolltype", "x") + Tagged("scrollspeed", "fast"), 0, 0, 0, L"1", false},
      {131, Tagged("scrolltype", "12"), 0, 0, 0, L"1", false},
      {131, "", 0, 0, 0, L"1", false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.params + " code " + std::to_string(c.code));
    SetBinding(c.code, c.params);
    Open();
    EXPECT_EQ(frame->FlatRadioButton1->GetChecked(), c.code == 131);
    EXPECT_EQ(frame->FlatRadioButton2->GetChecked(), c.code == 132);
    EXPECT_EQ(frame->FlatComboBox1->GetItemIndex(), c.kind);
    EXPECT_EQ(frame->FlatComboBox2->GetItemIndex(), c.zoom);
    EXPECT_EQ(frame->scrollspeed->GetPosition(), c.position);
    EXPECT_EQ(frame->Label4->GetCaption(), c.speed);
    EXPECT_EQ(frame->FlatRadioButton12->GetChecked(), c.underCursor);
    EXPECT_EQ(frame->FlatRadioButton11->GetChecked(), !c.underCursor);
    EXPECT_EQ(Stored(), c.params);
    EXPECT_EQ(state.ProfileModified, 0);
  }
}

TEST_F(ScrollFrame, EachControlStoresWhatTheExecutorReads) {
  SetBinding(0, "");
  Open();
  ClickRadio(frame->FlatRadioButton1);
  EXPECT_EQ(StoredCode(), 131);
  EXPECT_EQ(ReadScrollParams(Stored()), (TScrollParams{0, 1, TScrollTarget::Focus}));
  ChooseItem(frame->FlatComboBox1, 6);
  EXPECT_EQ(ReadScrollParams(Stored()).Kind, 6);
  frame->scrollspeed->SetPosition(4);
  frame->scrollspeed->DoScroll();
  EXPECT_EQ(ReadScrollParams(Stored()).Count, 5);
  EXPECT_EQ(frame->Label4->GetCaption(), L"5");
  ClickRadio(frame->FlatRadioButton12);
  EXPECT_EQ(ReadScrollParams(Stored()).Target, TScrollTarget::UnderCursor);
  ChooseItem(frame->FlatComboBox2, 1);
  EXPECT_EQ(ReadScrollParams(Stored()).Kind, 6) << "the zoom list while scrolling is chosen";
  ClickRadio(frame->FlatRadioButton2);
  EXPECT_EQ(StoredCode(), 132);
  EXPECT_EQ(Stored(), "scrolltype:1;scrolltype|scrollspeed:4;scrollspeed|scrollwnd:cursor;scrollwnd|");
  ClickRadio(frame->FlatRadioButton11);
  EXPECT_EQ(ReadScrollParams(Stored()).Target, TScrollTarget::Focus);
}

TEST_F(ScrollFrame, Screenshots) {
  SetBinding(131, Tagged("scrolltype", "4") + Tagged("scrollspeed", "2") + Tagged("scrollwnd", "cursor"));
  Open();
  Shoot(L"English", L"Groups.Group32", L"scroll_frame_English.png");
  Shoot(L"Russian", L"Groups.Group32", L"scroll_frame_Russian.png");
}

// --- quick macros

class MacrosFrame : public TActionFrameTest<TFrameMacros> {
 protected:
  TFrameMacros* OpenWithTexts() {
    TActionServices services;
    services.Texts = &english;
    return Open(services);
  }
  TLanguage english = [] {
    TLanguage lang(std::filesystem::path(QORN_SOURCE_DIR) / "data" / "lang");
    lang.SetLanguage(L"English");
    return lang;
  }();
};

TEST_F(MacrosFrame, ShowsEachBindingWithoutWritingBack) {
  TWindowsVersionOverride xp({5, 1, 2600});
  const struct {
    std::uint8_t code;
    const char* params;
    bool moves, delays;
  } cases[] = {{141, "10", true, false}, {142, "01", false, true}, {142, "", false, false}, {141, "1", true, false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.params);
    SetBinding(c.code, c.params);
    OpenWithTexts();
    EXPECT_EQ(frame->FlatRadioButton1->GetChecked(), c.code == 141);
    EXPECT_EQ(frame->FlatRadioButton2->GetChecked(), c.code == 142);
    EXPECT_EQ(frame->FlatCheckBox1->GetChecked(), c.moves);
    EXPECT_EQ(frame->FlatCheckBox2->GetChecked(), c.delays);
    EXPECT_FALSE(frame->WarningPanel->GetVisible()) << "no warning before Windows 6";
    EXPECT_EQ(Stored(), c.params);
    EXPECT_EQ(state.ProfileModified, 0);
  }
}

TEST_F(MacrosFrame, EachControlStoresWhatTheExecutorReads) {
  SetBinding(0, "");
  OpenWithTexts();
  ClickControl(frame->FlatCheckBox1);
  EXPECT_EQ(Stored(), "") << "a binding of no macro code is not written";
  ClickRadio(frame->FlatRadioButton2);
  EXPECT_EQ(StoredCode(), 142);
  EXPECT_EQ(ReadMacroParams(Stored()), (TMacroParams{true, false}));
  ClickControl(frame->FlatCheckBox2);
  EXPECT_EQ(Stored(), "11");
  ClickControl(frame->FlatCheckBox1);
  EXPECT_EQ(Stored(), "01");
  ClickRadio(frame->FlatRadioButton1);
  EXPECT_EQ(StoredCode(), 141);
  EXPECT_EQ(Stored(), "01");
}

TEST_F(MacrosFrame, WarnsOfTheRightsFromWindows6On) {
  TWindowsVersionOverride seven({6, 1, 7601});
  SetBinding(141, "00");
  OpenWithTexts();
  EXPECT_TRUE(frame->WarningPanel->GetVisible());
  EXPECT_EQ(frame->WarningLabel->GetCaption(), english.GetLngMessage(L"MacrosAdminRightsWarning"));
  EXPECT_FALSE(frame->WarningLabel->GetCaption().empty());
  Shoot(L"English", L"Groups.Group33", L"macros_frame_English.png");
  SetBinding(142, "11");
  Open();
  Shoot(L"Russian", L"Groups.Group33", L"macros_frame_Russian.png");
}

}  // namespace

// The other-tools settings page on a form, over the real binding access of an edit
// list and a live table: what it shows of a binding without writing it, what each
// control stores, read back by the executor's own reader; shots in both languages.
// ctest-lock: desktop_input
#include <gtest/gtest.h>

#include "actions/tests/ActionFrameTest.h"

#include "actions/othertools/OtherToolsCommand.h"
#include "actions/othertools/OtherToolsFrame.h"
#include "testing/PumpApplication.h"

namespace {

using namespace std::chrono_literals;

using OtherToolsPage = TActionFrameTest<TFrameOther>;

bool Shown(TControl* c) { return c->GetVisible(); }

TEST_F(OtherToolsPage, ShowsEachBindingWithoutWritingIt) {
  struct Case {
    std::uint8_t code;
    std::string params;
    int radio;       // 1..9
    int pasteRadio;  // 0, 10, 11
    bool format;     // the format edit and its preview show
    std::wstring formatText;
    bool shot;  // the screenshot controls show
  } cases[] = {
      {101, "", 1, 0, false, L"dd.mm.yyyy dddd hh:nn:ss", false},
      {102, "formattime:hh:nn;formattime|", 2, 0, true, L"hh:nn", false},
      {102, "", 2, 0, true, L"dd.mm.yyyy dddd hh:nn:ss", false},
      {103, "specpaste:1cdkey;specpaste|", 3, 10, false, L"dd.mm.yyyy dddd hh:nn:ss", false},
      {103, "specpaste:2time;specpaste|formattime:yyyy;formattime|", 3, 11, true, L"yyyy", false},
      {108, "dirsave:C:\\Shots;dirsave|extsave:JPG;extsave|includecursor:1;includecursor|", 8, 0, false,
       L"dd.mm.yyyy dddd hh:nn:ss", true},
      {109, "", 9, 0, false, L"dd.mm.yyyy dddd hh:nn:ss", false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.code);
    SetBinding(c.code, c.params);
    auto* f = Open();
    Flat::TFlatRadioButton* radios[] = {f->FlatRadioButton1, f->FlatRadioButton2, f->FlatRadioButton3,
                                        f->FlatRadioButton4, f->FlatRadioButton5, f->FlatRadioButton6,
                                        f->FlatRadioButton7, f->FlatRadioButton8, f->FlatRadioButton9};
    for (int r = 1; r <= 9; ++r) EXPECT_EQ(radios[r - 1]->GetChecked(), r == c.radio) << r;
    EXPECT_EQ(f->FlatRadioButton10->GetChecked(), c.pasteRadio == 10);
    EXPECT_EQ(f->FlatRadioButton11->GetChecked(), c.pasteRadio == 11);
    EXPECT_EQ(f->FlatRadioButton10->GetEnabled(), c.radio == 3) << "the paste's kinds belong to the paste";
    EXPECT_EQ(Shown(f->FlatEdit1), c.format);
    EXPECT_EQ(Shown(f->Label1), c.format);
    EXPECT_EQ(f->FlatEdit1->GetText(), c.formatText);
    EXPECT_EQ(Shown(f->FlatCheckBox1), c.shot);
    EXPECT_EQ(Shown(f->VyButtonEdit1), c.shot);
    EXPECT_EQ(Shown(f->cb_include_cursor), c.shot);
    EXPECT_EQ(Stored(), c.params) << "showing writes nothing";
    EXPECT_EQ(StoredCode(), c.code);
  }
  SetBinding(108, "dirsave:C:\\Shots;dirsave|extsave:JPG;extsave|includecursor:1;includecursor|");
  auto* f = Open();
  EXPECT_TRUE(f->FlatCheckBox1->GetChecked());
  EXPECT_TRUE(f->VyButtonEdit1->GetEnabled());
  EXPECT_EQ(f->VyButtonEdit1->GetText(), L"C:\\Shots");
  EXPECT_EQ(f->FlatComboBox1->GetText(), L"JPG");
  EXPECT_TRUE(f->cb_include_cursor->GetChecked());
  SetBinding(108, "dirsave:-nil-;dirsave|extsave:-nil-;extsave|");
  f = Open();
  EXPECT_FALSE(f->FlatCheckBox1->GetChecked());
  EXPECT_FALSE(f->VyButtonEdit1->GetEnabled()) << "to the clipboard: no folder to choose";
}

TEST_F(OtherToolsPage, EachControlStoresWhatTheExecutorReads) {
  SetBinding(21, "vol:5;vol|");
  auto* f = Open();
  ClickRadio(f->FlatRadioButton2);
  EXPECT_EQ(StoredCode(), 102);
  EXPECT_EQ(ReadOtherToolsParams(Stored()).TimeFormat, DefaultTimeFormat) << "the format shown is the one used";
  EXPECT_EQ(Stored().find("vol"), std::string::npos) << "another type's parameters are dropped";
  f->FlatEdit1->SetText(L"hh:nn");
  EXPECT_EQ(ReadOtherToolsParams(Stored()).TimeFormat, "hh:nn");
  EXPECT_EQ(f->PreviewLabel->GetCaption().size(), 5u)
      << "the preview follows the edit: " << testing::PrintToString(f->PreviewLabel->GetCaption());

  ClickRadio(f->FlatRadioButton3);
  EXPECT_EQ(StoredCode(), 103);
  EXPECT_TRUE(f->FlatRadioButton10->GetEnabled());
  ClickRadio(f->FlatRadioButton11);
  EXPECT_EQ(ReadOtherToolsParams(Stored()).Paste, TFieldPaste::DateTime);
  EXPECT_TRUE(Shown(f->FlatEdit1));
  ClickRadio(f->FlatRadioButton10);
  EXPECT_EQ(ReadOtherToolsParams(Stored()).Paste, TFieldPaste::KeyGroups);
  EXPECT_FALSE(Shown(f->FlatEdit1));

  ClickRadio(f->FlatRadioButton8);
  EXPECT_EQ(StoredCode(), 108);
  EXPECT_FALSE(f->FlatRadioButton10->GetEnabled());
  EXPECT_TRUE(Shown(f->FlatCheckBox1));
  ClickControl(f->FlatCheckBox1);
  ASSERT_TRUE(f->FlatCheckBox1->GetChecked());
  f->VyButtonEdit1->SetText(L"C:\\Shots");
  ChooseItem(f->FlatComboBox1, 1);
  ClickControl(f->cb_include_cursor);
  TOtherToolsParams p = ReadOtherToolsParams(Stored());
  EXPECT_EQ(p.Folder, "C:\\Shots");
  EXPECT_EQ(p.Extension, "jpg");
  EXPECT_TRUE(p.IncludeCursor);
  ClickControl(f->FlatCheckBox1);
  p = ReadOtherToolsParams(Stored());
  EXPECT_TRUE(p.Folder.empty()) << "unchecked: to the clipboard";

  ClickRadio(f->FlatRadioButton4);
  EXPECT_EQ(StoredCode(), 104);
  EXPECT_FALSE(Shown(f->FlatCheckBox1));
}

TEST_F(OtherToolsPage, TheFormatMenuOffersPartsAndTemplates) {
  SetBinding(102, "formattime:dd;formattime|");
  auto* f = Open();
  f->PopupMenuDateTimeFormatPopup(nullptr);
  TMenuItem* items = f->PopupMenuDateTimeFormat->GetItems();
  ASSERT_GT(items->Count(), 22);
  EXPECT_EQ(items->Items(0)->GetCaption().rfind(L"d - ", 0), 0u)
      << testing::PrintToString(items->Items(0)->GetCaption());
  EXPECT_EQ(items->Items(items->Count() - 1), f->M_AboutFormat) << "the about item stays last";
  f->FlatEdit1->SetFocus();
  f->FlatEdit1->SetSelStart(2);
  items->Items(3)->Click();  // "dddd"
  Pump(20ms);
  EXPECT_EQ(f->FlatEdit1->GetText(), L"dddddd");
  EXPECT_EQ(ReadOtherToolsParams(Stored()).TimeFormat, "dddddd");
  items->Items(17)->Click();  // the first template
  Pump(20ms);
  EXPECT_EQ(f->FlatEdit1->GetText(), L"dd.mm.yyyy dddd hh:nn:ss");
}

TEST_F(OtherToolsPage, ShotsInBothLanguages) {
  for (const wchar_t* language : {L"English", L"Russian"}) {
    SetBinding(108, "dirsave:C:\\Users\\Anna\\Pictures;dirsave|extsave:JPG;extsave|includecursor:1;includecursor|");
    Open();
    Shoot(language, L"Groups.Group25", std::wstring(L"actions_other_tools_screenshot_") + language + L".png");
    SetBinding(103, "specpaste:2time;specpaste|formattime:dd.mm.yyyy hh:nn;formattime|");
    Open();
    Shoot(language, L"Groups.Group25", std::wstring(L"actions_other_tools_paste_") + language + L".png");
  }
}

}  // namespace

// The folders, web and documents settings pages on a form, over the real binding access of
// an edit list and a live table: what they show of a binding without writing it,
// what each control stores, and that the executors read back what the page meant.
// ctest-lock: desktop_input
#include <gtest/gtest.h>

#include "actions/tests/ActionFrameTest.h"

#include <filesystem>
#include <string>

#include "actions/documents/DocumentsCommand.h"
#include "actions/documents/DocumentsFrame.h"
#include "actions/folders/FoldersCommand.h"
#include "actions/folders/FoldersFrame.h"
#include "actions/web/WebCommand.h"
#include "actions/web/WebFrame.h"
#include "core/keys/BindingAccess.h"
#include "core/language/Language.h"
#include "core/language/LanguageTranslate.h"
#include "core/settings/tests/SettingsTestSupport.h"
#include "testing/PumpApplication.h"
#include "testing/WinTesting.h"
#include "vcl/Forms.h"

using namespace Actions;

namespace {

using namespace std::chrono_literals;

// What the user's pasting does to an edit: all of its text replaced, as by Ctrl+A
// and Ctrl+V (a memo reports no change for text set from outside).
void Type(TWinControl* edit, const std::wstring& text) {
  SendMessageW(edit->GetHandle(), EM_SETSEL, 0, -1);
  SendMessageW(edit->GetHandle(), EM_REPLACESEL, TRUE, reinterpret_cast<LPARAM>(text.c_str()));
}

class PageTest : public ::testing::Test, public TPageBindings {
 protected:
  void SetUp() override {
    Bind({{78, "http://example.org/"}, {51, "exefile:c:\\x.exe;exefile|"}});
    form = ShowPageForm(L"");
    ASSERT_NE(form, nullptr);
  }
  void TearDown() override {
    delete form;
    Pump(10ms);
  }

  template <class TFrame>
  TFrame* Open() {
    delete page;
    auto* frame = CreateFrame<TFrame>(form);
    page = frame;
    frame->SetParent(form);
    frame->SetAlign(alClient);
    frame->Attach(access);
    frame->check();
    Pump(10ms);
    return frame;
  }
  void Shoot(const wchar_t* name) {
    Pump(50ms);
    EXPECT_TRUE(qorn::testing::SaveWindowShot(form->GetHandle(), qorn::testing::ScreenshotDir() / name));
  }

  TForm* form = nullptr;
  TActionFrame* page = nullptr;
};

using WebPage = PageTest;
using DocumentsPage = PageTest;
using FoldersPage = PageTest;

Flat::TFlatRadioButton* WebRadio(TWebFrame* f, int code) {
  Flat::TFlatRadioButton* r[] = {f->FlatRadioButton1, f->FlatRadioButton2, f->FlatRadioButton3,
                                 f->FlatRadioButton4, f->FlatRadioButton5, f->FlatRadioButton6,
                                 f->FlatRadioButton7, f->FlatRadioButton8, f->FlatRadioButton9};
  return r[code - 71];
}

TEST_F(WebPage, ShowsEachWebBindingWithoutWritingIt) {
  for (int code = 71; code <= 79; ++code) {
    SCOPED_TRACE(code);
    const std::string params = code == 78 ? "mailto:someone@example.org" : "";
    SetBinding(static_cast<std::uint8_t>(code), params);
    auto* f = Open<TWebFrame>();
    for (int other = 71; other <= 79; ++other) EXPECT_EQ(WebRadio(f, other)->GetChecked(), other == code) << other;
    EXPECT_EQ(f->FlatEdit1->GetVisible(), code == 78);
    EXPECT_EQ(f->Label1->GetVisible(), code == 79);
    if (code == 78) {
      EXPECT_EQ(f->FlatEdit1->GetText(), L"mailto:someone@example.org");
    }
    EXPECT_EQ(Stored(), params);
    EXPECT_EQ(StoredCode(), code);
    EXPECT_EQ(state.ProfileModified, 0);
  }
}

TEST_F(WebPage, EachControlStoresWhatTheExecutorReads) {
  auto* f = Open<TWebFrame>();
  ClickRadio(f->FlatRadioButton4);
  EXPECT_EQ(StoredCode(), 74);
  EXPECT_EQ(BrowserKeyOf(StoredCode() - 70), VK_BROWSER_REFRESH);
  EXPECT_FALSE(f->FlatEdit1->GetVisible());
  // Back on the address, from a web binding: its string is kept.
  ClickRadio(f->FlatRadioButton8);
  EXPECT_EQ(StoredCode(), 78);
  EXPECT_EQ(Stored(), "http://example.org/");
  EXPECT_TRUE(f->FlatEdit1->GetVisible());
  Type(f->FlatEdit1, L"https://example.org/news");
  EXPECT_EQ(ReadWebAddress(Stored()), "https://example.org/news");
  EXPECT_NE(state.ProfileModified, 0);
  Shoot(L"web_frame.png");
}

TEST_F(WebPage, TheAddressStartsEmptyOnAnotherTypesBinding) {
  keyList.selected = 1;
  auto* f = Open<TWebFrame>();
  for (int code = 71; code <= 79; ++code) EXPECT_FALSE(WebRadio(f, code)->GetChecked());
  EXPECT_EQ(f->FlatEdit1->GetText(), L"");
  EXPECT_EQ(editList.Slots[1].Params.str(), "exefile:c:\\x.exe;exefile|") << "showing it wrote";
  ClickRadio(f->FlatRadioButton8);
  EXPECT_EQ(editList.Slots[1].ActionCode, 78);
  EXPECT_EQ(editList.Slots[1].Params.str(), "");
  EXPECT_EQ(f->FlatEdit1->GetText(), L"");
}

Flat::TFlatRadioButton* DocRadio(TDocumentsFrame* f, int code) {
  Flat::TFlatRadioButton* r[] = {f->FlatRadioButton10, f->FlatRadioButton1, f->FlatRadioButton2, f->FlatRadioButton3,
                                 f->FlatRadioButton4,  f->FlatRadioButton5, f->FlatRadioButton6, f->FlatRadioButton7,
                                 f->FlatRadioButton8,  f->FlatRadioButton9, f->FlatRadioButton11};
  return r[code - 110];
}

TEST_F(DocumentsPage, ShowsEachDocumentsBindingWithoutWritingIt) {
  for (int code = 110; code <= 120; ++code) {
    SCOPED_TRACE(code);
    const std::string params = code == 110 ? "Best regards,\r\nAnna" : "";
    SetBinding(static_cast<std::uint8_t>(code), params);
    auto* f = Open<TDocumentsFrame>();
    for (int other = 110; other <= 120; ++other) EXPECT_EQ(DocRadio(f, other)->GetChecked(), other == code) << other;
    EXPECT_EQ(f->FlatMemo1->GetVisible(), code == 110);
    if (code == 110) {
      EXPECT_EQ(f->FlatMemo1->GetText(), L"Best regards,\r\nAnna");
    }
    EXPECT_EQ(Stored(), params);
    EXPECT_EQ(StoredCode(), code);
    EXPECT_EQ(state.ProfileModified, 0);
  }
}

TEST_F(DocumentsPage, EachControlStoresWhatTheExecutorReads) {
  SetBinding(110, "Hello");
  auto* f = Open<TDocumentsFrame>();
  ClickRadio(f->FlatRadioButton11);
  EXPECT_EQ(StoredCode(), 120);
  EXPECT_EQ(DocumentChordOf(StoredCode() - 110).size(), 6u) << "reply to all has Shift around its chord";
  EXPECT_FALSE(f->FlatMemo1->GetVisible());
  ClickRadio(f->FlatRadioButton3);
  EXPECT_EQ(StoredCode(), 113);
  // The paste from a documents binding of another code starts empty too.
  ClickRadio(f->FlatRadioButton10);
  EXPECT_EQ(StoredCode(), 110);
  EXPECT_EQ(Stored(), "");
  EXPECT_TRUE(f->FlatMemo1->GetVisible());
  Type(f->FlatMemo1, L"Kind regards,\r\nthe Qorn team");
  EXPECT_EQ(ReadPasteText(Stored()), "Kind regards,\r\nthe Qorn team");
  Shoot(L"documents_frame.png");
  // A longer text keeps what the binding has room for.
  Type(f->FlatMemo1, std::wstring(300, L'x'));
  EXPECT_EQ(Stored(), std::string(255, 'x'));
}

TEST_F(DocumentsPage, ThePasteTextStartsEmptyOnAnotherTypesBinding) {
  keyList.selected = 1;
  auto* f = Open<TDocumentsFrame>();
  EXPECT_EQ(f->FlatMemo1->GetText(), L"");
  EXPECT_EQ(editList.Slots[1].Params.str(), "exefile:c:\\x.exe;exefile|") << "showing it wrote";
  ClickRadio(f->FlatRadioButton10);
  EXPECT_EQ(editList.Slots[1].ActionCode, 110);
  EXPECT_EQ(editList.Slots[1].Params.str(), "");
}

Flat::TFlatRadioButton* FolderTarget(TFoldersFrame* f, int code) {
  Flat::TFlatRadioButton* r[] = {f->FlatRadioButton1, f->FlatRadioButton2, f->FlatRadioButton3, f->FlatRadioButton4,
                                 f->FlatRadioButton5, f->FlatRadioButton6, f->FlatRadioButton7, f->FlatRadioButton8};
  return r[code - 41];
}
// The mode digit the page shows; 0 for none.
int ShownMode(TFoldersFrame* f) {
  Flat::TFlatRadioButton* r[] = {f->FlatRadioButton10, f->FlatRadioButton11, f->FlatRadioButton12,
                                 f->FlatRadioButton13};
  int shown = 0;
  for (int i = 0; i < 4; ++i)
    if (r[i]->GetChecked()) shown = shown ? -1 : i + 1;
  return shown;
}

TEST_F(FoldersPage, ShowsEachFoldersBindingWithoutWritingIt) {
  struct Case {
    int code;
    const char* params;
    int mode;
    const wchar_t* folder;
  } cases[] = {
      {41, "1C:\\dir", 1, L"C:\\dir"},
      {41, "4%WINDIR%\\system32", 4, L"%WINDIR%\\system32"},
      {41, "3", 3, L""},
      {43, "2", 2, L""},
      {48, "4", 4, L""},
      {42, "", 4, L""},
      // No mode of its own: none is shown (the key opens normally).
      {41, "xC:\\dir", 0, L"C:\\dir"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.params);
    SetBinding(static_cast<std::uint8_t>(c.code), c.params);
    auto* f = Open<TFoldersFrame>();
    for (int other = 41; other <= 48; ++other) EXPECT_EQ(FolderTarget(f, other)->GetChecked(), other == c.code) << other;
    EXPECT_EQ(ShownMode(f), c.mode);
    EXPECT_EQ(f->folder->GetText(), c.folder);
    EXPECT_EQ(f->folder->GetEnabled(), c.code == 41);
    EXPECT_EQ(Stored(), c.params);
    EXPECT_EQ(StoredCode(), c.code);
    EXPECT_EQ(state.ProfileModified, 0);
  }
}

TEST_F(FoldersPage, EachControlStoresWhatTheExecutorReads) {
  SetBinding(41, "1C:\\dir");
  auto* f = Open<TFoldersFrame>();
  ClickRadio(f->FlatRadioButton12);
  EXPECT_EQ(Stored(), "3C:\\dir");
  Type(f->folder, L"%USERPROFILE%\\Music");
  EXPECT_EQ(Stored(), "3%USERPROFILE%\\Music");
  EXPECT_EQ(ReadFoldersParams(Stored()).Show, ShowMinNoActive);
  Shoot(L"folders_frame.png");
  // A special folder keeps the mode alone, and the edit is off.
  ClickRadio(f->FlatRadioButton5);
  EXPECT_EQ(StoredCode(), 45);
  EXPECT_EQ(Stored(), "3");
  EXPECT_FALSE(f->folder->GetEnabled());
  ClickRadio(f->FlatRadioButton10);
  EXPECT_EQ(Stored(), "1");
  // Back to the folder: the edit's text with the mode.
  ClickRadio(f->FlatRadioButton1);
  EXPECT_EQ(StoredCode(), 41);
  EXPECT_EQ(Stored(), "1%USERPROFILE%\\Music");
  EXPECT_TRUE(f->folder->GetEnabled());
}

TEST_F(FoldersPage, AModeOnAnotherTypesBindingWritesNothing) {
  keyList.selected = 1;
  auto* f = Open<TFoldersFrame>();
  EXPECT_EQ(ShownMode(f), 4);
  ClickRadio(f->FlatRadioButton10);
  EXPECT_EQ(editList.Slots[1].Params.str(), "exefile:c:\\x.exe;exefile|");
  EXPECT_EQ(editList.Slots[1].ActionCode, 51);
  ClickRadio(f->FlatRadioButton3);
  EXPECT_EQ(editList.Slots[1].ActionCode, 43);
  EXPECT_EQ(editList.Slots[1].Params.str(), "1");
}

TEST_F(PageTest, EveryPageInEachLanguage) {
  for (const wchar_t* language : {L"English", L"Russian"}) {
    TLanguage lang(std::filesystem::path(QORN_SOURCE_DIR) / "data" / "lang");
    ASSERT_TRUE(lang.SetLanguage(language));
    SetBinding(79, "");
    auto* web = Open<TWebFrame>();
    TranslateComponents(lang, *web);
    EXPECT_EQ(web->FlatRadioButton9->GetCaption(), lang.GetLngString(L"FrameWww.FlatRadioButton9"));
    Shoot((std::wstring(L"web_frame_") + language + L".png").c_str());
    // The address box is the address option's own: right under it, above the
    // clipboard's option.
    SetBinding(78, "http://example.org/");
    web = Open<TWebFrame>();
    TranslateComponents(lang, *web);
    ASSERT_TRUE(web->FlatEdit1->GetVisible());
    EXPECT_GT(web->FlatEdit1->GetTop(), web->FlatRadioButton8->GetTop() + web->FlatRadioButton8->GetHeight() - 1);
    EXPECT_LT(web->FlatEdit1->GetTop() + web->FlatEdit1->GetHeight(), web->FlatRadioButton9->GetTop());
    Shoot((std::wstring(L"web_frame_address_") + language + L".png").c_str());
    SetBinding(110, "Best regards, Anna");
    auto* doc = Open<TDocumentsFrame>();
    TranslateComponents(lang, *doc);
    EXPECT_EQ(doc->FlatRadioButton11->GetCaption(), lang.GetLngString(L"FrameDoc.FlatRadioButton11"));
    Shoot((std::wstring(L"documents_frame_") + language + L".png").c_str());
    SetBinding(41, "4C:\\Users\\Public\\Music");
    auto* folders = Open<TFoldersFrame>();
    TranslateComponents(lang, *folders);
    EXPECT_EQ(folders->FlatRadioButton12->GetCaption(), lang.GetLngString(L"FrameFold.FlatRadioButton12"));
    Shoot((std::wstring(L"folders_frame_") + language + L".png").c_str());
  }
}

}  // namespace

// The Winamp settings page on a form, over the real binding access of an edit list
// and a live table: showing a binding writes nothing, each command stores its code
// and "0000", the options land in the "WinAmp" settings list, and the template
// editor changes the template as its buttons say.
// ctest-lock: desktop_input
#include <gtest/gtest.h>

#include "actions/tests/ActionFrameTest.h"

#include <filesystem>
#include <string>
#include <vector>

#include "actions/winamp/WinampFrame.h"
#include "actions/winamp/WinampText.h"
#include "actions/tests/RecordingNotices.h"
#include "core/language/LanguageTranslate.h"
#include "displays/OnScreenDisplays.h"
#include "core/keys/BindingAccess.h"
#include "core/settings/tests/SettingsTestSupport.h"
#include "model/ExtSettings.h"
#include "testing/PumpApplication.h"
#include "testing/RecordedMessages.h"
#include "testing/WinTesting.h"
#include "vcl/Dialogs.h"
#include "vcl/Forms.h"

using namespace Actions;

namespace {

using namespace std::chrono_literals;

class WinampFrame : public ::testing::Test, public TPageBindings {
 protected:
  void SetUp() override {
    Bind({{11, "0000"}, {51, "exefile:c:\\x.exe;exefile|"}});
    services.Settings = &settings;
    settings.OnValueSet = [this] { ++valuesSet; };
    form = ShowPageForm(L"Winamp page");
    ASSERT_NE(form, nullptr);
  }
  void TearDown() override {
    delete form;
    Pump(10ms);
  }

  TWinampFrame* Open() {
    delete frame;
    frame = CreateFrame<TWinampFrame>(form);
    frame->SetParent(form);
    frame->SetAlign(alClient);
    frame->Use(services);
    frame->Attach(access);
    frame->check();
    Pump(10ms);
    return frame;
  }

  std::string Setting(const char* name) const { return GetIniStg(&settings.WinAmpSettings, name); }

  TExtSettings settings;
  TActionServices services;
  int valuesSet = 0;
  TForm* form = nullptr;
  TWinampFrame* frame = nullptr;
};

TEST_F(WinampFrame, ShowingABindingWritesNothing) {
  SetIniStg(settings, &settings.WinAmpSettings, "loadminimized", "1");
  SetIniStg(settings, &settings.WinAmpSettings, "wapath", "C:\\Winamp\\");
  valuesSet = 0;
  for (std::uint8_t code : {10, 14, 20}) {
    SetBinding(code, "zz");
    Open();
    EXPECT_EQ(editList.Slots[0].Params.str(), "zz");
    EXPECT_EQ(state.ProfileModified, 0);
    EXPECT_EQ(valuesSet, 0);
  }
  EXPECT_TRUE(frame->FlatRadioButton11->GetChecked());
  EXPECT_TRUE(frame->start->GetChecked()) << "an empty loadifneed counts as on";
  EXPECT_TRUE(frame->min->GetChecked());
  EXPECT_FALSE(frame->confdel->GetChecked());
  EXPECT_EQ(frame->wapathedit->GetText(), L"C:\\Winamp\\");
  EXPECT_EQ(frame->memowainfo->GetText(), DefaultTagTemplate(false));
  EXPECT_EQ(frame->memowanotaginfo->GetText(), DefaultNoTagTemplate(false));
  EXPECT_FALSE(frame->B_wae_def->GetEnabled());
}

TEST_F(WinampFrame, EachRadioStoresItsCodeAndPlainParameters) {
  Open();
  const std::pair<Flat::TFlatRadioButton*, std::uint8_t> radios[] = {
      {frame->FlatRadioButton10, 10}, {frame->FlatRadioButton1, 11}, {frame->FlatRadioButton2, 12},
      {frame->FlatRadioButton3, 13},  {frame->FlatRadioButton4, 14}, {frame->FlatRadioButton5, 15},
      {frame->FlatRadioButton6, 16},  {frame->FlatRadioButton7, 17}, {frame->FlatRadioButton8, 18},
      {frame->FlatRadioButton9, 19},  {frame->FlatRadioButton11, 20}};
  for (const auto& [radio, code] : radios) {
    SetBinding(11, "junk");
    if (code == 11) SetBinding(10, "junk");
    ClickRadio(radio);
    EXPECT_EQ(editList.Slots[0].ActionCode, code);
    EXPECT_EQ(editList.Slots[0].Params.str(), "0000") << int(code);
  }
  EXPECT_EQ(Setting("loadifneed"), "1");
}

TEST_F(WinampFrame, OptionsAndTemplatesLandInTheWinampSettings) {
  Open();
  frame->min->SetChecked(true);
  frame->optionClick(frame->min);
  frame->confdel->SetChecked(true);
  frame->optionClick(frame->confdel);
  frame->start->SetChecked(false);
  frame->optionClick(frame->start);
  frame->wapathedit->SetText(L"D:\\Players\\Winamp\\");
  // Typed over the whole text, as the user replaces it.
  frame->memowanotaginfo->SelectAll();
  frame->memowanotaginfo->SetSelText(L"<b>%filename%</b>\r\nno tags");
  EXPECT_EQ(Setting("loadifneed"), "0");
  EXPECT_EQ(Setting("loadminimized"), "1");
  EXPECT_EQ(Setting("delwoconfirm"), "1");
  EXPECT_EQ(Setting("wapath"), "D:\\Players\\Winamp\\");
  EXPECT_EQ(Setting("wanotaginfo"), "<b>%filename%</b>\r\nno tags");
  // A binding of another type changes no Winamp setting.
  keyList.selected = 1;
  const int before = valuesSet;
  frame->optionClick(frame->min);
  EXPECT_EQ(valuesSet, before);
}

TEST_F(WinampFrame, TheFoldersDialogKeepsTheFolderOfWinampExe) {
  Open();
  qorn::testing::TRecordedMessages answers;
  answers.files = {L"C:\\Program Files\\Winamp\\winamp.exe"};
  TDialogServiceOverride over(answers);
  frame->wapatheditButtonClick(frame->wapathedit);
  EXPECT_EQ(frame->wapathedit->GetText(), L"C:\\Program Files\\Winamp\\");
  EXPECT_EQ(Setting("wapath"), "C:\\Program Files\\Winamp\\");
}

TEST_F(WinampFrame, TheEditorWrapsTheSelectionAndUndoes) {
  Open();
  frame->memowainfo->SetText(L"abc");
  frame->memowainfo->SetSelStart(1);
  frame->memowainfo->SetSelLength(1);
  frame->B_wae_settextstyle(frame->B_wae_bold);
  EXPECT_EQ(frame->memowainfo->GetText(), L"a<b>b</b>c");
  EXPECT_TRUE(frame->B_wae_undo->GetEnabled());
  EXPECT_EQ(Setting("wainfo"), "a<b>b</b>c");
  frame->B_wae_undoClick(frame->B_wae_undo);
  EXPECT_EQ(frame->memowainfo->GetText(), L"abc");
  EXPECT_FALSE(frame->B_wae_undo->GetEnabled());
  EXPECT_TRUE(frame->B_wae_def->GetEnabled());
  frame->B_wae_defClick(frame->B_wae_def);
  EXPECT_EQ(frame->memowainfo->GetText(), DefaultTagTemplate(false));
  EXPECT_FALSE(frame->B_wae_def->GetEnabled());
}

// In the Russian windows the preview and the template without tags are Russian too.
TEST_F(WinampFrame, InRussianThePreviewAndTheNoTagTemplateAreRussian) {
  TLanguage russian(std::filesystem::path(QORN_SOURCE_DIR) / "data" / "lang");
  ASSERT_TRUE(russian.SetLanguage(L"Russian"));
  services.Texts = &russian;
  Open();
  EXPECT_EQ(frame->memowanotaginfo->GetText(), L"%filename%\r\nНет тегов");
  qorn::testing::TRecordingNotices notices;
  SetOnScreenDisplays(&notices);
  frame->memowainfo->SetText(L"<b>x</b>");
  frame->B_wae_previewClick(frame->B_wae_preview);
  SetOnScreenDisplays(nullptr);
  EXPECT_EQ(notices.captions, std::vector<std::wstring>{L"Тест"});
  services.Texts = nullptr;
}

// The templates the page shows by default are those of the language of the windows:
// an option changed in English stores no English template that the Russian windows
// then show (nor one this system's code page may not hold), a default an earlier
// version stored in the other language reads in this one, and Default puts back
// both templates of the language.
TEST_F(WinampFrame, TheDefaultTemplatesFollowTheLanguageAndDefaultPutsBackBoth) {
  TLanguage language(std::filesystem::path(QORN_SOURCE_DIR) / "data" / "lang");
  ASSERT_TRUE(language.SetLanguage(L"English"));
  services.Texts = &language;
  Open();
  EXPECT_EQ(frame->memowanotaginfo->GetText(), DefaultNoTagTemplate(false));
  ClickControl(frame->min);
  ASSERT_EQ(Setting("loadminimized"), "1");
  EXPECT_EQ(Setting("wanotaginfo"), "-") << "a default is stored as the default, not in English";
  EXPECT_EQ(Setting("wainfo"), "-");

  ASSERT_TRUE(language.SetLanguage(L"Russian"));
  Open();
  EXPECT_EQ(frame->memowanotaginfo->GetText(), DefaultNoTagTemplate(true)) << "stored in English";
  EXPECT_EQ(frame->memowainfo->GetText(), DefaultTagTemplate(true)) << "stored in English";
  ClickControl(frame->min);
  ASSERT_EQ(Setting("loadminimized"), "0");

  // Stored by an earlier version while it ran in English.
  SetIniStg(settings, &settings.WinAmpSettings, "wanotaginfo", StringToAnsi(DefaultNoTagTemplate(false)));
  SetIniStg(settings, &settings.WinAmpSettings, "wainfo", StringToAnsi(DefaultTagTemplate(false)));
  Open();
  EXPECT_EQ(frame->memowanotaginfo->GetText(), DefaultNoTagTemplate(true));
  EXPECT_EQ(frame->memowainfo->GetText(), DefaultTagTemplate(true));

  // The user's own templates are kept as typed, in either language, until Default.
  frame->memowainfo->SetText(L"%title%");
  frame->memowainfoChange(frame->memowainfo);  // as typing reports it
  frame->memowanotaginfo->SetText(L"%filename%");
  frame->memowainfoChange(frame->memowanotaginfo);
  EXPECT_EQ(Setting("wanotaginfo"), "%filename%");
  ASSERT_TRUE(language.SetLanguage(L"English"));
  Open();
  EXPECT_EQ(frame->memowanotaginfo->GetText(), L"%filename%");
  ASSERT_TRUE(language.SetLanguage(L"Russian"));
  Open();
  EXPECT_TRUE(frame->B_wae_def->GetEnabled());
  frame->B_wae_defClick(frame->B_wae_def);
  EXPECT_EQ(frame->memowainfo->GetText(), DefaultTagTemplate(true));
  EXPECT_EQ(frame->memowanotaginfo->GetText(), DefaultNoTagTemplate(true)) << "Default left it";
  EXPECT_FALSE(frame->B_wae_def->GetEnabled());
  ASSERT_TRUE(language.SetLanguage(L"English"));
  Open();
  EXPECT_EQ(frame->memowanotaginfo->GetText(), DefaultNoTagTemplate(false));
  EXPECT_EQ(frame->memowainfo->GetText(), DefaultTagTemplate(false));
  services.Texts = nullptr;
}

// The template editor's buttons stay within the width of its text box, each
// showing its whole caption, in both languages.
TEST_F(WinampFrame, ScreenshotsAndTheEditorsButtonRowInBothLanguages) {
  TLanguage language(std::filesystem::path(QORN_SOURCE_DIR) / "data" / "lang");
  for (const wchar_t* name : {L"English", L"Russian"}) {
    ASSERT_TRUE(language.SetLanguage(name));
    services.Texts = &language;
    Open();
    ::TranslateComponents(language, *frame);
    frame->VyPageControl1->SetActivePage(frame->TabSheet3);
    Pump(50ms);
    const int right = frame->memowainfo->GetLeft() + frame->memowainfo->GetWidth();
    HDC dc = GetDC(frame->B_wae_def->GetHandle());
    SelectObject(dc, frame->B_wae_def->GetFont()->GetHandle());
    for (Flat::TFlatButton* b : {frame->B_wae_tag, frame->B_wae_bold, frame->B_wae_italic, frame->B_wae_under,
                                 frame->B_wae_line, frame->B_wae_break, frame->B_wae_font, frame->B_wae_undo,
                                 frame->B_wae_def, frame->B_wae_preview}) {
      const std::wstring caption = b->GetCaption();
      SIZE text{};
      GetTextExtentPoint32W(dc, caption.c_str(), static_cast<int>(caption.size()), &text);
      EXPECT_LE(b->GetLeft() + b->GetWidth(), right) << StringToAnsi(caption) << " runs past the text box";
      EXPECT_LE(text.cx + 6, b->GetWidth()) << StringToAnsi(caption) << " is cut";
    }
    ReleaseDC(frame->B_wae_def->GetHandle(), dc);
    EXPECT_EQ(frame->memowanotaginfo->GetText(), DefaultNoTagTemplate(language.IsRusLang()));
    const std::string suffix = std::string("_") + StringToAnsi(name) + ".png";
    const std::pair<Vy::TVyTabSheet*, const char*> pages[] = {
        {frame->TabSheet1, "winamp_frame_action"}, {frame->TabSheet2, "winamp_frame_settings"},
        {frame->TabSheet3, "winamp_frame_notices"}};
    for (const auto& [page, shot] : pages) {
      frame->VyPageControl1->SetActivePage(page);
      Pump(50ms);
      EXPECT_TRUE(qorn::testing::SaveWindowShot(form->GetHandle(), qorn::testing::ScreenshotDir() / (shot + suffix)));
    }
  }
  services.Texts = nullptr;
}

}  // namespace

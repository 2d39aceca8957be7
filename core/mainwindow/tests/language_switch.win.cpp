// A change of language with the main window up and a page open beside its settings
// pages (each action page, the profile page): every caption that
// has a key in both language files, and differs between them, shows the new
// language's text, on the window, its keys page, its group bar and the open page, both ways; texts
// that show a state (the tray's on/off item, the history page's text, the profile
// page's assign button while it binds) follow the state, not the resting caption;
// the colour lists of the settings pages name their colours in the language.
// ctest-lock: main-window
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <utility>
#include <string>
#include <vector>

#include "actions/ActionCatalog.h"
#include "controls/visual/TFlatColorComboBoxUnit.h"
#include "core/mainwindow/MainWindow.h"
#include "core/program/QornProgram.h"
#include "core/program/tests/FirstRunAnswers.h"
#include "core/settings/SettingsFolder.h"
#include "testing/PumpApplication.h"
#include "testing/TempDir.h"
#include "testing/WinTesting.h"
#include "vcl/TypInfo.h"

#include <commctrl.h>

namespace {
namespace fs = std::filesystem;

const fs::path LangFolder = fs::path(QORN_SOURCE_DIR) / "data" / "lang";

TLanguage Loaded(const wchar_t* name) {
  TLanguage language(LangFolder);
  EXPECT_TRUE(language.SetLanguage(name)) << "no language file " << StringToAnsi(name);
  return language;
}

// The components of window whose caption has a key in both files with two different
// texts: each that does not show the text of `to` is named in the result; a text
// the window sets from a state of its own (stateTexts) need only have left the text
// of `from`. `checked` counts them, so that a window with nothing to compare cannot
// pass unseen.
std::vector<std::string> Untranslated(TComponent& window, const TLanguage& to, const TLanguage& from, int& checked,
                                      const std::vector<std::wstring>& stateTexts = {}) {
  std::vector<std::string> wrong;
  for (int i = 0; i < window.ComponentCount(); ++i) {
    TComponent& component = *window.Components(i);
    const TPropInfo* caption = component.ClassType().FindProperty(L"Caption");
    if (component.Name().empty() || !caption || caption->Kind() != TTypeKind::String) continue;
    const std::wstring shown = caption->GetString(&component);
    if (shown.find_first_not_of(L' ') == std::wstring::npos) continue;
    const std::wstring key = window.Name() + L"." + component.Name();
    const std::optional<std::wstring> wanted = to.TranslateCaption(key), other = from.TranslateCaption(key);
    if (!wanted || !other || *wanted == *other) continue;
    ++checked;
    const bool state = std::find(stateTexts.begin(), stateTexts.end(), key) != stateTexts.end();
    if (state ? shown == *other : shown != *wanted) wrong.push_back(StringToAnsi(key + L" shows \"" + shown + L"\""));
  }
  return wrong;
}

struct LanguageSwitch : ::testing::Test {
  qorn::testing::TempDir dir{"langswitch"};
  // A first run offers the language and the plug-ins; the chooser is answered.
  qorn::testing::TFirstRunAnswerer choosers{qorn::testing::TFirstRunAnswerer::TThisProcess{}};
  std::unique_ptr<TQornProgram> program;  // outlives its window
  TMainForm* form = nullptr;
  TLanguage english = Loaded(L"English");
  TLanguage russian = Loaded(L"Russian");

  void SetUp() override {
    SettingsFolder = FolderText(dir.path());
    program = std::make_unique<TQornProgram>();
    program->Start();
    form = &program->MakeMainWindow();
    ASSERT_EQ(MainForm, form);
    program->Language() = TLanguage(LangFolder);
    form->ProgramSettingsFrame->LoadLanguageList();
    ASSERT_TRUE(program->SetLanguage(L"English"));
    form->VyPageControl1->SetActivePage(form->TabSheet1);
    form->Show();
    ASSERT_TRUE(PumpUntil([&] { return IsWindowVisible(form->GetHandle()) != 0; }));
  }
  void TearDown() override {
    if (form && !program->Tray().ProgramOn()) program->Tray().Logic()->OnOff();
    delete form;
    SettingsFolder.clear();
    SettingsLoading = 0;
    if (program) program->Settings().Records() = TSettingsRecords{};
  }

  // The window, the capture dialog, the group bar's items and the open page in `to`.
  void ExpectIn(const TLanguage& to, const TLanguage& from, TComponent* page) {
    int checked = 0;
    // The tray's on/off item names what a click will do (the next test checks it).
    std::vector<std::string> wrong = Untranslated(*form, to, from, checked, {L"MainForm.N11"});
    // The settings pages are frames of their own, under the main window's keys.
    for (TComponent* page : std::initializer_list<TComponent*>{form->ProgramSettingsFrame, form->DisplaySettingsFrame,
                                                               form->PopupSettingsFrame}) {
      const std::vector<std::string> more = Untranslated(*page, to, from, checked);
      wrong.insert(wrong.end(), more.begin(), more.end());
    }
    EXPECT_EQ(wrong, std::vector<std::string>{});
    EXPECT_GT(checked, 80) << "the main window's settings pages are compared";
    checked = 0;
    // The keys page is a frame of its own, named as the window: its keys are the window's.
    EXPECT_EQ(Untranslated(*form->KeysFrame, to, from, checked), std::vector<std::string>{});
    EXPECT_GT(checked, 10) << "the keys page's buttons, menu and table are compared";
    // The other pages made as frames of their own hold their controls themselves.
    for (TFrame* frame :
         std::initializer_list<TFrame*>{form->PluginsFrame, form->IgnoredProgramsFrame, form->AboutFrame}) {
      SCOPED_TRACE(StringToAnsi(frame->ClassName()));
      checked = 0;
      EXPECT_EQ(Untranslated(*frame, to, from, checked), std::vector<std::string>{});
      EXPECT_GT(checked, 0) << "the page has texts in both files";
    }
    checked = 0;
    EXPECT_EQ(Untranslated(form->InputDialog(), to, from, checked), std::vector<std::string>{});
    EXPECT_GT(checked, 0) << "the capture dialog is compared";
    for (const TActionType& type : ActionCatalog()) {
      const std::wstring key = AnsiToString(GroupCaptionKey(type));
      EXPECT_EQ(form->KeysFrame->VyGroupBar1->GetGroup(type.Group)->GetItems()->GetItem(type.Item)->GetCaption(),
                to.GetLngString(key, L"?"))
          << StringToAnsi(key);
    }
    if (!page) return;
    checked = 0;
    EXPECT_EQ(Untranslated(*page, to, from, checked, {L"FrameProfile.B_SetToApp"}), std::vector<std::string>{});
    EXPECT_GT(checked, 0) << "the open page has texts in both files";
  }
};

struct Case {
  const char* name;
  // Opens the page and gives it (nullptr: only the settings pages and the key list).
  std::function<TComponent*(TMainForm&)> open;
};

TComponent* OpenActionPage(TMainForm& form, const TActionType& type) {
  form.KeysFrame->VyGroupBar1->GetGroup(type.Group)->GetItems()->GetItem(type.Item)->Click();
  return form.Pages().ActionFrame();
}

std::vector<Case> Cases() {
  std::vector<Case> cases{{"the settings pages", [](TMainForm&) -> TComponent* { return nullptr; }},
                          {"the profile page", [](TMainForm& form) -> TComponent* {
                             form.KeysFrame->MainActnProfile->Click();
                             return form.Pages().ProfileFrame();
                           }}};
  static std::vector<std::string> names;
  names.reserve(ActionCatalog().size());
  for (const TActionType& type : ActionCatalog()) {
    names.push_back("action page " + std::to_string(type.PageCode));
    cases.push_back({names.back().c_str(), [&type](TMainForm& form) { return OpenActionPage(form, type); }});
  }
  return cases;
}

TEST_F(LanguageSwitch, EveryOpenWindowAndPageTakesTheNewLanguageBothWays) {
  for (const Case& c : Cases()) {
    SCOPED_TRACE(c.name);
    TComponent* page = c.open(*form);
    ASSERT_TRUE(program->SetLanguage(L"Russian"));
    ExpectIn(russian, english, page);
    ASSERT_TRUE(program->SetLanguage(L"English"));
    ExpectIn(english, russian, page);
  }
}

TEST_F(LanguageSwitch, AnEmptyWindowNameTranslatesThePageOpenNow) {
  const struct {
    const char* name;
    std::function<TComponent*(TMainForm&)> open;
  } cases[] = {{"an action page", [](TMainForm& f) { return OpenActionPage(f, ActionTypeOf(TActionFamily::Windows)); }},
               {"the profile page", [](TMainForm& f) -> TComponent* {
                  f.KeysFrame->MainActnProfile->Click();
                  return f.Pages().ProfileFrame();
                }}};
  const TLanguage* to = &russian;
  const TLanguage* from = &english;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    TComponent* page = c.open(*form);
    ASSERT_NE(page, nullptr);
    // The language alone changes: no window is translated yet.
    ASSERT_TRUE(program->Language().SetLanguage(to->CurrentLanguage()));
    form->TranslateComponents(L"");
    int checked = 0;
    EXPECT_EQ(Untranslated(*page, *to, *from, checked), std::vector<std::string>{});
    EXPECT_GT(checked, 0);
    std::swap(to, from);
  }
}

// The table of the active profile, open while the language changes, words its rows
// actions in the new language as the list shows them on the screen, both ways.
TEST_F(LanguageSwitch, TheOpenTableWordsItsRowsInTheNewLanguage) {
  TKeyRecord unbound;
  unbound.Name = "F1";
  unbound.Vk = VK_F1;
  unbound.Msg = 256;
  unbound.Modifiers = std::string("00000000");
  TKeyRecord power = unbound;
  power.Name = "Power";
  power.Vk = VK_F2;
  power.ActionCode = 61;
  for (TKeyTable* table : {&program->Engine().GlobalTable(), &program->EditList()}) {
    table->Clear();
    table->Add(unbound);
    table->Add(power);
  }
  form->KeyListPage().Changed();
  form->KeysFrame->MainActnList->Click();
  TListView& table = *form->KeysFrame->GridView1;
  ASSERT_TRUE(table.GetVisible()) << "the table did not open";
  // A cell as the list view holds it in its window.
  const auto cell = [&](int row, int column) {
    wchar_t text[256] = {};
    LVITEMW item{};
    item.iSubItem = column;
    item.pszText = text;
    item.cchTextMax = 256;
    SendMessageW(table.GetHandle(), LVM_GETITEMTEXTW, static_cast<WPARAM>(row), reinterpret_cast<LPARAM>(&item));
    return std::wstring(text);
  };
  for (const TLanguage* to : {&russian, &english}) {
    SCOPED_TRACE(StringToAnsi(to->CurrentLanguage()));
    ASSERT_TRUE(program->SetLanguage(to->CurrentLanguage()));
    ASSERT_TRUE(PumpUntil([] { return true; }));
    ASSERT_EQ(SendMessageW(table.GetHandle(), LVM_GETITEMCOUNT, 0, 0), 2);
    EXPECT_EQ(cell(0, 2), to->GetLngString(L"Str.Ext_Tabl_0", L"?"));
    EXPECT_EQ(cell(1, 2),
              to->GetLngString(L"Groups.Group22", L"?") + L"->" + to->GetLngString(L"Str.Ext_Tabl_61", L"?"));
    EXPECT_EQ(cell(1, 1), L"Power");
    const fs::path shot =
        qorn::testing::ScreenshotDir() / ("keys_table_switched_to_" + StringToAnsi(to->CurrentLanguage()) + ".png");
    fs::create_directories(shot.parent_path());
    EXPECT_TRUE(qorn::testing::SaveWindowShot(form->GetHandle(), shot));
  }
  EXPECT_NE(english.GetLngString(L"Str.Ext_Tabl_0", L"?"), russian.GetLngString(L"Str.Ext_Tabl_0", L"?"));
}

// The about page words its own texts in the new language too: the translator and
// the thanks; the version, the date and the count stay what they are.
TEST_F(LanguageSwitch, TheAboutPageWordsItsTextsInTheLanguage) {
  ASSERT_NE(form->AboutFrame, nullptr);
  const TAboutFrame& page = *form->AboutFrame;
  program->SetKeyPressCount(1234);
  form->FormShow(form);
  for (const TLanguage* to : {&russian, &english}) {
    SCOPED_TRACE(StringToAnsi(to->CurrentLanguage()));
    ASSERT_TRUE(program->SetLanguage(to->CurrentLanguage()));
    EXPECT_EQ(page.TranslateInfoLabel->GetCaption(), to->TranslatorInfo());
    EXPECT_EQ(page.AboutMemo->GetText(), AboutText(to == &russian));
    EXPECT_EQ(page.L_AboutVer->GetCaption(), L"Qorn v1.3.5 Public Edition");
    EXPECT_EQ(page.L_BuldDate->GetCaption(), L"23.11.2015");
    EXPECT_EQ(page.L_MainVersion->GetCaption(), L"Qorn v1.3.5");
    EXPECT_EQ(page.Label_clicks->GetCaption(), L"1.234");
    // No address is published: no link that leads nowhere.
    EXPECT_FALSE(page.wwww->GetVisible());
    EXPECT_FALSE(page.mail->GetVisible());
  }
}

// The window names the colours of every colour list on its settings pages, each
// line keeping its colour.
TEST_F(LanguageSwitch, TheColourListsNameTheirColoursInTheLanguage) {
  for (const TLanguage* to : {&russian, &english}) {
    SCOPED_TRACE(StringToAnsi(to->CurrentLanguage()));
    ASSERT_TRUE(program->SetLanguage(to->CurrentLanguage()));
    const bool inRussian = to == &russian;
    for (const auto& [page, name] :
         {std::pair<TComponent*, const wchar_t*>{form->DisplaySettingsFrame, L"osd2fc"},
          std::pair<TComponent*, const wchar_t*>{form->PopupSettingsFrame, L"popupcolorground"}}) {
      auto* colours = dynamic_cast<Flat::TFlatColorComboBox*>(page->FindComponent(name));
      ASSERT_NE(colours, nullptr) << StringToAnsi(name);
      EXPECT_EQ(colours->GetItems()->Get(0), inRussian ? L"Чёрный" : L"Black");
      EXPECT_EQ(colours->GetItems()->Get(Flat::kFlatColorOtherIndex), inRussian ? L"Другой..." : L"Other...");
      EXPECT_EQ(colours->ColorAt(0), clBlack) << "renamed, the lines keep their colours";
    }
  }
}

TEST_F(LanguageSwitch, TextsThatShowAStateFollowTheStateAfterTheChange) {
  struct StateCase {
    bool on;
    const wchar_t* item;  // what a click on the tray's item will do
  };
  for (const StateCase& c : {StateCase{false, L"Str.TurnOn"}, StateCase{true, L"Str.TurnOff"}}) {
    SCOPED_TRACE(c.on ? "on" : "off");
    if (program->Tray().ProgramOn() != c.on) program->Tray().Logic()->OnOff();
    for (const TLanguage* to : {&russian, &english}) {
      ASSERT_TRUE(program->SetLanguage(to->CurrentLanguage()));
      EXPECT_EQ(program->Tray().N11->GetCaption(), to->GetLngString(c.item, L"?"));
    }
  }

  // The history is kept in Russian only: in another language the page says so.
  form->KeysFrame->FlatSpeedButton1->Click();
  TFrameHist* history = form->Pages().HistoryFrame();
  ASSERT_NE(history, nullptr);
  const auto says = [&] { return history->HistoryMemo->GetLines()->Text(); };
  ASSERT_NE(says().find(HistoryNotInEnglish), std::wstring::npos);
  ASSERT_TRUE(program->SetLanguage(L"Russian"));
  EXPECT_EQ(says().find(HistoryNotInEnglish), std::wstring::npos);
  ASSERT_TRUE(program->SetLanguage(L"English"));
  EXPECT_NE(says().find(HistoryNotInEnglish), std::wstring::npos);

  // The profile page while it binds a profile to a program: its assign button is "OK".
  form->KeysFrame->MainActnProfile->Click();
  TFrameProfile* profiles = form->Pages().ProfileFrame();
  ASSERT_NE(profiles, nullptr);
  profiles->B_SetToApp->Click();
  ASSERT_TRUE(profiles->BindingMode());
  ASSERT_TRUE(program->SetLanguage(L"Russian"));
  EXPECT_EQ(profiles->B_SetToApp->GetCaption(), L"OK");
  EXPECT_TRUE(profiles->BindingMode());
  profiles->B_SetToApp->Click();
  EXPECT_EQ(profiles->B_SetToApp->GetCaption(), russian.GetLngString(L"FrameProfile.B_SetToApp", L"?"));
}

}  // namespace

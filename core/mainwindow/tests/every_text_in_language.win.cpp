// Every window of Qorn in each shipped language, read as the user would read it:
// the main window with all its pages and menus, every action page, the profile and
// history pages, the key dialog, the global hot-key dialog, the donation window,
// the power question, the folder-selection window, and the texts of the boxes and
// notices the program words itself. Each is read opened in the language; those that
// can stay open while the language changes are read again after a change to it.
// In English no Cyrillic letter may show; in Russian no Latin word but those the
// list below keeps, each for its reason. What was read is printed window by window.
// ctest-lock: main-window
// ctest-lock: desktop_input
#include <gtest/gtest.h>

#include "vcl/Win.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "actions/ActionCatalog.h"
#include "actions/ConfForm.h"
#include "actions/DltForm.h"
#include "controls/extended/VyShellFolderForm.h"
#include "core/language/DialogTexts.h"
#include "core/language/Language.h"
#include "core/mainwindow/DonateForm.h"
#include "core/mainwindow/MainWindow.h"
#include "core/program/QornProgram.h"
#include "core/mainwindow/SettingsHKForm.h"
#include "core/program/AlreadyRunning.h"
#include "core/program/tests/FirstRunAnswers.h"
#include "core/settings/SettingsFolder.h"
#include "core/settings/SettingsReporter.h"
#include "model/Settings.h"
#include "testing/PumpApplication.h"
#include "testing/TempDir.h"
#include "testing/WinTesting.h"
#include "vcl/Collection.h"
#include "vcl/Dialogs.h"
#include "vcl/StringList.h"

namespace fs = std::filesystem;
using namespace std::chrono_literals;

namespace {

const fs::path kLangFolder = fs::path(QORN_SOURCE_DIR) / "data" / "lang";

// The Latin words a Russian window keeps, and why.
const struct {
  const char* reason;
  std::vector<std::wstring> words;
} kLatinInRussian[] = {
    {"the program's name, its maker's and its edition's", {L"Qorn", L"Vantorel", L"Public", L"Edition"}},
    {"names of products and makers",
     {L"Winamp", L"WinAmp", L"Windows", L"Microsoft", L"Word", L"Excel", L"WordPad", L"Paint", L"WinLIRC", L"WebMoney",
      L"RavodOzezadori"}},
    {"the button's name on Russian systems too", {L"OK"}},
    {"keys' names, as written on the keys and as the key dialog marks the modifiers",
     {L"Enter", L"Esc",    L"ESC",  L"Ctrl",   L"Shift",  L"Alt",   L"Win",   L"Caps",
      L"Num",   L"Scroll", L"Lock", L"LSHIFT", L"RSHIFT", L"SHIFT", L"LCTRL", L"RCTRL",
      L"CTRL",  L"LALT",   L"RALT", L"ALT",    L"LWIN",   L"RWIN",  L"WIN"}},
    {"names of hardware, connections and protocols", {L"CD", L"ROM", L"LAN", L"Dial", L"Up", L"LIRC"}},
    {"the on-screen display, so named in the settings of both languages", {L"OSD"}},
    {"formats and the tag of a music file (ID3), as programs name them", {L"PNG", L"BMP", L"JPG", L"TAG"}},
    {"address schemes and e-mail, typed as written", {L"http", L"https", L"ftp", L"mailto", L"www", L"e", L"mail"}},
    {"file names, drive letters and extensions",
     {L"notepad", L"wordpad", L"calc", L"mspaint", L"cmd", L"explorer", L"regedit", L"exe", L"scf", L"config", L"skin",
      L"stg", L"db", L"C", L"vbz"}},
    {"the fields of a skin's file, as written there", {L"Left", L"Top", L"Right", L"Bottom"}},
    {"the pattern of a key typed in parts", {L"AAAAA", L"BBBBB"}},
    {"the bold, italic and underline buttons of a text editor's bar", {L"B", L"I", L"U"}},
    {"the mark before a version number", {L"v"}},
    {"the name of the profile a first run makes, as its file is named", {L"firstrun"}},
};

bool KeptInRussian(const std::wstring& word) {
  for (const auto& kept : kLatinInRussian)
    if (std::find(kept.words.begin(), kept.words.end(), word) != kept.words.end()) return true;
  return false;
}

// Controls whose texts are data, not the program's words, and why.
const std::map<std::wstring, const char*> kDataNotWords = {
    {L"MainForm/LangList", "each language by its own name, as its file writes it"},
    {L"MainForm/pluginslist", "the names the plug-ins give themselves"},
    {L"FrameMp/player", "the players' names"},
    {L"FrameKeyss/FlatComboBox1", "the keyboard layouts, as the system names them"},
    {L"FrameKeyss/FlatComboBox3", "the keyboard layouts, as the system names them"},
    {L"FrameKeyss/FlatComboBox2", "the keys, named as written on them"},
    {L"FrameOther/FlatEdit1", "a date format, in its format codes"},
    {L"FrameWA/memowainfo", "the user's template of the track information: tag fields and markup"},
    {L"FrameWA/memowanotaginfo", "the user's template of the track information: tag fields and markup"},
    {L"FrameWA/MenuTag", "the tag fields the menu inserts into the template, as written there"},
};

// A control is named by its owners' names from the window down.
bool IsData(const std::wstring& where) {
  for (const auto& [path, reason] : kDataNotWords)
    if (where.rfind(path, 0) == 0 || where.find(L"/" + path) != std::wstring::npos) return true;
  return false;
}

bool IsCyrillic(wchar_t c) { return c >= 0x0400 && c <= 0x04FF; }
bool IsLatin(wchar_t c) { return (c >= L'A' && c <= L'Z') || (c >= L'a' && c <= L'z'); }

// The parts of a text that are not in the language: the text itself in English
// when it holds a Cyrillic letter, the Latin words the list does not keep in Russian.
std::vector<std::wstring> NotInLanguage(const std::wstring& text, bool russian) {
  if (!russian) {
    if (std::any_of(text.begin(), text.end(), IsCyrillic)) return {text};
    return {};
  }
  std::vector<std::wstring> words;
  for (std::size_t i = 0; i < text.size();) {
    // The marks a text carries for the program are no words: "%n", "%d", "%title%", "\n".
    if (i + 1 < text.size() && text[i] == L'\\' && text[i + 1] == L'n') {
      i += 2;
      continue;
    }
    if (i + 1 < text.size() && text[i] == L'%' && IsLatin(text[i + 1])) {
      for (i += 2; i < text.size() && (IsLatin(text[i]) || text[i] == L'%');) ++i;
      continue;
    }
    if (!IsLatin(text[i])) {
      ++i;
      continue;
    }
    std::size_t end = i;
    while (end < text.size() && IsLatin(text[end])) ++end;
    const std::wstring word = text.substr(i, end - i);
    if (!KeptInRussian(word)) words.push_back(word);
    i = end;
  }
  return words;
}

std::string Utf8(const std::wstring& text) {
  std::string out(
      WideCharToMultiByte(CP_UTF8, 0, text.c_str(), static_cast<int>(text.size()), nullptr, 0, nullptr, nullptr), '\0');
  WideCharToMultiByte(CP_UTF8, 0, text.c_str(), static_cast<int>(text.size()), out.data(), static_cast<int>(out.size()),
                      nullptr, nullptr);
  return out;
}

struct TText {
  std::wstring where;
  std::wstring text;
};

// Everything a component shows: its caption, hint and text, the items of its lists
// and memos, the captions of its columns and panels; then the components it owns.
class TTextReader {
 public:
  std::vector<TText> texts;

  void Read(TComponent& comp, const std::wstring& where) {
    for (const TPropInfo* prop : comp.ClassType().Properties()) {
      const std::wstring& name = prop->Name();
      if (prop->Kind() == TTypeKind::String) {
        if (name == L"Caption" || name == L"Hint" || name == L"Text" || name == L"Title")
          add(where + L"." + name, prop->GetString(&comp));
      } else if (prop->Kind() == TTypeKind::Class) {
        TObject* value = prop->GetObject(&comp);
        if (auto* strings = dynamic_cast<TStrings*>(value)) {
          if (name == L"Items" || name == L"Lines")
            for (int i = 0; i < strings->Count(); ++i)
              add(where + L"." + name + L"[" + std::to_wstring(i) + L"]", strings->Strings(i));
        } else if (auto* collection = dynamic_cast<TCollection*>(value)) {
          for (int i = 0; i < collection->Count(); ++i) {
            TCollectionItem* item = collection->Items(i);
            for (const wchar_t* itemText : {L"Caption", L"Text"})
              if (const TPropInfo* p = item->ClassType().FindProperty(itemText); p && p->Kind() == TTypeKind::String)
                add(where + L"." + name + L"[" + std::to_wstring(i) + L"]", p->GetString(item));
          }
        }
      }
    }
    for (int i = 0; i < comp.ComponentCount(); ++i) {
      TComponent& child = *comp.Components(i);
      Read(child, where + L"/" + (child.Name().empty() ? child.ClassType().Name() : child.Name()));
    }
  }
  void Add(const std::wstring& where, const std::wstring& text) { add(where, text); }

 private:
  void add(const std::wstring& where, const std::wstring& text) {
    if (!text.empty()) texts.push_back({where, text});
  }
};

struct TWindowTexts {
  std::wstring window;
  std::vector<TText> texts;
};

TWindowTexts ReadWindow(TComponent& window, const std::wstring& name) {
  TTextReader reader;
  reader.Read(window, name);
  return {name, std::move(reader.texts)};
}

class EveryTextInLanguage : public ::testing::Test {
 protected:
  qorn::testing::TempDir dir{"everytext"};
  qorn::testing::TFirstRunAnswerer choosers{qorn::testing::TFirstRunAnswerer::TThisProcess{}};
  std::unique_ptr<TQornProgram> program;
  TMainForm* form = nullptr;
  std::unique_ptr<TConfForm> question;
  std::unique_ptr<Vy::TVySelectFolderForm> folders;

  void SetUp() override {
    SettingsFolder = FolderText(dir.path());
    program = std::make_unique<TQornProgram>();
    program->Start();
    form = &program->MakeMainWindow();
    ASSERT_EQ(MainForm, form);
    program->Language() = TLanguage(kLangFolder);
    // The program's own dialogs, as Qorn makes them at start.
    DonateForm = CreateForm<TDonateForm>(Application);
    DonateForm->Language = &program->Language();
    DonateForm->MainWindow = form;
    SettingsHKForm = CreateForm<TSettingsHKForm>(Application);
    form->SetPosition(poDesigned);
    form->SetBounds(0, 0, form->GetWidth(), form->GetHeight());
    form->Show();
  }
  void TearDown() override {
    question.reset();
    folders.reset();
    delete SettingsHKForm;
    SettingsHKForm = nullptr;
    delete DonateForm;
    DonateForm = nullptr;
    delete form;
    SettingsFolder.clear();
    SettingsLoading = 0;
    if (program) program->Settings().Records() = TSettingsRecords{};
    // The dialogs of the class libraries keep the last language's texts.
    TLanguage english(kLangFolder);
    english.SetLanguage(L"English");
    ApplyDialogTexts(english);
  }

  // Opens every window that stays open (the dialogs that are modal are read while
  // up, by ReadModal).
  void OpenWindows() {
    form->VyPageControl1->SetActivePage(form->TabSheet1);
    DonateForm->ShowWnd();
    // Made once and asked again, as the power action keeps it.
    if (!question) {
      question.reset(CreateForm<TConfForm>(nullptr));
      question->Texts = &program->Language();
    }
    question->Ask([this] { return program->Language().GetLngMessage(L"ConfOff"); }, [] {});
    folders.reset(CreateForm<Vy::TVySelectFolderForm>(nullptr));
    folders->Show();
    Pump(100ms);
  }

  // Every window open now, and the texts no window holds: the boxes, notices and
  // displays the program words from the language (all of the file's texts), the
  // boxes it words itself.
  std::vector<TWindowTexts> ReadOpenWindows(bool withFolders = true) {
    std::vector<TWindowTexts> windows;
    windows.push_back(ReadWindow(*form, L"MainForm"));
    windows.push_back(ReadWindow(program->Tray(), L"the tray's menu"));
    windows.push_back(ReadWindow(*DonateForm, L"DonateForm"));
    windows.push_back(ReadWindow(*question, L"ConfForm"));
    if (withFolders) windows.push_back(ReadWindow(*folders, L"VySelectFolderForm"));

    TTextReader boxes;
    for (TMsgDlgType type : {mtWarning, mtError, mtInformation, mtConfirmation})
      boxes.Add(L"MessageDlg caption " + std::to_wstring(static_cast<int>(type)), MessageDlgCaption(type));
    auto message = [this](std::wstring_view name) { return program->Language().GetLngMessage(std::wstring(name)); };
    for (const TFileProblem& problem :
         {TFileProblem{TFileProblemKind::NotWritable, L"C:\\Qorn", {}},
          TFileProblem{TFileProblemKind::InTheWay, L"C:\\Qorn\\stg.db", {}},
          TFileProblem{TFileProblemKind::Unreadable, L"C:\\Qorn\\stg.db", {}},
          TFileProblem{TFileProblemKind::Damaged, L"C:\\Qorn\\stg.db", {}},
          TFileProblem{TFileProblemKind::Damaged, L"C:\\Qorn\\stg.db", L"C:\\Qorn\\1\\stg.db"}})
      boxes.Add(L"settings file problem " + std::to_wstring(static_cast<int>(problem.Kind)),
                FileProblemText(problem, message));
    boxes.Add(L"second start", AlreadyRunningText(kLangFolder, program->Language().CurrentLanguage(), 0));
    for (const auto& [key, text] : program->Language().Strings().Entries())
      if (key != L"Language" && key != L"LngTranslated" && key != L"LngVersion") boxes.Add(key, text);
    windows.push_back({L"boxes, notices and displays", std::move(boxes.texts)});
    return windows;
  }

  // The action pages one by one, then the profile and history pages.
  std::vector<TWindowTexts> ReadPages() {
    std::vector<TWindowTexts> pages;
    for (int code = 11; code <= 34; ++code) {
      const TActionType* type = ActionTypeOfPage(code);
      if (!type) continue;
      form->Pages().OpenActionPage(static_cast<std::uint8_t>(code));
      TActionFrame* frame = form->Pages().ActionFrame();
      if (!frame) {
        ADD_FAILURE() << "page " << code << " did not open";
        continue;
      }
      pages.push_back(ReadWindow(*frame, frame->Name()));
    }
    form->Pages().OpenProfilePage();
    if (TFrameProfile* profile = form->Pages().ProfileFrame()) pages.push_back(ReadWindow(*profile, L"FrameProfile"));
    form->Pages().OpenHistoryPage();
    if (TFrameHist* history = form->Pages().HistoryFrame()) pages.push_back(ReadWindow(*history, L"FrameHist"));
    return pages;
  }

  // Checks and prints what was read; the number of texts not in the language.
  int Check(const std::vector<TWindowTexts>& windows, const std::wstring& language, const char* how) {
    const bool russian = language == L"Russian";
    int wrong = 0;
    for (const TWindowTexts& w : windows) {
      std::vector<std::string> lines;
      for (const TText& t : w.texts) {
        if (IsData(t.where)) continue;
        const auto words = NotInLanguage(t.text, russian);
        if (words.empty()) continue;
        std::wstring line = L"    " + t.where + L": \"" + t.text.substr(0, 100) + L"\"";
        if (russian) {
          line += L" (";
          for (std::size_t i = 0; i < words.size(); ++i) line += (i ? L", " : L"") + words[i];
          line += L")";
        }
        lines.push_back(Utf8(line));
      }
      std::printf("[%s, %s] %s: %zu texts, %zu not in the language\n", Utf8(language).c_str(), how,
                  Utf8(w.window).c_str(), w.texts.size(), lines.size());
      for (const auto& line : lines) std::printf("%s\n", line.c_str());
      EXPECT_FALSE(w.texts.empty()) << Utf8(w.window) << ": nothing read";
      wrong += static_cast<int>(lines.size());
    }
    std::fflush(stdout);
    return wrong;
  }

  // The key dialog and the global hot-key dialog are modal: read and shot while up.
  std::vector<TWindowTexts> ReadModal(const std::wstring& language) {
    std::vector<TWindowTexts> read;
    struct TModal {
      const wchar_t* name;
      TForm* (*window)(TMainForm&);
      std::function<void()> show;
    };
    const TModal modals[] = {
        {L"InputForm", [](TMainForm& f) -> TForm* { return &f.InputDialog(); },
         [this] { form->ShowInputForm(3); }},  // its options page, with the rate
        {L"SettingsHKForm", [](TMainForm&) -> TForm* { return SettingsHKForm; },
         [this] { form->ProgramSettingsFrame->B_Open_GlobalHotKeysClick(nullptr); }},
    };
    for (const TModal& modal : modals) {
      bool up = false;
      whileUp_ = [&] {
        TForm* window = modal.window(*form);
        read.push_back(ReadWindow(*window, modal.name));
        qorn::testing::SaveWindowShot(
            window->GetHandle(), qorn::testing::ScreenshotDir() /
                                     (Utf8(std::wstring(L"every_text_") + modal.name + L"_" + language + L".png")));
        up = true;
        window->SetModalResult(mrCancel);
      };
      const UINT_PTR timer = SetTimer(nullptr, 0, 300, RunWhileUp);
      modal.show();
      KillTimer(nullptr, timer);
      EXPECT_TRUE(up) << Utf8(modal.name) << " did not come up";
    }
    return read;
  }

  // The profile page's boxes shown for real (its warning and its question): their
  // caption and text read and shot while up. Their buttons are the system's, in the
  // system's language.
  std::vector<TText> ShowProfileBoxes(const std::wstring& language) {
    std::vector<TText> read;
    const struct {
      const wchar_t* name;
      TMsgDlgType type;
      TMsgDlgButtons buttons;
    } boxes[] = {{L"CantDeleteProfile", mtWarning, {mbOK}},
                 {L"SaveChProfile", mtConfirmation, {mbYes, mbNo, mbCancel}}};
    for (const auto& box : boxes) {
      std::wstring text = program->Language().GetLngMessage(box.name);
      if (const std::size_t at = text.find(L"%n"); at != std::wstring::npos)
        text.replace(at, 2, L"1");  // the user's name for it
      whileUp_ = [&] {
        HWND dialog = nullptr;
        EnumThreadWindows(
            GetCurrentThreadId(),
            [](HWND w, LPARAM found) {
              wchar_t name[16]{};
              GetClassNameW(w, name, 16);
              if (std::wstring(name) != L"#32770" || !IsWindowVisible(w)) return TRUE;
              *reinterpret_cast<HWND*>(found) = w;
              return FALSE;
            },
            reinterpret_cast<LPARAM>(&dialog));
        if (!dialog) return;
        wchar_t caption[200]{};
        GetWindowTextW(dialog, caption, 200);
        read.push_back({std::wstring(L"box ") + box.name + L" caption", caption});
        EnumChildWindows(
            dialog,
            [](HWND w, LPARAM out) {
              wchar_t name[16]{}, t[1000]{};
              GetClassNameW(w, name, 16);
              GetWindowTextW(w, t, 1000);
              if (std::wstring(name) == L"Static" && t[0])
                reinterpret_cast<std::vector<TText>*>(out)->push_back({L"box text", t});
              return TRUE;
            },
            reinterpret_cast<LPARAM>(&read));
        qorn::testing::SaveWindowShot(dialog,
                                      qorn::testing::ScreenshotDir() /
                                          (Utf8(std::wstring(L"profile_box_") + box.name + L"_" + language + L".png")));
        PostMessageW(dialog, WM_COMMAND, box.buttons.Contains(mbCancel) ? IDCANCEL : IDOK, 0);
      };
      const UINT_PTR timer = SetTimer(nullptr, 0, 300, RunWhileUp);
      MessageDlg(text, box.type, box.buttons);
      KillTimer(nullptr, timer);
    }
    EXPECT_GE(read.size(), 4u) << "the boxes' captions and texts";
    return read;
  }

  static void CALLBACK RunWhileUp(HWND, UINT, UINT_PTR id, DWORD) {
    KillTimer(nullptr, id);
    auto action = std::move(whileUp_);
    whileUp_ = nullptr;
    if (action) action();
  }
  static inline std::function<void()> whileUp_;
};

TEST(LanguageCheck, FindsWhatIsNotInTheLanguage) {
  const struct {
    const wchar_t* text;
    bool russian;
    std::vector<std::wstring> found;
  } cases[] = {
      {L"Cancel (Esc)", false, {}},
      {L"Отмена (Esc)", false, {L"Отмена (Esc)"}},
      {L"Отмена (Esc)", true, {}},
      {L"Запустить Winamp или PopUp", true, {L"PopUp"}},
      {L"2 / sec", true, {L"sec"}},
      {L"Qorn: тест, notepad.exe, Ctrl+Shift", true, {}},
      {L"ё", false, {L"ё"}},
      {L"Font", true, {L"Font"}},
      {L"Профиль \"%n\".\\nДругой: %title% %d %%", true, {}},  // the marks the program fills in
      {L"Воспроизвести c задержкой", true, {L"c"}},            // a Latin letter among Cyrillic ones
  };
  for (const auto& c : cases) EXPECT_EQ(NotInLanguage(c.text, c.russian), c.found) << Utf8(c.text);
}

TEST_F(EveryTextInLanguage, EveryWindowReadsInTheLanguageItOpensIn) {
  int wrong = 0;
  for (const std::wstring language : {L"English", L"Russian"}) {
    ASSERT_TRUE(program->SetLanguage(language));
    OpenWindows();
    wrong += Check(ReadOpenWindows(), language, "opened in it");
    wrong += Check(ReadPages(), language, "opened in it");
    std::vector<TWindowTexts> opened = ReadModal(language);
    {
      // The Winamp action's question before it deletes a track: made for each question.
      auto* deletion = CreateForm<TDltForm>(nullptr);
      deletion->Showing(L"C:\\Qorn\\1", program->Language().GetLngMessage(L"WADelete"), &program->Language());
      opened.push_back(ReadWindow(*deletion, L"DltForm"));
      deletion->Close();  // it frees itself, once the loop runs
      Pump(100ms);
    }
    opened.push_back({L"the profile page's boxes", ShowProfileBoxes(language)});
    wrong += Check(opened, language, "opened in it");
    const std::wstring suffix = L"_" + language + L".png";
    Pump(200ms);  // drawn whole after the windows shown over it
    EXPECT_TRUE(qorn::testing::SaveWindowShot(folders->GetHandle(),
                                              qorn::testing::ScreenshotDir() / Utf8(L"folder_selection" + suffix)));
    question->Close();
    folders->Close();
  }
  EXPECT_EQ(wrong, 0) << "texts not in their language: listed above, window by window";
}

// The language list is on the main window: what can be open while it changes is
// what does not hold the main window (the modal dialogs do): the main window with a
// page, the donation window, the power question.
TEST_F(EveryTextInLanguage, ALanguageChangeReachesEveryOpenWindow) {
  int wrong = 0;
  for (const auto& [from, to] : {std::pair<std::wstring, std::wstring>{L"Russian", L"English"},
                                 std::pair<std::wstring, std::wstring>{L"English", L"Russian"}}) {
    ASSERT_TRUE(program->SetLanguage(from));
    OpenWindows();
    folders->Close();
    form->Pages().OpenActionPage(ActionTypeOfCode(61)->PageCode);  // the power page stays open
    ASSERT_TRUE(program->SetLanguage(to));
    Pump(100ms);
    std::vector<TWindowTexts> windows = ReadOpenWindows(false);
    if (TActionFrame* frame = form->Pages().ActionFrame()) windows.push_back(ReadWindow(*frame, frame->Name()));
    wrong += Check(windows, to, "switched to it");
    question->Close();
  }
  EXPECT_EQ(wrong, 0) << "texts left in the language before: listed above, window by window";
}

}  // namespace

// The profile page and the keys page's table on the real Qorn.exe, driven from
// outside as a user drives them.
// Profile names: a name Windows takes for the file of a profile the user has (the
// same letters in other capitals) is that profile. Create refuses it saying which
// profile has that file, Save as asks before writing over that profile, and
// deleting a row never takes a file another row still uses (a table written before
// names were weighed so).
// The table shows the active profile, and says so and which profile the list edits.
// While it shows another profile than the edited one, Delete and Edit are off and
// touch none of the edited keys; while it shows the edited one, they act on the row
// the user picked, by click or key.
// The refusal and the table are photographed in English and Russian.
// ctest-lock: main-window
#include <gtest/gtest.h>

#include "core/language/Language.h"
#include "core/program/tests/QornControls.h"
#include "core/program/tests/QornInstall.h"
#include "testing/KeyboardInput.h"
#include "testing/TempDir.h"
#include "testing/WinTesting.h"
#include "vcl/SysUtils.h"
#include "vcl/System.h"

#include <commctrl.h>

#include <string>
#include <vector>

namespace fs = std::filesystem;
using namespace std::chrono_literals;
using namespace qorn::testing;

namespace {

const fs::path Dist = fs::path(QORN_BINARY_DIR) / "dist";
const fs::path LangFolder = fs::path(QORN_SOURCE_DIR) / "data" / "lang";

// Bindings of F13, F14 ... in order, each with its name.
std::vector<TKeyRecord> Bindings(std::initializer_list<const char*> names) {
  std::vector<TKeyRecord> out;
  WORD vk = VK_F13;
  for (const char* name : names) {
    out.push_back(KeyBinding(name, static_cast<std::uint8_t>(vk), Code2Of(vk), NoModifiers, 0, ""));
    ++vk;
  }
  return out;
}

struct ProfilePages : ::testing::Test {
  TempDir dir{"profilepages"};
  TQornInstall qorn{dir / "Qorn", Dist};
  TLanguage language{LangFolder};

  void SetUp() override { ASSERT_TRUE(TQornInstall::NoOtherQorn()) << "another Qorn is still running"; }
  void TearDown() override { qorn.Kill(); }

  void WriteSettings(const char* languageName) {
    TSettingsRecords settings;
    settings.Main.optchecknewver = 0;
    settings.Main.optauto = 0;
    settings.Main.opttray = 0;
    settings.Main.CB_SettingsSave = 1;
    settings.Strings.LanguageName = languageName;
    settings.Strings.InstallationId = "01x0123456789abcdef0123456789abcdef";
    CreateDefaultFonts(settings.Fonts);
    qorn.WriteSettings(settings);
    ASSERT_TRUE(language.SetLanguage(AnsiToString(languageName)));
  }
  std::wstring Text(const wchar_t* key) const { return language.GetLngString(key); }
  // Started and shown, its profile page open.
  HWND StartOnProfilePage() {
    if (!qorn.Start()) return nullptr;
    HWND main = qorn.Window();
    if (!WaitFor([&] { return IsWindowVisible(main) != 0; }, 10s)) return nullptr;
    ClickControl(WaitForControl(main, L"TFlatButton", Text(L"MainForm.MainActnProfile").c_str()));
    return WaitForControl(main, L"TVyListView") ? main : nullptr;
  }
  // The profile page closed by its OK, as a close of the window would only do.
  bool CloseProfilePage(HWND main) {
    ClickControl(WaitForControl(main, L"TSevenButton", Text(L"FrameProfile.B_Close").c_str()));
    return WaitFor([&] { return !FindControl(main, L"TVyListView"); }, 10s);
  }
  HWND WaitForOwnWindow(const wchar_t* className) {
    HWND w = nullptr;
    WaitFor([&] { return (w = qorn.FindOwnWindow(className, nullptr)) && IsWindowVisible(w); }, 10s);
    return w;
  }
  // The name window's text set to `name` and its OK pressed.
  void AnswerName(const std::wstring& name) {
    HWND query = WaitForOwnWindow(L"TInputQueryForm");
    ASSERT_NE(query, nullptr) << "no name was asked";
    SendMessageW(WaitForControl(query, L"TEdit"), WM_SETTEXT, 0, reinterpret_cast<LPARAM>(name.c_str()));
    ClickControl(WaitForControl(query, L"TButton", Text(L"Str.InputOK").c_str()));
  }
  // The message box Qorn shows next and all it says.
  std::wstring BoxSays(HWND& box) {
    box = WaitForOwnWindow(L"#32770");
    std::wstring said;
    if (box)
      for (const std::wstring& line : ControlTexts(box, L"Static")) said += line;
    return said;
  }
  HWND Button(HWND main, const wchar_t* key) const { return WaitForControl(main, L"TFlatButton", Text(key).c_str()); }
  // The profile page's row `row` taken into the key list (Edit).
  void EditProfile(HWND main, int row) {
    ClickControl(Button(main, L"MainForm.MainActnProfile"));
    HWND rows = WaitForControl(main, L"TVyListView");
    ASSERT_NE(rows, nullptr);
    ClickFirstRow(rows);
    for (int i = 0; i < row; ++i) PressKeyIn(rows, VK_DOWN);
    ASSERT_TRUE(WaitFor([&] { return SendMessageW(rows, LVM_GETNEXTITEM, -1, LVNI_SELECTED) == row; }, 10s));
    ClickControl(WaitForControl(main, L"TSevenButton", Text(L"FrameProfile.B_Edit").c_str()));
    ASSERT_TRUE(WaitFor([&] { return !FindControl(main, L"TVyListView"); }, 10s)) << "the profile page stays";
  }
  // The table switched on, its row `row` picked by a click and keys.
  HWND TableWithRow(HWND main, int row) {
    ClickControl(Button(main, L"MainForm.MainActnList"));
    HWND table = WaitForControl(main, L"TListView");
    if (!table) return nullptr;
    ClickFirstRow(table);
    for (int i = 0; i < row; ++i) PressKeyIn(table, VK_DOWN);
    return WaitFor([&] { return SendMessageW(table, LVM_GETNEXTITEM, -1, LVNI_SELECTED) == row; }, 10s) ? table
                                                                                                        : nullptr;
  }
  // What the line over the table says.
  static std::wstring TableSays(HWND main) {
    for (const std::wstring& text : ControlTexts(main, L"TPanel"))
      if (text.find(L"\"") != std::wstring::npos) return text;
    return L"";
  }
  std::wstring Said(const wchar_t* key, const wchar_t* profile) const {
    return StringReplace(Text(key), L"%n", profile, rfReplaceAll);
  }
  std::vector<std::string> SavedRows() const {
    const TProfileTable table = LoadProfileTable(qorn.ReadFile("profile.db"));
    std::vector<std::string> rows;
    for (std::size_t i = 1; i <= table.Count; ++i) rows.push_back(table.Entries[i].Name.str());
    return rows;
  }
  std::vector<std::string> SavedBindings(const std::string& file) const {
    TKeyTable table;
    LoadProfileFile(qorn.ReadFile("profiles/" + file), table);
    std::vector<std::string> names;
    for (std::size_t i = 0; i < table.Count; ++i) names.push_back(table.Slots[i].Name.str());
    return names;
  }
};

TEST_F(ProfilePages, CreateRefusesANameThatIsAnotherProfilesFileSayingWhichOne) {
  for (const char* languageName : {"English", "Russian"}) {
    SCOPED_TRACE(languageName);
    WriteSettings(languageName);
    qorn.WriteProfiles("firstrun", {{"firstrun", "-", Bindings({"One", "Two", "Three", "Four", "Five"})}});
    const std::string firstrunFile = qorn.ReadFile("profiles/firstrun.gpf");
    HWND main = StartOnProfilePage();
    ASSERT_NE(main, nullptr);

    ClickControl(WaitForControl(main, L"TSevenButton", Text(L"FrameProfile.B_Create").c_str()));
    AnswerName(L"FIRSTRUN");
    HWND box = nullptr;
    const std::wstring said = BoxSays(box);
    ASSERT_NE(box, nullptr) << "the name was taken for a new profile";
    const std::wstring expected =
        StringReplace(StringReplace(language.GetLngMessage(L"ProfileNameTaken"), L"%n", L"FIRSTRUN", rfReplaceAll),
                      L"%p", L"firstrun", rfReplaceAll);
    EXPECT_FALSE(expected.empty());
    EXPECT_EQ(said, expected);
    EXPECT_TRUE(SaveWindowShot(box, ScreenshotDir() / (std::string("profile_name_taken_") + languageName + ".png")));
    PostMessageW(box, WM_COMMAND, IDOK, 0);

    // Asked again, the name still there to mend; the user gives up.
    HWND query = nullptr;
    ASSERT_TRUE(WaitFor(
        [&] {
          query = qorn.FindOwnWindow(L"TInputQueryForm", nullptr);
          HWND edit = query && IsWindowVisible(query) ? FindControl(query, L"TEdit") : nullptr;
          return edit && ControlText(edit) == L"FIRSTRUN";
        },
        10s));
    ClickControl(WaitForControl(query, L"TButton", Text(L"Str.InputCancel").c_str()));
    ASSERT_TRUE(WaitFor([&] { return !qorn.FindOwnWindow(L"TInputQueryForm", nullptr); }, 10s));
    EXPECT_NE(FindControl(main, L"TVyListView"), nullptr) << "the profile page stays";
    EXPECT_TRUE(CloseProfilePage(main));
    EXPECT_EQ(qorn.Close(), 0);
    EXPECT_EQ(SavedRows(), std::vector<std::string>{"firstrun"});
    EXPECT_EQ(qorn.ReadFile("profiles/firstrun.gpf"), firstrunFile);
  }
}

TEST_F(ProfilePages, SaveAsOverAProfileInOtherCapitalsAsksAndKeepsItsOneRow) {
  WriteSettings("English");
  qorn.WriteProfiles("main", {{"main", "-", Bindings({"Mail"})}, {"games", "-", Bindings({"Jump", "Run"})}});
  HWND main = StartOnProfilePage();
  ASSERT_NE(main, nullptr);

  ClickControl(WaitForControl(main, L"TSevenButton", Text(L"FrameProfile.B_SaveAs").c_str()));
  AnswerName(L"GAMES");
  HWND box = nullptr;
  const std::wstring said = BoxSays(box);
  ASSERT_NE(box, nullptr) << "written over without a question; rows: " << SavedRows().size();
  EXPECT_EQ(said, StringReplace(language.GetLngMessage(L"OverwriteProfileQ"), L"%n", L"games", rfReplaceAll));
  PostMessageW(box, WM_COMMAND, IDYES, 0);
  ASSERT_TRUE(WaitFor([&] { return !qorn.FindOwnWindow(L"#32770", nullptr); }, 10s));
  HWND rows = WaitForControl(main, L"TVyListView");
  EXPECT_EQ(SendMessageW(rows, LVM_GETITEMCOUNT, 0, 0), 2);
  EXPECT_TRUE(CloseProfilePage(main));
  EXPECT_EQ(qorn.Close(), 0);

  EXPECT_EQ(SavedRows(), (std::vector<std::string>{"main", "games"}));
  EXPECT_EQ(SavedBindings("games.gpf"), std::vector<std::string>{"Mail"});
  EXPECT_EQ(SavedBindings("main.gpf"), std::vector<std::string>{"Mail"});
}

TEST_F(ProfilePages, DeletingARowLeavesTheFileAnotherRowUses) {
  WriteSettings("English");
  // Two rows of one file, as an older Qorn let them be made; "GAMES" is active.
  qorn.WriteProfiles("GAMES", {{"games", "-", {}}, {"GAMES", "-", Bindings({"Jump", "Run"})}, {"main", "-", {}}});
  ASSERT_EQ(SavedBindings("games.gpf"), (std::vector<std::string>{"Jump", "Run"}));
  HWND main = StartOnProfilePage();
  ASSERT_NE(main, nullptr);

  HWND rows = WaitForControl(main, L"TVyListView");
  ClickFirstRow(rows);  // "games"
  HWND remove = WaitForControl(main, L"TSevenButton", Text(L"FrameProfile.B_Delete").c_str());
  ASSERT_TRUE(WaitFor([&] { return IsWindowEnabled(remove) != 0; }, 10s)) << "no row selected";
  ClickControl(remove);
  ASSERT_TRUE(WaitFor([&] { return SendMessageW(rows, LVM_GETITEMCOUNT, 0, 0) == 2; }, 10s));
  EXPECT_EQ(SavedRows(), (std::vector<std::string>{"GAMES", "main"}));
  EXPECT_EQ(SavedBindings("GAMES.gpf"), (std::vector<std::string>{"Jump", "Run"}));
  EXPECT_TRUE(CloseProfilePage(main));
  EXPECT_EQ(qorn.Close(), 0);

  // The next start lists the active profile's keys.
  ASSERT_TRUE(qorn.Start());
  HWND list = WaitForControl(qorn.Window(), L"TVyListBox");
  ASSERT_NE(list, nullptr);
  EXPECT_TRUE(WaitFor([&] { return ListBoxLines(list) == std::vector<std::wstring>{L"Jump", L"Run"}; }, 10s));
  EXPECT_EQ(qorn.Close(), 0);
}

TEST_F(ProfilePages, DeleteAndEditActOnlyOnTheKeyPickedInTheTableTheUserSees) {
  for (const char* languageName : {"English", "Russian"}) {
    SCOPED_TRACE(languageName);
    WriteSettings(languageName);
    qorn.WriteProfiles("games", {{"firstrun", "-", Bindings({"F1", "F2", "F3", "F4", "F5", "F6"})},
                                 {"games", "-", Bindings({"Jump", "Run", "Duck"})}});
    ASSERT_TRUE(qorn.Start());
    HWND main = qorn.Window();
    ASSERT_TRUE(WaitFor([&] { return IsWindowVisible(main) != 0; }, 10s));
    HWND list = WaitForControl(main, L"TVyListBox");
    ASSERT_NE(list, nullptr);

    // "firstrun" edited, its last key picked; the table shows "games", the active one.
    EditProfile(main, 0);
    const std::vector<std::wstring> firstrun = {L"F1", L"F2", L"F3", L"F4", L"F5", L"F6"};
    ASSERT_TRUE(WaitFor([&] { return ListBoxLines(list) == firstrun; }, 10s));
    SendMessageW(list, LB_SETCURSEL, 5, 0);
    SendMessageW(GetParent(list), WM_COMMAND, MAKEWPARAM(GetDlgCtrlID(list), LBN_SELCHANGE),
                 reinterpret_cast<LPARAM>(list));
    HWND table = TableWithRow(main, 2);
    ASSERT_NE(table, nullptr);
    EXPECT_EQ(SendMessageW(table, LVM_GETITEMCOUNT, 0, 0), 3);
    EXPECT_EQ(TableSays(main),
              Said(L"Str.TableOfActiveProfile", L"games") + L" " + Said(L"Str.TableListEditsOther", L"firstrun"));
    HWND remove = Button(main, L"MainForm.MainActnDel");
    HWND edit = Button(main, L"MainForm.MainActnEdit");
    EXPECT_FALSE(IsWindowEnabled(remove));
    EXPECT_FALSE(IsWindowEnabled(edit));
    EXPECT_TRUE(
        SaveWindowShot(main, ScreenshotDir() / (std::string("keys_table_other_profile_") + languageName + ".png")));
    // Pressed all the same: nothing asks, nothing of "firstrun" goes.
    ClickControl(edit);
    ClickControl(remove);
    ClickControl(Button(main, L"MainForm.MainActnList"));
    ASSERT_TRUE(WaitFor([&] { return !IsWindowVisible(table); }, 10s));
    HWND dialog = qorn.FindOwnWindow(L"TInputForm", nullptr);
    EXPECT_FALSE(dialog && IsWindowVisible(dialog)) << "Edit opened a key of another profile";
    EXPECT_EQ(ListBoxLines(list), firstrun);
    EXPECT_FALSE(IsWindowEnabled(Button(main, L"MainForm.MainActnSave"))) << "nothing changed";

    // "games" edited: the table's row picked with the keys is the one deleted.
    EditProfile(main, 1);
    ASSERT_TRUE(WaitFor(
        [&] {
          return ListBoxLines(list) == std::vector<std::wstring>{L"Jump", L"Run", L"Duck"};
        },
        10s));
    table = TableWithRow(main, 1);
    ASSERT_NE(table, nullptr);
    EXPECT_EQ(TableSays(main), Said(L"Str.TableOfActiveProfile", L"games") + L" " + Text(L"Str.TableListEditsIt"));
    ASSERT_TRUE(WaitFor([&] { return IsWindowEnabled(remove) != 0; }, 10s));
    EXPECT_TRUE(IsWindowEnabled(edit));
    EXPECT_TRUE(
        SaveWindowShot(main, ScreenshotDir() / (std::string("keys_table_edited_profile_") + languageName + ".png")));
    ClickControl(remove);
    EXPECT_TRUE(WaitFor([&] { return ListBoxLines(list) == std::vector<std::wstring>{L"Jump", L"Duck"}; }, 10s));
    EXPECT_EQ(SendMessageW(table, LVM_GETITEMCOUNT, 0, 0), 2);
    HWND save = Button(main, L"MainForm.MainActnSave");
    ClickControl(save);
    ASSERT_TRUE(WaitFor([&] { return !IsWindowEnabled(save); }, 10s));
    EXPECT_EQ(qorn.Close(), 0);
    EXPECT_EQ(SavedBindings("games.gpf"), (std::vector<std::string>{"Jump", "Duck"}));
    EXPECT_EQ(SavedBindings("firstrun.gpf"), (std::vector<std::string>{"F1", "F2", "F3", "F4", "F5", "F6"}));
  }
}

}  // namespace

// The keys page of the real Qorn.exe under wine, driven as a user drives it from
// outside: a key pressed on the keyboard is captured for a new binding, named,
// saved and listed again at the next start; chords are captured through Add and
// through Edit (the modifier strip lit while they are held, in both layouts) and
// run their bindings while the keys alone pass; a program's profile edited and
// saved runs at once while that program is in front; the page with a dozen
// bindings, the table view and an action page are photographed in English and Russian.
// ctest-lock: main-window
// ctest-lock: keyboard
#include <gtest/gtest.h>

#include "core/keys/KeyNames.h"
#include "core/program/tests/MarkerKey.h"
#include "core/program/tests/MarkerProgram.h"
#include "core/program/tests/QornInstall.h"
#include "testing/FrontWindow.h"
#include "testing/KeyboardInput.h"
#include "testing/TempDir.h"
#include "testing/WinTesting.h"
#include "testing/XKeys.h"
#include "vcl/System.h"

#include <commctrl.h>

#include <algorithm>
#include <sstream>
#include <string>
#include <vector>

namespace fs = std::filesystem;
using namespace std::chrono_literals;
using namespace qorn::testing;

namespace {

const fs::path Dist = fs::path(QORN_BINARY_DIR) / "dist";

// The first visible window under `w` of that class (and caption, when given).
HWND Find(HWND w, const wchar_t* className, const wchar_t* caption = nullptr) {
  struct TSearch {
    const wchar_t* className;
    const wchar_t* caption;
    HWND found;
  } search{className, caption, nullptr};
  EnumChildWindows(
      w,
      [](HWND child, LPARAM lParam) -> BOOL {
        auto* s = reinterpret_cast<TSearch*>(lParam);
        wchar_t name[64] = {}, text[128] = {};
        GetClassNameW(child, name, 64);
        GetWindowTextW(child, text, 128);
        if (!IsWindowVisible(child) || std::wstring(name) != s->className) return TRUE;
        if (s->caption && std::wstring(text) != s->caption) return TRUE;
        s->found = child;
        return FALSE;
      },
      reinterpret_cast<LPARAM>(&search));
  return search.found;
}

// A click as the mouse makes it, on a control of another process.
void Click(HWND control, int x = 6, int y = 6) {
  PostMessageW(control, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(x, y));
  PostMessageW(control, WM_LBUTTONUP, 0, MAKELPARAM(x, y));
}

// An edit's text (GetWindowText reads no control of another process).
std::wstring TextOf(HWND w) {
  wchar_t text[128] = {};
  SendMessageW(w, WM_GETTEXT, 128, reinterpret_cast<LPARAM>(text));
  return text;
}

// Which labels of the capture dialog's modifier strip are lit, as the screen shows
// them: dark text is lit, the grey of a disabled label is not. One character a label,
// in order: the eight side-aware ones, or the four side-agnostic ones.
std::string LitLabels(HWND dialog, bool sideAgnostic) {
  HWND strip = Find(dialog, L"TPanel");
  if (!strip) return "no strip";
  POINT origin{0, 0};
  ClientToScreen(strip, &origin);
  // The labels' places in the dialog's form: side by side from 4 pixels in, 6 down, 15 high.
  const int count = sideAgnostic ? 4 : 8;
  const int width = sideAgnostic ? 76 : 38;
  HDC screen = GetDC(nullptr);
  std::string lit;
  for (int label = 0; label < count; ++label) {
    int dark = 0;
    for (int y = 6; y < 21; ++y)
      for (int x = 4 + label * width; x < 4 + (label + 1) * width; ++x) {
        const COLORREF c = GetPixel(screen, origin.x + x, origin.y + y);
        if (c != CLR_INVALID && GetRValue(c) < 0x50 && GetGValue(c) < 0x50 && GetBValue(c) < 0x50) ++dark;
      }
    lit += dark > 3 ? '1' : '0';
  }
  ReleaseDC(nullptr, screen);
  return lit;
}

// The labels that should be lit while those modifiers are held.
std::string LabelsFor(const std::string& modifiers, bool sideAgnostic) {
  if (!sideAgnostic) return modifiers;
  std::string lit;
  for (std::size_t kind = 0; kind < 4; ++kind) lit += modifiers[kind] == '1' || modifiers[7 - kind] == '1' ? '1' : '0';
  return lit;
}

std::vector<std::wstring> ListLines(HWND list) {
  std::vector<std::wstring> lines;
  const auto count = SendMessageW(list, LB_GETCOUNT, 0, 0);
  for (LRESULT i = 0; i < count; ++i) {
    wchar_t text[64] = {};
    SendMessageW(list, LB_GETTEXT, i, reinterpret_cast<LPARAM>(text));
    lines.emplace_back(text);
  }
  return lines;
}

// Ctrl+Alt and a letter.
TKeyRecord Binding(const char* name, char letter, std::uint8_t code) {
  TKeyRecord r;
  r.Name = name;
  r.Vk = static_cast<std::uint8_t>(letter);
  r.Code2 = Code2Of(r.Vk);
  r.Msg = KeyMsgDown;
  r.Modifiers = std::string("01010000");
  r.ActionCode = code;
  return r;
}

struct KeyList : ::testing::Test {
  TempDir dir{"keylist"};
  TQornInstall qorn{dir / "Qorn", Dist};

  fs::path marker = dir / "marker.txt";
  TMarkerProgram markerProgram{qorn, marker};

  void SetUp() override { ASSERT_TRUE(TQornInstall::NoOtherQorn()) << "another Qorn is still running"; }
  void TearDown() override { qorn.Kill(); }

  std::string RunMarker(const std::string& word) const { return markerProgram.RunParams(word); }
  std::size_t MarkerRuns(const std::string& word) const { return markerProgram.Runs(word); }
  // The bindings of a profile as Qorn saved them.
  TKeyTable SavedProfile(const std::string& file) const {
    TKeyTable table;
    LoadProfileFile(qorn.ReadFile("profiles/" + file), table);
    return table;
  }
  // Picks a line of the key list as the user does.
  static void SelectLine(HWND list, int index) {
    SendMessageW(list, LB_SETCURSEL, static_cast<WPARAM>(index), 0);
    SendMessageW(GetParent(list), WM_COMMAND, MAKEWPARAM(GetDlgCtrlID(list), LBN_SELCHANGE),
                 reinterpret_cast<LPARAM>(list));
  }
  HWND WaitForDialog() {
    HWND dialog = nullptr;
    WaitFor([&] { return (dialog = qorn.FindOwnWindow(L"TInputForm", nullptr)) && IsWindowVisible(dialog); }, 10s);
    return dialog;
  }

  void WriteSettings(const char* language, bool icons, bool sideAgnostic = false) {
    TSettingsRecords settings;
    settings.Main.optlrmodif = sideAgnostic ? 1 : 0;
    settings.Main.optchecknewver = 0;
    settings.Main.optauto = 0;
    settings.Main.opttray = 0;
    settings.Main.CB_SettingsSave = 1;
    settings.Main.ShowActionIcons = icons ? 1 : 0;
    settings.Strings.LanguageName = language;
    settings.Strings.InstallationId = "01x0123456789abcdef0123456789abcdef";
    CreateDefaultFonts(settings.Fonts);
    qorn.WriteFile("stg.db", StoreSettingsFile(settings));
  }
  // Started and shown, in front.
  HWND Start() {
    if (!qorn.Start()) return nullptr;
    HWND main = qorn.Window();
    if (!WaitFor([&] { return IsWindowVisible(main) != 0; }, 10s)) return nullptr;
    // Until it holds the front and its thread took in X's word of the focus: under
    // wine a focus change takes effect in a thread once it takes in the X server's
    // word, and one taken in only after the test put a window of its own in front
    // would take that window's keys (and their held state) from it.
    if (!BringToFront(main) || !TakeInXKeyboardFocus(main)) return nullptr;
    return main;
  }
  HWND WaitFind(HWND w, const wchar_t* className, const wchar_t* caption = nullptr) {
    HWND found = nullptr;
    WaitFor([&] { return (found = Find(w, className, caption)) != nullptr; }, 10s);
    return found;
  }
  // The capture dialog's key page shown and taking the next key. A click on its tab
  // shows the page first and only then tells the dialog, which starts taking keys,
  // all in one handler of Qorn's thread: a key pressed as soon as the page shows
  // could still pass to the system (a modifier held for the system changes how the
  // next key comes, a system key or not, and so what is recorded). A message sent
  // once the page shows is answered when that handler is done.
  bool WaitUntilKeyPageListens(HWND dialog) {
    if (!WaitFind(dialog, L"TPanel")) return false;
    DWORD_PTR answer = 0;
    return SendMessageTimeoutW(dialog, WM_NULL, 0, 0, SMTO_NORMAL, 10000, &answer) != 0;
  }
  void Shot(HWND main, const std::string& name) {
    const fs::path shot = ScreenshotDir() / (name + ".png");
    fs::create_directories(shot.parent_path());
    EXPECT_TRUE(SaveWindowShot(main, shot));
  }
};

TEST_F(KeyList, AKeyCapturedNamedAndSavedIsListedAtTheNextStart) {
  WriteSettings("English", false);
  qorn.WriteProfiles("Main", {{"Main", "-", {}}});
  HWND main = Start();
  ASSERT_NE(main, nullptr);
  HWND list = WaitFind(main, L"TVyListBox");
  ASSERT_NE(list, nullptr);
  EXPECT_TRUE(ListLines(list).empty());

  Click(WaitFind(main, L"TFlatButton", L"Add"));
  HWND dialog = nullptr;
  ASSERT_TRUE(
      WaitFor([&] { return (dialog = qorn.FindOwnWindow(L"TInputForm", nullptr)) && IsWindowVisible(dialog); }, 10s));
  // The key page waits for a key: F13 from the keyboard.
  ASSERT_TRUE(WaitFor([&] { return PressKey(VK_F13) && Find(dialog, L"TVyEdit") != nullptr; }, 10s));
  HWND name = Find(dialog, L"TVyEdit");
  SendMessageW(name, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(L"Mail key"));
  Click(WaitFind(dialog, L"TFlatButton", L"OK"));
  ASSERT_TRUE(WaitFor([&] { return ListLines(list) == std::vector<std::wstring>{L"Mail key"}; }, 10s));
  EXPECT_EQ(SendMessageW(list, LB_GETCURSEL, 0, 0), 0);

  HWND save = WaitFind(main, L"TFlatButton", L"Save");
  ASSERT_NE(save, nullptr);
  EXPECT_TRUE(IsWindowEnabled(save));
  Click(save);
  ASSERT_TRUE(WaitFor([&] { return !IsWindowEnabled(save); }, 10s));
  EXPECT_EQ(qorn.Close(), 0);

  main = Start();
  ASSERT_NE(main, nullptr);
  list = WaitFind(main, L"TVyListBox");
  ASSERT_NE(list, nullptr);
  EXPECT_EQ(ListLines(list), std::vector<std::wstring>{L"Mail key"});
  EXPECT_EQ(qorn.Close(), 0);
}

// A name typed in Russian for a new binding: the profile keeps names in the system's
// code page, so a system whose code page has the letters lists and saves it as typed,
// in either language; one whose code page has not refuses it and asks again, the
// typed name still there, rather than list and save "?" in place of its letters.
TEST_F(KeyList, ANameTypedInRussianIsKeptAsTypedOrRefusedNeverSavedWithQuestionMarks) {
  const std::wstring russianName = L"Моя клавиша";
  const bool storable = AnsiToString(StringToAnsi(russianName)) == russianName;
  const std::wstring expected = storable ? russianName : L"Mail F13";
  WriteSettings("Russian", false);
  qorn.WriteProfiles("Main", {{"Main", "-", {}}});
  HWND main = Start();
  ASSERT_NE(main, nullptr);
  HWND list = WaitFind(main, L"TVyListBox");
  ASSERT_NE(list, nullptr);

  Click(WaitFind(main, L"TFlatButton", L"Добавить"));
  HWND dialog = WaitForDialog();
  ASSERT_NE(dialog, nullptr);
  ASSERT_TRUE(WaitFor([&] { return PressKey(VK_F13) && Find(dialog, L"TVyEdit") != nullptr; }, 10s));
  HWND name = Find(dialog, L"TVyEdit");
  SendMessageW(name, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(russianName.c_str()));
  Click(WaitFind(dialog, L"TFlatButton", L"OK"));
  if (!storable) {
    HWND box = nullptr;
    ASSERT_TRUE(WaitFor([&] { return (box = qorn.FindOwnWindow(L"#32770", nullptr)) != nullptr; }, 10s))
        << "no refusal; the list shows " << StringToAnsi(ListLines(list).empty() ? L"" : ListLines(list).back());
    Shot(GetDesktopWindow(), "key_name_not_storable_Russian");
    std::wstring said;
    EnumChildWindows(
        box,
        [](HWND child, LPARAM all) -> BOOL {
          *reinterpret_cast<std::wstring*>(all) += TextOf(child) + L"\n";
          return TRUE;
        },
        reinterpret_cast<LPARAM>(&said));
    EXPECT_NE(said.find(L"\"" + russianName + L"\""), std::wstring::npos) << StringToAnsi(said);
    EXPECT_TRUE(ListLines(list).empty());
    PostMessageW(box, WM_COMMAND, IDOK, 0);
    // The name page again, the name as typed in it, to change.
    ASSERT_TRUE(WaitFor([&] { return IsWindowVisible(dialog) && (name = Find(dialog, L"TVyEdit")) != nullptr; }, 10s));
    EXPECT_EQ(TextOf(name), russianName);
    SendMessageW(name, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(expected.c_str()));
    Click(WaitFind(dialog, L"TFlatButton", L"OK"));
  }
  ASSERT_TRUE(WaitFor([&] { return ListLines(list) == std::vector<std::wstring>{expected}; }, 10s))
      << StringToAnsi(ListLines(list).empty() ? L"(empty)" : ListLines(list).back());
  HWND save = WaitFind(main, L"TFlatButton", L"Сохранить");
  ASSERT_NE(save, nullptr);
  Click(save);
  ASSERT_TRUE(WaitFor([&] { return !IsWindowEnabled(save); }, 10s));
  EXPECT_EQ(qorn.Close(), 0);
  const TKeyTable saved = SavedProfile("Main.gpf");
  ASSERT_EQ(saved.Count, 1u);
  EXPECT_EQ(saved.Slots[0].Name.str(), StringToAnsi(expected));
  EXPECT_EQ(saved.Slots[0].Name.str().find('?'), std::string::npos);

  // In English the list shows the name as it was typed.
  WriteSettings("English", false);
  main = Start();
  ASSERT_NE(main, nullptr);
  list = WaitFind(main, L"TVyListBox");
  ASSERT_NE(list, nullptr);
  EXPECT_EQ(ListLines(list), std::vector<std::wstring>{expected});
  EXPECT_EQ(qorn.Close(), 0);
}

// The same letters typed on Edit's name page for a binding the user has: renamed as
// typed where the code page has them, else refused and the dialog comes again with
// the name as typed, to change, as at Add; and a name the user did not touch keeps
// its bytes whatever this system reads in them.
TEST_F(KeyList, ANameTypedInRussianOnEditIsKeptAsTypedOrRefused) {
  const std::wstring russianName = L"Моя клавиша";
  const bool storable = AnsiToString(StringToAnsi(russianName)) == russianName;
  WriteSettings("English", false);
  // "Громкость" as a Russian system wrote it (code page 1251).
  const std::string russianIn1251 = "\xC3\xF0\xEE\xEC\xEA\xEE\xF1\xF2\xFC";
  qorn.WriteProfiles("Main", {{"Main",
                               "-",
                               {KeyBinding("Mail F13", VK_F13, Code2Of(VK_F13), NoModifiers, 0, ""),
                                KeyBinding(russianIn1251, VK_F14, Code2Of(VK_F14), NoModifiers, 0, "")}}});
  HWND main = Start();
  ASSERT_NE(main, nullptr);
  HWND list = WaitFind(main, L"TVyListBox");
  ASSERT_NE(list, nullptr);
  ASSERT_TRUE(WaitFor([&] { return ListLines(list).size() == 2 && ListLines(list)[0] == L"Mail F13"; }, 10s));
  SelectLine(list, 0);
  Click(WaitFind(main, L"TFlatButton", L"Edit"));
  HWND dialog = WaitForDialog();
  ASSERT_NE(dialog, nullptr);
  HWND name = nullptr;
  ASSERT_TRUE(WaitFor([&] { return (name = Find(dialog, L"TVyEdit")) != nullptr; }, 10s));
  EXPECT_EQ(TextOf(name), L"Mail F13");
  SendMessageW(name, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(russianName.c_str()));
  Click(WaitFind(dialog, L"TFlatButton", L"OK"));
  const std::wstring expected = storable ? russianName : L"Mail key";
  if (!storable) {
    HWND box = nullptr;
    ASSERT_TRUE(WaitFor([&] { return (box = qorn.FindOwnWindow(L"#32770", nullptr)) != nullptr; }, 10s))
        << "no refusal; the list shows " << StringToAnsi(ListLines(list).empty() ? L"" : ListLines(list).back());
    Shot(GetDesktopWindow(), "key_name_not_storable_on_edit_English");
    PostMessageW(box, WM_COMMAND, IDOK, 0);
    // The dialog again, the name as typed in it, to change.
    EXPECT_TRUE(WaitFor(
        [&] { return !qorn.FindOwnWindow(L"#32770", nullptr) && IsWindowVisible(dialog) && IsWindowVisible(name); },
        10s))
        << "the dialog went with the typed name";
    EXPECT_EQ(TextOf(name), russianName);
    EXPECT_EQ(ListLines(list)[0], L"Mail F13") << "nothing renamed meanwhile";
    Shot(dialog, "key_name_not_storable_on_edit_again_English");
    SendMessageW(name, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(expected.c_str()));
    Click(WaitFind(dialog, L"TFlatButton", L"OK"));
  }
  EXPECT_TRUE(WaitFor([&] { return !qorn.FindOwnWindow(L"#32770", nullptr) && !IsWindowVisible(dialog); }, 10s));
  EXPECT_EQ(ListLines(list)[0], expected);
  HWND save = WaitFind(main, L"TFlatButton", L"Save");

  // A name written by a system of another code page reads as other letters here; the
  // user opens it and leaves it as it shows, then switches the binding off and saves:
  // the file keeps the name's own bytes, not this system's reading of them.
  SelectLine(list, 1);
  Click(WaitFind(main, L"TFlatButton", L"Edit"));
  ASSERT_TRUE(WaitFor([&] { return IsWindowVisible(dialog) && (name = Find(dialog, L"TVyEdit")) != nullptr; }, 10s));
  Click(WaitFind(dialog, L"TFlatButton", L"OK"));
  ASSERT_TRUE(WaitFor([&] { return !IsWindowVisible(dialog); }, 10s));
  EXPECT_EQ(qorn.FindOwnWindow(L"#32770", nullptr), nullptr);
  Click(WaitFind(main, L"TFlatCheckBox"));
  ASSERT_TRUE(WaitFor([&] { return IsWindowEnabled(save) != 0; }, 10s));
  Click(save);
  ASSERT_TRUE(WaitFor([&] { return !IsWindowEnabled(save); }, 10s));
  EXPECT_EQ(qorn.Close(), 0);
  const TKeyTable saved = SavedProfile("Main.gpf");
  ASSERT_EQ(saved.Count, 2u);
  EXPECT_EQ(saved.Slots[0].Name.str(), StringToAnsi(expected));
  EXPECT_EQ(saved.Slots[1].Name.str(), russianIn1251);
  EXPECT_EQ(saved.Slots[1].Disabled, 1);
}

// A chord as the user presses it into the capture dialog, and the word its binding's
// program writes once it is bound.
struct TChord {
  std::vector<WORD> modifiers;
  WORD key;
  const char* word;
};

const std::vector<TChord> Chords = {
    {{VK_LCONTROL}, VK_F16, "ctrl-f16"},
    {{VK_LSHIFT}, VK_ESCAPE, "shift-esc"},
    {{VK_LMENU, VK_RCONTROL}, 'K', "lalt-rctrl-k"},
    {{VK_LWIN}, VK_F13, "win-f13"},
    // Alt without Ctrl: pressed later, with Alt passing, the key comes as a system key.
    {{VK_LMENU}, VK_F14, "alt-f14"},
};

TEST_F(KeyList, ChordsCapturedThroughAddAndEditRunTheirBindingsAndTheKeysAlonePass) {
  struct Case {
    const char* what;
    bool edit;          // captured again on Edit's key page, else through Add
    bool sideAgnostic;  // optlrmodif
    const char* language;
    const wchar_t* button;  // Add or Edit, as the language calls it
    const wchar_t* save;
  };
  const Case cases[] = {
      {"Add, left and right apart", false, false, "English", L"Add", L"Save"},
      {"Edit, either side", true, true, "English", L"Edit", L"Save"},
      {"Add, either side, in Russian", false, true, "Russian", L"Добавить", L"Сохранить"},
      {"Edit, left and right apart, in Russian", true, false, "Russian", L"Изменить", L"Сохранить"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    std::error_code ec;
    fs::remove(marker, ec);
    WriteSettings(c.language, false, c.sideAgnostic);
    // Edit captures anew the keys of four plain bindings the user made before.
    std::vector<TKeyRecord> before;
    if (c.edit)
      for (const WORD vk : {VK_F19, VK_F20, VK_F21, VK_F22, VK_F23})
        before.push_back(KeyBinding("plain", static_cast<std::uint8_t>(vk), Code2Of(vk), NoModifiers, 0, ""));
    qorn.WriteProfiles("Main", {{"Main", "-", before}});
    HWND main = Start();
    ASSERT_NE(main, nullptr);
    HWND list = WaitFind(main, L"TVyListBox");
    ASSERT_NE(list, nullptr);

    for (std::size_t i = 0; i < Chords.size(); ++i) {
      const TChord& chord = Chords[i];
      SCOPED_TRACE(chord.word);
      if (c.edit) SelectLine(list, static_cast<int>(i));
      Click(WaitFind(main, L"TFlatButton", c.button));
      HWND dialog = WaitForDialog();
      ASSERT_NE(dialog, nullptr);
      // Edit opens on the name page: the user clicks the key page's tab, the first.
      if (c.edit) Click(WaitFind(dialog, L"TVyPageControl"), 20, 10);
      ASSERT_TRUE(WaitUntilKeyPageListens(dialog)) << "the key page never showed";

      // The modifiers held: the strip lights their labels, and the dialog still waits.
      for (WORD modifier : chord.modifiers) ASSERT_TRUE(SendKey(modifier, false));
      const std::string modifiers = ModifiersOf(chord.modifiers);
      const std::string expectLit = LabelsFor(modifiers, c.sideAgnostic);
      EXPECT_TRUE(WaitFor([&] { return LitLabels(dialog, c.sideAgnostic) == expectLit; }, 10s))
          << "lit: " << LitLabels(dialog, c.sideAgnostic) << ", expected " << expectLit;
      EXPECT_TRUE(IsWindowVisible(dialog)) << "a modifier was captured as the key";
      if (chord.modifiers.size() == 2)
        Shot(dialog, std::string("capture_dialog_modifiers_held_") + (c.sideAgnostic ? "either_side_" : "left_right_") +
                         c.language);
      ASSERT_TRUE(SendKey(chord.key, false) && SendKey(chord.key, true));
      for (auto it = chord.modifiers.rbegin(); it != chord.modifiers.rend(); ++it) ASSERT_TRUE(SendKey(*it, true));

      const std::wstring keyText =
          keyname(static_cast<std::uint8_t>(chord.key), Code2Of(chord.key), modifiers, c.sideAgnostic);
      if (c.edit) {
        ASSERT_TRUE(WaitFor([&] { return !IsWindowVisible(dialog); }, 10s));
        continue;
      }
      // Add asks for the name next, offering the key with its modifiers.
      HWND name = nullptr;
      ASSERT_TRUE(WaitFor([&] { return (name = Find(dialog, L"TVyEdit")) && !TextOf(name).empty(); }, 10s))
          << "dialog shown " << IsWindowVisible(dialog) << ", key page shown " << (Find(dialog, L"TPanel") != nullptr);
      EXPECT_EQ(TextOf(name), keyText);
      Click(WaitFind(dialog, L"TFlatButton", L"OK"));
      EXPECT_TRUE(WaitFor([&] { return ListLines(list).size() == i + 1; }, 10s));
      EXPECT_EQ(ListLines(list).back(), keyText) << "listed with its modifiers";
    }
    HWND save = WaitFind(main, L"TFlatButton", c.save);
    ASSERT_NE(save, nullptr);
    Click(save);
    ASSERT_TRUE(WaitFor([&] { return !IsWindowEnabled(save); }, 10s));
    ASSERT_EQ(qorn.Close(), 0);

    // Saved as pressed; each binding then gets a program to start.
    TKeyTable saved = SavedProfile("Main.gpf");
    ASSERT_EQ(saved.Count, Chords.size());
    std::vector<TKeyRecord> bound;
    for (std::size_t i = 0; i < Chords.size(); ++i) {
      TKeyRecord r = saved.Slots[i];
      EXPECT_EQ(r.Vk, Chords[i].key) << Chords[i].word;
      EXPECT_EQ(r.Code2, Code2Of(Chords[i].key)) << Chords[i].word;
      EXPECT_EQ(r.Modifiers.str(), ModifiersOf(Chords[i].modifiers)) << Chords[i].word;
      // As the key comes once its modifiers pass: a system key under Alt without Ctrl.
      const auto& held = Chords[i].modifiers;
      const bool altAlone = std::find(held.begin(), held.end(), VK_LMENU) != held.end() &&
                            std::find(held.begin(), held.end(), VK_RCONTROL) == held.end();
      EXPECT_EQ(r.Msg, altAlone ? KeyMsgSysDown : KeyMsgDown) << Chords[i].word;
      r.ActionCode = 51;
      r.Params = RunMarker(Chords[i].word);
      bound.push_back(r);
    }
    qorn.WriteProfiles("Main", {{"Main", "-", bound}});
    // Shown first: a window that shows after the test's one came in front would take
    // the keys (and their held state) from it.
    ASSERT_NE(Start(), nullptr);
    TFrontWindow front;
    for (const TChord& chord : Chords) {
      SCOPED_TRACE(chord.word);
      ASSERT_TRUE(front.Activate());
      ASSERT_TRUE(PressChord(chord.modifiers, chord.key));
      EXPECT_TRUE(WaitFor([&] { return MarkerRuns(chord.word) == 1; }, 20s)) << "the chord ran nothing";
      // The key alone is bound to nothing: the program in front gets it.
      ASSERT_TRUE(front.Activate());
      front.KeyDowns.clear();
      ASSERT_TRUE(PressKey(chord.key) && SendMarker());
      ASSERT_TRUE(WaitFor([&] { return std::count(front.KeyDowns.begin(), front.KeyDowns.end(), MarkerVk) > 0; }, 20s));
      EXPECT_EQ(std::count(front.KeyDowns.begin(), front.KeyDowns.end(), chord.key), 1) << "the key alone did not pass";
      EXPECT_EQ(MarkerRuns(chord.word), 1u);
    }
    ASSERT_EQ(qorn.Close(), 0);
  }
}

TEST_F(KeyList, AProgramsProfileEditedAndSavedRunsAtOnceWhileItsProgramIsInFront) {
  const std::string program = ThisProgramPath();
  ASSERT_FALSE(program.empty());
  WriteSettings("English", false);
  // This test's own program has a profile: F13 starts "tester".
  qorn.WriteProfiles(
      "Main", {{"tester", program, {KeyBinding("F13", VK_F13, Code2Of(VK_F13), NoModifiers, 51, RunMarker("tester"))}},
               {"Main", "-", {}}});
  HWND main = Start();
  ASSERT_NE(main, nullptr);
  TFrontWindow front;
  ASSERT_TRUE(front.Activate());
  ASSERT_TRUE(PressKey(VK_F13));
  ASSERT_TRUE(WaitFor([&] { return MarkerRuns("tester") == 1; }, 20s)) << "the program's profile does not run";

  // The user takes that profile into the key list: Profiles, its row, Edit.
  SetForegroundWindow(main);
  Click(WaitFind(main, L"TFlatButton", L"Profiles"));
  HWND table = WaitFind(main, L"TVyListView");
  ASSERT_NE(table, nullptr);
  RECT header{};
  GetWindowRect(reinterpret_cast<HWND>(SendMessageW(table, LVM_GETHEADER, 0, 0)), &header);
  Click(table, 20, header.bottom - header.top + 6);  // the first row: "tester"
  HWND edit = WaitFind(main, L"TSevenButton", L"Edit");
  ASSERT_NE(edit, nullptr);
  ASSERT_TRUE(WaitFor([&] { return IsWindowEnabled(edit) != 0; }, 10s)) << "no row selected";
  Click(edit);
  HWND list = WaitFind(main, L"TVyListBox");
  ASSERT_TRUE(WaitFor([&] { return ListLines(list) == std::vector<std::wstring>{L"F13"}; }, 10s));

  // F13's binding moves to F16, and F14 is added (bound to nothing yet).
  SelectLine(list, 0);
  Click(WaitFind(main, L"TFlatButton", L"Edit"));
  HWND dialog = WaitForDialog();
  ASSERT_NE(dialog, nullptr);
  Click(WaitFind(dialog, L"TVyPageControl"), 20, 10);
  ASSERT_TRUE(WaitUntilKeyPageListens(dialog));
  ASSERT_TRUE(PressKey(VK_F16));
  ASSERT_TRUE(WaitFor([&] { return !IsWindowVisible(dialog); }, 10s));
  Click(WaitFind(main, L"TFlatButton", L"Add"));
  ASSERT_TRUE(WaitUntilKeyPageListens(WaitForDialog()));
  ASSERT_TRUE(PressKey(VK_F14));
  HWND name = nullptr;
  ASSERT_TRUE(WaitFor([&] { return (name = Find(dialog, L"TVyEdit")) != nullptr; }, 10s));
  Click(WaitFind(dialog, L"TFlatButton", L"OK"));
  ASSERT_TRUE(WaitFor([&] { return ListLines(list).size() == 2; }, 10s));
  HWND save = WaitFind(main, L"TFlatButton", L"Save");
  Click(save);
  ASSERT_TRUE(WaitFor([&] { return !IsWindowEnabled(save); }, 10s));
  TKeyTable saved = SavedProfile("tester.lpf");
  ASSERT_EQ(saved.Count, 2u);
  EXPECT_EQ(saved.Slots[0].Vk, VK_F16);

  // No restart: with this program in front F16 runs the binding, F14 is taken, and
  // F13, bound no more, reaches the window.
  ASSERT_TRUE(front.Activate());
  front.KeyDowns.clear();
  ASSERT_TRUE(PressKey(VK_F16));
  EXPECT_TRUE(WaitFor([&] { return MarkerRuns("tester") == 2; }, 20s)) << "the saved binding does not run";
  ASSERT_TRUE(front.Activate());
  ASSERT_TRUE(PressKey(VK_F14) && PressKey(VK_F13) && SendMarker());
  ASSERT_TRUE(WaitFor([&] { return std::count(front.KeyDowns.begin(), front.KeyDowns.end(), MarkerVk) > 0; }, 20s));
  EXPECT_EQ(std::count(front.KeyDowns.begin(), front.KeyDowns.end(), VK_F14), 0) << "the added key passed";
  EXPECT_EQ(std::count(front.KeyDowns.begin(), front.KeyDowns.end(), VK_F13), 1) << "the old key was taken";
  EXPECT_EQ(MarkerRuns("tester"), 2u);
  ASSERT_EQ(qorn.Close(), 0);
}

TEST_F(KeyList, TheKeysPageInEnglishAndRussian) {
  const std::vector<TKeyRecord> bindings = {
      Binding("Play / pause", 'P', 11), Binding("Volume up", 'U', 21),  Binding("Volume down", 'D', 22),
      Binding("Mute", 'M', 23),         Binding("Browser", 'B', 56),    Binding("My documents", 'O', 43),
      Binding("Lock", 'L', 101),        Binding("Power off", 'X', 61),  Binding("Next layout", 'K', 125),
      Binding("Scroll", 'S', 131),      Binding("Wallpaper", 'W', 171), Binding("Not set yet", 'N', 0),
  };
  for (const char* language : {"English", "Russian"}) {
    SCOPED_TRACE(language);
    WriteSettings(language, true);
    qorn.WriteProfiles("Main", {{"Main", "-", bindings}});
    HWND main = Start();
    ASSERT_NE(main, nullptr);
    HWND list = WaitFind(main, L"TVyListBox");
    ASSERT_NE(list, nullptr);
    EXPECT_EQ(ListLines(list).size(), bindings.size());
    // The user picks the seventh binding: its action's page opens beside the list.
    SendMessageW(list, LB_SETCURSEL, 6, 0);
    SendMessageW(GetParent(list), WM_COMMAND, MAKEWPARAM(GetDlgCtrlID(list), LBN_SELCHANGE),
                 reinterpret_cast<LPARAM>(list));
    EXPECT_NE(WaitFind(main, L"TOtherToolsFrame"), nullptr);
    Shot(main, std::string("keys_page_") + language);

    // The table of the active profile, one row per binding.
    Click(WaitFind(main, L"TFlatButton", std::string(language) == "English" ? L"Table" : L"Таблица"));
    HWND table = WaitFind(main, L"TListView");
    ASSERT_NE(table, nullptr);
    EXPECT_EQ(SendMessageW(table, LVM_GETITEMCOUNT, 0, 0), static_cast<LRESULT>(bindings.size()));
    Shot(main, std::string("keys_table_") + language);
    EXPECT_EQ(qorn.Close(), 0);
  }
}

}  // namespace

// Typing beside the real Qorn.exe with a keyboard's keys (typed through the X server,
// as they reach wine), in English and in Russian: a binding on a modifier alone runs
// when the modifier is tapped, while the modifier itself keeps making capitals and
// signs in the program in front; the keys such a binding sends come after the tap's
// release, and those of a chord's binding without the chord's modifiers; a chord
// captured for a new binding leaves no modifier held, for the system, for other
// programs and for the name typed next.
// ctest-lock: main-window
// ctest-lock: keyboard
#include <gtest/gtest.h>

#include "core/program/tests/MarkerProgram.h"
#include "core/program/tests/QornControls.h"
#include "core/program/tests/QornInstall.h"
#include "model/Settings.h"
#include "testing/TempDir.h"
#include "testing/TypingProgram.h"
#include "testing/WinTesting.h"
#include "testing/XKeys.h"
#include "vcl/ScopeGuards.h"
#include "vcl/System.h"

#include <wtsapi32.h>

#include <algorithm>
#include <atomic>
#include <cstring>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace fs = std::filesystem;
using namespace std::chrono_literals;
using namespace qorn::testing;

namespace {

const fs::path Dist = fs::path(QORN_BINARY_DIR) / "dist";

// Whether the system still shows one of these keys held, to any program that asks.
bool AnyHeld(const std::vector<int>& vks) {
  for (int vk : vks)
    if (GetAsyncKeyState(vk) & 0x8000) return true;
  return false;
}

const std::vector<int> Modifiers = {VK_SHIFT, VK_CONTROL, VK_MENU, VK_LWIN, VK_RWIN};
// The modifiers the system shows held, as "LShift " and so on.
std::string HeldModifierNames() {
  static constexpr struct {
    int vk;
    const char* name;
  } modifiers[] = {{VK_LSHIFT, "LShift"}, {VK_RSHIFT, "RShift"}, {VK_LCONTROL, "LCtrl"}, {VK_RCONTROL, "RCtrl"},
                   {VK_LMENU, "LAlt"},    {VK_RMENU, "RAlt"},    {VK_LWIN, "LWin"},      {VK_RWIN, "RWin"}};
  std::string held;
  for (const auto& m : modifiers)
    if (GetAsyncKeyState(m.vk) & 0x8000) held += std::string(m.name) + " ";
  return held;
}

// Waits until the control holds its program's keyboard focus: a dialog shown again
// gives it the focus a moment after it shows.
bool WaitForFocusIn(HWND control) {
  return WaitFor(
      [&] {
        GUITHREADINFO info{};
        info.cbSize = sizeof info;
        return GetGUIThreadInfo(GetWindowThreadProcessId(control, nullptr), &info) && info.hwndFocus == control;
      },
      10s);
}

struct TypingKeys : ::testing::TestWithParam<const char*> {
  TempDir dir{"typingkeys"};
  TQornInstall qorn{dir / "Qorn", Dist};
  fs::path marker = dir / "marker.txt";
  TMarkerProgram markerProgram{qorn, marker};

  void SetUp() override {
    ASSERT_EQ(XKeysUnavailable(), "");
    ASSERT_TRUE(TQornInstall::NoOtherQorn()) << "another Qorn is still running";
    TSettingsRecords settings;
    settings.Main.optchecknewver = 0;
    settings.Main.optauto = 0;
    settings.Main.opttray = 0;
    settings.Main.CB_SettingsSave = 1;
    settings.Strings.LanguageName = GetParam();
    settings.Strings.InstallationId = "01x0123456789abcdef0123456789abcdef";
    CreateDefaultFonts(settings.Fonts);
    qorn.WriteSettings(settings);
  }
  void TearDown() override {
    qorn.Kill();
    // A key a failed test left down stays down for the tests after it.
    for (const char* key : {"Shift_L", "Control_L", "Control_R", "Alt_L", "62", "105", "108", "134"}) XKeyUp(key);
  }

  bool English() const { return std::string(GetParam()) == "English"; }
  std::size_t MarkerRuns(const std::string& word) const { return markerProgram.Runs(word); }
  // Every marker program Qorn started so far has written its word: the count is final.
  std::size_t SettledMarkerRuns(const std::string& word) const {
    WaitFor([] { return !MarkerProgramRunning(); }, 20s);
    return MarkerRuns(word);
  }
};

// A binding of a modifier alone, as the capture dialog records it: the modifier's
// key-down with itself held.
TKeyRecord LoneModifier(const std::string& word, std::uint8_t vk, std::uint8_t code2, std::int32_t msg,
                        const char* modifiers, const TMarkerProgram& program) {
  TKeyRecord r = KeyBinding(word, vk, code2, modifiers, 51, program.RunParams(word));
  r.Msg = msg;
  return r;
}

TEST_P(TypingKeys, AModifierBoundAloneRunsOnATapAndStillMakesCapitalsAndSigns) {
  qorn.WriteProfiles("Main", {{"Main",
                               "-",
                               {LoneModifier("shift", VK_LSHIFT, 0x2A, KeyMsgDown, "10000000", markerProgram),
                                LoneModifier("alt", VK_LMENU, 0x38, KeyMsgSysDown, "00010000", markerProgram)}}});
  ASSERT_TRUE(qorn.Start());
  TTypingProgram user;
  ASSERT_NE(user.Window(), nullptr);
  ASSERT_TRUE(user.ToFront());
  ASSERT_TRUE(PutXKeyboardFocusOn(user.Window())) << XKeysError();

  std::wstring typed;
  EXPECT_TRUE(user.TypeThroughX("Hello World: A!", typed)) << user.WhereKeysGo();
  EXPECT_EQ(typed, L"Hello World: A!");

  ASSERT_TRUE(XPressKey("Shift_L"));
  EXPECT_TRUE(WaitFor([&] { return MarkerRuns("shift") >= 1; }, 20s)) << "a tap of Shift ran nothing";

  // Shift held for a click (selecting text) is no tap; the tap after it runs.
  RECT window{};
  ASSERT_TRUE(GetWindowRect(user.Window(), &window));
  ASSERT_TRUE(XKeyDown("Shift_L"));
  ASSERT_TRUE(XClickAt(window.left + 200, window.bottom - 30));
  ASSERT_TRUE(XKeyUp("Shift_L"));
  ASSERT_TRUE(XPressKey("Shift_L"));
  EXPECT_TRUE(WaitFor([&] { return MarkerRuns("shift") >= 2; }, 20s));
  EXPECT_EQ(SettledMarkerRuns("shift"), 2u) << "Shift held for a click, or held while typing, ran its binding";

  // A tap of Alt runs its binding and opens no menu in the program in front: the
  // letters typed next are its text.
  ASSERT_TRUE(PutXKeyboardFocusOn(user.Window())) << XKeysError();
  ASSERT_TRUE(XPressKey("Alt_L"));
  EXPECT_TRUE(WaitFor([&] { return MarkerRuns("alt") == 1; }, 20s)) << "a tap of Alt ran nothing";
  EXPECT_TRUE(user.TypeThroughX("ok", typed)) << user.WhereKeysGo();
  EXPECT_EQ(typed, L"Hello World: A!ok");
  EXPECT_FALSE(AnyHeld(Modifiers));
  EXPECT_EQ(qorn.Close(), 0);
}

// Keys typed at once after a tap of Alt or Win that ran its binding: the tap's
// release is in the input before them, so they arrive as the plain keys they are
// (with Alt still held, "o" would be a menu's shortcut and no letter).
TEST_P(TypingKeys, KeysRightAfterATapOfAltOrWinArriveAfterItsRelease) {
  qorn.WriteProfiles("Main", {{"Main",
                               "-",
                               {LoneModifier("alt", VK_LMENU, 0x38, KeyMsgSysDown, "00010000", markerProgram),
                                LoneModifier("win", VK_LWIN, 0xDB, KeyMsgDown, "00100000", markerProgram)}}});
  ASSERT_TRUE(qorn.Start());
  TTypingProgram user;
  ASSERT_NE(user.Window(), nullptr);
  ASSERT_TRUE(user.ToFront());
  ASSERT_TRUE(PutXKeyboardFocusOn(user.Window())) << XKeysError();

  std::wstring expected;
  const struct {
    const char* key;
    const char* word;
  } taps[] = {{"Alt_L", "alt"}, {"Super_L", "win"}};
  for (int round = 1; round <= 3; ++round) {
    for (const auto& tap : taps) {
      SCOPED_TRACE(std::string(tap.key) + ", round " + std::to_string(round));
      // One xdotool run: the letters follow the tap with no pause between.
      ASSERT_TRUE(XDoTool({"key", "--delay", "0", tap.key, "o", "k"})) << XKeysError();
      expected += L"ok";
      EXPECT_TRUE(WaitFor([&] { return user.Typed() == expected; }, 10s))
          << "typed: " << StringToAnsi(user.Typed()) << "; " << user.WhereKeysGo();
      EXPECT_TRUE(WaitFor([&] { return MarkerRuns(tap.word) == static_cast<std::size_t>(round); }, 20s))
          << "the tap ran nothing";
      expected = user.Typed();
      ASSERT_TRUE(PutXKeyboardFocusOn(user.Window())) << XKeysError();
    }
  }
  EXPECT_FALSE(AnyHeld(Modifiers));
  EXPECT_EQ(SettledMarkerRuns("alt"), 3u);
  EXPECT_EQ(SettledMarkerRuns("win"), 3u);
  EXPECT_EQ(qorn.Close(), 0);
}

// A low-level hook of the test's own, put in before Qorn's and so called after it:
// each key as Qorn's hook lets it through, with the modifiers the system holds down
// as it comes (a key that came with Alt held went to the program as Alt and that key).
class TKeyWatch {
 public:
  struct TSeen {
    DWORD Vk;
    bool Up;
    std::string Held;  // the modifiers held, as "LAlt " and so on
  };

  TKeyWatch() {
    watch_ = this;
    thread_ = std::thread([this] { Run(); });
    WaitFor([this] { return threadId_ != 0; }, 10s);
  }
  ~TKeyWatch() {
    if (threadId_) PostThreadMessageW(threadId_, WM_QUIT, 0, 0);
    thread_.join();
    watch_ = nullptr;
  }
  TKeyWatch(const TKeyWatch&) = delete;
  TKeyWatch& operator=(const TKeyWatch&) = delete;

  bool Watching() const { return hooked_; }
  std::vector<TSeen> Seen() const {
    std::lock_guard lock(mutex_);
    return seen_;
  }
  // The record as "v164 ^164 ...", the modifiers held after a key that came with some.
  static std::string Text(const std::vector<TSeen>& seen) {
    std::string text;
    for (const TSeen& k : seen)
      text.append(k.Up ? "^" : "v")
          .append(std::to_string(k.Vk))
          .append(k.Held.empty() ? "" : "[" + k.Held + "]")
          .append(" ");
    return text;
  }

 private:
  static LRESULT CALLBACK Proc(int code, WPARAM wParam, LPARAM lParam) {
    if (code == HC_ACTION && watch_) {
      const auto* key = reinterpret_cast<const KBDLLHOOKSTRUCT*>(lParam);
      const std::string held = HeldModifierNames();
      std::lock_guard lock(watch_->mutex_);
      watch_->seen_.push_back({key->vkCode, (key->flags & LLKHF_UP) != 0, held});
    }
    return CallNextHookEx(nullptr, code, wParam, lParam);
  }
  void Run() {
    MSG msg;
    PeekMessageW(&msg, nullptr, 0, 0, PM_NOREMOVE);  // the thread's queue, before it is named
    HHOOK hook = SetWindowsHookExW(WH_KEYBOARD_LL, &Proc, GetModuleHandleW(nullptr), 0);
    hooked_ = hook != nullptr;
    threadId_ = GetCurrentThreadId();
    while (GetMessageW(&msg, nullptr, 0, 0) > 0) DispatchMessageW(&msg);
    if (hook) UnhookWindowsHookEx(hook);
  }

  static inline TKeyWatch* watch_ = nullptr;
  mutable std::mutex mutex_;
  std::vector<TSeen> seen_;
  std::atomic<bool> hooked_{false};
  std::atomic<DWORD> threadId_{0};
  std::thread thread_;
};

// A binding of a modifier tapped alone to the keys action (code 121): it presses a
// letter key, as "0000##X##" says (no Ctrl, Shift or Alt with it).
TKeyRecord KeysTap(const std::string& word, std::uint8_t vk, std::uint8_t code2, std::int32_t msg,
                   const char* modifiers, char letter) {
  TKeyRecord r = KeyBinding(word, vk, code2, modifiers, 121, std::string("0000##") + letter + "##");
  r.Msg = msg;
  return r;
}

// A tap of Alt, Win or Ctrl whose binding sends keys (the keys action pressing a
// letter), alone and with letters typed at once after it: the binding's letter comes
// after the tap's release, so it is typed as the letter it is (with Alt or Ctrl still
// held it would be a shortcut, and no letter), and so are the letters typed after the
// tap. A hook after Qorn's sees no key of the binding come with a modifier held.
TEST_P(TypingKeys, ATapsBindingTypesItsKeysAfterTheTapsRelease) {
  TKeyWatch watch;
  ASSERT_TRUE(watch.Watching());
  const struct {
    const char* key;  // as X names it
    char letter;      // what its binding types
  } taps[] = {{"Alt_L", 'X'}, {"Super_L", 'W'}, {"Control_L", 'Q'}};
  qorn.WriteProfiles("Main", {{"Main",
                               "-",
                               {KeysTap("alt", VK_LMENU, 0x38, KeyMsgSysDown, "00010000", 'X'),
                                KeysTap("win", VK_LWIN, 0xDB, KeyMsgDown, "00100000", 'W'),
                                KeysTap("ctrl", VK_LCONTROL, 0x1D, KeyMsgDown, "01000000", 'Q')}}});
  ASSERT_TRUE(qorn.Start());
  TTypingProgram user;
  ASSERT_NE(user.Window(), nullptr);
  ASSERT_TRUE(user.ToFront());
  ASSERT_TRUE(PutXKeyboardFocusOn(user.Window())) << XKeysError();

  for (int round = 1; round <= 2; ++round) {
    for (const auto& tap : taps) {
      const wchar_t letter = static_cast<wchar_t>(tap.letter - 'A' + 'a');
      SCOPED_TRACE(std::string(tap.key) + ", round " + std::to_string(round));
      // The tap alone: its binding's letter.
      std::wstring before = user.Typed();
      ASSERT_TRUE(XPressKey(tap.key)) << XKeysError();
      EXPECT_TRUE(WaitFor([&] { return user.Typed() == before + letter; }, 10s))
          << "typed: " << StringToAnsi(user.Typed()) << "; " << user.WhereKeysGo();
      ASSERT_TRUE(PutXKeyboardFocusOn(user.Window())) << XKeysError();
      // The tap with "ok" typed at once after it, in one xdotool run: the binding's
      // letter and "ok", the binding's letter anywhere among them.
      before = user.Typed();
      ASSERT_TRUE(XDoTool({"key", "--delay", "0", tap.key, "o", "k"})) << XKeysError();
      std::wstring added;
      EXPECT_TRUE(WaitFor(
          [&] {
            const std::wstring now = user.Typed();
            added = now.size() >= before.size() ? now.substr(before.size()) : now;
            return now.size() >= before.size() + 3;
          },
          10s))
          << "typed: " << StringToAnsi(user.Typed()) << "; " << user.WhereKeysGo();
      std::wstring typedByHand = added;
      typedByHand.erase(std::remove(typedByHand.begin(), typedByHand.end(), letter), typedByHand.end());
      EXPECT_EQ(typedByHand, L"ok") << "typed after the tap: " << StringToAnsi(added);
      EXPECT_EQ(std::count(added.begin(), added.end(), letter), 1) << "typed after the tap: " << StringToAnsi(added);
      ASSERT_TRUE(PutXKeyboardFocusOn(user.Window())) << XKeysError();
    }
  }
  // Every key the bindings sent came with no modifier held.
  const std::vector<TKeyWatch::TSeen> seen = watch.Seen();
  std::size_t bindingKeys = 0, withModifiers = 0;
  for (const TKeyWatch::TSeen& key : seen) {
    if (key.Vk != 'X' && key.Vk != 'W' && key.Vk != 'Q') continue;
    ++bindingKeys;
    if (!key.Held.empty()) ++withModifiers;
  }
  EXPECT_EQ(bindingKeys, 2u * 2 * 2 * std::size(taps)) << TKeyWatch::Text(seen);
  EXPECT_EQ(withModifiers, 0u) << TKeyWatch::Text(seen);
  EXPECT_FALSE(AnyHeld(Modifiers));
  EXPECT_EQ(qorn.Close(), 0);
}

// Puts text on the clipboard for a paste binding; false when the clipboard was not had.
bool PutOnClipboard(const std::wstring& text) {
  if (!OpenClipboard(nullptr)) return false;
  bool put = false;
  if (EmptyClipboard()) {
    const std::size_t bytes = (text.size() + 1) * sizeof(wchar_t);
    if (HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE, bytes)) {
      if (void* data = GlobalLock(block)) {
        std::memcpy(data, text.c_str(), bytes);
        GlobalUnlock(block);
        put = SetClipboardData(CF_UNICODETEXT, block) != nullptr;
      }
      if (!put) GlobalFree(block);
    }
  }
  CloseClipboard();
  return put;
}

// A chord's bindings that send keys, under each of the eight modifiers: K to the keys
// action pressing E, P to a paste (Ctrl+V). The keys reach the program as the bindings
// say, without the modifier the user still holds for the chord (Alt+E opens a menu,
// Ctrl+E is no letter, Shift+E a capital, Ctrl+Alt+V pastes nothing): K pressed twice
// under one hold types two letters, and the modifier's release leaves nothing held and
// opens no menu, so the letters typed next are plain text. A hook after Qorn's sees no
// key of the bindings come with the user's modifier.
TEST_P(TypingKeys, AChordsBindingSendsItsKeysWithoutTheModifierHeldForTheChord) {
  TKeyWatch watch;
  ASSERT_TRUE(watch.Watching());
  const struct {
    const char* key;  // as X names it: the right-hand keys by their key codes, since
                      // xdotool presses the left-hand key with a right one named by its symbol
    const char* held;   // as the binding stores it
    std::int32_t msg;   // the message the system sends the chord's key with
    const char* name;   // as the key watch names it
  } chords[] = {{"Shift_L", "10000000", KeyMsgDown, "LShift"},  {"62", "00000001", KeyMsgDown, "RShift"},
                {"Control_L", "01000000", KeyMsgDown, "LCtrl"}, {"105", "00000010", KeyMsgDown, "RCtrl"},
                {"Alt_L", "00010000", KeyMsgSysDown, "LAlt"},   {"108", "00001000", KeyMsgSysDown, "RAlt"},
                {"Super_L", "00100000", KeyMsgDown, "LWin"},    {"134", "00000100", KeyMsgDown, "RWin"}};
  std::vector<TKeyRecord> bindings;
  for (const auto& chord : chords) {
    TKeyRecord press = KeyBinding(std::string(chord.key) + "+k", 'K', 0x25, chord.held, 121, "0000##E##");
    TKeyRecord paste = KeyBinding(std::string(chord.key) + "+p", 'P', 0x19, chord.held, 106, "");
    press.Msg = paste.Msg = chord.msg;
    bindings.push_back(press);
    bindings.push_back(paste);
  }
  qorn.WriteProfiles("Main", {{"Main", "-", bindings}});
  ASSERT_TRUE(PutOnClipboard(L"pasted"));
  ASSERT_TRUE(qorn.Start());
  TTypingProgram user;
  ASSERT_NE(user.Window(), nullptr);
  ASSERT_TRUE(user.ToFront());
  ASSERT_TRUE(PutXKeyboardFocusOn(user.Window())) << XKeysError();

  for (const auto& chord : chords) {
    SCOPED_TRACE(chord.key);
    std::wstring expected = user.Typed();
    const auto typedNow = [&](const wchar_t* added) {
      expected += added;
      return WaitFor([&] { return user.Typed() == expected; }, 10s);
    };
    ASSERT_TRUE(XKeyDown(chord.key)) << XKeysError();
    ASSERT_TRUE(XPressKey("k")) << XKeysError();
    EXPECT_TRUE(typedNow(L"e")) << "typed: " << StringToAnsi(user.Typed()) << "; " << user.WhereKeysGo();
    ASSERT_TRUE(XPressKey("k")) << XKeysError();
    EXPECT_TRUE(typedNow(L"e")) << "the chord again, its modifier still held; typed: " << StringToAnsi(user.Typed());
    ASSERT_TRUE(XPressKey("p")) << XKeysError();
    EXPECT_TRUE(typedNow(L"pasted")) << "typed: " << StringToAnsi(user.Typed());
    ASSERT_TRUE(XKeyUp(chord.key)) << XKeysError();
    EXPECT_TRUE(WaitFor([] { return !AnyHeld(Modifiers); }, 5s)) << "held after the release: " << HeldModifierNames();
    std::wstring typed;
    EXPECT_TRUE(user.TypeThroughX("ok", typed)) << "after the release: " << StringToAnsi(typed) << "; "
                                               << user.WhereKeysGo();
    ASSERT_TRUE(PutXKeyboardFocusOn(user.Window())) << XKeysError();
  }
  // The bindings' keys: E alone, V with the paste's own Ctrl only.
  const std::vector<TKeyWatch::TSeen> seen = watch.Seen();
  std::size_t bindingKeys = 0;
  for (const TKeyWatch::TSeen& key : seen) {
    if (key.Vk != 'E' && key.Vk != 'V') continue;
    ++bindingKeys;
    for (const auto& chord : chords) {
      if (key.Vk == 'V' && std::string(chord.name) == "LCtrl") continue;
      EXPECT_EQ(key.Held.find(std::string(chord.name) + " "), std::string::npos) << TKeyWatch::Text(seen);
    }
  }
  EXPECT_EQ(bindingKeys, 2u * 3 * std::size(chords)) << TKeyWatch::Text(seen);
  EXPECT_FALSE(AnyHeld(Modifiers));
  EXPECT_EQ(qorn.Close(), 0);
}

// A chord captured for a new binding through the keys page's Add, and what the user
// does with the modifiers after it.
struct TCapture {
  const char* what;
  std::vector<std::string> modifiers;  // held, in this order, for the key
  std::string key;
  bool heldThroughName;  // let go only after the name's Enter closed the dialog
};

const TCapture Captures[] = {
    {"Shift and F5, Shift let go as the name page comes", {"Shift_L"}, "F5", false},
    {"left Alt, right Ctrl and K", {"Alt_L", "Control_R"}, "k", false},
    {"Shift and F6, Shift still held when Enter closes the name page", {"Shift_L"}, "F6", true},
};

TEST_P(TypingKeys, AChordCapturedForABindingLeavesNoModifierHeld) {
  qorn.WriteProfiles("Main", {{"Main", "-", {}}});
  ASSERT_TRUE(qorn.Start());
  HWND main = qorn.Window();
  ASSERT_TRUE(WaitFor([&] { return IsWindowVisible(main) != 0; }, 10s));
  ASSERT_TRUE(BringToFront(main));
  HWND list = WaitForControl(main, L"TVyListBox");
  ASSERT_NE(list, nullptr);

  for (const TCapture& c : Captures) {
    SCOPED_TRACE(c.what);
    ClickControl(WaitForControl(main, L"TFlatButton", English() ? L"Add" : L"Добавить"));
    HWND dialog = nullptr;
    ASSERT_TRUE(
        WaitFor([&] { return (dialog = qorn.FindOwnWindow(L"TInputForm", nullptr)) && IsWindowVisible(dialog); }, 10s));
    ASSERT_NE(WaitForControl(dialog, L"TPanel"), nullptr) << "the key page never showed";
    ASSERT_TRUE(PutXKeyboardFocusOn(dialog)) << XKeysError();

    for (const std::string& modifier : c.modifiers) ASSERT_TRUE(XKeyDown(modifier));
    ASSERT_TRUE(XPressKey(c.key));
    // The name page comes with the key's name to change.
    HWND name = nullptr;
    ASSERT_TRUE(WaitFor([&] { return (name = FindControl(dialog, L"TVyEdit")) && !ControlText(name).empty(); }, 10s));
    if (!c.heldThroughName) {
      for (auto it = c.modifiers.rbegin(); it != c.modifiers.rend(); ++it) ASSERT_TRUE(XKeyUp(*it));
    }
    // Into the name box as a user goes there: the dialog shown again for its name page
    // does not always have its box focused under wine (the keys then go to the dialog).
    RECT box{};
    ASSERT_TRUE(GetWindowRect(name, &box));
    ASSERT_TRUE(XClickAt((box.left + box.right) / 2, (box.top + box.bottom) / 2)) << XKeysError();
    ASSERT_TRUE(WaitForFocusIn(name)) << "the name box never got the focus";

    if (!c.heldThroughName) {
      // Typed as it is: no Shift or Ctrl of the chord left to make capitals or shortcuts.
      SendMessageW(name, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(L""));
      ASSERT_TRUE(XTypeText("name"));
      EXPECT_TRUE(WaitFor([&] { return ControlText(name) == L"name"; }, 10s)) << "typed: " << StringToAnsi(ControlText(name));
    }
    const std::wstring bindingName = ControlText(name);
    ASSERT_TRUE(XPressKey("Return"));
    EXPECT_TRUE(WaitFor([&] { return !IsWindowVisible(dialog); }, 10s)) << "Enter did not press OK";
    if (c.heldThroughName) {
      for (auto it = c.modifiers.rbegin(); it != c.modifiers.rend(); ++it) ASSERT_TRUE(XKeyUp(*it));
    }
    EXPECT_TRUE(WaitFor([&] { return !ListBoxLines(list).empty() && ListBoxLines(list).back() == bindingName; }, 10s));

    // Let go for the system too: another program reads no modifier held.
    EXPECT_TRUE(WaitFor([] { return !AnyHeld(Modifiers); }, 5s))
        << "held: Shift " << (GetAsyncKeyState(VK_SHIFT) < 0) << ", Ctrl " << (GetAsyncKeyState(VK_CONTROL) < 0)
        << ", Alt " << (GetAsyncKeyState(VK_MENU) < 0);
    ASSERT_TRUE(PutXKeyboardFocusOn(main)) << XKeysError();
  }
  EXPECT_EQ(qorn.Close(), 0);
}

// A key under one held modifier leaves it held for Qorn: Ctrl+Delete (a word deleted),
// Alt+Delete, L under Win (Win+L locks nothing here) are keys like any other, and the
// chord typed next in the same hold runs its binding (K bound to "press E"; L too, under
// Win), rather than reach the program as Ctrl+K or Alt+K; its modifier's release opens
// no menu, so the letters typed next are text. Only a lock (its notice) or Ctrl+Alt+Del
// loses the modifiers' key-ups: Ctrl held as the session locks and let go while it is
// locked is held no more for the keys typed after the unlock.
TEST_P(TypingKeys, AKeyUnderOneModifierKeepsItHeldForTheChordTypedNext) {
  const struct {
    const char* modifier;  // as X names it
    const char* held;      // as the binding stores it
    std::int32_t msg;      // the message the system sends the chord's key with
    const char* first;     // typed under the modifier first
    const char* chord;     // then: the chord's key
    const wchar_t* typed;  // by the bindings, in all
  } holds[] = {{"Control_L", "01000000", KeyMsgDown, "Delete", "k", L"e"},
               {"Alt_L", "00010000", KeyMsgSysDown, "Delete", "k", L"e"},
               {"Super_L", "00100000", KeyMsgDown, "l", "l", L"ee"}};
  std::vector<TKeyRecord> bindings;
  for (const auto& hold : holds) {
    const bool l = std::string(hold.chord) == "l";
    TKeyRecord press = KeyBinding(std::string(hold.modifier) + "+" + hold.chord, l ? 'L' : 'K', l ? 0x26 : 0x25,
                                  hold.held, 121, "0000##E##");
    press.Msg = hold.msg;
    bindings.push_back(press);
  }
  qorn.WriteProfiles("Main", {{"Main", "-", bindings}});
  ASSERT_TRUE(qorn.Start());
  TTypingProgram user;
  ASSERT_NE(user.Window(), nullptr);
  ASSERT_TRUE(user.ToFront());
  ASSERT_TRUE(PutXKeyboardFocusOn(user.Window())) << XKeysError();
  // A Win key a failed step left down would stay down for the tests after this one.
  const TOnExit letGoOfWin([] { XKeyUp("Super_L"); });

  for (const auto& hold : holds) {
    SCOPED_TRACE(std::string(hold.modifier) + " held, " + hold.first + ", " + hold.chord);
    const std::wstring expected = user.Typed() + hold.typed;
    ASSERT_TRUE(XKeyDown(hold.modifier)) << XKeysError();
    ASSERT_TRUE(XPressKey(hold.first)) << XKeysError();
    ASSERT_TRUE(XPressKey(hold.chord)) << XKeysError();
    ASSERT_TRUE(XKeyUp(hold.modifier)) << XKeysError();
    EXPECT_TRUE(WaitFor([&] { return user.Typed() == expected; }, 10s))
        << "typed: " << StringToAnsi(user.Typed()) << "; " << user.WhereKeysGo();
    std::wstring typed;
    EXPECT_TRUE(user.TypeThroughX("ok", typed)) << "after the release: " << StringToAnsi(typed) << "; "
                                               << user.WhereKeysGo();
    ASSERT_TRUE(PutXKeyboardFocusOn(user.Window())) << XKeysError();
  }

  // The session's notices, as the system sends them to Qorn's window.
  const auto session = [&](WPARAM change) {
    DWORD_PTR result = 0;
    return SendMessageTimeoutW(qorn.Window(), WM_WTSSESSION_CHANGE, change, 0, SMTO_ABORTIFHUNG, 10000, &result) != 0;
  };
  // Ctrl+K runs its binding first: Qorn has heard of the Ctrl held before the lock.
  std::wstring expected = user.Typed() + L"e";
  ASSERT_TRUE(XKeyDown("Control_L")) << XKeysError();
  ASSERT_TRUE(XPressKey("k")) << XKeysError();
  EXPECT_TRUE(WaitFor([&] { return user.Typed() == expected; }, 10s)) << "typed: " << StringToAnsi(user.Typed());
  ASSERT_TRUE(session(WTS_SESSION_LOCK));
  ASSERT_TRUE(XKeyUp("Control_L")) << XKeysError();
  ASSERT_TRUE(session(WTS_SESSION_UNLOCK));
  std::wstring typed;
  EXPECT_TRUE(user.TypeThroughX("kok", typed)) << "after the unlock: " << StringToAnsi(typed) << "; "
                                              << user.WhereKeysGo();
  EXPECT_FALSE(AnyHeld(Modifiers));
  EXPECT_EQ(qorn.Close(), 0);
}

INSTANTIATE_TEST_SUITE_P(Languages, TypingKeys, ::testing::Values("English", "Russian"));

}  // namespace

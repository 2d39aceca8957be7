// The Documents executor under wine: each command's chord as a low-level hook sees
// it, all released; the stored text pasted into another program's edit box; what
// the clipboard holds while it pastes and afterwards, whatever it held before.
// ctest-lock: keyboard
#include <gtest/gtest.h>

#include "actions/documents/DocumentsAction.h"
#include "actions/FieldPaste.h"
#include "actions/tests/InputMarker.h"
#include "actions/tests/RecordingNotices.h"
#include "displays/OnScreenDisplays.h"
#include "vcl/ScopeGuards.h"
#include "testing/PumpApplication.h"
#include "vcl/Clock.h"
#include "vcl/Clipboard.h"
#include "tenvora/Tenvora.h"
#include "testing/WinTesting.h"

#include <cstring>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

using namespace Actions;

using namespace std::chrono_literals;
using qorn::testing::WaitFor;

namespace {

const std::filesystem::path TypingProgram = std::filesystem::path(QORN_BINARY_DIR) / "bin" / "typing_window.exe";

struct SeenKey {
  DWORD vk;
  bool up;
  bool ours;
  friend bool operator==(const SeenKey&, const SeenKey&) = default;
};
std::vector<SeenKey> g_keys;
bool g_swallow = false;  // keep the chords from the window in front
bool g_markerSeen = false;
LRESULT CALLBACK RecordKeys(int code, WPARAM wp, LPARAM lp) {
  if (code == HC_ACTION) {
    const auto* k = reinterpret_cast<const KBDLLHOOKSTRUCT*>(lp);
    if (qorn::testing::TakeInputMarker(*k, g_markerSeen)) return 1;
    // The system may name a modifier by its left or right key.
    DWORD vk = k->vkCode;
    if (vk == VK_LCONTROL || vk == VK_RCONTROL) vk = VK_CONTROL;
    if (vk == VK_LSHIFT || vk == VK_RSHIFT) vk = VK_SHIFT;
    g_keys.push_back({vk, (k->flags & LLKHF_UP) != 0, k->dwExtraInfo == TENVORA_OWN_INPUT});
    if (g_swallow) return 1;
  }
  return CallNextHookEx(nullptr, code, wp, lp);
}

// What a low-level hook of the test saw while the executor ran the codes.
std::vector<SeenKey> KeysOf(const std::vector<std::pair<int, std::string>>& runs, std::size_t expect) {
  TDocumentsExecutor executor;
  HHOOK hook = SetWindowsHookExW(WH_KEYBOARD_LL, RecordKeys, GetModuleHandleW(nullptr), 0);
  EXPECT_NE(hook, nullptr);
  g_keys.clear();
  g_swallow = true;
  for (const auto& [code, params] : runs) {
    TActionContext context{params, {}};
    executor.Execute(code - 110, 0, context);
  }
  WaitFor([&] { return g_keys.size() >= expect; }, 3s);
  // Nothing more comes: the marker sent after the keys has passed.
  g_markerSeen = false;
  EXPECT_TRUE(qorn::testing::SendInputMarker());
  EXPECT_TRUE(WaitFor([] { return g_markerSeen; }, 10s)) << "the marker key never reached the hook";
  UnhookWindowsHookEx(hook);
  g_swallow = false;
  return g_keys;
}

std::vector<SeenKey> Chord(char letter, bool shift = false) {
  const auto l = static_cast<DWORD>(letter);
  std::vector<SeenKey> keys;
  if (shift) keys.push_back({VK_SHIFT, false, true});
  keys.push_back({VK_CONTROL, false, true});
  keys.push_back({l, false, true});
  keys.push_back({l, true, true});
  keys.push_back({VK_CONTROL, true, true});
  if (shift) keys.push_back({VK_SHIFT, true, true});
  return keys;
}

TEST(DocumentsRun, EachCommandSendsItsChordAndReleasesEverything) {
  const char letters[] = {'N', 'O', 'S', 'P', 'Z', 'Y', 'R', 'F', 'M'};
  std::vector<std::pair<int, std::string>> runs;
  std::vector<SeenKey> want;
  for (int code = 111; code <= 119; ++code) {
    runs.push_back({code, ""});
    const auto chord = Chord(letters[code - 111]);
    want.insert(want.end(), chord.begin(), chord.end());
  }
  runs.push_back({120, ""});
  const auto replyAll = Chord('R', true);
  want.insert(want.end(), replyAll.begin(), replyAll.end());
  EXPECT_EQ(KeysOf(runs, want.size()), want);
  for (int vk : {VK_CONTROL, VK_SHIFT, int('R'), int('M')}) EXPECT_FALSE(GetAsyncKeyState(vk) & 0x8000) << vk << " is left held";
}

TEST(DocumentsRun, AnEmptyTextSendsNothingAndLeavesTheClipboard) {
  ASSERT_TRUE(WriteClipboardText(L"the user's own"));
  EXPECT_TRUE(KeysOf({{110, ""}}, 0).empty());
  EXPECT_EQ(ReadClipboardText(), L"the user's own");
}

// The clipboard set up as another program leaves it.
void PutFormats(const std::vector<std::pair<UINT, std::string>>& formats) {
  ASSERT_TRUE(OpenClipboard(nullptr));
  EmptyClipboard();
  for (const auto& [format, bytes] : formats) {
    HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE, bytes.size() + 2);
    auto* p = static_cast<char*>(GlobalLock(block));
    std::memcpy(p, bytes.data(), bytes.size());
    p[bytes.size()] = p[bytes.size() + 1] = 0;
    GlobalUnlock(block);
    SetClipboardData(format, block);
  }
  CloseClipboard();
}

std::string Wide(const wchar_t* text) { return std::string(reinterpret_cast<const char*>(text), std::wcslen(text) * 2); }

// The text the program in front pastes is the stored one alone (no richer format of
// the previous owner); the user's clipboard stays lent however long that program
// takes, and once it has taken the text the clipboard is back as it was: a copy
// made before the key still pastes after it.
TEST(DocumentsRun, TheStoredTextAlonePastesAndTheUsersClipboardComesBack) {
  const UINT html = RegisterClipboardFormatW(L"HTML Format");
  struct Case {
    const char* name;
    std::vector<std::pair<UINT, std::string>> before;
    std::optional<std::wstring> text;  // the user's text afterwards
    bool html;
  } cases[] = {
      {"unicode text", {{CF_UNICODETEXT, Wide(L"copied before")}}, L"copied before", false},
      {"plain text only", {{CF_TEXT, "copied before"}}, L"copied before", false},
      {"html and text", {{html, "Version:0.9\r\n<b>rich</b>"}, {CF_UNICODETEXT, Wide(L"rich")}}, L"rich", true},
      {"empty", {}, std::nullopt, false},
  };
  TManualClock clock;
  TClockOverride useClock(clock);
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    PutFormats(c.before);
    TDocumentsExecutor executor;
    HHOOK hook = SetWindowsHookExW(WH_KEYBOARD_LL, RecordKeys, GetModuleHandleW(nullptr), 0);
    ASSERT_NE(hook, nullptr);
    g_keys.clear();
    g_swallow = true;
    TActionContext context{"Best regards, Anna", {}};
    executor.Execute(0, 0, context);
    WaitFor([&] { return g_keys.size() >= 4; }, 3s);
    // A program slow to take it: the text waits for it.
    clock.Advance(4 * TFieldPasteRun::StepMs);
    PumpDueTimers();
    EXPECT_TRUE(executor.Pasting());
    EXPECT_FALSE(IsClipboardFormatAvailable(html)) << "the old rich text would be pasted instead";
    EXPECT_EQ(ReadClipboardText(), L"Best regards, Anna");
    clock.Advance(TFieldPasteRun::PollMs);
    EXPECT_TRUE(PumpDueTimers());
    UnhookWindowsHookEx(hook);
    g_swallow = false;
    EXPECT_FALSE(executor.Pasting());
    EXPECT_EQ(g_keys, Chord('V'));
    EXPECT_EQ(ReadClipboardText(), c.text);
    EXPECT_EQ(IsClipboardFormatAvailable(html) != 0, c.html);
    if (c.before.empty()) {
      EXPECT_EQ(CountClipboardFormats(), 0);
    }
  }
}

// A second press while the first text waits pastes after it; a copy the user makes
// while a text waits stays in the clipboard; a text nobody takes is withdrawn.
TEST(DocumentsRun, ASecondPressWaitsItsTurnAndTheUsersNewCopyStays) {
  TManualClock clock;
  TClockOverride useClock(clock);
  ASSERT_TRUE(WriteClipboardText(L"the user's own"));
  TDocumentsExecutor executor;
  HHOOK hook = SetWindowsHookExW(WH_KEYBOARD_LL, RecordKeys, GetModuleHandleW(nullptr), 0);
  ASSERT_NE(hook, nullptr);
  g_keys.clear();
  g_swallow = true;
  auto press = [&](const char* text) {
    TActionContext context{text, {}};
    executor.Execute(0, 0, context);
  };
  auto step = [&](unsigned ms) {
    clock.Advance(ms);
    PumpDueTimers();
  };
  press("first");
  press("second");
  WaitFor([&] { return g_keys.size() >= 4; }, 3s);
  step(TFieldPasteRun::StepMs);
  EXPECT_EQ(g_keys.size(), 4u) << "the second paste did not wait for the first";
  EXPECT_EQ(ReadClipboardText(), L"first");
  step(TFieldPasteRun::PollMs);
  EXPECT_TRUE(WaitFor([&] { return g_keys.size() >= 8; }, 3s)) << "the second press was dropped";
  EXPECT_EQ(ReadClipboardText(), L"second");
  step(TFieldPasteRun::PollMs);
  EXPECT_FALSE(executor.Pasting());
  EXPECT_EQ(ReadClipboardText(), L"the user's own");

  press("third");
  WaitFor([&] { return g_keys.size() >= 12; }, 3s);
  ASSERT_TRUE(WriteClipboardText(L"copied meanwhile"));
  step(TFieldPasteRun::PollMs);
  EXPECT_FALSE(executor.Pasting());
  EXPECT_EQ(ReadClipboardText(), L"copied meanwhile");

  press("fourth");
  WaitFor([&] { return g_keys.size() >= 16; }, 3s);
  step(TFieldPasteRun::TakeBoundMs - TFieldPasteRun::PollMs);
  EXPECT_TRUE(executor.Pasting()) << "given up before its time";
  step(TFieldPasteRun::PollMs);
  EXPECT_FALSE(executor.Pasting());
  EXPECT_EQ(ReadClipboardText(), L"copied meanwhile");
  UnhookWindowsHookEx(hook);
  g_swallow = false;
  std::vector<SeenKey> four;
  for (int i = 0; i < 4; ++i) for (const auto& k : Chord('V')) four.push_back(k);
  EXPECT_EQ(g_keys, four);
}

// The program that took the text keeps the clipboard open a while: the user's
// clipboard comes back once it lets go, on the timer, however long that takes
// within the bound; a copy made meanwhile stays instead; a clipboard held past the
// bound is given up on, and the user told.
TEST(DocumentsRun, TheClipboardComesBackOnceTheTakerLetsGoUnlessTheUserCopiedMeanwhile) {
  enum class TAfter { LetsGo, UserCopies, HoldsOn };
  struct Case {
    const char* name;
    TAfter after;
    std::optional<std::wstring> text;  // the clipboard's text afterwards
    bool told;
  } cases[] = {
      {"lets go", TAfter::LetsGo, L"the user's own", false},
      {"the user copies", TAfter::UserCopies, L"copied meanwhile", false},
      {"holds on past the bound", TAfter::HoldsOn, L"lent", true},
  };
  TManualClock clock;
  TClockOverride useClock(clock);
  qorn::testing::TRecordingNotices notices;
  SetOnScreenDisplays(&notices);
  const TOnExit displaysBack([] { SetOnScreenDisplays(nullptr); });
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    notices.texts.clear();
    ASSERT_TRUE(WriteClipboardText(L"the user's own"));
    TDocumentsExecutor executor;
    HHOOK hook = SetWindowsHookExW(WH_KEYBOARD_LL, RecordKeys, GetModuleHandleW(nullptr), 0);
    ASSERT_NE(hook, nullptr);
    g_keys.clear();
    g_swallow = true;
    TActionContext context{"lent", {}};
    executor.Execute(0, 0, context);
    WaitFor([&] { return g_keys.size() >= 4; }, 3s);
    UnhookWindowsHookEx(hook);
    g_swallow = false;
    // The taker: it reads the text and keeps the clipboard open (with no window: a
    // read of a window of this test, not in front, would not count as the paste's).
    ASSERT_TRUE(OpenClipboard(nullptr));
    const auto* seen = static_cast<const wchar_t*>(GlobalLock(GetClipboardData(CF_UNICODETEXT)));
    EXPECT_EQ(std::wstring(seen ? seen : L""), L"lent");
    if (seen) GlobalUnlock(GetClipboardData(CF_UNICODETEXT));
    bool open = true;
    const TOnExit closed([&] {
      if (open) CloseClipboard();
    });
    auto step = [&](unsigned ms) {
      clock.Advance(ms);
      PumpDueTimers();
    };
    step(TFieldPasteRun::PollMs);  // taken: the clipboard is to be given back
    step(TFieldPasteRun::GiveBackBoundMs - 2 * TFieldPasteRun::PollMs);
    EXPECT_TRUE(executor.Pasting()) << "the clipboard was given up while the taker held it";
    if (c.after != TAfter::HoldsOn) {
      CloseClipboard();
      open = false;
      if (c.after == TAfter::UserCopies) {
        ASSERT_TRUE(WriteClipboardText(L"copied meanwhile"));
      }
    }
    step(2 * TFieldPasteRun::PollMs);
    EXPECT_FALSE(executor.Pasting());
    if (open) {
      CloseClipboard();
      open = false;
    }
    EXPECT_EQ(ReadClipboardText(), c.text);
    EXPECT_TRUE(PumpUntil([&] { return !notices.texts.empty() || !c.told; }, 10s));
    EXPECT_EQ(notices.texts, c.told ? std::vector<std::wstring>{L"5 The clipboard could not be kept: what was copied "
                                                                L"before the paste is gone."}
                                    : std::vector<std::wstring>{});
  }
}

// The program is ending (End): the paste pastes nothing more, the one waiting is
// dropped, and the user's clipboard is given back, at once when it is free, else
// once the taker lets go; only then is the end told.
TEST(DocumentsRun, AnEndGivesTheClipboardBackBeforeItIsOver) {
  TManualClock clock;
  TClockOverride useClock(clock);
  auto step = [&](unsigned ms) {
    clock.Advance(ms);
    PumpDueTimers();
  };
  bool ended = false;
  {
    TDocumentsExecutor idle;
    EXPECT_FALSE(idle.End([&](bool) { ended = true; })) << "nothing was under way";
  }
  for (const bool held : {false, true}) {
    SCOPED_TRACE(held ? "the taker holds the clipboard" : "not taken yet");
    ASSERT_TRUE(WriteClipboardText(L"the user's own"));
    TDocumentsExecutor executor;
    HHOOK hook = SetWindowsHookExW(WH_KEYBOARD_LL, RecordKeys, GetModuleHandleW(nullptr), 0);
    ASSERT_NE(hook, nullptr);
    const TOnExit unhook([&] {
      UnhookWindowsHookEx(hook);
      g_swallow = false;
    });
    g_keys.clear();
    g_swallow = true;
    for (const char* text : {"lent", "next"}) {
      TActionContext context{text, {}};
      executor.Execute(0, 0, context);
    }
    WaitFor([&] { return g_keys.size() >= 4; }, 3s);
    bool open = false;
    const TOnExit closed([&] {
      if (open) CloseClipboard();
    });
    if (held) {
      // Read with no window, as in the test above, and kept open.
      ASSERT_TRUE(open = OpenClipboard(nullptr) != FALSE);
      EXPECT_NE(GetClipboardData(CF_UNICODETEXT), nullptr);
    }
    ended = false;
    bool lost = false;
    EXPECT_EQ(executor.End([&](bool clipboardLost) {
      ended = true;
      lost = clipboardLost;
    }),
              held);
    if (held) {
      step(TFieldPasteRun::GiveBackBoundMs / 2);
      EXPECT_FALSE(ended) << "told over while the taker held the clipboard";
      CloseClipboard();
      open = false;
      step(TFieldPasteRun::PollMs);
      EXPECT_TRUE(ended) << "the end was never told";
      EXPECT_FALSE(lost) << "told lost, though given back";
    }
    EXPECT_FALSE(executor.Pasting());
    EXPECT_EQ(ReadClipboardText(), L"the user's own");
    // The waiting paste stays dropped.
    step(TFieldPasteRun::TakeBoundMs);
    EXPECT_EQ(g_keys.size(), 4u) << "a paste went on after the end";
    EXPECT_EQ(ReadClipboardText(), L"the user's own");
  }
}

// A clipboard watcher (a program behind the one in front) that reads the text
// takes nothing away: the offer waits on for the program in front. Watchers that
// heed it are told to leave the text alone.
TEST(DocumentsRun, AWatcherBehindTheProgramInFrontIsNoTaker) {
  qorn::testing::Process typing(TypingProgram);
  HWND program = nullptr;
  ASSERT_TRUE(WaitFor([&] { return (program = FindWindowW(L"QornTypingWindow", nullptr)) != nullptr; }, 20s));
  ASSERT_TRUE(qorn::testing::BringToFront(program)) << "the other program never came to the front";
  TManualClock clock;
  TClockOverride useClock(clock);
  ASSERT_TRUE(WriteClipboardText(L"the user's own"));
  TDocumentsExecutor executor;
  HHOOK hook = SetWindowsHookExW(WH_KEYBOARD_LL, RecordKeys, GetModuleHandleW(nullptr), 0);
  ASSERT_NE(hook, nullptr);
  g_keys.clear();
  g_swallow = true;
  TActionContext context{"lent", {}};
  executor.Execute(0, 0, context);
  WaitFor([&] { return g_keys.size() >= 4; }, 3s);
  EXPECT_TRUE(IsClipboardFormatAvailable(RegisterClipboardFormatW(L"ExcludeClipboardContentFromMonitorProcessing")));
  // The watcher's window is this test's, and this test is not in front.
  HWND watcher = CreateWindowExW(0, L"STATIC", L"watcher", 0, 0, 0, 0, 0, HWND_MESSAGE, nullptr, nullptr, nullptr);
  ASSERT_TRUE(OpenClipboard(watcher));
  const auto* seen = static_cast<const wchar_t*>(GlobalLock(GetClipboardData(CF_UNICODETEXT)));
  EXPECT_EQ(std::wstring(seen ? seen : L""), L"lent");
  if (seen) GlobalUnlock(GetClipboardData(CF_UNICODETEXT));
  CloseClipboard();
  DestroyWindow(watcher);
  clock.Advance(TFieldPasteRun::StepMs);
  PumpDueTimers();
  EXPECT_TRUE(executor.Pasting()) << "the watcher's read was taken for the paste";
  // The program in front still gets the text; once rendered, its read goes unseen,
  // and the user's clipboard comes back at the bound.
  EXPECT_EQ(ReadClipboardText(), L"lent");
  clock.Advance(TFieldPasteRun::TakeBoundMs - TFieldPasteRun::StepMs);
  PumpDueTimers();
  UnhookWindowsHookEx(hook);
  g_swallow = false;
  EXPECT_FALSE(executor.Pasting());
  EXPECT_EQ(ReadClipboardText(), L"the user's own");
  PostMessageW(program, WM_CLOSE, 0, 0);
  typing.wait(10s);
}

TEST(DocumentsRun, TheStoredTextArrivesInTheProgramInFront) {
  qorn::testing::Process typing(TypingProgram);
  HWND program = nullptr, edit = nullptr;
  ASSERT_TRUE(WaitFor(
      [&] {
        program = FindWindowW(L"QornTypingWindow", nullptr);
        return program && (edit = GetDlgItem(program, 1)) != nullptr;
      },
      20s))
      << "the other program did not start";
  ASSERT_TRUE(qorn::testing::BringToFront(program)) << "the other program never came to the front";
  // Its edit box takes the focus once its window is active.
  ASSERT_TRUE(WaitFor(
      [&] {
        GUITHREADINFO info{};
        info.cbSize = sizeof info;
        return GetForegroundWindow() == program && GetGUIThreadInfo(GetWindowThreadProcessId(program, nullptr), &info) &&
               info.hwndFocus == edit;
      },
      10s))
      << "the edit box of the program in front has no focus";
  TDocumentsExecutor executor;
  TActionContext context{"Hello from Qorn", {}};
  executor.Execute(0, 0, context);
  auto typed = [&] {
    wchar_t text[128] = {};
    DWORD_PTR length = 0;
    SendMessageTimeoutW(edit, WM_GETTEXT, std::size(text), reinterpret_cast<LPARAM>(text), SMTO_BLOCK, 5000, &length);
    return std::wstring(text);
  };
  EXPECT_TRUE(WaitFor([&] { return typed() == L"Hello from Qorn"; }, 10s)) << testing::PrintToString(typed());
  PostMessageW(program, WM_CLOSE, 0, 0);
  typing.wait(10s);
}

}  // namespace

// ctest-lock: keyboard
// The hook thread of Tenvora.dll, built into this test with a SendInput of the test's
// own: one that falls short, as the system's does when it refuses input (a window of
// higher integrity in front), or that takes the input in only later, in order, as
// Windows does (its input goes through the hooks after SendInput returned; under wine
// SendInput returns once the hooks had it). Another process injects keys and records
// what the system lets through after the hook, as in the test of the library itself.
#include <gtest/gtest.h>

#include "vcl/Win.h"

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <deque>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "tenvora/HookThread.win.h"
#include "tenvora/KeyExchange.h"
#include "tenvora/Tenvora.h"
#include "tenvora/tests/Injector.h"
#include "testing/WinTesting.h"
#include "vcl/ScopeGuards.h"

namespace {

using namespace std::chrono_literals;
using namespace qorn::tenvora;
using namespace qorn::tenvora::tests;
using qorn::testing::WaitFor;

// What the stand-in SendInput does with each of its next calls, in turn: how many of
// the inputs really go, how many it says went, and after how long the system takes
// them in. With nothing planned it sends as the system does.
struct Planned {
  int send = -1;    // all
  int report = -1;  // as many as go
  DWORD laterMs = 0;
  DWORD stallMs = 0;  // how long the call keeps the hook thread, as a busy machine may
};

std::mutex g_planMutex;
std::deque<Planned> g_plan;
// While set, every call sends nothing and says all of it went, as the system does
// when it drops input (a desktop switch, a window of higher integrity in front).
bool g_drops = false;
// The keys the library sent, in turn (under g_planMutex).
std::vector<INPUT> g_given;

std::vector<INPUT> Given() {
  std::lock_guard lock(g_planMutex);
  return g_given;
}
bool GivenKey(DWORD vk, bool up) {
  for (const INPUT& in : Given())
    if (in.ki.wVk == vk && ((in.ki.dwFlags & KEYEVENTF_KEYUP) != 0) == up) return true;
  return false;
}
void Drop(bool drops) {
  std::lock_guard lock(g_planMutex);
  g_drops = drops;
}

void Plan(std::initializer_list<Planned> calls) {
  std::lock_guard lock(g_planMutex);
  g_plan.assign(calls.begin(), calls.end());
}

// Input the system takes in later, in the order it was given: a thread of its own
// sends each batch once its time has come and the batches before it went.
class LaterInput {
 public:
  LaterInput() : thread_([this] { Run(); }) {}
  void Push(std::vector<INPUT> inputs, DWORD laterMs) {
    std::lock_guard lock(mutex_);
    batches_.push_back({std::chrono::steady_clock::now() + std::chrono::milliseconds(laterMs), std::move(inputs)});
    changed_.notify_all();
  }
  bool Idle() {
    std::lock_guard lock(mutex_);
    return batches_.empty() && !sending_;
  }

 private:
  struct Batch {
    std::chrono::steady_clock::time_point due;
    std::vector<INPUT> inputs;
  };
  void Run() {
    std::unique_lock lock(mutex_);
    for (;;) {
      changed_.wait(lock, [&] { return !batches_.empty(); });
      const auto due = batches_.front().due;
      if (std::chrono::steady_clock::now() < due) {
        changed_.wait_until(lock, due);
        continue;
      }
      std::vector<INPUT> inputs = std::move(batches_.front().inputs);
      batches_.pop_front();
      sending_ = true;
      lock.unlock();
      if (!inputs.empty()) SendInput(static_cast<UINT>(inputs.size()), inputs.data(), sizeof(INPUT));
      lock.lock();
      sending_ = false;
    }
  }
  std::mutex mutex_;
  std::condition_variable changed_;
  std::deque<Batch> batches_;
  bool sending_ = false;
  std::thread thread_;  // runs as long as the process
};

LaterInput& Later() {
  static LaterInput* later = new LaterInput;
  return *later;
}

UINT WINAPI StandInSendInput(UINT count, INPUT* inputs, int size) {
  Planned plan;
  bool planned = false;
  {
    std::lock_guard lock(g_planMutex);
    g_given.insert(g_given.end(), inputs, inputs + count);
    if (g_drops) return count;
    if (!g_plan.empty()) {
      plan = g_plan.front();
      g_plan.pop_front();
      planned = true;
    }
  }
  const bool later = plan.laterMs > 0 || !Later().Idle();
  if (!planned && !later) return SendInput(count, inputs, size);
  const UINT send = plan.send < 0 ? count : std::min<UINT>(count, static_cast<UINT>(plan.send));
  if (later) Later().Push(std::vector<INPUT>(inputs, inputs + send), plan.laterMs);
  else if (send > 0) SendInput(send, inputs, size);
  if (plan.stallMs > 0) Sleep(plan.stallMs);
  return plan.report < 0 ? send : static_cast<UINT>(plan.report);
}

// The callbacks: every key passes, but the key-ups of these are taken and let go.
std::mutex g_mutex;
std::vector<std::pair<int32_t, bool>> g_heard;  // vk, key-up
std::vector<int32_t> g_letGoVks;

int32_t TENVORA_CALL OnKey(int32_t vk, int32_t, int32_t, int32_t message) {
  std::lock_guard lock(g_mutex);
  const bool up = message == WM_KEYUP || message == WM_SYSKEYUP;
  g_heard.emplace_back(vk, up);
  if (up && std::find(g_letGoVks.begin(), g_letGoVks.end(), vk) != g_letGoVks.end()) return TENVORA_TAKE_AND_LET_GO;
  return TENVORA_PASS;
}

void TENVORA_CALL OnModifier(int32_t) {}

// The library's owner side, on the test's thread: a window that drains the exchange.
constexpr UINT WM_DRAIN = WM_APP + 2;
KeyExchange g_exchange;

LRESULT CALLBACK OwnerProc(HWND wnd, UINT msg, WPARAM wParam, LPARAM lParam) {
  if (msg == WM_DRAIN) {
    g_exchange.Drain(static_cast<std::uint64_t>(wParam));
    return 0;
  }
  return DefWindowProcW(wnd, msg, wParam, lParam);
}

constexpr DWORD kOrderTestsReleaseWaitMs = 10000;

HookThread& TheHookThread() {
  // Its thread runs as long as the process.
  static HookThread* thread = [] {
    auto* t = new HookThread(g_exchange);
    t->SetSendInput(&StandInSendInput);
    // The stand-in takes input in up to 300 ms late, and a loaded machine may take as
    // long again between two keys: most tests are of the order, not of the give-up.
    t->SetReleaseWait(kOrderTestsReleaseWaitMs);
    return t;
  }();
  return *thread;
}

class TenvoraHookThread : public ::testing::Test {
 protected:
  void SetUp() override { Begin(); }
  void TearDown() override { End(); }

  void Begin() {
    WNDCLASSEXW cls{};
    cls.cbSize = sizeof cls;
    cls.lpfnWndProc = OwnerProc;
    cls.hInstance = GetModuleHandleW(nullptr);
    cls.lpszClassName = L"TenvoraHookThreadTestOwner";
    RegisterClassExW(&cls);
    owner_ = CreateWindowExW(0, cls.lpszClassName, L"", 0, 0, 0, 0, 0, HWND_MESSAGE, nullptr, cls.hInstance, nullptr);
    ASSERT_NE(owner_, nullptr);
    ASSERT_TRUE(TheHookThread().Start());
    {
      std::lock_guard lock(g_planMutex);
      g_given.clear();
    }
    std::lock_guard lock(g_mutex);
    g_heard.clear();
    g_letGoVks.clear();
  }
  void End() {
    TheHookThread().UnhookKeyboard();
    g_exchange.Close();
    Plan({});
    Drop(false);
    WaitFor([] { return Later().Idle(); }, 10s);
    // No key a failing run left held stays held for the tests after it.
    const WORD vks[] = {VK_LMENU, VK_LWIN, 0xE8, 'K', 'L', 'M', 'N', VK_LSHIFT, VK_LCONTROL, 'A', 'C'};
    INPUT ups[std::size(vks)]{};
    for (std::size_t i = 0; i < std::size(vks); ++i) {
      ups[i].type = INPUT_KEYBOARD;
      ups[i].ki.wVk = vks[i];
      ups[i].ki.dwFlags = KEYEVENTF_KEYUP | (vks[i] == VK_LWIN ? KEYEVENTF_EXTENDEDKEY : 0);
    }
    SendInput(static_cast<UINT>(std::size(vks)), ups, sizeof(INPUT));
    DestroyWindow(owner_);
  }

  // Starts the injector, hooks after its hooks, sends the tokens.
  InjectorLog Run(const std::vector<std::wstring>& tokens) {
    Injector injector(tokens);
    EXPECT_TRUE(injector.started()) << "the injector did not start";
    if (!injector.started()) return {};
    const HWND owner = owner_;
    const std::uint64_t opened = g_exchange.Open(&OnKey, &OnModifier, [owner](std::uint64_t opened, bool) {
      return SendNotifyMessageW(owner, WM_DRAIN, static_cast<WPARAM>(opened), 0) != 0;
    });
    (void)opened;
    EXPECT_TRUE(TheHookThread().HookKeyboard());
    injector.Go();
    InjectorLog log = injector.Finish();
    EXPECT_EQ(log.exitCode, 0) << "the injector failed";
    return log;
  }

  static std::vector<std::pair<int32_t, bool>> Heard() {
    std::lock_guard lock(g_mutex);
    return g_heard;
  }
  static void LetGo(std::initializer_list<int32_t> vks) {
    std::lock_guard lock(g_mutex);
    g_letGoVks.assign(vks.begin(), vks.end());
  }

  HWND owner_ = nullptr;
};

using Keys = std::vector<std::string>;

// A tap of Alt whose key-up the program takes and lets go, when the system takes
// none of the three keys sent in its place, or only the neutral key's press: the
// key-up itself lets go of Alt (behind the neutral key's release), and no key stays
// held.
TEST_F(TenvoraHookThread, AKeyUpWhoseReleaseTheSystemDoesNotTakePassesItself) {
  const struct {
    const char* what;
    Planned call;
    Keys expected;
  } cases[] = {
      {"none of them", {0, 0, 0}, {"v164", "^164"}},
      {"only the neutral key's press", {1, 1, 0}, {"v164", "v232", "^232", "^164"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    LetGo({VK_LMENU});
    Plan({c.call});
    const InjectorLog log = Run({L"d164:56", L"u164:56"});
    EXPECT_EQ(log.downsAndUps(), c.expected) << log.text;
    if (!log.keys.empty()) {
      EXPECT_EQ(log.keys.back().extra, 0) << "the real key-up";
    }
    EXPECT_EQ(GetAsyncKeyState(VK_LMENU) & 0x8000, 0) << "Alt stays held";
    EXPECT_EQ(GetAsyncKeyState(0xE8) & 0x8000, 0) << "the neutral key stays held";
    End();
    Begin();
  }
}

// While the release of a tap is on its way (the system takes it in later), a key the
// hook cannot send again behind it goes through as it is, out of its place rather
// than lost, and so does its release, its press having reached the system; the next
// key, which can, waits behind the release.
TEST_F(TenvoraHookThread, AKeyThatCannotBeSentAgainPassesRatherThanBeLost) {
  LetGo({VK_LMENU});
  Plan({{-1, -1, 300}, {0, 0, 0}});
  const InjectorLog log = Run({L"d164:56", L"u164:56", L"d65:30", L"u65:30", L"d66:48", L"u66:48"});
  EXPECT_EQ(log.downsAndUps(), (Keys{"v164", "v65", "^65", "v232", "^232", "^164", "v66", "^66"})) << log.text;
  EXPECT_FALSE(GivenKey('A', true)) << "A's release waited behind the tap's although its press went ahead";
  EXPECT_TRUE(GivenKey('B', false)) << "B was not sent again behind the tap's release";
  // The callbacks heard of each key once.
  EXPECT_EQ(Heard(), (std::vector<std::pair<int32_t, bool>>{
                         {VK_LMENU, false}, {VK_LMENU, true}, {'A', false}, {'A', true}, {'B', false}, {'B', true}}));
}

// Input of the library's own that the system dropped (it said it took it) holds back
// no key made well after it: the release the user let go of is sent again ahead of
// such a key, which follows it, and the system ends with Alt up. A key made just after it,
// which reaches the hook only once a busy hook thread is free again, long after, still
// waits behind it: what counts is when the key was made. (Under wine the injector's
// SendInput returns only once the busy hook thread took the key, so K, pressed and let
// go in one go, carries the time the tap's key-up was sent, as a keyboard's key typed
// then would. The injector's closing mark, made after the wait, waits until K is out.)
TEST_F(TenvoraHookThread, ADroppedReleaseHoldsOnlyTheKeysMadeJustAfterIt) {
  TheHookThread().SetReleaseWait(HookThread::DefaultReleaseWaitMs);
  TOnExit longWaitAgain([] { TheHookThread().SetReleaseWait(kOrderTestsReleaseWaitMs); });
  const struct {
    const char* what;
    Planned call;
    std::vector<std::wstring> then;
    Keys expected;
    bool kSentAgain;  // else K came as typed
  } cases[] = {
      // Under wine the release sent again goes through the hook before SendInput
      // returns: K follows it as it came.
      {"dropped, K typed 300 ms later",
       {0, 3, 0, 0},
       {L"w300", L"d75:37", L"u75:37"},
       {"v164", "v232", "^232", "^164", "v75", "^75"},
       false},
      {"late, K typed while the hook thread was busy",
       {-1, -1, 450, 300},
       {L"kd75:37s+u75:37s", L"e75"},
       {"v164", "v232", "^232", "^164", "v75", "^75"},
       true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    LetGo({VK_LMENU});
    Plan({c.call});
    std::vector<std::wstring> tokens = {L"d164:56", L"u164:56"};
    tokens.insert(tokens.end(), c.then.begin(), c.then.end());
    const InjectorLog log = Run(tokens);
    EXPECT_EQ(log.downsAndUps(), c.expected) << log.text;
    EXPECT_EQ(GivenKey('K', false), c.kSentAgain);
    EXPECT_EQ(GetAsyncKeyState(VK_LMENU) & 0x8000, 0) << "Alt stays held";
    End();
    Begin();
  }
}

// Input of the library's own that the system drops while saying it took it holds
// back the keys made up to the wait after it, and no longer: the keys it held
// meanwhile and sent again, dropped too, do not make it wait on. The first key made
// after the wait finds the tap's release dropped: it is sent again ahead of that key,
// once; dropped again, it holds back the keys up to the wait after it, no longer, and
// is not tried a third time. A key whose press reached the system before gets its
// release, however soon it is let go.
TEST_F(TenvoraHookThread, InputTheSystemDropsHoldsNoKeyLongerThanTheWait) {
  TheHookThread().SetReleaseWait(HookThread::DefaultReleaseWaitMs);
  TOnExit longWaitAgain([] { TheHookThread().SetReleaseWait(kOrderTestsReleaseWaitMs); });
  // Each case ends once the wait is over, and where all input is dropped once the wait
  // after the release sent again is over too: the injector's closing mark would be
  // dropped as well. (A key typed after the first wait, L or a repeat of K, is held
  // back behind that release and dropped.)
  std::vector<std::wstring> repeating;  // K's repeats for a third of a second
  for (int i = 0; i < 10; ++i) repeating.insert(repeating.end(), {L"d75:37", L"w30"});
  const struct {
    const char* what;
    bool dropsAll;  // else only the tap's release
    std::vector<std::wstring> tokens;
    Keys expected;  // what came out, K aside when it came within the wait (it may be lost then)
    bool lastIsK;   // K's release came out last
    bool altUp;     // the system ends with Alt up (else the release, sent again, was dropped too)
    int kEvents;    // how often K came out and the callbacks heard of it; -1: as may be
  } cases[] = {
      {"keys typed 60 ms apart after the tap",
       true,
       {L"d164:56", L"u164:56", L"w60", L"d75:37", L"u75:37", L"w60", L"d76:38", L"u76:38", L"w60", L"d77:50",
        L"u77:50", L"w60", L"d78:49", L"u78:49", L"w150"},
       {"v164", "v78", "^78"},
       false,
       false,
       -1},
      {"K held before the tap, repeating, let go 60 ms after it",
       true,
       {L"d75:37", L"d164:56", L"u164:56", L"d75:37", L"w30", L"d75:37", L"w30", L"u75:37", L"w150", L"d76:38",
        L"u76:38", L"w150"},
       {"v164"},
       true,
       false,
       -1},
      {"K held before the tap and repeating a while after it", true, {}, {"v164"}, true, false, -1},
      // The system takes K, sent again, while the release before it never comes: K is
      // known as the key sent again, and comes out once; seeing it come, the library
      // sends the release again.
      {"only the release dropped",
       false,
       {L"d164:56", L"u164:56", L"d75:37", L"u75:37", L"w150"},
       {"v164", "v232", "^232", "^164"},
       false,
       true,
       2},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    LetGo({VK_LMENU});
    if (c.dropsAll) Drop(true);
    else Plan({{0, 3, 0, 0}});
    std::vector<std::wstring> tokens = c.tokens;
    if (tokens.empty()) {
      tokens = {L"d75:37", L"d164:56", L"u164:56"};
      tokens.insert(tokens.end(), repeating.begin(), repeating.end());
      tokens.insert(tokens.end(), {L"u75:37", L"w150"});
    }
    const InjectorLog log = Run(tokens);
    Keys seen;
    for (const std::string& key : log.downsAndUps())
      if (key != "v75" && key != "^75") seen.push_back(key);
    EXPECT_EQ(seen, c.expected) << log.text;
    if (c.lastIsK) {
      ASSERT_FALSE(log.downsAndUps().empty()) << log.text;
      EXPECT_EQ(log.downsAndUps().back(), "^75") << log.text;
    }
    if (c.kEvents >= 0) {
      EXPECT_EQ(log.downsAndUps().size() - seen.size(), static_cast<std::size_t>(c.kEvents)) << log.text;
      const auto heard = Heard();
      EXPECT_EQ(std::count_if(heard.begin(), heard.end(), [](const auto& key) { return key.first == 'K'; }), c.kEvents);
    }
    for (const WORD vk : {'K', 'L', 'M', 'N'}) EXPECT_EQ(GetAsyncKeyState(vk) & 0x8000, 0) << char(vk) << " stays held";
    if (c.altUp) {
      EXPECT_EQ(GetAsyncKeyState(VK_LMENU) & 0x8000, 0) << "Alt stays held";
    }
    End();
    Begin();
  }
}

// A key held behind the library's input goes on as it came: a character another
// program typed (KEYEVENTF_UNICODE) stays a character, the mark of another program or
// Qorn's own stays theirs, and its time nearly; the library still knows it as the key
// it sent again when it comes through, so the callbacks hear of it once, and tells it
// from a key the same in all that came after it (a letter twice, sent at once). (Wine's
// hooks see a character's key-up as a key-down: a character is typed by its press.)
TEST_F(TenvoraHookThread, AKeySentAgainGoesOnAsItCame) {
  LetGo({VK_LMENU});
  Plan({{-1, -1, 150}});  // the release comes in 150 ms: the keys typed after the tap wait behind it
  const InjectorLog log =
      Run({L"d164:56", L"u164:56", L"d0:1103c", L"d75:37f", L"u75:37f", L"kd79:24o+u79:24o+d79:24o+u79:24o"});
  EXPECT_EQ(log.downsAndUps(),
            (Keys{"v164", "v232", "^232", "^164", "v231", "v75", "^75", "v79", "^79", "v79", "^79"}))
      << log.text;
  for (const SeenKey& k : log.keys) {
    if (k.vk == VK_PACKET) {
      EXPECT_EQ(k.scan, 1103u) << log.text;
    }
    if (k.vk == 'K') {
      EXPECT_EQ(k.extra, 3) << "another program's mark";
    }
    if (k.vk == 'O') {
      EXPECT_EQ(k.extra, 1) << "Qorn's own mark";
    }
  }
  // What the library gave SendInput after the neutral key and the release.
  const struct {
    WORD vk, scan;
    DWORD flags;
  } expected[] = {{0, 1103, KEYEVENTF_UNICODE}, {'K', 37, 0}, {'K', 37, KEYEVENTF_KEYUP}, {'O', 24, 0},
                  {'O', 24, KEYEVENTF_KEYUP},         {'O', 24, 0}, {'O', 24, KEYEVENTF_KEYUP}};
  const std::vector<INPUT> given = Given();
  ASSERT_GE(given.size(), 3 + std::size(expected));
  for (std::size_t i = 0; i < std::size(expected); ++i) {
    SCOPED_TRACE(i);
    const KEYBDINPUT& ki = given[3 + i].ki;
    EXPECT_EQ(ki.wVk, expected[i].vk);
    EXPECT_EQ(ki.wScan, expected[i].scan);
    EXPECT_EQ(ki.dwFlags, expected[i].flags);
    EXPECT_NE(ki.time, 0u) << "the key's own time, near enough";
    EXPECT_NE(ki.dwExtraInfo, TENVORA_LIBRARY_INPUT);
  }
  EXPECT_EQ(Heard(), (std::vector<std::pair<int32_t, bool>>{
                         {VK_LMENU, false}, {VK_LMENU, true}, {VK_PACKET, false}, {'K', false}, {'K', true}}));
}

// Two taps, each let go, the second while the first's release is still on its way,
// and a key typed once the first release came through but before the second did:
// each tap's release holds the keys behind it, the same key tapped twice as well as
// two modifiers.
TEST_F(TenvoraHookThread, EachTapsReleaseHoldsTheKeysBehindIt) {
  const struct {
    const char* what;
    std::vector<std::wstring> secondTap;
    Keys secondTapSeen;
  } cases[] = {
      {"Alt twice", {L"d164:56", L"u164:56"}, {"v164", "v232", "^232", "^164"}},
      {"Alt, then Win", {L"d91:91x", L"u91:91x"}, {"v91", "v232", "^232", "^91"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    LetGo({VK_LMENU, VK_LWIN});
    // The first release comes in 40 ms, whatever is sent after it 150 ms after the
    // second tap's key-down: K, typed as soon as the first release came out, comes
    // between the two.
    Plan({{-1, -1, 40}, {-1, -1, 150}});
    std::vector<std::wstring> tokens = {L"d164:56", L"u164:56"};
    tokens.insert(tokens.end(), c.secondTap.begin(), c.secondTap.end());
    tokens.insert(tokens.end(), {L"e164", L"d75:37", L"u75:37"});
    const InjectorLog log = Run(tokens);
    Keys expected = {"v164", "v232", "^232", "^164"};
    expected.insert(expected.end(), c.secondTapSeen.begin(), c.secondTapSeen.end());
    expected.insert(expected.end(), {"v75", "^75"});
    EXPECT_EQ(log.downsAndUps(), expected) << log.text;
    End();
    Begin();
  }
}

// A modifier held while a tap's release is on its way (the system takes it in late, as
// a busy machine does) is let go only behind the keys typed under it, which wait behind
// that release: each reaches the system with the modifier the user held ("A", not "a";
// Ctrl+C, not a "c" typed over a selection).
TEST_F(TenvoraHookThread, AModifiersReleaseWaitsBehindTheKeysTypedUnderIt) {
  const struct {
    const char* what;
    std::vector<std::wstring> tokens;
    Keys expected;
    std::uint32_t typedVk;
    std::string typedUnder;
  } cases[] = {
      {"Shift, an Alt tap, A",
       {L"d160:42", L"d164:56", L"u164:56", L"d65:30", L"u65:30", L"u160:42"},
       {"v160", "v164", "v232", "^232", "^164", "v65", "^65", "^160"},
       'A',
       "s"},
      {"Ctrl, a Win tap, C",
       {L"d162:29", L"d91:91x", L"u91:91x", L"d67:46", L"u67:46", L"u162:29"},
       {"v162", "v91", "v232", "^232", "^91", "v67", "^67", "^162"},
       'C',
       "c"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    LetGo({VK_LMENU, VK_LWIN});
    Plan({{-1, -1, 300}});
    const InjectorLog log = Run(c.tokens);
    EXPECT_EQ(log.downsAndUps(), c.expected) << log.text;
    for (const SeenKey& k : log.keys) {
      if (k.vk == c.typedVk && !k.up()) {
        EXPECT_EQ(k.held, c.typedUnder) << log.text;
      }
    }
    End();
    Begin();
  }
}

}  // namespace

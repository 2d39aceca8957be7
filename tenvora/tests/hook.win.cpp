// ctest-lock: keyboard
// Tenvora.dll end to end: the library is loaded like the program loads it, another
// process injects input with SendInput and records, with hooks installed before
// ours, what the system lets through after our hook.
#include <gtest/gtest.h>

#include "vcl/Win.h"

#include <atomic>
#include <chrono>
#include <cstdio>
#include <fstream>
#include <mutex>
#include <optional>
#include <set>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "tenvora/Tenvora.h"
#include "tenvora/tests/Injector.h"
#include "testing/TempDir.h"
#include "testing/WinTesting.h"

namespace {

using namespace std::chrono_literals;
using namespace qorn::tenvora::tests;
using qorn::testing::WaitFor;

using SetHookFn = int32_t(TENVORA_CALL*)(TKeyCallback, TModifierCallback);
using RemoveHookFn = void(TENVORA_CALL*)();
using DisableMouseFn = void(TENVORA_CALL*)(int32_t);
using WatchMouseButtonsFn = void(TENVORA_CALL*)(int32_t);
using InPlaceFn = int32_t(TENVORA_CALL*)();

struct Library {
  HMODULE module = nullptr;
  SetHookFn setHook = nullptr;
  RemoveHookFn removeHook = nullptr;
  DisableMouseFn disableMouse = nullptr;
  WatchMouseButtonsFn watchMouseButtons = nullptr;
  InPlaceFn inPlace = nullptr;
};

const Library& Tenvora() {
  static const Library lib = [] {
    Library l;
    l.module = LoadLibraryW((BinDir() / L"Tenvora.dll").c_str());
    if (l.module) {
      // Exported by their plain names, as the program imports them.
      l.setHook = reinterpret_cast<SetHookFn>(reinterpret_cast<void*>(GetProcAddress(l.module, "SetKeyboardHook")));
      l.removeHook =
          reinterpret_cast<RemoveHookFn>(reinterpret_cast<void*>(GetProcAddress(l.module, "RemoveKeyboardHook")));
      l.disableMouse =
          reinterpret_cast<DisableMouseFn>(reinterpret_cast<void*>(GetProcAddress(l.module, "DisableMouse")));
      l.watchMouseButtons = reinterpret_cast<WatchMouseButtonsFn>(
          reinterpret_cast<void*>(GetProcAddress(l.module, "WatchMouseButtons")));
      l.inPlace = reinterpret_cast<InPlaceFn>(reinterpret_cast<void*>(GetProcAddress(l.module, "KeyboardHookInPlace")));
    }
    return l;
  }();
  return lib;
}

// What the callbacks were called with. `set` tells which of two callback pairs ran.
struct Call {
  char kind;  // 'K' key callback, 'M' modifier callback
  int set;
  int32_t vk, code2, extra, message, code;
  DWORD thread;
};

std::mutex g_mutex;
std::vector<Call> g_calls;
std::set<int32_t> g_takenVks;
std::set<int32_t> g_letGoVks;  // their key-ups are taken and let go behind a neutral key
int32_t g_slowVk = -1;  // the key callback sleeps 2 s on this key's event of g_slowMessage
int32_t g_slowMessage = WM_KEYDOWN;

std::vector<Call> Calls() {
  std::lock_guard lock(g_mutex);
  return g_calls;
}

// A binding that sends keys as Qorn's actions do (Qorn's own input, one SendInput):
// the key-up of g_bindingVk sends O, either from another thread of the owner while
// the owner is still answering, or from the owner itself once it answered (a message
// it posted to itself, as the key engine runs its actions).
enum class SendsWhen { WhileAnswering, OnceAnswered };
int32_t g_bindingVk = -1;
SendsWhen g_bindingSends = SendsWhen::WhileAnswering;
std::vector<std::thread> g_senders;
HWND g_senderWindow = nullptr;
constexpr UINT WM_SEND_BINDING_KEYS = WM_APP + 8;
constexpr uint32_t BindingVk = 'O';

void SendBindingKeys() {
  INPUT keys[2]{};
  for (int i = 0; i < 2; ++i) {
    keys[i].type = INPUT_KEYBOARD;
    keys[i].ki.wVk = BindingVk;
    keys[i].ki.wScan = 24;
    keys[i].ki.dwFlags = i == 1 ? KEYEVENTF_KEYUP : 0;
    keys[i].ki.dwExtraInfo = TENVORA_OWN_INPUT;
  }
  SendInput(2, keys, sizeof(INPUT));
}

LRESULT CALLBACK SenderWindowProc(HWND wnd, UINT msg, WPARAM wParam, LPARAM lParam) {
  if (msg == WM_SEND_BINDING_KEYS) {
    SendBindingKeys();
    return 0;
  }
  return DefWindowProcW(wnd, msg, wParam, lParam);
}

// A thread of the test's that sets a low-level hook when asked, while the owner
// answers: set after the library's, that hook comes before it for the keys that
// follow, and tells when the binding's keys have come to the hooks. (Set from the
// start, it would stand before the library's for the tap too, which then would reach
// the system only once the test's hook handed back as well.)
HANDLE g_bindingKeysInHooks = CreateEventW(nullptr, TRUE, FALSE, nullptr);

class BindingKeysWatch {
 public:
  BindingKeysWatch() {
    thread_ = std::thread([this] {
      threadId_ = GetCurrentThreadId();
      HHOOK hook = nullptr;
      // Ready once the thread takes its messages: a hook is called through them.
      PostThreadMessageW(threadId_, WM_READY, 0, 0);
      MSG msg;
      while (GetMessageW(&msg, nullptr, 0, 0) > 0) {
        if (msg.message == WM_ARM && !hook) hook = SetWindowsHookExW(WH_KEYBOARD_LL, &Proc, GetModuleHandleW(nullptr), 0);
        if (msg.message == WM_READY || msg.message == WM_ARM) SetEvent(done_);
      }
      if (hook) UnhookWindowsHookEx(hook);
    });
    EXPECT_EQ(WaitForSingleObject(done_, 10000), WAIT_OBJECT_0) << "the test's hook thread did not start";
  }
  ~BindingKeysWatch() {
    PostThreadMessageW(threadId_, WM_QUIT, 0, 0);
    thread_.join();
    CloseHandle(done_);
  }
  void Arm() {
    ResetEvent(done_);
    PostThreadMessageW(threadId_, WM_ARM, 0, 0);
    EXPECT_EQ(WaitForSingleObject(done_, 10000), WAIT_OBJECT_0) << "the test's hook was not set";
  }

 private:
  static constexpr UINT WM_READY = WM_APP, WM_ARM = WM_APP + 1;
  static LRESULT CALLBACK Proc(int code, WPARAM wParam, LPARAM lParam) {
    const auto* key = reinterpret_cast<const KBDLLHOOKSTRUCT*>(lParam);
    if (code == HC_ACTION && key->vkCode == BindingVk && !(key->flags & LLKHF_UP)) SetEvent(g_bindingKeysInHooks);
    return CallNextHookEx(nullptr, code, wParam, lParam);
  }
  HANDLE done_ = CreateEventW(nullptr, TRUE, FALSE, nullptr);
  std::atomic<DWORD> threadId_{0};
  std::thread thread_;
};
BindingKeysWatch* g_bindingKeysWatch = nullptr;

// The keys reach the hooks before the owner's answer does: the test's hook, in front
// of the library's, has had them, and they wait for the library's hook.
void SendBindingKeysWhileAnswering() {
  ResetEvent(g_bindingKeysInHooks);
  g_bindingKeysWatch->Arm();
  g_senders.emplace_back(SendBindingKeys);
  EXPECT_EQ(WaitForSingleObject(g_bindingKeysInHooks, 10000), WAIT_OBJECT_0)
      << "the binding's keys did not come to the hooks";
}

template <int Set>
int32_t TENVORA_CALL OnKey(int32_t vk, int32_t code2, int32_t extra, int32_t message) {
  bool take;
  int32_t answer = -1;
  bool bindingRuns = false;
  {
    std::lock_guard lock(g_mutex);
    g_calls.push_back({'K', Set, vk, code2, extra, message, 0, GetCurrentThreadId()});
    take = g_takenVks.count(vk) != 0;
    const bool up = message == WM_KEYUP || message == WM_SYSKEYUP;
    if (g_letGoVks.count(vk) && up) answer = TENVORA_TAKE_AND_LET_GO;
    bindingRuns = vk == g_bindingVk && up && !(extra & TENVORA_PASSED);
  }
  if (bindingRuns && g_bindingSends == SendsWhen::WhileAnswering) SendBindingKeysWhileAnswering();
  if (bindingRuns && g_bindingSends == SendsWhen::OnceAnswered)
    PostMessageW(g_senderWindow, WM_SEND_BINDING_KEYS, 0, 0);
  if (answer >= 0) return answer;
  if (vk == g_slowVk && message == g_slowMessage) Sleep(2000);
  return take ? TENVORA_TAKE : TENVORA_PASS;
}

template <int Set>
void TENVORA_CALL OnModifier(int32_t code) {
  std::lock_guard lock(g_mutex);
  g_calls.push_back({'M', Set, 0, 0, 0, 0, code, GetCurrentThreadId()});
}

class TenvoraHook : public ::testing::Test {
 protected:
  void SetUp() override {
    const Library& lib = Tenvora();
    ASSERT_TRUE(lib.module) << "Tenvora.dll does not load";
    ASSERT_TRUE(lib.setHook && lib.removeHook && lib.disableMouse && lib.watchMouseButtons && lib.inPlace)
        << "an export is missing";
    WNDCLASSEXW cls{};
    cls.cbSize = sizeof cls;
    cls.lpfnWndProc = SenderWindowProc;
    cls.hInstance = GetModuleHandleW(nullptr);
    cls.lpszClassName = L"TenvoraTestBindingSender";
    RegisterClassExW(&cls);
    g_senderWindow =
        CreateWindowExW(0, cls.lpszClassName, L"", 0, 0, 0, 0, 0, HWND_MESSAGE, nullptr, cls.hInstance, nullptr);
    std::lock_guard lock(g_mutex);
    g_calls.clear();
    g_takenVks.clear();
    g_letGoVks.clear();
    g_slowVk = -1;
    g_slowMessage = WM_KEYDOWN;
    g_bindingVk = -1;
  }
  void TearDown() override {
    Tenvora().removeHook();
    Tenvora().disableMouse(0);
    Tenvora().watchMouseButtons(0);
    JoinSenders();
    DestroyWindow(g_senderWindow);
  }

  static void JoinSenders() {
    for (std::thread& t : g_senders) t.join();
    g_senders.clear();
  }
  static void LetGo(std::initializer_list<int32_t> vks) {
    std::lock_guard lock(g_mutex);
    g_letGoVks.insert(vks);
  }

  static bool SetHook(int set = 1) {
    return set == 1 ? Tenvora().setHook(&OnKey<1>, &OnModifier<1>) != 0
                    : Tenvora().setHook(&OnKey<2>, &OnModifier<2>) != 0;
  }
  static void Take(std::initializer_list<int32_t> vks) {
    std::lock_guard lock(g_mutex);
    g_takenVks.insert(vks);
  }

  // Starts the injector, sets our hook after its hooks, and sends the tokens.
  // An injector whose hooks saw nothing at all, not even the marker it sends last
  // and that every hook lets through, could not watch: a loaded machine was seen to
  // do that about once in twenty runs. Such a run is made once more from the start;
  // a hook that keeps the marker back fails both. Without pumping, no callback runs
  // meanwhile. A test that sends a binding's keys while the owner answers watches
  // them come to the hooks (BindingKeysWatch).
  static InjectorLog Run(const std::vector<std::wstring>& tokens, bool setHook = true, bool pump = true,
                         bool watchBindingKeys = false) {
    InjectorLog log;
    const std::size_t callsBefore = Calls().size();
    for (int attempt = 1; attempt <= 2; ++attempt) {
      if (attempt == 2) {
        std::lock_guard lock(g_mutex);
        g_calls.resize(callsBefore);
      }
      Injector injector(tokens);
      EXPECT_TRUE(injector.started()) << "the injector did not start";
      if (!injector.started()) return {};
      if (setHook) {
        EXPECT_TRUE(SetHook());
      }
      std::optional<BindingKeysWatch> watch;
      if (watchBindingKeys) g_bindingKeysWatch = &watch.emplace();
      injector.Go();
      log = injector.Finish(pump);
      g_bindingKeysWatch = nullptr;
      if (log.exitCode != InjectorSawNothing || attempt == 2) break;
      std::printf("the injector saw nothing, not even its marker: made once more\n");
    }
    EXPECT_EQ(log.exitCode, 0) << "the injector failed";
    return log;
  }
};

std::vector<Call> KeyCalls(const std::vector<Call>& calls) {
  std::vector<Call> keys;
  for (const auto& c : calls)
    if (c.kind == 'K') keys.push_back(c);
  return keys;
}

TEST_F(TenvoraHook, TakenKeysAreSwallowedAndPassedKeysArriveUnchanged) {
  Take({'A'});
  const InjectorLog log = Run({L"d65:30", L"u65:30", L"d66:48", L"u66:48"});
  // Only B gets past our hook.
  ASSERT_EQ(log.keys.size(), 2u);
  EXPECT_EQ(log.vks(), (std::vector<uint32_t>{'B', 'B'}));

  const auto calls = Calls();
  ASSERT_EQ(calls.size(), 4u);
  const int32_t vks[] = {'A', 'A', 'B', 'B'};
  const int32_t messages[] = {WM_KEYDOWN, WM_KEYUP, WM_KEYDOWN, WM_KEYUP};
  const int32_t code2s[] = {30, 30, 48, 48};
  for (size_t i = 0; i < calls.size(); ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(calls[i].kind, 'K');
    EXPECT_EQ(calls[i].vk, vks[i]);
    EXPECT_EQ(calls[i].message, messages[i]);
    EXPECT_EQ(calls[i].code2, code2s[i]);
    // On the thread that set the hook.
    EXPECT_EQ(calls[i].thread, GetCurrentThreadId());
  }
  // What passed is what the callback saw: the same message and flags.
  for (size_t i = 0; i < 2; ++i) {
    EXPECT_EQ(static_cast<int32_t>(log.keys[i].message), calls[2 + i].message);
    EXPECT_EQ(static_cast<int32_t>(log.keys[i].flags & 0xFF), calls[2 + i].extra);
  }
}

// A tap of Alt whose key-up the program takes and lets go: the system gets a neutral
// key and the release in its place, before the key sent right after the tap.
TEST_F(TenvoraHook, AKeyUpTakenAndLetGoIsReleasedBehindANeutralKeyBeforeTheNextKey) {
  {
    std::lock_guard lock(g_mutex);
    g_letGoVks.insert(VK_LMENU);
  }
  const InjectorLog log = Run({L"d164:56", L"u164:56", L"d65:30", L"u65:30"});
  EXPECT_EQ(log.vks(), (std::vector<uint32_t>{VK_LMENU, 0xE8, 0xE8, VK_LMENU, 'A', 'A'})) << log.text;
  ASSERT_EQ(log.keys.size(), 6u);
  EXPECT_TRUE(log.keys[3].flags & LLKHF_UP) << "the release";
  EXPECT_EQ(log.keys[3].scan, 56u) << "with the key's own scan code";
  // The callbacks heard of the tap's key-up and of A once each.
  std::vector<int32_t> heard;
  for (const Call& c : Calls())
    if (c.kind == 'K') heard.push_back(c.vk);
  EXPECT_EQ(heard, (std::vector<int32_t>{VK_LMENU, VK_LMENU, 'A', 'A'}));
}

using Keys = std::vector<std::string>;

// The keys a tap's binding sends come after the tap's release, whenever they reach
// the hook: a tap of Alt or Win let go behind the neutral key, and a tap of Ctrl
// whose key-up passes. The modifier is no longer held for the system as they come.
TEST_F(TenvoraHook, KeysABindingSendsComeAfterTheReleaseOfTheTapThatRanIt) {
  const struct {
    const char* what;
    int32_t vk;
    bool letGo;
    SendsWhen sends;
    std::vector<std::wstring> tap;
    Keys expected;
  } cases[] = {
      {"Alt let go, the keys sent while the owner answers", VK_LMENU, true, SendsWhen::WhileAnswering,
       {L"d164:56", L"u164:56"}, {"v164", "v232", "^232", "^164", "v79", "^79"}},
      {"Alt let go, the keys sent once the owner answered", VK_LMENU, true, SendsWhen::OnceAnswered,
       {L"d164:56", L"u164:56"}, {"v164", "v232", "^232", "^164", "v79", "^79"}},
      {"Win let go, the keys sent while the owner answers", VK_LWIN, true, SendsWhen::WhileAnswering,
       {L"d91:91x", L"u91:91x"}, {"v91", "v232", "^232", "^91", "v79", "^79"}},
      {"Ctrl passed, the keys sent while the owner answers", VK_LCONTROL, false, SendsWhen::WhileAnswering,
       {L"d162:29", L"u162:29"}, {"v162", "^162", "v79", "^79"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    {
      std::lock_guard lock(g_mutex);
      g_calls.clear();
      g_letGoVks.clear();
      if (c.letGo) g_letGoVks.insert(c.vk);
      g_bindingVk = c.vk;
      g_bindingSends = c.sends;
    }
    std::vector<std::wstring> tokens = c.tap;
    tokens.push_back(L"e79");  // the binding's keys are through before the injector's marker
    const InjectorLog log = Run(tokens, true, true, c.sends == SendsWhen::WhileAnswering);
    JoinSenders();
    EXPECT_EQ(log.downsAndUps(), c.expected) << log.text;
    for (const SeenKey& k : log.keys) {
      if (k.vk == BindingVk) {
        EXPECT_EQ(k.held, "-") << "a key of the binding came with a modifier held";
      }
    }
    Tenvora().removeHook();
  }
}

// Keys typed while the release of a tap is on its way (here: another thread types
// them while the neutral key is still in the hooks) wait behind it: sent again after
// it, the callbacks having heard of each once.
TEST_F(TenvoraHook, KeysTypedWhileTheReleaseIsOnItsWayComeAfterIt) {
  LetGo({VK_LMENU});
  const InjectorLog log = Run({L"t232=d65:30+u65:30", L"d164:56", L"u164:56"});
  EXPECT_EQ(log.downsAndUps(), (Keys{"v164", "v232", "^232", "^164", "v65", "^65"})) << log.text;
  ASSERT_TRUE(WaitFor([] { return KeyCalls(Calls()).size() >= 4; }, 30s));
  std::vector<int32_t> heard;
  for (const Call& c : KeyCalls(Calls())) heard.push_back(c.vk);
  EXPECT_EQ(heard, (std::vector<int32_t>{VK_LMENU, VK_LMENU, 'A', 'A'}));
}

// A second tap while the first tap's release is on its way, and a key after it: each
// release holds the keys behind it.
TEST_F(TenvoraHook, EachTapsReleaseHoldsTheKeysBehindIt) {
  LetGo({VK_LMENU, VK_LWIN});
  const InjectorLog log = Run({L"t232=d91:91x+u91:91x+d65:30+u65:30", L"d164:56", L"u164:56"});
  EXPECT_EQ(log.downsAndUps(), (Keys{"v164", "v232", "^232", "^164", "v91", "v232", "^232", "^91", "v65", "^65"}))
      << log.text;
}

TEST_F(TenvoraHook, SecondCodeTellsKeysApartThatShareAVirtualKey) {
  struct Case {
    const wchar_t* down;
    const wchar_t* up;
    int32_t vk, code2;
    bool extended;
  } cases[] = {
      {L"d13:28", L"u13:28", 13, 28, false},       // Enter
      {L"d13:28x", L"u13:28x", 13, 156, true},     // keypad Enter
      {L"d179:34x", L"u179:34x", 179, 162, true},  // Play/Pause
      {L"d255:101", L"u255:101", 255, 101, false},  // two multimedia keys without a code of their own
      {L"d255:102", L"u255:102", 255, 102, false},
      {L"d255:101x", L"u255:101x", 255, 229, true},
  };
  std::vector<std::wstring> tokens;
  for (const auto& c : cases) {
    tokens.push_back(c.down);
    tokens.push_back(c.up);
  }
  Take({13, 179, 255});
  const InjectorLog log = Run(tokens);
  EXPECT_TRUE(log.keys.empty()) << "a taken key got through";
  const auto calls = Calls();
  ASSERT_EQ(calls.size(), std::size(cases) * 2);
  for (size_t i = 0; i < std::size(cases); ++i) {
    for (int half = 0; half < 2; ++half) {
      const Call& c = calls[i * 2 + half];
      SCOPED_TRACE(testing::Message() << "case " << i << (half ? " up" : " down"));
      EXPECT_EQ(c.vk, cases[i].vk);
      EXPECT_EQ(c.code2, cases[i].code2);
      // Extra: the flags' low byte: injected, extended as sent, up on the key-up.
      EXPECT_EQ(c.extra & 0x10, 0x10);
      EXPECT_EQ((c.extra & 0x01) != 0, cases[i].extended);
      EXPECT_EQ((c.extra & 0x80) != 0, half == 1);
      EXPECT_TRUE(c.extra >= 0 && c.extra < 256) << "Extra could pass for a key message";
    }
  }
}

TEST_F(TenvoraHook, ModifierKeysReportTheirPositionBeforeTheirKeyEvent) {
  struct Case {
    int vk, scan;
    bool extended;
    int position;
  } cases[] = {
      {VK_LSHIFT, 0x2A, false, 1}, {VK_LCONTROL, 0x1D, false, 2}, {VK_LWIN, 0x5B, true, 3},
      {VK_LMENU, 0x38, false, 4},  {VK_RMENU, 0x38, true, 5},     {VK_RWIN, 0x5C, true, 6},
      {VK_RCONTROL, 0x1D, true, 7}, {VK_RSHIFT, 0x36, false, 8},
      // Sideless codes, as injected input may carry them.
      {VK_SHIFT, 0x36, false, 8},  {VK_SHIFT, 0x2A, false, 1},    {VK_CONTROL, 0x1D, true, 7},
      {VK_MENU, 0x38, false, 4},
  };
  std::vector<std::wstring> tokens;
  std::set<int32_t> vks;
  for (const auto& c : cases) {
    const std::wstring key = std::to_wstring(c.vk) + L":" + std::to_wstring(c.scan) + (c.extended ? L"x" : L"");
    tokens.push_back(L"d" + key);
    tokens.push_back(L"u" + key);
    vks.insert(c.vk);
  }
  {
    // Taken, so that no program in the session sees stray modifiers.
    std::lock_guard lock(g_mutex);
    g_takenVks = vks;
  }
  const InjectorLog log = Run(tokens);
  EXPECT_TRUE(log.keys.empty());
  const auto calls = Calls();
  ASSERT_EQ(calls.size(), std::size(cases) * 4);
  for (size_t i = 0; i < std::size(cases); ++i) {
    SCOPED_TRACE(testing::Message() << "case " << i);
    const Call* c = &calls[i * 4];
    EXPECT_EQ(c[0].kind, 'M');
    EXPECT_EQ(c[0].code, cases[i].position * 10 + 1);
    EXPECT_EQ(c[1].kind, 'K');
    EXPECT_EQ(c[1].vk, cases[i].vk);
    EXPECT_EQ(c[2].kind, 'M');
    EXPECT_EQ(c[2].code, cases[i].position * 10);
    EXPECT_EQ(c[3].kind, 'K');
    EXPECT_EQ(c[3].thread, GetCurrentThreadId());
  }
}

TEST_F(TenvoraHook, QornsOwnInputPassesWithoutCallbacks) {
  Take({'A', VK_LCONTROL});
  const InjectorLog log = Run({L"d162:29o", L"d65:30o", L"u65:30o", L"u162:29o", L"d65:30", L"u65:30"});
  // The marked keys reach the system although 'A' and LCtrl are taken; the unmarked
  // 'A' does not.
  EXPECT_EQ(log.vks(), (std::vector<uint32_t>{VK_LCONTROL, 'A', 'A', VK_LCONTROL}));
  const auto calls = Calls();
  ASSERT_EQ(calls.size(), 2u);
  EXPECT_EQ(calls[0].kind, 'K');
  EXPECT_EQ(calls[0].vk, 'A');
  EXPECT_EQ(calls[1].message, WM_KEYUP);
}

TEST_F(TenvoraHook, SettingTheHookAgainReplacesTheCallbacksAndOneRemoveEndsIt) {
  Take({'A'});
  Injector first({L"d65:30", L"u65:30"});
  ASSERT_TRUE(first.started());
  ASSERT_TRUE(SetHook(1));
  ASSERT_TRUE(SetHook(2));
  EXPECT_EQ(Tenvora().inPlace(), 1);
  first.Go();
  InjectorLog log = first.Finish();
  EXPECT_TRUE(log.keys.empty());
  auto calls = Calls();
  ASSERT_EQ(calls.size(), 2u);
  EXPECT_EQ(calls[0].set, 2);
  EXPECT_EQ(calls[1].set, 2);

  Tenvora().removeHook();
  // Qorn's own input goes unchecked now: it presses no modifier again for the user.
  EXPECT_EQ(Tenvora().inPlace(), 0);
  log = Run({L"d65:30", L"u65:30"}, /*setHook=*/false);
  EXPECT_EQ(log.vks(), (std::vector<uint32_t>{'A', 'A'})) << "a hook is left after one remove";
  EXPECT_EQ(Calls().size(), 2u);
}

TEST_F(TenvoraHook, CallbacksRunOnTheThreadThatSetTheHook) {
  Take({'A'});
  Injector injector({L"d65:30", L"u65:30"});
  ASSERT_TRUE(injector.started());
  std::atomic<int> state{0};  // 1 hook set, 2 asked to stop, 3 removed
  std::atomic<DWORD> ownerId{0};
  std::thread owner([&] {
    ownerId = GetCurrentThreadId();
    state = SetHook() ? 1 : -1;
    WaitFor([&] { return state == 2; }, 30s);
    Tenvora().removeHook();
    state = 3;
  });
  ASSERT_TRUE(WaitFor([&] { return state != 0; }, 10s));
  ASSERT_EQ(state.load(), 1);
  injector.Go();
  // This thread pumps too: the callbacks must still go to the owner thread.
  const InjectorLog log = injector.Finish();
  state = 2;
  owner.join();
  EXPECT_TRUE(log.keys.empty());
  const auto calls = Calls();
  ASSERT_EQ(calls.size(), 2u);
  for (const auto& call : calls) EXPECT_EQ(call.thread, ownerId.load());
}

TEST_F(TenvoraHook, RemoveWithoutAHookIsHarmless) {
  Tenvora().removeHook();
  Tenvora().removeHook();
  Take({'A'});
  const InjectorLog log = Run({L"d65:30", L"u65:30"});
  EXPECT_TRUE(log.keys.empty());
  EXPECT_EQ(Calls().size(), 2u);
}

// A key that waits in vain waits at most the hook's bound (150 ms), and only the
// first of a row: the owner then counts as stuck. The rest is room for a machine
// ten times slower. Waiting for an answer that never comes, or for a callback that
// sleeps 2 s, still fails it.
constexpr int BoundedWaitMs = 1500;

// Pumps until the key callback has seen `vk`: every event of before has been
// handed over by then, as the events go in order.
bool PumpUntilKey(int32_t vk) {
  return WaitFor(
      [vk] {
        for (const auto& c : Calls())
          if (c.kind == 'K' && c.vk == vk) return true;
        return false;
      },
      30s);
}

// While the owner thread does not retrieve messages, keys pass without waiting for
// it (after the first, which waits its bound). Once it pumps again, the callbacks
// hear of every event, in order, the keys marked as passed; nothing once the hook
// was removed in between.
TEST_F(TenvoraHook, KeysThatWaitedInVainPassAndAreReportedAsPassed) {
  struct Case {
    bool removeBeforePumping;
    std::vector<std::pair<char, int32_t>> expected;  // callback kind and code or vk
  } cases[] = {{false, {{'M', 11}, {'K', VK_LSHIFT}, {'K', 'A'}, {'K', 'A'}, {'M', 10}, {'K', VK_LSHIFT}}},
               {true, {}}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.removeBeforePumping ? "removed before pumping" : "pumping again");
    {
      std::lock_guard lock(g_mutex);
      g_calls.clear();
    }
    Take({'A', VK_LSHIFT});
    Injector injector({L"d160:42", L"d65:30", L"u65:30", L"u160:42"});
    ASSERT_TRUE(injector.started());
    ASSERT_TRUE(SetHook());
    injector.Go();
    // Not pumping: the injector ends once all four keys went their way.
    const InjectorLog log = injector.Finish(/*pump=*/false);
    EXPECT_EQ(log.exitCode, 0);
    EXPECT_EQ(log.vks(), (std::vector<uint32_t>{VK_LSHIFT, 'A', 'A', VK_LSHIFT}));
    for (const auto& [token, ms] : log.sent) EXPECT_LT(ms, BoundedWaitMs) << token << " waited too long";
    if (c.removeBeforePumping) {
      Tenvora().removeHook();
      // A marker key through a new hook: whatever the old one still held would come first.
      const InjectorLog marker = Run({L"d90:44", L"u90:44"});
      ASSERT_TRUE(PumpUntilKey('Z'));
    } else {
      ASSERT_TRUE(WaitFor([&] { return Calls().size() >= c.expected.size(); }, 30s));
    }
    std::vector<std::pair<char, int32_t>> seen;
    for (const auto& call : Calls()) {
      if (call.kind == 'K' && call.vk == 'Z') break;
      seen.emplace_back(call.kind, call.kind == 'K' ? call.vk : call.code);
      if (call.kind == 'K') {
        EXPECT_NE(call.extra & TENVORA_PASSED, 0) << "a key that passed came as if waited for";
      }
    }
    EXPECT_EQ(seen, c.expected);
    Tenvora().removeHook();
  }
}

TEST_F(TenvoraHook, ASlowCallbackCostsOneKeyNotTheHook) {
  Take({'A', 'C'});
  g_slowVk = 'C';
  // C's callback sleeps 2 s; the keys sent meanwhile must not wait for it either.
  const InjectorLog log = Run({L"d67:46", L"u67:46", L"d65:30", L"u65:30", L"w2500", L"d65:30", L"u65:30"});
  // C passed although it is taken, and so did the keys sent while its callback slept.
  EXPECT_EQ(log.vks(), (std::vector<uint32_t>{'C', 'C', 'A', 'A'}));
  for (const auto& [token, ms] : log.sent) EXPECT_LT(ms, BoundedWaitMs) << token << " waited for the slow callback";
  // Every key is reported once, in order; the ones that got through marked so. The
  // hook is still in place and working after the sleep: the last A is swallowed.
  ASSERT_TRUE(WaitFor([] { return KeyCalls(Calls()).size() >= 6; }, 30s));
  const auto calls = KeyCalls(Calls());
  ASSERT_EQ(calls.size(), 6u);
  const struct {
    int32_t vk, message;
    bool passed;
  } expected[] = {{'C', WM_KEYDOWN, false}, {'C', WM_KEYUP, true},  {'A', WM_KEYDOWN, true},
                  {'A', WM_KEYUP, true},    {'A', WM_KEYDOWN, false}, {'A', WM_KEYUP, false}};
  for (size_t i = 0; i < calls.size(); ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(calls[i].vk, expected[i].vk);
    EXPECT_EQ(calls[i].message, expected[i].message);
    EXPECT_EQ((calls[i].extra & TENVORA_PASSED) != 0, expected[i].passed);
  }
}

// Alt or Win let go after a chord's key was taken under it: the system saw it pressed
// and let go with nothing between, a menu (the start menu). The hook lets it go behind
// the neutral key itself, asked about or not (a tap binding of it asks), and however
// busy the owner is (here it sleeps in K's key-up); the owner hears of it as passed.
// A release after keys nobody took (Alt+Tab) goes as it came.
TEST_F(TenvoraHook, AltOrWinLetGoAfterAChordsKeyWasTakenGoesBehindTheNeutralKeyWithoutAsking) {
  using SetKeysToAskFn = void(TENVORA_CALL*)(const uint8_t*, const uint8_t*);
  const auto setKeysToAsk =
      reinterpret_cast<SetKeysToAskFn>(reinterpret_cast<void*>(GetProcAddress(Tenvora().module, "SetKeysToAsk")));
  ASSERT_TRUE(setKeysToAsk) << "SetKeysToAsk is not exported";
  struct Forget {
    SetKeysToAskFn set;
    ~Forget() { set(nullptr, nullptr); }
  } forget{setKeysToAsk};
  enum class Asked { ChordKey, Everything };
  const struct {
    const char* what;
    Asked asked;
    bool slowKeyUp;
    std::vector<std::wstring> tokens;
    Keys expected;
  } cases[] = {
      {"Alt and K taken", Asked::ChordKey, false, {L"d164:56", L"d75:37", L"u75:37", L"u164:56"},
       {"v164", "v232", "^232", "^164"}},
      {"Win and K taken twice", Asked::ChordKey, false,
       {L"d91:91x", L"d75:37", L"u75:37", L"d75:37", L"u75:37", L"u91:91x"}, {"v91", "v232", "^232", "^91"}},
      {"right Alt and K taken", Asked::ChordKey, false, {L"d165:56x", L"d75:37", L"u75:37", L"u165:56x"},
       {"v165", "v232", "^232", "^165"}},
      {"Alt and K taken, Alt asked about, the owner busy in K's key-up", Asked::Everything, true,
       {L"d164:56", L"d75:37", L"u75:37", L"u164:56"}, {"v164", "^75", "v232", "^232", "^164"}},
      {"Alt and Tab, nothing taken", Asked::ChordKey, false, {L"d164:56", L"d9:15", L"u9:15", L"u164:56"},
       {"v164", "v9", "^9", "^164"}},
      {"Ctrl and K taken: Ctrl opens no menu", Asked::ChordKey, false, {L"d162:29", L"d75:37", L"u75:37", L"u162:29"},
       {"v162", "^162"}},
      {"Win pressed anew after its release was lost: its own tap", Asked::ChordKey, false,
       {L"d91:91x", L"d75:37", L"u75:37", L"d91:91x", L"u91:91x"}, {"v91", "v91", "^91"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    {
      std::lock_guard lock(g_mutex);
      g_calls.clear();
      g_takenVks = {'K'};
      g_slowVk = c.slowKeyUp ? 'K' : -1;
      g_slowMessage = WM_SYSKEYUP;  // K's key-up under Alt
    }
    if (c.asked == Asked::Everything) {
      setKeysToAsk(nullptr, nullptr);
    } else {
      uint8_t downs[TENVORA_KEY_SET_BYTES] = {}, ups[TENVORA_KEY_SET_BYTES] = {};
      downs['K' / 8] |= 1 << ('K' % 8);
      ups['K' / 8] |= 1 << ('K' % 8);
      setKeysToAsk(downs, ups);
    }
    const InjectorLog log = Run(c.tokens);
    EXPECT_EQ(log.downsAndUps(), c.expected) << log.text;
    ASSERT_TRUE(WaitFor([&] { return KeyCalls(Calls()).size() >= c.tokens.size(); }, 30s));
    const Call last = KeyCalls(Calls()).back();
    EXPECT_TRUE(last.message == WM_KEYUP || last.message == WM_SYSKEYUP) << last.vk;
    EXPECT_NE(last.extra & TENVORA_PASSED, 0) << "the owner was asked about the modifier's release";
    Tenvora().removeHook();
  }
}

// Qorn's own press of a modifier the user held, after keys it sent without it, goes
// through only while the user still holds that key: the user's release came first,
// so the key stays let go. Held still, its release goes behind the neutral key (the
// system saw it pressed with nothing after).
TEST_F(TenvoraHook, AModifierPressedAgainForTheUserGoesThroughOnlyWhileTheUserHoldsIt) {
  const struct {
    const char* what;
    std::vector<std::wstring> tokens;
    Keys expected;
  } cases[] = {
      {"Alt still held", {L"d164:56", L"u164:56o", L"d164:56h", L"u164:56"},
       {"v164", "^164", "v164", "v232", "^232", "^164"}},
      {"Alt let go first", {L"d164:56", L"u164:56o", L"u164:56", L"d164:56h"}, {"v164", "^164", "^164"}},
      {"Ctrl still held", {L"d162:29", L"u162:29o", L"d162:29h", L"u162:29"}, {"v162", "^162", "v162", "^162"}},
      {"Ctrl let go first", {L"d162:29", L"u162:29o", L"u162:29", L"d162:29h"}, {"v162", "^162", "^162"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const InjectorLog log = Run(c.tokens);
    EXPECT_EQ(log.downsAndUps(), c.expected) << log.text;
    Tenvora().removeHook();
  }
  EXPECT_EQ(GetAsyncKeyState(VK_LMENU) & 0x8000, 0);
  EXPECT_EQ(GetAsyncKeyState(VK_LCONTROL) & 0x8000, 0);
}

TEST_F(TenvoraHook, KeysNotAskedAboutPassAtOnceAndAreStillReported) {
  using SetKeysToAskFn = void(TENVORA_CALL*)(const uint8_t*, const uint8_t*);
  const auto setKeysToAsk =
      reinterpret_cast<SetKeysToAskFn>(reinterpret_cast<void*>(GetProcAddress(Tenvora().module, "SetKeysToAsk")));
  ASSERT_TRUE(setKeysToAsk) << "SetKeysToAsk is not exported";
  struct Forget {
    SetKeysToAskFn set;
    ~Forget() { set(nullptr, nullptr); }
  } forget{setKeysToAsk};
  // The callback would take A and B, but only A's key-down is asked about.
  Take({'A', 'B'});
  uint8_t downs[TENVORA_KEY_SET_BYTES] = {}, ups[TENVORA_KEY_SET_BYTES] = {};
  downs['A' / 8] |= 1 << ('A' % 8);
  setKeysToAsk(downs, ups);
  const InjectorLog log = Run({L"d65:30", L"u65:30", L"d66:48", L"u66:48"});
  EXPECT_EQ(log.vks(), (std::vector<uint32_t>{'A', 'B', 'B'}));
  ASSERT_TRUE(PumpUntilKey('B'));
  ASSERT_TRUE(WaitFor([] { return KeyCalls(Calls()).size() >= 4; }, 30s));
  const auto calls = KeyCalls(Calls());
  ASSERT_EQ(calls.size(), 4u);
  const bool passed[] = {false, true, true, true};
  for (size_t i = 0; i < 4; ++i) EXPECT_EQ((calls[i].extra & TENVORA_PASSED) != 0, passed[i]) << i;
}

// A program about to close has the keys that passed reported at once, on its own
// thread, without waiting for the wake that would bring them a moment later.
TEST_F(TenvoraHook, PassedKeysAreReportedAtOnceWhenTheOwnerAsks) {
  using SetKeysToAskFn = void(TENVORA_CALL*)(const uint8_t*, const uint8_t*);
  using ReportFn = void(TENVORA_CALL*)();
  const auto setKeysToAsk =
      reinterpret_cast<SetKeysToAskFn>(reinterpret_cast<void*>(GetProcAddress(Tenvora().module, "SetKeysToAsk")));
  const auto report =
      reinterpret_cast<ReportFn>(reinterpret_cast<void*>(GetProcAddress(Tenvora().module, "ReportPassedKeys")));
  ASSERT_TRUE(setKeysToAsk && report) << "an export is missing";
  struct Forget {
    SetKeysToAskFn set;
    ~Forget() { set(nullptr, nullptr); }
  } forget{setKeysToAsk};
  const uint8_t none[TENVORA_KEY_SET_BYTES] = {};
  setKeysToAsk(none, none);
  const InjectorLog log = Run({L"d65:30", L"u65:30", L"d66:48", L"u66:48"}, true, /*pump=*/false);
  EXPECT_EQ(log.vks(), (std::vector<uint32_t>{'A', 'A', 'B', 'B'})) << "keys nobody asked about pass";
  ASSERT_TRUE(KeyCalls(Calls()).empty()) << "the owner took no message, so nothing was reported yet";
  std::thread([report] { report(); }).join();
  EXPECT_TRUE(KeyCalls(Calls()).empty()) << "only the thread that set the hook is reported to";
  report();
  const auto calls = KeyCalls(Calls());
  ASSERT_EQ(calls.size(), 4u);
  const int32_t messages[] = {WM_KEYDOWN, WM_KEYUP, WM_KEYDOWN, WM_KEYUP};
  const int32_t vks[] = {'A', 'A', 'B', 'B'};
  for (size_t i = 0; i < 4; ++i) {
    EXPECT_EQ(calls[i].vk, vks[i]) << i;
    EXPECT_EQ(calls[i].message, messages[i]) << i;
    EXPECT_NE(calls[i].extra & TENVORA_PASSED, 0) << i;
  }
}

// The owner thread waits inside SendMessage for another thread's window: the callbacks
// must still run, on the owner thread, and answer in time. The other thread keeps
// the owner waiting until the injector has sent every key and ended.
constexpr UINT WM_BE_BUSY = WM_APP + 7;

LRESULT CALLBACK BusyWindowProc(HWND wnd, UINT msg, WPARAM wParam, LPARAM lParam) {
  if (msg == WM_BE_BUSY) return WaitForSingleObject(reinterpret_cast<HANDLE>(lParam), 60000) == WAIT_OBJECT_0;
  return DefWindowProcW(wnd, msg, wParam, lParam);
}

TEST_F(TenvoraHook, CallbacksRunWhileTheOwnerThreadWaitsInSendMessage) {
  WNDCLASSEXW cls{};
  cls.cbSize = sizeof cls;
  cls.lpfnWndProc = BusyWindowProc;
  cls.hInstance = GetModuleHandleW(nullptr);
  cls.lpszClassName = L"TenvoraTestBusy";
  RegisterClassExW(&cls);
  std::atomic<HWND> busy{nullptr};
  std::atomic<bool> stop{false};
  std::thread other([&] {
    HWND wnd = CreateWindowExW(0, L"TenvoraTestBusy", L"", 0, 0, 0, 0, 0, HWND_MESSAGE, nullptr,
                               GetModuleHandleW(nullptr), nullptr);
    busy = wnd;
    MSG msg;
    while (!stop) {
      while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) DispatchMessageW(&msg);
      Sleep(5);
    }
    DestroyWindow(wnd);
  });
  WaitFor([&] { return busy.load() != nullptr; }, 5s);
  ASSERT_TRUE(busy.load());

  Take({'A'});
  Injector injector({L"d65:30", L"u65:30", L"d66:48", L"u66:48"});
  ASSERT_TRUE(injector.started());
  ASSERT_TRUE(SetHook());
  injector.Go();
  EXPECT_EQ(SendMessageW(busy, WM_BE_BUSY, 0, reinterpret_cast<LPARAM>(injector.process())), 1)
      << "the injector did not end while we waited";
  const auto callsDuringTheWait = Calls();
  const InjectorLog log = injector.Finish();
  stop = true;
  other.join();
  // Every key was answered inside the wait: none of them came marked as passed.
  ASSERT_EQ(callsDuringTheWait.size(), 4u);
  for (const auto& call : callsDuringTheWait) {
    EXPECT_EQ(call.thread, GetCurrentThreadId());
    EXPECT_EQ(call.extra & TENVORA_PASSED, 0) << "key " << call.vk << " waited in vain";
  }
  EXPECT_EQ(log.vks(), (std::vector<uint32_t>{'B', 'B'}));
}

TEST_F(TenvoraHook, DisableMouseSwallowsMouseInputUntilReleased) {
  struct Case {
    int32_t disable;
    bool mouseArrives;
  } cases[] = {{1, false}, {0, true}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.disable);
    Injector injector({L"m", L"b", L"m"});
    ASSERT_TRUE(injector.started());
    Tenvora().disableMouse(c.disable);
    injector.Go();
    const InjectorLog log = injector.Finish();
    EXPECT_EQ(log.exitCode, 0);
    EXPECT_EQ(log.mouseEvents, c.mouseArrives ? 4 : 0) << "what the injector saw:\n" << log.text;
  }
}

// A modifier bound alone runs on a tap, which a click while it is held is not: while
// the program watches the mouse buttons, a key that follows a button's press says so.
TEST_F(TenvoraHook, KeysAfterAMouseButtonAreMarkedWhileTheButtonsAreWatched) {
  struct Case {
    const char* what;
    int32_t watch, block;
    std::vector<std::wstring> tokens;
    std::vector<bool> marked;  // for each key event in turn
    int mouseEvents;           // what the injector's hook saw of the mouse
  } cases[] = {
      {"a click between a key's down and up", 1, 0, {L"d160:42", L"b", L"u160:42", L"d65:30"}, {false, true, false}, 2},
      {"a move is no button", 1, 0, {L"d160:42", L"m", L"u160:42"}, {false, false}, 1},
      {"not watched", 0, 0, {L"d160:42", L"b", L"u160:42"}, {false, false}, 2},
      {"watched while the mouse is blocked", 1, 1, {L"d160:42", L"b", L"u160:42"}, {false, true}, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    {
      std::lock_guard lock(g_mutex);
      g_calls.clear();
    }
    Injector injector(c.tokens);
    ASSERT_TRUE(injector.started());
    ASSERT_TRUE(SetHook());
    Tenvora().watchMouseButtons(c.watch);
    Tenvora().disableMouse(c.block);
    injector.Go();
    const InjectorLog log = injector.Finish();
    Tenvora().disableMouse(0);
    Tenvora().watchMouseButtons(0);
    EXPECT_EQ(log.exitCode, 0);
    EXPECT_EQ(log.mouseEvents, c.mouseEvents) << "what the injector saw:\n" << log.text;
    std::vector<bool> marked;
    for (const Call& call : Calls())
      if (call.kind == 'K') marked.push_back((call.extra & TENVORA_AFTER_MOUSE_BUTTON) != 0);
    EXPECT_EQ(marked, c.marked);
  }
}

}  // namespace

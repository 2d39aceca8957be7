#include "core/keys/KeyEngine.h"

#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <stdexcept>
#include <string>
#include <vector>

#include "core/keys/tests/EngineFakes.h"
#include "vcl/Clock.h"
#include "vcl/Trace.h"

namespace {

using F = TActionFamily;
using Log = std::vector<TRecordedAction>;

struct Engine : ::testing::Test, fakes::World<> {
  TKeyEngine engine{Parts()};
  int wakeUps = 0;

  Engine() { engine.SetWakeUp([this] { ++wakeUps; }); }

  static TKeyRecord binding(std::uint8_t vk, int code, std::string_view params = "",
                            std::int32_t msg = KeyMsgDown, std::string_view modifiers = NoModifiers) {
    TKeyRecord r;
    r.Vk = vk;
    r.Code2 = 0x20;
    r.Msg = msg;
    r.Modifiers = modifiers;
    r.ActionCode = static_cast<TActionCode>(code);
    r.Params = params;
    r.Name = params;
    return r;
  }
  void bind(const TKeyRecord& r) { ASSERT_TRUE(engine.GlobalTable().Add(r)); }

  std::int32_t down(std::uint8_t vk) { return engine.KeyCallback(vk, 0x20, 0, KeyMsgDown); }
  std::int32_t up(std::uint8_t vk) { return engine.KeyCallback(vk, 0x20, 0, KeyMsgUp); }
};

TEST_F(Engine, BoundKeysAreTakenAndRunAfterTheCallbackReturned) {
  bind(binding(176, 21, "vol"));
  EXPECT_EQ(down(176), KeyTaken);
  EXPECT_TRUE(recorder.Log().empty()) << "no action may run inside the hook callback";
  EXPECT_EQ(wakeUps, 1);
  engine.RunPending();
  EXPECT_EQ(recorder.Log(), (Log{{F::Volume, 1, 0, "vol"}}));
  EXPECT_FALSE(engine.HasPending());
}

TEST_F(Engine, UnboundKeysPass) {
  bind(binding(176, 21));
  EXPECT_EQ(down(177), KeyPassed);
  EXPECT_EQ(up(176), KeyPassed) << "a key-down binding does not take the key-up";
  engine.RunPending();
  EXPECT_TRUE(recorder.Log().empty());
}

TEST_F(Engine, AKeyUpWhoseKeyDownWasTakenIsTakenTooUnlessItHasItsOwnBinding) {
  bind(binding(176, 21, "down only"));
  bind(binding(177, 21, "down"));
  bind(binding(177, 21, "up", KeyMsgUp));
  bind(binding(178, 21, "up only", KeyMsgUp));
  struct Case {
    const char* what;
    std::uint8_t vk;
    std::int32_t downExtra;  // KeyAlreadyPassed: the hook let the key-down through
    std::int32_t downResult, upResult;
    Log ran;
  } cases[] = {
      {"a bound key-down takes its key-up, which runs nothing", 176, 0, KeyTaken, KeyTaken,
       {{F::Volume, 1, 0, "down only"}}},
      {"a key-up with its own binding runs it", 177, 0, KeyTaken, KeyTaken,
       {{F::Volume, 1, 0, "down"}, {F::Volume, 1, 0, "up"}}},
      {"an unbound key-down passes, and so does its key-up", 179, 0, KeyPassed, KeyPassed, {}},
      {"a key-down that got through: its key-up follows it", 176, KeyAlreadyPassed, KeyPassed, KeyPassed, {}},
      {"a key-up bound alone", 178, 0, KeyPassed, KeyTaken, {{F::Volume, 1, 0, "up only"}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    recorder.ClearLog();
    EXPECT_EQ(engine.KeyCallback(c.vk, 0x20, c.downExtra, KeyMsgDown), c.downResult);
    EXPECT_EQ(up(c.vk), c.upResult);
    engine.RunPending();
    EXPECT_EQ(recorder.Log(), c.ran);
    EXPECT_EQ(up(c.vk), c.vk == 177 || c.vk == 178 ? KeyTaken : KeyPassed)
        << "a second key-up has no key-down taken before it: only its own binding takes it";
    engine.RunPending();
  }
  // The sys messages (Alt held) pair the same way.
  bind(binding(180, 21, "alt", KeyMsgSysDown));
  EXPECT_EQ(engine.KeyCallback(180, 0x20, 0, KeyMsgSysDown), KeyTaken);
  EXPECT_EQ(engine.KeyCallback(180, 0x20, 0, KeyMsgSysUp), KeyTaken);
}

TEST_F(Engine, QueuedActionsRunInOrderWithTheirOwnRecords) {
  bind(binding(176, 21, "first"));
  bind(binding(177, 42, "second"));
  down(176);
  down(177);
  down(176);
  engine.GlobalTable().Clear();  // e.g. a profile switch before the queue ran
  engine.RunPending();
  EXPECT_EQ(recorder.Log(),
            (Log{{F::Volume, 1, 0, "first"}, {F::Folders, 2, 0, "second"}, {F::Volume, 1, 0, "first"}}));
}

// An action that pumps messages (a confirmation window, a dial-up) lets further keys
// in; their work must wait until the running action has finished.
struct Pumping : IActionExecutor {
  TKeyEngine* engine = nullptr;
  std::vector<std::string>* order = nullptr;
  void Execute(int, int, TActionContext& context) override {
    order->push_back("start " + context.Params);
    if (context.Params == "slow") {
      EXPECT_EQ(engine->KeyCallback(177, 0x20, 0, KeyMsgDown), KeyTaken);
      engine->RunPending();  // the modal loop dispatches the posted message
    }
    order->push_back("end " + context.Params);
  }
};

TEST_F(Engine, WorkNeverReentersARunningAction) {
  std::vector<std::string> order;
  Pumping pumping;
  pumping.engine = &engine;
  pumping.order = &order;
  executors.Set(F::Power, &pumping);
  bind(binding(176, 61, "slow"));
  bind(binding(177, 61, "quick"));
  down(176);
  engine.RunPending();
  EXPECT_EQ(order, (std::vector<std::string>{"start slow", "end slow", "start quick", "end quick"}));
}

TEST_F(Engine, AFailureInOneStepDoesNotLoseTheNext) {
  capture.throwOnSetk = true;
  bind(binding(177, 21, "after"));
  engine.SetCaptureMode(true);
  EXPECT_EQ(down(176), KeyTaken);
  EXPECT_EQ(down(177), KeyTaken);
  EXPECT_NO_THROW(engine.RunPending());
  EXPECT_EQ(recorder.Log(), (Log{{F::Volume, 1, 0, "after"}}));
  EXPECT_FALSE(engine.HasPending());
}

TEST_F(Engine, FullScreenGatePassesEveryKeyUncounted) {
  bind(binding(176, 21));
  bind(binding(176, 21, "", KeyMsgUp));
  foreground.exactly = true;
  struct Case {
    bool optexceptonfullscreen;
    bool fullScreen;
    std::int32_t result;
    int counted;
  };
  const Case cases[] = {{true, true, KeyPassed, 0}, {true, false, KeyTaken, 1}, {false, true, KeyTaken, 1}};
  for (const auto& c : cases) {
    options.value.optexceptonfullscreen = c.optexceptonfullscreen;
    foreground.exactly = c.fullScreen;
    counter.count = 0;
    recorder.ClearLog();
    EXPECT_EQ(down(176), c.result);
    EXPECT_EQ(up(176), c.result);
    engine.RunPending();
    EXPECT_EQ(counter.count, c.counted);
    EXPECT_EQ(recorder.Log().size(), c.result == KeyTaken ? 2u : 0u);
  }
}

TEST_F(Engine, NoNoticesOverFullScreenButTheActionRuns) {
  options.value.osdshfs = true;
  options.value.osdkeyspressed = true;
  foreground.exactly = true;
  bind(binding(176, 83));
  EXPECT_EQ(down(176), KeyTaken);
  engine.RunPending();
  EXPECT_EQ(recorder.Log().size(), 1u);
  EXPECT_TRUE(displays.shown.empty());
  foreground.exactly = false;
  down(176);
  engine.RunPending();
  EXPECT_EQ(displays.shown.size(), 1u);
}

TEST_F(Engine, PerProgramProfileShadowsTheGlobalOneEvenWithMultiAction) {
  options.value.optmultiact = true;
  bind(binding(176, 21, "g1"));
  bind(binding(176, 22, "g2"));
  TKeyTable game;
  game.Add(binding(176, 83, "p1"));
  game.Add(binding(176, 84, "p2"));
  profiles.profiles["game"] = game;
  profiles.profileOfExe["c:\\games\\game.exe"] = "game";
  foreground.exes[2] = "c:\\games\\game.exe";

  down(176);
  engine.RunPending();
  EXPECT_EQ(recorder.Log(), (Log{{F::Volume, 1, 0, "g1"}, {F::Volume, 2, 0, "g2"}}));

  recorder.ClearLog();
  foreground.window = 2;
  down(176);
  engine.RunPending();
  EXPECT_EQ(engine.ActivePerProgramProfile(), "game");
  EXPECT_EQ(recorder.Log(), (Log{{F::Windows, 83, 0, "p1"}, {F::Windows, 84, 0, "p2"}}));

  recorder.ClearLog();
  foreground.window = 1;  // back to a program without a profile
  down(176);
  engine.RunPending();
  EXPECT_EQ(engine.ActivePerProgramProfile(), "");
  EXPECT_EQ(recorder.Log().size(), 2u);
  EXPECT_EQ(recorder.Log()[0].Params, "g1");
}

TEST_F(Engine, ForegroundIsLookedAtOnlyWhenItChanges) {
  profiles.profileOfExe["c:\\a.exe"] = "a";
  foreground.exes[2] = "c:\\a.exe";
  foreground.exes[3] = "c:\\a.exe";
  foreground.window = 2;
  for (int i = 0; i < 3; ++i) down(10);
  EXPECT_EQ(foreground.exeQueries, 1);
  EXPECT_EQ(profiles.loads, std::vector<std::string>{"a"});
  foreground.window = 3;  // another window of the same program: same profile, no reload
  down(10);
  EXPECT_EQ(foreground.exeQueries, 2);
  EXPECT_EQ(profiles.loads, std::vector<std::string>{"a"});
  EXPECT_EQ(engine.ForegroundExe(), "c:\\a.exe");
}

TEST_F(Engine, AProgramsProfileSavedAgainIsTakenAfreshWhileItsProgramStaysInFront) {
  TKeyTable before;
  before.Add(binding(124, 21, "before"));
  profiles.profiles["game"] = before;
  profiles.profileOfExe["c:\\games\\game.exe"] = "game";
  foreground.exes[2] = "c:\\games\\game.exe";
  foreground.window = 2;
  EXPECT_EQ(down(124), KeyTaken);
  up(124);

  // Saved with F13 bound anew and F14 added; the program never left the front.
  TKeyTable after;
  after.Add(binding(124, 22, "after"));
  after.Add(binding(125, 23, "added"));
  profiles.profiles["game"] = after;
  engine.ForgetForeground();
  engine.BindingsChanged();
  EXPECT_TRUE(engine.KeysToAsk().Asks(125, KeyMsgDown)) << "the added key is asked about";
  EXPECT_EQ(down(124), KeyTaken);
  up(124);
  EXPECT_EQ(down(125), KeyTaken);
  up(125);
  engine.RunPending();
  EXPECT_EQ(recorder.Log(), (Log{{F::Volume, 1, 0, "before"}, {F::Volume, 2, 0, "after"}, {F::Volume, 3, 0, "added"}}));
  EXPECT_EQ(engine.ActivePerProgramProfile(), "game");
}

TEST_F(Engine, IgnoredProgramsGetNoKeyHandling) {
  bind(binding(176, 21));
  profiles.ignored = {"c:\\games\\game.exe"};
  foreground.exes[2] = "c:\\games\\game.exe";
  foreground.window = 2;
  EXPECT_EQ(down(176), KeyPassed);
  EXPECT_EQ(up(176), KeyPassed);
  engine.RunPending();
  EXPECT_TRUE(recorder.Log().empty());
  EXPECT_EQ(counter.count, 1) << "the press still counts";
  foreground.window = 1;
  EXPECT_EQ(down(176), KeyTaken);
}

TEST_F(Engine, MultiActionRunsEveryMatchInTableOrder) {
  options.value.optmultiact = true;
  bind(binding(176, 21, "a"));
  bind(binding(177, 21, "other key"));
  bind(binding(176, 42, "b"));
  bind(binding(176, 83, "c"));
  down(176);
  engine.RunPending();
  EXPECT_EQ(recorder.Log(), (Log{{F::Volume, 1, 0, "a"}, {F::Folders, 2, 0, "b"}, {F::Windows, 83, 0, "c"}}));
  options.value.optmultiact = false;
  recorder.ClearLog();
  down(176);
  engine.RunPending();
  EXPECT_EQ(recorder.Log(), (Log{{F::Volume, 1, 0, "a"}}));
}

TEST_F(Engine, RepeatIntervalIsRoundedFromTheRate) {
  const std::pair<int, unsigned> cases[] = {{1, 1000}, {3, 333}, {4, 250}, {6, 167}, {7, 143}, {255, 4}};
  for (const auto& [rate, interval] : cases) {
    engine.GlobalTable().Clear();
    TKeyRecord r = binding(176, 21);
    r.RepeatRate = static_cast<std::uint8_t>(rate);
    bind(r);
    timer.starts.clear();
    EXPECT_EQ(down(176), KeyTaken);
    ASSERT_EQ(timer.starts.size(), 1u) << rate;
    EXPECT_EQ(timer.starts[0], interval) << rate;
    up(176);
    EXPECT_FALSE(timer.running) << rate;
  }
}

TEST_F(Engine, RepeatRunsAtKeyDownThenOnEveryTickUntilTheKeyUp) {
  TKeyRecord r = binding(176, 21, "rep");
  r.RepeatRate = 4;
  bind(r);
  EXPECT_EQ(down(176), KeyTaken);
  engine.RunPending();
  EXPECT_EQ(recorder.Log().size(), 1u) << "a tap runs at once";
  EXPECT_TRUE(timer.running);
  engine.RepeatTimerTimer();
  engine.RepeatTimerTimer();
  EXPECT_EQ(recorder.Log().size(), 3u);
  EXPECT_EQ(up(176), KeyTaken) << "taken with its key-down";
  EXPECT_FALSE(timer.running);
  EXPECT_FALSE(engine.RepeatPending());
  engine.RepeatTimerTimer();  // a tick already queued when the timer stopped
  EXPECT_EQ(recorder.Log(), Log(3, {F::Volume, 1, 0, "rep"}));
}

TEST_F(Engine, TheKeyboardsOwnRepeatsDoNotChangeTheRate) {
  TKeyRecord r = binding(176, 21, "rep");
  r.RepeatRate = 4;
  bind(r);
  down(176);
  for (int i = 0; i < 10; ++i) EXPECT_EQ(down(176), KeyTaken) << "the held key stays taken";
  engine.RunPending();
  EXPECT_EQ(recorder.Log().size(), 1u);
  EXPECT_TRUE(timer.running);
  EXPECT_EQ(timer.starts.size(), 1u);
  engine.RepeatTimerTimer();
  EXPECT_EQ(recorder.Log().size(), 2u);
}

TEST_F(Engine, AnotherKeyEndsTheRepeat) {
  TKeyRecord r = binding(176, 21, "rep");
  r.RepeatRate = 4;
  bind(r);
  bind(binding(177, 42, "other"));
  down(176);
  EXPECT_EQ(down(177), KeyTaken);
  EXPECT_FALSE(timer.running);
  engine.RepeatTimerTimer();
  engine.RunPending();
  EXPECT_EQ(recorder.Log(), (Log{{F::Volume, 1, 0, "rep"}, {F::Folders, 2, 0, "other"}}));

  down(176);
  EXPECT_EQ(down(65), KeyPassed) << "an unbound key";
  EXPECT_FALSE(timer.running);
}

TEST_F(Engine, APluginButtonRepeatsOnlyWhileItsRepeatsKeepComing) {
  TManualClock clock;
  TClockOverride useClock(clock);
  TKeyRecord r = binding(1, 21, "ir", 0);
  r.Code2 = 1;
  r.PluginKeyName = "KEY_VOLUMEUP";
  r.RepeatRate = 10;  // every 100 ms; the button counts as released after 300 ms of silence
  bind(r);
  const auto tick = [&] {
    clock.Advance(100);
    engine.RepeatTimerTimer();
  };
  engine.KeyCallback(1, 1, 0, 0, "KEY_VOLUMEUP");
  for (int i = 0; i < 2; ++i) tick();
  EXPECT_EQ(engine.KeyCallback(1, 1, 0, 0, "KEY_VOLUMEUP"), KeyTaken);  // a repeat of the held button
  for (int i = 0; i < 10; ++i) tick();
  engine.RunPending();
  EXPECT_FALSE(timer.running);
  // At the press, two ticks, then three ticks within 300 ms of the last repeat.
  EXPECT_EQ(recorder.Log().size(), 6u);
}

// A remote repeats a held button about every 110 ms whatever the binding's rate: a
// slow rate (one tick longer than the gap) still runs on every tick while the
// button is held, and stops at the first tick after it was let go.
TEST_F(Engine, APluginButtonHeldRepeatsAtSlowRatesToo) {
  for (const std::uint8_t rate : {1, 2, 3}) {
    SCOPED_TRACE(rate);
    TManualClock clock;
    TClockOverride useClock(clock);
    recorder.ClearLog();
    engine.GlobalTable().Clear();
    TKeyRecord r = binding(1, 21, "ir", 0);
    r.Code2 = 1;
    r.PluginKeyName = "KEY_VOLUMEUP";
    r.RepeatRate = rate;
    bind(r);
    const std::uint64_t interval = 1000 / rate;
    const std::uint64_t start = clock.NowMs();
    std::uint64_t nextTick = start + interval;
    engine.KeyCallback(1, 1, 0, 0, "KEY_VOLUMEUP");
    // Held for three seconds: the remote's repeats, the timer's ticks between them.
    for (std::uint64_t at = start + 110; at <= start + 3000; at += 110) {
      for (; nextTick <= at; nextTick += interval) {
        clock.Set(nextTick);
        engine.RepeatTimerTimer();
      }
      clock.Set(at);
      engine.KeyCallback(1, 1, 0, 0, "KEY_VOLUMEUP");
    }
    // Let go: nothing more comes from the remote.
    for (int i = 0; i < 3; ++i, nextTick += interval) {
      clock.Set(nextTick);
      engine.RepeatTimerTimer();
    }
    engine.RunPending();
    EXPECT_FALSE(timer.running) << "the repeat ended once the button was let go";
    EXPECT_EQ(recorder.Log().size(), 1u + 3u * rate) << "the press, then a run a tick while held";
  }
}

TEST_F(Engine, AKeyboardKeyRepeatsUntilItsKeyUpHoweverLong) {
  TKeyRecord r = binding(176, 21, "rep");
  r.RepeatRate = 10;
  bind(r);
  down(176);
  for (int i = 0; i < 50; ++i) engine.RepeatTimerTimer();
  EXPECT_TRUE(timer.running);
  EXPECT_EQ(recorder.Log().size(), 51u);
}

TEST_F(Engine, StopRepeatEndsAHeldKeyWhoseKeyUpWillNeverCome) {
  TKeyRecord r = binding(176, 21);
  r.RepeatRate = 10;
  bind(r);
  down(176);
  engine.RunPending();
  engine.StopRepeat();
  EXPECT_FALSE(timer.running);
  engine.RepeatTimerTimer();
  engine.RunPending();
  EXPECT_EQ(recorder.Log().size(), 1u);
}

TEST_F(Engine, RavodOzezadoriChordIsTakenAndRunsNothing) {
  options.value.optmb = true;
  TKeyRecord r = binding(176, 21, "previous");
  r.RepeatRate = 5;
  bind(r);
  down(176);
  up(176);
  engine.RunPending();
  recorder.ClearLog();
  timer.starts.clear();
  engine.ModifierCallback(21);
  engine.ModifierCallback(71);
  EXPECT_EQ(engine.KeyCallback('5', 0x20, 0, KeyMsgDown), KeyTaken);
  engine.RunPending();
  EXPECT_TRUE(recorder.Log().empty()) << "the previous binding must not run again";
  EXPECT_TRUE(timer.starts.empty()) << "nor start its repeat";
}

TEST_F(Engine, ModifierCodesSetTheirPosition) {
  struct Case {
    std::int32_t code;
    const char* state;
  };
  const Case cases[] = {{11, "10000000"}, {21, "11000000"}, {81, "11000001"}, {10, "01000001"},
                        {51, "01001001"}, {12, "01001001"}, {0, "01001001"},  {91, "01001001"},
                        {-11, "01001001"}, {1, "01001001"}, {811, "01001001"}, {80, "01001000"}};
  for (const auto& c : cases) {
    engine.ModifierCallback(c.code);
    EXPECT_EQ(engine.ModifierStateStr(), c.state) << c.code;
  }
}

TEST_F(Engine, EventsCarryTheModifiersHeldWhenTheyArrived) {
  bind(binding(176, 21, "ctrl", KeyMsgDown, "01000000"));
  engine.ModifierCallback(71);  // right Ctrl
  EXPECT_EQ(down(176), KeyPassed);
  options.value.optlrmodif = true;
  EXPECT_EQ(down(176), KeyTaken);
  EXPECT_EQ(engine.CurrentKeyEvent().Modifiers, "00000010");
}

// Only Ctrl+Alt+Del takes the keyboard away before the modifiers' key-ups arrive (a
// lock is told by the session's notice): a Delete under one modifier, or an L under
// Win, keeps the modifiers held, and a chord typed next in the same hold still runs.
TEST_F(Engine, OnlyCtrlAltDelForgetsTheModifiersHeld) {
  struct Case {
    const char* what;
    std::vector<std::int32_t> held;  // modifier codes, pressed in this order
    std::int32_t msg;                // what the keys under them come as (a system key under Alt alone)
    std::uint8_t first;              // pressed and let go under them first
    std::uint8_t chord;              // then pressed: bound under those modifiers
    int runs;                        // of the chord's binding; 0: the modifiers were forgotten
  };
  const Case cases[] = {
      {"LCtrl+Delete, then LCtrl+K", {21}, KeyMsgDown, 46, 'K', 1},
      {"RCtrl+Delete, then RCtrl+K", {71}, KeyMsgDown, 46, 'K', 1},
      {"LAlt+Delete, then LAlt+K", {41}, KeyMsgSysDown, 46, 'K', 1},
      {"RAlt+Delete, then RAlt+K", {51}, KeyMsgSysDown, 46, 'K', 1},
      {"LShift+LCtrl+Delete", {11, 21}, KeyMsgDown, 46, 'K', 1},
      {"LWin+L unbound: no lock told yet", {31}, KeyMsgDown, 76, 'K', 1},
      {"RWin+L unbound", {61}, KeyMsgDown, 76, 'K', 1},
      {"LWin+L bound, pressed twice in one hold", {31}, KeyMsgDown, 76, 76, 2},
      {"LCtrl+LAlt+Delete", {21, 41}, KeyMsgDown, 46, 'K', 0},
      {"RCtrl+LAlt+Delete", {71, 41}, KeyMsgDown, 46, 'K', 0},
      {"LAlt+RCtrl+Delete", {41, 71}, KeyMsgDown, 46, 'K', 0},
      {"LCtrl+RAlt+Delete", {21, 51}, KeyMsgDown, 46, 'K', 0},
      {"RCtrl+RAlt+Delete", {71, 51}, KeyMsgDown, 46, 'K', 0},
  };
  // The modifier keys of the codes, as the hook reports them after their callback.
  const std::map<std::int32_t, std::uint8_t> keyOf = {{1, 160}, {2, 162}, {3, 91}, {4, 164},
                                                      {5, 165}, {6, 92},  {7, 163}, {8, 161}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    engine.GlobalTable().Clear();
    recorder.ClearLog();
    for (std::int32_t code : c.held) {
      engine.ModifierCallback(code);
      engine.KeyCallback(keyOf.at(code / 10), 0x20, 0, c.msg);
    }
    const std::string held = engine.ModifierStateStr();
    bind(binding(c.chord, 21, "chord", c.msg, held));

    engine.KeyCallback(c.first, 0x20, 0, c.msg);
    engine.KeyCallback(c.first, 0x20, 0, c.msg + 1);
    EXPECT_EQ(engine.ModifierStateStr(), c.runs ? held : NoModifiers);
    EXPECT_EQ(engine.KeyCallback(c.chord, 0x20, 0, c.msg), c.runs ? KeyTaken : KeyPassed);
    engine.KeyCallback(c.chord, 0x20, 0, c.msg + 1);
    engine.RunPending();
    EXPECT_EQ(recorder.Log(), Log(static_cast<std::size_t>(c.runs), {F::Volume, 1, 0, "chord"}));

    for (std::int32_t code : c.held) {
      engine.ModifierCallback(code - 1);
      engine.KeyCallback(keyOf.at(code / 10), 0x20, 0, c.msg + 1);
    }
    EXPECT_EQ(engine.ModifierStateStr(), NoModifiers);
    engine.RunPending();
  }
}

TEST_F(Engine, KeyPressesAreCounted) {
  struct Case {
    std::int32_t msg;
    std::int32_t extra;
    int counted;
  };
  const Case cases[] = {{KeyMsgUp, 0, 1},   {KeyMsgSysUp, 0, 1}, {KeyMsgDown, 0, 0},
                        {KeyMsgSysDown, 0, 0}, {KeyMsgUp, KeyMsgUp, 2}, {KeyMsgDown, KeyMsgDown, 1},
                        {0, 0, 1}};
  for (const auto& c : cases) {
    counter.count = 0;
    engine.KeyCallback(65, 0x1e, c.extra, c.msg);
    EXPECT_EQ(counter.count, 0) << "counting waits for the queue";
    engine.RunPending();
    EXPECT_EQ(counter.count, c.counted) << c.msg << "/" << c.extra;
  }
}

TEST_F(Engine, PluginButtonsAreLookedUpByName) {
  TKeyRecord r = binding(1, 21, "ir", 0);
  r.Code2 = 1;
  r.PluginKeyName = "KEY_VOLUMEUP";
  bind(r);
  EXPECT_EQ(engine.KeyCallback(1, 1, 0, 0, "KEY_VOLUMEDOWN"), KeyPassed);
  EXPECT_EQ(engine.KeyCallback(1, 1, 0, 0, "KEY_VOLUMEUP"), KeyTaken);
  engine.RunPending();
  EXPECT_EQ(recorder.Log(), (Log{{F::Volume, 1, 0, "ir"}}));
  EXPECT_EQ(counter.count, 2);
}

TEST_F(Engine, CaptureTakesTheNextEventWithoutLookingItUp) {
  bind(binding(176, 21));
  engine.ModifierCallback(21);
  engine.SetCaptureMode(true);
  // The key-up of a key pressed before the dialog listened: passed on, neither
  // captured nor looked up, and the dialog still waits.
  bind(binding(177, 21, "on up", KeyMsgUp));
  EXPECT_EQ(engine.KeyCallback(177, 0x20, 0, KeyMsgUp), KeyPassed);
  EXPECT_TRUE(engine.CaptureMode());
  engine.RunPending();
  EXPECT_TRUE(capture.captured.empty());
  EXPECT_TRUE(recorder.Log().empty());
  EXPECT_EQ(engine.KeyCallback(176, 0x20, 0x1234, KeyMsgDown), KeyTaken);
  EXPECT_FALSE(engine.CaptureMode());
  EXPECT_EQ(engine.CapturedKeyEvent().Vk, 176);
  EXPECT_EQ(engine.CapturedKeyEvent().Extra, 0x34);
  EXPECT_EQ(engine.CapturedKeyEvent().Modifiers, "01000000");
  engine.RunPending();
  ASSERT_EQ(capture.captured.size(), 1u);
  EXPECT_EQ(capture.captured[0].Msg, KeyMsgDown);
  // Its key-up comes after the capture, an ordinary key again: counted, nothing bound to it.
  engine.KeyCallback(176, 0x20, 0, KeyMsgUp);
  engine.RunPending();
  EXPECT_EQ(counter.count, 1);
  EXPECT_TRUE(recorder.Log().empty());
  engine.ModifierCallback(20);
  EXPECT_EQ(down(176), KeyTaken) << "the next event is looked up again";
}

// What the keyboard sends, in order: the modifier callback for a modifier key comes
// just before that key's own event, as the hook library reports them.
struct Sent {
  std::int32_t modifier;  // 0: none
  std::uint8_t vk;        // 0: the modifier callback alone (its key event came before the dialog listened)
  std::int32_t msg;
  std::int32_t answer;
};
constexpr Sent Press(std::int32_t position, std::uint8_t vk, std::int32_t msg = KeyMsgDown) {
  return {position * 10 + 1, vk, msg, KeyTaken};
}
// A modifier's key-up always passes: the system sees every modifier let go.
constexpr Sent Release(std::int32_t position, std::uint8_t vk, std::int32_t msg = KeyMsgUp,
                       std::int32_t answer = KeyPassed) {
  return {position * 10, vk, msg, answer};
}
constexpr Sent HeldBefore(std::int32_t position) { return {position * 10 + 1, 0, 0, 0}; }
constexpr Sent Key(std::uint8_t vk, std::int32_t msg = KeyMsgDown, std::int32_t answer = KeyTaken) {
  return {0, vk, msg, answer};
}

struct ChordCase {
  const char* what;
  std::vector<Sent> keys;
  std::uint8_t capturedVk;  // 0: nothing captured
  std::int32_t capturedMsg;
  const char* capturedModifiers;
};

TEST_F(Engine, CaptureTakesTheChordNotItsModifiers) {
  const ChordCase cases[] = {
      {"Ctrl+F16", {Press(2, 162), Key(127)}, 127, KeyMsgDown, "01000000"},
      {"Shift held, repeating, then F13",
       {Press(1, 160), Press(1, 160), Press(1, 160), Key(124)},
       124,
       KeyMsgDown,
       "10000000"},
      {"LAlt+RCtrl+K", {Press(4, 164, KeyMsgSysDown), Press(7, 163), Key('K')}, 'K', KeyMsgDown, "00010010"},
      // The key's message as it comes outside the capture, where the modifiers pass:
      // the system saw no Alt (its key-down taken) and sent K plain; Alt+K is a system key.
      {"LAlt+K", {Press(4, 164, KeyMsgSysDown), Key('K')}, 'K', KeyMsgSysDown, "00010000"},
      {"RAlt+F5", {Press(5, 165, KeyMsgSysDown), Key(116)}, 116, KeyMsgSysDown, "00001000"},
      {"LAlt passed before the dialog listened, then RCtrl: K came as a system key",
       {HeldBefore(4), Press(7, 163), Key('K', KeyMsgSysDown)},
       'K',
       KeyMsgDown,
       "00010010"},
      {"F10 alone: a system key of its own", {Key(121, KeyMsgSysDown)}, 121, KeyMsgSysDown, "00000000"},
      {"Shift+Esc", {Press(1, 160), Key(27)}, 27, KeyMsgDown, "10000000"},
      {"Win+F13", {Press(3, 91), Key(124)}, 124, KeyMsgDown, "00100000"},
      {"a sideless Ctrl of injected input", {Press(2, 17), Key(127)}, 127, KeyMsgDown, "01000000"},
      {"LShift pressed and let go alone", {Press(1, 160), Press(1, 160), Release(1, 160)}, 160, KeyMsgDown, "10000000"},
      {"LAlt alone: its system key-down",
       {Press(4, 164, KeyMsgSysDown), Release(4, 164, KeyMsgSysUp)},
       164,
       KeyMsgSysDown,
       "00010000"},
      {"Shift tapped while Ctrl is held", {Press(2, 162), Press(1, 160), Release(1, 160)}, 160, KeyMsgDown, "11000000"},
      {"Ctrl let go before Shift: F13 still waited for",
       {Press(2, 162), Press(1, 160), Release(2, 162), Key(124)},
       124,
       KeyMsgDown,
       "10000000"},
      {"a modifier held before the dialog listened: its key-up passes",
       {HeldBefore(1), Release(1, 160)},
       0,
       0,
       ""},
  };
  for (const ChordCase& c : cases) {
    SCOPED_TRACE(c.what);
    capture.captured.clear();
    engine.SetCaptureMode(true);
    for (const Sent& key : c.keys) {
      if (key.modifier) engine.ModifierCallback(key.modifier);
      if (key.vk == 0) continue;
      EXPECT_EQ(engine.KeyCallback(key.vk, 0x20, 0, key.msg), key.answer) << int(key.vk) << " " << key.msg;
    }
    engine.RunPending();
    if (c.capturedVk == 0) {
      EXPECT_TRUE(capture.captured.empty());
      EXPECT_TRUE(engine.CaptureMode()) << "the dialog still waits";
    } else {
      ASSERT_EQ(capture.captured.size(), 1u);
      EXPECT_EQ(capture.captured[0].Vk, c.capturedVk);
      EXPECT_EQ(capture.captured[0].Msg, c.capturedMsg);
      EXPECT_EQ(capture.captured[0].Modifiers, c.capturedModifiers);
      EXPECT_EQ(engine.CapturedKeyEvent().Vk, c.capturedVk);
      EXPECT_FALSE(engine.CaptureMode());
    }
    // Every key let go: the next dialog starts from nothing held.
    engine.SetCaptureMode(false);
    for (const Sent& key : c.keys) {
      if (key.modifier) engine.ModifierCallback(key.modifier / 10 * 10);
      if (key.vk) engine.KeyCallback(key.vk, 0x20, 0, KeyMsgUp);
    }
    engine.RunPending();
  }
}

TEST_F(Engine, ACapturedChordsKeyIsTakenUpToItsKeyUpAndItsModifiersAreLetGo) {
  engine.SetCaptureMode(true);
  engine.ModifierCallback(21);
  EXPECT_EQ(engine.KeyCallback(162, 0x1D, 0, KeyMsgDown), KeyTaken);
  EXPECT_EQ(engine.KeyCallback(127, 0x67, 0, KeyMsgDown), KeyTaken);
  engine.RunPending();
  ASSERT_FALSE(engine.CaptureMode());
  // The dialog is gone: the key of the chord still never reaches the window in
  // front, which got none of its key-downs; the hook waits for the answer. Ctrl is
  // let go for the system, which may hold it down (wine's keyboard driver marks the
  // modifiers the keyboard holds as down when the focus moves to the next window).
  EXPECT_TRUE(engine.KeysToAsk().Asks(127, KeyMsgUp));
  EXPECT_FALSE(engine.KeysToAsk().Asks(162, KeyMsgUp));
  EXPECT_EQ(engine.KeyCallback(127, 0x67, 0, KeyMsgUp), KeyTaken);
  engine.ModifierCallback(20);
  EXPECT_EQ(engine.KeyCallback(162, 0x1D, 0, KeyMsgUp), KeyPassed);
  engine.RunPending();
  EXPECT_FALSE(engine.KeysToAsk().Asks(127, KeyMsgUp)) << "asked about while it was down only";
  EXPECT_EQ(engine.KeyCallback(65, 0x1E, 0, KeyMsgDown), KeyPassed) << "an unbound key passes again";
  EXPECT_EQ(engine.KeyCallback(65, 0x1E, 0, KeyMsgUp), KeyPassed);
}

// A modifier's key event with what the hook adds to its third value.
struct Tap {
  std::int32_t modifier;  // the modifier callback's code; 0: none (another key)
  std::uint8_t vk;
  std::int32_t msg;
  std::int32_t extra;
  std::int32_t answer;
};
constexpr Tap Down(std::int32_t position, std::uint8_t vk, std::int32_t msg = KeyMsgDown, std::int32_t extra = 0) {
  return {position * 10 + 1, vk, msg, extra, KeyPassed};
}
constexpr Tap Up(std::int32_t position, std::uint8_t vk, std::int32_t msg = KeyMsgUp, std::int32_t extra = 0,
                 std::int32_t answer = KeyPassed) {
  return {position * 10, vk, msg, extra, answer};
}
constexpr Tap Other(std::uint8_t vk, std::int32_t msg) { return {0, vk, msg, 0, KeyPassed}; }
// The session's lock notice: the program takes the hook away and forgets the modifiers.
constexpr Tap LockNotice() { return {-1, 0, 0, 0, 0}; }
constexpr Tap Taken(std::uint8_t vk, std::int32_t msg) { return {0, vk, msg, 0, KeyTaken}; }

TEST_F(Engine, AModifierBoundAloneRunsOnATapAndItsOwnKeysAlwaysPass) {
  TKeyRecord shift = binding(160, 51, "shift", KeyMsgDown, "10000000");
  shift.RepeatRate = 5;  // no repeat for a tap
  bind(shift);
  bind(binding(160, 51, "ctrl+shift", KeyMsgDown, "11000000"));
  bind(binding(164, 51, "alt", KeyMsgSysDown, "00010000"));
  bind(binding(91, 51, "win", KeyMsgDown, "00100000"));
  bind(binding('A', 51, "a"));  // a key bound without modifiers
  bind(binding('C', 51, "alt+c", KeyMsgSysDown, "00010000"));
  bind(binding('C', 51, "win+c", KeyMsgDown, "00100000"));
  bind(binding('C', 51, "rwin+c", KeyMsgDown, "00000100"));
  struct Case {
    const char* what;
    std::vector<Tap> keys;
    std::vector<std::string> ran;
  } cases[] = {
      {"Shift tapped", {Down(1, 160), Up(1, 160)}, {"shift"}},
      {"Shift held, repeating, then let go", {Down(1, 160), Down(1, 160), Down(1, 160), Up(1, 160)}, {"shift"}},
      {"Shift making a capital", {Down(1, 160), Other('B', KeyMsgDown), Other('B', KeyMsgUp), Up(1, 160)}, {}},
      {"Shift held for a click", {Down(1, 160), Up(1, 160, KeyMsgUp, KeyAfterMouseButton)}, {}},
      {"a click while Shift repeats", {Down(1, 160), Down(1, 160, KeyMsgDown, KeyAfterMouseButton), Up(1, 160)}, {}},
      {"Shift tapped after a click", {Down(1, 160, KeyMsgDown, KeyAfterMouseButton), Up(1, 160)}, {"shift"}},
      {"Shift tapped while Ctrl is held", {Down(2, 162), Down(1, 160), Up(1, 160), Up(2, 162)}, {"ctrl+shift"}},
      {"Ctrl pressed and let go while Shift is held", {Down(1, 160), Down(2, 162), Up(2, 162), Up(1, 160)}, {}},
      {"Shift let go after the main thread missed the answer",
       {Down(1, 160, KeyMsgDown, KeyAlreadyPassed), Up(1, 160, KeyMsgUp, KeyAlreadyPassed)},
       {}},
      // The hook lets Alt and Win go behind a neutral key, in the answer itself.
      {"Alt tapped", {Down(4, 164, KeyMsgSysDown), Up(4, 164, KeyMsgSysUp, 0, KeyTakenAndLetGo)}, {"alt"}},
      {"Win tapped", {Down(3, 91), Up(3, 91, KeyMsgUp, 0, KeyTakenAndLetGo)}, {"win"}},
      {"Alt with a key: the program's shortcut",
       {Down(4, 164, KeyMsgSysDown), Other('F', KeyMsgSysDown), Other('F', KeyMsgSysUp), Up(4, 164, KeyMsgUp)},
       {}},
      {"right Alt tapped: no binding of its own", {Down(5, 165, KeyMsgSysDown), Up(5, 165, KeyMsgSysUp)}, {}},
      // A chord's key taken under Alt or Win: the system saw the modifier pressed and
      // let go alone, a menu (the start menu) unless it goes behind a neutral key.
      {"a bound key taken under Alt",
       {Down(4, 164, KeyMsgSysDown), Taken('C', KeyMsgSysDown), Taken('C', KeyMsgSysUp),
        Up(4, 164, KeyMsgSysUp, 0, KeyTakenAndLetGo)},
       {"alt+c"}},
      {"a bound key taken under Win",
       {Down(3, 91), Taken('C', KeyMsgDown), Taken('C', KeyMsgUp),
        Up(3, 91, KeyMsgUp, 0, KeyTakenAndLetGo)},
       {"win+c"}},
      {"Alt pressed again after such a chord: its own tap again",
       {Down(4, 164, KeyMsgSysDown), Taken('C', KeyMsgSysDown), Taken('C', KeyMsgSysUp),
        Up(4, 164, KeyMsgSysUp, 0, KeyTakenAndLetGo), Down(4, 164, KeyMsgSysDown), Other('F', KeyMsgSysDown),
        Other('F', KeyMsgSysUp), Up(4, 164, KeyMsgUp)},
       {"alt+c"}},
      // Win+L locks the session before Win's key-up comes: after the lock's notice the
      // next press of Win starts afresh, its tap no chord's.
      {"Win tapped after a chord and Win+L",
       {Down(3, 91), Taken('C', KeyMsgDown), Taken('C', KeyMsgUp), Other('L', KeyMsgDown), LockNotice(), Down(3, 91),
        Up(3, 91, KeyMsgUp, 0, KeyTakenAndLetGo)},
       {"win+c", "win"}},
      {"right Win tapped after a chord and Win+L",
       {Down(6, 92), Taken('C', KeyMsgDown), Taken('C', KeyMsgUp), Other('L', KeyMsgDown), LockNotice(), Down(6, 92),
        Up(6, 92)},
       {"rwin+c"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    recorder.ClearLog();
    for (const Tap& key : c.keys) {
      if (key.modifier < 0) {
        engine.ResetModifierState();
        continue;
      }
      if (key.modifier) engine.ModifierCallback(key.modifier);
      EXPECT_EQ(engine.KeyCallback(key.vk, 0x20, key.extra, key.msg), key.answer) << int(key.vk) << " " << key.msg;
    }
    EXPECT_TRUE(recorder.Log().empty()) << "no action may run inside the hook callback";
    engine.RunPending();
    std::vector<std::string> ran;
    for (const TRecordedAction& action : recorder.Log()) ran.push_back(action.Params);
    EXPECT_EQ(ran, c.ran);
    EXPECT_FALSE(timer.running) << "the repeat option does not apply to a tap";
    EXPECT_EQ(engine.ModifierStateStr(), NoModifiers);
  }
}

TEST_F(Engine, AModifierBoundAloneIsAskedAboutOnlyAtItsKeyUpAndTheMouseButtonsAreWatched) {
  EXPECT_FALSE(engine.KeysToAsk().MouseButtons);
  bind(binding(160, 51, "shift", KeyMsgDown, "10000000"));
  engine.BindingsChanged();
  const TKeysToAsk keys = engine.KeysToAsk();
  EXPECT_FALSE(keys.Asks(160, KeyMsgDown)) << "its key-down is never taken: no wait for it";
  EXPECT_TRUE(keys.Asks(160, KeyMsgUp));
  EXPECT_TRUE(keys.MouseButtons);
  engine.SetCaptureMode(true);
  EXPECT_TRUE(engine.KeysToAsk().MouseButtons) << "unchanged while the capture dialog waits";
}

struct LockCase {
  const char* what;
  bool osdshowlocks;
  bool locksAsPopup;
  bool trayshowlocks;
  std::uint8_t vk;
  bool on;
  std::vector<fakes::Shown> shown;
};

TEST_F(Engine, LockKeyNotices) {
  const LockCase cases[] = {
      {"popup", true, true, false, 20, true, {{"popup", L"", L"CAPS LOCK ON"}}},
      {"popup, off", true, true, false, 20, false, {{"popup", L"", L"CAPS LOCK OFF"}}},
      {"popup and tray", true, true, true, 144, true, {{"popup", L"", L"NUM LOCK ON"}, {"tray4000", L"", L"N1"}}},
      {"tray choice", true, false, false, 145, false, {{"tray4000", L"", L"S0"}}},
      {"tray only", false, true, true, 20, false, {{"tray4000", L"", L"C0"}}},
      {"both off", false, true, false, 20, true, {}},
      {"not a lock key", true, true, true, 65, true, {}},
  };
  // Unbound, the lock keys pass at once and the hook reports them marked so.
  for (const std::int32_t passed : {0, KeyAlreadyPassed}) {
    for (const auto& c : cases) {
      SCOPED_TRACE(passed ? "passed already" : "waited for");
      options.value.osdshowlocks = c.osdshowlocks;
      options.value.locksAsPopup = c.locksAsPopup;
      options.value.trayshowlocks = c.trayshowlocks;
      locks.on[c.vk] = c.on;
      displays.shown.clear();
      engine.KeyCallback(c.vk, 0x20, passed, KeyMsgDown);
      engine.RunPending();
      EXPECT_TRUE(displays.shown.empty()) << c.what << ": key-down shows nothing";
      engine.KeyCallback(c.vk, 0x20, passed | 0x80, KeyMsgUp);
      engine.RunPending();
      EXPECT_EQ(displays.shown, c.shown) << c.what;
    }
  }
}

TEST_F(Engine, LockStateIsReadAfterTheKeyWasHandled) {
  options.value.osdshowlocks = true;
  locks.on[20] = false;
  up(20);
  locks.on[20] = true;  // the system switches the lock once the hook let the key go
  engine.RunPending();
  EXPECT_EQ(displays.shown, (std::vector<fakes::Shown>{{"popup", L"", L"CAPS LOCK ON"}}));
}

TEST_F(Engine, KeyTestListKeepsTheLast15Keys) {
  language.texts["Str.ActivateTest"] = L"Start";
  language.texts["Str.CancelTest"] = L"Stop";
  language.texts["Str.KeyTestDown"] = L"pressed";
  language.texts["Str.KeyTestUp"] = L"released";
  keyTest.rows.push_back({L"old"});
  EXPECT_EQ(engine.FlatSpeedButton6Click(L"Start"), L"Stop");
  EXPECT_TRUE(keyTest.rows.empty());
  for (int i = 0; i < 20; ++i) engine.KeyCallback(65 + i, 30 + i, 0, KeyMsgDown);
  keyTest.shown = 0;
  engine.RunPending();
  EXPECT_EQ(keyTest.shown, 1) << "twenty keys in one run of the queue are one update of the list";
  ASSERT_EQ(keyTest.rows.size(), 15u);
  EXPECT_EQ(keyTest.rows.front()[0], L"70");
  EXPECT_EQ(keyTest.rows.back(), (std::vector<std::wstring>{L"84", L"49", L"T", L"", L"", L"pressed"}));

  engine.ModifierCallback(11);
  engine.ModifierCallback(71);
  engine.ModifierCallback(31);
  engine.KeyCallback(255, 101, 0, KeyMsgDown);
  engine.KeyCallback(1, 1, 0, 0, "KEY_OK");
  engine.RunPending();
  const auto n = keyTest.rows.size();
  EXPECT_EQ(keyTest.rows[n - 2],
            (std::vector<std::wstring>{L"255", L"101", L"MM101", L"LShift LWin RCtrl ", L"", L"pressed"}));
  // A plug-in button's press reads as a key-down.
  EXPECT_EQ(keyTest.rows[n - 1],
            (std::vector<std::wstring>{L"1", L"1", L"MM1", L"LShift LWin RCtrl ", L"KEY_OK", L"pressed"}));
  EXPECT_EQ(keyTest.shown, 2);
}

// Every key event the engine looks at is a row: a press, each repeat of a held key
// and the release apart, each saying which it is; the modifiers column shows what
// was held at that event, and a modifier key is named as itself.
TEST_F(Engine, KeyTestListsEachKeyEvent) {
  language.texts["Str.ActivateTest"] = L"Start";
  language.texts["Str.CancelTest"] = L"Stop";
  language.texts["Str.KeyTestDown"] = L"down";
  language.texts["Str.KeyTestUp"] = L"up";
  using Rows = std::vector<std::vector<std::wstring>>;
  struct Event {
    std::int32_t modifier;  // modifier callback first, 0 when none
    std::int32_t vk, code2, msg;
  };
  struct Case {
    const char* what;
    std::vector<Event> events;
    Rows rows;
  } cases[] = {
      {"F13 pressed and let go", {{0, 124, 100, KeyMsgDown}, {0, 124, 100, KeyMsgUp}},
       {{L"124", L"100", L"MM100", L"", L"", L"down"}, {L"124", L"100", L"MM100", L"", L"", L"up"}}},
      {"left Ctrl tapped", {{21, 162, 29, KeyMsgDown}, {20, 162, 29, KeyMsgUp}},
       {{L"162", L"29", L"LCtrl", L"LCtrl ", L"", L"down"}, {L"162", L"29", L"LCtrl", L"", L"", L"up"}}},
      {"Ctrl+F13",
       {{21, 162, 29, KeyMsgDown}, {0, 124, 100, KeyMsgDown}, {0, 124, 100, KeyMsgUp}, {20, 162, 29, KeyMsgUp}},
       {{L"162", L"29", L"LCtrl", L"LCtrl ", L"", L"down"},
        {L"124", L"100", L"MM100", L"LCtrl ", L"", L"down"},
        {L"124", L"100", L"MM100", L"LCtrl ", L"", L"up"},
        {L"162", L"29", L"LCtrl", L"", L"", L"up"}}},
      {"A held: two repeats, then let go",
       {{0, 'A', 30, KeyMsgDown}, {0, 'A', 30, KeyMsgDown}, {0, 'A', 30, KeyMsgDown}, {0, 'A', 30, KeyMsgUp}},
       {{L"65", L"30", L"A", L"", L"", L"down"},
        {L"65", L"30", L"A", L"", L"", L"down"},
        {L"65", L"30", L"A", L"", L"", L"down"},
        {L"65", L"30", L"A", L"", L"", L"up"}}},
      {"Alt+F: system key messages", {{41, 164, 56, KeyMsgSysDown}, {0, 'F', 33, KeyMsgSysDown},
                                      {0, 'F', 33, KeyMsgSysUp}, {40, 164, 56, KeyMsgUp}},
       {{L"164", L"56", L"LAlt", L"LAlt ", L"", L"down"},
        {L"70", L"33", L"F", L"LAlt ", L"", L"down"},
        {L"70", L"33", L"F", L"LAlt ", L"", L"up"},
        {L"164", L"56", L"LAlt", L"", L"", L"up"}}},
      {"right Shift and the right Win key tapped",
       {{81, 161, 54, KeyMsgDown}, {80, 161, 54, KeyMsgUp}, {61, 92, 92, KeyMsgDown}, {60, 92, 92, KeyMsgUp}},
       {{L"161", L"54", L"RShift", L"RShift ", L"", L"down"},
        {L"161", L"54", L"RShift", L"", L"", L"up"},
        {L"92", L"92", L"RWin", L"RWin ", L"", L"down"},
        {L"92", L"92", L"RWin", L"", L"", L"up"}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ASSERT_EQ(engine.FlatSpeedButton6Click(L"Start"), L"Stop");
    for (const Event& e : c.events) {
      if (e.modifier) engine.ModifierCallback(e.modifier);
      engine.KeyCallback(e.vk, e.code2, 0, e.msg);
    }
    engine.RunPending();
    EXPECT_EQ(keyTest.rows, c.rows);
    ASSERT_EQ(engine.FlatSpeedButton6Click(L"Stop"), L"Start");
  }

  // A stopped test lists nothing more.
  const Rows before = keyTest.rows;
  down(65);
  up(65);
  engine.RunPending();
  EXPECT_EQ(keyTest.rows, before);

  // The capture dialog's key is no row.
  ASSERT_EQ(engine.FlatSpeedButton6Click(L"Start"), L"Stop");
  engine.SetCaptureMode(true);
  down(66);
  engine.RunPending();
  EXPECT_TRUE(keyTest.rows.empty());
}

TEST_F(Engine, PlainEscClosesWhatWaitsForIt) {
  capture.showing = true;
  esc.updateInFront = true;
  esc.lastMinute = true;
  bind(binding(27, 21, "esc"));
  EXPECT_EQ(down(27), KeyTaken);
  engine.RunPending();
  EXPECT_EQ(capture.escPresses, 1);
  EXPECT_EQ(esc.updateCloses, 1);
  EXPECT_EQ(esc.offTimerStops, 1);
  EXPECT_EQ(recorder.Log().size(), 1u) << "a binding on plain Esc also runs";

  engine.ModifierCallback(11);
  down(27);
  engine.RunPending();
  EXPECT_EQ(capture.escPresses, 1) << "Shift+Esc is no Esc";

  engine.ResetModifierState();
  capture.showing = esc.updateInFront = esc.lastMinute = false;
  down(27);
  engine.RunPending();
  EXPECT_EQ(capture.escPresses + esc.updateCloses + esc.offTimerStops, 3);
}

TEST_F(Engine, WinampTapChangesTrackOnKeyUpAndHoldSeeks) {
  bind(binding(176, 12, "wa"));
  down(176);
  up(176);
  engine.RunPending();
  EXPECT_EQ(recorder.Log(), (Log{{F::Winamp, 2, 0, "wa"}}));

  recorder.ClearLog();
  for (int i = 0; i < 3; ++i) down(176);  // the keyboard's own repeat while held
  up(176);
  engine.RunPending();
  EXPECT_EQ(recorder.Log(), (Log{{F::Winamp, 2, 1, "wa"}, {F::Winamp, 2, 1, "wa"}}));
}

TEST_F(Engine, CsnStateIsCapsScrollNum) {
  locks.on = {{20, true}, {144, false}, {145, true}};
  EXPECT_EQ(engine.GetCSNstate(), "110");
  locks.on = {{20, false}, {144, true}, {145, false}};
  EXPECT_EQ(engine.GetCSNstate(), "001");
}

TEST_F(Engine, FullScreenAndGameModeTests) {
  struct Case {
    bool osdshfs;
    bool optexceptonfullscreen;
    bool exactly;
    bool atLeast;
    bool fullScreen;
    bool gameMode;
  };
  const Case cases[] = {{false, false, true, true, false, true}, {true, false, true, true, true, true},
                        {false, true, true, true, true, true},   {true, true, false, true, false, true},
                        {true, true, false, false, false, false}};
  for (const auto& c : cases) {
    options.value.osdshfs = c.osdshfs;
    options.value.optexceptonfullscreen = c.optexceptonfullscreen;
    foreground.exactly = c.exactly;
    foreground.atLeast = c.atLeast;
    EXPECT_EQ(engine.isfullscreen(), c.fullScreen);
    EXPECT_EQ(engine.isgamemode(), c.gameMode);
  }
}


// A key the hook reports after it passed: it is seen (counted, listed) but runs
// nothing, and it ends a repeat like any other key event, a late key-up above all.
TEST_F(Engine, AKeyThatPassedAlreadyRunsNothingButIsCounted) {
  bind(binding(176, 21, "vol"));
  EXPECT_EQ(engine.KeyCallback(176, 0x20, KeyAlreadyPassed | 0x10, KeyMsgDown), KeyPassed);
  engine.KeyCallback(176, 0x20, KeyAlreadyPassed | 0x90, KeyMsgUp);
  engine.RunPending();
  EXPECT_TRUE(recorder.Log().empty());
  EXPECT_EQ(counter.count, 1) << "the marked key-up counts once, its third value is no key message";
}

// Keys that passed already (most of what the user types) cost the main thread as
// little as can be: no question about the program in front, and one wake-up for
// all that was queued before the next run.
TEST_F(Engine, KeysThatPassedAskForOneRunAndNotForTheProgramInFront) {
  bind(binding(176, 21, "vol"));
  foreground.windowQueries = 0;
  for (int i = 0; i < 5; ++i) {
    engine.KeyCallback(65, 0x1e, KeyAlreadyPassed, KeyMsgDown);
    engine.KeyCallback(65, 0x1e, KeyAlreadyPassed, KeyMsgUp);
  }
  EXPECT_EQ(foreground.windowQueries, 0);
  EXPECT_EQ(wakeUps, 1) << "every key-up queued work; one run takes it all";
  engine.RunPending();
  EXPECT_EQ(counter.count, 5);
  engine.KeyCallback(65, 0x1e, KeyAlreadyPassed, KeyMsgUp);
  EXPECT_EQ(wakeUps, 2) << "work queued after a run began asks for another";
  EXPECT_EQ(down(176), KeyTaken);
  EXPECT_EQ(foreground.windowQueries, 1) << "a key that waits for its answer looks at the program in front";
  engine.RunPending();
  EXPECT_EQ(recorder.Log(), (Log{{F::Volume, 1, 0, "vol"}}));
}

TEST_F(Engine, ALateKeyUpEndsTheRepeatAndNoQueuedRunFollowsIt) {
  TKeyRecord r = binding(176, 21, "rep");
  r.RepeatRate = 4;
  bind(r);
  down(176);
  engine.RunPending();
  // The held key's own repeat, late: still the same hold.
  engine.KeyCallback(176, 0x20, KeyAlreadyPassed, KeyMsgDown);
  EXPECT_TRUE(timer.running);
  // A tick whose run is still queued (an action holds the main thread) when the
  // late key-up comes.
  struct Hold : IActionExecutor {
    TKeyEngine* engine;
    int runs = 0;
    void Execute(int, int, TActionContext&) override {
      if (++runs == 1) {
        engine->RepeatTimerTimer();  // queued: the running step is still on
        engine->KeyCallback(176, 0x20, KeyAlreadyPassed | 0x80, KeyMsgUp);
      }
    }
  } hold;
  hold.engine = &engine;
  executors.Set(F::Volume, &hold);
  engine.RepeatTimerTimer();
  engine.RunPending();
  EXPECT_EQ(hold.runs, 1) << "a repeat run came after the key-up";
  EXPECT_FALSE(timer.running);
  EXPECT_FALSE(engine.RepeatPending());
}

TEST_F(Engine, KeysToAskFollowBindingsProfilesCaptureAndOptions) {
  TKeyTable game;
  game.Add(binding(90, 21, "", KeyMsgUp));
  struct Case {
    const char* what;
    std::function<void()> arrange;
    std::vector<std::pair<std::uint8_t, std::int32_t>> asked, notAsked;
  } cases[] = {
      {"nothing bound", [] {}, {}, {{176, KeyMsgDown}, {27, KeyMsgDown}, {'5', KeyMsgDown}}},
      {"global bindings by key and message",
       [&] {
         bind(binding(176, 21));
         bind(binding(177, 21, "", KeyMsgSysUp));
       },
       {{176, KeyMsgDown}, {176, KeyMsgSysDown}, {176, KeyMsgUp}, {177, KeyMsgUp}},
       {{177, KeyMsgDown}, {178, KeyMsgDown}}},
      // The hook lets Alt or Win go behind its neutral key itself after a chord's key
      // was taken: their releases (after Alt+Tab, Win+D...) never wait for an answer.
      {"a chord under Alt: its key, never Alt's key-up",
       [&] { bind(binding('C', 21, "", KeyMsgSysDown, "00001000")); },
       {{'C', KeyMsgSysDown}, {'C', KeyMsgSysUp}},
       {{164, KeyMsgSysDown}, {164, KeyMsgSysUp}, {165, KeyMsgUp}, {18, KeyMsgSysUp}, {91, KeyMsgUp}}},
      {"a chord under Win: never Win's key-up",
       [&] { bind(binding('C', 21, "", KeyMsgDown, "00100000")); },
       {{'C', KeyMsgDown}},
       {{91, KeyMsgUp}, {92, KeyMsgUp}, {91, KeyMsgDown}, {164, KeyMsgSysUp}}},
      {"every per-program profile, whichever program is in front",
       [&] { profiles.profiles["game"] = game; },
       {{90, KeyMsgUp}},
       {{90, KeyMsgDown}}},
      {"the clipboard chords of optmb", [&] { options.value.optmb = true; }, {{'0', KeyMsgDown}, {'9', KeyMsgUp}},
       {{'A', KeyMsgDown}}},
      {"the capture dialog: every key", [&] { engine.SetCaptureMode(true); },
       {{65, KeyMsgDown}, {27, KeyMsgUp}, {255, KeyMsgSysUp}}, {}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    engine.GlobalTable().Clear();
    profiles.profiles.clear();
    options.value = {};
    engine.SetCaptureMode(false);
    c.arrange();
    engine.BindingsChanged();
    const TKeysToAsk keys = engine.KeysToAsk();
    for (const auto& [vk, msg] : c.asked) EXPECT_TRUE(keys.Asks(vk, msg)) << int(vk) << "/" << msg;
    for (const auto& [vk, msg] : c.notAsked) EXPECT_FALSE(keys.Asks(vk, msg)) << int(vk) << "/" << msg;
  }
}

TEST_F(Engine, TheKeysToAskArePublishedWhenTheyChange) {
  std::vector<TKeysToAsk> published;
  engine.SetKeysToAskSink([&](const TKeysToAsk& keys) { published.push_back(keys); });
  ASSERT_EQ(published.size(), 1u);
  EXPECT_FALSE(published.back().Asks(176, KeyMsgDown));
  bind(binding(176, 21));
  engine.BindingsChanged();
  ASSERT_EQ(published.size(), 2u);
  EXPECT_TRUE(published.back().Asks(176, KeyMsgDown));
  engine.BindingsChanged();
  EXPECT_EQ(published.size(), 2u) << "an unchanged set is not sent again";

  engine.SetCaptureMode(true);
  ASSERT_EQ(published.size(), 3u);
  EXPECT_TRUE(published.back().All);
  // The capture takes one key; the hook hears of the smaller set after it.
  EXPECT_EQ(down(65), KeyTaken);
  EXPECT_EQ(published.size(), 3u) << "published inside the callback";
  engine.RunPending();
  ASSERT_EQ(published.size(), 4u);
  EXPECT_FALSE(published.back().All);

  // An option the settings pages change, seen once the queue has run.
  options.value.optmb = true;
  up(65);
  engine.RunPending();
  ASSERT_EQ(published.size(), 5u);
  EXPECT_TRUE(published.back().Asks('1', KeyMsgDown));
}

TEST_F(Engine, AnUnreadableProfileIsReportedOnceFromTheQueueNotInTheCallback) {
  profiles.profileOfExe["c:\\games\\game.exe"] = "game";
  profiles.unreadable = {"game"};
  foreground.exes[2] = "c:\\games\\game.exe";
  foreground.window = 2;
  bind(binding(176, 21, "global"));
  EXPECT_EQ(down(176), KeyTaken) << "the global bindings still work";
  EXPECT_TRUE(profiles.reports.empty()) << "reported inside the callback";
  engine.RunPending();
  EXPECT_EQ(profiles.reports, std::vector<std::string>{"game"});
  down(177);
  foreground.window = 1;
  down(177);
  engine.RunPending();
  EXPECT_EQ(profiles.reports.size(), 1u);
}

TEST_F(Engine, TheKeyTakenNoticeComesBeforeAnyActionRuns) {
  TKeyRecord sleep = binding(95, 0, "nothing");
  bind(sleep);
  std::vector<std::string> order;
  engine.SetOnKeyTaken([&](const TKeyEvent& key, const std::vector<TKeyRecord>& matches) {
    order.push_back("taken " + std::to_string(key.Vk) + " with " + std::to_string(matches.size()));
  });
  EXPECT_EQ(down(95), KeyTaken);
  EXPECT_EQ(order, std::vector<std::string>{"taken 95 with 1"});
  EXPECT_EQ(down(96), KeyPassed);
  engine.KeyCallback(95, 0x20, KeyAlreadyPassed, KeyMsgDown);
  EXPECT_EQ(order.size(), 1u) << "only keys that are taken";
}

TEST(TraceTest, ARoadFailureLeavesALineWithTheExceptionsText) {
  std::vector<std::wstring> lines;
  SetTraceSink([&](std::wstring_view line) { lines.emplace_back(line); });
  fakes::EngineOptions options;
  fakes::Foreground foreground;
  fakes::Profiles profiles;
  fakes::RepeatTimer timer;
  fakes::LockKeys locks;
  fakes::Language language;
  fakes::Displays displays;
  fakes::Capture capture;
  fakes::KeyTest keyTest;
  fakes::Esc esc;
  fakes::Counter counter;
  TActionExecutors executors;
  struct Throwing : IActionExecutor {
    void Execute(int, int, TActionContext&) override { throw std::runtime_error("no such folder"); }
  } throwing;
  executors.Set(F::Folders, &throwing);
  TKeyEngine engine{{options, foreground, profiles, timer, locks, language, displays, capture, keyTest, esc,
                     counter, executors, fakes::widen}};
  TKeyRecord r;
  r.Vk = 176;
  r.Msg = KeyMsgDown;
  r.ActionCode = 42;
  r.Modifiers = NoModifiers;
  engine.GlobalTable().Add(r);
  capture.throwOnSetk = true;
  engine.KeyCallback(176, 0, 0, KeyMsgDown);
  engine.SetCaptureMode(true);
  engine.KeyCallback(65, 0, 0, KeyMsgDown);
  engine.RunPending();
  SetTraceSink({});
  ASSERT_EQ(lines.size(), 2u) << (lines.empty() ? std::string() : std::string(lines[0].begin(), lines[0].end()));
  EXPECT_NE(lines[0].find(L"folders action 2 failed: no such folder"), std::wstring::npos) << lines[0];
  EXPECT_NE(lines[1].find(L"step of the key road failed: dialog gone"), std::wstring::npos) << lines[1];
}

}  // namespace

// The named timers on real window timers, run from this thread's message loop, on
// the test's clock: each step moves it on and pumps until every timer it made due
// has fired, so "no more ticks" is a count after a step, not a wait.
#include <gtest/gtest.h>

#include "core/program/NamedTimers.h"
#include "testing/PumpApplication.h"
#include "vcl/Classes.h"
#include "vcl/Clock.h"

#include <memory>
#include <string>

namespace {
struct NamedTimersTest : ::testing::Test {
  TManualClock clock;
  TClockOverride useClock{clock};
  TComponent owner{nullptr};
  TNamedTimers timers{&owner};

  // Moves the clock on by ms, in steps of one tick of a 10 ms timer.
  void Elapse(int ms) {
    for (int step = 0; step < ms; step += 10) {
      clock.Advance(10);
      ASSERT_TRUE(PumpDueTimers());
    }
  }
};
}  // namespace

TEST_F(NamedTimersTest, ATimerRepeatsUntilDeleted) {
  int ticks = 0;
  ASSERT_TRUE(timers.Timers_Add(L"tick", 10, [&] { ++ticks; }));
  EXPECT_TRUE(timers.Timers_IsActive(L"tick"));
  EXPECT_FALSE(timers.Timers_IsActive(L"Tick")) << "names match exactly";
  Elapse(30);
  EXPECT_EQ(ticks, 3);
  timers.Timers_Del(L"tick");
  EXPECT_FALSE(timers.Timers_IsActive(L"tick"));
  Elapse(100);
  EXPECT_EQ(ticks, 3);
}

TEST_F(NamedTimersTest, AFullTableRefusesAndDeletingAnAbsentNameChangesNothing) {
  int ticks[TNamedTimers::SlotCount] = {};
  for (int i = 0; i < TNamedTimers::SlotCount; ++i)
    ASSERT_TRUE(timers.Timers_Add(L"t" + std::to_wstring(i), 10, [&ticks, i] { ++ticks[i]; }));
  int eleventh = 0;
  EXPECT_FALSE(timers.Timers_Add(L"eleventh", 10, [&] { ++eleventh; }));
  EXPECT_FALSE(timers.Timers_IsActive(L"eleventh"));
  timers.Timers_Del(L"absent");
  Elapse(10);
  for (int i = 0; i < TNamedTimers::SlotCount; ++i) EXPECT_EQ(ticks[i], 1) << i;
  EXPECT_EQ(eleventh, 0);
  // A freed slot takes the next add.
  timers.Timers_Del(L"t4");
  EXPECT_TRUE(timers.Timers_Add(L"eleventh", 10, [&] { ++eleventh; }));
  Elapse(10);
  EXPECT_EQ(eleventh, 1);
  EXPECT_EQ(ticks[4], 1) << "the deleted slot's timer fired again";
}

TEST_F(NamedTimersTest, ADuplicateNameTakesASecondSlotAndDeleteTakesTheFirst) {
  int first = 0, second = 0;
  ASSERT_TRUE(timers.Timers_Add(L"dup", 10, [&] { ++first; }));
  ASSERT_TRUE(timers.Timers_Add(L"dup", 10, [&] { ++second; }));
  timers.Timers_Del(L"dup");
  EXPECT_TRUE(timers.Timers_IsActive(L"dup"));
  Elapse(30);
  EXPECT_EQ(second, 3);
  EXPECT_EQ(first, 0);
}

TEST_F(NamedTimersTest, ACallbackDeletesAndAddsItsOwnName) {
  // The callback's own captures must survive its deletion (a single shot that
  // re-arms itself with a new interval, as the update check does).
  auto shots = std::make_shared<int>(0);
  int rearmed = 0;
  ASSERT_TRUE(timers.Timers_Add(L"self", 10, [this, shots, &rearmed] {
    ++*shots;
    timers.Timers_Del(L"self");
    EXPECT_EQ(*shots, 1) << "captures still readable after the delete";
    EXPECT_TRUE(timers.Timers_Add(L"self", 20, [&rearmed] { ++rearmed; }));
  }));
  Elapse(10);
  EXPECT_EQ(*shots, 1);
  Elapse(40);
  EXPECT_EQ(rearmed, 2) << "re-armed at its new interval";
  EXPECT_EQ(*shots, 1);
  EXPECT_TRUE(timers.Timers_IsActive(L"self"));
}

TEST_F(NamedTimersTest, ASingleShotDeletesItself) {
  int shots = 0;
  ASSERT_TRUE(timers.Timers_Add(L"once", 10, [&] {
    ++shots;
    timers.Timers_Del(L"once");
  }));
  Elapse(100);
  EXPECT_EQ(shots, 1);
  EXPECT_FALSE(timers.Timers_IsActive(L"once"));
}

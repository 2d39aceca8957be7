// The power countdown: its texts at the start for a delay and for a time of day,
// every tenth minute and each second of the last, the four choices of a second
// press, and firing once at the target even when the tick comes late.
#include <gtest/gtest.h>

#include "actions/power/PowerCountdown.h"

namespace {

TFormatSettings Clock24() {
  TFormatSettings fs = InvariantFormatSettings();
  fs.LongTimeFormat = L"hh:nn:ss";
  return fs;
}

const TCountdownWords Words{L"Timer", L"at", L"in", L"Timer cancelled", L"Press ESC to cancel", L"ESC cancel"};
constexpr std::uint64_t Start = 5'000'000;

TCountdownNow At(int h, int m, int s, std::uint64_t ms = Start) {
  return {EncodeDate(2026, 12, 11) + EncodeTime(h, m, s, 0), ms};
}

TPowerParams Timed(TTimerMoment moment, int seconds, TTimerAgain again = TTimerAgain::None) {
  TPowerParams p;
  p.UseTimer = true;
  p.Moment = moment;
  p.TimeSeconds = seconds;
  p.Again = again;
  return p;
}

TEST(PowerCountdown, StartTextsForADelayAndForATimeOfDay) {
  using M = TTimerMoment;
  const struct {
    TPowerParams p;
    TCountdownNow now;
    std::wstring text, big;
    std::uint64_t targetMs;
  } cases[] = {
      {Timed(M::After, 600), At(22, 0, 0), L"Timer: Power off\r\nin 00:10:00\r\n (at 22:10:00)", L"22:10:00",
       Start + 600'000},
      {Timed(M::At, 23 * 3600), At(22, 0, 0), L"Timer: Power off\r\nat 23:00:00\r\n (in 01:00:00)", L"01:00:00",
       Start + 3'600'000},
      // Past today, or exactly now: tomorrow's.
      {Timed(M::At, 21 * 3600), At(22, 0, 0), L"Timer: Power off\r\nat 21:00:00\r\n (in 23:00:00)", L"23:00:00",
       Start + 23 * 3'600'000ULL},
      {Timed(M::At, 22 * 3600), At(22, 0, 0), L"Timer: Power off\r\nat 22:00:00\r\n (in 24:00:00)", L"24:00:00",
       Start + 24 * 3'600'000ULL},
      // A delay across midnight names the clock time of the next day.
      {Timed(M::After, 7200), At(23, 30, 0), L"Timer: Power off\r\nin 02:00:00\r\n (at 01:30:00)", L"01:30:00",
       Start + 7'200'000},
  };
  for (const auto& c : cases) {
    TCountdown countdown(Words, Clock24());
    const TCountdownShow show = countdown.Start(TPowerCode::Off, "p", c.p, L"Power off", c.now);
    EXPECT_EQ(show, (TCountdownShow{c.text, c.big, 4000, false}));
    EXPECT_EQ(countdown.TargetMs(), c.targetMs);
  }
}

TEST(PowerCountdown, TicksShowEveryTenthMinuteAndEachSecondOfTheLast) {
  TCountdown countdown(Words, Clock24());
  countdown.Start(TPowerCode::Reboot, "p", Timed(TTimerMoment::After, 1205), L"Reboot", At(12, 0, 0));
  const struct {
    std::uint64_t afterMs;
    std::optional<TCountdownShow> show;
    bool lastMinute;
  } cases[] = {
      {1000, std::nullopt, false},
      {5000, TCountdownShow{L"Timer: Reboot\r\n (in 00:20:00)", L"00:20:00"}, false},
      // A tick a little late still stands for its whole second.
      {605'030, TCountdownShow{L"Timer: Reboot\r\n (in 00:10:00)", L"00:10:00"}, false},
      {606'000, std::nullopt, false},
      {1145'000, std::nullopt, false},
      {1146'000, TCountdownShow{L"Timer: Reboot\r\nin 59\r\nPress ESC to cancel", L"00:59 ESC cancel", 60000, true},
       true},
      {1200'000, TCountdownShow{L"Timer: Reboot\r\nin 5\r\nPress ESC to cancel", L"00:5 ESC cancel", 60000, true},
       true},
  };
  for (const auto& c : cases) {
    const TCountdown::TTick tick = countdown.Tick(Start + c.afterMs);
    EXPECT_FALSE(tick.Fire) << c.afterMs;
    EXPECT_EQ(tick.Show, c.show) << c.afterMs;
    EXPECT_EQ(countdown.LastMinute(), c.lastMinute) << c.afterMs;
  }
}

TEST(PowerCountdown, FiresAtTheTargetAlsoWhenTheTickIsLate) {
  for (const std::uint64_t late : {0, 1, 3000, 90'000'000}) {
    TCountdown countdown(Words, Clock24());
    countdown.Start(TPowerCode::Off, "p", Timed(TTimerMoment::At, 12 * 3600 + 10), L"Power off", At(12, 0, 0));
    EXPECT_FALSE(countdown.Tick(Start + 9000).Fire);
    EXPECT_TRUE(countdown.Tick(Start + 10'000 + late).Fire) << late;
    EXPECT_EQ(countdown.RemainingSeconds(Start + 10'000 + late), 0);
  }
}

TEST(PowerCountdown, ASecondPressDoesWhatThatKeyChose) {
  using M = TTimerMoment;
  using A = TTimerAgain;
  using R = TCountdown::TRepeat;
  const TCountdownNow later = At(12, 1, 0, Start + 60'000);  // one minute into a ten-minute delay
  const struct {
    TPowerParams p;
    R what;
    std::wstring text, big;
    std::uint64_t targetMs;
    TPowerCode timed;
  } cases[] = {
      {Timed(M::After, 300, A::Extend), R::Show, L"Timer: Reboot\r\n+ 00:05:00\r\nat 12:15:00 (in 00:14:00)",
       L"+ 00:05:00", Start + 900'000, TPowerCode::Reboot},
      // Extending a time of day means nothing: the countdown runs on as it was.
      {Timed(M::At, 300, A::Extend), R::Nothing, L"", L"", Start + 600'000, TPowerCode::Off},
      {Timed(M::After, 120, A::Restart), R::Show, L"Timer: Reboot\r\nin 00:02:00\r\n (at 12:03:00)", L"00:02:00",
       Start + 180'000, TPowerCode::Reboot},
      {Timed(M::At, 13 * 3600, A::Restart), R::Show, L"Timer: Reboot\r\nat 13:00:00\r\n (in 00:59:00)",
       L"00:59:00", Start + 60'000 + 3'540'000, TPowerCode::Reboot},
      {Timed(M::After, 120, A::ActNow), R::ActNow, L"", L"", Start + 600'000, TPowerCode::Off},
      {Timed(M::After, 120, A::Cancel), R::Cancel, L"Timer: Reboot\r\nTimer cancelled", L"---", Start + 600'000,
       TPowerCode::Off},
      {Timed(M::After, 120, A::None), R::Nothing, L"", L"", Start + 600'000, TPowerCode::Off},
  };
  for (const auto& c : cases) {
    TCountdown countdown(Words, Clock24());
    countdown.Start(TPowerCode::Off, "first", Timed(M::After, 600), L"Power off", At(12, 0, 0));
    const TCountdown::TRepeatResult r = countdown.Repeat(TPowerCode::Reboot, "second", c.p, L"Reboot", later);
    EXPECT_EQ(r.What, c.what) << static_cast<int>(c.p.Again);
    if (c.what == R::Show || c.what == R::Cancel) {
      EXPECT_EQ(r.Show, (TCountdownShow{c.text, c.big}));
    }
    EXPECT_EQ(countdown.TargetMs(), c.targetMs) << static_cast<int>(c.p.Again);
    // What is announced is what runs.
    EXPECT_EQ(countdown.Code(), c.timed);
    EXPECT_EQ(countdown.Params(), c.timed == TPowerCode::Reboot ? "second" : "first");
  }
}

TEST(PowerCountdown, ARestartClearsTheLastMinute) {
  TCountdown countdown(Words, Clock24());
  countdown.Start(TPowerCode::Off, "p", Timed(TTimerMoment::After, 30), L"Power off", At(12, 0, 0));
  countdown.Tick(Start + 1000);
  ASSERT_TRUE(countdown.LastMinute());
  countdown.Repeat(TPowerCode::Off, "p", Timed(TTimerMoment::After, 600, TTimerAgain::Restart), L"Power off",
                   At(12, 0, 1, Start + 1000));
  EXPECT_FALSE(countdown.LastMinute());
  countdown.Start(TPowerCode::Off, "p", Timed(TTimerMoment::After, 30), L"Power off", At(12, 0, 0));
  countdown.Tick(Start + 1000);
  countdown.Start(TPowerCode::Off, "p", Timed(TTimerMoment::After, 600), L"Power off", At(12, 0, 0));
  EXPECT_FALSE(countdown.LastMinute());
}

}  // namespace

// Reading a power binding: the flags, the older plain force flag, and timer_time in
// the fixed form and in the locale's.
#include <gtest/gtest.h>

#include "actions/power/PowerCommand.h"

namespace {

TEST(PowerCommand, ReadsEveryEntryAndTheOlderPlainForm) {
  const TFormatSettings fs = InvariantFormatSettings();
  using M = TTimerMoment;
  using A = TTimerAgain;
  const struct {
    const char* params;
    TPowerParams expected;
  } cases[] = {
      {"", {}},
      {"1", {.Force = true}},
      {"0", {}},
      // A plain value other than the force flag reads as nothing set.
      {"11", {}},
      {"forceoff:1;forceoff|showconf:1;showconf|", {.Force = true, .Confirm = true}},
      {"forceoff:0;forceoff|showconf:2;showconf|", {}},
      {"use_timer:1;use_timer|timer_moment:1;timer_moment|timer_time:23:30;timer_time|timer_again_doact:2;"
       "timer_again_doact|osd_big_font:1;osd_big_font|",
       {.UseTimer = true, .Moment = M::At, .TimeSeconds = 23 * 3600 + 30 * 60, .TimeText = "23:30",
        .Again = A::Restart, .BigFont = true}},
      {"use_timer:1;use_timer|timer_moment:0;timer_moment|timer_time:00:10:05;timer_time|timer_again_doact:4;"
       "timer_again_doact|",
       {.UseTimer = true, .TimeSeconds = 605, .TimeText = "00:10:05", .Again = A::Cancel}},
      // A choice out of range is none; an unreadable time stays unread, its text kept.
      {"timer_again_doact:5;timer_again_doact|timer_time:soon;timer_time|", {.TimeText = "soon"}},
      {"timer_again_doact:;timer_again_doact|", {}},
  };
  for (const auto& c : cases) EXPECT_EQ(ReadPowerParams(c.params, fs), c.expected) << c.params;
}

TEST(PowerCommand, TimerTimeReadsTheFixedFormFirstThenTheLocale) {
  TFormatSettings dotted = InvariantFormatSettings();
  dotted.TimeSeparator = L'.';
  const TFormatSettings us = InvariantFormatSettings();
  const struct {
    const char* text;
    const TFormatSettings& fs;
    std::optional<int> seconds;
  } cases[] = {
      {"00:10", us, 600},
      {"0:10", us, 600},
      {"1:02:03", us, 3723},
      {"23:59:59", dotted, 86399},  // the fixed form whatever the locale
      {"00:10", dotted, 600},
      {"0.10.30", dotted, 630},     // an older binding in the locale's format
      {"2:30:00 PM", us, 14 * 3600 + 1800},
      {"12:00:00 AM", us, 0},
      {"24:00", us, std::nullopt},
      {"10:60", us, std::nullopt},
      {"10:5", dotted, std::nullopt},
      {"", us, std::nullopt},
      {"-1:00", us, std::nullopt},
      {"\xc3\xa9:00", us, std::nullopt},
      {"ten", us, std::nullopt},
  };
  for (const auto& c : cases) EXPECT_EQ(ReadTimerTime(c.text, c.fs), c.seconds) << c.text;
}

TEST(PowerCommand, TimerTimeIsWrittenFixedAndReadsBack) {
  EXPECT_EQ(WriteTimerTime(600), "00:10:00");
  EXPECT_EQ(WriteTimerTime(86399), "23:59:59");
  EXPECT_EQ(WriteTimerTime(-5), "00:00:00");
  for (const int s : {0, 59, 600, 3723, 86399}) EXPECT_EQ(ReadTimerTime(WriteTimerTime(s), {}), s);
}

TEST(PowerCommand, OnlyThePlainForceFlagIsTaggedOnSight) {
  EXPECT_EQ(TaggedPowerParams("1"), "forceoff:1;forceoff|");
  EXPECT_EQ(TaggedPowerParams("0"), "forceoff:0;forceoff|");
  EXPECT_EQ(TaggedPowerParams(""), std::nullopt);
  EXPECT_EQ(TaggedPowerParams("forceoff:1;forceoff|"), std::nullopt);
  EXPECT_EQ(TaggedPowerParams("10"), std::nullopt);
}

}  // namespace

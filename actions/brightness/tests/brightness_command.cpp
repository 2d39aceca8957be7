// The brightness binding's amount and the level it makes of a monitor's range.
#include <gtest/gtest.h>

#include "actions/brightness/BrightnessCommand.h"

namespace {

TEST(BrightnessCommand, ReadsTheAmountOrTen) {
  const struct {
    const char* params;
    int amount;
  } cases[] = {
      {"change_delta_val:5;change_delta_val|", 5},
      {"change_delta_val:100;change_delta_val|", 100},
      {"change_delta_val:0;change_delta_val|", 0},
      {"", 10},
      {"other:3;other|", 10},
      {"change_delta_val:abc;change_delta_val|", 10},
      {"change_delta_val:;change_delta_val|", 10},
      {"change_delta_val:7x;change_delta_val|", 10},
      {"change_delta_val:-5;change_delta_val|", 10},
      {"change_delta_val:101;change_delta_val|", 10},
      {"change_delta_val:99999999999999;change_delta_val|", 10},
  };
  for (const auto& c : cases) EXPECT_EQ(ReadBrightnessAmount(c.params), c.amount) << c.params;
}

TEST(BrightnessCommand, WrittenAmountReadsBack) {
  const auto written = WriteBrightnessAmount("", 42);
  ASSERT_TRUE(written);
  EXPECT_EQ(ReadBrightnessAmount(*written), 42);
  const auto again = WriteBrightnessAmount(*written, 7);
  ASSERT_TRUE(again);
  EXPECT_EQ(ReadBrightnessAmount(*again), 7);
}

TEST(BrightnessCommand, TargetStaysInTheRange) {
  using enum TBrightnessCode;
  const struct {
    TBrightnessCode code;
    int amount;
    TBrightnessRange range;  // minimum, current, maximum
    std::uint32_t target;
  } cases[] = {
      {Up, 10, {0, 95, 100}, 100},
      {Up, 10, {0, 50, 100}, 60},
      {Down, 10, {0, 3, 100}, 0},
      {Down, 10, {20, 25, 100}, 20},
      {Down, 10, {0, 50, 100}, 40},
      {Set, 0, {10, 50, 110}, 10},
      {Set, 100, {10, 50, 110}, 110},
      {Set, 50, {10, 0, 110}, 60},
      // A range of 50: 15 % is 7.5, cut to 7.
      {Up, 15, {0, 20, 50}, 27},
      {Down, 15, {0, 20, 50}, 13},
      {Set, 15, {0, 20, 50}, 7},
      // The full 32-bit range does not overflow.
      {Up, 100, {0, 0xFFFFFFF0u, 0xFFFFFFFFu}, 0xFFFFFFFFu},
      {Set, 50, {0, 0, 0xFFFFFFFFu}, 0x7FFFFFFFu},
      // A monitor reporting its minimum above its maximum.
      {Up, 10, {60, 70, 40}, 60},
      {Set, 100, {60, 70, 40}, 60},
  };
  for (const auto& c : cases)
    EXPECT_EQ(BrightnessTarget(c.code, c.amount, c.range), c.target)
        << int(c.code) << " " << c.amount << " " << c.range.Minimum << "/" << c.range.Current << "/" << c.range.Maximum;
}

}  // namespace

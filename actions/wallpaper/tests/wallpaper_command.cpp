// Reading a wallpaper binding: the defaults, the clamps of hand-edited numbers,
// and what the page writes reading back.
#include <gtest/gtest.h>

#include "actions/wallpaper/WallpaperCommand.h"

namespace {

std::string Tagged(const std::string& name, const std::string& value) { return name + ":" + value + ";" + name + "|"; }

TEST(WallpaperCommand, EntriesAreReadAndHeldInTheirRanges) {
  const struct {
    std::string params;
    TWallpaperParams expected;  // sub-folders, columns, rows, alpha, size, interval
  } cases[] = {
      {"", {true, 1, 5, 220, 160, 10}},
      {Tagged("incsubfldrs", "0") + Tagged("columns", "3") + Tagged("rows", "4") + Tagged("alpha", "254") +
           Tagged("psize", "100") + Tagged("w_ch_interval", "30"),
       {false, 3, 4, 254, 100, 30}},
      {Tagged("incsubfldrs", "2"), {true, 1, 5, 220, 160, 10}},
      {Tagged("incsubfldrs", "x"), {true, 1, 5, 220, 160, 10}},
      {Tagged("columns", "0") + Tagged("rows", "-3"), {true, 1, 1, 220, 160, 10}},
      {Tagged("columns", "99") + Tagged("rows", "99"), {true, 16, 8, 220, 160, 10}},
      {Tagged("columns", "5") + Tagged("rows", "32"), {true, 5, 25, 220, 160, 10}},
      {Tagged("alpha", "-1") + Tagged("psize", "0"), {true, 1, 5, 0, 50, 10}},
      {Tagged("alpha", "300") + Tagged("psize", "100000"), {true, 1, 5, 255, 300, 10}},
      // Minutes whose milliseconds pass 32 bits.
      {Tagged("w_ch_interval", "40000"), {true, 1, 5, 220, 160, 9999}},
      {Tagged("w_ch_interval", "0"), {true, 1, 5, 220, 160, 1}},
      {Tagged("w_ch_interval", "99999999999999999999999"), {true, 1, 5, 220, 160, 10}},
      {Tagged("rows", "5x") + Tagged("alpha", " 5"), {true, 1, 5, 220, 160, 10}},
  };
  for (const auto& c : cases) EXPECT_EQ(ReadWallpaperParams(c.params), c.expected) << c.params;
}

TEST(WallpaperCommand, APageShowsAMissingSizeAs120) {
  EXPECT_EQ(ReadWallpaperParams("", PageWallpaperDefaults).ThumbSize, 120);
  EXPECT_EQ(ReadWallpaperParams("", ExecutorWallpaperDefaults).ThumbSize, 160);
  EXPECT_EQ(ReadWallpaperParams(Tagged("psize", "200"), PageWallpaperDefaults).ThumbSize, 200);
}

TEST(WallpaperCommand, WrittenParametersReadBackAndKeepOtherEntries) {
  const TWallpaperParams p{false, 2, 7, 128, 250, 45};
  const auto written = WriteWallpaperParams(Tagged("other", "x"), p);
  ASSERT_TRUE(written);
  EXPECT_EQ(ReadWallpaperParams(*written), p);
  EXPECT_NE(written->find("other:x;other|"), std::string::npos) << *written;
  EXPECT_FALSE(WriteWallpaperParams(std::string(240, 'a') + Tagged("z", "1"), p));
}

}  // namespace

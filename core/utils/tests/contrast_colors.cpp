#include <gtest/gtest.h>

#include "core/utils/ContrastColors.h"
#include "core/utils/ScreenDpi.h"

namespace {

std::string Hex(TColor c) {
  char text[16];
  std::snprintf(text, sizeof text, "%06X", unsigned(c));
  return text;
}

}  // namespace

TEST(Blend, MixesByPercentOrTenthsAndStaysInRange) {
  struct Case { TColor a, b; int weight; TColor mixed; };
  const Case cases[] = {
      {clWhite, clBlack, 50, 0x808080},            // (255*50 + 50) / 100 = 128
      {clWhite, clBlack, 165, 0x2A2A2A},           // 16.5 %: (255*165 + 500) / 1000 = 42
      {clWhite, clBlack, 0, clBlack},
      {clWhite, clBlack, 1000, clWhite},
      {RGBToColor(200, 100, 0), RGBToColor(0, 100, 200), 30, RGBToColor(60, 100, 140)},
      // Shares above 100 % or below 0 would leave the channel range.
      {clWhite, clBlack, 2000, clWhite},
      {clBlack, clWhite, 2000, clBlack},
      {clWhite, clBlack, -50, clBlack},
      {clBlack, clWhite, -50, clWhite},
  };
  for (const auto& c : cases)
    EXPECT_EQ(Hex(Blend(c.a, c.b, c.weight)), Hex(c.mixed)) << Hex(c.a) << " " << Hex(c.b) << " " << c.weight;
}

TEST(Blend, ResolvesSystemColours) {
  EXPECT_EQ(Blend(clWindow, clBlack, 1000), ColorToRGB(clWindow));
  EXPECT_EQ(Blend(clBlack, clHighlight, 0), ColorToRGB(clHighlight));
}

TEST(ColourDistance, WeighsGreenMostAndBlueLeast) {
  EXPECT_NEAR(ColourDistance(clBlack, clWhite), 440.85f, 0.01f);
  EXPECT_NEAR(ColourDistance(clBlack, clRed), 195.0f, 0.01f);
  EXPECT_NEAR(ColourDistance(clLime, clBlack), 390.0f, 0.01f);
  EXPECT_NEAR(ColourDistance(clBlue, clBlack), 65.0f, 0.01f);
  EXPECT_EQ(ColourDistance(clGray, clGray), 0.0f);
}

TEST(ContrastThreshold, DarkBackgroundsAskForMore) {
  EXPECT_FLOAT_EQ(ContrastThreshold(50, 110), 75);
  EXPECT_FLOAT_EQ(ContrastThreshold(50, 220), 50);
  EXPECT_FLOAT_EQ(ContrastThreshold(50, 400), 50);
  EXPECT_FLOAT_EQ(ContrastThreshold(50, 0), 100);
}

TEST(HasContrast, StrictlyFartherThanTheMinimum) {
  // Red is 195 from black: the adjusted minimum on black is twice the minimum.
  EXPECT_TRUE(HasContrast(clRed, clBlack, false, 194));
  EXPECT_FALSE(HasContrast(clRed, clBlack, false, 195.5f));
  EXPECT_TRUE(HasContrast(clRed, clBlack, true, 97));
  EXPECT_FALSE(HasContrast(clRed, clBlack, true, 98));
}

TEST(EnsureContrast, LeavesAColourThatStandsOut) {
  TColor c = clNavy;
  EnsureContrast(c, clWhite, 50);
  EXPECT_EQ(c, clNavy);
}

TEST(EnsureContrast, DarkensOnLightAndLightensOnDark) {
  struct Case { TColor color, background; bool darker; };
  const Case cases[] = {
      {clWhite, RGBToColor(230, 230, 230), true},
      {RGBToColor(235, 235, 235), clWhite, true},
      {clBlack, RGBToColor(30, 30, 30), false},
      {RGBToColor(20, 20, 40), RGBToColor(10, 10, 10), false},
      // The choosers' own pair: the highlight blended into the window colour.
      {Blend(RGBToColor(51, 153, 255), clWhite, 30), Blend(clWhite, RGBToColor(240, 240, 240), 165), true},
  };
  for (const auto& c : cases) {
    TColor shifted = c.color;
    EnsureContrast(shifted, c.background, 50);
    const float before = ColourDistance(c.color, clBlack), after = ColourDistance(shifted, clBlack);
    if (c.darker)
      EXPECT_LT(after, before) << Hex(c.color) << " on " << Hex(c.background);
    else
      EXPECT_GT(after, before) << Hex(c.color) << " on " << Hex(c.background);
    // It lands at the needed distance, give or take the rounding to whole channels.
    const float needed = ContrastThreshold(50, ColourDistance(c.background, clBlack));
    EXPECT_NEAR(ColourDistance(shifted, c.background), needed, 2.0f) << Hex(c.color) << " on " << Hex(c.background);
  }
}

TEST(EnsureContrast, ResolvesSystemColours) {
  TColor c = clWindow;
  EnsureContrast(c, clWindow, 50);
  EXPECT_FALSE(IsSystemColor(c));
  EXPECT_GT(ColourDistance(c, ColorToRGB(clWindow)), 48.0f);
}

TEST(ShiftForContrast, NoPointFarEnoughOnTheLineGivesTheOrigin) {
  // Pure blue darkened against a bright green: the line from black through blue
  // never comes within the needed distance of the background's far side, and the
  // colour becomes black rather than a channel out of range.
  TColor c = clBlue;
  ShiftForContrast(c, RGBToColor(0, 255, 60), 380);
  EXPECT_EQ(Hex(c), Hex(clBlack));
}

TEST(ScreenDpi, ScalesFromNinetySix) {
  EXPECT_EQ((TScreenDpi{120, 144}.ScaleX(100)), 125);
  EXPECT_EQ((TScreenDpi{120, 144}.ScaleY(100)), 150);
  EXPECT_EQ((TScreenDpi{}.ScaleX(333)), 333);
  EXPECT_EQ((TScreenDpi{120, 120}.ScaleX(3)), 3);  // 360 / 96, truncated
}

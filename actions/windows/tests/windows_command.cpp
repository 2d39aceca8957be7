// The windows binding's parameters and the choice each operation makes from its
// window's state.
#include <gtest/gtest.h>

#include "actions/windows/WindowsCommand.h"

namespace {

TEST(WindowsCommand, ReadsTheTaggedParameters) {
  struct Case {
    std::string params;
    TWindowsParams want;
  } cases[] = {
      {"", {0, 204, "", ""}},
      {"actex:2;actex|opacueval:40;opacueval|", {2, 40, "", ""}},
      {"target_wnd_class:Notepad;target_wnd_class|target_wnd_title:Untitled*;target_wnd_title|",
       {0, 204, "Notepad", "Untitled*"}},
      // What an absent entry reads as is no class.
      {"target_wnd_class:-nil-;target_wnd_class|", {0, 204, "", ""}},
      // Hand-edited values: a variant that is no number is none; the opacity stays in range.
      {"actex:x;actex|opacueval:999;opacueval|", {-1, 255, "", ""}},
      {"actex:;actex|opacueval:-5;opacueval|", {-1, 0, "", ""}},
      {"opacueval:abc;opacueval|", {0, 204, "", ""}},
  };
  for (const auto& c : cases) EXPECT_EQ(ReadWindowsParams(c.params), c.want) << c.params;
  EXPECT_FALSE(ReadWindowsParams("").NamesTarget());
  EXPECT_TRUE(ReadWindowsParams("target_wnd_title:A;target_wnd_title|").NamesTarget());
}

TEST(WindowsCommand, ATitleWithAWildcardIsAMask) {
  EXPECT_TRUE(IsTitleMask("Abcd*"));
  EXPECT_TRUE(IsTitleMask("a?c"));
  EXPECT_FALSE(IsTitleMask("[abc]"));  // a set alone is a plain title, as it always was
  EXPECT_FALSE(IsTitleMask("Untitled - Notepad"));
}

TEST(WindowsCommand, MinMaxFollowsTheWindowState) {
  using C = TShowCommand;
  struct Case {
    int variant;
    bool zoomed, iconic;
    std::optional<C> want;
  } cases[] = {
      {0, false, false, C::Maximize}, {0, true, false, C::Maximize},
      {1, false, false, C::Minimize}, {1, false, true, C::Minimize},
      {2, true, false, C::Minimize},  {2, false, false, C::Maximize}, {2, false, true, C::Maximize},
      {3, false, true, C::Maximize},  {3, false, false, C::Minimize}, {3, true, false, C::Minimize},
      {4, true, false, C::Restore},   {4, false, false, C::Maximize}, {4, false, true, C::Maximize},
      {5, false, true, C::Restore},   {5, false, false, C::Minimize}, {5, true, false, C::Minimize},
      {6, false, false, std::nullopt}, {-1, true, false, std::nullopt},
  };
  for (const auto& c : cases)
    EXPECT_EQ(MinMaxCommand(c.variant, c.zoomed, c.iconic), c.want) << c.variant << c.zoomed << c.iconic;
}

TEST(WindowsCommand, OnTopTogglesOrSets) {
  EXPECT_EQ(OnTopPlace(0, false), TZPlace::Topmost);
  EXPECT_EQ(OnTopPlace(0, true), TZPlace::Bottom);
  EXPECT_EQ(OnTopPlace(1, true), TZPlace::Topmost);
  EXPECT_EQ(OnTopPlace(2, false), TZPlace::Bottom);
  EXPECT_EQ(OnTopPlace(3, false), std::nullopt);
}

TEST(WindowsCommand, TransparencySteps) {
  using S = TTransparencyStep::TStyle;
  struct Case {
    int variant, opacity;
    bool layered;
    int current;
    TTransparencyStep want;
  } cases[] = {
      {0, 204, false, 255, {S::Add, 204}},
      {0, 204, true, 204, {S::Remove, std::nullopt}},
      // More transparent on a fresh window: 255 - 204.
      {1, 204, false, 255, {S::Add, 51}},
      {1, 50, true, 200, {S::Add, 150}},
      // Never below the floor, where the window would be gone but take clicks.
      {1, 204, true, 51, {S::Add, TransparencyFloor}},
      {1, 10, true, TransparencyFloor, {S::Add, TransparencyFloor}},
      {1, 10, true, 5, {S::Add, 5}},  // below it already (another program): not raised
      // Less transparent only on a layered window, up to opaque.
      {2, 204, false, 255, {S::Keep, std::nullopt}},
      {2, 50, true, 100, {S::Keep, 150}},
      {2, 204, true, 100, {S::Keep, 255}},
      {3, 204, true, 100, {S::Keep, std::nullopt}},
  };
  for (const auto& c : cases)
    EXPECT_EQ(TransparencyStep(c.variant, c.opacity, c.layered, c.current), c.want)
        << c.variant << " " << c.opacity << " " << c.layered << " " << c.current;
}

TEST(WindowsCommand, ArrangementOfEachVariant) {
  EXPECT_EQ(ArrangementOf(0), TArrangement::TileVertically);
  EXPECT_EQ(ArrangementOf(1), TArrangement::TileHorizontally);
  EXPECT_EQ(ArrangementOf(2), TArrangement::Cascade);
  EXPECT_EQ(ArrangementOf(3), std::nullopt);
}

}  // namespace

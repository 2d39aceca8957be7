// The parameters of the cursor, scrolling and quick-macro actions, the mouse events
// and scroll messages they become, and the step machine of a held cursor key.
#include <gtest/gtest.h>

#include "actions/cursor/CursorCommand.h"
#include "actions/macros/MacrosCommand.h"
#include "actions/scroll/ScrollCommand.h"

#include <string>
#include <vector>

namespace {

std::string Tagged(const std::string& name, const std::string& value) { return name + ":" + value + ";" + name + "|"; }

TEST(CursorCommand, ReadsTheSideTheAccelerationAndTheButtons) {
  const TCursorParams p = ReadCursorParams(Tagged("side", "ru") + Tagged("cursor_acceleration", "1") +
                                           Tagged("click", "3") + Tagged("dblclick", "x"));
  EXPECT_EQ(p.Side, "ru");
  EXPECT_TRUE(p.Acceleration);
  EXPECT_EQ(p.Click, 3);
  EXPECT_EQ(p.DoubleClick, std::nullopt) << "no number: no click";
  const TCursorParams empty = ReadCursorParams("");
  EXPECT_FALSE(empty.Acceleration);
  EXPECT_EQ(empty.Click, std::nullopt);
  EXPECT_EQ(SideOffset(empty.Side, 1), (TCursorOffset{})) << "an absent side moves nothing";
  EXPECT_EQ(ReadCursorParams(Tagged("click", "")).Click, std::nullopt);
  EXPECT_EQ(ReadCursorParams(Tagged("click", "2 ")).Click, std::nullopt);
  EXPECT_EQ(ReadCursorParams(Tagged("cursor_acceleration", "yes")).Acceleration, false);
}

TEST(CursorCommand, EachSideMovesItsWay) {
  const struct {
    const char* side;
    TCursorOffset at3;
  } cases[] = {{"lu", {-3, -3}}, {"u", {0, -3}}, {"ru", {3, -3}}, {"ld", {-3, 3}}, {"d", {0, 3}},
               {"rd", {3, 3}},   {"l", {-3, 0}}, {"r", {3, 0}},   {"R", {0, 0}},   {"up", {0, 0}}};
  for (const auto& c : cases) EXPECT_EQ(SideOffset(c.side, 3), c.at3) << c.side;
  EXPECT_TRUE(MoveEvents({}).empty());
  EXPECT_EQ(MoveEvents({2, -1}), std::vector<TInputEvent>{TInputEvent::Mouse(0x0001, 2, -1)});
}

TEST(CursorCommand, ButtonsAreTheirPressAndRelease) {
  using E = TInputEvent;
  const struct {
    int button;
    std::vector<TInputEvent> click;
    std::vector<TInputEvent> twice;
  } cases[] = {
      {0, {E::Mouse(0x2), E::Mouse(0x4)}, {E::Mouse(0x2), E::Mouse(0x4), E::Mouse(0x2), E::Mouse(0x4)}},
      {1, {E::Mouse(0x20), E::Mouse(0x40)}, {E::Mouse(0x20), E::Mouse(0x40), E::Mouse(0x20), E::Mouse(0x40)}},
      {2, {E::Mouse(0x8), E::Mouse(0x10)}, {E::Mouse(0x8), E::Mouse(0x10), E::Mouse(0x8), E::Mouse(0x10)}},
      // The extra buttons click, but a double click offers only the three.
      {3, {E::Mouse(0x80, 0, 0, 1), E::Mouse(0x100, 0, 0, 1)}, {}},
      {4, {E::Mouse(0x80, 0, 0, 2), E::Mouse(0x100, 0, 0, 2)}, {}},
      {5, {}, {}},
      {-1, {}, {}},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(ClickEvents(c.button), c.click) << c.button;
    EXPECT_EQ(DoubleClickEvents(c.button), c.twice) << c.button;
  }
}

// Moves at the given times, each with the motion it should make.
struct TMove {
  std::uint64_t at;
  const char* side;
  bool acceleration;
  TCursorOffset offset;
};

void ExpectMoves(const std::vector<TMove>& moves) {
  TCursorSteps steps;
  for (std::size_t i = 0; i < moves.size(); ++i) {
    const TMove& m = moves[i];
    EXPECT_EQ(steps.Move(m.at, m.side, m.acceleration), m.offset) << "move " << i + 1 << " at " << m.at;
  }
}

TEST(CursorSteps, AHeldKeySpeedsUpEveryTenMoves) {
  std::vector<TMove> moves;
  // 30 repeats a second, from the start of the clock.
  for (int i = 0; i < 30; ++i) moves.push_back({static_cast<std::uint64_t>(i) * 33, "r", true, {1 + i / 10, 0}});
  ExpectMoves(moves);
  // Without acceleration every move is one pixel.
  for (auto& m : moves) m.acceleration = false, m.offset = {1, 0};
  ExpectMoves(moves);
}

TEST(CursorSteps, APauseOrAnotherSideStartsAgainAtOne) {
  std::vector<TMove> moves;
  std::uint64_t t = 5000;
  for (int i = 0; i < 12; ++i, t += 33) moves.push_back({t, "d", true, {0, i < 10 ? 1 : 2}});
  // 100 ms after the last move still goes on; 150 ms does not.
  t += 100 - 33;
  moves.push_back({t, "d", true, {0, 2}});
  t += 150;
  moves.push_back({t, "d", true, {0, 1}});
  // Two keys pressed in turn within 100 ms: one pixel each, however long.
  for (int i = 0; i < 24; ++i) {
    t += 40;
    moves.push_back({t, i % 2 ? "d" : "u", true, {0, i % 2 ? 1 : -1}});
  }
  ExpectMoves(moves);
}

TEST(ScrollCommand, ReadsKindSpeedAndTarget) {
  const struct {
    std::string params;
    TScrollParams read;
  } cases[] = {
      {"", {0, 1, TScrollTarget::Focus}},
      {Tagged("scrolltype", "5") + Tagged("scrollspeed", "9") + Tagged("scrollwnd", "cursor"),
       {5, 10, TScrollTarget::UnderCursor}},
      {Tagged("scrolltype", "x") + Tagged("scrollspeed", "fast") + Tagged("scrollwnd", "active"),
       {0, 1, TScrollTarget::Focus}},
      // A hand-edited speed is held to the page's ten.
      {Tagged("scrollspeed", "2000000000"), {0, 10, TScrollTarget::Focus}},
      {Tagged("scrollspeed", "-4"), {0, 1, TScrollTarget::Focus}},
      {Tagged("scrollwnd", "Cursor"), {0, 1, TScrollTarget::Focus}},
  };
  for (const auto& c : cases) EXPECT_EQ(ReadScrollParams(c.params), c.read) << c.params;
}

TEST(ScrollCommand, KindSpeedAndVersionGiveTheMessages) {
  using K = TScrollMessage::TKind;
  const auto times = [](int n, TScrollMessage m) { return std::vector<TScrollMessage>(n, m); };
  const struct {
    int kind, count;
    unsigned major;
    std::vector<TScrollMessage> messages;
  } cases[] = {
      {0, 1, 6, {{K::Wheel, 120}}},
      {0, 1, 5, {{K::Wheel, 120}}},
      {1, 10, 10, {{K::Wheel, -1200}}},
      {1, 3, 5, {{K::Wheel, -360}}},
      {2, 2, 6, {{K::HorizontalWheel, -240}}},
      {3, 10, 6, {{K::HorizontalWheel, 1200}}},
      {2, 3, 5, times(3, {K::HorizontalScroll, ScrollLineLeft})},
      {3, 10, 5, times(10, {K::HorizontalScroll, ScrollLineRight})},
      // Pages are the scroll bar's page messages on every version.
      {4, 1, 6, {{K::VerticalScroll, ScrollPageUp}}},
      {4, 4, 5, times(4, {K::VerticalScroll, ScrollPageUp})},
      {5, 10, 6, times(10, {K::VerticalScroll, ScrollPageDown})},
      {6, 2, 6, times(2, {K::HorizontalScroll, ScrollPageUp})},
      {7, 3, 5, times(3, {K::HorizontalScroll, ScrollPageDown})},
      {7, 3, 10, times(3, {K::HorizontalScroll, ScrollPageDown})},
      {8, 5, 6, {}},
      {-1, 5, 6, {}},
  };
  for (const auto& c : cases)
    EXPECT_EQ(ScrollMessages(c.kind, c.count, c.major), c.messages)
        << "kind " << c.kind << " count " << c.count << " version " << c.major;
}

TEST(ScrollCommand, MessageWordsHoldNegativeValuesInTheirOwnWord) {
  EXPECT_EQ(WheelWParam(120), 0x00780000u);
  EXPECT_EQ(WheelWParam(-1200), 0xFB500000u);
  EXPECT_EQ(PointLParam(300, 200), 0x00C8012Cu);
  EXPECT_EQ(PointLParam(-5, 10), 0x000AFFFBu) << "a monitor left of the main one";
  EXPECT_EQ(PointLParam(10, -1), 0xFFFF000Au);
  EXPECT_EQ(ZoomDelta(0), 120);
  EXPECT_EQ(ZoomDelta(1), -120);
  EXPECT_EQ(ZoomDelta(2), 0);
}

TEST(MacrosCommand, TwoFlagsMissingCharactersCountingAsOff) {
  const struct {
    const char* params;
    TMacroParams read;
  } cases[] = {{"", {false, false}},  {"0", {false, false}}, {"1", {true, false}},  {"10", {true, false}},
               {"01", {false, true}}, {"11", {true, true}},  {"x1", {false, true}}, {"111", {true, true}}};
  for (const auto& c : cases) EXPECT_EQ(ReadMacroParams(c.params), c.read) << c.params;
  EXPECT_EQ(WriteMacroParams({true, false}), "10");
  EXPECT_EQ(WriteMacroParams({false, true}), "01");
  EXPECT_EQ(WriteMacroParams({}), "00");
}

}  // namespace

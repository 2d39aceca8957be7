// What OK in a row of the global hot keys dialog means against the words every row
// stores, and which of a row's controls each state enables.
#include <gtest/gtest.h>

#include "core/mainwindow/HotKeyRows.h"

namespace {

constexpr std::uint16_t CtrlQ = 0x4000 + 'Q';
constexpr std::uint16_t AltP = 0x8000 + 'P';

TEST(HotKeyRows, ConfirmingAWordAgainstTheRows) {
  struct Case {
    THotKeyWords stored;
    int row;
    std::uint16_t word;
    THotKeyConfirmKind kind;
    int otherRow;
  };
  const Case cases[] = {
      {{0, 0, 0}, 0, CtrlQ, THotKeyConfirmKind::Register, -1},
      {{CtrlQ, 0, 0}, 0, AltP, THotKeyConfirmKind::Register, -1},
      {{CtrlQ, 0, 0}, 0, CtrlQ, THotKeyConfirmKind::Keep, -1},
      {{CtrlQ, 0, 0}, 2, CtrlQ, THotKeyConfirmKind::UsedByRow, 0},
      {{0, AltP, CtrlQ}, 0, CtrlQ, THotKeyConfirmKind::UsedByRow, 2},
      // An empty edit is a Cancel, whatever the row held.
      {{CtrlQ, 0, 0}, 0, 0, THotKeyConfirmKind::Clear, -1},
      {{0, 0, 0}, 1, 0, THotKeyConfirmKind::Clear, -1},
      // Rows left empty do not count as holding "no key".
      {{0, 0, 0}, 1, AltP, THotKeyConfirmKind::Register, -1},
  };
  for (const Case& c : cases) {
    const THotKeyConfirm got = DecideHotKeyConfirm(c.stored, c.row, c.word);
    EXPECT_EQ(got.Kind, c.kind) << c.row << " " << c.word;
    if (c.kind == THotKeyConfirmKind::UsedByRow) {
      EXPECT_EQ(got.OtherRow, c.otherRow);
    }
  }
}

TEST(HotKeyRows, AWordStaysRegisteredWhileAnotherRowHoldsIt) {
  // Settings of older versions may hold one word in two rows.
  EXPECT_TRUE(HotKeyWordUsedElsewhere({0, CtrlQ, CtrlQ}, 1, CtrlQ));
  EXPECT_FALSE(HotKeyWordUsedElsewhere({0, CtrlQ, AltP}, 1, CtrlQ));
  EXPECT_FALSE(HotKeyWordUsedElsewhere({0, 0, 0}, 1, 0));
}

TEST(HotKeyRows, EachStateEnablesItsControls) {
  EXPECT_EQ(HotKeyRowLayout(THotKeyRowState::Empty), (THotKeyRowLayout{false, true, false, false, false}));
  EXPECT_EQ(HotKeyRowLayout(THotKeyRowState::Set), (THotKeyRowLayout{false, false, true, false, true}));
  EXPECT_EQ(HotKeyRowLayout(THotKeyRowState::Editing), (THotKeyRowLayout{true, false, false, true, true}));
  EXPECT_EQ(HotKeyRowStateOf(0), THotKeyRowState::Empty);
  EXPECT_EQ(HotKeyRowStateOf(AltP), THotKeyRowState::Set);
}

}  // namespace

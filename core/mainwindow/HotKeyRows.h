// The rows of the global hot keys dialog as plain data: which control of a row is
// enabled in each state, and what confirming a row's edit means against the values
// the other rows hold.
#pragma once
#include <array>
#include <cstdint>

// The program's three hot keys, in the settings' order.
inline constexpr int HotKeyRowCount = 3;
using THotKeyWords = std::array<std::uint16_t, HotKeyRowCount>;

enum class THotKeyRowState { Empty, Set, Editing };

// Which of a row's controls take input.
struct THotKeyRowLayout {
  bool Edit = false;
  bool Add = false;
  bool Change = false;  // the edit button
  bool Ok = false;
  bool Cancel = false;
  bool operator==(const THotKeyRowLayout&) const = default;
};

THotKeyRowLayout HotKeyRowLayout(THotKeyRowState state);
// The state a row shows for its stored word when the dialog opens.
THotKeyRowState HotKeyRowStateOf(std::uint16_t stored);

enum class THotKeyConfirmKind {
  Clear,      // the edit is empty: the same as Cancel
  Keep,       // the row holds that word already
  UsedByRow,  // another row holds it: one registration cannot serve two rows
  Register,   // the word is to be registered for the row
};
struct THotKeyConfirm {
  THotKeyConfirmKind Kind = THotKeyConfirmKind::Clear;
  int OtherRow = -1;  // for UsedByRow
};

// What OK in `row` with `word` in its edit does, given what every row stores.
THotKeyConfirm DecideHotKeyConfirm(const THotKeyWords& stored, int row, std::uint16_t word);

// Whether a row other than `row` stores `word` (then its registration must stay
// when `row` lets the word go: settings of older versions may hold one word twice).
bool HotKeyWordUsedElsewhere(const THotKeyWords& stored, int row, std::uint16_t word);

#include "core/mainwindow/HotKeyRows.h"

THotKeyRowLayout HotKeyRowLayout(THotKeyRowState state) {
  switch (state) {
    case THotKeyRowState::Empty: return {.Add = true};
    case THotKeyRowState::Set: return {.Change = true, .Cancel = true};
    case THotKeyRowState::Editing: return {.Edit = true, .Ok = true, .Cancel = true};
  }
  return {};
}

THotKeyRowState HotKeyRowStateOf(std::uint16_t stored) {
  return stored != 0 ? THotKeyRowState::Set : THotKeyRowState::Empty;
}

bool HotKeyWordUsedElsewhere(const THotKeyWords& stored, int row, std::uint16_t word) {
  if (word == 0) return false;
  for (int other = 0; other < HotKeyRowCount; ++other)
    if (other != row && stored[other] == word) return true;
  return false;
}

THotKeyConfirm DecideHotKeyConfirm(const THotKeyWords& stored, int row, std::uint16_t word) {
  if (word == 0) return {THotKeyConfirmKind::Clear};
  for (int other = 0; other < HotKeyRowCount; ++other)
    if (other != row && stored[other] == word) return {THotKeyConfirmKind::UsedByRow, other};
  if (row >= 0 && row < HotKeyRowCount && stored[row] == word) return {THotKeyConfirmKind::Keep};
  return {THotKeyConfirmKind::Register};
}

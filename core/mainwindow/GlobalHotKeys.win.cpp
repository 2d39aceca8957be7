#include "core/mainwindow/GlobalHotKeys.h"

#include <algorithm>
#include <string>

#include "vcl/Trace.h"

TGlobalHotKeys::TGlobalHotKeys(THotKeySettings& stored, TActions actions)
    : stored_(stored), actions_(std::move(actions)), manager_(std::make_unique<THotKeyManager>(nullptr)) {
  manager_->OnHotKeyPressed = [this](THotKeyValue value, std::uint16_t) { Pressed(value); };
}

TGlobalHotKeys::~TGlobalHotKeys() { ClearHotKeys(); }

std::uint16_t& TGlobalHotKeys::word(int row) {
  switch (row) {
    case 0: return stored_.ProgramOnOff;
    case 1: return stored_.NextGlobalProfile;
    default: return stored_.PrevGlobalProfile;
  }
}

void TGlobalHotKeys::store(int row, std::uint16_t w) {
  word(row) = w;
  if (actions_.Stored) actions_.Stored();
}

THotKeyWords TGlobalHotKeys::Words() const {
  return {stored_.ProgramOnOff, stored_.NextGlobalProfile, stored_.PrevGlobalProfile};
}

void TGlobalHotKeys::RegisterStoredHotKeys(const std::vector<std::uint16_t>& words) {
  // Registrations of settings read before would otherwise block their combinations
  // system-wide for good.
  manager_->ClearHotKeys();
  std::vector<std::uint16_t> done;
  for (std::uint16_t w : words) {
    if (w == 0 || std::find(done.begin(), done.end(), w) != done.end()) continue;
    done.push_back(w);
    if (manager_->AddHotKey(w) == 0)
      Trace(L"Global hot key " + THotKeyManager::HotKeyValueToText(w, false) + L" refused by the system");
  }
}

void TGlobalHotKeys::ClearHotKeys() {
  if (manager_) manager_->ClearHotKeys();
}

void TGlobalHotKeys::unregister(int row) {
  const std::uint16_t old = word(row);
  if (old != 0 && !HotKeyWordUsedElsewhere(Words(), row, old)) manager_->RemoveHotKey(old);
}

TGlobalHotKeys::TConfirmResult TGlobalHotKeys::Confirm(int row, std::uint16_t w, int* otherRow) {
  if (row < 0 || row >= HotKeyRowCount) return TConfirmResult::Kept;
  const THotKeyConfirm decision = DecideHotKeyConfirm(Words(), row, w);
  switch (decision.Kind) {
    case THotKeyConfirmKind::Clear: Clear(row); return TConfirmResult::Cleared;
    case THotKeyConfirmKind::Keep: return TConfirmResult::Kept;
    case THotKeyConfirmKind::UsedByRow:
      if (otherRow) *otherRow = decision.OtherRow;
      return TConfirmResult::UsedByRow;
    case THotKeyConfirmKind::Register: break;
  }
  const std::uint16_t old = word(row);
  unregister(row);
  if (manager_->AddHotKey(w) == 0) {
    // The old combination worked until now: it stays the row's.
    if (old != 0 && !HotKeyWordUsedElsewhere(Words(), row, old)) manager_->AddHotKey(old);
    return TConfirmResult::Refused;
  }
  store(row, w);
  return TConfirmResult::Stored;
}

void TGlobalHotKeys::Clear(int row) {
  if (row < 0 || row >= HotKeyRowCount) return;
  unregister(row);
  store(row, 0);
}

void TGlobalHotKeys::Pressed(THotKeyValue value) {
  // Read once: an action may change what the rows hold.
  const THotKeyWords words = Words();
  for (int row = 0; row < HotKeyRowCount; ++row) {
    if (words[row] == 0 || words[row] != value) continue;
    if (row == 0) {
      if (actions_.OnOff) actions_.OnOff();
    } else if (actions_.StepGlobalProfile) {
      actions_.StepGlobalProfile(row == 1 ? 1 : -1);
    }
  }
}

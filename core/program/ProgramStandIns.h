// What the key engine is given in place of windows that may not exist: the key
// test list until the window attaches its own, and the update window that Esc
// closes. Esc reaches the power countdown through the power action's link.
#pragma once
#include <string>
#include <string_view>
#include <vector>

#include "actions/PowerLink.h"
#include "core/keys/KeyEngineWorld.h"

// The settings page's key test list once the window attached it; nothing before.
class TKeyTestListSlot final : public IKeyTestList {
 public:
  void Attach(IKeyTestList* list) { list_ = list; }
  std::size_t RowCount() override { return list_ ? list_->RowCount() : 0; }
  void DeleteFirstRow() override {
    if (list_) list_->DeleteFirstRow();
  }
  void AddRow(const std::vector<std::wstring>& columns) override {
    if (list_) list_->AddRow(columns);
  }

 private:
  IKeyTestList* list_ = nullptr;
};

// The update window is a stand-in until it exists; the countdown is the power
// action's, while it has one.
class TEscTargets final : public IEscTargets {
 public:
  explicit TEscTargets(const TPowerLink& power) : power_(power) {}
  bool UpdateWindowInFront() override { return false; }
  void CloseUpdateWindow() override {}
  bool CountdownLastMinute() override { return power_.Countdown && power_.Countdown->CountdownLastMinute(); }
  void StopOffTimer() override {
    if (power_.Countdown) power_.Countdown->StopOffTimer();
  }

 private:
  const TPowerLink& power_;
};

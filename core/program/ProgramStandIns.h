// What the main window gives the key engine in place of windows that are not built
// yet: the key test list, and the update window that Esc closes. Each does nothing
// visible; each is replaced by its own window. Esc reaches the power countdown
// through the power action's link.
#pragma once
#include <string>
#include <string_view>
#include <vector>

#include "actions/PowerLink.h"
#include "core/keys/KeyEngineWorld.h"

// Until the key test list view of the settings page exists.
class TKeyTestListStandIn final : public IKeyTestList {
 public:
  std::size_t RowCount() override { return 0; }
  void DeleteFirstRow() override {}
  void AddRow(const std::vector<std::wstring>&) override {}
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

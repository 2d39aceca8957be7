// What plain Esc closes or stops besides its binding: the update window while it
// is in front, and the power countdown in its last minute (through the power
// action's link, while it has one).
#pragma once
#include "actions/power/PowerLink.h"
#include "core/keys/KeyEngineWorld.h"

class TEscTargets final : public IEscTargets {
 public:
  explicit TEscTargets(const TPowerLink& power) : power_(power) {}
  bool UpdateWindowInFront() override;
  void CloseUpdateWindow() override;
  bool CountdownLastMinute() override { return power_.Countdown && power_.Countdown->CountdownLastMinute(); }
  void StopOffTimer() override {
    if (power_.Countdown) power_.Countdown->StopOffTimer();
  }

 private:
  const TPowerLink& power_;
};

#include "core/program/MonitorSwitch.h"

#include <utility>

#include "core/utils/SystemPower.h"
#include "vcl/Forms.h"
#include "vcl/Win.h"

TMonitorSwitch::TMonitorSwitch() {
  monitorOff_.SetEnabled(false);
  monitorOff_.SetInterval(1);
  monitorOff_.OnTimer = TNotifyEvent(this, &TMonitorSwitch::monitorOffTick);
  awake_.SetEnabled(false);
  awake_.OnTimer = TNotifyEvent(this, &TMonitorSwitch::awakeTick);
  step_.SetEnabled(false);
  step_.SetInterval(100);
  step_.OnTimer = TNotifyEvent(this, &TMonitorSwitch::step);
}

TMonitorSwitch::~TMonitorSwitch() = default;

void TMonitorSwitch::SwitchMonitorOff() {
  // A switch on still under way gives way.
  stepsLeft_ = 0;
  then_.clear();
  step_.SetEnabled(false);
  off_ = true;
  SystemPower().DisableMouse(true);
  awake_.SetEnabled(true);
  monitorOff_.SetEnabled(true);
}

void TMonitorSwitch::SwitchMonitorOnNow() {
  then_.clear();
  switchOn(true, {});
}

// The order the display drivers were seen to need: the mouse free and the machine
// allowed to idle again first, the timer that keeps the monitor dark stopped last,
// then the monitor on. The pauses between are timer steps, never a sleep on the
// main thread (a key press runs this).
void TMonitorSwitch::switchOn(bool atOnce, std::function<void()> then) {
  if (then) then_.push_back(std::move(then));
  if (!off_) {
    if (atOnce || stepsLeft_ == 0)
      while (stepsLeft_ > 0 || !then_.empty()) step(nullptr);
    return;
  }
  off_ = false;
  SystemPower().DisableMouse(false);
  awake_.SetEnabled(false);
  stepsLeft_ = 2;
  if (atOnce) {
    while (stepsLeft_ > 0) step(nullptr);
    return;
  }
  step_.SetEnabled(false);
  step_.SetEnabled(true);
}

void TMonitorSwitch::step(TObject*) {
  if (stepsLeft_ == 2) {
    SystemPower().SetExecutionState(ES_CONTINUOUS);
  } else if (stepsLeft_ == 1) {
    monitorOff_.SetEnabled(false);
    SystemPower().MonitorPower(reinterpret_cast<std::uintptr_t>(Application->GetHandle()), -1);
  }
  if (--stepsLeft_ > 0) return;
  stepsLeft_ = 0;
  step_.SetEnabled(false);
  // What waited for the monitor runs now; it may switch it again.
  for (auto& then : std::exchange(then_, {})) then();
}

void TMonitorSwitch::monitorOffTick(TObject*) {
  SystemPower().MonitorPower(reinterpret_cast<std::uintptr_t>(Application->GetHandle()), 2);
  if (!awake_.GetEnabled()) SystemPower().SetExecutionState(ES_CONTINUOUS);
}

void TMonitorSwitch::awakeTick(TObject*) {
  SystemPower().SetExecutionState(ES_CONTINUOUS | ES_SYSTEM_REQUIRED | ES_DISPLAY_REQUIRED);
}

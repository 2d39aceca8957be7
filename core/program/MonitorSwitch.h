// The power action's hold on the monitor: off, it keeps the monitor dark and the
// machine awake with two timers of its own; a lock, an unlock or a resume (the main
// window's messages) switches it back on. On comes in steps a tenth of a second
// apart (the mouse at once, the execution state, then the monitor), on the main
// loop; SwitchMonitorOnNow takes them all at once (the program ends).
#pragma once
#include <functional>
#include <memory>
#include <vector>

#include "actions/power/PowerLink.h"
#include "vcl/Timer.h"

class TMonitorSwitch final : public Actions::IMonitorSwitch {
 public:
  TMonitorSwitch();
  ~TMonitorSwitch() override;
  TMonitorSwitch(const TMonitorSwitch&) = delete;
  TMonitorSwitch& operator=(const TMonitorSwitch&) = delete;

  bool MonitorIsOff() const override { return off_; }
  void SwitchMonitorOff() override;
  void SwitchMonitorOn(std::function<void()> then = {}) override { switchOn(false, std::move(then)); }
  // Every step now; what waited for the monitor is dropped (no action starts while
  // the program ends).
  void SwitchMonitorOnNow();

  // Keeps the monitor off, every millisecond.
  TTimer& MonitorOffTimer() { return monitorOff_; }
  // Keeps the system awake while the monitor is off.
  TTimer& AwakeTimer() { return awake_; }

 private:
  void switchOn(bool atOnce, std::function<void()> then);
  void monitorOffTick(TObject* Sender);
  void awakeTick(TObject* Sender);
  void step(TObject* Sender);

  bool off_ = false;
  TTimer monitorOff_{nullptr};
  TTimer awake_{nullptr};
  TTimer step_{nullptr};  // the steps of a switch on
  int stepsLeft_ = 0;
  std::vector<std::function<void()>> then_;  // to run once it is on
};

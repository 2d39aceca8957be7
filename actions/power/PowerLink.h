// What the program and the power action lend each other. The program keeps the
// monitor off with the timers of its main window, and switches it back on itself
// when the session is locked or the machine resumes; the power action owns the
// countdown that a plain Esc stops in its last minute.
#pragma once
#include <functional>

// The program's side: its monitor timers.
class IMonitorSwitch {
 public:
  virtual ~IMonitorSwitch() = default;
  virtual bool MonitorIsOff() const = 0;
  // Blocks the mouse and keeps the monitor off until SwitchMonitorOn.
  virtual void SwitchMonitorOff() = 0;
  // then runs once the monitor is on (at once when it is on already); none when
  // the monitor is switched off again first.
  virtual void SwitchMonitorOn(std::function<void()> then = {}) = 0;
};

// The power action's side: its countdown, as Esc sees it.
class IPowerCountdownControl {
 public:
  virtual ~IPowerCountdownControl() = default;
  virtual bool CountdownLastMinute() const = 0;
  // Ends the countdown: its timer, its display and the last-minute flag.
  virtual void StopOffTimer() = 0;
};

// Owned by the program. It sets Monitor before the executors are made; the power
// executor sets Countdown while it exists.
struct TPowerLink {
  IMonitorSwitch* Monitor = nullptr;
  IPowerCountdownControl* Countdown = nullptr;
};

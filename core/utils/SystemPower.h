// The one way out for calls that change the machine itself: monitor power, the
// thread's execution state, power off, reboot, log off, standby, hibernate, the
// screen saver and the hook library's mouse block. Tests install a recorder so
// nothing reaches the machine; the program uses the real calls.
#pragma once
#include <cstdint>

class ISystemPower {
 public:
  virtual ~ISystemPower() = default;
  // lParam of SC_MONITORPOWER: -1 on, 1 low power, 2 off; sent to window.
  virtual void MonitorPower(std::uintptr_t window, int state) = 0;
  // SetThreadExecutionState flags (ES_CONTINUOUS and friends).
  virtual void SetExecutionState(std::uint32_t flags) = 0;
  // ExitWindowsEx flags (EWX_POWEROFF, EWX_REBOOT, EWX_LOGOFF, EWX_FORCE); false when
  // the system refused. Called from a worker thread.
  virtual bool EndSession(std::uint32_t flags) = 0;
  // SetSystemPowerState: suspend true standby, false hibernate. From a worker thread.
  virtual bool SetPowerState(bool suspend, bool force) = 0;
  // SC_SCREENSAVE to the desktop window.
  virtual void StartScreenSaver() = 0;
  // The hook library swallows all mouse input while the monitor is kept off (a move
  // would wake it).
  virtual void DisableMouse(bool disable) = 0;
};

// The real calls unless a test installed its recorder.
ISystemPower& SystemPower();
// Installs a recorder (nullptr: the real calls again).
void SetSystemPower(ISystemPower* power);

// The one way out for calls that change the machine itself: monitor power, the
// thread's execution state, power off, reboot, log off, standby, hibernate, the
// screen saver, the hook library's mouse block, locking the workstation and
// emptying the recycle bin. Tests install a recorder so nothing reaches the
// machine (SystemPowerRecorder.h records for a real Qorn.exe under test); the
// program uses the real calls.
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
  // LockWorkStation.
  virtual void LockWorkstation() = 0;
  // Empties the recycle bins of all drives without a question, progress or sound;
  // false when the system has no such call. From a worker thread: it may take long.
  virtual bool EmptyRecycleBin() = 0;
};

// The real calls unless a test installed its recorder.
ISystemPower& SystemPower();
// Installs a recorder (nullptr: the real calls again).
void SetSystemPower(ISystemPower* power);

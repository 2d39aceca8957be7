// The executor of the windows family (codes 80-89): hides the target window to the
// tray, maximises, closes, locks, pins or fades it, or arranges every window
// through the shell.
//
// Nothing waits on the target's program: commands are posted, the Z order is asked
// for asynchronously, and the calls that must send (enabling, the layered style)
// are made only when the window answers within a short limit.
#pragma once
#include "actions/ActionExecutors.h"
#include "actions/windows/WindowsCommand.h"
#include "vcl/Win.h"

class TWindowTrayer;

// The shell's window commands (IShellDispatch); tests record them.
class IWindowShell {
 public:
  virtual ~IWindowShell() = default;
  virtual void Arrange(TArrangement how) = 0;
  virtual void MinimizeAll() = 0;
  virtual void UndoMinimizeAll() = 0;
};

// The shell automation object, made for each call and freed after it.
IWindowShell& SystemWindowShell();

class TWindowsExecutor : public IActionExecutor {
 public:
  TWindowsExecutor(IWindowShell& shell, TWindowTrayer& trayer) : shell_(shell), trayer_(trayer) {}

  // subCode: the full code (TWindowsCode).
  void Execute(int subCode, int held, TActionContext& context) override;

  // The window code 80's variant 1 hid from the front, to restore on its next press.
  HWND Remembered() const { return remembered_; }

 private:
  void tray(HWND target, const TWindowsParams& p);

  IWindowShell& shell_;
  TWindowTrayer& trayer_;
  HWND remembered_ = nullptr;
  bool allMinimized_ = false;
};

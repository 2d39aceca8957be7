// A key engine on the real Windows services (foreground, lock keys, the form
// library's timer), with the fakes of the tests' one engine world for the rest:
// what the Windows-side engine tests drive.
#pragma once
#include "core/keys/KeyEngineWin.h"
#include "core/keys/tests/EngineFakes.h"

struct WinSystem {
  TWinForeground foreground;
  TTimer repeatTimer{nullptr};
  TTimerRepeatTimer timer{repeatTimer};
  TWinLockKeys locks;
};

struct WinEngineParts : fakes::World<WinSystem> {
  TTimer& repeatTimer = system.repeatTimer;
  TKeyEngine engine{Parts(RecordTextToUi)};
};

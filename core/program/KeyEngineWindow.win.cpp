#include "core/program/KeyEngineWindow.h"

#include "core/keys/KeyEngineWin.h"
#include "vcl/WindowHost.h"

TKeyEngineWindow::TKeyEngineWindow(TKeyEngine& engine) : engine_(engine) {
  window_ = AllocateHWnd([this](TMessage& m) {
    if (HandleKeyEngineMessage(engine_, m.Msg)) {
      m.Result = 0;
      return;
    }
    DefaultWindowMessage(window_, m);
  });
  ConnectKeyEngine(engine_, window_);
}

TKeyEngineWindow::~TKeyEngineWindow() {
  engine_.SetWakeUp({});
  DeallocateHWnd(window_);
}

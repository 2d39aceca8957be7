// The program's own hidden window for the key engine's queued work: the engine posts
// WM_KEYENGINE_RUN here once per run, and the work runs from the main thread's
// message loop without passing through any form (the main window may be hidden,
// busy with a modal dialog of its own, or not made yet).
#pragma once
#include "vcl/Win.h"

class TKeyEngine;

class TKeyEngineWindow {
 public:
  // From now on the engine's wake-ups are posted to this window.
  explicit TKeyEngineWindow(TKeyEngine& engine);
  // The engine wakes nobody any more, and what was posted and not yet run is dropped
  // with the window.
  ~TKeyEngineWindow();
  TKeyEngineWindow(const TKeyEngineWindow&) = delete;
  TKeyEngineWindow& operator=(const TKeyEngineWindow&) = delete;

  HWND Handle() const { return window_; }

 private:
  TKeyEngine& engine_;
  HWND window_ = nullptr;
};

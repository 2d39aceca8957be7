// The common controls Qorn.exe runs with, for the windows a test makes meanwhile.
//
// The program's manifest (core/program/Qorn.manifest) asks for version 6 of the
// common controls, whose controls (the combo box among them) behave otherwise than
// the plain ones a test program gets: while this object lives, the windows this
// thread makes are of the program's kind. Header only: it reads the manifest from
// the source folder the test was built from (QORN_SOURCE_DIR).
#pragma once
#include "vcl/Win.h"

namespace qorn::testing {

class TProgramControls {
 public:
  TProgramControls() {
    ACTCTXW context{};
    context.cbSize = sizeof context;
    context.lpSource = QORN_SOURCE_DIR L"/core/program/Qorn.manifest";
    context_ = CreateActCtxW(&context);
    if (context_ != INVALID_HANDLE_VALUE && !ActivateActCtx(context_, &cookie_)) {
      ReleaseActCtx(context_);
      context_ = INVALID_HANDLE_VALUE;
    }
  }
  ~TProgramControls() {
    if (context_ == INVALID_HANDLE_VALUE) return;
    DeactivateActCtx(0, cookie_);
    ReleaseActCtx(context_);
  }
  TProgramControls(const TProgramControls&) = delete;
  TProgramControls& operator=(const TProgramControls&) = delete;

  bool Active() const { return context_ != INVALID_HANDLE_VALUE; }

 private:
  HANDLE context_ = INVALID_HANDLE_VALUE;
  ULONG_PTR cookie_ = 0;
};

}  // namespace qorn::testing

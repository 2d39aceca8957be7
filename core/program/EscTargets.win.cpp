#include "core/program/EscTargets.h"

#include "core/mainwindow/UpdateForm.h"
#include "vcl/Win.h"

bool TEscTargets::UpdateWindowInFront() {
  return UpdateFormShowing && UpdateFormShowing->HandleAllocated() &&
         GetForegroundWindow() == UpdateFormShowing->GetHandle();
}

void TEscTargets::CloseUpdateWindow() {
  if (UpdateFormShowing) UpdateFormShowing->CloseButtonClick(nullptr);
}

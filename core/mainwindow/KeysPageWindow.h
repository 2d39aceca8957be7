// What the keys page (KeysFrame.h) needs of the window it sits in: the capture
// dialog, shown over that window while it is dimmed, and the window's scale for
// the pages made inside the page. The main window implements it.
#pragma once
#include <cstdint>

#include "vcl/Controls.h"
#include "vcl/Forms.h"

class TInputForm;

class IKeysPageWindow {
 public:
  virtual ~IKeysPageWindow() = default;
  virtual TInputForm& InputDialog() = 0;
  // The capture dialog over the dimmed window, in one of its modes
  // (TInputForm::Showing); the dialog's modal result.
  virtual TModalResult ShowInputForm(std::uint8_t mode) = 0;
  // A page made inside the keys page, scaled as the window is on a screen of large fonts.
  virtual void ScaleToScreen(TControl& page) = 0;
};

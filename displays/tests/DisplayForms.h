// The program's display forms but the popup (text, volume, mute picture,
// information), made as the program makes them and freed again, for tests that
// show them without the program's start-up.
#pragma once
#include "displays/InfoDisplay.h"
#include "displays/MutePicture.h"
#include "displays/TextDisplay.h"
#include "displays/VolumeDisplay.h"
#include "vcl/Forms.h"

namespace qorn::testing {

inline void MakeDisplayForms() {
  OSDtForm = CreateForm<TOSDtForm>(Application);
  OSDvForm = CreateForm<TOSDvForm>(Application);
  OSDmForm = CreateForm<TOSDmForm>(Application);
  OSDinfo = CreateForm<TOSDinfo>(Application);
}

inline void FreeDisplayForms() {
  delete OSDtForm;
  OSDtForm = nullptr;
  delete OSDvForm;
  OSDvForm = nullptr;
  delete OSDmForm;
  OSDmForm = nullptr;
  delete OSDinfo;
  OSDinfo = nullptr;
}

}  // namespace qorn::testing

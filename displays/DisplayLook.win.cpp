#include "displays/DisplayLook.h"

#include "model/SettingsFonts.h"
#include "vcl/Font.h"

namespace Displays {

void ApplyFont(TFont* font, const TFontSlot& slot) {
  if (!slot.Present) return;
  HFONT handle = CreateSlotFont(slot);
  if (!handle) return;
  font->SetHandle(handle);
  DeleteObject(handle);
  font->SetColor(static_cast<TColor>(slot.Color));
}

}  // namespace Displays

#include "core/program/DisplayLooksGiver.h"

#include "core/settings/DisplayLooks.h"
#include "core/settings/PopupLooks.h"
#include "displays/InfoDisplay.h"
#include "displays/MutePicture.h"
#include "displays/OnScreenDisplays.h"
#include "displays/Popup.h"
#include "displays/TextDisplay.h"
#include "displays/VolumeDisplay.h"

void GiveDisplayLooks(const TSettingsRecords& records, const TExtSettings& ext, TSettingsPart part) {
  if (part == TSettingsPart::HotKeys) return;
  if (PopupForm) PopupForm->SetLook(PopupLook(records));
  if (part == TSettingsPart::Popup || part == TSettingsPart::Strings) return;
  SetDisplayChoices(DisplayChoices(records));
  if (OSDtForm) OSDtForm->SetLook(TextDisplayLook(records));
  if (OSDvForm) OSDvForm->SetLook(VolumeDisplayLook(records));
  if (OSDinfo) OSDinfo->SetLook(InfoDisplayLook(records));
  if (OSDmForm) OSDmForm->SetLook(MutePictureLook(records, ext));
}

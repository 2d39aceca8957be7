// The displays' looks and the choices of what they show, made from the settings
// (the records and, for the user's mute pictures, the extended lists): the program
// gives them to the displays at start and again whenever the settings change.
#pragma once
#include "displays/DisplayLook.h"
#include "model/ExtSettings.h"
#include "model/Settings.h"

Displays::TTextDisplayLook TextDisplayLook(const TSettingsRecords& records);
Displays::TVolumeDisplayLook VolumeDisplayLook(const TSettingsRecords& records);
Displays::TInfoDisplayLook InfoDisplayLook(const TSettingsRecords& records);
Displays::TMutePictureLook MutePictureLook(const TSettingsRecords& records, const TExtSettings& lists);
Displays::TDisplayChoices DisplayChoices(const TSettingsRecords& records);

// Where the user placed the volume display, into the records its look is made from.
void StoreVolumePlace(TMainSettings& main, const Displays::TVolumePlace& place);

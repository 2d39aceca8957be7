// What the program does for the displays whenever the settings store says a part
// of its records changed: each display draws only from its look, and is given it
// again, made from the records, when a part it is made from changed (the popup
// shows something of every part but the hot keys). The settings pages tell the
// store and nothing else; the pages' tests listen to their store with this too.
#pragma once
#include "core/settings/SettingsStore.h"
#include "model/ExtSettings.h"
#include "model/Settings.h"

void GiveDisplayLooks(const TSettingsRecords& records, const TExtSettings& ext, TSettingsPart part);

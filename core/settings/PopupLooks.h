// The popup's look made from the settings records: what the program gives the
// popup at start and again whenever the records it comes from change.
#pragma once
#include "displays/PopupLook.h"
#include "model/Settings.h"

Displays::TPopupLook PopupLook(const TSettingsRecords& records);

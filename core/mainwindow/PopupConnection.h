// What the popup asks of the program around it: language texts, the full-screen
// test and where the skins are.
#pragma once
#include <string>

struct TPageServices;
class TPopupForm;

// services: its Language, Engine and SkinFolder (they outlive the popup).
void ConnectPopup(TPopupForm& popup, const TPageServices& services);


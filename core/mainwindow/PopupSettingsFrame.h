// The popup and skins page of the settings: the popup's times, opacity, place,
// colours and fonts, and the skin it wears (SettingsPages.h keeps the rules). A page
// frame as PluginsFrame.h describes: its own .form, named "MainForm" so that its
// controls keep their language keys.
#pragma once
#include "core/mainwindow/SettingsFrame.h"

class TPopupSettingsFrame : public TSettingsFrame {
  QORN_CLASS(TPopupSettingsFrame, TSettingsFrame)
 public:
  explicit TPopupSettingsFrame(TComponent* AOwner) : TSettingsFrame(AOwner) {}
  // The page shows: the skin folders listed again, the stored skin chosen.
  void Shown() {
    if (Options()) Options()->Shown();
  }
};

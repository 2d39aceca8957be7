// The displays page of the settings: which events and volume changes show, and how
// the text and volume displays look, with their placement and test buttons
// (SettingsPages.h keeps the rules). A page frame as PluginsFrame.h describes: its
// own .form, named "MainForm" so that its controls keep their language keys.
#pragma once
#include "core/mainwindow/SettingsFrame.h"

class TDisplaySettingsFrame : public TSettingsFrame {
  QORN_CLASS(TDisplaySettingsFrame, TSettingsFrame)
 public:
  explicit TDisplaySettingsFrame(TComponent* AOwner) : TSettingsFrame(AOwner) {}
};

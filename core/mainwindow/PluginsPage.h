// The plug-in page of the settings window: the plug-ins the host found, ticked
// while switched on, and the version and description of the selected one. A tick
// switches the plug-in at once through the host (which writes "plugins.db"), so
// the user never edits that file by hand.
#pragma once
#include <string>

#include "controls/extended/VyChkLst.h"
#include "core/plugins/PluginHost.h"
#include "model/Texts.h"
#include "vcl/Controls.h"
#include "vcl/StdCtrls.h"

class TPluginsPage {
 public:
  // options: the plug-in options button, enabled for a plug-in that says it has settings.
  TPluginsPage(Vy::TVyCheckList& list, TCustomMemo& info, TControl& options, TPluginHost& host);

  // The lines again from the host's table (its order, one line per entry), the
  // selection kept; the description follows the selection.
  void Refresh();
  // pluginslistClick: the selected plug-in's version, an empty line and its
  // description (its description file's text in the current language, else its
  // own GetInfo); "none" with nothing selected. Called again when the language changes.
  void SelectionChanged();

  // The language of "none" and of the descriptions; none: English "none" and the
  // English descriptions.
  const ITexts* Texts = nullptr;
  // pluginslistChange: line index now ticked or not.
  void TickChanged(int index, bool ticked);

 private:
  Vy::TVyCheckList& list_;
  TCustomMemo& info_;
  TControl& options_;
  TPluginHost& host_;
  bool refreshing_ = false;
};

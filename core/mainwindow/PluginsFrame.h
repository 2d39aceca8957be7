// The plug-ins page of the settings: the plug-ins the host found, ticked while
// switched on, and the version and description of the selected one
// (PluginsPage.h keeps the rules).
//
// A page of the main window is a frame with its own .form, its fields, handlers
// and Publish: the main window makes it inside its sheet and hands it the
// program's services by one call, Use, before it shows. Its controls keep the names
// and the language keys they had on the main window ("MainForm.pluginoptions": the
// frame is named "MainForm"), so the language files users keep still translate it.
#pragma once
#include <memory>

#include "controls/extended/VyChkLst.h"
#include "controls/visual/TFlatButtonUnit.h"
#include "controls/visual/TFlatMemoUnit.h"
#include "core/mainwindow/PageServices.h"
#include "core/mainwindow/PluginsPage.h"
#include "vcl/Forms.h"

class TPluginsFrame : public TFrame {
  QORN_CLASS(TPluginsFrame, TFrame)
 public:
  explicit TPluginsFrame(TComponent* AOwner);
  ~TPluginsFrame() override;

  // The program's plug-in host (never null there); fills the list.
  void Use(const TPageServices& services);
  // The host's table changed: the lines again, the selection kept.
  void Refresh();

  Vy::TVyCheckList* pluginslist = nullptr;
  Flat::TFlatMemo* plugininfo = nullptr;
  Flat::TFlatButton* pluginoptions = nullptr;  // enabled for a plug-in with settings; opens nothing yet
  void pluginslistClick(TObject* Sender);
  void pluginslistChange(TObject* Sender, int Index, TCheckBoxState NewState);

 private:
  static void Publish(TPublisher<TPluginsFrame>& p);
  std::unique_ptr<TPluginsPage> page_;
};

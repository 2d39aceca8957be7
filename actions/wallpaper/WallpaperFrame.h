// The wallpaper settings page (codes 171-173: random now, the thumbnail menu, the
// automatic change): on its first page the sub-action and the changer's interval,
// on the second the list of wallpaper folders with its editor, the sub-folder
// search, the menu's columns and rows, thumbnail size and opacity. The executor is
// actions/WallpaperAction.h; the folders are the program's, kept with the
// extended settings.
#pragma once
#include <cstdint>

#include "actions/ActionFrame.h"
#include "actions/wallpaper/WallpaperCommand.h"
#include "controls/extended/VyLstBox.h"
#include "controls/extended/VyShellDialogs.h"
#include "controls/extended/VyTabs.h"
#include "controls/extended/VyTrkBar.h"
#include "controls/visual/TFlatButtonUnit.h"
#include "controls/visual/TFlatCheckBoxUnit.h"
#include "controls/visual/TFlatRadioButtonUnit.h"
#include "controls/visual/TFlatSpinEditUnit.h"
#include "vcl/StdCtrls.h"

struct TExtSettings;

class TFrameWallpaper : public TActionFrame {
  QORN_CLASS(TFrameWallpaper, TActionFrame)
 public:
  explicit TFrameWallpaper(TComponent* AOwner) : TActionFrame(AOwner) {}

  // The settings whose folder list the page edits; none: the list is empty and
  // cannot be changed.
  void Use(const TActionServices& services) override { settings_ = services.Settings; }
  void check() override;

  Vy::TVyPageControl* VyPageControl1 = nullptr;
  Vy::TVyTabSheet* TabSheet1 = nullptr;                // the action
  Vy::TVyTabSheet* TabSheet2 = nullptr;                // the settings
  Flat::TFlatRadioButton* FlatRadioButton1 = nullptr;  // 171 random
  Flat::TFlatRadioButton* FlatRadioButton2 = nullptr;  // 172 menu
  Flat::TFlatRadioButton* FlatRadioButton3 = nullptr;  // 173 changer
  TLabel* L_auto_wchange_interval = nullptr;
  Flat::TFlatSpinEditInteger* SE_auto_wchange_interval = nullptr;
  TLabel* L_folderlist = nullptr;
  Vy::TVyListBox* folderslist = nullptr;
  Flat::TFlatButton* B_add_folder = nullptr;
  Flat::TFlatButton* B_delete_folder = nullptr;
  Flat::TFlatCheckBox* SubFoldersInclude = nullptr;
  TLabel* L_MenuColPict = nullptr;
  Flat::TFlatSpinEditInteger* editkolimgcolumns = nullptr;
  Flat::TFlatSpinEditInteger* editkolimglist = nullptr;
  TLabel* L_sizepictinlist = nullptr;
  Vy::TVyTrackBar* tb_wlistmenuthumbsize = nullptr;
  TLabel* L_wlistmenualphause = nullptr;
  Vy::TVyTrackBar* tb_wlistmenualphaval = nullptr;
  Vy::TVySelectFolderDialog* browsfolder = nullptr;

  void FlatRadioButton1Click(TObject* Sender);
  void FlatRadioButton2Click(TObject* Sender);
  void FlatRadioButton3Click(TObject* Sender);
  void B_add_folderClick(TObject* Sender);
  void B_delete_folderClick(TObject* Sender);
  void ParamChange(TObject* Sender);

 private:
  static void Publish(TPublisher<TFrameWallpaper>& p);
  void radioClick(Flat::TFlatRadioButton* button, std::uint8_t code);
  // The interval is for the changer only.
  void reenable_controls();
  // Stores the parameters the controls show, while the binding is a wallpaper one.
  void setdop();
  // The list box shows the settings' folders, and delete is offered when there are any.
  void showFolders();

  TExtSettings* settings_ = nullptr;
  bool filling_ = false;
};

// The ignored programs page of the settings: the programs in which Qorn takes no
// keys, added from a file or from the programs running now, and deleted
// (IgnoredProgramsPage.h keeps the rules). A page frame as PluginsFrame.h describes:
// its own .form, named "MainForm" so that its controls keep their language keys.
#pragma once
#include <memory>

#include "controls/extended/VyButton.h"
#include "controls/extended/VyListVw.h"
#include "core/mainwindow/IgnoredProgramsPage.h"
#include "core/mainwindow/PageServices.h"
#include "vcl/Dialogs.h"
#include "vcl/Forms.h"
#include "vcl/Menus.h"
#include "vcl/StdCtrls.h"

class TIgnoredProgramsFrame : public TFrame {
  QORN_CLASS(TIgnoredProgramsFrame, TFrame)
 public:
  explicit TIgnoredProgramsFrame(TComponent* AOwner);
  ~TIgnoredProgramsFrame() override;

  // The program's settings lists, texts and key engine; kept for the page, which is
  // made when first needed (the shell's icons are read then, not at start).
  void Use(const TPageServices& services);
  // The page is shown: the rows again from the list.
  void Shown();

  TLabel* LExceptInfo = nullptr;
  Vy::TVyListView* ListExceptProgs = nullptr;
  Vy::TVyMenuButton* AddExceptProg = nullptr;
  Vy::TVyBitBtn* DelExceptProg = nullptr;
  TPopupMenu* AddExceptProgMenu = nullptr;
  TMenuItem* AddExceptProgMenuOpen = nullptr;
  TMenuItem* AddExceptProgMenuTasks = nullptr;  // the running programs, filled as the menu opens
  TOpenDialog* OpenDialogAddExceptProg = nullptr;
  void AddExceptProgMenuPopup(TObject* Sender);
  void AddExceptProgMenuOpenClick(TObject* Sender);
  void AddExceptProgMenuTasksClick(TObject* Sender);
  void DelExceptProgClick(TObject* Sender);

 private:
  static void Publish(TPublisher<TIgnoredProgramsFrame>& p);
  TIgnoredProgramsPage& page();
  TPageServices services_;
  std::unique_ptr<TIgnoredProgramsPage> page_;
};

// The keys page of the main window: the bindings of the edited profile in the list
// "keys" with its buttons, menu and "switched off" box, the table of the active
// global profile (GridView1, under a line saying which profile it shows and which
// one the list edits), the group bar, the panel where an action page opens
// (FlatPanel1) and the panel of the profile and history pages (pfp). The key list's
// rules are TKeyListPage's, the pages' TPageNavigator's; both belong to the frame.
//
// A page of the main window is a frame with its own .form, its fields, handlers
// and Publish: the main window makes it inside its sheet and hands it the
// program's services by one call, Use, before it shows; the page asks its
// services, never the main window. Its controls keep the names and the language
// keys they had on the main window ("MainForm.MainActnAdd": the frame is named
// "MainForm"), so the language files users keep still translate it. What a page
// needs of the window itself (here the capture dialog over the dimmed window) comes
// through a small interface the window implements, never a cast.
#pragma once
#include <cstdint>
#include <memory>
#include <optional>

#include "controls/extended/VyGroupBar.h"
#include "controls/extended/VyLstBox.h"
#include "controls/visual/PngImageList.h"
#include "controls/visual/TFlatButtonUnit.h"
#include "controls/visual/TFlatCheckBoxUnit.h"
#include "controls/visual/TFlatPanelUnit.h"
#include "controls/visual/TFlatSpeedButtonUnit.h"
#include "core/mainwindow/KeyListPage.h"
#include "core/mainwindow/PageNavigator.h"
#include "core/mainwindow/PageServices.h"
#include "vcl/ComCtrls.h"
#include "vcl/ExtCtrls.h"
#include "vcl/Forms.h"
#include "vcl/Menus.h"

class TKeysFrame : public TFrame {
  QORN_CLASS(TKeysFrame, TFrame)
 public:
  explicit TKeysFrame(TComponent* AOwner);
  ~TKeysFrame() override;

  // The window the capture dialog dims; before Use, and it outlives the frame.
  void Attach(IKeysPageWindow& window);
  // The program's tables, profiles, language and key engine; makes the key list and
  // the pages' navigator (the program fills the list once it has it).
  void Use(const TPageServices& services);
  TKeyListPage& KeyListPage() { return *keyListPage_; }
  TPageNavigator& Pages() { return *pages_; }
  // The page's own texts, the group bar and the open pages in the current language.
  void Translate();

  Vy::TVyListBox* keys = nullptr;  // the bindings of the edited profile, one line each
  TPanel* KeysButtons = nullptr;
  Flat::TFlatButton* MainActnAdd = nullptr;
  Flat::TFlatButton* MainActnDel = nullptr;
  Flat::TFlatButton* MainActnEdit = nullptr;
  Flat::TFlatButton* MainActnProfile = nullptr;
  Flat::TFlatButton* MainActnList = nullptr;  // down (Tag 1) while the table shows
  Flat::TFlatButton* MainActnSave = nullptr;
  Flat::TFlatButton* MainActHelp = nullptr;
  Flat::TFlatSpeedButton* FlatSpeedButton1 = nullptr;  // what is new: the history page
  Flat::TFlatCheckBox* keyoff = nullptr;               // the selected binding switched off
  TPopupMenu* KeysMenu = nullptr;
  TMenuItem* N6 = nullptr;         // add
  TMenuItem* N7 = nullptr;         // delete
  TMenuItem* N9 = nullptr;         // configure
  TMenuItem* N16 = nullptr;        // show action icons
  TListView* GridView1 = nullptr;  // the table of the active global profile
  TPanel* TableCaption = nullptr;  // over the table: which profile it shows, which one is edited
  Vy::TVyGroupBar* VyGroupBar1 = nullptr;
  Flat::TFlatPanel* FlatPanel1 = nullptr;           // where an action page opens
  Flat::TFlatPanel* pfp = nullptr;                  // the profile and history pages, over the whole page
  // The action pictures: the "no action" one from the form, then each type's (ActionCatalog.h).
  Flat::TPngImageList* CategoriesImageList = nullptr;
  // The code of the open page: 0 none, 11..34 an action page, 100 profiles, 101
  // history, 102 the update window (over the whole main window, closed by freecur too).
  std::uint8_t CurrentPage = 0;

  void keysClick(TObject* Sender);
  void keysDrawItem(TObject* Sender, int Index, TRect Rect, TOwnerDrawState State);
  void keysMouseDown(TObject* Sender, TMouseButton Button, TShiftState Shift, int X, int Y);
  void keysMouseMove(TObject* Sender, TShiftState Shift, int X, int Y);
  void keysMouseUp(TObject* Sender, TMouseButton Button, TShiftState Shift, int X, int Y);
  void keysDragOver(TObject* Sender, TObject* Source, int X, int Y, TDragState State, bool& Accept);
  void keysDragDrop(TObject* Sender, TObject* Source, int X, int Y);
  void keysContextPopup(TObject* Sender, TPoint MousePos, bool& Handled);
  void KeysMenuPopup(TObject* Sender);
  void keyoffClick(TObject* Sender);
  void MainActnAddClick(TObject* Sender);
  void MainActnDelClick(TObject* Sender);
  void MainActnEditClick(TObject* Sender);
  void MainActnProfileClick(TObject* Sender);
  void MainActnListClick(TObject* Sender);
  void MainActnSaveClick(TObject* Sender);
  void MainActHelpClick(TObject* Sender);
  void N6Click(TObject* Sender);
  void N7Click(TObject* Sender);
  void N9Click(TObject* Sender);
  void N16Click(TObject* Sender);
  void GridView1Click(TObject* Sender);
  void GridView1SelectItem(TObject* Sender, TListItem* Item, bool Selected);
  void FlatSpeedButton1Click(TObject* Sender);
  // Every item of the group bar: opens the page the catalogue gives that item.
  void GroupItemClick(TObject* Sender);

  // The action pages are owned by the application, which may free them first at its end.
  void Notification(TComponent* AComponent, TOperation Operation) override;

 protected:
  // After the form: the group bar's items and their pictures, one per catalogue row.
  void Loaded() override;

 private:
  static void Publish(TPublisher<TKeysFrame>& p);
  void makeGroupBar();
  IKeysPageWindow* window_ = nullptr;
  TPageServices services_;
  std::unique_ptr<TKeyListPage> keyListPage_;  // the key list itself (IKeyListView)
  std::unique_ptr<TPageNavigator> pages_;
};

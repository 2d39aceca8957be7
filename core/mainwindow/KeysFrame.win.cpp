#include "core/mainwindow/KeysFrame.h"

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

#include "actions/ActionCatalog.h"
#include "core/language/LanguageTranslate.h"
#include "core/mainwindow/ActionPages.h"
#include "model/KeyRecord.h"
#include "model/Settings.h"
#include "vcl/FormResources.h"
#include "vcl/HelpManager.h"

TKeysFrame::TKeysFrame(TComponent* AOwner) : TFrame(AOwner) {}

TKeysFrame::~TKeysFrame() {
  // The table and its items go after the key list, with the frame's controls.
  if (GridView1) GridView1->OnSelectItem = nullptr;
}

void TKeysFrame::Publish(TPublisher<TKeysFrame>& p) {
  p.Field(L"keys", &TKeysFrame::keys);
  p.Field(L"KeysButtons", &TKeysFrame::KeysButtons);
  p.Field(L"MainActnAdd", &TKeysFrame::MainActnAdd);
  p.Field(L"MainActnDel", &TKeysFrame::MainActnDel);
  p.Field(L"MainActnEdit", &TKeysFrame::MainActnEdit);
  p.Field(L"MainActnProfile", &TKeysFrame::MainActnProfile);
  p.Field(L"MainActnList", &TKeysFrame::MainActnList);
  p.Field(L"MainActnSave", &TKeysFrame::MainActnSave);
  p.Field(L"MainActHelp", &TKeysFrame::MainActHelp);
  p.Field(L"FlatSpeedButton1", &TKeysFrame::FlatSpeedButton1);
  p.Field(L"keyoff", &TKeysFrame::keyoff);
  p.Field(L"KeysMenu", &TKeysFrame::KeysMenu);
  p.Field(L"N6", &TKeysFrame::N6);
  p.Field(L"N7", &TKeysFrame::N7);
  p.Field(L"N9", &TKeysFrame::N9);
  p.Field(L"N16", &TKeysFrame::N16);
  p.Field(L"GridView1", &TKeysFrame::GridView1);
  p.Field(L"TableCaption", &TKeysFrame::TableCaption);
  p.Field(L"VyGroupBar1", &TKeysFrame::VyGroupBar1);
  p.Field(L"FlatPanel1", &TKeysFrame::FlatPanel1);
  p.Field(L"pfp", &TKeysFrame::pfp);
  p.Field(L"CategoriesImageList", &TKeysFrame::CategoriesImageList);
  p.Handler(L"keysClick", &TKeysFrame::keysClick);
  p.Handler(L"keysDrawItem", &TKeysFrame::keysDrawItem);
  p.Handler(L"keysMouseDown", &TKeysFrame::keysMouseDown);
  p.Handler(L"keysMouseMove", &TKeysFrame::keysMouseMove);
  p.Handler(L"keysMouseUp", &TKeysFrame::keysMouseUp);
  p.Handler(L"keysDragOver", &TKeysFrame::keysDragOver);
  p.Handler(L"keysDragDrop", &TKeysFrame::keysDragDrop);
  p.Handler(L"keysContextPopup", &TKeysFrame::keysContextPopup);
  p.Handler(L"KeysMenuPopup", &TKeysFrame::KeysMenuPopup);
  p.Handler(L"keyoffClick", &TKeysFrame::keyoffClick);
  p.Handler(L"MainActnAddClick", &TKeysFrame::MainActnAddClick);
  p.Handler(L"MainActnDelClick", &TKeysFrame::MainActnDelClick);
  p.Handler(L"MainActnEditClick", &TKeysFrame::MainActnEditClick);
  p.Handler(L"MainActnProfileClick", &TKeysFrame::MainActnProfileClick);
  p.Handler(L"MainActnListClick", &TKeysFrame::MainActnListClick);
  p.Handler(L"MainActnSaveClick", &TKeysFrame::MainActnSaveClick);
  p.Handler(L"MainActHelpClick", &TKeysFrame::MainActHelpClick);
  p.Handler(L"N6Click", &TKeysFrame::N6Click);
  p.Handler(L"N7Click", &TKeysFrame::N7Click);
  p.Handler(L"N9Click", &TKeysFrame::N9Click);
  p.Handler(L"N16Click", &TKeysFrame::N16Click);
  p.Handler(L"GridView1Click", &TKeysFrame::GridView1Click);
  p.Handler(L"FlatSpeedButton1Click", &TKeysFrame::FlatSpeedButton1Click);
}

void TKeysFrame::Loaded() {
  TFrame::Loaded();
  makeGroupBar();
}

// A type's picture is the form resource its row names (in the type's folder), its
// item's place, caption and click the row's: a new type needs nothing here.
void TKeysFrame::makeGroupBar() {
  CategoriesImageList->BeginUpdate();
  for (const TActionType& type : ActionCatalog()) {
    Flat::TPngImageCollection picture(nullptr);
    ReadComponentRes(type.Picture, &picture);
    CategoriesImageList->GetPngImages()->Add()->Assign(picture.GetItems()->GetItem(0));
  }
  CategoriesImageList->EndUpdate();
  std::vector<const TActionType*> rows;
  for (const TActionType& type : ActionCatalog()) rows.push_back(&type);
  std::ranges::sort(rows, {}, [](const TActionType* t) { return std::pair(t->Group, t->Item); });
  for (const TActionType* type : rows) {
    Vy::TVyGroupItem* item = VyGroupBar1->GetGroup(type->Group)->GetItems()->Add();
    item->SetCaption(type->Caption);
    item->SetImageIndex(CategoryPictureOf(type->Codes.First));
    item->OnClick = TNotifyEvent(this, &TKeysFrame::GroupItemClick);
  }
}

void TKeysFrame::Attach(IKeysPageWindow& window) { window_ = &window; }

void TKeysFrame::Use(const TPageServices& services) {
  services_ = services;
  keyListPage_ = std::make_unique<TKeyListPage>(*this, *window_, services_);
  // The list view does not publish its selection event for form resources.
  GridView1->OnSelectItem = TLVSelectItemEvent(this, &TKeysFrame::GridView1SelectItem);
  pages_ = std::make_unique<TPageNavigator>(*this, *window_, services_);
}

void TKeysFrame::Translate() {
  if (!services_.Language) return;
  ::TranslateComponents(*services_.Language, *this);
  if (pages_) pages_->Translate();
  // The table's rows word the actions (and some keys) in the language: built anew.
  if (keyListPage_) keyListPage_->RefreshTableIfShown();
}

void TKeysFrame::Notification(TComponent* AComponent, TOperation Operation) {
  TFrame::Notification(AComponent, Operation);
  if (Operation == opRemove && pages_) pages_->Forget(AComponent);
}

void TKeysFrame::keysClick(TObject*) {
  if (!keyListPage_ || !pages_) return;
  const int selected = keyListPage_->SelectionChanged();
  pages_->ShowBindingPage(selected);
  if (selected >= 0)
    keyListPage_->ShowDisabled(services_.EditList->Slots[static_cast<std::size_t>(selected)].Disabled == 1);
}
void TKeysFrame::keysDrawItem(TObject*, int Index, TRect Rect, TOwnerDrawState) { keyListPage_->DrawItem(Index, Rect); }
void TKeysFrame::keysMouseDown(TObject*, TMouseButton Button, TShiftState, int X, int Y) {
  keyListPage_->MouseDown(Button, X, Y);
}
void TKeysFrame::keysMouseMove(TObject*, TShiftState, int, int) { keyListPage_->MouseMove(); }
void TKeysFrame::keysMouseUp(TObject*, TMouseButton, TShiftState, int, int) { keyListPage_->MouseUp(); }
void TKeysFrame::keysDragOver(TObject*, TObject* Source, int, int, TDragState, bool& Accept) {
  Accept = keyListPage_->AcceptsDrop(Source);
}
void TKeysFrame::keysDragDrop(TObject*, TObject*, int X, int Y) { keyListPage_->Drop(X, Y); }
void TKeysFrame::keysContextPopup(TObject*, TPoint MousePos, bool&) { keyListPage_->ContextPopup(MousePos); }
void TKeysFrame::KeysMenuPopup(TObject*) { keyListPage_->MenuPopup(); }
void TKeysFrame::keyoffClick(TObject*) { keyListPage_->SetDisabledFromBox(); }
void TKeysFrame::MainActnAddClick(TObject*) { keyListPage_->Add(); }
void TKeysFrame::MainActnDelClick(TObject*) { keyListPage_->Delete(); }
void TKeysFrame::MainActnEditClick(TObject*) { keyListPage_->Edit(); }
void TKeysFrame::MainActnProfileClick(TObject*) { pages_->OpenProfilePage(); }
void TKeysFrame::MainActnListClick(TObject*) {
  MainActnList->SetTag(MainActnList->Tag() == 1 ? 0 : 1);
  MainActnList->SetDown(MainActnList->Tag() == 1);
  keyListPage_->ShowTable(MainActnList->Tag() == 1);
}
void TKeysFrame::MainActnSaveClick(TObject*) {
  keyListPage_->Save();
  if (services_.SaveSettings) services_.SaveSettings();
  MainActnSave->SetEnabled(ProfileModified == 1);
}
void TKeysFrame::MainActHelpClick(TObject*) { HelpManager().ShowTopic(L"about"); }
void TKeysFrame::N6Click(TObject*) { keyListPage_->Add(); }
void TKeysFrame::N7Click(TObject*) { keyListPage_->Delete(); }
void TKeysFrame::N9Click(TObject*) { keyListPage_->Edit(); }
void TKeysFrame::N16Click(TObject*) { keyListPage_->ShowActionIcons(!N16->GetChecked()); }
void TKeysFrame::GridView1Click(TObject*) { keyListPage_->SelectTableRow(); }
void TKeysFrame::GridView1SelectItem(TObject*, TListItem*, bool) { keyListPage_->TableSelectionChanged(); }
void TKeysFrame::FlatSpeedButton1Click(TObject*) { pages_->OpenHistoryPage(); }
void TKeysFrame::GroupItemClick(TObject* Sender) {
  auto* item = dynamic_cast<Vy::TVyGroupItem*>(Sender);
  if (!item || !pages_) return;
  for (int g = 0; g < VyGroupBar1->GetGroupCount(); ++g)
    if (VyGroupBar1->GetGroup(g) == item->GetGroup())
      if (const TActionType* type = ActionTypeOfGroupItem(g, item->Index()))
        return pages_->OpenActionPage(type->PageCode);
}

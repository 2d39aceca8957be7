#include "core/mainwindow/PageNavigator.h"

#include <filesystem>

#include "actions/ActionFrames.h"
#include "core/keys/BindingAccess.h"
#include "core/language/LanguageTranslate.h"
#include "core/mainwindow/ActionPages.h"
#include "core/mainwindow/KeysFrame.h"
#include "core/mainwindow/UpdateForm.h"
#include "vcl/Trace.h"

TPageNavigator::TPageNavigator(TKeysFrame& frame, IKeysPageWindow& window, const TPageServices& services)
    : frame_(frame), window_(window), services_(services) {}

TPageNavigator::~TPageNavigator() = default;

void TPageNavigator::TranslateGroupBar() {
  Vy::TVyGroupBar& bar = *frame_.VyGroupBar1;
  for (int g = 0; g < bar.GetGroupCount(); ++g) {
    Vy::TVyGroupItems& items = *bar.GetGroup(g)->GetItems();
    for (int i = 0; i < items.Count(); ++i)
      // A language without the key keeps the designed caption: an item never goes blank.
      if (auto caption = NavigationItemCaption(*services_.Language, g, i, items.GetItem(i)->GetCaption());
          caption && !caption->empty())
        items.GetItem(i)->SetCaption(*caption);
  }
}

void TPageNavigator::Translate() {
  TranslateGroupBar();
  if (actionFrame_) translateActionFrame();
  // The text an action-less binding shows where its page would be.
  if (frame_.CurrentPage == 0 && !frame_.FlatPanel1->GetCaption().empty())
    frame_.FlatPanel1->SetCaption(services_.Language->GetLngString(L"Str.Ext_Tabl_0"));
  if (profile_) profile_->Translate();
  if (history_) {
    ::TranslateComponents(*services_.Language, *history_);
    if (frame_.CurrentPage == HistoryPageCode) fillHistory();
  }
}

void TPageNavigator::TranslateOpenPage() {
  if (profile_ && profile_->GetVisible()) return profile_->Translate();
  if (actionFrame_) translateActionFrame();
}

// In the order the page opens with: a language change shows it as opening it now would.
void TPageNavigator::translateActionFrame() {
  TActionFrame& frame = *actionFrame_;
  if (const TActionType* page = ActionTypeOfPage(frame_.CurrentPage))
    frame.SetPageCaption(frame_.VyGroupBar1->GetGroup(page->Group)->GetItems()->GetItem(page->Item)->GetCaption());
  frame.check();
  ::TranslateComponents(*services_.Language, frame);
}

void TPageNavigator::Forget(TComponent* component) {
  if (component == actionFrame_.get()) (void)actionFrame_.release();
  if (component == history_.get()) (void)history_.release();
  if (component == profile_.get()) (void)profile_.release();
}

void TPageNavigator::OpenActionPage(std::uint8_t pageCode, bool takeFocus) {
  const TActionType* page = ActionTypeOfPage(pageCode);
  if (!page) return;
  if (frame_.CurrentPage != 0) freecur();
  actionFrame_.reset(CreateActionFrame(pageCode, Application));
  if (!actionFrame_) return;
  TActionFrame& frame = *actionFrame_;
  frame.FreeNotification(&frame_);
  frame.SetParent(frame_.FlatPanel1);
  frame.SetAlign(alClient);
  window_.ScaleToScreen(frame);
  // What the program lends the page comes before the binding it shows.
  frame.Use(*services_.ActionServices);
  frame.Attach(*services_.Bindings);
  frame_.CurrentPage = pageCode;
  translateActionFrame();
  frame_.FlatPanel1->SetCaption(L"");
  SetSelection(page->Group, page->Item);
  if (takeFocus && frame.CanFocus()) frame.SetFocus();
}

void TPageNavigator::freecur() {
  const std::uint8_t page = frame_.CurrentPage;
  if (ActionTypeOfPage(page) && actionFrame_) {
    actionFrame_->SetVisible(false);
    actionFrame_.reset();
  } else if (page == ProfilePageCode || page == HistoryPageCode) {
    frame_.pfp->SetVisible(false);
    if (history_) history_->SetVisible(false);
    if (profile_) profile_->SetVisible(false);
    frame_.KeyListPage().UpdateButtons();
  } else if (page == UpdatePageCode && UpdateFormShowing && UpdateFormShowing->IsModal()) {
    UpdateFormShowing->SetModalResult(mrCancel);  // the window's shower frees it
  }
  frame_.CurrentPage = 0;
}

void TPageNavigator::ClosePage() {
  freecur();
  frame_.keysClick(nullptr);
}

void TPageNavigator::SetSelection(int group, int item) {
  Vy::TVyGroupBar& bar = *frame_.VyGroupBar1;
  for (int g = 0; g < bar.GetGroupCount(); ++g) {
    Vy::TVyGroup& each = *bar.GetGroup(g);
    Vy::TVyGroupItems& items = *each.GetItems();
    if (g == group) {
      each.SetOpened(true);
      if (item >= 0 && item < items.Count()) items.GetItem(item)->SetSelected(true);
    } else {
      for (int i = 0; i < items.Count(); ++i) items.GetItem(i)->SetSelected(false);
    }
  }
}

void TPageNavigator::ClearSelection() {
  Vy::TVyGroupBar& bar = *frame_.VyGroupBar1;
  for (int g = 0; g < bar.GetGroupCount(); ++g) {
    Vy::TVyGroupItems& items = *bar.GetGroup(g)->GetItems();
    for (int i = 0; i < items.Count(); ++i) items.GetItem(i)->SetSelected(false);
  }
}

void TPageNavigator::ShowBindingPage(int selected) {
  freecur();
  if (selected < 0 || services_.EditList->Count == 0) {
    ClearSelection();
    return;
  }
  const TKeyRecord& binding = services_.EditList->Slots[static_cast<std::size_t>(selected)];
  if (binding.ActionCode == 0) {
    frame_.FlatPanel1->SetCaption(services_.Language->GetLngString(L"Str.Ext_Tabl_0"));
    ClearSelection();
  } else if (const TActionType* page = ActionTypeOfCode(binding.ActionCode)) {
    OpenActionPage(page->PageCode, false);
  } else {
    // A code of no page (a later version's, or a damaged file): no page, no item.
    ClearSelection();
  }
}

void TPageNavigator::showPanel() {
  // The page covers the whole keys page, at every size the window takes.
  frame_.pfp->SetAlign(alClient);
  frame_.pfp->SetVisible(true);
  frame_.pfp->BringToFront();
  // The key list under it is not there to delete from or edit.
  frame_.KeyListPage().UpdateButtons();
}

void TPageNavigator::showProfilePage() {
  if (!profileHost_)
    profileHost_ = std::make_unique<TProfilePageHost>(
        services_, [this] { frame_.MainActnSave->SetEnabled(false); }, [this] { ClosePage(); });
  if (!profile_) {
    profile_.reset(CreateFrame<TFrameProfile>(Application));
    profile_->FreeNotification(&frame_);
    profile_->Attach(*profileHost_);
    profile_->SetParent(frame_.pfp);
    profile_->SetAlign(alClient);
    window_.ScaleToScreen(*profile_);
  }
  profile_->SetVisible(true);
  profile_->FillTable();
}

void TPageNavigator::OpenProfilePage() {
  freecur();
  // The table refreshes first: it comes to the front as it does, and must stay under the page.
  frame_.KeyListPage().RefreshTableIfShown();
  showProfilePage();
  showPanel();
  frame_.CurrentPage = ProfilePageCode;
  // The keys go to the page the user opened.
  if (profile_ && profile_->CanFocus()) profile_->SetFocus();
}

void TPageNavigator::OpenHistoryPage() {
  freecur();
  if (!history_) {
    history_.reset(CreateFrame<TFrameHist>(Application));
    history_->OnClose = [this] { ClosePage(); };
    history_->FreeNotification(&frame_);
    history_->SetParent(frame_.pfp);
    history_->SetAlign(alClient);
    window_.ScaleToScreen(*history_);
    ::TranslateComponents(*services_.Language, *history_);
  }
  history_->SetVisible(true);
  fillHistory();
  showPanel();
  frame_.CurrentPage = HistoryPageCode;
}

// The history is written in Russian only; other languages say so instead.
void TPageNavigator::fillHistory() {
  TStrings& memo = *history_->HistoryMemo->GetLines();
  memo.Clear();
  if (services_.Language->IsRusLang()) {
    const std::filesystem::path file = *services_.ProgramFolder / L"history.txt";
    std::error_code ec;
    if (std::filesystem::exists(file, ec)) {
      try {
        memo.LoadFromFile(file.wstring());
      } catch (...) {
        TraceCurrentException(L"history.txt");
      }
    }
  } else {
    memo.Add(HistoryNotInEnglish);
  }
}

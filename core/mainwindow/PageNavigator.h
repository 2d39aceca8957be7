// The pages beside the key list: one action page at a time in the panel FlatPanel1,
// chosen from the group bar or by the action of the selected binding, and the
// profile and history pages over the whole keys page (panel pfp). An action page is
// made when it opens and freed when another is chosen; it re-reads the selected
// binding every time.
#pragma once
#include <cstdint>
#include <memory>

#include "actions/ActionFrame.h"
#include "core/mainwindow/FrameHist.h"
#include "core/mainwindow/FrameProfile.h"
#include "core/mainwindow/KeysPageWindow.h"
#include "core/mainwindow/PageServices.h"
#include "core/mainwindow/ProfilePageHost.h"

class TKeysFrame;

class TPageNavigator {
 public:
  // The panels and the group bar are the frame's; the pages are lent the services.
  TPageNavigator(TKeysFrame& frame, IKeysPageWindow& window, const TPageServices& services);
  ~TPageNavigator();

  // Captions of the group bar's items from the language.
  void TranslateGroupBar();
  // Every page it holds in the current language (the group bar, the open action
  // page, the profile and history pages, the "no action" text), each page's texts
  // that show its state set again from that state.
  void Translate();
  // The page open now: the profile page while it shows, else the open action page.
  void TranslateOpenPage();
  // The page of an item of the group bar (page codes 11..34). The keys go to it
  // when `takeFocus` (the user chose it); a binding's page opened by the selection
  // leaves them in the key list, so the arrow keys walk on.
  void OpenActionPage(std::uint8_t pageCode, bool takeFocus = true);
  // Closes the open page, whatever it is.
  void freecur();
  // The user closes the open page (the profile, history or update page over the
  // keys page): the selected binding's page shows again beside the list.
  void ClosePage();
  void SetSelection(int group, int item);
  void ClearSelection();
  // The selected binding's page, or the "no action" text (keysClick).
  void ShowBindingPage(int selected);
  void OpenProfilePage();
  void OpenHistoryPage();

  // A page the application frees first is no longer ours to free.
  void Forget(TComponent* component);

  TActionFrame* ActionFrame() const { return actionFrame_.get(); }
  TFrameHist* HistoryFrame() const { return history_.get(); }
  TFrameProfile* ProfileFrame() const { return profile_.get(); }

 private:
  // The profile manager, made once inside pfp, its table filled again each time.
  void showProfilePage();
  // pfp over the whole keys page, above the list and the buttons.
  void showPanel();
  // The action page's caption (the group bar item's), its binding's state, then its
  // texts.
  void translateActionFrame();
  void fillHistory();

  TKeysFrame& frame_;
  IKeysPageWindow& window_;
  TPageServices services_;
  std::unique_ptr<TActionFrame> actionFrame_;
  std::unique_ptr<TFrameHist> history_;
  std::unique_ptr<TProfilePageHost> profileHost_;
  std::unique_ptr<TFrameProfile> profile_;
};

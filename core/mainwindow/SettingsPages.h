// The settings pages of the main window (program, displays, popup and skins):
// every option control writes its settings record the moment it changes and tells
// the store, whose listener gives the displays their new look at once (a display
// being placed shows it then and there); the stored values are
// put into the controls at start. While the settings load (SettingsLoading) the
// handlers do nothing at all: the records are the source then, and nothing may act
// on the tray, the skins or the process before start-up is over.
//
// Each settings page frame (ProgramSettingsFrame.h, DisplaySettingsFrame.h,
// PopupSettingsFrame.h) keeps one over its own controls, which it finds by name,
// and forwards its option handlers to Clicked / Changed; the rules are those of
// OptionRules.h. The records written are the settings store's, lent by the page
// services, and each write is told to the store, whose listeners show it.
#pragma once
#include <string>

#include "core/mainwindow/PageServices.h"
#include "core/settings/SettingsStore.h"
#include "model/Settings.h"
#include "vcl/Forms.h"

class TSettingsPages {
 public:
  // page: the frame that owns the controls; services: its Settings (required),
  // Language, Engine, SkinFolder, and what the pages ask of the tray and autorun.
  TSettingsPages(TComponent& page, const TPageServices& services);

  // A check box, radio button, button or the skin list was clicked.
  void Clicked(TObject* sender);
  // A slider, scroll bar, list, colour list or spin edit changed.
  void Changed(TObject* sender);
  // The records into the controls (their handlers run with SettingsLoading set).
  void ApplyMainSettings(bool firstRun);
  // The page shows: the skin list read again, the stored skin chosen in it.
  void Shown();
  // After a translation: a placement button under way says "OK" again, not the
  // translated "set position" of its resting state.
  void ShowStateTexts();
  // The answer of AutorunTaskAvailable may have changed: the task box follows it.
  void AutorunTaskAvailabilityChanged();

  // The skin folders, in the order the system lists them.
  void LoadPopupSkinList();
  // The process priority of the list's item (nothing outside the list).
  void SetProcessPriority(int itemIndex);

 private:
  template <class T>
  T* Find(const wchar_t* name) const;
  bool Checked(const wchar_t* name) const;
  void SetEnabled(const wchar_t* name, bool enabled);
  void SetCaption(const wchar_t* name, const std::wstring& caption);
  void StoreFlag(const std::wstring& name);
  void AfterFlag(const std::wstring& name, bool checked);
  void AutorunTaskClicked();
  void tell(TSettingsPart part);
  bool taskAvailable() const;
  std::wstring text(const wchar_t* key, const wchar_t* otherwise) const;
  std::wstring skinsFolder() const;
  void PopupPositionClicked(const std::wstring& name);
  void PlaceTextDisplay();
  void PlaceVolumeDisplay();
  void TestTextDisplay();
  void PreviewPopup();
  void PopupSkinListClick();
  void PopupUseSkinClick();
  void ChooseFont(std::size_t slot);
  void FilterArrowKeys(const wchar_t* name);
  void ApplyPopupControls(bool firstRun);

  TComponent& page_;
  TPageServices services_;
  TSettingsRecords& records_;
  bool revertingTaskBox_ = false;  // the task box is set back after a failure
};

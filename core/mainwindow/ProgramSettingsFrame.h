// The program page of the settings: start-up and tray, the keys' options, the lock
// keys' display, the process priority and the global hot keys, the language list,
// the settings' place and archive (SettingsTransferPage.h) and the key test
// (KeyTestList.h); SettingsPages.h keeps the options' rules.
//
// A page frame as PluginsFrame.h describes: its own .form, named "MainForm" so that
// its controls keep their language keys, made inside its sheet and given the
// program's services by one call, Use.
#pragma once
#include <memory>
#include <string>
#include <vector>

#include "controls/visual/TFlatComboBoxUnit.h"
#include "controls/visual/TFlatSpeedButtonUnit.h"
#include "core/mainwindow/KeyTestList.h"
#include "core/mainwindow/SettingsFrame.h"
#include "core/mainwindow/SettingsTransferPage.h"
#include "vcl/ComCtrls.h"
#include "vcl/Dialogs.h"
#include "vcl/Menus.h"

class TProgramSettingsFrame : public TSettingsFrame {
  QORN_CLASS(TProgramSettingsFrame, TSettingsFrame)
 public:
  explicit TProgramSettingsFrame(TComponent* AOwner);
  // The key test lists no key here any more.
  ~TProgramSettingsFrame() override;

  // Also ProgramFolder, SaveSettings, SettingsFolderMoved and AttachKeyTestList.
  void Use(const TPageServices& services) override;
  // The place of the settings shown too.
  void ApplyStoredSettings(bool firstRun) override;
  // The key test button names what a click will do.
  void ShowStateTexts() override;
  // The answer of AutorunTaskAvailable may have changed: the task box follows it.
  void AutorunTaskAvailabilityChanged();
  // The languages of the "lang" folder into LangList, each by its own name.
  void LoadLanguageList();
  // LangList shows the language (no item when its file is gone); nothing is loaded.
  void ShowLanguage(const std::wstring& name);
  // The window closes: an import under way ends first (SettingsTransferPage.h).
  void EndImport();
  TSettingsTransferPage& SettingsTransfer() { return *transfer_; }

  Flat::TFlatComboBox* LangList = nullptr;
  Flat::TFlatComboBox* CB_SettingsSave = nullptr;  // 0 the user's folder, 1 the program's
  Flat::TFlatSpeedButton* B_ie_settings = nullptr;
  TPopupMenu* ImpExpMenu = nullptr;
  TMenuItem* M_ExportSettings = nullptr;
  TMenuItem* M_ImportSettings = nullptr;
  TSaveDialog* ExportSettingsDialog = nullptr;
  TOpenDialog* ImportSettingsDialog = nullptr;
  TListView* testtable = nullptr;
  Flat::TFlatSpeedButton* FlatSpeedButton6 = nullptr;  // starts and stops the key test
  Flat::TFlatSpeedButton* B_Open_GlobalHotKeys = nullptr;
  Flat::TFlatSpeedButton* FlatSpeedButton7 = nullptr;  // "Update": the update page
  void LangListChange(TObject* Sender);
  void CB_SettingsSaveChange(TObject* Sender);
  void B_ie_settingsClick(TObject* Sender);
  void M_ExportSettingsClick(TObject* Sender);
  void M_ImportSettingsClick(TObject* Sender);
  void FlatSpeedButton6Click(TObject* Sender);
  void B_Open_GlobalHotKeysClick(TObject* Sender);
  void FlatSpeedButton7Click(TObject* Sender);

 private:
  static void Publish(TPublisher<TProgramSettingsFrame>& p);
  void makeTransfer();
  std::unique_ptr<TSettingsTransferPage> transfer_;
  std::unique_ptr<TKeyTestList> keyTestList_;
  std::vector<std::wstring> languageNames_;  // the file names behind LangList's lines
};

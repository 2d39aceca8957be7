// The main window (class "TMainForm", caption "Qorn"): its page control, the sheets
// and the page frames made in them, the close path and the private messages that
// other instances, plug-ins and the system send it. The program
// (core/program/QornProgram.h) makes its parts first (the settings, the key engine,
// the tray, autorun, the global hot keys, the update check, the monitor switch), then
// this window, which it hands them through the page services; the window asks them,
// and the program tells it what changed by the members below.
#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "controls/extended/VyTabs.h"
#include "core/mainwindow/AboutFrame.h"
#include "core/mainwindow/CloseSequence.h"
#include "core/mainwindow/DisplaySettingsFrame.h"
#include "core/mainwindow/IgnoredProgramsFrame.h"
#include "core/mainwindow/InputForm.h"
#include "core/mainwindow/KeysFrame.h"
#include "core/mainwindow/MainForm.h"
#include "core/mainwindow/PageServices.h"
#include "core/mainwindow/PluginsFrame.h"
#include "core/mainwindow/PopupSettingsFrame.h"
#include "core/mainwindow/ProgramSettingsFrame.h"
#include "core/settings/SettingsStore.h"
#include "vcl/Forms.h"

class TMainForm : public TForm, public IKeysPageWindow {
  QORN_CLASS(TMainForm, TForm)
 public:
  TMainForm(TComponent* AOwner, const TPageServices& services);
  ~TMainForm() override;

  // --- the pages: keys, settings (with its own page control) and about
  Vy::TVyPageControl* VyPageControl1 = nullptr;
  Vy::TVyTabSheet* TabSheet1 = nullptr;  // "Клавиши": the key list and the action pages
  Vy::TVyTabSheet* TabSheet2 = nullptr;  // "Настройки"
  Vy::TVyTabSheet* TabSheet3 = nullptr;  // "О программе ..."
  Vy::TVyPageControl* VyPageControl2 = nullptr;
  Vy::TVyTabSheet* TabSheet4 = nullptr;  // program options
  Vy::TVyTabSheet* TabSheet5 = nullptr;  // display options
  Vy::TVyTabSheet* TabSheet6 = nullptr;  // popup and skin options
  Vy::TVyTabSheet* TabSheet9 = nullptr;  // plug-ins
  Vy::TVyTabSheet* TabSheet7 = nullptr;  // ignored programs

  // --- the page frames, each made inside its sheet (which owns it)
  TKeysFrame* KeysFrame = nullptr;
  TProgramSettingsFrame* ProgramSettingsFrame = nullptr;
  TDisplaySettingsFrame* DisplaySettingsFrame = nullptr;
  TPopupSettingsFrame* PopupSettingsFrame = nullptr;
  TPluginsFrame* PluginsFrame = nullptr;
  TIgnoredProgramsFrame* IgnoredProgramsFrame = nullptr;
  TAboutFrame* AboutFrame = nullptr;

  // The key list's operations and the pages', as other windows and tests reach them.
  TKeyListPage& KeyListPage() { return KeysFrame->KeyListPage(); }
  TPageNavigator& Pages() { return KeysFrame->Pages(); }
  // The code of the open page (TKeysFrame::CurrentPage).
  std::uint8_t CurrentPage() const { return KeysFrame ? KeysFrame->CurrentPage : 0; }
  // Closes the open page; the selected binding's page shows again.
  void freecur() {
    if (KeysFrame) Pages().ClosePage();
  }

  // --- what the program tells the window
  // The stored settings applied at start and after an import: the pages show them,
  // and the language they name is loaded.
  void ShowStoredSettings(const TAppliedSettings& applied, const std::wstring& language);
  // The language changed: the list shows it, every window and page that exists is
  // worded again, the texts that show a state set again from it.
  void LanguageChanged(const std::wstring& name);
  void KeyPressesChanged();
  void EditListChanged();         // the key list's save button
  void LiveGlobalTableChanged();  // the table view
  void PluginsChanged();
  // The global hot keys dialog and the update page (page 102), over the dimmed window.
  void OpenGlobalHotKeys();
  void OpenUpdatePage();
  // The about page, in front.
  void ShowAboutPage() { VyPageControl1->SetActivePage(TabSheet3); }
  // Start-up is over: the hook is in and the bindings are loaded.
  void StartUpEnded() { startedUp_ = true; }
  // Called once the settings are loaded: a close request that came meanwhile
  // (refused then) is carried out now.
  void SettingsLoadingEnded();
  // The tray menu's Exit: the program ends whatever page is open (the page closes
  // first, as at any close).
  void Exit();

  // "MainForm", "InputForm", "DonateForm", "SettingsHKForm", "UpdateForm" (while it
  // shows), "Groups" (the group bar's items), or '' (the open page: the profile page
  // while it shows, else the open action page); any other name does nothing.
  void TranslateComponents(const std::wstring& formName);

  // --- the keys page's window (KeysPageWindow.h)
  TInputForm& InputDialog() override { return *inputForm_; }
  // The key capture dialog over this window, dimmed while it is open, in one of its
  // modes (TInputForm::Showing); the dialog's modal result.
  TModalResult ShowInputForm(std::uint8_t mode) override;
  // A page made inside the window, scaled on a screen of large fonts as the window is.
  void ScaleToScreen(TControl& page) override;

  // --- event handlers
  void FormCreate(TObject* Sender);
  void FormShow(TObject* Sender);
  void FormDestroy(TObject* Sender);
  void FormCloseQuery(TObject* Sender, bool& CanClose);
  void VyPageControl1Change(TObject* Sender);
  void VyPageControl2Change(TObject* Sender);

  // --- message handlers
  void WMRestoreMain(TMessage& m);
  void WMPluginKey(TMessage& m);
  void WMGetKeyCallback(TMessage& m);
  void WMPowerBroadcast(TMessage& m);
  void WMWtsSessionChange(TMessage& m);
  void WMSysCommand(TMessage& m);
  void WMTrayStart(TMessage& m);
  void WMQueryEndSession(TMessage& m);

 private:
  static void Publish(TPublisher<TMainForm>& p);

  // The three settings pages, in the order of their sheets.
  std::vector<TSettingsFrame*> settingsFrames() const;
  void makePages();
  void applyLanguageTexts();
  void tearDown();
  void closeInputForm();

  const TPageServices& services_;
  std::unique_ptr<TInputForm> inputForm_;
  int screenDpi_ = 96;
  bool sessionNotifyRegistered_ = false;
  bool tornDown_ = false;
  bool startedUp_ = false;
  bool updatePageBusy_ = false;
  // What the close asks of the window, and the close itself.
  class TCloseSteps;
  std::unique_ptr<TCloseSteps> closeSteps_;
  std::unique_ptr<TCloseSequence> close_;
};

// The one main window of the program.
inline TMainForm* MainForm = nullptr;

// Opens a topic ("about", "using") of the program's help file.
bool ShowHelpTopic(const std::wstring& topic);

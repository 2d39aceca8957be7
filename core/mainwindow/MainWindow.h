// The main window (class "TMainForm", caption "Qorn"): the form of the program
// (core/program/QornProgram.h), which owns the settings, the profiles, the language,
// the plug-in host, the named timers and the key engine. The window keeps its
// controls, their handlers and its page objects (the page frames, settings, tray),
// answers the private messages that other instances, plug-ins and components send
// it, and has the program save everything when it closes.
#pragma once
#include <atomic>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "core/mainwindow/AboutFrame.h"
#include "core/keys/BindingAccess.h"
#include "model/ExtSettings.h"
#include "core/language/Language.h"
#include "core/mainwindow/Autorun.h"
#include "core/mainwindow/GlobalHotKeys.h"
#include "core/mainwindow/IgnoredProgramsFrame.h"
#include "controls/extended/VyButton.h"
#include "core/mainwindow/InputForm.h"
#include "core/mainwindow/KeysFrame.h"
#include "core/mainwindow/PluginsFrame.h"
#include "core/mainwindow/MainForm.h"
#include "core/mainwindow/MainTray.h"
#include "core/mainwindow/DisplaySettingsFrame.h"
#include "core/mainwindow/PopupSettingsFrame.h"
#include "core/mainwindow/ProgramSettingsFrame.h"
#include "core/mainwindow/UpdateCheck.h"
#include "controls/visual/TFlatComboBoxUnit.h"
#include "controls/extended/VyGroupBar.h"
#include "controls/extended/VyLstBox.h"
#include "controls/extended/VyTabs.h"
#include "controls/visual/TFlatButtonUnit.h"
#include "controls/visual/TFlatCheckBoxUnit.h"
#include "controls/visual/TFlatPanelUnit.h"
#include "controls/visual/TFlatSpeedButtonUnit.h"
#include "vcl/ComCtrls.h"
#include "vcl/ExtCtrls.h"
#include "core/plugins/PluginHost.h"
#include "core/program/QornProgram.h"
#include "core/settings/Profiles.h"
#include "core/settings/SettingsReporter.h"
#include "core/settings/SettingsStore.h"
#include "services/CoolTrayIcon.h"
#include "vcl/Forms.h"
#include "vcl/Menus.h"
#include "vcl/StdCtrls.h"
#include "vcl/Timer.h"

class TMainForm : public TForm, public IKeysPageWindow {
  QORN_CLASS(TMainForm, TForm)
 public:
  TMainForm(TComponent* AOwner, TQornProgram& program);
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

  // --- the keys page, made inside TabSheet1 (which owns it)
  TKeysFrame* KeysFrame = nullptr;
  // The key list's operations and the pages', as other windows and tests reach them.
  void keysClick(TObject* Sender) {
    if (KeysFrame) KeysFrame->keysClick(Sender);
  }
  void MainProcAdd() { KeyListPage().Add(); }
  void MAinProcDel() { KeyListPage().Delete(); }
  void MainProcEdit() { KeyListPage().Edit(); }
  void MainProcProfile() { Pages().OpenProfilePage(); }
  void MainProcList() { KeyListPage().ShowTable(KeysFrame->MainActnList->Tag() == 1); }
  void MainProcSave() { KeyListPage().Save(); }
  // Closes the open page; the selected binding's page shows again.
  void freecur() {
    if (KeysFrame) Pages().ClosePage();
  }
  void SetSelection(int Group, int Item) { Pages().SetSelection(Group, Item); }
  // The code of the open page (TKeysFrame::CurrentPage).
  std::uint8_t CurrentPage() const { return KeysFrame ? KeysFrame->CurrentPage : 0; }
  TKeyListPage& KeyListPage() { return KeysFrame->KeyListPage(); }
  TPageNavigator& Pages() { return KeysFrame->Pages(); }

  // --- the settings pages
  // The program, displays and popup pages, made inside TabSheet4, 5 and 6 (which own them).
  TProgramSettingsFrame* ProgramSettingsFrame = nullptr;
  TDisplaySettingsFrame* DisplaySettingsFrame = nullptr;
  TPopupSettingsFrame* PopupSettingsFrame = nullptr;
  TGlobalHotKeys& GlobalHotKeys() { return *hotKeys_; }
  TAutorun& Autorun() { return *autorun_; }

  // The plug-ins page, made inside TabSheet9 (which owns it).
  TPluginsFrame* PluginsFrame = nullptr;

 private:
  class TSettingsPagesHost;
  // The three of them, in the order of their sheets.
  std::vector<TSettingsFrame*> settingsFrames() const;
  void makeSettingsFrames();
  // A first run's choosers take the tray's menu away while they are open.
  void WithoutTrayMenu(const std::function<void()>& step);
  // What start-up applies of the stored settings, again after an import.
  void applyStoredSettings();
  // After an import: the settings, profiles and bindings read again, and applied.
  void reloadSettings();
  // LangList shows the language and it is loaded.
  void selectLanguage(const std::wstring& name);
  // The global hot keys dialog over the dimmed window.
  void openGlobalHotKeys();
  // "Update": the update window as page 102, over the dimmed window.
  void openUpdatePage();
  std::unique_ptr<TSettingsPagesHost> settingsPagesHost_;

 public:

  // The ignored programs page, made inside TabSheet7 (which owns it).
  TIgnoredProgramsFrame* IgnoredProgramsFrame = nullptr;

  // The about page, made inside TabSheet3 (which owns it).
  TAboutFrame* AboutFrame = nullptr;

  // --- components of the form resource
  TTimer* RepeatTimer = nullptr;     // the key engine's auto-repeat
  TTimer* TimerMonOff = nullptr;     // keeps the monitor off (power action)
  TTimer* TimerSetActive = nullptr;  // keeps the system awake meanwhile
  TTimer* LngCkTimer = nullptr;      // enabled by the keyboard-layout action; its tick does nothing
  TCoolTrayIcon* tray = nullptr;
  TPopupMenu* TrayMenu = nullptr;
  TCustomImageList* TrayIconPngImageList = nullptr;  // the 16 tray pictures
  TCustomImageList* TrayMenuPngImageList = nullptr;
  TTimer* Timer_TrayIconChanger = nullptr;  // the normal picture back after a lock change
  TMenuItem* N10 = nullptr;                 // the global profiles
  TMenuItem* N11 = nullptr;                 // off / on
  TMenuItem* N17 = nullptr;                 // check for updates

  // --- event handlers
  void FormCreate(TObject* Sender);
  void FormShow(TObject* Sender);
  void FormDestroy(TObject* Sender);
  void FormCloseQuery(TObject* Sender, bool& CanClose);
  void TimerMonOffTimer(TObject* Sender);
  void TimerSetActiveTimer(TObject* Sender);
  void LngCkTimerTimer(TObject* Sender);
  void trayStartup(TObject* Sender, bool& ShowMainForm);
  void trayDblClick(TObject* Sender);
  void trayMouseMove(TObject* Sender, TShiftState Shift, int X, int Y);
  void TrayMenuPopup(TObject* Sender);
  void N8Click(TObject* Sender);
  void N11Click(TObject* Sender);
  void N5Click(TObject* Sender);
  void N17Click(TObject* Sender);
  // The manual and the daily update checks (the window's own or a test's services).
  TUpdateCheck& UpdateCheck() { return *updateCheck_; }
  TUpdateForm::TServices UpdateServices();
  // Where the checks ask: read from "update.url" at start (tests name their own service).
  std::string UpdateServiceAddress;
  void Timer_TrayIconChangerTimer(TObject* Sender);
  void VyPageControl1Change(TObject* Sender);
  void VyPageControl2Change(TObject* Sender);

  // --- the tray (see MainTray.h)
  void onoff();
  bool ProgramOn() const { return !tray_ || tray_->ProgramOn(); }
  // 1 next, -1 previous global profile.
  void ActivateNextPrevProfile(int Direction);
  void IndicateInTrayIcon(const std::string& Name, int Interval);
  void AddTrayCSNIcons(const std::string& Name);
  int GetTrayPngIndexByName(const std::string& Name) const;

  // --- the program that owns this window; the pages take its parts by their services
  TQornProgram& Program() { return program_; }
  TInputForm& InputDialog() override { return *inputForm_; }

  // The key capture dialog over this window, dimmed while it is open, in one of its
  // modes (TInputForm::Showing); the dialog's modal result.
  TModalResult ShowInputForm(std::uint8_t mode) override;
  // The key for a new binding, captured through the dialog's key page; nothing when
  // the user cancelled (Esc, the close box) or the window closed meanwhile.
  std::optional<TKeyEvent> CaptureNewKey() { return KeyListPage().CaptureNewKey(); }
  // A page made inside the window, scaled on a screen of large fonts as the window is.
  void ScaleToScreen(TControl& page) override;
  // Where each action family's executor is Set (a family without one runs nothing).
  TActionExecutors& Executors;

  std::wstring GetLngString(const std::wstring& key, const std::wstring& defaultText = {}) const;
  std::wstring GetLngMessage(const std::wstring& name) const;
  bool IsRusLang() const;
  // "MainForm", "InputForm", "DonateForm", "SettingsHKForm", "UpdateForm" (while it
  // shows), "Groups" (the group bar's items), or '' (the open page: the profile page
  // while it shows, else the open action page); any other name does nothing.
  void TranslateComponents(const std::wstring& formName);
  // Loads the language, stores its name in the settings and translates every window
  // and page that exists, the texts that show a state set again from it; false
  // (nothing changes) when its file is missing or empty.
  bool SetLanguage(const std::wstring& name);

  // Empties the binding tables and loads the active global profile into the live
  // global table and the edit list.
  void LoadKeys() { program_.LoadKeys(); }
  // Called once the settings are loaded: a close request that came meanwhile
  // (refused then) is carried out now.
  void SettingsLoadingEnded();
  // Kind 1 "Unable to set hook", kind 2 "Can`t load plugin" (or text, which
  // starts with it and says more); other kinds nothing.
  void ErrorMsg(int kind, const std::wstring& text = {});

  // The power action keeps the monitor off with TimerMonOff; a lock, an unlock or
  // a resume switches it back on. On comes in steps a tenth of a second apart
  // (the mouse at once, the execution state, then the monitor), on the main loop;
  // atOnce takes them all now (the program ends).
  bool MonitorIsOff = false;
  void SwitchMonitorOff();
  // then runs once the monitor is on.
  void SwitchMonitorOn(bool atOnce = false, std::function<void()> then = {});

  // Start-up facts other parts read (the folders are the program's).
  std::filesystem::path& ProgramFolder;
  std::filesystem::path& PluginFolder;
  std::filesystem::path& SkinFolder;
  bool LargeFonts = false;
  int ScreenDpi = 96;
  bool SessionNotifyRegistered = false;

  // --- message handlers
  void WMRestoreMain(TMessage& m);
  void WMPluginKey(TMessage& m);
  void WMGetKeyCallback(TMessage& m);
  void WMPowerBroadcast(TMessage& m);
  void WMWtsSessionChange(TMessage& m);
  void WMSysCommand(TMessage& m);
  void WMTrayStart(TMessage& m);

 private:
  static void Publish(TPublisher<TMainForm>& p);

  class TMonitorSwitch;
  void makeTray();
  void applyLanguageTexts();
  void tearDown();
  void closeInputForm();

  TQornProgram& program_;
  std::unique_ptr<TMonitorSwitch> monitorSwitch_;  // the power action's hold on the monitor timers
  std::unique_ptr<TTimer> monitorOnStep_;  // the steps of SwitchMonitorOn
  int monitorOnSteps_ = 0;                 // steps still to come
  std::vector<std::function<void()>> monitorOnThen_;  // to run once it is on
  void monitorOnStep(TObject* Sender);
  std::unique_ptr<TInputForm> inputForm_;
  std::unique_ptr<TMainTray> tray_;
  bool tornDown_ = false;
  // Start-up is over: the hook is in and the bindings are loaded.
  bool startedUp_ = false;
  bool closeRequestedWhileLoading_ = false;
  int rememberedWidth_ = 0;
  int rememberedHeight_ = 0;
  std::unique_ptr<TGlobalHotKeys> hotKeys_;
  std::unique_ptr<TAutorun> autorun_;
  std::unique_ptr<TUpdateCheck> updateCheck_;
  bool updatePageBusy_ = false;
};

// The one main window of the program.
inline TMainForm* MainForm = nullptr;

// Opens a topic ("about", "using") of the program's help file.
bool ShowHelpTopic(const std::wstring& topic);

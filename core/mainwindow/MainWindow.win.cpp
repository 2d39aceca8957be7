#include "core/mainwindow/MainWindow.h"

#include <shellapi.h>
#include <wtsapi32.h>

#include <algorithm>
#include <array>
#include <cwctype>

#include "controls/visual/TFlatColorComboBoxUnit.h"
#include "core/mainwindow/DonateForm.h"
#include "displays/DimmingOverlay.h"
#include "core/language/DialogTexts.h"
#include "core/language/FirstRunLanguage.h"
#include "core/language/LngSelectForm.h"
#include "core/language/LanguageTranslate.h"
#include "core/plugins/PluginSelectForm.h"
#include "core/settings/SettingsClose.h"
#include "core/settings/SettingsFolder.h"
#include "core/mainwindow/SettingsHKForm.h"
#include "core/mainwindow/SettingsPagesHost.h"
#include "core/mainwindow/TrayPictures.h"
#include "core/utils/ProgramRestart.h"
#include "core/utils/SystemPower.h"
#include "core/utils/myUtils.h"
#include "vcl/ChmHelpViewer.h"
#include "vcl/ScopeGuards.h"
#include "vcl/Trace.h"
#include "core/settings/SafeFile.h"
#include "actions/ActionCatalog.h"
#include "core/mainwindow/ActionPages.h"
#include "services/AudioMixer.h"
#include "vcl/Clock.h"
#include "vcl/ScopeGuards.h"
#include "tenvora/Tenvora.h"

// The power action switches the monitor with this window's timers.
class TMainForm::TMonitorSwitch final : public Actions::IMonitorSwitch {
 public:
  explicit TMonitorSwitch(TMainForm& form) : form_(form) {}
  bool MonitorIsOff() const override { return form_.MonitorIsOff; }
  void SwitchMonitorOff() override { form_.SwitchMonitorOff(); }
  void SwitchMonitorOn(std::function<void()> then) override { form_.SwitchMonitorOn(false, std::move(then)); }

 private:
  TMainForm& form_;
};

// What the settings pages reach of this window: the tray, the autorun entries, the
// language path and the dialogs over the dimmed window.
class TMainForm::TSettingsPagesHost final : public ISettingsPagesHost {
 public:
  explicit TSettingsPagesHost(TMainForm& form) : form_(form) {}
  void LockDisplayChanged() override {
    if (form_.tray_) form_.tray_->LockDisplayChanged();
  }
  void AutorunChanged(bool autorun, bool logonTask) override {
    if (form_.autorun_) form_.autorun_->ApplyRunValue(autorun, logonTask);
  }
  bool AutorunTaskChanged(bool build) override {
    if (!form_.autorun_) return false;
    return build ? form_.autorun_->BuildLogonTask() : form_.autorun_->RemoveLogonTask();
  }
  bool AutorunTaskAvailable() override { return form_.autorun_ && form_.autorun_->SchedulerAvailable(); }
  bool SetLanguage(const std::wstring& name) override { return form_.SetLanguage(name); }
  void ReloadSettings() override { form_.reloadSettings(); }
  void OpenGlobalHotKeys() override { form_.openGlobalHotKeys(); }
  void OpenUpdatePage() override { form_.openUpdatePage(); }

 private:
  TMainForm& form_;
};

// --- the form

void TMainForm::Publish(TPublisher<TMainForm>& p) {
  p.Message(WM_SYSCOMMAND, &TMainForm::WMSysCommand);
  p.Field(L"VyPageControl1", &TMainForm::VyPageControl1);
  p.Field(L"TabSheet1", &TMainForm::TabSheet1);
  p.Field(L"TabSheet2", &TMainForm::TabSheet2);
  p.Field(L"TabSheet3", &TMainForm::TabSheet3);
  p.Field(L"VyPageControl2", &TMainForm::VyPageControl2);
  p.Field(L"TabSheet4", &TMainForm::TabSheet4);
  p.Field(L"TabSheet5", &TMainForm::TabSheet5);
  p.Field(L"TabSheet6", &TMainForm::TabSheet6);
  p.Field(L"TabSheet9", &TMainForm::TabSheet9);
  p.Field(L"TabSheet7", &TMainForm::TabSheet7);
  p.Handler(L"VyPageControl1Change", &TMainForm::VyPageControl1Change);
  p.Handler(L"VyPageControl2Change", &TMainForm::VyPageControl2Change);


  p.Field(L"RepeatTimer", &TMainForm::RepeatTimer);
  p.Field(L"TimerMonOff", &TMainForm::TimerMonOff);
  p.Field(L"TimerSetActive", &TMainForm::TimerSetActive);
  p.Field(L"LngCkTimer", &TMainForm::LngCkTimer);
  p.Field(L"tray", &TMainForm::tray);
  p.Field(L"TrayMenu", &TMainForm::TrayMenu);
  p.Field(L"TrayIconPngImageList", &TMainForm::TrayIconPngImageList);
  p.Field(L"TrayMenuPngImageList", &TMainForm::TrayMenuPngImageList);
  p.Field(L"Timer_TrayIconChanger", &TMainForm::Timer_TrayIconChanger);
  p.Field(L"N10", &TMainForm::N10);
  p.Field(L"N11", &TMainForm::N11);
  p.Field(L"N17", &TMainForm::N17);
  p.Handler(L"N17Click", &TMainForm::N17Click);
  p.Handler(L"FormCreate", &TMainForm::FormCreate);
  p.Handler(L"FormShow", &TMainForm::FormShow);
  p.Handler(L"FormDestroy", &TMainForm::FormDestroy);
  p.Handler(L"FormCloseQuery", &TMainForm::FormCloseQuery);
  p.Handler(L"TimerMonOffTimer", &TMainForm::TimerMonOffTimer);
  p.Handler(L"TimerSetActiveTimer", &TMainForm::TimerSetActiveTimer);
  p.Handler(L"LngCkTimerTimer", &TMainForm::LngCkTimerTimer);
  p.Handler(L"trayStartup", &TMainForm::trayStartup);
  p.Handler(L"trayDblClick", &TMainForm::trayDblClick);
  p.Handler(L"trayMouseMove", &TMainForm::trayMouseMove);
  p.Handler(L"TrayMenuPopup", &TMainForm::TrayMenuPopup);
  p.Handler(L"N8Click", &TMainForm::N8Click);
  p.Handler(L"N11Click", &TMainForm::N11Click);
  p.Handler(L"N5Click", &TMainForm::N5Click);
  p.Handler(L"Timer_TrayIconChangerTimer", &TMainForm::Timer_TrayIconChangerTimer);
  p.Message(WM_RESTOREMAIN, &TMainForm::WMRestoreMain);
  p.Message(WM_PLUGINKEY, &TMainForm::WMPluginKey);
  p.Message(WM_GETKEYCALLBACK, &TMainForm::WMGetKeyCallback);
  p.Message(WM_POWERBROADCAST, &TMainForm::WMPowerBroadcast);
  p.Message(WM_WTSSESSION_CHANGE, &TMainForm::WMWtsSessionChange);
  p.Message(WM_TRAYSTART, &TMainForm::WMTrayStart);
}


TMainForm::TMainForm(TComponent* AOwner, TQornProgram& program)
    : TForm(AOwner),
      Executors(program.Executors()),
      ProgramFolder(program.ProgramFolder),
      PluginFolder(program.PluginFolder),
      SkinFolder(program.SkinFolder),
      program_(program) {}

TMainForm::~TMainForm() { tearDown(); }

void TMainForm::FirstStartChooser(const std::function<void()>& step) {
  TPopupMenu* trayMenu = tray->GetPopupMenu();
  tray->SetPopupMenu(nullptr);
  firstStartChooserOpen_ = true;
  TOnExit reattach([this, trayMenu] {
    firstStartChooserOpen_ = false;
    tray->SetPopupMenu(trayMenu);
  });
  step();
}

void TMainForm::FormCreate(TObject*) {
  MainForm = this;
  // Plug-ins and other instances find the window by class and caption even while
  // it is hidden at start.
  HandleNeeded();
  const HWND window = GetHandle();
  // Every page, the action pages in the keys page's panel above all, is laid out for
  // the designed size: the window grows, never shrinks below it.
  GetConstraints()->SetMinWidth(GetWidth());
  GetConstraints()->SetMinHeight(GetHeight());

  // Session notices (lock, unlock, console connect and disconnect).
  SessionNotifyRegistered = WTSRegisterSessionNotification(window, NOTIFY_FOR_THIS_SESSION) != FALSE;

  // The settings again, the language, the action families and the key engine.
  TQornProgram::TWindowHooks hooks;
  hooks.KeyPressTextChanged = [this](const std::wstring& text) {
    // Every key-up changes it: a hidden window is not redrawn for each (a call to
    // the system per key), it takes the text when it shows.
    if (AboutFrame && IsWindowVisible(WindowHandle())) AboutFrame->ShowKeyPresses();
  };
  hooks.ExtSettingChanged = [this] {
    if (KeysFrame) KeyListPage().EnableSaveButton();
  };
  hooks.LiveGlobalTableChanged = [this] {
    if (KeysFrame) KeyListPage().RefreshTableIfShown();
  };
  hooks.ProgramOn = [this] { return ProgramOn(); };
  hooks.TrayIndicator = [this](const std::string& name, int ms) { IndicateInTrayIcon(name, ms); };
  hooks.ShowDonation = [] {
    if (DonateForm) DonateForm->ShowWnd();
  };
  monitorSwitch_ = std::make_unique<TMonitorSwitch>(*this);
  hooks.Monitor = monitorSwitch_.get();
  settingsPagesHost_ = std::make_unique<TSettingsPagesHost>(*this);
  hooks.SettingsPages = settingsPagesHost_.get();
  program_.Start(window, *RepeatTimer, std::move(hooks));
  TAutorun::RemoveOldAutorunValues();
  Application->HelpFile = (ProgramFolder / L"Help_ru.chm").wstring();
  // F1 opens the keyword of the control under it in the help's index.
  Application->HelpKeywordHandler = [](const std::wstring& keyword) { return HelpManager().ShowKeyword(keyword); };
  InstallChmHelpViewer();
  HelpManager().Handle = window;

  // Screen scale, version label.
  if (const int dpi = GetSystemFontSize(); dpi != 96) {
    LargeFonts = true;
    ScreenDpi = dpi;
  }

  // The window's own parts: the capture dialog, the key list and the pages.
  inputForm_.reset(CreateForm<TInputForm>(nullptr));
  inputForm_->Language = &program_.Language();
  program_.AttachCaptureDialog(inputForm_.get());
  KeysFrame = CreateFrame<TKeysFrame>(TabSheet1);
  KeysFrame->SetParent(TabSheet1);
  KeysFrame->SetAlign(alClient);
  KeysFrame->Attach(*this);
  KeysFrame->Use(program_.PageServices());
  program_.AttachKeyList(KeyListPage());
  makeTray();
  // Before the settings pages, whose autorun boxes use it; its scheduler is ready once
  // the window has shown them.
  autorun_ = std::make_unique<TAutorun>(Application->GetExeName(), SystemTaskScheduler(), [](const std::wstring& text) {
    ShowMessage(text);
  });
  autorun_->Texts = &program_.Language();
  autorun_->RemovalPendingFile = std::filesystem::path(SettingsFolder) / L"autorun-task.remove";
  // A task switched off while the scheduler did not answer: removed as soon as it does.
  if (autorun_->RemovalLeft()) autorun_->Activate();
  makeSettingsFrames();
  autorun_->OnReady = [this] { ProgramSettingsFrame->AutorunTaskAvailabilityChanged(); };
  hotKeys_ = std::make_unique<TGlobalHotKeys>(
      HotKeySettings, TGlobalHotKeys::TActions{[this] { onoff(); }, [this](int d) { ActivateNextPrevProfile(d); }});
  program_.MakePlugins([this](int kind, const std::wstring& text) { ErrorMsg(kind, text); },
                       [this] {
                         if (PluginsFrame) PluginsFrame->Refresh();
                       });
  PluginsFrame = CreateFrame<TPluginsFrame>(TabSheet9);
  PluginsFrame->SetParent(TabSheet9);
  PluginsFrame->SetAlign(alClient);
  PluginsFrame->Use(program_.PageServices());
  IgnoredProgramsFrame = CreateFrame<TIgnoredProgramsFrame>(TabSheet7);
  IgnoredProgramsFrame->SetParent(TabSheet7);
  IgnoredProgramsFrame->SetAlign(alClient);
  IgnoredProgramsFrame->Use(program_.PageServices());
  AboutFrame = CreateFrame<TAboutFrame>(TabSheet3);
  AboutFrame->SetParent(TabSheet3);
  AboutFrame->SetAlign(alClient);
  AboutFrame->Use(program_.PageServices());
  UpdateServiceAddress = UpdateServiceAddressIn(ProgramFolder);
  TUpdateCheck::THooks updateHooks;
  updateHooks.Services = [this] { return UpdateServices(); };
  updateHooks.IsGameMode = [this] { return program_.HasEngine() && program_.Engine().isgamemode(); };
  updateHooks.MainWindow = [this] { return this; };
  updateHooks.BringMainWindowForward = [this] {
    Application->Restore();
    SetWindowState(wsNormal);
    Show();
    SetForegroundWindow(GetHandle());
    tray->ShowApplicationButton();
  };
  updateCheck_ = std::make_unique<TUpdateCheck>(program_.Timers(), std::move(updateHooks));

  // The keyboard hook.
  program_.InstallHook();
  if (!program_.HookInstalled()) ErrorMsg(1);

  // Bindings, then the settings into the window (the language with them).
  LoadKeys();
  applyStoredSettings();
  if (firstStartEnded_) return;
  if (MainSettings.optchecknewver == 1) updateCheck_->Arm();

  // Plug-ins; a first run offers them (with the tray's menu away meanwhile).
  program_.Plugins().loadpluginslist();
  if (program_.FirstRun)
    FirstStartChooser([&] { ChooseFirstRunPlugins(program_.Plugins(), program_.UiLanguageIsRussianFamily, IsRusLang()); });
  if (firstStartEnded_) return;

  // A first run shows the window, whatever the start-hidden option says (and its
  // help topic "using" to a user who reads the help's language: it is written in
  // Russian only); otherwise the window starts hidden when asked to, and a second
  // start brings it back.
  if (program_.FirstRun) {
    Application->ShowMainForm = true;
    tray->ShowApplicationButton();
    if (IsRusLang()) ShowHelpTopic(L"using");
  }
  // The shell is asked to change our icons once start-up is over: a call to it
  // waits for its answer, and meanwhile messages sent to us would be handled
  // while we are only half made.
  PostMessageW(window, WM_TRAYSTART, 0, 0);
  startedUp_ = true;
}

// --- the tray

void TMainForm::makeTray() {
  TMainTray::TParts parts{*tray, *TrayIconPngImageList, *Timer_TrayIconChanger, *N10, *N11, GetHandle()};
  TMainTray::THooks hooks;
  hooks.LockState = [this] { return program_.Engine().GetCSNstate(); };
  hooks.Profiles = [this]() -> const TProfileTable& { return program_.ProfileStore().Table(); };
  hooks.ActiveGlobalProfile = [] { return ProfileState.ActiveGlobalProfile; };
  hooks.LoadGlobalProfile = [this](const std::string& name) { program_.LoadLiveGlobalProfile(name); };
  hooks.ShowPopup = [this](const std::wstring& caption, const std::wstring& position, const std::wstring& body) {
    program_.Displays().ShowPopup(caption, position, L"", body, 0, 0, 0);
  };
  hooks.SwitchKeys = [this](bool) { program_.ApplyKeyHandling(); };
  hooks.Text = [this](const std::string& key, const std::wstring& otherwise) {
    return GetLngString(AnsiToString(key), otherwise);
  };
  tray_ = std::make_unique<TMainTray>(parts, std::move(hooks));
}

// Runs while the form is read, before FormCreate: the settings are read by then.
void TMainForm::trayStartup(TObject*, bool& ShowMainForm) {
  ShowMainForm = MainSettings.opttray != 1;
  rememberedHeight_ = GetHeight();
  rememberedWidth_ = GetWidth();
  tray->SetIconVisible(MainSettings.optnotrayicon != 1);
}

void TMainForm::trayDblClick(TObject*) {
  if (rememberedWidth_ > 0 && rememberedHeight_ > 0) SetBounds(GetLeft(), GetTop(), rememberedWidth_, rememberedHeight_);
  tray->RestoreMainForm();
  tray->ShowApplicationButton();
}

void TMainForm::trayMouseMove(TObject*, TShiftState, int, int) {
  if (tray_ && AboutFrame) tray_->RefreshHint(AboutFrame->VyLabel4->GetCaption(), program_.KeyPressText());
}

void TMainForm::TrayMenuPopup(TObject*) {
  if (tray_) tray_->FillProfileMenu();
}

void TMainForm::N8Click(TObject* Sender) {
  trayDblClick(Sender);
  VyPageControl1->SetActivePage(TabSheet3);
}

void TMainForm::VyPageControl1Change(TObject*) {
  // The focus goes to the chosen page itself, never to a control the user did not pick.
  if (auto* page = VyPageControl1->GetActivePage(); page && page->CanFocus()) page->SetFocus();
}

void TMainForm::VyPageControl2Change(TObject*) {
  const int page = VyPageControl2->GetActivePageIndex();
  if (page == 2 && PopupSettingsFrame) PopupSettingsFrame->Shown();
  if (page == 3 && TabSheet9->CanFocus()) TabSheet9->SetFocus();
  if (page == 4) IgnoredProgramsFrame->Shown();
}

void TMainForm::N11Click(TObject*) { onoff(); }

void TMainForm::openGlobalHotKeys() {
  if (!SettingsHKForm || !hotKeys_) return;
  SettingsHKForm->Use(*hotKeys_, &program_.Language());
  SettingsHKForm->PlaceOver(*this);
  ShowFogged(SettingsHKForm, this, true, clBlack, 50, 200);
}

void TMainForm::N5Click(TObject*) { Close(); }

void TMainForm::N17Click(TObject*) {
  if (updateCheck_) updateCheck_->N17Click();
}

void TMainForm::openUpdatePage() {
  if (updatePageBusy_ || !updateCheck_) return;
  updatePageBusy_ = true;
  const TOnExit notBusy([this] { updatePageBusy_ = false; });
  freecur();
  KeysFrame->CurrentPage = UpdatePageCode;
  updateCheck_->ShowUpdatePage();
  freecur();
}

TUpdateForm::TServices TMainForm::UpdateServices() {
  TUpdateForm::TServices services;
  services.ServiceAddress = UpdateServiceAddress;
  services.Query.InstallationId = StringSettings.InstallationId.str();
  services.Query.LanguageName = StringSettings.LanguageName.str();
  if (const TWinVersionInfo version = QueryWinVersion(); version.nt) {
    services.Query.WindowsMajor = static_cast<int>(version.major);
    services.Query.WindowsMinor = static_cast<int>(version.minor);
  }
  services.Query.Is64BitWindows = Is64BitWindows();
  services.SettingsFolder = SettingsFolder;
  services.ProgramFolder = ProgramFolder;
  services.Language = program_.HasLanguage() ? &program_.Language() : nullptr;
  services.RunUpdater = [](const std::wstring& program, const std::wstring& parameters) {
    return reinterpret_cast<INT_PTR>(ShellExecuteW(nullptr, L"open", program.c_str(), parameters.c_str(), nullptr,
                                                   SW_SHOWNORMAL)) > 32;
  };
  // Posted: the update window's own handler is still running.
  services.CloseProgram = [this] { PostMessageW(GetHandle(), WM_CLOSE, 0, 0); };
  return services;
}

void TMainForm::Timer_TrayIconChangerTimer(TObject*) {
  if (tray_) tray_->ChangerTick();
}

void TMainForm::onoff() {
  if (tray_) tray_->OnOff();
}

void TMainForm::ActivateNextPrevProfile(int Direction) {
  if (tray_) tray_->ActivateNextPrevProfile(Direction);
}

void TMainForm::IndicateInTrayIcon(const std::string& Name, int Interval) {
  if (tray_) tray_->IndicateInTrayIcon(Name, Interval);
}

void TMainForm::AddTrayCSNIcons(const std::string& Name) {
  if (tray_) tray_->AddTrayCSNIcons(Name);
}

int TMainForm::GetTrayPngIndexByName(const std::string& Name) const { return TrayPictureIndex(Name); }

std::wstring TMainForm::GetLngString(const std::wstring& key, const std::wstring& defaultText) const {
  return program_.HasLanguage() ? program_.Language().GetLngString(std::wstring_view(key), defaultText) : defaultText;
}

std::wstring TMainForm::GetLngMessage(const std::wstring& name) const {
  return program_.HasLanguage() ? program_.Language().GetLngMessage(name) : std::wstring();
}

bool TMainForm::IsRusLang() const { return program_.HasLanguage() && program_.Language().IsRusLang(); }

void TMainForm::TranslateComponents(const std::wstring& formName) {
  if (!program_.HasLanguage()) return;
  if (formName == L"Groups" || formName.empty()) {
    if (!KeysFrame) return;
    if (formName.empty()) return Pages().TranslateOpenPage();
    return Pages().TranslateGroupBar();
  }
  TForm* form = nullptr;
  if (formName == L"MainForm") form = this;
  if (formName == L"InputForm") form = inputForm_.get();
  if (formName == L"DonateForm") form = DonateForm;
  if (formName == L"SettingsHKForm") form = SettingsHKForm;
  if (formName == L"UpdateForm") form = UpdateFormShowing;
  if (form) ::TranslateComponents(program_.Language(), *form);
}

bool TMainForm::SetLanguage(const std::wstring& name) {
  if (!program_.HasLanguage() || !program_.Language().SetLanguage(name)) return false;
  StringSettings.LanguageName = StringToAnsi(name).substr(0, 255);
  if (ProgramSettingsFrame) ProgramSettingsFrame->ShowLanguage(name);  // the list follows
  applyLanguageTexts();
  return true;
}

// Every window and page that exists, then the texts that show a state (they were
// just given their resting captions).
void TMainForm::applyLanguageTexts() {
  TranslateComponents(L"MainForm");
  std::vector<TFrame*> pages{PluginsFrame, IgnoredProgramsFrame, AboutFrame};
  for (TSettingsFrame* page : settingsFrames()) pages.push_back(page);
  for (TFrame* page : pages)
    if (page) ::TranslateComponents(program_.Language(), *page);
  if (tray_) tray_->ShowOnOffState();
  for (TSettingsFrame* page : settingsFrames()) page->ShowStateTexts();
  ApplyDialogTexts(program_.Language());
  // The colour lists name their colours in the language too (one set for all of them).
  std::vector<std::wstring> colours;
  for (const wchar_t* name : {L"Black", L"Maroon", L"Green", L"Olive", L"Navy", L"Purple", L"Teal", L"Gray", L"Silver",
                              L"Red", L"Lime", L"Yellow", L"Blue", L"Fuchsia", L"Aqua", L"White", L"Other"})
    colours.push_back(GetLngString(std::wstring(L"Str.Color") + name));
  for (TSettingsFrame* page : settingsFrames())
    for (int i = 0; i < page->ComponentCount(); ++i)
      if (auto* list = dynamic_cast<Flat::TFlatColorComboBox*>(page->Components(i))) list->SetColorNames(colours);
  TranslateComponents(L"InputForm");
  TranslateComponents(L"DonateForm");
  TranslateComponents(L"SettingsHKForm");
  TranslateComponents(L"UpdateForm");
  if (KeysFrame) KeysFrame->Translate();
  if (PluginsFrame) PluginsFrame->Refresh();  // "none" or the description, in the language
  for (int i = 0; Screen && i < Screen->GetFormCount(); ++i)
    if (auto* follower = dynamic_cast<ITextsFollower*>(Screen->GetForms(i))) follower->TextsChanged();
  if (AboutFrame) AboutFrame->Fill();  // the translator and the thanks text, in the language
}

// A dialog still open ends with the window, and no key is captured any more.
void TMainForm::closeInputForm() {
  if (inputForm_ && inputForm_->IsModal()) inputForm_->SetModalResult(mrCancel);
  if (program_.HasEngine()) program_.Engine().SetCaptureMode(false);
}

TModalResult TMainForm::ShowInputForm(std::uint8_t mode) {
  inputForm_->Showing(mode, this);
  return ShowFogged(inputForm_.get(), this, true, clBlack, 50, 200);
}

void TMainForm::ErrorMsg(int kind, const std::wstring& text) {
  if (kind == 1) Application->MessageBox(text.empty() ? L"Unable to set hook" : text, L"Critical ERROR !", MB_OK);
  if (kind == 2)
    Application->MessageBox(text.empty() ? L"Can`t load plugin" : text, GetLngString(L"Str.BoxError", L"Error !"), MB_OK);
}

void TMainForm::SwitchMonitorOff() {
  // A switch on still under way gives way.
  monitorOnSteps_ = 0;
  monitorOnThen_.clear();
  if (monitorOnStep_) monitorOnStep_->SetEnabled(false);
  MonitorIsOff = true;
  SystemPower().DisableMouse(true);
  if (TimerSetActive) TimerSetActive->SetEnabled(true);
  if (TimerMonOff) TimerMonOff->SetEnabled(true);
}

// The order the display drivers were seen to need: the mouse free and the machine
// allowed to idle again first, the timer that keeps the monitor dark stopped last,
// then the monitor on. The pauses between are timer steps, never a sleep on the
// main thread (a key press runs this).
void TMainForm::SwitchMonitorOn(bool atOnce, std::function<void()> then) {
  if (then) monitorOnThen_.push_back(std::move(then));
  if (!MonitorIsOff) {
    if (atOnce || monitorOnSteps_ == 0)
      while (monitorOnSteps_ > 0 || !monitorOnThen_.empty()) monitorOnStep(nullptr);
    return;
  }
  MonitorIsOff = false;
  SystemPower().DisableMouse(false);
  if (TimerSetActive) TimerSetActive->SetEnabled(false);
  monitorOnSteps_ = 2;
  if (atOnce) {
    while (monitorOnSteps_ > 0) monitorOnStep(nullptr);
    return;
  }
  if (!monitorOnStep_) {
    monitorOnStep_ = std::make_unique<TTimer>(nullptr);
    monitorOnStep_->SetInterval(100);
    monitorOnStep_->OnTimer = TNotifyEvent(this, &TMainForm::monitorOnStep);
  }
  monitorOnStep_->SetEnabled(false);
  monitorOnStep_->SetEnabled(true);
}

void TMainForm::monitorOnStep(TObject*) {
  if (monitorOnSteps_ == 2) {
    SystemPower().SetExecutionState(ES_CONTINUOUS);
  } else if (monitorOnSteps_ == 1) {
    if (TimerMonOff) TimerMonOff->SetEnabled(false);
    SystemPower().MonitorPower(reinterpret_cast<std::uintptr_t>(Application->GetHandle()), -1);
  }
  if (--monitorOnSteps_ > 0) return;
  monitorOnSteps_ = 0;
  if (monitorOnStep_) monitorOnStep_->SetEnabled(false);
  // What waited for the monitor runs now; it may switch it again.
  for (auto& then : std::exchange(monitorOnThen_, {})) then();
}

// The pages made inside the window follow its scale.
void TMainForm::ScaleToScreen(TControl& page) {
  if (LargeFonts) page.ScaleBy(ScreenDpi, 96);
}

// The task box of autorun is seen from now on: the scheduler behind it may be
// activated (never at start, while keys wait for this thread).
void TMainForm::FormShow(TObject*) {
  if (AboutFrame) AboutFrame->ShowKeyPresses();
  if (autorun_) autorun_->Activate();
}

// --- closing

void TMainForm::FormCloseQuery(TObject*, bool& CanClose) {
  switch (DecideClose(SettingsLoading, CurrentPage())) {
    case TCloseDecision::Refuse:
      CanClose = false;
      if (firstStartChooserOpen_) {
        // The user (or the system ending the session) would wait for nothing: the
        // chooser's loop ends with the application's, and the start goes no further.
        firstStartEnded_ = true;
        Application->Terminate();
        return;
      }
      closeRequestedWhileLoading_ = true;
      return;
    case TCloseDecision::ClosePageOnly:
      CanClose = false;
      freecur();
      return;
    case TCloseDecision::Proceed: break;
  }
  // Keys already taken finish first (their counts among them), so the save holds them:
  // also the ones that passed the hook and wait to be reported.
  closeInputForm();
  // The help's windows close with ours, while the message loop still runs.
  HelpManager().SoftShutDown();
  program_.FinishPendingKeys();
  // An import under way ends first, and what it brought is in force before the save.
  if (ProgramSettingsFrame) ProgramSettingsFrame->EndImport();
  program_.SaveBeforeClose();
}

void TMainForm::SettingsLoadingEnded() {
  if (!closeRequestedWhileLoading_ || SettingsLoading != 0) return;
  closeRequestedWhileLoading_ = false;
  PostMessageW(GetHandle(), WM_CLOSE, 0, 0);
}

void TMainForm::FormDestroy(TObject*) { tearDown(); }

// The hook goes first, so no key callback can reach the engine once it starts to
// go; the plug-ins stop next (their posts then find no window).
void TMainForm::tearDown() {
  if (tornDown_ || !program_.HasEngine()) return;
  tornDown_ = true;
  try {
    closeInputForm();
    // Closed at the close already in a real run; a window freed without one closes them here.
    ShutDownChmHelpViewer();
    HelpManager().Handle = nullptr;
    if (hotKeys_) hotKeys_->ClearHotKeys();
    updateCheck_.reset();  // its timer and an open offer
    program_.TearDown();
    tray_.reset();  // its lock icons go with it
    RepeatTimer->SetEnabled(false);
    RepeatTimer->OnTimer = nullptr;
    monitorOnThen_.clear();  // no action starts while the program ends
    SwitchMonitorOn(true);
    program_.ForgetMonitorSwitch();
    if (SessionNotifyRegistered && WindowHandle()) WTSUnRegisterSessionNotification(WindowHandle());
    SessionNotifyRegistered = false;
  } catch (...) {
    if (program_.HasSettings()) program_.Reporter().ShowNumberedError(ErrorShutDown);
  }
  if (MainForm == this) MainForm = nullptr;
}

// --- timers

void TMainForm::TimerMonOffTimer(TObject*) {
  SystemPower().MonitorPower(reinterpret_cast<std::uintptr_t>(Application->GetHandle()), 2);
  if (!TimerSetActive->GetEnabled()) SystemPower().SetExecutionState(ES_CONTINUOUS);
}

void TMainForm::TimerSetActiveTimer(TObject*) {
  SystemPower().SetExecutionState(ES_CONTINUOUS | ES_SYSTEM_REQUIRED | ES_DISPLAY_REQUIRED);
}

void TMainForm::LngCkTimerTimer(TObject*) {}

// --- messages

void TMainForm::WMRestoreMain(TMessage& m) {
  m.Result = 0;
  if (tray && !tray->GetIconVisible()) tray->SetIconVisible(true);
  Application->Restore();
  if (rememberedWidth_ > 0 && rememberedHeight_ > 0 && GetWindowState() != wsMinimized)
    SetBounds(GetLeft(), GetTop(), rememberedWidth_, rememberedHeight_);
  if (IsIconic(GetHandle())) ShowWindow(GetHandle(), SW_RESTORE);
  if (GetWindowState() == wsMinimized) SetWindowState(wsNormal);
  SetVisible(true);
  // From the tray the taskbar button was hidden too.
  if (tray) tray->ShowApplicationButton();
  SetForegroundWindow(Application->GetHandle());
  SetForegroundWindow(GetHandle());
}

void TMainForm::WMPluginKey(TMessage& m) {
  m.Result = KeyPassed;
  if (m.WParam != PluginKeyEvent || !program_.HasEngine()) return;
  // Any process can post this with any address: only our own readable memory is read.
  const std::optional<std::string> name = ReadPluginKeyName(m.LParam);
  if (!name || name->empty()) return;
  m.Result = program_.Engine().KeyCallback(1, 1, 0, 0, *name);
}

// Start-up waits on other programs (the shell, for the tray icon) and handles the
// messages sent to us meanwhile: a program asking that early hears 0, never a
// callback into an engine that has no hook and no bindings yet.
void TMainForm::WMGetKeyCallback(TMessage& m) {
  m.Result = startedUp_ ? reinterpret_cast<std::intptr_t>(&KeyCallback) : 0;
}

void TMainForm::WMPowerBroadcast(TMessage& m) {
  if (program_.RefusePowerQuery(m.WParam)) {
    m.Result = BROADCAST_QUERY_DENY;
    return;
  }
  SwitchMonitorOn();
  m.Result = TRUE;
}

void TMainForm::WMWtsSessionChange(TMessage& m) {
  m.Result = 0;
  if (!program_.HasPlugins()) return;
  switch (m.WParam) {
    case WTS_SESSION_LOCK:
    case WTS_CONSOLE_DISCONNECT:
      program_.SetSessionLocked(true);
      SwitchMonitorOn();
      break;
    case WTS_SESSION_UNLOCK:
    case WTS_CONSOLE_CONNECT:
      program_.SetSessionLocked(false);
      break;
    default: break;
  }
}

void TMainForm::WMTrayStart(TMessage& m) {
  m.Result = 0;
  if (tray_) tray_->LockDisplayChanged();
}

void TMainForm::WMSysCommand(TMessage& m) {
  const WPARAM command = m.WParam & 0xFFF0;
  // "No tray icon": the icon goes with the window, and a second start brings both back.
  if ((command == SC_MINIMIZE || (command == SC_CLOSE && MainSettings.optclose == 1)) &&
      MainSettings.optnotrayicon == 1 && tray)
    tray->SetIconVisible(false);
  if (command == SC_CLOSE && MainSettings.optclose == 1) {
    // Close means minimise, which takes the window to the tray: the program keeps
    // working in the background.
    Perform(WM_SYSCOMMAND, SC_MINIMIZE, 0);
    m.Result = 0;
    return;
  }
  TForm::WMSysCommand(m);
}

bool ShowHelpTopic(const std::wstring& topic) { return HelpManager().ShowTopic(topic); }

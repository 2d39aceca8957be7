#include "core/program/QornProgram.h"

#include <shellapi.h>

#include <algorithm>
#include <utility>

#include "core/language/FirstRunLanguage.h"
#include "core/language/LngSelectForm.h"
#include "core/mainwindow/DonateForm.h"
#include "core/mainwindow/InputForm.h"
#include "core/plugins/PluginSelectForm.h"
#include "core/program/DisplayLooksGiver.h"
#include "core/settings/DisplayLooks.h"
#include "core/settings/IgnoredPrograms.h"
#include "core/utils/SafeFile.h"
#include "core/settings/SettingsClose.h"
#include "core/settings/SettingsFolder.h"
#include "core/utils/ProgramRestart.h"
#include "core/utils/myUtils.h"
#include "displays/InfoDisplay.h"
#include "displays/MutePicture.h"
#include "displays/OnScreenDisplays.h"
#include "displays/Popup.h"
#include "displays/TextDisplay.h"
#include "displays/VolumeDisplay.h"
#include "services/AudioMixer.h"
#include "services/NetControl.h"
#include "vcl/ChmHelpViewer.h"
#include "tenvora/Tenvora.h"
#include "vcl/Clock.h"
#include "vcl/Dialogs.h"
#include "vcl/ScopeGuards.h"
#include "vcl/Trace.h"

// The settings are read before the main window exists. What could not be taken is
// told once it does: the window other programs look for is there first (a box holds
// start-up until it is answered), and it owns the boxes.
class TQornProgram::THeldReporter final : public ISettingsReporter {
 public:
  void ShowNumberedError(int number) override {
    tell([number](ISettingsReporter& boxes) { boxes.ShowNumberedError(number); });
  }
  void ShowLanguageMessage(std::wstring_view name) override {
    tell([name = std::wstring(name)](ISettingsReporter& boxes) { boxes.ShowLanguageMessage(name); });
  }
  void ShowFileProblem(const TFileProblem& problem) override {
    tell([problem](ISettingsReporter& boxes) { boxes.ShowFileProblem(problem); });
  }
  // From now on every report goes to `boxes`, those held first, in their order.
  void Release(std::unique_ptr<ISettingsReporter> boxes) {
    boxes_ = std::move(boxes);
    for (auto& report : std::exchange(held_, {})) report(*boxes_);
  }

 private:
  void tell(std::function<void(ISettingsReporter&)> report) {
    if (boxes_)
      report(*boxes_);
    else
      held_.push_back(std::move(report));
  }

  std::unique_ptr<ISettingsReporter> boxes_;
  std::vector<std::function<void(ISettingsReporter&)>> held_;
};

// --- what the key engine reads of the program

class TQornProgram::TEngineOptions final : public IEngineOptions {
 public:
  explicit TEngineOptions(const TMainSettings& settings) : settings_(settings) {}
  TKeyEngineOptions Options() const override {
    const TMainSettings& m = settings_;
    TKeyEngineOptions o;
    o.optexceptonfullscreen = m.optexceptonfullscreen == 1;
    o.osdshfs = m.osdshfs == 1;
    o.optlrmodif = m.optlrmodif == 1;
    o.optmultiact = m.optmultiact == 1;
    o.optmb = m.optmb == 1;
    o.osdkeyspressed = m.osdkeyspressed == 1;
    o.washowpopup = m.washowosd != 1;
    o.osdshowlocks = m.osdshowlocks == 1;
    o.locksAsPopup = m.rbtn_locks_showastray != 1;
    o.trayshowlocks = m.trayshowlocks == 1;
    return o;
  }

 private:
  const TMainSettings& settings_;
};

class TQornProgram::TEngineLanguage final : public ILanguage {
 public:
  explicit TEngineLanguage(TQornProgram& program) : program_(program) {}
  std::wstring GetLngString(const std::string& key, const std::wstring& defaultText) override {
    return program_.language_ ? program_.language_->GetLngString(std::string_view(key), defaultText) : defaultText;
  }

 private:
  TQornProgram& program_;
};

// Case folding as Windows does it, so non-Latin folder names match too.
std::wstring FoldedPath(std::string_view ansi) {
  std::wstring text = AnsiToString(ansi);
  if (!text.empty()) CharLowerBuffW(text.data(), static_cast<DWORD>(text.size()));
  return text;
}

class TQornProgram::TEngineProfiles final : public IProgramProfiles {
 public:
  explicit TEngineProfiles(TQornProgram& program) : program_(program) {}
  bool IsIgnoredProgram(const std::string& exePath) override {
    // The list keeps the paths as the user added them; the engine asks in lower case.
    return TIgnoredPrograms(program_.ext_).Contains(exePath, FoldedPath);
  }
  std::string ProfileForProgram(const std::string& exePath) override {
    return program_.programProfiles_.ProfileForProgram(exePath);
  }
  bool LoadPerProgramProfile(const std::string& name, TKeyTable& into) override {
    return program_.programProfiles_.CopyProfile(name, into);
  }
  void ReportUnreadableProfile(const std::string& name) override {
    if (program_.programProfiles_.TakeReport(name) && program_.reporter_)
      program_.reporter_->ShowFileProblem(
          {TFileProblemKind::Unreadable, program_.profiles_->ProfileFilePath(name, false), {}});
  }
  void AddProgramProfileKeys(TKeysToAsk& keys) override { program_.programProfiles_.AddKeys(keys); }

 private:
  TQornProgram& program_;
};

class TQornProgram::TEngineCounter final : public IKeyCounter {
 public:
  explicit TEngineCounter(TQornProgram& program) : program_(program) {}
  void WMCount() override {
    program_.keyPressText_ = program_.counter_.WMCount();
    if (program_.window_) program_.window_->KeyPressesChanged();
  }

 private:
  TQornProgram& program_;
};

// The capture dialog's seat: a Sleep key captured for a binding is the keyboard's
// Sleep key pressed on purpose, so the suspend query that follows is refused.
class TQornProgram::TCaptureWatch final : public ICaptureDialog {
 public:
  explicit TCaptureWatch(TQornProgram& program) : program_(program) {}
  bool Showing() override { return program_.captureDialog_ && program_.captureDialog_->Showing(); }
  void setk(const TKeyEvent& captured) override {
    if (captured.Vk == VkSleep) program_.NoteSleepKeyCaptured();
    if (program_.captureDialog_) program_.captureDialog_->setk(captured);
  }
  void EscPress() override {
    if (program_.captureDialog_) program_.captureDialog_->EscPress();
  }

 private:
  TQornProgram& program_;
};

// The window's key list, which comes after the profiles that fill it: until then
// (and in a program without a window) the profile code talks to nobody.
class TQornProgram::TKeyListSlot final : public IKeyListView {
 public:
  void Attach(IKeyListView& view) { view_ = &view; }
  void Detach() { view_ = nullptr; }
  void Clear() override {
    if (view_) view_->Clear();
  }
  void Add(std::string_view name) override {
    if (view_) view_->Add(name);
  }
  int ItemIndex() const override { return view_ ? view_->ItemIndex() : -1; }
  void EnableListButton() override {
    if (view_) view_->EnableListButton();
  }
  void EnableSaveButton() override {
    if (view_) view_->EnableSaveButton();
  }

 private:
  IKeyListView* view_ = nullptr;
};

// --- the program

TQornProgram::TQornProgram()
    : keyList_(std::make_unique<TKeyListSlot>()),
      counter_({[this] { return engine_ && engine_->isgamemode(); },
                [] {
                  if (DonateForm) DonateForm->ShowWnd();
                },
                [this] {
                  if (settings_) settings_->saveprogramsetting(counter_.Count());
                }}) {
  // The process's COM security is set once, by the main thread, before any interface
  // crosses apartments (the network action's workers use the system's objects).
  InitComSecurity();
}

TQornProgram::~TQornProgram() { TearDown(); }

void TQornProgram::Start() {
  // Told once there is a window to own the boxes (MakeMainWindow, LendWindow).
  reporter_ = std::make_unique<THeldReporter>();

  // The settings first, then the language their records name (with none, or one
  // that cannot be loaded, the one a first run would offer): a settings file that
  // cannot be taken as it is is told in it once there is a window. The window
  // applies the settings' own language again when it shows them.
  ProgramFolder = std::filesystem::path(Application->GetExeName()).parent_path();
  UILanguageID = GetUserUILanguage();
  UiLanguageIsRussianFamily = UILanguageID == 1049 || UILanguageID == 1058 || UILanguageID == 1059;
  if (SettingsFolder.empty()) InitSettingsPath();
  settings_ = std::make_unique<TSettingsStore>(std::filesystem::path(SettingsFolder), ext_, *reporter_);
  settings_->LoadMainSetingsFromFile();
  const TStringSettings& strings = settings_->Records().Strings;
  language_ = std::make_unique<TLanguage>(ProgramFolder / L"lang");
  language_->SetLanguage(startLanguage(strings.LanguageName.str()));
  StartTrace(settings_->Folder());
  FirstRun = settings_->IsFirstRun();
  runValueHeld_ = FirstRun;
  // An edited binding's settings: the key list offers to save.
  ext_.OnValueSet = [this] { keyList_->EnableSaveButton(); };

  // The program's other folders.
  PluginFolder = ProgramFolder / L"plugins";
  SkinFolder = ProgramFolder / L"skins";
  std::error_code ec;
  std::filesystem::create_directories(settings_->Folder() / "macros", ec);
  std::filesystem::create_directories(settings_->Folder() / "profiles", ec);

  // What the action types are lent (their families are made once they are lent a window).
  timers_ = std::make_unique<TNamedTimers>(nullptr);
  mixer_ = std::make_unique<TAudioMixer>(nullptr);
  actionServices_.Mixer = mixer_.get();
  actionServices_.Timers = timers_.get();
  actionServices_.Settings = &ext_;
  actionServices_.Texts = language_.get();
  actionServices_.Power = &powerLink_;
  actionServices_.FullScreen = [this] { return engine_ && engine_->isfullscreen(); };
  actionServices_.ResetModifiers = [this] {
    if (engine_) engine_->ResetModifierState();
  };
  actionServices_.SettingsFolder = [this] { return settings_->Folder(); };

  // The key engine with the real Windows services, its work queued to its own window.
  engineOptions_ = std::make_unique<TEngineOptions>(settings_->Records().Main);
  engineLanguage_ = std::make_unique<TEngineLanguage>(*this);
  engineProfiles_ = std::make_unique<TEngineProfiles>(*this);
  engineCounter_ = std::make_unique<TEngineCounter>(*this);
  captureWatch_ = std::make_unique<TCaptureWatch>(*this);
  repeatTimerComponent_.SetEnabled(false);
  repeatTimer_ = std::make_unique<TTimerRepeatTimer>(repeatTimerComponent_);
  engine_ = std::make_unique<TKeyEngine>(TKeyEngineWorld{*engineOptions_, foreground_, *engineProfiles_, *repeatTimer_,
                                                         lockKeys_, *engineLanguage_, displays_, *captureWatch_,
                                                         keyTestList_, escTargets_, *engineCounter_, executors_,
                                                         RecordTextToUi});
  engine_->SetOnKeyTaken([this](const TKeyEvent& key, const std::vector<TKeyRecord>& bindings) {
    noteSleepKey(key, bindings);
  });
  repeatTimer_->ConnectTo(*engine_);
  engineWindow_ = std::make_unique<TKeyEngineWindow>(*engine_);
  displays_.TrayIndicator = [this](const std::string& name, int ms) {
    if (tray_ && tray_->Logic()) tray_->Logic()->IndicateInTrayIcon(name, ms);
  };

  profiles_ = std::make_unique<TProfileStore>(
      settings_->Folder(), TBindingTables{engine_->GlobalTable(), engine_->PerProgramTable(), editList_}, ProfileState,
      *keyList_, *reporter_);
  bindings_ = std::make_unique<TBindingAccess>(editList_, engine_->GlobalTable(), ProfileState, *keyList_);
  makePlugins();
  fillPageServices();
  listenForDisplayLooks();
}

// The displays draw only from their looks (DisplayLooksGiver.h).
void TQornProgram::giveDisplayLooks(TSettingsPart part) { GiveDisplayLooks(settings_->Records(), ext_, part); }

void TQornProgram::listenForDisplayLooks() {
  settings_->Listen([this](TSettingsPart part) { giveDisplayLooks(part); });
  // The user's mute pictures are chosen on the volume page, into the extended lists.
  ext_.OnValueSet = [this, before = std::move(ext_.OnValueSet)] {
    if (before) before();
    if (OSDmForm) OSDmForm->SetLook(MutePictureLook(settings_->Records(), ext_));
  };
}

void TQornProgram::GiveDisplaysTheirLooks() {
  if (OSDvForm)
    OSDvForm->OnPlaced = [this](const Displays::TVolumePlace& place) {
      StoreVolumePlace(settings_->Records().Main, place);
      settings_->Changed(TSettingsPart::Main);
    };
  giveDisplayLooks(TSettingsPart::All);
}

void TQornProgram::makePlugins() {
  plugins_ = std::make_unique<TPluginHost>(
      PluginFolder, settings_->Folder(),
      TPluginHost::Hooks{[this] { RemoveHook(); },
                         [this] {
                           InstallHook();
                           return hookInstalled_;
                         },
                         [this](int kind) { ErrorMsg(kind); },
                         [this] {
                           if (window_) window_->PluginsChanged();
                         },
                         [this](const std::wstring& text) { ErrorMsg(2, text); },
                         // The main thread is inside a plug-in that will not come back:
                         // after a close (everything saved) the process just ends, else
                         // a fresh start takes over and leaves that plug-in out.
                         [this] { tornDown_ ? EndThisProcessNow() : RestartThisProgram(); }, language_.get(),
                         [this](const TFileProblem& problem) { reporter_->ShowFileProblem(problem); }});
}

void TQornProgram::ErrorMsg(int kind, const std::wstring& text) {
  if (kind == 1) Application->MessageBox(text.empty() ? L"Unable to set hook" : text, L"Critical ERROR !", MB_OK);
  if (kind == 2)
    Application->MessageBox(text.empty() ? L"Can't load plugin" : text,
                            language_ ? language_->GetLngString(L"Str.BoxError", L"Error !") : L"Error !", MB_OK);
}

void TQornProgram::fillPageServices() {
  TPageServices& s = pageServices_;
  s.Language = language_.get();
  s.ExtSettings = &ext_;
  s.Engine = engine_.get();
  s.Plugins = plugins_.get();
  s.EditList = &editList_;
  s.Profiles = profiles_.get();
  s.Bindings = bindings_.get();
  s.ActionServices = &actionServices_;
  s.Reporter = reporter_.get();
  s.ProgramFolder = &ProgramFolder;
  s.ProfileSaved = [this](const std::string& name) { ProfileSaved(name); };
  s.ProgramProfilesChanged = [this] { LoadProgramProfiles(); };
  s.SaveSettings = [this] { return settings_->saveprogramsetting(KeyPressCount()); };
  s.Settings = settings_.get();
  s.Monitor = &monitor_;
  s.SetLanguage = [this](const std::wstring& name) { return SetLanguage(name); };
  s.ReloadSettings = [this] { ReloadSettings(); };
  s.SkinFolder = &SkinFolder;
  s.SettingsFolderMoved = [this](const std::filesystem::path& folder) { SetSettingsFolder(folder); };
  s.AttachKeyTestList = [this](IKeyTestList* list) { AttachKeyTestList(list); };
  s.KeyPressText = &keyPressText_;
  s.ResetKeyPressCount = [this] { SetKeyPressCount(0); };
  s.RefusePowerQuery = [this](std::uintptr_t wParam) { return RefusePowerQuery(wParam); };
  s.SessionLocked = [this](bool locked) { SetSessionLocked(locked); };
  s.FinishPendingKeys = [this] { FinishPendingKeys(); };
  s.SaveBeforeClose = [this] { SaveBeforeClose(); };
  s.EndPastes = [this](std::function<void(bool)> ended) { return EndPastes(std::move(ended)); };
  s.PastesUnderWay = [this] { return PastesUnderWay(); };
}

void TQornProgram::LendWindow(HWND window) {
  reporter_->Release(MakeMessageBoxReporter(window, [this](std::wstring_view name) {
    return language_ ? language_->GetLngMessage(name) : std::wstring();
  }));
  actionServices_.MainWindow = reinterpret_cast<std::uintptr_t>(window);
  actionFamilies_ = std::make_unique<TActionFamilies>(actionServices_);
  actionFamilies_->InstallInto(executors_);
}

// The tray, autorun, the global hot keys and the update check: the parts the main
// window and its pages drive, lent to them through the page services.
void TQornProgram::makeWindowParts() {
  // Read with its start-up option: "start in the tray" decides whether the window shows.
  tray_ = TTrayUnit::Make(settings_->Records().Main);
  TAutorun::RemoveOldAutorunValues();
  // Before the settings pages, whose autorun boxes use it; its scheduler is ready once
  // the window has shown them.
  autorun_ = std::make_unique<TAutorun>(Application->GetExeName(), SystemTaskScheduler(), [](const std::wstring& text) {
    ShowMessage(text);
  });
  autorun_->Texts = language_.get();
  autorun_->RemovalPendingFile = std::filesystem::path(SettingsFolder) / L"autorun-task.remove";
  // A task switched off while the scheduler did not answer: removed as soon as it does.
  if (autorun_->RemovalLeft()) autorun_->Activate();
  hotKeys_ = std::make_unique<TGlobalHotKeys>(
      settings_->Records().HotKeys, TGlobalHotKeys::TActions{[this] {
                                                 if (tray_->Logic()) tray_->Logic()->OnOff();
                                               },
                                               [this](int direction) {
                                                 if (tray_->Logic()) tray_->Logic()->ActivateNextPrevProfile(direction);
                                               },
                                               [this] { settings_->Changed(TSettingsPart::HotKeys); }});
  UpdateServiceAddress = UpdateServiceAddressIn(ProgramFolder);
  TUpdateCheck::THooks updateHooks;
  updateHooks.Services = [this] { return UpdateServices(); };
  updateHooks.IsGameMode = [this] { return engine_ && engine_->isgamemode(); };
  updateHooks.SkippedVersion = [this] { return settings_->Records().Strings.SkippedVersion.str(); };
  updateHooks.MainWindow = [this]() -> TCustomForm* { return window_; };
  updateHooks.BringMainWindowForward = [this] {
    if (!window_) return;
    Application->Restore();
    window_->SetWindowState(wsNormal);
    window_->Show();
    SetForegroundWindow(window_->GetHandle());
    tray_->tray->ShowApplicationButton();
  };
  updateCheck_ = std::make_unique<TUpdateCheck>(*timers_, std::move(updateHooks));

  TPageServices& s = pageServices_;
  s.Tray = tray_.get();
  s.Autorun = autorun_.get();
  s.HotKeys = hotKeys_.get();
  s.UpdateCheck = updateCheck_.get();
  s.LockDisplayChanged = [this] {
    if (tray_->Logic()) tray_->Logic()->LockDisplayChanged();
  };
  s.AutorunChanged = [this](bool autorun, bool logonTask) { applyRunValue(autorun, logonTask); };
  s.AutorunTaskChanged = [this](bool build) {
    return build ? autorun_->BuildLogonTask() : autorun_->RemoveLogonTask();
  };
  s.AutorunTaskAvailable = [this] { return autorun_->SchedulerAvailable(); };
  s.OpenGlobalHotKeys = [this] {
    if (window_) window_->OpenGlobalHotKeys();
  };
  s.OpenUpdatePage = [this] {
    if (window_) window_->OpenUpdatePage();
  };
  s.WindowGoes = [this] { windowGoes(); };
  s.EndFirstStart = [this] {
    if (!firstStartChooserOpen_) return false;
    // The user (or the system ending the session) would wait for nothing: the
    // chooser's loop ends with the application's, and the start goes no further.
    firstStartEnded_ = true;
    Application->Terminate();
    return true;
  };
}

TMainForm& TQornProgram::MakeMainWindow(bool asMainForm) {
  makeWindowParts();
  TMainForm* window = nullptr;
  if (asMainForm)
    Application->CreateForm(window, std::as_const(pageServices_));
  else
    window = CreateForm<TMainForm>(Application, std::as_const(pageServices_));
  window_ = window;
  windowMade();
  return *window;
}

// The rest of start-up, in the order its steps need: the window's key list and
// capture dialog, the tray on the window, the hook, the bindings, the stored
// settings into the window (the language with them), the plug-ins, a first run's
// choosers.
void TQornProgram::windowMade() {
  TMainForm& window = *window_;
  LendWindow(window.GetHandle());
  AttachCaptureDialog(&window.InputDialog());
  AttachKeyList(window.KeyListPage());
  TMainTray::THooks trayHooks;
  trayHooks.LockState = [this] { return engine_->GetCSNstate(); };
  trayHooks.Profiles = [this]() -> const TProfileTable& { return profiles_->Table(); };
  trayHooks.ActiveGlobalProfile = [] { return ProfileState.ActiveGlobalProfile; };
  trayHooks.LoadGlobalProfile = [this](const std::string& name) { LoadLiveGlobalProfile(name); };
  trayHooks.ShowPopup = [this](const std::wstring& caption, const std::wstring& position, const std::wstring& body) {
    displays_.ShowPopup(caption, position, L"", body, 0, 0, 0);
  };
  trayHooks.SwitchKeys = [this](bool) { ApplyKeyHandling(); };
  trayHooks.Text = [this](const std::string& key, const std::wstring& otherwise) {
    return language_->GetLngString(std::string_view(key), otherwise);
  };
  TTrayUnit::TWindowHooks trayWindowHooks;
  trayWindowHooks.ShowAbout = [this] {
    if (window_) window_->ShowAboutPage();
  };
  trayWindowHooks.CheckForUpdates = [this] { updateCheck_->N17Click(); };
  trayWindowHooks.Exit = [this] {
    if (window_) window_->Exit();
  };
  trayWindowHooks.CountLabel = [this] {
    return window_ && window_->AboutFrame ? window_->AboutFrame->VyLabel4->GetCaption() : std::wstring();
  };
  trayWindowHooks.Count = [this] { return keyPressText_; };
  tray_->AttachWindow(window, std::move(trayHooks), std::move(trayWindowHooks));
  autorun_->OnReady = [this] {
    if (window_) window_->ProgramSettingsFrame->AutorunTaskAvailabilityChanged();
  };

  // The keyboard hook.
  InstallHook();
  if (!hookInstalled_) ErrorMsg(1);

  // Bindings, then the settings into the window (the language with them).
  LoadKeys();
  applyStoredSettings();
  if (firstStartEnded_) return;
  if (settings_->Records().Main.optchecknewver == 1) updateCheck_->Arm();

  // Plug-ins; a first run offers them (with the tray's menu away meanwhile).
  plugins_->loadpluginslist();
  if (FirstRun)
    firstStartChooser([&] { ChooseFirstRunPlugins(*plugins_, UiLanguageIsRussianFamily, language_->IsRusLang()); });
  if (firstStartEnded_) return;
  firstStartAnswered();

  // A first run shows the window, whatever the start-hidden option says (and its
  // help topic "using" to a user who reads the help's language: it is written in
  // Russian only); otherwise the window starts hidden when asked to, and a second
  // start brings it back.
  if (FirstRun) {
    Application->ShowMainForm = true;
    tray_->tray->ShowApplicationButton();
    if (language_->IsRusLang()) ShowHelpTopic(L"using");
  }
  // The shell is asked to change our icons once start-up is over: a call to it
  // waits for its answer, and meanwhile messages sent to us would be handled
  // while we are only half made.
  PostMessageW(window.GetHandle(), WM_TRAYSTART, 0, 0);
  window.StartUpEnded();
}

void TQornProgram::applyRunValue(bool autorun, bool logonTask) {
  if (runValueHeld_) {
    heldRunValue_ = {autorun, logonTask};
    return;
  }
  autorun_->ApplyRunValue(autorun, logonTask);
}

void TQornProgram::firstStartAnswered() {
  runValueHeld_ = false;
  if (const auto held = std::exchange(heldRunValue_, std::nullopt)) applyRunValue(held->first, held->second);
}

void TQornProgram::firstStartChooser(const std::function<void()>& step) {
  firstStartChooserOpen_ = true;
  const TOnExit closed([this] { firstStartChooserOpen_ = false; });
  tray_->WithoutMenu(step);
}

// What start-up applies of the stored settings, again after an import.
void TQornProgram::applyStoredSettings() {
  TSettingsEnvironment env;
  env.ScreenWidth = GetSystemMetrics(SM_CXSCREEN);
  env.ScreenHeight = GetSystemMetrics(SM_CYSCREEN);
  env.PixelsPerInch = GetSystemFontSize();
  env.ProgramFolder = ProgramFolder;
  std::error_code ec;
  env.PortableMarkerExists = std::filesystem::exists(ProgramFolder / PortableMarker, ec);
  if (FirstRun && settings_->IsFirstRun())
    firstStartChooser([&] { env.StartupLanguage = StringToAnsi(FirstRunLanguage()); });
  env.MakeInstallationId = [] { return F_Genuid(); };
  const TAppliedSettings applied = settings_->ApplyMainSettings(env);
  hotKeys_->RegisterStoredHotKeys(applied.HotKeysToRegister);
  SetKeyPressCount(settings_->Records().Main.KeyPressCount);
  window_->ShowStoredSettings(applied, startLanguage(applied.LanguageToSelect));
}

std::wstring TQornProgram::startLanguage(const std::string& stored) const {
  return StartLanguage(language_->LangFolder(), AnsiToString(stored), UILanguageID, UiLanguageIsRussianFamily);
}

void TQornProgram::ReloadSettings() {
  TMainSettings& settings = settings_->Records().Main;
  const std::int32_t location = settings.CB_SettingsSave;
  settings_->LoadMainSetingsFromFile();
  settings.CB_SettingsSave = location;
  settings_->Changed(TSettingsPart::Main);
  LoadKeys();
  if (window_) applyStoredSettings();
}

bool TQornProgram::SetLanguage(const std::wstring& name) {
  if (!language_ || !language_->SetLanguage(name)) return false;
  settings_->Records().Strings.LanguageName = StringToAnsi(name).substr(0, 255);
  settings_->Changed(TSettingsPart::Strings);
  if (engine_) engine_->WordKeyTestAgain();
  if (window_) window_->LanguageChanged(name);
  return true;
}

// The window goes: what would reach it stops. The hook goes first, so no key
// callback can reach the engine once it starts to go; the plug-ins stop next
// (their posts then find no window).
void TQornProgram::windowGoes() {
  if (!window_) return;
  try {
    if (hotKeys_) hotKeys_->ClearHotKeys();
    updateCheck_.reset();  // its timer and an open offer
    TearDown();
    tray_->DetachWindow();  // its lock icons go with it
    repeatTimerComponent_.SetEnabled(false);
    repeatTimerComponent_.OnTimer = nullptr;
    monitor_.SwitchMonitorOnNow();  // no action starts while the program ends
  } catch (...) {
    if (reporter_) reporter_->ShowNumberedError(ErrorShutDown);
  }
  AttachCaptureDialog(nullptr);
  keyList_->Detach();
  autorun_->OnReady = nullptr;
  window_ = nullptr;
}

TUpdateForm::TServices TQornProgram::UpdateServices() {
  TUpdateForm::TServices services;
  services.ServiceAddress = UpdateServiceAddress;
  const TStringSettings& strings = settings_->Records().Strings;
  services.Query.InstallationId = strings.InstallationId.str();
  services.Query.LanguageName = strings.LanguageName.str();
  if (const TWinVersionInfo version = QueryWinVersion(); version.nt) {
    services.Query.WindowsMajor = static_cast<int>(version.major);
    services.Query.WindowsMinor = static_cast<int>(version.minor);
  }
  services.Query.Is64BitWindows = Is64BitWindows();
  services.SettingsFolder = SettingsFolder;
  services.ProgramFolder = ProgramFolder;
  services.Language = language_.get();
  services.RunUpdater = [](const std::wstring& program, const std::wstring& parameters) {
    return reinterpret_cast<INT_PTR>(ShellExecuteW(nullptr, L"open", program.c_str(), parameters.c_str(), nullptr,
                                                   SW_SHOWNORMAL)) > 32;
  };
  services.SkipVersion = [this](const std::string& version) {
    settings_->Records().Strings.SkippedVersion = version.substr(0, 255);
    settings_->Changed(TSettingsPart::Strings);
  };
  // Posted: the update window's own handler is still running.
  services.CloseProgram = [this] {
    if (window_) PostMessageW(window_->GetHandle(), WM_CLOSE, 0, 0);
  };
  return services;
}

void TQornProgram::AttachKeyList(IKeyListView& keyList) { keyList_->Attach(keyList); }

ISettingsReporter& TQornProgram::Reporter() { return *reporter_; }

void TQornProgram::SetSettingsFolder(const std::filesystem::path& folder) {
  SettingsFolder = FolderText(folder);
  settings_->SetFolder(folder);
  if (profiles_) profiles_->SetFolder(folder);
  if (plugins_) plugins_->SetSettingsFolder(folder);
  std::error_code ec;
  std::filesystem::create_directories(folder / "macros", ec);
  std::filesystem::create_directories(folder / "profiles", ec);
  MoveTraceFile(folder);
}


void TQornProgram::AttachCaptureDialog(TInputForm* dialog) {
  captureDialog_ = dialog;
  if (!dialog) return;
  dialog->Engine = engine_.get();
  dialog->KeysTurnedOff = [this] { return tray_ && !tray_->ProgramOn(); };
}

void TQornProgram::InstallHook() {
  if (hookInstalled_) return;
  SetHookEngine(engine_.get());
  hookInstalled_ = SetKeyboardHook(KeyCallback, ModifierCallback) != 0;
}

void TQornProgram::RemoveHook() {
  if (!hookInstalled_) return;
  RemoveKeyboardHook();
  hookInstalled_ = false;
  // Modifiers let go while the hook is away (the session locked, Qorn switched off)
  // are never heard of: held on for it, they would make every key a chord after it.
  if (engine_) engine_->ResetModifierState();
}

void TQornProgram::ApplyKeyHandling() {
  if (!plugins_) return;
  const bool on = (!tray_ || tray_->ProgramOn()) && !sessionLocked_;
  if (on) {
    plugins_->ResumeAllPlugins();
    return;
  }
  // The hook goes with the plug-ins; a held key's repeat would never see its key-up.
  plugins_->DisableAllPlugins();
  if (engine_) engine_->StopRepeat();
}

void TQornProgram::SetSessionLocked(bool locked) {
  sessionLocked_ = locked;
  ApplyKeyHandling();
}

void TQornProgram::LoadKeys() {
  engine_->GlobalTable().Clear();
  engine_->PerProgramTable().Clear();
  editList_.Clear();
  keyList_->Clear();
  profiles_->loadprofilesbd();
  if (profiles_->Table().Count >= 1) {
    const std::string active = profiles_->Table().Entries[0].Name.str();
    profiles_->loadpfl(active, 1, 0);
    profiles_->loadpfl(active, 1, 1);
  }
  LoadProgramProfiles();
}

void TQornProgram::LoadProgramProfiles() {
  std::vector<TProgramProfileCache::TBinding> bindings;
  const TProfileTable& table = profiles_->Table();
  for (std::size_t i = 1; i <= table.Count; ++i)
    if (table.Entries[i].Kind != GlobalProfileKind)
      bindings.push_back({table.Entries[i].Kind.str(), table.Entries[i].Name.str()});
  programProfiles_.Load(bindings, [this](const std::string& name) -> std::optional<std::string> {
    if (!IsValidProfileName(name)) return std::string();
    const std::filesystem::path file = profiles_->ProfileFilePath(name, false);
    std::error_code ec;
    if (!std::filesystem::exists(file, ec)) return std::string();
    return ReadWholeFile(file, TKeyTable::MaxBindings * TKeyRecord::StoredSize);
  });
  engine_->ForgetForeground();
  engine_->BindingsChanged();
}

void TQornProgram::LoadLiveGlobalProfile(const std::string& name) {
  profiles_->loadpfl(name, 1, 0);
  if (window_) window_->LiveGlobalTableChanged();
  engine_->BindingsChanged();
}

void TQornProgram::ProfileSaved(const std::string& name) {
  if (profiles_->getprofiletipe(name) == GlobalProfileKind) {
    if (name == ProfileState.ActiveGlobalProfile) LoadLiveGlobalProfile(name);
    return;
  }
  LoadProgramProfiles();
}

std::wstring TQornProgram::FirstRunLanguage() const {
  return ChooseFirstRunLanguage(language_->LangFolder(), UILanguageID, UiLanguageIsRussianFamily);
}

bool TQornProgram::RefusePowerQuery(std::uintptr_t wParam) const {
  return RefusePowerBroadcast(wParam, sleepKeyRanAt_, ClockNowMs());
}

void TQornProgram::NoteSleepKeyCaptured() { sleepKeyRanAt_ = ClockNowMs(); }

// Decided when the key is taken, before its actions are even queued: the system's
// suspend query for the same key press comes at once. A Sleep key bound to a power
// action (off, reboot, standby, hibernate, log off) means what it says.
void TQornProgram::noteSleepKey(const TKeyEvent& key, const std::vector<TKeyRecord>& bindings) {
  if (key.Vk != VkSleep || bindings.empty()) return;
  const bool powerAction = std::any_of(bindings.begin(), bindings.end(), [](const TKeyRecord& r) {
    return r.ActionCode >= 61 && r.ActionCode <= 65;
  });
  if (!powerAction) sleepKeyRanAt_ = ClockNowMs();
}

void TQornProgram::SetKeyPressCount(std::int32_t count) {
  counter_.SetCount(count);
  keyPressText_ = KeyPressCounterText(count);
}

void TQornProgram::FinishPendingKeys() {
  // Also the keys that passed the hook and wait to be reported.
  if (hookInstalled_) ReportPassedKeys();
  if (engine_) engine_->RunPending();
}

void TQornProgram::SaveBeforeClose() {
  if (profiles_ && settings_) ::SaveBeforeClose(*profiles_, *settings_, ProfileState, *reporter_, counter_.Count());
}

bool TQornProgram::EndPastes(std::function<void(bool clipboardLost)> ended) {
  struct TLeft {
    int Count = 0;
    bool Lost = false;
    std::function<void(bool)> Ended;
  };
  const auto left = std::make_shared<TLeft>(TLeft{0, false, std::move(ended)});
  std::vector<IActionExecutor*> asked;
  for (std::size_t family = 0; family < ActionFamilyCount; ++family) {
    IActionExecutor* executor = executors_.Get(static_cast<TActionFamily>(family));
    // One executor may serve several families: asked once, it ends once.
    if (!executor || std::find(asked.begin(), asked.end(), executor) != asked.end()) continue;
    asked.push_back(executor);
    // Each one's end comes from the message loop, after every one has been asked.
    if (executor->End([left](bool lost) {
          left->Lost = left->Lost || lost;
          if (--left->Count == 0 && left->Ended) left->Ended(left->Lost);
        }))
      ++left->Count;
  }
  return left->Count > 0;
}

bool TQornProgram::PastesUnderWay() const {
  for (std::size_t family = 0; family < ActionFamilyCount; ++family) {
    const IActionExecutor* executor = executors_.Get(static_cast<TActionFamily>(family));
    if (executor && executor->Pasting()) return true;
  }
  return false;
}

// The hook goes first, so no key callback can reach the engine once it starts to
// go; the plug-ins stop next (their posts then find no window).
void TQornProgram::TearDown() {
  if (tornDown_ || !engine_) return;
  tornDown_ = true;
  if (engine_) engine_->SetCaptureMode(false);
  RemoveHook();
  SetHookEngine(nullptr);
  if (plugins_) plugins_->UnloadPluginList();
  engineWindow_.reset();
  if (language_) language_->ClearCurrentLanguage();
}

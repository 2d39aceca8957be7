#include "core/program/QornProgram.h"

#include <algorithm>

#include "core/language/FirstRunLanguage.h"
#include "core/language/LngSelectForm.h"
#include "core/mainwindow/InputForm.h"
#include "core/settings/IgnoredPrograms.h"
#include "core/settings/SafeFile.h"
#include "core/settings/SettingsClose.h"
#include "core/settings/SettingsFolder.h"
#include "core/utils/ProgramRestart.h"
#include "core/utils/myUtils.h"
#include "services/AudioMixer.h"
#include "services/NetControl.h"
#include "tenvora/Tenvora.h"
#include "vcl/Clock.h"
#include "vcl/Trace.h"

// --- what the key engine reads of the program

class TQornProgram::TEngineOptions final : public IEngineOptions {
 public:
  TKeyEngineOptions Options() const override {
    const TMainSettings& m = MainSettings;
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
    if (program_.hooks_.KeyPressTextChanged) program_.hooks_.KeyPressTextChanged(program_.keyPressText_);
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
                [this] {
                  if (hooks_.ShowDonation) hooks_.ShowDonation();
                },
                [this] {
                  if (settings_) settings_->saveprogramsetting(counter_.Count());
                }}) {
  // The process's COM security is set once, by the main thread, before any interface
  // crosses apartments (the network action's workers use the system's objects).
  InitComSecurity();
}

TQornProgram::~TQornProgram() { TearDown(); }

void TQornProgram::Start(HWND window, TTimer& repeatTimer, TWindowHooks hooks) {
  hooks_ = std::move(hooks);
  reporter_ = MakeMessageBoxReporter(window, [this](std::wstring_view name) {
    return language_ ? language_->GetLngMessage(name) : std::wstring();
  });

  // The language before the settings: a settings file that cannot be taken as it is
  // is told at once, in the language its records name (read before any window), or
  // with none the one a first run would offer. The window applies the settings' own
  // language once they are read.
  ProgramFolder = std::filesystem::path(Application->GetExeName()).parent_path();
  UILanguageID = GetUserUILanguage();
  UiLanguageIsRussianFamily = UILanguageID == 1049 || UILanguageID == 1058 || UILanguageID == 1059;
  language_ = std::make_unique<TLanguage>(ProgramFolder / L"lang");
  language_->SetLanguage(StringSettings.LanguageName.empty()
                             ? PickFirstRunLanguage(LanguageCandidates(language_->LangFolder()), UILanguageID,
                                                    UiLanguageIsRussianFamily)
                             : AnsiToString(StringSettings.LanguageName.str()));

  // The settings again, now into the lists the program owns.
  if (SettingsFolder.empty()) InitSettingsPath();
  settings_ = std::make_unique<TSettingsStore>(std::filesystem::path(SettingsFolder), SettingsRecords, ext_, *reporter_);
  settings_->LoadMainSetingsFromFile();
  StartTrace(settings_->Folder());
  FirstRun = settings_->IsFirstRun();
  ext_.OnValueSet = [this] {
    if (hooks_.ExtSettingChanged) hooks_.ExtSettingChanged();
  };

  // The program's other folders.
  PluginFolder = ProgramFolder / L"plugins";
  SkinFolder = ProgramFolder / L"skins";
  std::error_code ec;
  std::filesystem::create_directories(settings_->Folder() / "macros", ec);
  std::filesystem::create_directories(settings_->Folder() / "profiles", ec);

  // What the action types are lent, then their executors.
  timers_ = std::make_unique<TNamedTimers>(nullptr);
  mixer_ = std::make_unique<TAudioMixer>(nullptr);
  actionServices_.Mixer = mixer_.get();
  actionServices_.Timers = timers_.get();
  actionServices_.Settings = &ext_;
  actionServices_.Texts = language_.get();
  actionServices_.MainWindow = reinterpret_cast<std::uintptr_t>(window);
  powerLink_.Monitor = hooks_.Monitor;
  actionServices_.Power = &powerLink_;
  actionServices_.FullScreen = [this] { return engine_ && engine_->isfullscreen(); };
  actionServices_.ResetModifiers = [this] {
    if (engine_) engine_->ResetModifierState();
  };
  actionServices_.SettingsFolder = [this] { return settings_->Folder(); };
  actionFamilies_ = std::make_unique<TActionFamilies>(actionServices_);
  actionFamilies_->InstallInto(executors_);

  // The key engine with the real Windows services, its work queued to its own window.
  engineOptions_ = std::make_unique<TEngineOptions>();
  engineLanguage_ = std::make_unique<TEngineLanguage>(*this);
  engineProfiles_ = std::make_unique<TEngineProfiles>(*this);
  engineCounter_ = std::make_unique<TEngineCounter>(*this);
  captureWatch_ = std::make_unique<TCaptureWatch>(*this);
  repeatTimer_ = std::make_unique<TTimerRepeatTimer>(repeatTimer);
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
    if (hooks_.TrayIndicator) hooks_.TrayIndicator(name, ms);
  };

  profiles_ = std::make_unique<TProfileStore>(
      settings_->Folder(), TBindingTables{engine_->GlobalTable(), engine_->PerProgramTable(), editList_}, ProfileState,
      *keyList_, *reporter_);
  bindings_ = std::make_unique<TBindingAccess>(editList_, engine_->GlobalTable(), ProfileState, *keyList_);
  pageServices_.Language = language_.get();
  pageServices_.ExtSettings = &ext_;
  pageServices_.Engine = engine_.get();
  pageServices_.EditList = &editList_;
  pageServices_.Profiles = profiles_.get();
  pageServices_.Bindings = bindings_.get();
  pageServices_.ActionServices = &actionServices_;
  pageServices_.Reporter = reporter_.get();
  pageServices_.ProgramFolder = &ProgramFolder;
  pageServices_.ProfileSaved = [this](const std::string& name) { ProfileSaved(name); };
  pageServices_.ProgramProfilesChanged = [this] { LoadProgramProfiles(); };
  pageServices_.SaveSettings = [this] { return settings_->saveprogramsetting(KeyPressCount()); };
  pageServices_.Settings = settings_.get();
  pageServices_.SettingsHost = hooks_.SettingsPages;
  pageServices_.SkinFolder = &SkinFolder;
  pageServices_.SettingsFolderMoved = [this](const std::filesystem::path& folder) { SetSettingsFolder(folder); };
  pageServices_.AttachKeyTestList = [this](IKeyTestList* list) { AttachKeyTestList(list); };
  pageServices_.KeyPressText = &keyPressText_;
  pageServices_.ResetKeyPressCount = [this] { SetKeyPressCount(0); };
}

void TQornProgram::AttachKeyList(IKeyListView& keyList) { keyList_->Attach(keyList); }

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
  if (dialog) dialog->Engine = engine_.get();
}

void TQornProgram::MakePlugins(std::function<void(int, const std::wstring&)> report,
                               std::function<void()> listChanged) {
  plugins_ = std::make_unique<TPluginHost>(
      PluginFolder, settings_->Folder(),
      TPluginHost::Hooks{[this] { RemoveHook(); },
                         [this] {
                           InstallHook();
                           return hookInstalled_;
                         },
                         [report](int kind) { report(kind, {}); }, std::move(listChanged),
                         [report](const std::wstring& text) { report(2, text); },
                         // The main thread is inside a plug-in that will not come back:
                         // after a close (everything saved) the process just ends, else
                         // a fresh start takes over and leaves that plug-in out.
                         [this] { tornDown_ ? EndThisProcessNow() : RestartThisProgram(); },
                         language_.get()});
  pageServices_.Plugins = plugins_.get();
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
}

void TQornProgram::ApplyKeyHandling() {
  if (!plugins_) return;
  const bool on = (!hooks_.ProgramOn || hooks_.ProgramOn()) && !sessionLocked_;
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
  if (hooks_.LiveGlobalTableChanged) hooks_.LiveGlobalTableChanged();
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

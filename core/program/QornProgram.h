// The program itself: the composition root that owns the settings store and lists,
// the language, the profiles and the binding tables, the plug-in host, the named
// timers, the action families and their services, the key engine with its own
// repeat timer and the Windows services it runs on, the tray, autorun, the global
// hot keys, the update check and the monitor switch. It makes its parts first
// (Start), then the main window (MakeMainWindow), which it hands them through the
// page services and tells what changed; the window reaches none of it otherwise.
// Other windows are handed what they need of it.
#pragma once
#include <atomic>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "actions/ActionExecutors.h"
#include "actions/ActionFamilies.h"
#include "actions/ActionServices.h"
#include "actions/power/PowerLink.h"
#include "core/keys/BindingAccess.h"
#include "core/keys/KeyEngine.h"
#include "core/keys/KeyEngineWin.h"
#include "core/keys/ProgramProfileCache.h"
#include "core/language/Language.h"
#include "core/mainwindow/Autorun.h"
#include "core/mainwindow/GlobalHotKeys.h"
#include "core/mainwindow/MainForm.h"
#include "core/mainwindow/MainWindow.h"
#include "core/mainwindow/PageServices.h"
#include "core/mainwindow/TrayUnit.h"
#include "core/mainwindow/UpdateCheck.h"
#include "core/plugins/PluginHost.h"
#include "core/program/NamedTimers.h"
#include "core/program/NoticeDisplays.h"
#include "core/program/EscTargets.h"
#include "core/program/KeyEngineWindow.h"
#include "core/program/MonitorSwitch.h"
#include "core/program/ProgramStandIns.h"
#include "core/settings/Profiles.h"
#include "core/settings/SettingsReporter.h"
#include "core/settings/SettingsStore.h"
#include "model/ExtSettings.h"
#include "vcl/Timer.h"

class TAudioMixer;
class TInputForm;

// A program path folded to one letter case as Windows folds it.
std::wstring FoldedPath(std::string_view ansiPath);

// The Sleep key of multimedia keyboards.
inline constexpr std::uint8_t VkSleep = 95;

class TQornProgram {
 public:
  TQornProgram();
  ~TQornProgram();
  TQornProgram(const TQornProgram&) = delete;
  TQornProgram& operator=(const TQornProgram&) = delete;

  // The parts every window needs: the settings again into the lists, the program
  // folders, the language, the key engine with its own repeat timer and its own
  // hidden window for its queued work, the profiles, the named timers, the monitor
  // switch and the plug-in host. The hook is not installed yet.
  void Start();
  // The window the actions are lent (the owner of their confirmations): the action
  // families are made for it. MakeMainWindow lends the main window.
  void LendWindow(HWND window);
  // After Start: the main window's parts (the tray, autorun, the global hot keys, the
  // update check), then the window over them, then the rest of start-up (the action
  // families, the hook, the bindings, the stored settings shown, the plug-ins, a
  // first run's choosers). asMainForm: the application's main form (Qorn.exe; a
  // test's window is not). The application owns the window.
  TMainForm& MakeMainWindow(bool asMainForm = false);
  // The window's key list (profiles and bindings fill it) and capture dialog, as
  // soon as they exist; until then the program works without them.
  void AttachKeyList(IKeyListView& keyList);
  void AttachCaptureDialog(TInputForm* dialog);
  // The settings page's key test list (nullptr: none any more).
  void AttachKeyTestList(IKeyTestList* list) { keyTestList_.Attach(list); }
  // The settings folder moved: the settings, the profiles, the plug-ins' table and
  // the trace file follow it (every part asks the program's one folder).
  void SetSettingsFolder(const std::filesystem::path& folder);

  void InstallHook();
  void RemoveHook();
  bool HookInstalled() const { return hookInstalled_; }
  // Keys and plug-ins run only while the user has the program on and the session
  // is not locked; either reason alone stops them, and both must end to resume.
  void ApplyKeyHandling();
  void SetSessionLocked(bool locked);

  // Empties the binding tables and loads the active global profile into the live
  // global table and the edit list.
  void LoadKeys();
  // Reads every per-program profile into memory, for the key road to switch to.
  void LoadProgramProfiles();
  // Loads a global profile into the live table (the key list keeps what it shows).
  void LoadLiveGlobalProfile(const std::string& name);
  // A profile's file was written: from the next key on the key road runs what it
  // holds, in the live global table when it is the active global profile, and as
  // the profile of its program (with the keys to ask about) when it is a program's.
  void ProfileSaved(const std::string& name);

  // The language the first run takes when nothing chooses one.
  std::wstring FirstRunLanguage() const;
  // Loads the language, stores its name in the settings and has the main window
  // worded again; false (nothing changes) when its file is missing or empty.
  bool SetLanguage(const std::wstring& name);
  // After an import: the settings, profiles and bindings read again, and applied
  // (the place of the settings kept: the files are where they are, whatever the
  // archive's "stg.db" says).
  void ReloadSettings();
  // Whether a suspend query now comes from a bound Sleep key just pressed.
  bool RefusePowerQuery(std::uintptr_t wParam) const;
  // The capture dialog took a Sleep key: the suspend query that follows is refused.
  void NoteSleepKeyCaptured();

  // Before the close saves: keys already taken run first, their counts with them.
  void FinishPendingKeys();
  // Saves the profile table, the edited profile and the settings.
  void SaveBeforeClose();
  // Before the program ends: every action family's work that must not be cut off
  // (a paste under way gives the user's clipboard back) ends, within its bounds.
  // False when none is under way; else ended runs once all have ended, from the
  // message loop, told whether one could not give the clipboard back.
  bool EndPastes(std::function<void(bool clipboardLost)> ended);
  // A paste of an action family runs or waits (EndPastes would wait for it).
  bool PastesUnderWay() const;
  // A close request came while a first start's chooser was open: the start ended
  // there, with nothing more shown and nothing saved (the next start is a first one).
  bool FirstStartEnded() const { return firstStartEnded_; }
  // Stops the hook, the engine's wake-ups and the plug-ins; once.
  void TearDown();
  bool TornDown() const { return tornDown_; }

  // The displays made so far (after the main window): each is given its look, and
  // again whenever the settings change; the volume display's place, once the user
  // placed it, goes into the settings. Called again as more displays are made.
  void GiveDisplaysTheirLooks();

  // The key-press counter, as the statistics show it.
  std::int32_t KeyPressCount() const { return counter_.Count(); }
  void SetKeyPressCount(std::int32_t count);
  const std::wstring& KeyPressText() const { return keyPressText_; }

  TKeyEngine& Engine() { return *engine_; }
  bool HasEngine() const { return engine_ != nullptr; }
  TActionFamilies& ActionFamilies() { return *actionFamilies_; }
  const TActionServices& ActionServices() const { return actionServices_; }
  TActionExecutors& Executors() { return executors_; }
  TLanguage& Language() { return *language_; }
  bool HasLanguage() const { return language_ != nullptr; }
  TSettingsStore& Settings() { return *settings_; }
  bool HasSettings() const { return settings_ != nullptr; }
  TExtSettings& ExtSettings() { return ext_; }
  TProfileStore& ProfileStore() { return *profiles_; }
  TBindingAccess& Bindings() { return *bindings_; }
  TPluginHost& Plugins() { return *plugins_; }
  bool HasPlugins() const { return plugins_ != nullptr; }
  TNamedTimers& Timers() { return *timers_; }
  TKeyTable& EditList() { return editList_; }
  ISettingsReporter& Reporter();
  TNoticeDisplays& Displays() { return displays_; }
  TMonitorSwitch& Monitor() { return monitor_; }
  // The main window's parts (after MakeMainWindow).
  TTrayUnit& Tray() { return *tray_; }
  TAutorun& Autorun() { return *autorun_; }
  TGlobalHotKeys& HotKeys() { return *hotKeys_; }
  TUpdateCheck& UpdateCheck() { return *updateCheck_; }
  // What each update window is given; where the checks ask is read from
  // "update.url" at start (tests name their own service).
  TUpdateForm::TServices UpdateServices();
  std::string UpdateServiceAddress;
  // The main window while it exists.
  TMainForm* Window() { return window_; }
  // What the main window and its page frames are lent (after Start; the window's
  // parts after MakeMainWindow).
  const TPageServices& PageServices() const { return pageServices_; }

  // Start-up facts other parts read.
  std::filesystem::path ProgramFolder;
  std::filesystem::path PluginFolder;
  std::filesystem::path SkinFolder;
  std::int32_t UILanguageID = 0;
  bool UiLanguageIsRussianFamily = false;
  bool FirstRun = false;

 private:
  class TEngineOptions;
  class TEngineLanguage;
  class TEngineProfiles;
  class TEngineCounter;
  class TCaptureWatch;
  class TKeyListSlot;
  class THeldReporter;

  void noteSleepKey(const TKeyEvent& key, const std::vector<TKeyRecord>& bindings);
  void makePlugins();
  void fillPageServices();
  void makeWindowParts();
  void windowMade();
  void applyStoredSettings();
  // The stored language when it can be loaded, else the system's (StartLanguage).
  std::wstring startLanguage(const std::string& stored) const;
  void windowGoes();
  void listenForDisplayLooks();
  void giveDisplayLooks(TSettingsPart part);
  // A first run's chooser (the language, the plug-ins): the tray's menu is away
  // while it is open, and a close request meanwhile ends the first start there.
  void firstStartChooser(const std::function<void()>& step);
  // The "Run" value made to match the autorun boxes. While a first start is not yet
  // answered it is only remembered, and written once the choosers are: a start
  // ended at a chooser writes nothing.
  void applyRunValue(bool autorun, bool logonTask);
  void firstStartAnswered();
  // Kind 1 "Unable to set hook", kind 2 "Can't load plugin" (or text, which starts
  // with it and says more); other kinds nothing.
  void ErrorMsg(int kind, const std::wstring& text = {});

  TMainForm* window_ = nullptr;  // the application's; it lets go of us as it goes
  TExtSettings ext_;
  std::unique_ptr<THeldReporter> reporter_;
  std::unique_ptr<TSettingsStore> settings_;
  std::unique_ptr<TLanguage> language_;
  TKeyTable editList_;
  std::unique_ptr<TKeyListSlot> keyList_;  // the window's key list, once attached
  TInputForm* captureDialog_ = nullptr;    // the window's; not owned
  TNoticeDisplays displays_;
  TKeyTestListSlot keyTestList_;
  TMonitorSwitch monitor_;
  Actions::TPowerLink powerLink_{&monitor_, nullptr};  // the monitor switch and the power countdown, for the power action
  TEscTargets escTargets_{powerLink_};
  TWinForeground foreground_;
  TWinLockKeys lockKeys_;
  std::unique_ptr<TNamedTimers> timers_;
  std::unique_ptr<TAudioMixer> mixer_;  // the program's one mixer (volume action and page)
  TActionServices actionServices_;
  std::unique_ptr<TActionFamilies> actionFamilies_;
  // Where each action family's executor is Set (a family without one runs nothing).
  TActionExecutors executors_;
  std::unique_ptr<TEngineOptions> engineOptions_;
  std::unique_ptr<TEngineLanguage> engineLanguage_;
  std::unique_ptr<TEngineProfiles> engineProfiles_;
  std::unique_ptr<TEngineCounter> engineCounter_;
  std::unique_ptr<TCaptureWatch> captureWatch_;
  TTimer repeatTimerComponent_{nullptr};
  std::unique_ptr<TTimerRepeatTimer> repeatTimer_;
  std::unique_ptr<TKeyEngine> engine_;
  // After the engine, so it goes first: nothing posted to it runs into a freed engine.
  std::unique_ptr<TKeyEngineWindow> engineWindow_;
  std::unique_ptr<TProfileStore> profiles_;
  TProgramProfileCache programProfiles_{[](std::string_view path) {
    const std::wstring folded = FoldedPath(path);
    return std::string(reinterpret_cast<const char*>(folded.data()), folded.size() * sizeof(wchar_t));
  }};
  std::unique_ptr<TBindingAccess> bindings_;
  std::unique_ptr<TPluginHost> plugins_;
  std::unique_ptr<TTrayUnit> tray_;
  std::unique_ptr<TAutorun> autorun_;
  std::unique_ptr<TGlobalHotKeys> hotKeys_;
  std::unique_ptr<TUpdateCheck> updateCheck_;
  TPageServices pageServices_;
  TKeyPressCounter counter_;
  std::wstring keyPressText_ = L"0";
  // When a bound Sleep key last ran its (non-power) action, or the capture dialog took it.
  std::optional<std::uint64_t> sleepKeyRanAt_;
  bool sessionLocked_ = false;
  bool firstStartChooserOpen_ = false;
  bool firstStartEnded_ = false;
  bool runValueHeld_ = false;                          // a first start is not answered yet
  std::optional<std::pair<bool, bool>> heldRunValue_;  // autorun, log-on task: what it would write
  bool hookInstalled_ = false;
  std::atomic<bool> tornDown_{false};  // read by the plug-in watchdog's thread too
};

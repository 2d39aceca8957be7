// The program body: one instance per session, the settings read before any
// window exists, the windows in their order of creation, and the message loop.
#include "core/mainwindow/DonateForm.h"
#include "core/mainwindow/MainWindow.h"
#include "core/mainwindow/PopupConnection.h"
#include "core/program/AlreadyRunning.h"
#include "core/program/QornProgram.h"
#include "core/program/SettingsFolderHold.h"
#include "core/plugins/PluginFailures.h"
#include "core/settings/ImportJournal.h"
#include "core/utils/SafeFile.h"
#include "core/settings/SaveLeftovers.h"
#include "core/settings/SettingsFile.h"
#include "core/settings/SettingsFolder.h"
#include "core/settings/SettingsStore.h"
#include "core/mainwindow/SettingsHKForm.h"
#include "core/utils/MessageSink.h"
#include "core/utils/SystemPowerRecorder.h"
#include "core/utils/myUtils.h"
#include "core/utils/ProgramRestart.h"
#include "displays/DimmingOverlay.h"
#include "displays/InfoDisplay.h"
#include "displays/MutePicture.h"
#include "displays/Popup.h"
#include "displays/TextDisplay.h"
#include "displays/VolumeDisplay.h"
#include "vcl/ScopeGuards.h"
#include "vcl/Trace.h"
#include "vcl/ComObj.h"
#include "vcl/Dialogs.h"
#include "vcl/ClassRegistry.h"
#include "vcl/Forms.h"
#include "vcl/Win.h"

#include <memory>

namespace {

// How long a second start waits for the first instance's window to appear, and
// then for it to answer: a few seconds each, far beyond a healthy start.
constexpr int kWindowSearchTries = 50;  // of 100 ms
constexpr UINT kRestoreAnswerMs = 5000;

// Another instance holds the mutex: show its window, bounded so a hung instance
// never hangs this one. False when it has no window or does not answer.
bool RestoreRunningInstance() {
  for (int tries = 0; tries < kWindowSearchTries; ++tries) {
    if (HWND other = FindWindowW(L"TMainForm", L"Qorn")) {
      DWORD_PTR result = 0;
      return SendMessageTimeoutW(other, WM_RESTOREMAIN, 0, 0, SMTO_BLOCK, kRestoreAnswerMs, &result) != 0;
    }
    // The first instance may not have made its window yet.
    Sleep(100);
  }
  return false;
}

std::filesystem::path LangFolder() {
  return std::filesystem::path(Application->GetExeName()).parent_path() / L"lang";
}

// Without this the user, starting Qorn again and again, would see nothing at all.
// The box speaks the language the settings name.
void TellRunningButNotAnswering(const std::wstring& language) {
  DialogService().MessageBox(nullptr, AlreadyRunningText(LangFolder(), language, GetUserUILanguage()), L"Qorn",
                             MB_OK | MB_ICONWARNING);
}

// The user imported settings and may believe them in force, or lost: says which,
// in the language the settings name, and where the import's files are when it left any.
void TellImportSettled(const TImportSettling& settled, const std::wstring& language) {
  const std::wstring text = ImportSettledText(settled, SettingsFolder, LangFolder(), language, GetUserUILanguage());
  if (text.empty()) return;
  const UINT icon = settled.Outcome == TImportRecovery::irFinished ? MB_ICONINFORMATION : MB_ICONWARNING;
  DialogService().MessageBox(nullptr, text, L"Qorn", MB_OK | icon);
}

// The settings folder is held for as long as hold lives, before anything reads a
// file in it. A start that holds it alone settles then what the last run left: an
// import it was ended in, and the temporaries of saves it was ended in. Beside
// another instance nothing is touched (it may be writing that import or saving now).
// Returns which way the import was settled.
TImportSettling HoldSettingsFolder(std::unique_ptr<TSettingsFolderHold>& hold) {
  InitSettingsPath();
  const std::filesystem::path folder(SettingsFolder);
  hold = std::make_unique<TSettingsFolderHold>(folder);
  if (!hold->Alone()) return {};
  TImportSettling settled = SettleUnfinishedImport(folder);
  for (const std::filesystem::path& file : RemoveLeftSaveTemporaries(
           folder, {std::filesystem::path(L"plugins.db"), std::filesystem::path(PluginFailuresFile)}))
    Trace(L"a save's leftover removed: " + file.wstring());
  return settled;
}

// The language the settings name, for a start that makes no program: the settings
// file read once, and nothing written in the folder (the running instance may be
// in the middle of an import there), nor told of what could not be read (the
// running instance tells that).
std::wstring StoredLanguageName() {
  const auto bytes = ReadWholeFile(std::filesystem::path(SettingsFolder) / SettingsFileName, MaxSettingsFileBytes);
  if (!bytes) return {};
  TSettingsRecords records;
  LoadSettingsFile(*bytes, records);
  return AnsiToString(records.Strings.LanguageName.str());
}

// The windows made after the main window, in their order.
void MakeDisplaysAndDialogs(TQornProgram& program) {
  Application->CreateForm(OSDvForm);
  Application->CreateForm(OSDtForm);
  Application->CreateForm(PopupForm);
  // Before ConnectPopup: its skin is read from the look.
  program.GiveDisplaysTheirLooks();
  ConnectPopup(*PopupForm, program.PageServices());
  Application->CreateForm(DonateForm);
  DonateForm->Language = &program.Language();
  DonateForm->MainWindow = MainForm;
  Application->CreateForm(SettingsHKForm);
  Application->CreateForm(OSDmForm);
  OSDmForm->Texts = &program.Language();
  program.GiveDisplaysTheirLooks();
  MainForm->TranslateComponents(L"DonateForm");
  MainForm->TranslateComponents(L"SettingsHKForm");
}

template <class T>
void DeleteForm(T*& form) {
  delete form;
  form = nullptr;
}

}  // namespace

int WINAPI wWinMain(HINSTANCE, HINSTANCE, PWSTR commandLine, int) {
  InstallMessageSinkFromEnvironment();
  InstallSystemPowerRecorderFromEnvironment();
  // Started again by an instance that lost its main thread to a plug-in: that
  // one still holds the mutex until it is gone.
  if (const auto before = PredecessorOnCommandLine(commandLine ? commandLine : L"")) WaitForPredecessor(*before);

  // Creating and testing in one step: two quick starts can never both win.
  TUniqueHandle mutex(CreateMutexW(nullptr, FALSE, L"QornMutex"));
  if (!mutex || GetLastError() == ERROR_ALREADY_EXISTS) {
    if (!RestoreRunningInstance()) {
      // Only the folder's name: an unfinished import is the next lone start's to settle.
      InitSettingsPath();
      TellRunningButNotAnswering(StoredLanguageName());
    }
    return 0;
  }

  // Drag and drop, the shell's dialogs and clipboard formats need OLE on this thread.
  const TOleInitialization ole;
  // Every class the form resources name, whatever the link kept.
  RegisterAllClasses();
  Application->Initialize();
  Application->SetTitle(L"Qorn");
  std::unique_ptr<TSettingsFolderHold> folderHold;
  const TImportSettling settled = HoldSettingsFolder(folderHold);
  bool started = false;
  bool endedAtFirstStart = false;
  // The program outlives every window: they take what they need of it by reference.
  TQornProgram program;
  try {
    {
      // Closing is refused and option handlers stay quiet while these are made.
      TSettingsLoadingScope loading;
      // Its parts first, then the main window over them.
      program.Start();
      program.MakeMainWindow(true);
      Application->CreateForm(OSDinfo);
    }
    // A close asked for while a box of the loading was open happens now; one asked
    // for at a first start's chooser ended the start there.
    MainForm->SettingsLoadingEnded();
    endedAtFirstStart = program.FirstStartEnded();
    if (!endedAtFirstStart) {
      MakeDisplaysAndDialogs(program);
      started = true;
    }
  } catch (...) {
    // A window that cannot be made (a damaged resource) is reported; the program
    // then ends without running half-built.
    Application->HandleException(nullptr);
  }

  if (started) {
    // Told once Qorn is there, so that the user sees the settings it now runs on.
    TellImportSettled(settled, AnsiToString(program.Settings().Records().Strings.LanguageName.str()));
    Application->Run();
  }

  // The main window goes first: its teardown removes the hook and stops the
  // plug-ins while everything they might reach still exists.
  Application->SetMainForm(nullptr);
  DeleteForm(MainForm);
  DeleteForm(Form_Fog);
  DeleteForm(OSDmForm);
  DeleteForm(SettingsHKForm);
  DeleteForm(DonateForm);
  DeleteForm(PopupForm);
  DeleteForm(OSDtForm);
  DeleteForm(OSDvForm);
  DeleteForm(OSDinfo);
  return started || endedAtFirstStart ? 0 : 1;
}

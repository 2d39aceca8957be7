#include "actions/programs/ProgramsAction.h"

#include "actions/ActionServices.h"
#include "actions/KeySender.h"
#include "actions/LookAside.h"
#include "actions/programs/ProgramsCommand.h"
#include "actions/SyntheticInput.h"
#include "core/utils/myUtils.h"
#include "vcl/Registry.h"
#include "vcl/System.h"
#include "vcl/Win.h"

#include <shellapi.h>

#include <chrono>
#include <memory>
#include <optional>

namespace Actions {

namespace {

// Wait for a DDE conversation to finish and never show the shell's own error
// boxes: a key press that starts nothing must stay silent.
constexpr ULONG ShellMask = SEE_MASK_NOCLOSEPROCESS | SEE_MASK_FLAG_DDEWAIT | SEE_MASK_FLAG_NO_UI;

const wchar_t* orNull(const std::wstring& s) { return s.empty() ? nullptr : s.c_str(); }

void runCommandLine(const TProgramsParams& p) {
  if (!p.Command) return;
  const TCommandLine line = SplitCommandLine(*p.Command);
  if (line.Program.empty()) return;
  const std::wstring program = ExpandEnvVars(AnsiToString(UnquotedProgram(line.Program)));
  if (program.empty()) return;
  RunProgram(program, AnsiToString(line.Arguments), p.Show, p.SwitchToLoaded);
}

void runShellAction(int subCode, const TProgramsParams& p);

void runOfficeApp(int subCode, const TProgramsParams& p) {
  const auto app = OfficeAppOf(subCode);
  std::wstring folder;
  if (!app || !ReadOfficeAppPath(AnsiToString(app->AppPathsKey), folder)) return;
  const std::wstring program = OfficeProgramPath(folder, AnsiToString(app->ProgramFile));
  const DWORD attributes = GetFileAttributesW(program.c_str());
  if (attributes == INVALID_FILE_ATTRIBUTES || (attributes & FILE_ATTRIBUTE_DIRECTORY)) return;
  RunProgram(program, L"", p.Show, p.SwitchToLoaded);
}

}  // namespace

void ShellOpenFile(const std::wstring& file, const std::wstring& arguments, int showCommand) {
  if (file.empty()) return;
  const std::wstring folder = FolderOfFile(std::wstring_view(file));
  SHELLEXECUTEINFOW info{};
  info.cbSize = sizeof info;
  info.fMask = ShellMask;
  info.lpVerb = L"open";
  info.lpFile = file.c_str();
  info.lpParameters = orNull(arguments);
  info.lpDirectory = orNull(folder);
  info.nShow = showCommand;
  if (ShellExecuteExW(&info) && info.hProcess) CloseHandle(info.hProcess);
}

bool ShellOpenTarget(const std::wstring& target, int showCommand) {
  if (target.empty()) return false;
  SHELLEXECUTEINFOW info{};
  info.cbSize = sizeof info;
  info.fMask = SEE_MASK_FLAG_DDEWAIT | SEE_MASK_FLAG_NO_UI;
  info.lpVerb = L"open";
  info.lpFile = target.c_str();
  info.nShow = showCommand;
  return ShellExecuteExW(&info) != FALSE;
}

std::uint32_t ShellLaunch(const std::wstring& file, const std::wstring& arguments, int showCommand) {
  SHELLEXECUTEINFOW info{};
  info.cbSize = sizeof info;
  info.fMask = ShellMask;
  info.lpFile = file.c_str();
  info.lpParameters = orNull(arguments);
  info.nShow = showCommand;
  if (!ShellExecuteExW(&info)) return 0;
  if (!info.hProcess) return 0;  // handed to a program that was already running
  const DWORD id = GetProcessIdOf(info.hProcess);
  CloseHandle(info.hProcess);
  return id;
}

void RunProgram(const std::wstring& file, const std::wstring& arguments, int showCommand, bool switchToLoaded) {
  if (switchToLoaded) {
    if (HWND running = ActivateRunningProgram(file, 0)) {
      RestoreAndActivate(running);
      return;
    }
  }
  const std::uint32_t id = ShellLaunch(file, arguments, showCommand);
  if (id == 0) return;
  if (HWND started = ActivateRunningProgram(file, id)) RestoreAndActivate(started);
}

bool ReadOfficeAppPath(const std::wstring& key, std::wstring& folder) {
  TRegistry reg(KEY_READ);
  reg.SetRootKey(HKEY_LOCAL_MACHINE);
  if (!reg.OpenKeyReadOnly(L"\\" + key)) return false;
  try {
    folder = reg.ReadString(L"Path");
  } catch (const std::exception&) {
    return false;  // a value that is no text names no folder
  }
  return !folder.empty();
}

TProgramsExecutor::TProgramsExecutor(const ITexts* texts, std::function<bool()> fullScreen)
    : failures_(texts, std::move(fullScreen)) {}

namespace {
// The program of a command line when it names a file or folder by its path, which
// is then looked at: a folder is opened and an address handed to its handler by the
// shell; a bare name is left to the shell's search (the path, "App Paths"). The look
// asks the file system, which for a share that does not answer waits for the
// share's time-out: only aside (LookAside.h).
std::optional<std::wstring> ProgramPath(const TProgramsParams& p) {
  if (!p.Command) return std::nullopt;
  const TCommandLine line = SplitCommandLine(*p.Command);
  if (line.Program.empty()) return std::nullopt;
  std::wstring program = ExpandEnvVars(AnsiToString(UnquotedProgram(line.Program)));
  if (ProgramTargetOf(program) != TProgramTarget::Path) return std::nullopt;
  return program;
}

// How long a start waits for its look before the keys after it go first.
constexpr std::chrono::milliseconds LookPatience{1000};
}  // namespace

TProgramsExecutor::~TProgramsExecutor() = default;

void TProgramsExecutor::WaitIdle() { launcher_.WaitIdle(); }

void TProgramsExecutor::Execute(int subCode, int, TActionContext& context) {
  const TProgramsParams p = ReadProgramsParams(context.Params);
  // The launch keys are quick and belong to the key stream in order: sent at once.
  if (subCode == 6) return PressKey(VK_BROWSER_HOME);
  if (subCode == 7) return PressKey(VK_LAUNCH_MAIL);
  if (subCode == 1) {
    // A program that is not there is told whether or not the key's notice shows: the
    // key did nothing else.
    auto finish = [p, tell = failures_.Teller()](const std::optional<std::wstring>& missing) {
      if (missing) return tell({L"ProgramNotFound", L"The program was not found:", *missing});
      runCommandLine(p);
    };
    const std::optional<std::wstring> program = ProgramPath(p);
    if (!program) {
      launcher_.Post(L"the programs action 1", [p] { runCommandLine(p); });
      return;
    }
    // The look waits as long as a share that does not answer does: aside, so that
    // the starts of the keys after it are not held; a late one is started or told
    // in the launcher's turn once the share answers or gives up. The same program
    // asked for again meanwhile joins that look.
    launcher_.Post(L"the programs action 1", [program = *program, finish, post = launcher_.Poster()] {
      auto answered = [program, finish](bool there) {
        finish(there ? std::nullopt : std::optional<std::wstring>(program));
      };
      const std::optional<bool> there = LookAside(program, LookPatience, [answered, post](bool late) {
        post(L"the programs action 1", [answered, late] { answered(late); });
      });
      if (there) answered(*there);
    });
    return;
  }
  launcher_.Post(L"the programs action " + std::to_wstring(subCode), [subCode, p] { runShellAction(subCode, p); });
}

namespace {

void runShellAction(int subCode, const TProgramsParams& p) {
  switch (subCode) {
    case 2:
    case 3: runOfficeApp(subCode, p); break;
    case 4:
      if (const auto program = StandardProgramAt(p.ListIndex))
        RunProgram(AnsiToString(*program), L"", p.Show, p.SwitchToLoaded);
      break;
    case 5:
      if (const auto applet = ControlPanelAppletAt(p.ListIndex))
        ShellOpenFile(L"CONTROL.EXE", AnsiToString(*applet), p.Show);
      break;
    case 8: ShellOpenFile(L"mailto:", L"", p.Show); break;
    case 9: ShellExecuteW(nullptr, L"open", L"taskmgr", L"", L"", SW_SHOWNORMAL); break;
    default: break;
  }
}

}  // namespace

std::unique_ptr<IActionExecutor> MakeProgramsExecutor(const TActionServices& services) {
  return std::make_unique<TProgramsExecutor>(services.Texts, services.FullScreen);
}

}  // namespace Actions

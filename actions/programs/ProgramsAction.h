// The executor of the Programs family (codes 51-59): start the user's command
// line, Word or Excel, a standard program or a control-panel applet, press the
// browser or mail launch key, open a new mail message, start the task manager.
// It works from the binding's parameters alone, whether or not a settings page exists.
// The shell calls run on the executor's own launcher thread (ShellLauncher.h); the
// look for a missing program runs aside (LookAside.h: a share that does not answer
// holds it, not the starts after it); a program that is not there is told in the
// text display (FailureNotices.h).
#pragma once
#include "model/Texts.h"
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "actions/ActionExecutors.h"
#include "actions/FailureNotices.h"
#include "actions/ShellLauncher.h"

namespace Actions {

class TProgramsExecutor : public IActionExecutor {
 public:
  // texts words a program that is not there (English without it); fullScreen keeps
  // that away from a full-screen program.
  explicit TProgramsExecutor(const ITexts* texts = nullptr, std::function<bool()> fullScreen = nullptr);
  // Waits a little for a start under way; one that hangs in the shell is left behind.
  ~TProgramsExecutor() override;
  TProgramsExecutor(const TProgramsExecutor&) = delete;
  TProgramsExecutor& operator=(const TProgramsExecutor&) = delete;

  // subCode = code - 50.
  void Execute(int subCode, int held, TActionContext& context) override;
  // Returns once every start asked for so far has been made.
  void WaitIdle();

 private:
  TFailureNotices failures_;
  TShellLauncher launcher_;  // last: it ends before the notices it tells go
};

#ifdef _WIN32
// Opens a file, a document or a URL with the shell's "open" verb, in the file's
// own folder. Nothing happens for an empty file.
void ShellOpenFile(const std::wstring& file, const std::wstring& arguments, int showCommand);
// Opens a folder, a document or an address with the shell's "open" verb, with no
// working folder of its own (an address has none). False when the shell opened
// nothing; nothing happens for an empty target.
bool ShellOpenTarget(const std::wstring& target, int showCommand);
// Starts a program through the shell; the new process's id, 0 when nothing started.
std::uint32_t ShellLaunch(const std::wstring& file, const std::wstring& arguments, int showCommand);
// Starts the program and brings its window forward; with switchToLoaded, a running
// copy's window is restored and brought forward instead, and nothing starts.
void RunProgram(const std::wstring& file, const std::wstring& arguments, int showCommand, bool switchToLoaded);
// The folder an App Paths key of HKEY_LOCAL_MACHINE names in its "Path" value;
// false when the value is missing or empty.
bool ReadOfficeAppPath(const std::wstring& key, std::wstring& folder);
#endif

}  // namespace Actions

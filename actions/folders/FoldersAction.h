// The executor of the Folders family (codes 41-48): open the user's folder, one of
// six special shell folders, or the shell's search window, in the binding's window
// mode. The special folder is located at once (a failure raises to the dispatcher,
// which traces it); the shell opens it on the executor's launcher thread, and a
// folder it would not open is told in the text display (FailureNotices.h).
#pragma once
#include <functional>
#include <memory>
#include <string>

#include "actions/ActionExecutors.h"
#include "actions/FailureNotices.h"
#include "actions/ShellLauncher.h"
#include "vcl/Win.h"

#include <shlobj.h>

// The shell calls of the folders, on the launcher thread; tests record them.
class IFolderShell {
 public:
  virtual ~IFolderShell() = default;
  // "open" on a folder path; raises when the shell opens nothing.
  virtual void OpenPath(const std::wstring& path, int showCommand) = 0;
  // "open" on a located special folder; raises when the shell fails.
  virtual void OpenIdList(const ITEMIDLIST* list, int showCommand) = 0;
  // The shell's file-search window; raises when the shell has none.
  virtual void FindFiles() = 0;
};

class ITexts;

class TFoldersExecutor : public IActionExecutor {
 public:
  // Null: the real shell. texts words the failures (English without it); fullScreen
  // keeps them away from a full-screen program.
  explicit TFoldersExecutor(std::unique_ptr<IFolderShell> shell = nullptr, const ITexts* texts = nullptr,
                            std::function<bool()> fullScreen = nullptr);
  // subCode = code - 40.
  void Execute(int subCode, int held, TActionContext& context) override;
  // Returns once every shell call asked for so far has been made.
  void WaitIdle() { launcher_.WaitIdle(); }

 private:
  // What the user is told when the folder named (a path, or the special folder's
  // name) would not open.
  std::wstring failureText(const std::wstring& folder) const;

  std::shared_ptr<IFolderShell> shell_;
  const ITexts* texts_;
  TFailureNotices failures_;
  TShellLauncher launcher_;  // last: it ends before the shell it calls goes
};

std::unique_ptr<IFolderShell> MakeRealFolderShell();

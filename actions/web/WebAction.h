// The executor of the Web family (codes 71-79): the seven browser keys, pressed and
// released at the window in front; the stored address, and the address in the
// clipboard, opened by the shell on the executor's launcher thread. A copied text
// that is no web address opens nothing, and the notice says so; so does the text
// display, whether or not the key's notice shows (FailureNotices.h).
#pragma once
#include <functional>
#include <string>

#include "actions/ActionExecutors.h"
#include "actions/FailureNotices.h"
#include "actions/ShellLauncher.h"

class ITexts;

namespace Actions {

class TWebExecutor : public IActionExecutor {
 public:
  // fullScreen keeps the told failures away from a full-screen program.
  explicit TWebExecutor(const ITexts* texts = nullptr, std::function<bool()> fullScreen = nullptr)
      : texts_(texts), failures_(texts, std::move(fullScreen)) {}
  // subCode = code - 70.
  void Execute(int subCode, int held, TActionContext& context) override;
  // Returns once every address asked for so far has been handed to the shell.
  void WaitIdle() { launcher_.WaitIdle(); }

 private:
  std::wstring text(const wchar_t* name, const wchar_t* fallback) const;
  void open(std::wstring address);

  const ITexts* texts_;
  TFailureNotices failures_;
  TShellLauncher launcher_;
};

}  // namespace Actions

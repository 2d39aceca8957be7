// The executor of the Web family (codes 71-79): the seven browser keys, pressed and
// released at the window in front; the stored address, and the address in the
// clipboard, opened by the shell on the executor's launcher thread. A copied text
// that is no web address opens nothing, and the notice says so.
#pragma once
#include <functional>
#include <string>

#include "actions/ActionExecutors.h"
#include "actions/ShellLauncher.h"

class ITexts;

class TWebExecutor : public IActionExecutor {
 public:
  explicit TWebExecutor(const ITexts* texts = nullptr) : texts_(texts) {}
  // subCode = code - 70.
  void Execute(int subCode, int held, TActionContext& context) override;
  // Returns once every address asked for so far has been handed to the shell.
  void WaitIdle() { launcher_.WaitIdle(); }

 private:
  std::wstring text(const wchar_t* name, const wchar_t* fallback) const;
  void open(std::wstring address);

  const ITexts* texts_;
  TShellLauncher launcher_;
};

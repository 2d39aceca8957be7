// The executor of the Web family (codes 71-79): the seven browser keys, pressed and
// released at the window in front; the stored address, and the address in the
// clipboard, opened by the shell on the executor's launcher thread. A copied text
// that is no web address opens nothing, and the text display says so.
//
// The clipboard's text is read off this thread (vcl/Clipboard.h): the program that
// copied it may render it only when asked, and hang then. A reading that does not
// end within ReadBoundMs is given up, and the user told the clipboard could not be
// read; what the clipboard held is told in the text display once it was read.
#pragma once
#include <functional>
#include <memory>
#include <string>

#include "actions/ActionExecutors.h"
#include "actions/FailureNotices.h"
#include "actions/ShellLauncher.h"
#include "vcl/Clipboard.h"

class ITexts;
class TObject;
class TTimer;

namespace Actions {

class TWebExecutor : public IActionExecutor {
 public:
  // How long the clipboard's owner may take to hand its text over.
  static constexpr unsigned ReadBoundMs = 1000;

  // texts, fullScreen: for what is told once the clipboard was read (FailureNotices.h).
  explicit TWebExecutor(const ITexts* texts = nullptr, std::function<bool()> fullScreen = nullptr);
  ~TWebExecutor() override;
  // subCode = code - 70.
  void Execute(int subCode, int held, TActionContext& context) override;
  // Returns once every address asked for so far has been handed to the shell.
  void WaitIdle() { launcher_.WaitIdle(); }
  // The clipboard's text is being read for a press.
  bool ReadingClipboard() const { return clipboard_.Reading(); }

 private:
  void open(std::wstring address);
  void openClipboardAddress();
  void clipboardRead();
  void clipboardNotRead(TObject*);
  void tellNotRead();
  void openAddressOf(const std::wstring& copied);

  TFailureNotices failures_;
  TClipboardSnapshot clipboard_;
  std::unique_ptr<TTimer> bound_;
  TShellLauncher launcher_;
};

}  // namespace Actions

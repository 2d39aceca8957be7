// The executor of the other-tools family (codes 101-109): lock the workstation, show
// the date and time, the special paste, kill the program in front, copy / paste /
// cut, a screenshot to a file or the clipboard, empty the recycle bin.
//
// The lock and the recycle bin go through the machine's one seam
// (core/utils/SystemPower.h), the date and time through the displays
// (displays/OnScreenDisplays.h). What fails is said in the notice; a screenshot that
// could not be written into its folder, found only after the key (the folder is
// looked at aside: a share that does not answer holds it), in the failure notices;
// so too one the clipboard did not take (it is put aside: emptying the clipboard
// waits for its owner, which may hang).
#pragma once
#include <functional>
#include <memory>

#include "actions/ActionExecutors.h"
#include "actions/FailureNotices.h"
#include "actions/SerialWorker.h"
#include "vcl/Clipboard.h"
#include "vcl/DateUtils.h"

class ITexts;
class TFieldPasteRun;

namespace Actions {

class TOtherToolsExecutor : public IActionExecutor {
 public:
  // now: the date and time of the displays, the paste and the screenshot names;
  // resetModifiers: forgets the modifier keys held, before the lock.
  TOtherToolsExecutor(
      const ITexts* texts, std::function<bool()> fullScreen, std::function<TDateTime()> now = [] { return Now(); },
      std::function<void()> resetModifiers = {});
  ~TOtherToolsExecutor() override;
  // subCode = code - 100.
  void Execute(int subCode, int held, TActionContext& context) override;
  // A paste under way stops and gives the clipboard back (FieldPaste.h).
  bool End(std::function<void(bool clipboardLost)> ended) override;
  // Whether a special paste is still stepping through its pieces.
  bool Pasting() const override;
  // For tests: true once the screenshots are written (or told not) and the recycle
  // bin has been handed its calls.
  bool WaitIdle(std::chrono::milliseconds timeout);

 private:
  std::wstring text(const char* key, const wchar_t* fallback) const;
  void showDateTime(const std::string& format);
  void fieldPaste(const std::string& params);
  void screenshot(const std::string& params, TActionContext& context);
  void kill(TActionContext& context);

  const ITexts* texts_;
  std::function<bool()> fullScreen_;
  std::function<TDateTime()> now_;
  std::function<void()> resetModifiers_;
  // Before the paste, which tells through it a clipboard it could not keep; the
  // screenshots that were not saved are told through it too.
  TFailureNotices failures_;
  std::unique_ptr<TFieldPasteRun> paste_;
  // A screenshot put on the clipboard, off this thread: emptying the clipboard tells
  // its owner, which may hang.
  TClipboardPut clipboard_;
  // The screenshots being written; shared with their threads, which a share that
  // does not answer may keep past this executor (the process then ends without them).
  struct TSaves;
  std::shared_ptr<TSaves> saves_;
  TSerialWorker worker_;  // the recycle bin: it may take long
};

}  // namespace Actions

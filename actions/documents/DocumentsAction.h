// The executor of the Documents family (codes 110-120): paste the stored text into
// the program in front, or send it a document or mail command as its Ctrl chord.
//
// The paste borrows the clipboard: the user's own comes back once the program in
// front has taken the text (FieldPaste.h), so a copy made before the key is still
// there for the next Ctrl+V; a second press meanwhile pastes after the first.
#pragma once
#include <functional>
#include <memory>

#include "actions/ActionExecutors.h"
#include "actions/FailureNotices.h"

class ITexts;
class TFieldPasteRun;

namespace Actions {

class TDocumentsExecutor : public IActionExecutor {
 public:
  // texts, fullScreen: for the notice of a clipboard that could not be kept
  // (FailureNotices.h).
  explicit TDocumentsExecutor(const ITexts* texts = nullptr, std::function<bool()> fullScreen = nullptr);
  // A paste under way gives the clipboard back.
  ~TDocumentsExecutor() override;
  // subCode = code - 110.
  void Execute(int subCode, int held, TActionContext& context) override;
  // A paste under way stops and gives the clipboard back (FieldPaste.h).
  bool End(std::function<void(bool clipboardLost)> ended) override;
  // Whether a paste still holds the clipboard, or waits to.
  bool Pasting() const override;

 private:
  TFailureNotices failures_;
  std::unique_ptr<TFieldPasteRun> paste_;
};

}  // namespace Actions

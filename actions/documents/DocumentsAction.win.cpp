#include "actions/documents/DocumentsAction.h"

#include "actions/ActionServices.h"
#include "actions/documents/DocumentsCommand.h"
#include "actions/FieldPaste.h"
#include "actions/KeySender.h"
#include "vcl/System.h"

namespace Actions {

TDocumentsExecutor::TDocumentsExecutor(const ITexts* texts, std::function<bool()> fullScreen)
    : failures_(texts, std::move(fullScreen)), paste_(std::make_unique<TFieldPasteRun>(failures_.Teller())) {}
TDocumentsExecutor::~TDocumentsExecutor() = default;

bool TDocumentsExecutor::Pasting() const { return paste_->Running(); }

bool TDocumentsExecutor::End(std::function<void(bool clipboardLost)> ended) { return paste_->End(std::move(ended)); }

void TDocumentsExecutor::Execute(int subCode, int, TActionContext& context) {
  if (subCode != static_cast<int>(TDocumentCode::Paste)) {
    SendKeyStrokes(DocumentChordOf(subCode));
    return;
  }
  // No text: Ctrl+V would paste whatever the user had copied instead.
  const std::wstring text = AnsiToString(ReadPasteText(context.Params));
  if (text.empty()) return;
  // A second press while one pastes waits its turn: taken at once it would keep the
  // first one's text as the user's.
  paste_->Add({text}, false);
}

std::unique_ptr<IActionExecutor> MakeDocumentsExecutor(const TActionServices& services) {
  return std::make_unique<TDocumentsExecutor>(services.Texts, services.FullScreen);
}

}  // namespace Actions

#include "actions/documents/DocumentsAction.h"

#include "actions/ActionServices.h"
#include "actions/documents/DocumentsCommand.h"
#include "actions/FieldPaste.h"
#include "actions/KeySender.h"
#include "vcl/System.h"
#include "vcl/Trace.h"

TDocumentsExecutor::TDocumentsExecutor() = default;
TDocumentsExecutor::~TDocumentsExecutor() = default;

bool TDocumentsExecutor::Pasting() const { return paste_ && paste_->Running(); }

void TDocumentsExecutor::Execute(int subCode, int, TActionContext& context) {
  if (subCode != static_cast<int>(TDocumentCode::Paste)) {
    SendKeyStrokes(DocumentChordOf(subCode));
    return;
  }
  // No text: Ctrl+V would paste whatever the user had copied instead.
  const std::wstring text = AnsiToString(ReadPasteText(context.Params));
  if (text.empty()) return;
  // One paste at a time: a second one would keep the first one's text as the user's.
  if (Pasting()) return;
  paste_ = std::make_unique<TFieldPasteRun>(std::vector<std::wstring>{text}, false);
  if (!paste_->Start()) Trace(L"the documents action pasted nothing: the clipboard stayed busy");
}

std::unique_ptr<IActionExecutor> MakeDocumentsExecutor(const TActionServices&) {
  return std::make_unique<TDocumentsExecutor>();
}

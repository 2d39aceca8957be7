#include "actions/DocumentsAction.h"

#include "actions/ActionServices.h"
#include "actions/DocumentsCommand.h"
#include "actions/KeySender.h"
#include "vcl/Clipboard.h"
#include "vcl/System.h"
#include "vcl/Trace.h"

void TDocumentsExecutor::Execute(int subCode, int, TActionContext& context) {
  if (subCode == static_cast<int>(TDocumentCode::Paste)) {
    // No text: Ctrl+V would paste whatever the user had copied instead.
    const std::wstring text = AnsiToString(ReadPasteText(context.Params));
    if (text.empty()) return;
    // The clipboard keeps the text: putting the user's back would race the target
    // program, which reads it only when it handles the Ctrl+V.
    if (!WriteClipboardText(text)) {
      Trace(L"the documents action pasted nothing: the clipboard took no text");
      return;
    }
  }
  SendKeyStrokes(DocumentChordOf(subCode));
}

std::unique_ptr<IActionExecutor> MakeDocumentsExecutor(const TActionServices&) {
  return std::make_unique<TDocumentsExecutor>();
}

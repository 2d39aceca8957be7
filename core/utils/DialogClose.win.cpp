#include "core/utils/DialogClose.h"

#include "vcl/Win.h"

bool CloseBoxClosed(TCustomForm& dialog, const TMessage& m) {
  if ((m.WParam & 0xFFF0) != SC_CLOSE) return false;
  // Closed here, not through the default handling: that would send WM_CLOSE, which
  // the dialog takes for another program's request.
  dialog.Close();
  return true;
}

bool ClosePassedToProgram(const TCustomForm& dialog) {
  TCustomForm* program = Application ? Application->GetMainForm() : nullptr;
  if (!program || program == &dialog) return false;
  program->Close();
  return true;
}

// The executor of the Documents family (codes 110-120): paste the stored text into
// the program in front, or send it a document or mail command as its Ctrl chord.
#pragma once
#include "actions/ActionExecutors.h"

class TDocumentsExecutor : public IActionExecutor {
 public:
  // subCode = code - 110.
  void Execute(int subCode, int held, TActionContext& context) override;
};

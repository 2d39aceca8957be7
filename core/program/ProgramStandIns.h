// What the key engine is given in place of a window that may not exist: the key
// test list, until the settings page attaches its own.
#pragma once
#include <string>
#include <string_view>
#include <vector>

#include "core/keys/KeyEngineWorld.h"

// The settings page's key test list once the window attached it; nothing before.
class TKeyTestListSlot final : public IKeyTestList {
 public:
  void Attach(IKeyTestList* list) { list_ = list; }
  void ShowRows(const std::vector<std::vector<std::wstring>>& rows) override {
    if (list_) list_->ShowRows(rows);
  }

 private:
  IKeyTestList* list_ = nullptr;
};

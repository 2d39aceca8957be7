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
  std::size_t RowCount() override { return list_ ? list_->RowCount() : 0; }
  void DeleteFirstRow() override {
    if (list_) list_->DeleteFirstRow();
  }
  void AddRow(const std::vector<std::wstring>& columns) override {
    if (list_) list_->AddRow(columns);
  }

 private:
  IKeyTestList* list_ = nullptr;
};

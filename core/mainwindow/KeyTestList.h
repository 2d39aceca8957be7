// The key test list of the settings page ("testtable"): the key engine adds one row
// per key while the test runs, and removes the oldest beyond its limit; the newest
// row is kept in view.
#pragma once
#include <cstddef>
#include <string>
#include <vector>

#include "core/keys/KeyEngineWorld.h"
#include "vcl/ComCtrls.h"

class TKeyTestList final : public IKeyTestList {
 public:
  explicit TKeyTestList(TListView& view) : view_(view) {}
  std::size_t RowCount() override;
  void DeleteFirstRow() override;
  void AddRow(const std::vector<std::wstring>& columns) override;

 private:
  TListView& view_;
};

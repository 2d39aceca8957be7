// The key test list of the settings page ("testtable"): shows the rows the key
// engine gives it, the newest in view. While keys come fast (typing), it is
// redrawn at most every RefreshMs with the rows of that moment, not once per key:
// the drawing costs the whole desktop time (under wine every step of it is a call
// to the server that the keys typed into another program go through too).
#pragma once
#include <memory>
#include <string>
#include <vector>

#include "core/keys/KeyEngineWorld.h"
#include "vcl/ComCtrls.h"
#include "vcl/Timer.h"

class TKeyTestList final : public IKeyTestList {
 public:
  static constexpr unsigned RefreshMs = 100;

  explicit TKeyTestList(TListView& view);
  ~TKeyTestList() override;
  // The first rows after a pause show at once; rows given while the list was
  // updated less than RefreshMs ago show when that time is up.
  void ShowRows(const std::vector<std::vector<std::wstring>>& rows) override;
  // Shows the column that says down or up beside the key's (the list's window keeps
  // the columns' order; one made again has them in the form's order).
  void ArrangeColumns();

 private:
  void refresh();

  using TRows = std::vector<std::vector<std::wstring>>;
  TListView& view_;
  std::unique_ptr<TTimer> timer_;
  TRows wanted_;
  TRows shown_;
};

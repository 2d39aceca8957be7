#include "core/mainwindow/KeyTestList.h"

#include <algorithm>
#include <array>
#include <cstddef>

#include <commctrl.h>

namespace {
// The rows' columns: code, second code, key, modifiers, button, down or up. The last
// came last, so that every language file keeps its column names; it shows beside
// the key, which it tells about.
constexpr std::array<int, 6> ShownOrder = {0, 1, 2, 5, 3, 4};

void ShowEventBesideKey(TListView& view) {
  if (!view.HandleAllocated()) return;
  HWND list = view.GetHandle();
  HWND header = reinterpret_cast<HWND>(SendMessageW(list, LVM_GETHEADER, 0, 0));
  if (!header || SendMessageW(header, HDM_GETITEMCOUNT, 0, 0) != static_cast<LRESULT>(ShownOrder.size())) return;
  std::array<int, ShownOrder.size()> order{};
  SendMessageW(list, LVM_GETCOLUMNORDERARRAY, order.size(), reinterpret_cast<LPARAM>(order.data()));
  if (order == ShownOrder) return;
  order = ShownOrder;
  SendMessageW(list, LVM_SETCOLUMNORDERARRAY, order.size(), reinterpret_cast<LPARAM>(order.data()));
  InvalidateRect(list, nullptr, TRUE);
}
}  // namespace

TKeyTestList::TKeyTestList(TListView& view) : view_(view), timer_(std::make_unique<TTimer>(nullptr)) {
  timer_->SetEnabled(false);
  timer_->SetInterval(RefreshMs);
  timer_->OnTimer = [this](TObject*) {
    // Nothing new since the last update: the next rows show at once again.
    if (wanted_ == shown_)
      timer_->SetEnabled(false);
    else
      refresh();
  };
  ArrangeColumns();
}

void TKeyTestList::ArrangeColumns() { ShowEventBesideKey(view_); }

TKeyTestList::~TKeyTestList() = default;

void TKeyTestList::ShowRows(const std::vector<std::vector<std::wstring>>& rows) {
  wanted_ = rows;
  if (timer_->GetEnabled()) return;
  refresh();
  timer_->SetEnabled(true);
}

void TKeyTestList::refresh() {
  ArrangeColumns();
  TListItems* items = view_.GetItems();
  // Rows this list did not put there are not known: they all go.
  if (static_cast<std::size_t>(items->Count()) != shown_.size()) {
    items->Clear();
    shown_.clear();
  }
  if (wanted_ == shown_) return;
  // The rows shown lose their oldest and gain the newest: the longest tail of them
  // that begins the wanted rows stays, the rest is removed and added.
  std::size_t dropped = 0;
  while (dropped < shown_.size() &&
         !std::equal(shown_.begin() + static_cast<std::ptrdiff_t>(dropped), shown_.end(), wanted_.begin(),
                     wanted_.begin() + static_cast<std::ptrdiff_t>(std::min(wanted_.size(), shown_.size() - dropped))))
    ++dropped;
  const std::size_t kept = std::min(wanted_.size(), shown_.size() - dropped);
  items->BeginUpdate();
  if (kept == 0) {
    items->Clear();
  } else {
    for (std::size_t i = 0; i < dropped; ++i) items->Delete(0);
  }
  for (std::size_t r = kept; r < wanted_.size(); ++r) {
    TListItem* row = items->Add();
    for (std::size_t i = 0; i < wanted_[r].size(); ++i) {
      if (i == 0)
        row->SetCaption(wanted_[r][i]);
      else
        row->SubItems()->Add(wanted_[r][i]);
    }
  }
  items->EndUpdate();
  if (items->Count() > 0) items->Item(items->Count() - 1)->MakeVisible(false);
  shown_ = wanted_;
}

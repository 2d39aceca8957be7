#include "core/mainwindow/KeyTestList.h"

#include <algorithm>
#include <cstddef>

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
}

TKeyTestList::~TKeyTestList() = default;

void TKeyTestList::ShowRows(const std::vector<std::vector<std::wstring>>& rows) {
  wanted_ = rows;
  if (timer_->GetEnabled()) return;
  refresh();
  timer_->SetEnabled(true);
}

void TKeyTestList::refresh() {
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

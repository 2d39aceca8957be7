#include "core/mainwindow/KeyTestList.h"

std::size_t TKeyTestList::RowCount() { return static_cast<std::size_t>(view_.GetItems()->Count()); }

void TKeyTestList::DeleteFirstRow() {
  if (view_.GetItems()->Count() > 0) view_.GetItems()->Delete(0);
}

void TKeyTestList::AddRow(const std::vector<std::wstring>& columns) {
  TListItem* row = view_.GetItems()->Add();
  for (std::size_t i = 0; i < columns.size(); ++i) {
    if (i == 0)
      row->SetCaption(columns[i]);
    else
      row->SubItems()->Add(columns[i]);
  }
  row->MakeVisible(false);
}

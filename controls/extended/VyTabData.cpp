#include "controls/extended/VyTabData.h"

#include "vcl/Exceptions.h"

namespace Vy {

void TVyTabData::Assign(const TPersistent* Source) {
  auto* src = dynamic_cast<const TVyTabData*>(Source);
  if (!src) return TPersistent::Assign(Source);
  Caption = src->Caption;
  DisabledIndex = src->DisabledIndex;
  ImageIndex = src->ImageIndex;
  Color = src->Color;
  Enabled = src->Enabled;
  Visible = src->Visible;
  Hint = src->Hint;
}

void TVyTabDataList::Assign(const TPersistent* Source) {
  auto* src = dynamic_cast<const TVyTabDataList*>(Source);
  if (!src) return TPersistent::Assign(Source);
  if (src == this) return;
  std::vector<std::unique_ptr<TVyTabData>> items;
  for (const auto& item : src->FItems) {
    items.push_back(std::make_unique<TVyTabData>());
    items.back()->Assign(item.get());
  }
  FItems = std::move(items);
}

TVyTabData* TVyTabDataList::GetItem(int index) const {
  if (index < 0 || index >= Count()) throw EListError(SListIndexError, {index});
  return FItems[static_cast<std::size_t>(index)].get();
}

void TVyTabDataList::SetItem(int index, std::unique_ptr<TVyTabData> item) {
  GetItem(index);
  // Never an empty place: the strip reads every item.
  FItems[static_cast<std::size_t>(index)] = item ? std::move(item) : std::make_unique<TVyTabData>();
}

TVyTabData& TVyTabDataList::Add() {
  FItems.push_back(std::make_unique<TVyTabData>());
  return *FItems.back();
}

}  // namespace Vy

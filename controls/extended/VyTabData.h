// The tabs of a tab strip: one TVyTabData per tab, in the order they are shown, kept
// in a TVyTabDataList that owns them. The strip's owner fills the list (the page
// control from its pages); the layout writes each tab's place into it.
#pragma once
#include "controls/extended/VyTabsLayout.h"
#include "vcl/Classes.h"
#include "vcl/Color.h"

#include <memory>
#include <string>
#include <vector>

namespace Vy {

// One tab: what is shown on it, and where the last layout put it.
class TVyTabData : public TPersistent {
  QORN_CLASS(TVyTabData, TPersistent)
 public:
  TVyTabData() = default;
  // Copies what is shown (caption, images, colour, state, hint), not the place: a
  // copied tab is laid out afresh.
  void Assign(const TPersistent* Source) override;

  std::wstring Caption;
  TColor Color = clBtnFace;
  bool Enabled = true;
  bool Visible = true;
  std::wstring Hint;
  int ImageIndex = -1;
  int DisabledIndex = -1;
  TVyTabBox Box;  // the layout's result
};

class TVyTabDataList : public TPersistent {
  QORN_CLASS(TVyTabDataList, TPersistent)
 public:
  TVyTabDataList() = default;
  // Every item of Source copied into items of this list's own.
  void Assign(const TPersistent* Source) override;

  int Count() const { return static_cast<int>(FItems.size()); }
  // Raise the list index error outside 0..Count-1.
  TVyTabData* GetItem(int index) const;
  // The old item at that place is freed; nullptr puts an empty tab there.
  void SetItem(int index, std::unique_ptr<TVyTabData> item);
  TVyTabData& operator[](int index) const { return *GetItem(index); }
  // A new tab at the end.
  TVyTabData& Add();
  void Clear() { FItems.clear(); }

 private:
  std::vector<std::unique_ptr<TVyTabData>> FItems;
};

}  // namespace Vy

// The action pages of the main window: the frame of a page code, made through the
// catalogue row that owns it (actions/ActionCatalog.h), and nowhere else.
#pragma once
#include <cstdint>
#include <string>

#include "actions/ActionFrame.h"
#include "vcl/StdCtrls.h"

// The page of pageCode, owned by owner; nullptr for a code of no action page. A
// type whose page is not built gets TEmptyFrame.
TActionFrame* CreateActionFrame(std::uint8_t pageCode, TComponent* owner);

// The page of an action whose settings this version does not have: its caption
// and a line that says so.
class TEmptyFrame : public TActionFrame {
  QORN_CLASS(TEmptyFrame, TActionFrame)
 public:
  explicit TEmptyFrame(TComponent* AOwner) : TActionFrame(AOwner) {}

  void SetPageCaption(const std::wstring& caption) override;

  TLabel* PageCaption = nullptr;
  TLabel* NotYet = nullptr;

 private:
  static void Publish(TPublisher<TEmptyFrame>& p);
};

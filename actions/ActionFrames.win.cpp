#include "actions/ActionFrames.h"

#include "actions/ActionCatalog.h"

void TEmptyFrame::Publish(TPublisher<TEmptyFrame>& p) {
  p.Field(L"PageCaption", &TEmptyFrame::PageCaption);
  p.Field(L"NotYet", &TEmptyFrame::NotYet);
}

void TEmptyFrame::SetPageCaption(const std::wstring& caption) {
  if (PageCaption) PageCaption->SetCaption(caption);
}

TActionFrame* CreateActionFrame(std::uint8_t pageCode, TComponent* owner) {
  const TActionType* type = ActionTypeOfPage(pageCode);
  if (!type) return nullptr;
  return type->MakeFrame ? type->MakeFrame(owner) : CreateFrame<TEmptyFrame>(owner);
}

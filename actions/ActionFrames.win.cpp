#include "actions/ActionFrames.h"

#include "actions/ActionCatalog.h"

void TFrameEmpty::Publish(TPublisher<TFrameEmpty>& p) {
  p.Field(L"PageCaption", &TFrameEmpty::PageCaption);
  p.Field(L"NotYet", &TFrameEmpty::NotYet);
}

void TFrameEmpty::SetPageCaption(const std::wstring& caption) {
  if (PageCaption) PageCaption->SetCaption(caption);
}

TActionFrame* CreateActionFrame(std::uint8_t pageCode, TComponent* owner) {
  const TActionType* type = ActionTypeOfPage(pageCode);
  if (!type) return nullptr;
  return type->MakeFrame ? type->MakeFrame(owner) : CreateFrame<TFrameEmpty>(owner);
}

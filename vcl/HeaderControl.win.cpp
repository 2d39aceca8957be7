#include "vcl/HeaderControl.h"

#include <algorithm>

#include "vcl/Publisher.h"
#include "vcl/Win.h"

#include <commctrl.h>

// --- a section

THeaderSection::THeaderSection(TCollection* Collection) : TCollectionItem(Collection) {}

void THeaderSection::Publish(TPublisher<THeaderSection>& p) {
  p.Property(L"Text", &THeaderSection::GetText, &THeaderSection::SetText);
  p.Property(L"Width", &THeaderSection::GetWidth, &THeaderSection::SetWidth).Default(50);
  p.Property(L"MinWidth", &THeaderSection::GetMinWidth, &THeaderSection::SetMinWidth).Default(0);
  p.Property(L"MaxWidth", &THeaderSection::GetMaxWidth, &THeaderSection::SetMaxWidth).Default(10000);
}

THeaderControl* THeaderSection::Header() const {
  auto* sections = dynamic_cast<THeaderSections*>(Collection());
  return sections ? dynamic_cast<THeaderControl*>(sections->GetOwner()) : nullptr;
}

void THeaderSection::SetText(const std::wstring& v) {
  if (v == FText) return;
  FText = v;
  Changed(false);
}

int THeaderSection::GetWidth() const {
  THeaderControl* header = Header();
  if (header && header->HandleAllocated()) {
    HDITEMW item{};
    item.mask = HDI_WIDTH;
    if (SendMessageW(header->GetHandle(), HDM_GETITEMW, WPARAM(Index()), LPARAM(&item))) return item.cxy;
  }
  return FWidth;
}

void THeaderSection::SetWidth(int v) {
  v = std::clamp(v, FMinWidth, std::max(FMinWidth, FMaxWidth));
  if (v == GetWidth() && v == FWidth) return;
  FWidth = v;
  Changed(false);
}

void THeaderSection::SetMinWidth(int v) {
  FMinWidth = std::max(v, 0);
  if (FWidth < FMinWidth) SetWidth(FMinWidth);
}

void THeaderSection::SetMaxWidth(int v) {
  FMaxWidth = std::max(v, FMinWidth);
  if (FWidth > FMaxWidth) SetWidth(FMaxWidth);
}

int THeaderSection::GetLeft() const {
  int left = 0;
  for (int i = 0; i < Index(); ++i) left += static_cast<THeaderSection*>(Collection()->Items(i))->GetWidth();
  return left;
}

void THeaderSection::Assign(const TPersistent* Source) {
  if (auto* s = dynamic_cast<const THeaderSection*>(Source)) {
    FText = s->FText;
    FMinWidth = s->FMinWidth;
    FMaxWidth = s->FMaxWidth;
    FWidth = s->GetWidth();
    Changed(false);
    return;
  }
  TCollectionItem::Assign(Source);
}

// --- the sections

THeaderSections::THeaderSections(THeaderControl* owner)
    : TCollection(THeaderSection::StaticClass(), owner), FHeader(owner) {
  SetPropName(L"Sections");
}

void THeaderSections::Update(TCollectionItem* Item) {
  TCollection::Update(Item);
  FHeader->SectionsChanged();
}

// --- the control

THeaderControl::THeaderControl(TComponent* AOwner)
    : TWinControl(AOwner), FSections(std::make_unique<THeaderSections>(this)) {
  SetBounds(0, 0, 250, 17);
  SetAlign(alTop);
}

THeaderControl::~THeaderControl() = default;

void THeaderControl::Publish(TPublisher<THeaderControl>& p) {
  p.Property(L"Sections", &THeaderControl::GetSections, &THeaderControl::SetSections);
}

void THeaderControl::CreateParams(TCreateParams& params) {
  TWinControl::CreateParams(params);
  CreateSubClass(params, WC_HEADERW);
  params.Style |= HDS_BUTTONS | HDS_FULLDRAG;
}

void THeaderControl::CreateWnd() {
  TWinControl::CreateWnd();
  SectionsChanged();
}

void THeaderControl::SectionsChanged() {
  if (!HandleAllocated()) return;
  HWND w = WindowHandle();
  while (SendMessageW(w, HDM_GETITEMCOUNT, 0, 0) > 0) SendMessageW(w, HDM_DELETEITEM, 0, 0);
  for (int i = 0; i < FSections->Count(); ++i) {
    THeaderSection* s = FSections->Items(i);
    HDITEMW item{};
    item.mask = HDI_TEXT | HDI_WIDTH | HDI_FORMAT;
    item.fmt = HDF_LEFT | HDF_STRING;
    item.cxy = s->FWidth;
    std::wstring text = s->FText;
    item.pszText = text.data();
    SendMessageW(w, HDM_INSERTITEMW, WPARAM(i), LPARAM(&item));
  }
}

#include "controls/visual/FlatSpinButton.h"

#include "vcl/Publisher.h"

namespace Flat {

namespace {

// The stock arrows: a black triangle on olive, the colour the bottom-left pixel
// makes transparent; the up arrow sits at the top, the down arrow at the bottom.
void UseStockArrow(TTimerSpeedButton* button, bool up) {
  TBitmap arrow;
  arrow.LoadFromResourceName(nullptr, up ? L"FlatUp" : L"FlatDown");
  button->SetGlyph(&arrow);
  button->SetNumGlyphs(1);
  button->SetMargin(2);
  button->SetLayout(up ? blGlyphTop : blGlyphBottom);
}

}  // namespace

TTimerSpeedButton::TTimerSpeedButton(TComponent* AOwner) : TFlatSpeedButton(AOwner) {}

TTimerSpeedButton::~TTimerSpeedButton() = default;

void TTimerSpeedButton::MouseDown(TMouseButton button, TShiftState shift, int x, int y) {
  TFlatSpeedButton::MouseDown(button, shift, x, y);
  if (button != mbLeft || !GetEnabled() || !AllowTimer) return;
  if (!FTimer) {
    FTimer = std::make_unique<TTimer>(nullptr);
    FTimer->OnTimer = [this](TObject*) { RepeatTick(); };
  }
  FTimer->SetInterval(kFirstRepeatMs);
  FTimer->SetEnabled(true);
}

void TTimerSpeedButton::RepeatTick() {
  FTimer->SetInterval(kRepeatMs);
  if (GetState() != bsDown || !GetMouseCapture()) return;
  try {
    Click();
  } catch (...) {
    FTimer->SetEnabled(false);
    throw;
  }
}

void TTimerSpeedButton::MouseUp(TMouseButton button, TShiftState shift, int x, int y) {
  TFlatSpeedButton::MouseUp(button, shift, x, y);
  if (FTimer) FTimer->SetEnabled(false);
}

// --- the pair

TSpinButton::TSpinButton(TComponent* AOwner) : TCustomControl(AOwner) {
  ControlStyle << csOpaque << csFramed;
  ControlStyle >> csAcceptsControls >> csSetCaption;
  // The arrows show the colour the edit shows (its band follows the focus).
  SetParentColor(true);
  FUpButton = new TTimerSpeedButton(this);
  FDownButton = new TTimerSpeedButton(this);
  for (TTimerSpeedButton* b : {FUpButton, FDownButton}) {
    b->SetParent(this);
    b->AllowTimer = true;
    b->OnClick = [this, b](TObject*) { ArrowClicked(b); };
    b->OnMouseDown = [this, b](TObject*, TMouseButton button, TShiftState, int, int) {
      if (button == mbLeft) ArrowPressed(b);
    };
  }
  UseStockArrow(FUpButton, true);
  UseStockArrow(FDownButton, false);
  FFocusedButton = FUpButton;
  SetBounds(0, 0, 21, 10);
}

TSpinButton::~TSpinButton() { SetFocusControl(nullptr); }

void TSpinButton::SetArrowGlyph(TTimerSpeedButton* button, TBitmap* glyph) {
  if (glyph)
    button->SetGlyph(glyph);
  else
    UseStockArrow(button, button == FUpButton);
}

void TSpinButton::SetFocusControl(TWinControl* v) {
  if (v == FFocusControl) return;
  if (FFocusControl) FFocusControl->RemoveFreeNotification(this);
  FFocusControl = v;
  if (v) v->FreeNotification(this);
}

void TSpinButton::Notification(TComponent* component, TOperation operation) {
  TCustomControl::Notification(component, operation);
  if (operation == opRemove && component == FFocusControl) FFocusControl = nullptr;
}

void TSpinButton::SetBounds(int left, int top, int width, int height) {
  TCustomControl::SetBounds(left, top, width, height);
  LayoutArrows();
}

void TSpinButton::Loaded() {
  TCustomControl::Loaded();
  LayoutArrows();
}

void TSpinButton::LayoutArrows() {
  if (ComponentState().Contains(csLoading) || !FUpButton || !FDownButton) return;
  // Side by side, sharing one pixel of frame.
  FUpButton->SetBounds(0, 0, 11, GetHeight());
  FDownButton->SetBounds(10, 0, 11, GetHeight());
}

void TSpinButton::ArrowClicked(TTimerSpeedButton* button) {
  TNotifyEvent& handler = button == FUpButton ? OnUpClick : OnDownClick;
  if (handler) handler(this);
}

void TSpinButton::ArrowPressed(TTimerSpeedButton* button) {
  if (GetTabStop() && CanFocus()) FFocusedButton = button;
  if (FFocusControl && FFocusControl->GetTabStop() && FFocusControl->CanFocus() && !FFocusControl->Focused())
    FFocusControl->SetFocus();
  else if (GetTabStop() && !Focused() && CanFocus())
    SetFocus();
}

void TSpinButton::KeyDown(WORD& key, TShiftState shift) {
  if (key == VK_SPACE) {
    FFocusedButton->Click();
  } else if (key == VK_UP || key == VK_DOWN) {
    FFocusedButton = key == VK_UP ? FUpButton : FDownButton;
    FFocusedButton->Click();
  }
  TCustomControl::KeyDown(key, shift);
}

void TSpinButton::WMGetDlgCode(TMessage& m) { m.Result = DLGC_WANTARROWS; }

void TSpinButton::Publish(TPublisher<TSpinButton>& p) {
  p.Message(WM_GETDLGCODE, &TSpinButton::WMGetDlgCode);
  p.Property(L"DownGlyph", &TSpinButton::GetDownGlyph, &TSpinButton::SetDownGlyph);
  p.Property(L"DownNumGlyphs", &TSpinButton::GetDownNumGlyphs, &TSpinButton::SetDownNumGlyphs).Default(1);
  p.Property(L"FocusControl", &TSpinButton::GetFocusControl, &TSpinButton::SetFocusControl);
  p.Property(L"OnDownClick", &TSpinButton::OnDownClick);
  p.Property(L"OnUpClick", &TSpinButton::OnUpClick);
  p.Property(L"TabStop", &TSpinButton::GetTabStop, &TSpinButton::SetTabStop).Default(false);
  p.Property(L"UpGlyph", &TSpinButton::GetUpGlyph, &TSpinButton::SetUpGlyph);
  p.Property(L"UpNumGlyphs", &TSpinButton::GetUpNumGlyphs, &TSpinButton::SetUpNumGlyphs).Default(1);
}

}  // namespace Flat

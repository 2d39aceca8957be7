#include "controls/visual/TFlatTextViewUnit.h"

#include <algorithm>

namespace Flat {

namespace {
// Room between the band and the text, as an edit control leaves.
constexpr int kMargin = 3;
// Wrapped at words, a word wider than the view broken, tabs laid out, "&" shown.
constexpr UINT kTextFlags = DT_WORDBREAK | DT_EDITCONTROL | DT_EXPANDTABS | DT_NOPREFIX;
// Lines a notch of the wheel scrolls.
constexpr int kWheelLines = 3;
}  // namespace

TFlatTextView::TFlatTextView(TComponent* AOwner) : TCustomControl(AOwner), FLines(std::make_unique<TStringList>()) {
  SetParentFont(true);
  SetTabStop(true);
  SetColor(clWhite);
  FColors.Flat = clWhite;
  FColors.ParentColor = false;
  SetBounds(0, 0, 185, 89);
  FLines->OnChange = [this](TObject*) {
    FScrollTop = 0;
    layout();
    Invalidate();
  };
}

TFlatTextView::~TFlatTextView() { FLines->OnChange = nullptr; }

String TFlatTextView::GetText() const {
  String text;
  for (int i = 0; i < FLines->Count(); ++i) text += (i ? L"\r\n" : L"") + FLines->Get(i);
  return text;
}

void TFlatTextView::SetText(const String& text) { FLines->SetText(text); }

void TFlatTextView::CreateParams(TCreateParams& params) {
  TCustomControl::CreateParams(params);
  params.Style |= WS_VSCROLL;
}

void TFlatTextView::CreateWnd() {
  TCustomControl::CreateWnd();
  layout();
}

TRect TFlatTextView::textArea() const {
  const TRect client = GetClientRect();
  return TRect{client.Left + kMargin, client.Top + kMargin, std::max(client.Left + kMargin + 1, client.Right - kMargin),
               client.Bottom - kMargin};
}

int TFlatTextView::lineHeight() const {
  TCanvas* canvas = GetCanvas();
  canvas->SetFont(GetFont());
  return std::max(1, canvas->TextHeight(L"Ag"));
}

int TFlatTextView::textHeight() const {
  int height = 0;
  for (const int h : FHeights) height += h;
  return height;
}

void TFlatTextView::layout() {
  if (!HandleAllocated()) return;
  FHeights.clear();
  TCanvas* canvas = GetCanvas();
  canvas->SetFont(GetFont());
  const TRect area = textArea();
  const int line = lineHeight();
  for (int i = 0; i < FLines->Count(); ++i) {
    const String text = FLines->Get(i);
    TRect r{0, 0, area.Width(), 0};
    // An empty paragraph is an empty line.
    const int height = text.empty() ? line : canvas->DrawText(text, r, kTextFlags | DT_CALCRECT);
    FHeights.push_back(std::max(height, line));
  }
  SCROLLINFO bar{};
  bar.cbSize = sizeof(bar);
  bar.fMask = SIF_RANGE | SIF_PAGE | SIF_POS | SIF_DISABLENOSCROLL;
  bar.nMin = 0;
  bar.nMax = std::max(0, textHeight() + 2 * kMargin - 1);
  bar.nPage = static_cast<UINT>(std::max(0, GetClientHeight()));
  FScrollTop = std::clamp(FScrollTop, 0, std::max(0, textHeight() + 2 * kMargin - GetClientHeight()));
  bar.nPos = FScrollTop;
  SetScrollInfo(GetHandle(), SB_VERT, &bar, TRUE);
}

void TFlatTextView::SetScrollTop(int top) {
  top = std::clamp(top, 0, std::max(0, textHeight() + 2 * kMargin - GetClientHeight()));
  if (top == FScrollTop) return;
  FScrollTop = top;
  if (HandleAllocated()) SetScrollPos(GetHandle(), SB_VERT, FScrollTop, TRUE);
  Invalidate();
}

TPoint TFlatTextView::ParagraphOrigin(int index) const {
  const TRect area = textArea();
  int y = area.Top - FScrollTop;
  for (int i = 0; i < index && i < static_cast<int>(FHeights.size()); ++i) y += FHeights[static_cast<std::size_t>(i)];
  return TPoint{area.Left, y};
}

void TFlatTextView::Paint() {
  const TRect client = GetClientRect();
  TCanvas* c = FBuffer.Begin(GetCanvas()->GetHandle(), client);
  c->GetBrush()->SetStyle(bsSolid);
  c->GetBrush()->SetColor(GetColor());
  c->FillRect(client);
  c->SetFont(GetFont());
  c->GetBrush()->SetStyle(bsClear);
  const TRect area = textArea();
  for (int i = 0; i < FLines->Count() && i < static_cast<int>(FHeights.size()); ++i) {
    const TPoint at = ParagraphOrigin(i);
    const int height = FHeights[static_cast<std::size_t>(i)];
    if (at.Y + height <= client.Top || at.Y >= client.Bottom) continue;
    TRect r{area.Left, at.Y, area.Right, at.Y + height};
    c->DrawText(FLines->Get(i), r, kTextFlags);
  }
  FBuffer.End();
}

void TFlatTextView::WMNCCalcSize(TMessage& m) {
  QORN_INHERITED(m);
  ShrinkForFlatEditFrame(m);
}

void TFlatTextView::WMNCPaint(TMessage& m) {
  QORN_INHERITED(m);
  DrawFlatEditFrame(this, FColors, false, false);
}

void TFlatTextView::WMSize(TMessage& m) {
  QORN_INHERITED(m);
  layout();
  Invalidate();
}

void TFlatTextView::WMVScroll(TMessage& m) {
  m.Result = 0;
  if (LOWORD(m.WParam) == SB_THUMBTRACK || LOWORD(m.WParam) == SB_THUMBPOSITION) {
    SCROLLINFO bar{};
    bar.cbSize = sizeof(bar);
    bar.fMask = SIF_TRACKPOS;
    GetScrollInfo(GetHandle(), SB_VERT, &bar);
    return SetScrollTop(bar.nTrackPos);
  }
  scroll(LOWORD(m.WParam));
}

void TFlatTextView::scroll(int code) {
  const int line = lineHeight(), page = std::max(line, GetClientHeight() - line);
  switch (code) {
    case SB_LINEUP: SetScrollTop(FScrollTop - line); break;
    case SB_LINEDOWN: SetScrollTop(FScrollTop + line); break;
    case SB_PAGEUP: SetScrollTop(FScrollTop - page); break;
    case SB_PAGEDOWN: SetScrollTop(FScrollTop + page); break;
    case SB_TOP: SetScrollTop(0); break;
    case SB_BOTTOM: SetScrollTop(textHeight()); break;
    default: break;
  }
}

void TFlatTextView::KeyDown(WORD& key, TShiftState shift) {
  TCustomControl::KeyDown(key, shift);
  const struct {
    WORD key;
    int code;
  } keys[] = {{VK_UP, SB_LINEUP},     {VK_DOWN, SB_LINEDOWN}, {VK_PRIOR, SB_PAGEUP},
              {VK_NEXT, SB_PAGEDOWN}, {VK_HOME, SB_TOP},      {VK_END, SB_BOTTOM}};
  for (const auto& k : keys)
    if (key == k.key) {
      scroll(k.code);
      key = 0;
    }
}

void TFlatTextView::MouseDown(TMouseButton button, TShiftState shift, int x, int y) {
  if (CanFocus() && !Focused()) SetFocus();
  TCustomControl::MouseDown(button, shift, x, y);
}

void TFlatTextView::WMGetDlgCode(TMessage& m) { m.Result = DLGC_WANTARROWS; }

void TFlatTextView::WMMouseWheel(TMessage& m) {
  m.Result = 0;
  const int notches = GET_WHEEL_DELTA_WPARAM(m.WParam) / WHEEL_DELTA;
  SetScrollTop(FScrollTop - notches * kWheelLines * lineHeight());
}

void TFlatTextView::WMEraseBkgnd(TMessage& m) { m.Result = 1; }

void TFlatTextView::CMFontChanged(TMessage& m) {
  QORN_INHERITED(m);
  layout();
  Invalidate();
}

void TFlatTextView::Publish(TPublisher<TFlatTextView>& p) {
  p.Message(WM_NCCALCSIZE, &TFlatTextView::WMNCCalcSize);
  p.Message(WM_NCPAINT, &TFlatTextView::WMNCPaint);
  p.Message(WM_SIZE, &TFlatTextView::WMSize);
  p.Message(WM_VSCROLL, &TFlatTextView::WMVScroll);
  p.Message(WM_MOUSEWHEEL, &TFlatTextView::WMMouseWheel);
  p.Message(WM_ERASEBKGND, &TFlatTextView::WMEraseBkgnd);
  p.Message(WM_GETDLGCODE, &TFlatTextView::WMGetDlgCode);
  p.Message(CM_FONTCHANGED, &TFlatTextView::CMFontChanged);
}

}  // namespace Flat

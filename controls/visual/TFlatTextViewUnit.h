// The flat text view: text to read (the about page's thanks, the version history),
// its lines wrapped at words to the view's width, drawn by the system's text
// drawing, scrolled by a vertical bar and the wheel, in the flat memo's white band.
//
// Wine lays the text of its edit controls out through the script engine, whose
// advances at the forms' small sizes disagree with where it draws the letters:
// spaces shrink to nothing ("newfeatures"), letters crowd or stand apart, and with
// a stand-in font some were drawn raised. DrawTextW measures and draws alike, so
// each letter stands where it was measured, on the line.
//
// A click gives it the focus (wine sends the wheel to the focused window); the
// arrow, page, Home and End keys scroll it then.
#pragma once
#include <memory>
#include <vector>

#include "controls/visual/FlatEditFrame.h"
#include "vcl/Controls.h"
#include "vcl/PaintBuffer.h"
#include "vcl/StringList.h"

namespace Flat {

class TFlatTextView : public TCustomControl {
  QORN_CLASS(TFlatTextView, TCustomControl)
 public:
  explicit TFlatTextView(TComponent* AOwner);
  ~TFlatTextView() override;

  // One paragraph a line; a change shows at once.
  TStrings* GetLines() const { return FLines.get(); }
  // The lines joined by CR LF.
  String GetText() const;
  void SetText(const String& text);
  // How far the text is scrolled up, in pixels (0 to the text's height less the view's).
  int GetScrollTop() const { return FScrollTop; }
  void SetScrollTop(int top);
  // Where a paragraph's first line starts, in client pixels as shown now.
  TPoint ParagraphOrigin(int index) const;

  void WMNCCalcSize(TMessage& m);
  void WMNCPaint(TMessage& m);
  void WMSize(TMessage& m);
  void WMVScroll(TMessage& m);
  void WMMouseWheel(TMessage& m);
  void WMEraseBkgnd(TMessage& m);
  void WMGetDlgCode(TMessage& m);
  void CMFontChanged(TMessage& m);

 protected:
  void CreateParams(TCreateParams& params) override;
  void CreateWnd() override;
  void Paint() override;
  void MouseDown(TMouseButton button, TShiftState shift, int x, int y) override;
  void KeyDown(WORD& key, TShiftState shift) override;

 private:
  static void Publish(TPublisher<TFlatTextView>& p);
  // Each paragraph's height at the view's width, then the scroll bar.
  void layout();
  TRect textArea() const;
  int lineHeight() const;
  int textHeight() const;
  void scroll(int code);

  std::unique_ptr<TStringList> FLines;
  std::vector<int> FHeights;  // of each paragraph, as laid out last
  int FScrollTop = 0;
  TFlatEditColors FColors;
  TPaintBuffer FBuffer;
};

}  // namespace Flat

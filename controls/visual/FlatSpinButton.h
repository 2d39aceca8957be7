// The pair of arrow buttons inside a flat spin edit's right edge.
//
// TTimerSpeedButton is a flat speed button (the hover look, colours and glyph of
// controls/visual/TFlatSpeedButtonUnit.h) that repeats while held when AllowTimer
// is set: a press steps once on release, and holding it steps after 400 ms and then
// every 100 ms (on the program's clock, vcl/Clock.h, so tests move it).
// TSpinButton holds an up and a down one side by side and reports their clicks
// as OnUpClick and OnDownClick; a press hands the focus to FocusControl.
#pragma once
#include <memory>

#include "controls/visual/TFlatSpeedButtonUnit.h"
#include "vcl/Bitmap.h"
#include "vcl/Controls.h"
#include "vcl/Timer.h"

namespace Flat {

class TTimerSpeedButton : public TFlatSpeedButton {
  QORN_CLASS(TTimerSpeedButton, TFlatSpeedButton)
 public:
  static constexpr unsigned kFirstRepeatMs = 400;
  static constexpr unsigned kRepeatMs = 100;

  explicit TTimerSpeedButton(TComponent* AOwner);
  ~TTimerSpeedButton() override;
  bool AllowTimer = false;
  bool Repeating() const { return FTimer && FTimer->GetEnabled(); }

 protected:
  void MouseDown(TMouseButton button, TShiftState shift, int x, int y) override;
  void MouseUp(TMouseButton button, TShiftState shift, int x, int y) override;

 private:
  void RepeatTick();
  std::unique_ptr<TTimer> FTimer;  // made on the first press
};

class TSpinButton : public TCustomControl {
  QORN_CLASS(TSpinButton, TCustomControl)
 public:
  explicit TSpinButton(TComponent* AOwner);
  ~TSpinButton() override;

  TTimerSpeedButton* UpButton() const { return FUpButton; }
  TTimerSpeedButton* DownButton() const { return FDownButton; }
  TWinControl* GetFocusControl() const { return FFocusControl; }
  void SetFocusControl(TWinControl* v);
  // A copy of the bitmap; nullptr restores the stock arrow.
  TBitmap* GetUpGlyph() const { return FUpButton->GetGlyph(); }
  void SetUpGlyph(TBitmap* v) { SetArrowGlyph(FUpButton, v); }
  TBitmap* GetDownGlyph() const { return FDownButton->GetGlyph(); }
  void SetDownGlyph(TBitmap* v) { SetArrowGlyph(FDownButton, v); }
  int GetUpNumGlyphs() const { return FUpButton->GetNumGlyphs(); }
  void SetUpNumGlyphs(int v) { FUpButton->SetNumGlyphs(v); }
  int GetDownNumGlyphs() const { return FDownButton->GetNumGlyphs(); }
  void SetDownNumGlyphs(int v) { FDownButton->SetNumGlyphs(v); }
  void SetBounds(int left, int top, int width, int height) override;

  TNotifyEvent OnUpClick;
  TNotifyEvent OnDownClick;

  void WMGetDlgCode(TMessage& m);

 protected:
  void KeyDown(WORD& key, TShiftState shift) override;
  void Notification(TComponent* component, TOperation operation) override;
  void Loaded() override;

 private:
  static void Publish(TPublisher<TSpinButton>& p);
  void SetArrowGlyph(TTimerSpeedButton* button, TBitmap* glyph);
  void ArrowClicked(TTimerSpeedButton* button);
  void ArrowPressed(TTimerSpeedButton* button);
  void LayoutArrows();
  TTimerSpeedButton* FUpButton;
  TTimerSpeedButton* FDownButton;
  TTimerSpeedButton* FFocusedButton;
  TWinControl* FFocusControl = nullptr;
};

}  // namespace Flat

// The scrolling settings page (codes 131, 132): the kind of scroll (lines or pages,
// up, down, left, right) or of zoom (in, out), how many lines or pages a press
// scrolls, and the window it scrolls: the one with the focus in front, or the one
// under the mouse cursor. The executor is actions/ScrollAction.h; the parameters
// are the tagged values ScrollCommand.h reads.
#pragma once
#include <cstdint>

#include "actions/ActionFrame.h"
#include "controls/visual/TFlatComboBoxUnit.h"
#include "controls/visual/TFlatRadioButtonUnit.h"
#include "controls/visual/TFlatScrollbarUnit.h"
#include "vcl/StdCtrls.h"

class TFrameScroll : public TActionFrame {
  QORN_CLASS(TFrameScroll, TActionFrame)
 public:
  explicit TFrameScroll(TComponent* AOwner) : TActionFrame(AOwner) {}

  void check() override;

  Flat::TFlatRadioButton* FlatRadioButton1 = nullptr;   // 131 scroll
  Flat::TFlatComboBox* FlatComboBox1 = nullptr;         // its kinds, as "scrolltype" counts them
  Flat::TFlatRadioButton* FlatRadioButton2 = nullptr;   // 132 zoom
  Flat::TFlatComboBox* FlatComboBox2 = nullptr;         // in, out
  TLabel* Label3 = nullptr;                             // the speed's caption
  Flat::TFlatScrollbar* scrollspeed = nullptr;          // 0..9
  TLabel* Label4 = nullptr;                             // the speed: position + 1
  TLabel* Label5 = nullptr;                             // the target's caption
  Flat::TFlatRadioButton* FlatRadioButton11 = nullptr;  // the focus in front
  Flat::TFlatRadioButton* FlatRadioButton12 = nullptr;  // the window under the cursor

  void FlatRadioButton1Click(TObject* Sender);
  void FlatRadioButton2Click(TObject* Sender);
  void FlatComboBox1Change(TObject* Sender);
  void FlatComboBox2Change(TObject* Sender);
  void scrollspeedScroll(TObject* Sender, int ScrollPos);
  void FlatRadioButton11Click(TObject* Sender);
  void FlatRadioButton12Click(TObject* Sender);

 private:
  static void Publish(TPublisher<TFrameScroll>& p);
  // Stores what the controls show, while the binding is a scrolling one.
  void setdop();
  void showSpeed();

  bool filling_ = false;
};

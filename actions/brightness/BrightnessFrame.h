// The display brightness settings page (codes 181-183: up, down, set): the
// sub-action and the step (up, down: 1..10 %) or the level (set: 0..100 %). The
// executor is actions/BrightnessAction.h.
#pragma once
#include <cstdint>

#include "actions/ActionFrame.h"
#include "controls/extended/VyTrkBar.h"
#include "controls/visual/TFlatRadioButtonUnit.h"
#include "vcl/StdCtrls.h"

class TFrameDisp : public TActionFrame {
  QORN_CLASS(TFrameDisp, TActionFrame)
 public:
  explicit TFrameDisp(TComponent* AOwner) : TActionFrame(AOwner) {}

  void check() override;

  Flat::TFlatRadioButton* Act_Disp_1 = nullptr;  // 181 up
  Flat::TFlatRadioButton* Act_Disp_2 = nullptr;  // 182 down
  Flat::TFlatRadioButton* Act_Disp_3 = nullptr;  // 183 set
  TLabel* L_Disp_1 = nullptr;                    // the step (181, 182)
  TLabel* L_Disp_2 = nullptr;                    // the level (183)
  TLabel* L_Disp_3 = nullptr;                    // the slider's value
  Vy::TVyTrackBar* stepch = nullptr;

  void Act_Disp_1Click(TObject* Sender);
  void Act_Disp_2Click(TObject* Sender);
  void Act_Disp_3Click(TObject* Sender);
  void stepchChange(TObject* Sender);

 private:
  static void Publish(TPublisher<TFrameDisp>& p);
  void radioClick(Flat::TFlatRadioButton* button, std::uint8_t code);
  // The step or the level on the slider and its labels.
  void showLevelKind(bool level);
  // Stores the slider's amount, while the binding is a brightness one.
  void setdop();

  bool filling_ = false;
};

// The quick-macro settings page (codes 141, 142): record or play the quick macro,
// whether the recording takes the mouse's moves too, and whether playing keeps the
// recorded delays. Windows from Vista on let a program record and play others'
// input only with rights most users' programs lack: the page says so there. The
// executor is actions/MacrosAction.h; the parameters MacrosCommand.h reads.
#pragma once
#include <cstdint>

#include "actions/ActionFrame.h"
#include "controls/visual/TFlatCheckBoxUnit.h"
#include "controls/visual/TFlatPanelUnit.h"
#include "controls/visual/TFlatRadioButtonUnit.h"
#include "vcl/StdCtrls.h"

class ITexts;

class TFrameMacros : public TActionFrame {
  QORN_CLASS(TFrameMacros, TActionFrame)
 public:
  explicit TFrameMacros(TComponent* AOwner) : TActionFrame(AOwner) {}

  void Use(const TActionServices& services) override { texts_ = services.Texts; }
  void check() override;

  Flat::TFlatRadioButton* FlatRadioButton1 = nullptr;  // 141 record (or stop recording)
  Flat::TFlatRadioButton* FlatRadioButton2 = nullptr;  // 142 play
  Flat::TFlatCheckBox* FlatCheckBox1 = nullptr;        // record the mouse's moves
  Flat::TFlatCheckBox* FlatCheckBox2 = nullptr;        // play with the recorded delays
  Flat::TFlatPanel* WarningPanel = nullptr;
  TLabel* WarningLabel = nullptr;

  void FlatRadioButton1Click(TObject* Sender);
  void FlatRadioButton2Click(TObject* Sender);
  void FlatCheckBox1Click(TObject* Sender);
  void FlatCheckBox2Click(TObject* Sender);

 private:
  static void Publish(TPublisher<TFrameMacros>& p);
  // Stores what the check boxes show, while the binding is a macro one.
  void setdop();

  const ITexts* texts_ = nullptr;
  bool filling_ = false;
};

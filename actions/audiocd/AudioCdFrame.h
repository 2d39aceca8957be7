// The audio-CD action's settings page (codes 91-96): the CD-ROM drive and the
// command. The parameter string is the drive as listed ("E:"). The executor is
// AudioCdAction.h.
#pragma once
#include <functional>
#include <string>
#include <vector>

#include "actions/ActionFrame.h"
#include "controls/visual/TFlatComboBoxUnit.h"
#include "controls/visual/TFlatRadioButtonUnit.h"
#include "vcl/StdCtrls.h"

class TFrameCD : public TActionFrame {
  QORN_CLASS(TFrameCD, TActionFrame)
 public:
  explicit TFrameCD(TComponent* AOwner);

  void check() override;

  TLabel* Label1 = nullptr;
  Flat::TFlatComboBox* FlatComboBox1 = nullptr;
  Flat::TFlatRadioButton* FlatRadioButton1 = nullptr;  // 91 play
  Flat::TFlatRadioButton* FlatRadioButton2 = nullptr;  // 92 pause
  Flat::TFlatRadioButton* FlatRadioButton3 = nullptr;  // 93 stop
  Flat::TFlatRadioButton* FlatRadioButton4 = nullptr;  // 94 next
  Flat::TFlatRadioButton* FlatRadioButton5 = nullptr;  // 95 previous
  Flat::TFlatRadioButton* FlatRadioButton6 = nullptr;  // 96 the tray

  // Where the drive list comes from (the machine's CD-ROM drives).
  std::function<std::vector<std::wstring>()> Drives;

  void FlatRadioButtonClick(TObject* Sender);
  void FlatComboBox1Change(TObject* Sender);

 private:
  static void Publish(TPublisher<TFrameCD>& p);
  // The list filled afresh with the drives found, the first one shown.
  void findcds();
  bool filling_ = false;
};

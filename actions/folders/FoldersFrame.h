// The folders action's settings page (codes 41-48): the user's folder (its edit and
// folder dialog), one of six special folders or the search window, and the window
// mode. The executor is actions/FoldersAction.h.
#pragma once
#include <cstdint>

#include "actions/ActionFrame.h"
#include "controls/extended/VyBtnEdt.h"
#include "controls/extended/VyShellDialogs.h"
#include "controls/visual/TFlatRadioButtonUnit.h"
#include "vcl/StdCtrls.h"

class TFrameFold : public TActionFrame {
  QORN_CLASS(TFrameFold, TActionFrame)
 public:
  explicit TFrameFold(TComponent* AOwner) : TActionFrame(AOwner) {}

  void check() override;

  Flat::TFlatRadioButton* FlatRadioButton1 = nullptr;   // 41 the user's folder
  Flat::TFlatRadioButton* FlatRadioButton2 = nullptr;   // 42 My Computer
  Flat::TFlatRadioButton* FlatRadioButton3 = nullptr;   // 43 My Documents
  Flat::TFlatRadioButton* FlatRadioButton4 = nullptr;   // 44 Control Panel
  Flat::TFlatRadioButton* FlatRadioButton5 = nullptr;   // 45 My Pictures
  Flat::TFlatRadioButton* FlatRadioButton6 = nullptr;   // 46 Network places
  Flat::TFlatRadioButton* FlatRadioButton7 = nullptr;   // 47 the search window
  Flat::TFlatRadioButton* FlatRadioButton8 = nullptr;   // 48 Recycle Bin
  Flat::TFlatRadioButton* FlatRadioButton10 = nullptr;  // mode 1 maximised
  Flat::TFlatRadioButton* FlatRadioButton11 = nullptr;  // mode 2 minimised
  Flat::TFlatRadioButton* FlatRadioButton12 = nullptr;  // mode 3 minimised, not activated
  Flat::TFlatRadioButton* FlatRadioButton13 = nullptr;  // mode 4 normal
  Vy::TVyButtonEdit* folder = nullptr;
  TLabel* Label1 = nullptr;  // the window mode
  Vy::TVySelectFolderDialog* browsfolder = nullptr;

  void FlatRadioButton1Click(TObject* Sender);
  void FlatRadioButton2Click(TObject* Sender);
  void FlatRadioButton3Click(TObject* Sender);
  void FlatRadioButton4Click(TObject* Sender);
  void FlatRadioButton5Click(TObject* Sender);
  void FlatRadioButton6Click(TObject* Sender);
  void FlatRadioButton7Click(TObject* Sender);
  void FlatRadioButton8Click(TObject* Sender);
  void FlatRadioButton10Click(TObject* Sender);
  void FlatRadioButton11Click(TObject* Sender);
  void FlatRadioButton12Click(TObject* Sender);
  void FlatRadioButton13Click(TObject* Sender);
  void folderButtonClick(TObject* Sender);
  void folderChange(TObject* Sender);

 private:
  static void Publish(TPublisher<TFrameFold>& p);
  Flat::TFlatRadioButton* target(int subCode) const;
  Flat::TFlatRadioButton* mode(int digit) const;
  int checkedMode() const;
  void targetClick(int subCode);
  void modeClick(int digit);
  // Stores the mode, and the folder for the user's folder, while the binding is a
  // folders one.
  void ch();

  bool filling_ = false;
};

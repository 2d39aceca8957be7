// The documents action's settings page (codes 110-120): paste a stored text (its
// memo shows only for that choice) or one of the document and mail commands.
// The executor is actions/DocumentsAction.h.
#pragma once
#include <cstdint>

#include "actions/ActionFrame.h"
#include "controls/visual/TFlatMemoUnit.h"
#include "controls/visual/TFlatRadioButtonUnit.h"
#include "vcl/StdCtrls.h"

class TFrameDoc : public TActionFrame {
  QORN_CLASS(TFrameDoc, TActionFrame)
 public:
  explicit TFrameDoc(TComponent* AOwner) : TActionFrame(AOwner) {}

  void check() override;

  Flat::TFlatRadioButton* FlatRadioButton1 = nullptr;   // 111 new
  Flat::TFlatRadioButton* FlatRadioButton2 = nullptr;   // 112 open
  Flat::TFlatRadioButton* FlatRadioButton3 = nullptr;   // 113 save
  Flat::TFlatRadioButton* FlatRadioButton4 = nullptr;   // 114 print
  Flat::TFlatRadioButton* FlatRadioButton5 = nullptr;   // 115 undo
  Flat::TFlatRadioButton* FlatRadioButton6 = nullptr;   // 116 redo
  Flat::TFlatRadioButton* FlatRadioButton7 = nullptr;   // 117 reply
  Flat::TFlatRadioButton* FlatRadioButton8 = nullptr;   // 118 forward
  Flat::TFlatRadioButton* FlatRadioButton9 = nullptr;   // 119 send
  Flat::TFlatRadioButton* FlatRadioButton10 = nullptr;  // 110 paste the stored text
  Flat::TFlatRadioButton* FlatRadioButton11 = nullptr;  // 120 reply to all
  Flat::TFlatMemo* FlatMemo1 = nullptr;                 // the stored text
  TLabel* Label1 = nullptr;                             // its room

  void FlatRadioButton1Click(TObject* Sender);
  void FlatRadioButton2Click(TObject* Sender);
  void FlatRadioButton3Click(TObject* Sender);
  void FlatRadioButton4Click(TObject* Sender);
  void FlatRadioButton5Click(TObject* Sender);
  void FlatRadioButton6Click(TObject* Sender);
  void FlatRadioButton7Click(TObject* Sender);
  void FlatRadioButton8Click(TObject* Sender);
  void FlatRadioButton9Click(TObject* Sender);
  void FlatRadioButton10Click(TObject* Sender);
  void FlatRadioButton11Click(TObject* Sender);
  void FlatMemo1Change(TObject* Sender);

 private:
  static void Publish(TPublisher<TFrameDoc>& p);
  // The button of a sub-code (code - 110).
  Flat::TFlatRadioButton* radio(int subCode) const;
  void radioClick(int subCode);
  // The memo shows for the stored text only.
  void iface();

  bool filling_ = false;
};

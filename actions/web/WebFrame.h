// The web action's settings page (codes 71-79): the seven browser keys, the stored
// address (its edit shows only for that choice) and the address in the clipboard.
// The executor is actions/WebAction.h.
#pragma once
#include <cstdint>

#include "actions/ActionFrame.h"
#include "controls/visual/TFlatEditUnit.h"
#include "controls/visual/TFlatRadioButtonUnit.h"
#include "vcl/StdCtrls.h"

class TFrameWww : public TActionFrame {
  QORN_CLASS(TFrameWww, TActionFrame)
 public:
  explicit TFrameWww(TComponent* AOwner) : TActionFrame(AOwner) {}

  void check() override;

  Flat::TFlatRadioButton* FlatRadioButton1 = nullptr;  // 71 back
  Flat::TFlatRadioButton* FlatRadioButton2 = nullptr;  // 72 forward
  Flat::TFlatRadioButton* FlatRadioButton3 = nullptr;  // 73 stop
  Flat::TFlatRadioButton* FlatRadioButton4 = nullptr;  // 74 refresh
  Flat::TFlatRadioButton* FlatRadioButton5 = nullptr;  // 75 search
  Flat::TFlatRadioButton* FlatRadioButton6 = nullptr;  // 76 favourites
  Flat::TFlatRadioButton* FlatRadioButton7 = nullptr;  // 77 home page
  Flat::TFlatRadioButton* FlatRadioButton8 = nullptr;  // 78 the stored address
  Flat::TFlatRadioButton* FlatRadioButton9 = nullptr;  // 79 the address in the clipboard
  Flat::TFlatEdit* FlatEdit1 = nullptr;                // the stored address
  TLabel* Label1 = nullptr;                            // what the clipboard may hold

  void FlatRadioButton1Click(TObject* Sender);
  void FlatRadioButton2Click(TObject* Sender);
  void FlatRadioButton3Click(TObject* Sender);
  void FlatRadioButton4Click(TObject* Sender);
  void FlatRadioButton5Click(TObject* Sender);
  void FlatRadioButton6Click(TObject* Sender);
  void FlatRadioButton7Click(TObject* Sender);
  void FlatRadioButton8Click(TObject* Sender);
  void FlatRadioButton9Click(TObject* Sender);
  void FlatEdit1Change(TObject* Sender);

 private:
  static void Publish(TPublisher<TFrameWww>& p);
  Flat::TFlatRadioButton* radio(int subCode) const;
  void radioClick(int subCode);
  // The address edit shows for the stored address only.
  void sett();

  bool filling_ = false;
};

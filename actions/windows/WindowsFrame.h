// The windows action's settings page (codes 80-89): the operation and its variant,
// the opacity of the transparency steps, and the window to act on (the one in
// front, or one named by class and title, picked by dragging the picker button
// over it). The executor is actions/WindowsAction.h; the parameters are the tagged
// entries WindowsCommand.h reads.
#pragma once
#include <cstdint>
#include <string>
#include <string_view>

#include "actions/ActionFrame.h"
#include "actions/WindowPicker.h"
#include "controls/visual/TFlatButtonUnit.h"
#include "controls/visual/TFlatComboBoxUnit.h"
#include "controls/visual/TFlatEditUnit.h"
#include "controls/visual/TFlatRadioButtonUnit.h"
#include "controls/visual/TFlatScrollbarUnit.h"
#include "vcl/StdCtrls.h"

class TFrameWnd : public TActionFrame {
  QORN_CLASS(TFrameWnd, TActionFrame)
 public:
  explicit TFrameWnd(TComponent* AOwner) : TActionFrame(AOwner) {}

  void check() override;

  Flat::TFlatRadioButton* FlatRadioButton10 = nullptr;  // 80 tray
  Flat::TFlatRadioButton* FlatRadioButton1 = nullptr;   // 81 size
  Flat::TFlatRadioButton* FlatRadioButton3 = nullptr;   // 83 arrange
  Flat::TFlatRadioButton* FlatRadioButton4 = nullptr;   // 84 close
  Flat::TFlatRadioButton* FlatRadioButton5 = nullptr;   // 85 minimise all
  Flat::TFlatRadioButton* FlatRadioButton7 = nullptr;   // 87 lock
  Flat::TFlatRadioButton* FlatRadioButton8 = nullptr;   // 88 on top
  Flat::TFlatRadioButton* FlatRadioButton9 = nullptr;   // 89 transparency
  Flat::TFlatComboBox* cb_totray = nullptr;
  Flat::TFlatComboBox* cb_MinMax = nullptr;
  Flat::TFlatComboBox* cb_sortwnd = nullptr;
  Flat::TFlatComboBox* cb_ontoponbottom = nullptr;
  Flat::TFlatComboBox* cb_transp = nullptr;
  Flat::TFlatScrollbar* opacue = nullptr;
  TLabel* Label1 = nullptr;  // the opacity in per cent
  TLabel* L_infotargetwnd = nullptr;
  Flat::TFlatComboBox* cb_target_wnd = nullptr;  // the window in front, or the named one
  TLabel* L_class = nullptr;
  TLabel* L_title = nullptr;
  Flat::TFlatEdit* EditClass = nullptr;
  Flat::TFlatEdit* EditTitle = nullptr;
  Flat::TFlatButton* FlatButton1 = nullptr;  // the picker

  void FlatRadioButton1Click(TObject* Sender);
  void FlatRadioButton3Click(TObject* Sender);
  void FlatRadioButton4Click(TObject* Sender);
  void FlatRadioButton5Click(TObject* Sender);
  void FlatRadioButton7Click(TObject* Sender);
  void FlatRadioButton8Click(TObject* Sender);
  void FlatRadioButton9Click(TObject* Sender);
  void FlatRadioButton10Click(TObject* Sender);
  void cb_MinMaxChange(TObject* Sender);
  void cb_sortwndChange(TObject* Sender);
  void cb_ontoponbottomChange(TObject* Sender);
  void cb_transpChange(TObject* Sender);
  void cb_totrayChange(TObject* Sender);
  void cb_target_wndChange(TObject* Sender);
  void opacueScroll(TObject* Sender, int ScrollPos);
  void EditTargetWndChange(TObject* Sender);
  void FlatButton1MouseDown(TObject* Sender, TMouseButton Button, TShiftState Shift, int X, int Y);
  void FrameMouseMove(TObject* Sender, TShiftState Shift, int X, int Y);
  void FrameMouseUp(TObject* Sender, TMouseButton Button, TShiftState Shift, int X, int Y);

 private:
  static void Publish(TPublisher<TFrameWnd>& p);
  // The radio button and the variant list of a code (none for 84, 85, 87).
  struct TOperation {
    std::uint8_t Code;
    Flat::TFlatRadioButton* Radio;
    Flat::TFlatComboBox* Variants;
  };
  std::vector<TOperation> operations() const;
  void radioClick(std::uint8_t code);
  void variantChange(std::uint8_t code);
  void setParam(std::string_view name, std::string_view value);
  void writeTarget();
  void showOpacity();
  void showPicked(const TPickedWindow& picked);

  TWindowPicker picker_;
  bool filling_ = false;
};

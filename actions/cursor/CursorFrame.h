// The cursor action's settings page (codes 161-163): the side a key moves the
// mouse cursor towards and whether a held key speeds it up, or the button a key
// clicks or double-clicks. The executor is actions/CursorAction.h; the parameters
// are the tagged values CursorCommand.h reads.
#pragma once
#include <array>
#include <cstdint>

#include "actions/ActionFrame.h"
#include "controls/visual/TFlatCheckBoxUnit.h"
#include "controls/visual/TFlatComboBoxUnit.h"
#include "controls/visual/TFlatRadioButtonUnit.h"
#include "vcl/StdCtrls.h"

class TFrameCursor : public TActionFrame {
  QORN_CLASS(TFrameCursor, TActionFrame)
 public:
  explicit TFrameCursor(TComponent* AOwner) : TActionFrame(AOwner) {}

  void check() override;

  TLabel* CaptionMove = nullptr;
  Flat::TFlatRadioButton* Rb_move_1 = nullptr;  // 161 towards lu, u, ru, ld, d, rd, l, r
  Flat::TFlatRadioButton* Rb_move_2 = nullptr;
  Flat::TFlatRadioButton* Rb_move_3 = nullptr;
  Flat::TFlatRadioButton* Rb_move_4 = nullptr;
  Flat::TFlatRadioButton* Rb_move_5 = nullptr;
  Flat::TFlatRadioButton* Rb_move_6 = nullptr;
  Flat::TFlatRadioButton* Rb_move_7 = nullptr;
  Flat::TFlatRadioButton* Rb_move_8 = nullptr;
  Flat::TFlatCheckBox* CB_cursor_acceleration = nullptr;
  TLabel* CaptionClick = nullptr;
  Flat::TFlatRadioButton* RB_mouse_click = nullptr;      // 162
  Flat::TFlatComboBox* MouseClickCB = nullptr;           // left, middle, right, extra 1, extra 2
  Flat::TFlatRadioButton* RB_dbl_mouse_click = nullptr;  // 163
  Flat::TFlatComboBox* MouseDblClickCB = nullptr;        // left, middle, right

  void Rb_move_Click(TObject* Sender);
  void CB_cursor_accelerationClick(TObject* Sender);
  void RB_mouse_clickClick(TObject* Sender);
  void MouseClickCBChange(TObject* Sender);
  void RB_dbl_mouse_clickClick(TObject* Sender);
  void MouseDblClickCBChange(TObject* Sender);

 private:
  static void Publish(TPublisher<TFrameCursor>& p);
  std::array<Flat::TFlatRadioButton*, 8> moves() const {
    return {Rb_move_1, Rb_move_2, Rb_move_3, Rb_move_4, Rb_move_5, Rb_move_6, Rb_move_7, Rb_move_8};
  }
  // Stores what the controls show, while the binding is a cursor one.
  void setdop();

  bool filling_ = false;
};

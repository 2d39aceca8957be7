#include "actions/cursor/CursorFrame.h"

#include <optional>
#include <string>

#include "actions/cursor/CursorCommand.h"
#include "model/ActionParams.h"
#include "vcl/ScopeGuards.h"

namespace {

constexpr std::uint8_t CursorMove = 161, CursorClick = 162, CursorDoubleClick = 163;
bool IsCursorCode(std::uint8_t code) { return code >= 161 && code <= 169; }

// Selects item index, or nothing when the list has no such item.
void SelectItem(Flat::TFlatComboBox* combo, int index) {
  combo->SetItemIndex(index >= 0 && index < combo->GetItems()->Count() ? index : -1);
}

void Set(std::string& params, std::string_view name, const std::string& value) {
  if (auto changed = SetParamOnAct(params, name, value)) params = std::move(*changed);
}

}  // namespace

void TFrameCursor::Publish(TPublisher<TFrameCursor>& p) {
  p.Field(L"CaptionMove", &TFrameCursor::CaptionMove);
  p.Field(L"Rb_move_1", &TFrameCursor::Rb_move_1);
  p.Field(L"Rb_move_2", &TFrameCursor::Rb_move_2);
  p.Field(L"Rb_move_3", &TFrameCursor::Rb_move_3);
  p.Field(L"Rb_move_4", &TFrameCursor::Rb_move_4);
  p.Field(L"Rb_move_5", &TFrameCursor::Rb_move_5);
  p.Field(L"Rb_move_6", &TFrameCursor::Rb_move_6);
  p.Field(L"Rb_move_7", &TFrameCursor::Rb_move_7);
  p.Field(L"Rb_move_8", &TFrameCursor::Rb_move_8);
  p.Field(L"CB_cursor_acceleration", &TFrameCursor::CB_cursor_acceleration);
  p.Field(L"CaptionClick", &TFrameCursor::CaptionClick);
  p.Field(L"RB_mouse_click", &TFrameCursor::RB_mouse_click);
  p.Field(L"MouseClickCB", &TFrameCursor::MouseClickCB);
  p.Field(L"RB_dbl_mouse_click", &TFrameCursor::RB_dbl_mouse_click);
  p.Field(L"MouseDblClickCB", &TFrameCursor::MouseDblClickCB);
  p.Handler(L"Rb_move_Click", &TFrameCursor::Rb_move_Click);
  p.Handler(L"CB_cursor_accelerationClick", &TFrameCursor::CB_cursor_accelerationClick);
  p.Handler(L"RB_mouse_clickClick", &TFrameCursor::RB_mouse_clickClick);
  p.Handler(L"MouseClickCBChange", &TFrameCursor::MouseClickCBChange);
  p.Handler(L"RB_dbl_mouse_clickClick", &TFrameCursor::RB_dbl_mouse_clickClick);
  p.Handler(L"MouseDblClickCBChange", &TFrameCursor::MouseDblClickCBChange);
}

void TFrameCursor::check() {
  filling_ = true;
  TOnExit filled([this] { filling_ = false; });
  const std::uint8_t code = Bindings().getkey();
  if (!IsCursorCode(code)) return;
  const std::string params = Bindings().getkeydop();
  if (code == CursorMove) {
    const std::string side = GetParamOnAct(params, "side");
    for (std::size_t i = 0; i < CursorSides.size(); ++i)
      if (CursorSides[i] == side) moves()[i]->SetChecked(true);
    CB_cursor_acceleration->SetChecked(GetParamOnAct(params, "cursor_acceleration") == "1");
  } else if (code == CursorClick) {
    RB_mouse_click->SetChecked(true);
    SelectItem(MouseClickCB, ReadCursorParams(params).Click.value_or(0));
  } else if (code == CursorDoubleClick) {
    RB_dbl_mouse_click->SetChecked(true);
    SelectItem(MouseDblClickCB, ReadCursorParams(params).DoubleClick.value_or(0));
  }
}

void TFrameCursor::setdop() {
  if (filling_ || !IsCursorCode(Bindings().getkey())) return;
  std::string params = Bindings().getkeydop();
  for (std::size_t i = 0; i < CursorSides.size(); ++i) {
    if (!moves()[i]->GetChecked()) continue;
    Bindings().setkey(CursorMove);
    Set(params, "side", std::string(CursorSides[i]));
  }
  Set(params, "cursor_acceleration", CB_cursor_acceleration->GetChecked() ? "1" : "0");
  if (RB_mouse_click->GetChecked()) {
    Bindings().setkey(CursorClick);
    Set(params, "click", std::to_string(MouseClickCB->GetItemIndex()));
  }
  if (RB_dbl_mouse_click->GetChecked()) {
    Bindings().setkey(CursorDoubleClick);
    Set(params, "dblclick", std::to_string(MouseDblClickCB->GetItemIndex()));
  }
  Bindings().setkeydop(params);
}

void TFrameCursor::Rb_move_Click(TObject*) {
  if (filling_) return;
  for (Flat::TFlatRadioButton* move : moves())
    if (move->GetChecked()) {
      Bindings().setkey(CursorMove);
      setdop();
      return;
    }
}

void TFrameCursor::RB_mouse_clickClick(TObject*) {
  if (filling_ || !RB_mouse_click->GetChecked()) return;
  Bindings().setkey(CursorClick);
  setdop();
}

void TFrameCursor::RB_dbl_mouse_clickClick(TObject*) {
  if (filling_ || !RB_dbl_mouse_click->GetChecked()) return;
  Bindings().setkey(CursorDoubleClick);
  setdop();
}

void TFrameCursor::CB_cursor_accelerationClick(TObject*) { setdop(); }
void TFrameCursor::MouseClickCBChange(TObject*) { setdop(); }
void TFrameCursor::MouseDblClickCBChange(TObject*) { setdop(); }

#include "actions/cursor/CursorFrame.h"

#include <optional>
#include <string>

#include "actions/cursor/CursorCommand.h"
#include "model/ActionParams.h"
#include "vcl/ScopeGuards.h"

namespace Actions {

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

void TCursorFrame::Publish(TPublisher<TCursorFrame>& p) {
  p.Field(L"CaptionMove", &TCursorFrame::CaptionMove);
  p.Field(L"Rb_move_1", &TCursorFrame::Rb_move_1);
  p.Field(L"Rb_move_2", &TCursorFrame::Rb_move_2);
  p.Field(L"Rb_move_3", &TCursorFrame::Rb_move_3);
  p.Field(L"Rb_move_4", &TCursorFrame::Rb_move_4);
  p.Field(L"Rb_move_5", &TCursorFrame::Rb_move_5);
  p.Field(L"Rb_move_6", &TCursorFrame::Rb_move_6);
  p.Field(L"Rb_move_7", &TCursorFrame::Rb_move_7);
  p.Field(L"Rb_move_8", &TCursorFrame::Rb_move_8);
  p.Field(L"CB_cursor_acceleration", &TCursorFrame::CB_cursor_acceleration);
  p.Field(L"CaptionClick", &TCursorFrame::CaptionClick);
  p.Field(L"RB_mouse_click", &TCursorFrame::RB_mouse_click);
  p.Field(L"MouseClickCB", &TCursorFrame::MouseClickCB);
  p.Field(L"RB_dbl_mouse_click", &TCursorFrame::RB_dbl_mouse_click);
  p.Field(L"MouseDblClickCB", &TCursorFrame::MouseDblClickCB);
  p.Handler(L"Rb_move_Click", &TCursorFrame::Rb_move_Click);
  p.Handler(L"CB_cursor_accelerationClick", &TCursorFrame::CB_cursor_accelerationClick);
  p.Handler(L"RB_mouse_clickClick", &TCursorFrame::RB_mouse_clickClick);
  p.Handler(L"MouseClickCBChange", &TCursorFrame::MouseClickCBChange);
  p.Handler(L"RB_dbl_mouse_clickClick", &TCursorFrame::RB_dbl_mouse_clickClick);
  p.Handler(L"MouseDblClickCBChange", &TCursorFrame::MouseDblClickCBChange);
}

void TCursorFrame::check() {
  filling_ = true;
  TOnExit filled([this] { filling_ = false; });
  const std::uint8_t code = Bindings().ActionCode();
  if (!IsCursorCode(code)) return;
  const std::string params = Bindings().Params();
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

void TCursorFrame::setdop() {
  if (filling_ || !IsCursorCode(Bindings().ActionCode())) return;
  std::string params = Bindings().Params();
  for (std::size_t i = 0; i < CursorSides.size(); ++i) {
    if (!moves()[i]->GetChecked()) continue;
    Bindings().SetActionCode(CursorMove);
    Set(params, "side", std::string(CursorSides[i]));
  }
  Set(params, "cursor_acceleration", CB_cursor_acceleration->GetChecked() ? "1" : "0");
  if (RB_mouse_click->GetChecked()) {
    Bindings().SetActionCode(CursorClick);
    Set(params, "click", std::to_string(MouseClickCB->GetItemIndex()));
  }
  if (RB_dbl_mouse_click->GetChecked()) {
    Bindings().SetActionCode(CursorDoubleClick);
    Set(params, "dblclick", std::to_string(MouseDblClickCB->GetItemIndex()));
  }
  Bindings().SetParams(params);
}

void TCursorFrame::Rb_move_Click(TObject*) {
  if (filling_) return;
  for (Flat::TFlatRadioButton* move : moves())
    if (move->GetChecked()) {
      Bindings().SetActionCode(CursorMove);
      setdop();
      return;
    }
}

void TCursorFrame::RB_mouse_clickClick(TObject*) {
  if (filling_ || !RB_mouse_click->GetChecked()) return;
  Bindings().SetActionCode(CursorClick);
  setdop();
}

void TCursorFrame::RB_dbl_mouse_clickClick(TObject*) {
  if (filling_ || !RB_dbl_mouse_click->GetChecked()) return;
  Bindings().SetActionCode(CursorDoubleClick);
  setdop();
}

void TCursorFrame::CB_cursor_accelerationClick(TObject*) { setdop(); }
void TCursorFrame::MouseClickCBChange(TObject*) { setdop(); }
void TCursorFrame::MouseDblClickCBChange(TObject*) { setdop(); }

}  // namespace Actions

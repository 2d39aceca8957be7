#include "actions/windows/WindowsFrame.h"

#include "actions/windows/WindowsCommand.h"
#include "model/ActionParams.h"
#include "vcl/ScopeGuards.h"
#include "vcl/System.h"

namespace Actions {

namespace {

bool IsWindowsCode(std::uint8_t code) { return code >= 80 && code <= 89; }

constexpr int TargetInFront = 0;
constexpr int TargetNamed = 1;

void SelectItem(Flat::TFlatComboBox* combo, int index) {
  combo->SetItemIndex(index >= 0 && index < combo->GetItems()->Count() ? index : 0);
}

}  // namespace

void TWindowsFrame::Publish(TPublisher<TWindowsFrame>& p) {
  p.Field(L"FlatRadioButton10", &TWindowsFrame::FlatRadioButton10);
  p.Field(L"FlatRadioButton1", &TWindowsFrame::FlatRadioButton1);
  p.Field(L"FlatRadioButton3", &TWindowsFrame::FlatRadioButton3);
  p.Field(L"FlatRadioButton4", &TWindowsFrame::FlatRadioButton4);
  p.Field(L"FlatRadioButton5", &TWindowsFrame::FlatRadioButton5);
  p.Field(L"FlatRadioButton7", &TWindowsFrame::FlatRadioButton7);
  p.Field(L"FlatRadioButton8", &TWindowsFrame::FlatRadioButton8);
  p.Field(L"FlatRadioButton9", &TWindowsFrame::FlatRadioButton9);
  p.Field(L"cb_totray", &TWindowsFrame::cb_totray);
  p.Field(L"cb_MinMax", &TWindowsFrame::cb_MinMax);
  p.Field(L"cb_sortwnd", &TWindowsFrame::cb_sortwnd);
  p.Field(L"cb_ontoponbottom", &TWindowsFrame::cb_ontoponbottom);
  p.Field(L"cb_transp", &TWindowsFrame::cb_transp);
  p.Field(L"opacue", &TWindowsFrame::opacue);
  p.Field(L"Label1", &TWindowsFrame::Label1);
  p.Field(L"L_infotargetwnd", &TWindowsFrame::L_infotargetwnd);
  p.Field(L"cb_target_wnd", &TWindowsFrame::cb_target_wnd);
  p.Field(L"L_class", &TWindowsFrame::L_class);
  p.Field(L"L_title", &TWindowsFrame::L_title);
  p.Field(L"EditClass", &TWindowsFrame::EditClass);
  p.Field(L"EditTitle", &TWindowsFrame::EditTitle);
  p.Field(L"FlatButton1", &TWindowsFrame::FlatButton1);
  p.Handler(L"cb_MinMaxChange", &TWindowsFrame::cb_MinMaxChange);
  p.Handler(L"cb_sortwndChange", &TWindowsFrame::cb_sortwndChange);
  p.Handler(L"cb_ontoponbottomChange", &TWindowsFrame::cb_ontoponbottomChange);
  p.Handler(L"cb_transpChange", &TWindowsFrame::cb_transpChange);
  p.Handler(L"cb_totrayChange", &TWindowsFrame::cb_totrayChange);
  p.Handler(L"cb_target_wndChange", &TWindowsFrame::cb_target_wndChange);
  p.Handler(L"opacueScroll", &TWindowsFrame::opacueScroll);
  p.Handler(L"EditTargetWndChange", &TWindowsFrame::EditTargetWndChange);
  p.Handler(L"FlatButton1MouseDown", &TWindowsFrame::FlatButton1MouseDown);
  p.Handler(L"FrameMouseMove", &TWindowsFrame::FrameMouseMove);
  p.Handler(L"FrameMouseUp", &TWindowsFrame::FrameMouseUp);
}

std::vector<TWindowsFrame::TOperation> TWindowsFrame::operations() const {
  return {{80, FlatRadioButton10, cb_totray}, {81, FlatRadioButton1, cb_MinMax},        {83, FlatRadioButton3, cb_sortwnd},
          {84, FlatRadioButton4, nullptr},    {85, FlatRadioButton5, nullptr},          {87, FlatRadioButton7, nullptr},
          {88, FlatRadioButton8, cb_ontoponbottom}, {89, FlatRadioButton9, cb_transp}};
}

void TWindowsFrame::setParam(std::string_view name, std::string_view value) {
  // A string that would not fit stays as it was: nothing of it is lost.
  if (const auto params = SetParamOnAct(Bindings().Params(), name, value)) Bindings().SetParams(*params);
}

void TWindowsFrame::showOpacity() {
  Label1->SetCaption(std::to_wstring(opacue->GetPosition() * 100 / 255) + L" %");
}

void TWindowsFrame::check() {
  filling_ = true;
  TOnExit filled([this] { filling_ = false; });
  const std::uint8_t code = Bindings().ActionCode();
  const std::string stored = Bindings().Params();
  const TWindowsParams p = ReadWindowsParams(stored);
  for (const auto& op : operations()) {
    const bool mine = op.Code == code;
    op.Radio->SetChecked(mine);
    if (mine && op.Variants) SelectItem(op.Variants, p.Variant);
  }
  if (code == 89) opacue->SetPosition(p.Opacity);
  showOpacity();
  const bool named = IsWindowsCode(code) && p.NamesTarget();
  cb_target_wnd->SetItemIndex(named ? TargetNamed : TargetInFront);
  EditClass->SetText(named ? AnsiToString(p.TargetClass) : L"");
  EditTitle->SetText(named ? AnsiToString(p.TargetTitle) : L"");
}

void TWindowsFrame::radioClick(std::uint8_t code) {
  if (filling_) return;
  for (const auto& op : operations()) {
    if (op.Code != code || !op.Radio->GetChecked()) continue;
    Bindings().SetActionCode(code);
    if (op.Variants) setParam("actex", std::to_string(std::max(0, op.Variants->GetItemIndex())));
    if (code == 89) setParam("opacueval", std::to_string(opacue->GetPosition()));
    // The window chosen below belongs to every operation of the page.
    writeTarget();
  }
}

void TWindowsFrame::ActionCodeClicked(Flat::TFlatRadioButton&, std::uint8_t code) { radioClick(code); }

void TWindowsFrame::variantChange(std::uint8_t code) {
  if (filling_) return;
  for (const auto& op : operations())
    if (op.Code == code && op.Radio->GetChecked() && Bindings().ActionCode() == code)
      setParam("actex", std::to_string(std::max(0, op.Variants->GetItemIndex())));
}

void TWindowsFrame::writeTarget() {
  if (filling_ || !IsWindowsCode(Bindings().ActionCode())) return;
  const bool named = cb_target_wnd->GetItemIndex() == TargetNamed;
  setParam("target_wnd_class", named ? StringToAnsi(EditClass->GetText()) : "");
  setParam("target_wnd_title", named ? StringToAnsi(EditTitle->GetText()) : "");
}

void TWindowsFrame::cb_totrayChange(TObject*) { variantChange(80); }
void TWindowsFrame::cb_MinMaxChange(TObject*) { variantChange(81); }
void TWindowsFrame::cb_sortwndChange(TObject*) { variantChange(83); }
void TWindowsFrame::cb_ontoponbottomChange(TObject*) { variantChange(88); }
void TWindowsFrame::cb_transpChange(TObject*) { variantChange(89); }

void TWindowsFrame::opacueScroll(TObject*, int) {
  showOpacity();
  if (!filling_ && FlatRadioButton9->GetChecked() && Bindings().ActionCode() == 89)
    setParam("opacueval", std::to_string(opacue->GetPosition()));
}

void TWindowsFrame::cb_target_wndChange(TObject*) { writeTarget(); }

void TWindowsFrame::EditTargetWndChange(TObject*) {
  if (cb_target_wnd->GetItemIndex() == TargetNamed) writeTarget();
}

void TWindowsFrame::showPicked(const TPickedWindow& picked) {
  if (!picked.Window) return;
  EditClass->SetText(picked.ClassName);
  EditTitle->SetText(picked.Title);
}

void TWindowsFrame::FlatButton1MouseDown(TObject*, TMouseButton button, TShiftState, int, int) {
  if (button != mbLeft) return;
  // A picked window is a named one.
  if (cb_target_wnd->GetItemIndex() != TargetNamed) {
    cb_target_wnd->SetItemIndex(TargetNamed);
    writeTarget();
  }
  picker_.Begin(GetHandle());
  // The button took the mouse for its own press: the moves must come to the page.
  SetCaptureControl(this);
}

void TWindowsFrame::FrameMouseMove(TObject*, TShiftState, int, int) {
  if (picker_.Picking()) showPicked(picker_.Move());
}

void TWindowsFrame::FrameMouseUp(TObject*, TMouseButton, TShiftState, int, int) {
  if (!picker_.Picking()) return;
  SetCaptureControl(nullptr);
  showPicked(picker_.End());
  writeTarget();
}

TActionFrame* MakeWindowsFrame(TComponent* owner) { return CreateFrame<TWindowsFrame>(owner); }

}  // namespace Actions

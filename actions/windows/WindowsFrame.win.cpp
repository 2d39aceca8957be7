#include "actions/windows/WindowsFrame.h"

#include "actions/windows/WindowsCommand.h"
#include "model/ActionParams.h"
#include "vcl/ScopeGuards.h"
#include "vcl/System.h"

namespace {

bool IsWindowsCode(std::uint8_t code) { return code >= 80 && code <= 89; }

constexpr int TargetInFront = 0;
constexpr int TargetNamed = 1;

void SelectItem(Flat::TFlatComboBox* combo, int index) {
  combo->SetItemIndex(index >= 0 && index < combo->GetItems()->Count() ? index : 0);
}

}  // namespace

void TFrameWnd::Publish(TPublisher<TFrameWnd>& p) {
  p.Field(L"FlatRadioButton10", &TFrameWnd::FlatRadioButton10);
  p.Field(L"FlatRadioButton1", &TFrameWnd::FlatRadioButton1);
  p.Field(L"FlatRadioButton3", &TFrameWnd::FlatRadioButton3);
  p.Field(L"FlatRadioButton4", &TFrameWnd::FlatRadioButton4);
  p.Field(L"FlatRadioButton5", &TFrameWnd::FlatRadioButton5);
  p.Field(L"FlatRadioButton7", &TFrameWnd::FlatRadioButton7);
  p.Field(L"FlatRadioButton8", &TFrameWnd::FlatRadioButton8);
  p.Field(L"FlatRadioButton9", &TFrameWnd::FlatRadioButton9);
  p.Field(L"cb_totray", &TFrameWnd::cb_totray);
  p.Field(L"cb_MinMax", &TFrameWnd::cb_MinMax);
  p.Field(L"cb_sortwnd", &TFrameWnd::cb_sortwnd);
  p.Field(L"cb_ontoponbottom", &TFrameWnd::cb_ontoponbottom);
  p.Field(L"cb_transp", &TFrameWnd::cb_transp);
  p.Field(L"opacue", &TFrameWnd::opacue);
  p.Field(L"Label1", &TFrameWnd::Label1);
  p.Field(L"L_infotargetwnd", &TFrameWnd::L_infotargetwnd);
  p.Field(L"cb_target_wnd", &TFrameWnd::cb_target_wnd);
  p.Field(L"L_class", &TFrameWnd::L_class);
  p.Field(L"L_title", &TFrameWnd::L_title);
  p.Field(L"EditClass", &TFrameWnd::EditClass);
  p.Field(L"EditTitle", &TFrameWnd::EditTitle);
  p.Field(L"FlatButton1", &TFrameWnd::FlatButton1);
  p.Handler(L"FlatRadioButton1Click", &TFrameWnd::FlatRadioButton1Click);
  p.Handler(L"FlatRadioButton3Click", &TFrameWnd::FlatRadioButton3Click);
  p.Handler(L"FlatRadioButton4Click", &TFrameWnd::FlatRadioButton4Click);
  p.Handler(L"FlatRadioButton5Click", &TFrameWnd::FlatRadioButton5Click);
  p.Handler(L"FlatRadioButton7Click", &TFrameWnd::FlatRadioButton7Click);
  p.Handler(L"FlatRadioButton8Click", &TFrameWnd::FlatRadioButton8Click);
  p.Handler(L"FlatRadioButton9Click", &TFrameWnd::FlatRadioButton9Click);
  p.Handler(L"FlatRadioButton10Click", &TFrameWnd::FlatRadioButton10Click);
  p.Handler(L"cb_MinMaxChange", &TFrameWnd::cb_MinMaxChange);
  p.Handler(L"cb_sortwndChange", &TFrameWnd::cb_sortwndChange);
  p.Handler(L"cb_ontoponbottomChange", &TFrameWnd::cb_ontoponbottomChange);
  p.Handler(L"cb_transpChange", &TFrameWnd::cb_transpChange);
  p.Handler(L"cb_totrayChange", &TFrameWnd::cb_totrayChange);
  p.Handler(L"cb_target_wndChange", &TFrameWnd::cb_target_wndChange);
  p.Handler(L"opacueScroll", &TFrameWnd::opacueScroll);
  p.Handler(L"EditTargetWndChange", &TFrameWnd::EditTargetWndChange);
  p.Handler(L"FlatButton1MouseDown", &TFrameWnd::FlatButton1MouseDown);
  p.Handler(L"FrameMouseMove", &TFrameWnd::FrameMouseMove);
  p.Handler(L"FrameMouseUp", &TFrameWnd::FrameMouseUp);
}

std::vector<TFrameWnd::TOperation> TFrameWnd::operations() const {
  return {{80, FlatRadioButton10, cb_totray}, {81, FlatRadioButton1, cb_MinMax},        {83, FlatRadioButton3, cb_sortwnd},
          {84, FlatRadioButton4, nullptr},    {85, FlatRadioButton5, nullptr},          {87, FlatRadioButton7, nullptr},
          {88, FlatRadioButton8, cb_ontoponbottom}, {89, FlatRadioButton9, cb_transp}};
}

void TFrameWnd::setParam(std::string_view name, std::string_view value) {
  // A string that would not fit stays as it was: nothing of it is lost.
  if (const auto params = SetParamOnAct(Bindings().getkeydop(), name, value)) Bindings().setkeydop(*params);
}

void TFrameWnd::showOpacity() {
  Label1->SetCaption(std::to_wstring(opacue->GetPosition() * 100 / 255) + L" %");
}

void TFrameWnd::check() {
  filling_ = true;
  TOnExit filled([this] { filling_ = false; });
  const std::uint8_t code = Bindings().getkey();
  const std::string stored = Bindings().getkeydop();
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

void TFrameWnd::radioClick(std::uint8_t code) {
  if (filling_) return;
  for (const auto& op : operations()) {
    if (op.Code != code || !op.Radio->GetChecked()) continue;
    Bindings().setkey(code);
    if (op.Variants) setParam("actex", std::to_string(std::max(0, op.Variants->GetItemIndex())));
    if (code == 89) setParam("opacueval", std::to_string(opacue->GetPosition()));
    // The window chosen below belongs to every operation of the page.
    writeTarget();
  }
}

void TFrameWnd::variantChange(std::uint8_t code) {
  if (filling_) return;
  for (const auto& op : operations())
    if (op.Code == code && op.Radio->GetChecked() && Bindings().getkey() == code)
      setParam("actex", std::to_string(std::max(0, op.Variants->GetItemIndex())));
}

void TFrameWnd::writeTarget() {
  if (filling_ || !IsWindowsCode(Bindings().getkey())) return;
  const bool named = cb_target_wnd->GetItemIndex() == TargetNamed;
  setParam("target_wnd_class", named ? StringToAnsi(EditClass->GetText()) : "");
  setParam("target_wnd_title", named ? StringToAnsi(EditTitle->GetText()) : "");
}

void TFrameWnd::FlatRadioButton10Click(TObject*) { radioClick(80); }
void TFrameWnd::FlatRadioButton1Click(TObject*) { radioClick(81); }
void TFrameWnd::FlatRadioButton3Click(TObject*) { radioClick(83); }
void TFrameWnd::FlatRadioButton4Click(TObject*) { radioClick(84); }
void TFrameWnd::FlatRadioButton5Click(TObject*) { radioClick(85); }
void TFrameWnd::FlatRadioButton7Click(TObject*) { radioClick(87); }
void TFrameWnd::FlatRadioButton8Click(TObject*) { radioClick(88); }
void TFrameWnd::FlatRadioButton9Click(TObject*) { radioClick(89); }
void TFrameWnd::cb_totrayChange(TObject*) { variantChange(80); }
void TFrameWnd::cb_MinMaxChange(TObject*) { variantChange(81); }
void TFrameWnd::cb_sortwndChange(TObject*) { variantChange(83); }
void TFrameWnd::cb_ontoponbottomChange(TObject*) { variantChange(88); }
void TFrameWnd::cb_transpChange(TObject*) { variantChange(89); }

void TFrameWnd::opacueScroll(TObject*, int) {
  showOpacity();
  if (!filling_ && FlatRadioButton9->GetChecked() && Bindings().getkey() == 89)
    setParam("opacueval", std::to_string(opacue->GetPosition()));
}

void TFrameWnd::cb_target_wndChange(TObject*) { writeTarget(); }

void TFrameWnd::EditTargetWndChange(TObject*) {
  if (cb_target_wnd->GetItemIndex() == TargetNamed) writeTarget();
}

void TFrameWnd::showPicked(const TPickedWindow& picked) {
  if (!picked.Window) return;
  EditClass->SetText(picked.ClassName);
  EditTitle->SetText(picked.Title);
}

void TFrameWnd::FlatButton1MouseDown(TObject*, TMouseButton button, TShiftState, int, int) {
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

void TFrameWnd::FrameMouseMove(TObject*, TShiftState, int, int) {
  if (picker_.Picking()) showPicked(picker_.Move());
}

void TFrameWnd::FrameMouseUp(TObject*, TMouseButton, TShiftState, int, int) {
  if (!picker_.Picking()) return;
  SetCaptureControl(nullptr);
  showPicked(picker_.End());
  writeTarget();
}

TActionFrame* MakeWindowsFrame(TComponent* owner) { return CreateFrame<TFrameWnd>(owner); }

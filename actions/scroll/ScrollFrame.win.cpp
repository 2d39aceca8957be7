#include "actions/scroll/ScrollFrame.h"

#include <charconv>
#include <optional>
#include <string>

#include "model/ActionParams.h"
#include "vcl/ScopeGuards.h"

namespace Actions {

namespace {

constexpr std::uint8_t ScrollCode = 131, ZoomCode = 132;
bool IsScrollCode(std::uint8_t code) { return code >= 131 && code <= 139; }

// A stored number; nullopt for an absent entry or one that is no number, which
// leaves its control as it is.
std::optional<int> StoredNumber(const std::string& params, std::string_view name) {
  const std::string text = GetParamOnAct(params, name);
  int value = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (error != std::errc() || end != text.data() + text.size() || text.empty()) return std::nullopt;
  return value;
}

void SelectItem(Flat::TFlatComboBox* combo, int index) {
  if (index >= 0 && index < combo->GetItems()->Count()) combo->SetItemIndex(index);
}

void Set(std::string& params, std::string_view name, const std::string& value) {
  if (auto changed = SetParamOnAct(params, name, value)) params = std::move(*changed);
}

}  // namespace

void TScrollFrame::Publish(TPublisher<TScrollFrame>& p) {
  p.Field(L"FlatRadioButton1", &TScrollFrame::FlatRadioButton1);
  p.Field(L"FlatComboBox1", &TScrollFrame::FlatComboBox1);
  p.Field(L"FlatRadioButton2", &TScrollFrame::FlatRadioButton2);
  p.Field(L"FlatComboBox2", &TScrollFrame::FlatComboBox2);
  p.Field(L"Label3", &TScrollFrame::Label3);
  p.Field(L"scrollspeed", &TScrollFrame::scrollspeed);
  p.Field(L"Label4", &TScrollFrame::Label4);
  p.Field(L"Label5", &TScrollFrame::Label5);
  p.Field(L"FlatRadioButton11", &TScrollFrame::FlatRadioButton11);
  p.Field(L"FlatRadioButton12", &TScrollFrame::FlatRadioButton12);
  p.Handler(L"FlatComboBox1Change", &TScrollFrame::FlatComboBox1Change);
  p.Handler(L"FlatComboBox2Change", &TScrollFrame::FlatComboBox2Change);
  p.Handler(L"scrollspeedScroll", &TScrollFrame::scrollspeedScroll);
}

void TScrollFrame::showSpeed() { Label4->SetCaption(std::to_wstring(scrollspeed->GetPosition() + 1)); }

void TScrollFrame::check() {
  filling_ = true;
  TOnExit filled([this] { filling_ = false; });
  // The window in front is the target until the binding says otherwise.
  FlatRadioButton11->SetChecked(true);
  showSpeed();
  const std::uint8_t code = Bindings().ActionCode();
  if (!IsScrollCode(code)) return;
  const std::string params = Bindings().Params();
  if (code == ScrollCode) FlatRadioButton1->SetChecked(true);
  if (code == ZoomCode) FlatRadioButton2->SetChecked(true);
  if (const auto kind = StoredNumber(params, "scrolltype")) {
    if (FlatRadioButton1->GetChecked()) SelectItem(FlatComboBox1, *kind);
    if (FlatRadioButton2->GetChecked()) SelectItem(FlatComboBox2, *kind);
  }
  if (const auto speed = StoredNumber(params, "scrollspeed")) scrollspeed->SetPosition(*speed);
  showSpeed();
  const std::string target = GetParamOnAct(params, "scrollwnd");
  if (target == "active") FlatRadioButton11->SetChecked(true);
  if (target == "cursor") FlatRadioButton12->SetChecked(true);
}

void TScrollFrame::setdop() {
  if (filling_ || !IsScrollCode(Bindings().ActionCode())) return;
  std::string params;
  if (FlatRadioButton1->GetChecked()) Set(params, "scrolltype", std::to_string(FlatComboBox1->GetItemIndex()));
  if (FlatRadioButton2->GetChecked()) Set(params, "scrolltype", std::to_string(FlatComboBox2->GetItemIndex()));
  Set(params, "scrollspeed", std::to_string(scrollspeed->GetPosition()));
  Set(params, "scrollwnd", FlatRadioButton12->GetChecked() ? "cursor" : "active");
  Bindings().SetParams(params);
}

void TScrollFrame::ActionCodeClicked(Flat::TFlatRadioButton& button, std::uint8_t code) {
  if (filling_ || !button.GetChecked()) return;
  Bindings().SetActionCode(code);
  setdop();
}

void TScrollFrame::ParamOptionClicked(Flat::TFlatRadioButton&, int) { setdop(); }

void TScrollFrame::FlatComboBox1Change(TObject*) {
  if (FlatRadioButton1->GetChecked()) setdop();
}

void TScrollFrame::FlatComboBox2Change(TObject*) {
  if (FlatRadioButton2->GetChecked()) setdop();
}

void TScrollFrame::scrollspeedScroll(TObject*, int) {
  showSpeed();
  setdop();
}

}  // namespace Actions

#include "actions/scroll/ScrollFrame.h"

#include <charconv>
#include <optional>
#include <string>

#include "model/ActionParams.h"
#include "vcl/ScopeGuards.h"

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

void TFrameScroll::Publish(TPublisher<TFrameScroll>& p) {
  p.Field(L"FlatRadioButton1", &TFrameScroll::FlatRadioButton1);
  p.Field(L"FlatComboBox1", &TFrameScroll::FlatComboBox1);
  p.Field(L"FlatRadioButton2", &TFrameScroll::FlatRadioButton2);
  p.Field(L"FlatComboBox2", &TFrameScroll::FlatComboBox2);
  p.Field(L"Label3", &TFrameScroll::Label3);
  p.Field(L"scrollspeed", &TFrameScroll::scrollspeed);
  p.Field(L"Label4", &TFrameScroll::Label4);
  p.Field(L"Label5", &TFrameScroll::Label5);
  p.Field(L"FlatRadioButton11", &TFrameScroll::FlatRadioButton11);
  p.Field(L"FlatRadioButton12", &TFrameScroll::FlatRadioButton12);
  p.Handler(L"FlatRadioButton1Click", &TFrameScroll::FlatRadioButton1Click);
  p.Handler(L"FlatRadioButton2Click", &TFrameScroll::FlatRadioButton2Click);
  p.Handler(L"FlatComboBox1Change", &TFrameScroll::FlatComboBox1Change);
  p.Handler(L"FlatComboBox2Change", &TFrameScroll::FlatComboBox2Change);
  p.Handler(L"scrollspeedScroll", &TFrameScroll::scrollspeedScroll);
  p.Handler(L"FlatRadioButton11Click", &TFrameScroll::FlatRadioButton11Click);
  p.Handler(L"FlatRadioButton12Click", &TFrameScroll::FlatRadioButton12Click);
}

void TFrameScroll::showSpeed() { Label4->SetCaption(std::to_wstring(scrollspeed->GetPosition() + 1)); }

void TFrameScroll::check() {
  filling_ = true;
  TOnExit filled([this] { filling_ = false; });
  // The window in front is the target until the binding says otherwise.
  FlatRadioButton11->SetChecked(true);
  showSpeed();
  const std::uint8_t code = Bindings().getkey();
  if (!IsScrollCode(code)) return;
  const std::string params = Bindings().getkeydop();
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

void TFrameScroll::setdop() {
  if (filling_ || !IsScrollCode(Bindings().getkey())) return;
  std::string params;
  if (FlatRadioButton1->GetChecked()) Set(params, "scrolltype", std::to_string(FlatComboBox1->GetItemIndex()));
  if (FlatRadioButton2->GetChecked()) Set(params, "scrolltype", std::to_string(FlatComboBox2->GetItemIndex()));
  Set(params, "scrollspeed", std::to_string(scrollspeed->GetPosition()));
  Set(params, "scrollwnd", FlatRadioButton12->GetChecked() ? "cursor" : "active");
  Bindings().setkeydop(params);
}

void TFrameScroll::FlatRadioButton1Click(TObject*) {
  if (filling_ || !FlatRadioButton1->GetChecked()) return;
  Bindings().setkey(ScrollCode);
  setdop();
}

void TFrameScroll::FlatRadioButton2Click(TObject*) {
  if (filling_ || !FlatRadioButton2->GetChecked()) return;
  Bindings().setkey(ZoomCode);
  setdop();
}

void TFrameScroll::FlatComboBox1Change(TObject*) {
  if (FlatRadioButton1->GetChecked()) setdop();
}

void TFrameScroll::FlatComboBox2Change(TObject*) {
  if (FlatRadioButton2->GetChecked()) setdop();
}

void TFrameScroll::scrollspeedScroll(TObject*, int) {
  showSpeed();
  setdop();
}

void TFrameScroll::FlatRadioButton11Click(TObject*) { setdop(); }
void TFrameScroll::FlatRadioButton12Click(TObject*) { setdop(); }

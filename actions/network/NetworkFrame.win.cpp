#include "actions/network/NetworkFrame.h"

#include "actions/network/NetworkCommand.h"
#include "model/Texts.h"
#include "vcl/ScopeGuards.h"
#include "vcl/System.h"
#include "vcl/Trace.h"
#include "vcl/WinVersion.h"

namespace Actions {

namespace {

constexpr int NetworkBase = 150;
bool IsNetworkCode(int code) { return code > NetworkBase && code <= NetworkBase + 9; }

// Selects the line that holds name; false when it is not listed.
bool Select(Flat::TFlatComboBox* combo, const std::string& name) {
  const int at = combo->GetItems()->IndexOf(AnsiToString(name));
  if (at < 0) return false;
  combo->SetItemIndex(at);
  return true;
}

}  // namespace

void TNetworkFrame::Publish(TPublisher<TNetworkFrame>& p) {
  p.Field(L"FlatRadioButton1", &TNetworkFrame::FlatRadioButton1);
  p.Field(L"FlatRadioButton2", &TNetworkFrame::FlatRadioButton2);
  p.Field(L"FlatRadioButton3", &TNetworkFrame::FlatRadioButton3);
  p.Field(L"FlatRadioButton4", &TNetworkFrame::FlatRadioButton4);
  p.Field(L"Label1", &TNetworkFrame::Label1);
  p.Field(L"FlatComboBox1", &TNetworkFrame::FlatComboBox1);
  p.Field(L"FlatRadioButton11", &TNetworkFrame::FlatRadioButton11);
  p.Field(L"Label2", &TNetworkFrame::Label2);
  p.Field(L"FlatComboBox2", &TNetworkFrame::FlatComboBox2);
  p.Field(L"FlatRadioButton12", &TNetworkFrame::FlatRadioButton12);
  p.Field(L"WarningPanel", &TNetworkFrame::WarningPanel);
  p.Field(L"WarningLabel", &TNetworkFrame::WarningLabel);
  p.Handler(L"FlatComboBox1Change", &TNetworkFrame::FlatComboBox1Change);
  p.Handler(L"FlatComboBox2Change", &TNetworkFrame::FlatComboBox2Change);
}

void TNetworkFrame::listDialUp() {
  if (!dialUp_) dialUp_ = MakeRasDialUp();
  FlatComboBox1->GetItems()->Clear();
  for (const std::string& entry : dialUp_->Entries()) FlatComboBox1->GetItems()->Add(AnsiToString(entry));
}

void TNetworkFrame::listLan() {
  FlatComboBox2->GetItems()->Clear();
  // A machine whose connections cannot be listed still shows its dial-up entries.
  try {
    TNTFirewall firewall(nullptr, lan_);
    TCollection& connections = firewall.Connections();
    for (int i = 0; i < connections.Count(); ++i)
      FlatComboBox2->GetItems()->Add(static_cast<TNTNetConnection*>(connections.Items(i))->Name());
  } catch (...) {
    TraceCurrentException(L"the LAN connections were not listed");
  }
}

void TNetworkFrame::check() {
  filling_ = true;
  TOnExit filled([this] { filling_ = false; });
  listDialUp();
  listLan();
  const int code = Bindings().ActionCode();
  if (IsNetworkCode(code)) {
    Flat::TFlatRadioButton* const radios[] = {FlatRadioButton1, FlatRadioButton2, FlatRadioButton3, FlatRadioButton4};
    for (int sub = 1; sub <= 4; ++sub) radios[sub - 1]->SetChecked(code == NetworkBase + sub);
    const TNetworkParams p = ReadNetworkParams(Bindings().Params());
    if (p.Kind == TConnectionKind::DialUp && Select(FlatComboBox1, p.Name)) FlatRadioButton11->SetChecked(true);
    if (p.Kind == TConnectionKind::Lan && Select(FlatComboBox2, p.Name)) FlatRadioButton12->SetChecked(true);
  }
  WarningPanel->SetVisible(false);
  if (WindowsVersion().Major > 5) {
    const std::wstring text = texts_ ? texts_->GetLngMessage(L"NetworkAdminRightsWarning") : L"";
    if (!text.empty()) WarningLabel->SetCaption(text);
    WarningPanel->SetVisible(true);
  }
}

void TNetworkFrame::setdop() {
  if (filling_ || !IsNetworkCode(Bindings().ActionCode())) return;
  if (FlatRadioButton11->GetChecked())
    Bindings().SetParams(
        WriteNetworkParams(Bindings().Params(), StringToAnsi(FlatComboBox1->GetText()), TConnectionKind::DialUp));
  else if (FlatRadioButton12->GetChecked())
    Bindings().SetParams(
        WriteNetworkParams(Bindings().Params(), StringToAnsi(FlatComboBox2->GetText()), TConnectionKind::Lan));
}

void TNetworkFrame::radioClick(int subCode, Flat::TFlatRadioButton* radio) {
  if (filling_ || !radio->GetChecked()) return;
  // Another type's parameters mean nothing here.
  if (!IsNetworkCode(Bindings().ActionCode())) Bindings().SetParams("");
  Bindings().SetActionCode(static_cast<std::uint8_t>(NetworkBase + subCode));
  setdop();
}

void TNetworkFrame::ActionCodeClicked(Flat::TFlatRadioButton& button, std::uint8_t code) {
  radioClick(code - NetworkBase, &button);
}

void TNetworkFrame::ParamOptionClicked(Flat::TFlatRadioButton&, int) { setdop(); }

void TNetworkFrame::FlatComboBox1Change(TObject*) {
  if (filling_) return;
  FlatRadioButton11->SetChecked(true);
  setdop();
}

void TNetworkFrame::FlatComboBox2Change(TObject*) {
  if (filling_) return;
  FlatRadioButton12->SetChecked(true);
  setdop();
}

}  // namespace Actions

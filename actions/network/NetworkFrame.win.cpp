#include "actions/network/NetworkFrame.h"

#include "actions/network/NetworkCommand.h"
#include "model/Texts.h"
#include "vcl/ScopeGuards.h"
#include "vcl/System.h"
#include "vcl/Trace.h"
#include "vcl/WinVersion.h"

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

void TFrameNet::Publish(TPublisher<TFrameNet>& p) {
  p.Field(L"FlatRadioButton1", &TFrameNet::FlatRadioButton1);
  p.Field(L"FlatRadioButton2", &TFrameNet::FlatRadioButton2);
  p.Field(L"FlatRadioButton3", &TFrameNet::FlatRadioButton3);
  p.Field(L"FlatRadioButton4", &TFrameNet::FlatRadioButton4);
  p.Field(L"Label1", &TFrameNet::Label1);
  p.Field(L"FlatComboBox1", &TFrameNet::FlatComboBox1);
  p.Field(L"FlatRadioButton11", &TFrameNet::FlatRadioButton11);
  p.Field(L"Label2", &TFrameNet::Label2);
  p.Field(L"FlatComboBox2", &TFrameNet::FlatComboBox2);
  p.Field(L"FlatRadioButton12", &TFrameNet::FlatRadioButton12);
  p.Field(L"WarningPanel", &TFrameNet::WarningPanel);
  p.Field(L"WarningLabel", &TFrameNet::WarningLabel);
  p.Handler(L"FlatRadioButton1Click", &TFrameNet::FlatRadioButton1Click);
  p.Handler(L"FlatRadioButton2Click", &TFrameNet::FlatRadioButton2Click);
  p.Handler(L"FlatRadioButton3Click", &TFrameNet::FlatRadioButton3Click);
  p.Handler(L"FlatRadioButton4Click", &TFrameNet::FlatRadioButton4Click);
  p.Handler(L"FlatRadioButton11Click", &TFrameNet::FlatRadioButton11Click);
  p.Handler(L"FlatRadioButton12Click", &TFrameNet::FlatRadioButton12Click);
  p.Handler(L"FlatComboBox1Change", &TFrameNet::FlatComboBox1Change);
  p.Handler(L"FlatComboBox2Change", &TFrameNet::FlatComboBox2Change);
}

void TFrameNet::listDialUp() {
  if (!dialUp_) dialUp_ = MakeRasDialUp();
  FlatComboBox1->GetItems()->Clear();
  for (const std::string& entry : dialUp_->Entries()) FlatComboBox1->GetItems()->Add(AnsiToString(entry));
}

void TFrameNet::listLan() {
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

void TFrameNet::check() {
  filling_ = true;
  TOnExit filled([this] { filling_ = false; });
  listDialUp();
  listLan();
  const int code = Bindings().getkey();
  if (IsNetworkCode(code)) {
    Flat::TFlatRadioButton* const radios[] = {FlatRadioButton1, FlatRadioButton2, FlatRadioButton3, FlatRadioButton4};
    for (int sub = 1; sub <= 4; ++sub) radios[sub - 1]->SetChecked(code == NetworkBase + sub);
    const TNetworkParams p = ReadNetworkParams(Bindings().getkeydop());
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

void TFrameNet::setdop() {
  if (filling_ || !IsNetworkCode(Bindings().getkey())) return;
  if (FlatRadioButton11->GetChecked())
    Bindings().setkeydop(
        WriteNetworkParams(Bindings().getkeydop(), StringToAnsi(FlatComboBox1->GetText()), TConnectionKind::DialUp));
  else if (FlatRadioButton12->GetChecked())
    Bindings().setkeydop(
        WriteNetworkParams(Bindings().getkeydop(), StringToAnsi(FlatComboBox2->GetText()), TConnectionKind::Lan));
}

void TFrameNet::radioClick(int subCode, Flat::TFlatRadioButton* radio) {
  if (filling_ || !radio->GetChecked()) return;
  // Another type's parameters mean nothing here.
  if (!IsNetworkCode(Bindings().getkey())) Bindings().setkeydop("");
  Bindings().setkey(static_cast<std::uint8_t>(NetworkBase + subCode));
  setdop();
}

void TFrameNet::FlatRadioButton1Click(TObject*) { radioClick(1, FlatRadioButton1); }
void TFrameNet::FlatRadioButton2Click(TObject*) { radioClick(2, FlatRadioButton2); }
void TFrameNet::FlatRadioButton3Click(TObject*) { radioClick(3, FlatRadioButton3); }
void TFrameNet::FlatRadioButton4Click(TObject*) { radioClick(4, FlatRadioButton4); }
void TFrameNet::FlatRadioButton11Click(TObject*) { setdop(); }
void TFrameNet::FlatRadioButton12Click(TObject*) { setdop(); }

void TFrameNet::FlatComboBox1Change(TObject*) {
  if (filling_) return;
  FlatRadioButton11->SetChecked(true);
  setdop();
}

void TFrameNet::FlatComboBox2Change(TObject*) {
  if (filling_) return;
  FlatRadioButton12->SetChecked(true);
  setdop();
}

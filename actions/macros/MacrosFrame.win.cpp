#include "actions/macros/MacrosFrame.h"

#include "actions/macros/MacrosCommand.h"
#include "model/Texts.h"
#include "vcl/ScopeGuards.h"
#include "vcl/WinVersion.h"

namespace {
constexpr std::uint8_t RecordCode = 141, PlayCode = 142;
bool IsMacroCode(std::uint8_t code) { return code >= 141 && code <= 149; }
}  // namespace

void TFrameMacros::Publish(TPublisher<TFrameMacros>& p) {
  p.Field(L"FlatRadioButton1", &TFrameMacros::FlatRadioButton1);
  p.Field(L"FlatRadioButton2", &TFrameMacros::FlatRadioButton2);
  p.Field(L"FlatCheckBox1", &TFrameMacros::FlatCheckBox1);
  p.Field(L"FlatCheckBox2", &TFrameMacros::FlatCheckBox2);
  p.Field(L"WarningPanel", &TFrameMacros::WarningPanel);
  p.Field(L"WarningLabel", &TFrameMacros::WarningLabel);
  p.Handler(L"FlatRadioButton1Click", &TFrameMacros::FlatRadioButton1Click);
  p.Handler(L"FlatRadioButton2Click", &TFrameMacros::FlatRadioButton2Click);
  p.Handler(L"FlatCheckBox1Click", &TFrameMacros::FlatCheckBox1Click);
  p.Handler(L"FlatCheckBox2Click", &TFrameMacros::FlatCheckBox2Click);
}

void TFrameMacros::check() {
  filling_ = true;
  TOnExit filled([this] { filling_ = false; });
  WarningPanel->SetVisible(false);
  const std::uint8_t code = Bindings().getkey();
  if (IsMacroCode(code)) {
    if (code == RecordCode) FlatRadioButton1->SetChecked(true);
    if (code == PlayCode) FlatRadioButton2->SetChecked(true);
    const TMacroParams p = ReadMacroParams(Bindings().getkeydop());
    FlatCheckBox1->SetChecked(p.RecordMoves);
    FlatCheckBox2->SetChecked(p.WithDelays);
  }
  if (WindowsVersion().Major > 5) {
    const std::wstring text = texts_ ? texts_->GetLngMessage(L"MacrosAdminRightsWarning") : L"";
    if (!text.empty()) WarningLabel->SetCaption(text);
    WarningPanel->SetVisible(true);
  }
}

void TFrameMacros::setdop() {
  if (filling_ || !IsMacroCode(Bindings().getkey())) return;
  Bindings().setkeydop(WriteMacroParams({FlatCheckBox1->GetChecked(), FlatCheckBox2->GetChecked()}));
}

void TFrameMacros::FlatRadioButton1Click(TObject*) {
  if (filling_ || !FlatRadioButton1->GetChecked()) return;
  Bindings().setkey(RecordCode);
  setdop();
}

void TFrameMacros::FlatRadioButton2Click(TObject*) {
  if (filling_ || !FlatRadioButton2->GetChecked()) return;
  Bindings().setkey(PlayCode);
  setdop();
}

void TFrameMacros::FlatCheckBox1Click(TObject*) { setdop(); }
void TFrameMacros::FlatCheckBox2Click(TObject*) { setdop(); }

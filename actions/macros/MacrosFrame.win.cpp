#include "actions/macros/MacrosFrame.h"

#include "actions/macros/MacrosCommand.h"
#include "model/Texts.h"
#include "vcl/ScopeGuards.h"
#include "vcl/WinVersion.h"

namespace Actions {

namespace {
constexpr std::uint8_t RecordCode = 141, PlayCode = 142;
bool IsMacroCode(std::uint8_t code) { return code >= 141 && code <= 149; }
}  // namespace

void TMacrosFrame::Publish(TPublisher<TMacrosFrame>& p) {
  p.Field(L"FlatRadioButton1", &TMacrosFrame::FlatRadioButton1);
  p.Field(L"FlatRadioButton2", &TMacrosFrame::FlatRadioButton2);
  p.Field(L"FlatCheckBox1", &TMacrosFrame::FlatCheckBox1);
  p.Field(L"FlatCheckBox2", &TMacrosFrame::FlatCheckBox2);
  p.Field(L"WarningPanel", &TMacrosFrame::WarningPanel);
  p.Field(L"WarningLabel", &TMacrosFrame::WarningLabel);
  p.Handler(L"FlatCheckBox1Click", &TMacrosFrame::FlatCheckBox1Click);
  p.Handler(L"FlatCheckBox2Click", &TMacrosFrame::FlatCheckBox2Click);
}

void TMacrosFrame::check() {
  filling_ = true;
  TOnExit filled([this] { filling_ = false; });
  WarningPanel->SetVisible(false);
  const std::uint8_t code = Bindings().ActionCode();
  if (IsMacroCode(code)) {
    if (code == RecordCode) FlatRadioButton1->SetChecked(true);
    if (code == PlayCode) FlatRadioButton2->SetChecked(true);
    const TMacroParams p = ReadMacroParams(Bindings().Params());
    FlatCheckBox1->SetChecked(p.RecordMoves);
    FlatCheckBox2->SetChecked(p.WithDelays);
  }
  if (WindowsVersion().Major > 5) {
    const std::wstring text = texts_ ? texts_->GetLngMessage(L"MacrosAdminRightsWarning") : L"";
    if (!text.empty()) WarningLabel->SetCaption(text);
    WarningPanel->SetVisible(true);
  }
}

void TMacrosFrame::setdop() {
  if (filling_ || !IsMacroCode(Bindings().ActionCode())) return;
  Bindings().SetParams(WriteMacroParams({FlatCheckBox1->GetChecked(), FlatCheckBox2->GetChecked()}));
}

void TMacrosFrame::ActionCodeClicked(Flat::TFlatRadioButton& button, std::uint8_t code) {
  if (filling_ || !button.GetChecked()) return;
  Bindings().SetActionCode(code);
  setdop();
}

void TMacrosFrame::FlatCheckBox1Click(TObject*) { setdop(); }
void TMacrosFrame::FlatCheckBox2Click(TObject*) { setdop(); }

}  // namespace Actions

#include "actions/brightness/BrightnessFrame.h"

#include "actions/brightness/BrightnessCommand.h"
#include "vcl/ScopeGuards.h"

namespace Actions {

namespace {

constexpr std::uint8_t BrightnessUp = 181;
constexpr std::uint8_t BrightnessSet = 183;
bool IsBrightnessCode(std::uint8_t code) { return code >= BrightnessUp && code <= BrightnessSet; }

}  // namespace

void TBrightnessFrame::Publish(TPublisher<TBrightnessFrame>& p) {
  p.Field(L"Act_Disp_1", &TBrightnessFrame::Act_Disp_1);
  p.Field(L"Act_Disp_2", &TBrightnessFrame::Act_Disp_2);
  p.Field(L"Act_Disp_3", &TBrightnessFrame::Act_Disp_3);
  p.Field(L"L_Disp_1", &TBrightnessFrame::L_Disp_1);
  p.Field(L"L_Disp_2", &TBrightnessFrame::L_Disp_2);
  p.Field(L"L_Disp_3", &TBrightnessFrame::L_Disp_3);
  p.Field(L"stepch", &TBrightnessFrame::stepch);
  p.Handler(L"stepchChange", &TBrightnessFrame::stepchChange);
}

void TBrightnessFrame::showLevelKind(bool level) {
  L_Disp_1->SetVisible(!level);
  L_Disp_2->SetVisible(level);
  if (level) stepch->SetRange(0, 100);
  else stepch->SetRange(1, 10);
  stepch->SetTickStep(level ? 10 : 1);
}

void TBrightnessFrame::check() {
  filling_ = true;
  TOnExit filled([this] { filling_ = false; });
  const std::uint8_t code = Bindings().ActionCode();
  Flat::TFlatRadioButton* const radios[] = {Act_Disp_1, Act_Disp_2, Act_Disp_3};
  if (!IsBrightnessCode(code)) {
    for (Flat::TFlatRadioButton* radio : radios) radio->SetChecked(false);
    return;
  }
  radios[code - BrightnessUp]->SetChecked(true);
  showLevelKind(code == BrightnessSet);
  stepch->SetPosition(ReadBrightnessAmount(Bindings().Params()));
  L_Disp_3->SetCaption(std::to_wstring(stepch->GetPosition()));
}

void TBrightnessFrame::setdop() {
  if (filling_ || !IsBrightnessCode(Bindings().ActionCode())) return;
  const bool level = Act_Disp_3->GetChecked();
  if (level != L_Disp_2->GetVisible()) showLevelKind(level);
  if (const auto params = WriteBrightnessAmount(Bindings().Params(), stepch->GetPosition()))
    Bindings().SetParams(*params);
}

void TBrightnessFrame::radioClick(Flat::TFlatRadioButton* button, std::uint8_t code) {
  if (filling_) return;
  if (button->GetChecked()) Bindings().SetActionCode(code);
  setdop();
}

void TBrightnessFrame::ActionCodeClicked(Flat::TFlatRadioButton& button, std::uint8_t code) {
  radioClick(&button, code);
}

void TBrightnessFrame::stepchChange(TObject*) {
  L_Disp_3->SetCaption(std::to_wstring(stepch->GetPosition()));
  setdop();
}

}  // namespace Actions

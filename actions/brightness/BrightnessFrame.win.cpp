#include "actions/brightness/BrightnessFrame.h"

#include "actions/brightness/BrightnessCommand.h"
#include "vcl/ScopeGuards.h"

namespace {

constexpr std::uint8_t BrightnessUp = 181;
constexpr std::uint8_t BrightnessSet = 183;
bool IsBrightnessCode(std::uint8_t code) { return code >= BrightnessUp && code <= BrightnessSet; }

}  // namespace

void TFrameDisp::Publish(TPublisher<TFrameDisp>& p) {
  p.Field(L"Act_Disp_1", &TFrameDisp::Act_Disp_1);
  p.Field(L"Act_Disp_2", &TFrameDisp::Act_Disp_2);
  p.Field(L"Act_Disp_3", &TFrameDisp::Act_Disp_3);
  p.Field(L"L_Disp_1", &TFrameDisp::L_Disp_1);
  p.Field(L"L_Disp_2", &TFrameDisp::L_Disp_2);
  p.Field(L"L_Disp_3", &TFrameDisp::L_Disp_3);
  p.Field(L"stepch", &TFrameDisp::stepch);
  p.Handler(L"Act_Disp_1Click", &TFrameDisp::Act_Disp_1Click);
  p.Handler(L"Act_Disp_2Click", &TFrameDisp::Act_Disp_2Click);
  p.Handler(L"Act_Disp_3Click", &TFrameDisp::Act_Disp_3Click);
  p.Handler(L"stepchChange", &TFrameDisp::stepchChange);
}

void TFrameDisp::showLevelKind(bool level) {
  L_Disp_1->SetVisible(!level);
  L_Disp_2->SetVisible(level);
  if (level) stepch->SetRange(0, 100);
  else stepch->SetRange(1, 10);
  stepch->SetTickStep(level ? 10 : 1);
}

void TFrameDisp::check() {
  filling_ = true;
  TOnExit filled([this] { filling_ = false; });
  const std::uint8_t code = Bindings().getkey();
  Flat::TFlatRadioButton* const radios[] = {Act_Disp_1, Act_Disp_2, Act_Disp_3};
  if (!IsBrightnessCode(code)) {
    for (Flat::TFlatRadioButton* radio : radios) radio->SetChecked(false);
    return;
  }
  radios[code - BrightnessUp]->SetChecked(true);
  showLevelKind(code == BrightnessSet);
  stepch->SetPosition(ReadBrightnessAmount(Bindings().getkeydop()));
  L_Disp_3->SetCaption(std::to_wstring(stepch->GetPosition()));
}

void TFrameDisp::setdop() {
  if (filling_ || !IsBrightnessCode(Bindings().getkey())) return;
  const bool level = Act_Disp_3->GetChecked();
  if (level != L_Disp_2->GetVisible()) showLevelKind(level);
  if (const auto params = WriteBrightnessAmount(Bindings().getkeydop(), stepch->GetPosition()))
    Bindings().setkeydop(*params);
}

void TFrameDisp::radioClick(Flat::TFlatRadioButton* button, std::uint8_t code) {
  if (filling_) return;
  if (button->GetChecked()) Bindings().setkey(code);
  setdop();
}

void TFrameDisp::Act_Disp_1Click(TObject*) { radioClick(Act_Disp_1, 181); }
void TFrameDisp::Act_Disp_2Click(TObject*) { radioClick(Act_Disp_2, 182); }
void TFrameDisp::Act_Disp_3Click(TObject*) { radioClick(Act_Disp_3, 183); }

void TFrameDisp::stepchChange(TObject*) {
  L_Disp_3->SetCaption(std::to_wstring(stepch->GetPosition()));
  setdop();
}

#include "actions/web/WebFrame.h"

#include "actions/web/WebCommand.h"
#include "vcl/ScopeGuards.h"
#include "vcl/System.h"

namespace Actions {

namespace {

constexpr int WebBase = 70;
bool IsWebCode(int code) { return code > WebBase && code <= WebBase + 9; }

}  // namespace

void TWebFrame::Publish(TPublisher<TWebFrame>& p) {
  p.Field(L"FlatRadioButton1", &TWebFrame::FlatRadioButton1);
  p.Field(L"FlatRadioButton2", &TWebFrame::FlatRadioButton2);
  p.Field(L"FlatRadioButton3", &TWebFrame::FlatRadioButton3);
  p.Field(L"FlatRadioButton4", &TWebFrame::FlatRadioButton4);
  p.Field(L"FlatRadioButton5", &TWebFrame::FlatRadioButton5);
  p.Field(L"FlatRadioButton6", &TWebFrame::FlatRadioButton6);
  p.Field(L"FlatRadioButton7", &TWebFrame::FlatRadioButton7);
  p.Field(L"FlatRadioButton8", &TWebFrame::FlatRadioButton8);
  p.Field(L"FlatRadioButton9", &TWebFrame::FlatRadioButton9);
  p.Field(L"FlatEdit1", &TWebFrame::FlatEdit1);
  p.Field(L"Label1", &TWebFrame::Label1);
  p.Handler(L"FlatEdit1Change", &TWebFrame::FlatEdit1Change);
}

Flat::TFlatRadioButton* TWebFrame::radio(int subCode) const {
  Flat::TFlatRadioButton* const radios[] = {FlatRadioButton1, FlatRadioButton2, FlatRadioButton3,
                                            FlatRadioButton4, FlatRadioButton5, FlatRadioButton6,
                                            FlatRadioButton7, FlatRadioButton8, FlatRadioButton9};
  return subCode >= 1 && subCode <= 9 ? radios[subCode - 1] : nullptr;
}

void TWebFrame::check() {
  filling_ = true;
  TOnExit filled([this] { filling_ = false; });
  const int code = Bindings().ActionCode();
  for (int sub = 1; sub <= 9; ++sub) radio(sub)->SetChecked(code == WebBase + sub);
  FlatEdit1->SetText(IsWebCode(code) ? AnsiToString(ReadWebAddress(Bindings().Params())) : std::wstring());
  sett();
}

void TWebFrame::sett() {
  const bool address = FlatRadioButton8->GetChecked();
  FlatEdit1->SetVisible(address);
  Label1->SetVisible(FlatRadioButton9->GetChecked());
}

void TWebFrame::radioClick(int subCode) {
  if (filling_ || !radio(subCode)->GetChecked()) return;
  if (subCode == static_cast<int>(TWebCode::OpenStored) && !IsWebCode(Bindings().ActionCode())) {
    // A binding of another action type: its parameters are no address.
    Bindings().SetParams("");
    const TOnExit refill([this, was = filling_] { filling_ = was; });
    filling_ = true;
    FlatEdit1->SetText(L"");
  }
  Bindings().SetActionCode(static_cast<std::uint8_t>(WebBase + subCode));
  sett();
}

void TWebFrame::ActionCodeClicked(Flat::TFlatRadioButton&, std::uint8_t code) { radioClick(code - WebBase); }

void TWebFrame::FlatEdit1Change(TObject*) {
  if (filling_ || Bindings().ActionCode() != WebBase + static_cast<int>(TWebCode::OpenStored)) return;
  Bindings().SetParams(WriteWebAddress(StringToAnsi(FlatEdit1->GetText())));
}

TActionFrame* MakeWebFrame(TComponent* owner) { return CreateFrame<TWebFrame>(owner); }

}  // namespace Actions

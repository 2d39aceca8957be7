#include "actions/web/WebFrame.h"

#include "actions/web/WebCommand.h"
#include "vcl/ScopeGuards.h"
#include "vcl/System.h"

namespace {

constexpr int WebBase = 70;
bool IsWebCode(int code) { return code > WebBase && code <= WebBase + 9; }

}  // namespace

void TFrameWww::Publish(TPublisher<TFrameWww>& p) {
  p.Field(L"FlatRadioButton1", &TFrameWww::FlatRadioButton1);
  p.Field(L"FlatRadioButton2", &TFrameWww::FlatRadioButton2);
  p.Field(L"FlatRadioButton3", &TFrameWww::FlatRadioButton3);
  p.Field(L"FlatRadioButton4", &TFrameWww::FlatRadioButton4);
  p.Field(L"FlatRadioButton5", &TFrameWww::FlatRadioButton5);
  p.Field(L"FlatRadioButton6", &TFrameWww::FlatRadioButton6);
  p.Field(L"FlatRadioButton7", &TFrameWww::FlatRadioButton7);
  p.Field(L"FlatRadioButton8", &TFrameWww::FlatRadioButton8);
  p.Field(L"FlatRadioButton9", &TFrameWww::FlatRadioButton9);
  p.Field(L"FlatEdit1", &TFrameWww::FlatEdit1);
  p.Field(L"Label1", &TFrameWww::Label1);
  p.Handler(L"FlatRadioButton1Click", &TFrameWww::FlatRadioButton1Click);
  p.Handler(L"FlatRadioButton2Click", &TFrameWww::FlatRadioButton2Click);
  p.Handler(L"FlatRadioButton3Click", &TFrameWww::FlatRadioButton3Click);
  p.Handler(L"FlatRadioButton4Click", &TFrameWww::FlatRadioButton4Click);
  p.Handler(L"FlatRadioButton5Click", &TFrameWww::FlatRadioButton5Click);
  p.Handler(L"FlatRadioButton6Click", &TFrameWww::FlatRadioButton6Click);
  p.Handler(L"FlatRadioButton7Click", &TFrameWww::FlatRadioButton7Click);
  p.Handler(L"FlatRadioButton8Click", &TFrameWww::FlatRadioButton8Click);
  p.Handler(L"FlatRadioButton9Click", &TFrameWww::FlatRadioButton9Click);
  p.Handler(L"FlatEdit1Change", &TFrameWww::FlatEdit1Change);
}

Flat::TFlatRadioButton* TFrameWww::radio(int subCode) const {
  Flat::TFlatRadioButton* const radios[] = {FlatRadioButton1, FlatRadioButton2, FlatRadioButton3,
                                            FlatRadioButton4, FlatRadioButton5, FlatRadioButton6,
                                            FlatRadioButton7, FlatRadioButton8, FlatRadioButton9};
  return subCode >= 1 && subCode <= 9 ? radios[subCode - 1] : nullptr;
}

void TFrameWww::check() {
  filling_ = true;
  TOnExit filled([this] { filling_ = false; });
  const int code = Bindings().getkey();
  for (int sub = 1; sub <= 9; ++sub) radio(sub)->SetChecked(code == WebBase + sub);
  FlatEdit1->SetText(IsWebCode(code) ? AnsiToString(ReadWebAddress(Bindings().getkeydop())) : std::wstring());
  sett();
}

void TFrameWww::sett() {
  const bool address = FlatRadioButton8->GetChecked();
  FlatEdit1->SetVisible(address);
  Label1->SetVisible(FlatRadioButton9->GetChecked());
}

void TFrameWww::radioClick(int subCode) {
  if (filling_ || !radio(subCode)->GetChecked()) return;
  if (subCode == static_cast<int>(TWebCode::OpenStored) && !IsWebCode(Bindings().getkey())) {
    // A binding of another action type: its parameters are no address.
    Bindings().setkeydop("");
    const TOnExit refill([this, was = filling_] { filling_ = was; });
    filling_ = true;
    FlatEdit1->SetText(L"");
  }
  Bindings().setkey(static_cast<std::uint8_t>(WebBase + subCode));
  sett();
}

void TFrameWww::FlatRadioButton1Click(TObject*) { radioClick(1); }
void TFrameWww::FlatRadioButton2Click(TObject*) { radioClick(2); }
void TFrameWww::FlatRadioButton3Click(TObject*) { radioClick(3); }
void TFrameWww::FlatRadioButton4Click(TObject*) { radioClick(4); }
void TFrameWww::FlatRadioButton5Click(TObject*) { radioClick(5); }
void TFrameWww::FlatRadioButton6Click(TObject*) { radioClick(6); }
void TFrameWww::FlatRadioButton7Click(TObject*) { radioClick(7); }
void TFrameWww::FlatRadioButton8Click(TObject*) { radioClick(8); }
void TFrameWww::FlatRadioButton9Click(TObject*) { radioClick(9); }

void TFrameWww::FlatEdit1Change(TObject*) {
  if (filling_ || Bindings().getkey() != WebBase + static_cast<int>(TWebCode::OpenStored)) return;
  Bindings().setkeydop(WriteWebAddress(StringToAnsi(FlatEdit1->GetText())));
}

TActionFrame* MakeWebFrame(TComponent* owner) { return CreateFrame<TFrameWww>(owner); }

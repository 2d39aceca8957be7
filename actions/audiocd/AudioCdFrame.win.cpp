#include "actions/audiocd/AudioCdFrame.h"

#include "actions/audiocd/AudioCdDevice.h"
#include "vcl/ScopeGuards.h"
#include "vcl/System.h"

namespace Actions {

namespace {

bool IsCdCode(std::uint8_t code) { return code >= 90 && code <= 99; }

}  // namespace

TAudioCdFrame::TAudioCdFrame(TComponent* AOwner) : TActionFrame(AOwner), Drives(FindCdDrives) {}

void TAudioCdFrame::Publish(TPublisher<TAudioCdFrame>& p) {
  p.Field(L"Label1", &TAudioCdFrame::Label1);
  p.Field(L"FlatComboBox1", &TAudioCdFrame::FlatComboBox1);
  p.Field(L"FlatRadioButton1", &TAudioCdFrame::FlatRadioButton1);
  p.Field(L"FlatRadioButton2", &TAudioCdFrame::FlatRadioButton2);
  p.Field(L"FlatRadioButton3", &TAudioCdFrame::FlatRadioButton3);
  p.Field(L"FlatRadioButton4", &TAudioCdFrame::FlatRadioButton4);
  p.Field(L"FlatRadioButton5", &TAudioCdFrame::FlatRadioButton5);
  p.Field(L"FlatRadioButton6", &TAudioCdFrame::FlatRadioButton6);
  p.Handler(L"FlatComboBox1Change", &TAudioCdFrame::FlatComboBox1Change);
}

void TAudioCdFrame::findcds() {
  TStrings* items = FlatComboBox1->GetItems();
  items->BeginUpdate();
  items->Clear();  // every opening lists the drives once, not once more
  for (const std::wstring& drive : Drives ? Drives() : std::vector<std::wstring>{}) items->Add(drive);
  items->EndUpdate();
  FlatComboBox1->SetItemIndex(items->Count() > 0 ? 0 : -1);
}

void TAudioCdFrame::check() {
  filling_ = true;
  TOnExit filled([this] { filling_ = false; });
  findcds();
  const std::uint8_t code = Bindings().ActionCode();
  Flat::TFlatRadioButton* const buttons[] = {FlatRadioButton1, FlatRadioButton2, FlatRadioButton3,
                                             FlatRadioButton4, FlatRadioButton5, FlatRadioButton6};
  for (int i = 0; i < 6; ++i) buttons[i]->SetChecked(IsCdCode(code) && code == 91 + i);
  if (!IsCdCode(code)) return;
  const int index = FlatComboBox1->GetItems()->IndexOf(AnsiToString(Bindings().Params()));
  if (index >= 0) FlatComboBox1->SetItemIndex(index);
}

void TAudioCdFrame::FlatComboBox1Change(TObject*) {
  if (filling_ || !IsCdCode(Bindings().ActionCode())) return;
  Bindings().SetParams(StringToAnsi(FlatComboBox1->GetText()));
}

void TAudioCdFrame::ActionCodeClicked(Flat::TFlatRadioButton& button, std::uint8_t code) {
  if (filling_ || !button.GetChecked()) return;
  if (!IsCdCode(Bindings().ActionCode())) Bindings().SetParams(StringToAnsi(FlatComboBox1->GetText()));
  Bindings().SetActionCode(code);
}

}  // namespace Actions

#include "actions/audiocd/AudioCdFrame.h"

#include "actions/audiocd/AudioCdDevice.h"
#include "vcl/ScopeGuards.h"
#include "vcl/System.h"

namespace {

bool IsCdCode(std::uint8_t code) { return code >= 90 && code <= 99; }

}  // namespace

TFrameCD::TFrameCD(TComponent* AOwner) : TActionFrame(AOwner), Drives(FindCdDrives) {}

void TFrameCD::Publish(TPublisher<TFrameCD>& p) {
  p.Field(L"Label1", &TFrameCD::Label1);
  p.Field(L"FlatComboBox1", &TFrameCD::FlatComboBox1);
  p.Field(L"FlatRadioButton1", &TFrameCD::FlatRadioButton1);
  p.Field(L"FlatRadioButton2", &TFrameCD::FlatRadioButton2);
  p.Field(L"FlatRadioButton3", &TFrameCD::FlatRadioButton3);
  p.Field(L"FlatRadioButton4", &TFrameCD::FlatRadioButton4);
  p.Field(L"FlatRadioButton5", &TFrameCD::FlatRadioButton5);
  p.Field(L"FlatRadioButton6", &TFrameCD::FlatRadioButton6);
  p.Handler(L"FlatRadioButtonClick", &TFrameCD::FlatRadioButtonClick);
  p.Handler(L"FlatComboBox1Change", &TFrameCD::FlatComboBox1Change);
}

void TFrameCD::findcds() {
  TStrings* items = FlatComboBox1->GetItems();
  items->BeginUpdate();
  items->Clear();  // every opening lists the drives once, not once more
  for (const std::wstring& drive : Drives ? Drives() : std::vector<std::wstring>{}) items->Add(drive);
  items->EndUpdate();
  FlatComboBox1->SetItemIndex(items->Count() > 0 ? 0 : -1);
}

void TFrameCD::check() {
  filling_ = true;
  TOnExit filled([this] { filling_ = false; });
  findcds();
  const std::uint8_t code = Bindings().getkey();
  Flat::TFlatRadioButton* const buttons[] = {FlatRadioButton1, FlatRadioButton2, FlatRadioButton3,
                                             FlatRadioButton4, FlatRadioButton5, FlatRadioButton6};
  for (int i = 0; i < 6; ++i) buttons[i]->SetChecked(IsCdCode(code) && code == 91 + i);
  if (!IsCdCode(code)) return;
  const int index = FlatComboBox1->GetItems()->IndexOf(AnsiToString(Bindings().getkeydop()));
  if (index >= 0) FlatComboBox1->SetItemIndex(index);
}

void TFrameCD::FlatRadioButtonClick(TObject* Sender) {
  if (filling_) return;
  Flat::TFlatRadioButton* const buttons[] = {FlatRadioButton1, FlatRadioButton2, FlatRadioButton3,
                                             FlatRadioButton4, FlatRadioButton5, FlatRadioButton6};
  for (int i = 0; i < 6; ++i) {
    if (Sender != buttons[i] || !buttons[i]->GetChecked()) continue;
    if (!IsCdCode(Bindings().getkey())) Bindings().setkeydop(StringToAnsi(FlatComboBox1->GetText()));
    Bindings().setkey(static_cast<std::uint8_t>(91 + i));
  }
}

void TFrameCD::FlatComboBox1Change(TObject*) {
  if (filling_ || !IsCdCode(Bindings().getkey())) return;
  Bindings().setkeydop(StringToAnsi(FlatComboBox1->GetText()));
}

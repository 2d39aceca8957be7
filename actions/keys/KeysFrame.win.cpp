#include "actions/keys/KeysFrame.h"

#include "actions/keys/KeysCommand.h"
#include "vcl/ScopeGuards.h"
#include "vcl/System.h"

#include <algorithm>

namespace {

bool IsKeysCode(std::uint8_t code) { return code >= 121 && code <= 129; }

void FillList(Flat::TFlatComboBox* combo, const std::vector<std::wstring>& names) {
  TStrings* items = combo->GetItems();
  items->BeginUpdate();
  items->Clear();
  for (const std::wstring& name : names) items->Add(name);
  items->EndUpdate();
}

void SelectName(Flat::TFlatComboBox* combo, const std::wstring& name) {
  TStrings* items = combo->GetItems();
  for (int i = 0; i < items->Count(); ++i)
    if (items->Strings(i) == name) return combo->SetItemIndex(i);
}

}  // namespace

void TFrameKeyss::Publish(TPublisher<TFrameKeyss>& p) {
  p.Field(L"FlatRadioButton1", &TFrameKeyss::FlatRadioButton1);
  p.Field(L"FlatRadioButton2", &TFrameKeyss::FlatRadioButton2);
  p.Field(L"FlatRadioButton3", &TFrameKeyss::FlatRadioButton3);
  p.Field(L"FlatRadioButton4", &TFrameKeyss::FlatRadioButton4);
  p.Field(L"FlatRadioButton5", &TFrameKeyss::FlatRadioButton5);
  p.Field(L"FlatComboBox1", &TFrameKeyss::FlatComboBox1);
  p.Field(L"FlatComboBox2", &TFrameKeyss::FlatComboBox2);
  p.Field(L"FlatComboBox3", &TFrameKeyss::FlatComboBox3);
  p.Field(L"FlatCheckBox1", &TFrameKeyss::FlatCheckBox1);
  p.Field(L"FlatCheckBox2", &TFrameKeyss::FlatCheckBox2);
  p.Field(L"FlatCheckBox3", &TFrameKeyss::FlatCheckBox3);
  p.Field(L"Label1", &TFrameKeyss::Label1);
  p.Field(L"Label2", &TFrameKeyss::Label2);
  p.Field(L"L_class", &TFrameKeyss::L_class);
  p.Field(L"L_title", &TFrameKeyss::L_title);
  p.Field(L"FlatEdit1", &TFrameKeyss::FlatEdit1);
  p.Field(L"FlatEdit2", &TFrameKeyss::FlatEdit2);
  p.Field(L"FlatSpeedButton1", &TFrameKeyss::FlatSpeedButton1);
  p.Handler(L"FlatRadioButton1Click", &TFrameKeyss::FlatRadioButton1Click);
  p.Handler(L"FlatRadioButton2Click", &TFrameKeyss::FlatRadioButton2Click);
  p.Handler(L"FlatRadioButton3Click", &TFrameKeyss::FlatRadioButton3Click);
  p.Handler(L"FlatRadioButton4Click", &TFrameKeyss::FlatRadioButton4Click);
  p.Handler(L"FlatRadioButton5Click", &TFrameKeyss::FlatRadioButton5Click);
  p.Handler(L"ControlChange", &TFrameKeyss::ControlChange);
  p.Handler(L"FlatSpeedButton1MouseDown", &TFrameKeyss::FlatSpeedButton1MouseDown);
  p.Handler(L"FrameMouseMove", &TFrameKeyss::FrameMouseMove);
  p.Handler(L"FrameMouseUp", &TFrameKeyss::FrameMouseUp);
}

void TFrameKeyss::fillLists() {
  installed_ = layouts().Installed();
  std::vector<std::wstring> names;
  for (auto hkl : installed_) names.push_back(layouts().LanguageName(hkl));
  FillList(FlatComboBox1, names);
  FlatComboBox1->SetItemIndex(names.empty() ? -1 : 0);
  if (languages_.empty()) languages_ = FullLanguageList();
  names.clear();
  for (const auto& l : languages_) names.push_back(l.Name);
  FillList(FlatComboBox3, names);
  FlatComboBox3->SetItemIndex(names.empty() ? -1 : 0);
  if (FlatComboBox2->GetItems()->Count() == 0) {
    names.clear();
    for (const auto& n : KeyNames()) names.push_back(AnsiToString(n));
    FillList(FlatComboBox2, names);
  }
}

void TFrameKeyss::check() {
  filling_ = true;
  TOnExit filled([this] { filling_ = false; });
  fillLists();
  const std::uint8_t code = Bindings().getkey();
  const std::string stored = Bindings().getkeydop();
  Flat::TFlatRadioButton* const radios[] = {FlatRadioButton1, FlatRadioButton2, FlatRadioButton3, FlatRadioButton4,
                                            FlatRadioButton5};
  for (int i = 0; i < 5; ++i) radios[i]->SetChecked(code == 121 + i);
  FlatEdit1->SetText(L"");
  FlatEdit2->SetText(L"");
  if (code == 121 || code == 122) {
    const TWindowKey key = code == 122 ? ReadWindowKey(stored) : TWindowKey{ReadKeyChord(stored), {}, {}};
    FlatCheckBox1->SetChecked(key.Chord.Ctrl);
    FlatCheckBox2->SetChecked(key.Chord.Shift);
    FlatCheckBox3->SetChecked(key.Chord.Alt);
    // A stored "Stop" is media stop, which it sends.
    SelectName(FlatComboBox2, AnsiToString(key.Chord.Key == "Stop" ? "Media Stop" : key.Chord.Key));
    FlatEdit2->SetText(AnsiToString(key.Title));
    FlatEdit1->SetText(AnsiToString(key.Class));
  } else if (code == 123) {
    if (const auto hkl = ReadLayoutHandle(stored))
      SelectName(FlatComboBox1, layouts().LanguageName(static_cast<IKeyboardLayouts::THkl>(*hkl)));
  } else if (code == 124) {
    if (const auto id = ReadLocaleId(stored)) {
      const auto it = std::find_if(languages_.begin(), languages_.end(), [&](const auto& l) { return l.LocaleId == *id; });
      if (it != languages_.end()) FlatComboBox3->SetItemIndex(static_cast<int>(it - languages_.begin()));
    }
  }
}

void TFrameKeyss::setdop() {
  if (filling_ || !IsKeysCode(Bindings().getkey())) return;
  TKeyChord chord{FlatCheckBox1->GetChecked(), FlatCheckBox2->GetChecked(), FlatCheckBox3->GetChecked(),
                  StringToAnsi(FlatComboBox2->GetText())};
  if (FlatRadioButton1->GetChecked()) {
    Bindings().setkeydop(WriteKeyChord(chord));
  } else if (FlatRadioButton2->GetChecked()) {
    Bindings().setkeydop(WriteWindowKey({chord, StringToAnsi(FlatEdit2->GetText()), StringToAnsi(FlatEdit1->GetText())}));
  } else if (FlatRadioButton3->GetChecked()) {
    const int i = FlatComboBox1->GetItemIndex();
    if (i >= 0 && i < static_cast<int>(installed_.size())) Bindings().setkeydop(std::to_string(installed_[i]));
  } else if (FlatRadioButton4->GetChecked()) {
    const int i = FlatComboBox3->GetItemIndex();
    if (i >= 0 && i < static_cast<int>(languages_.size())) Bindings().setkeydop(std::to_string(languages_[i].LocaleId));
  } else if (FlatRadioButton5->GetChecked()) {
    Bindings().setkeydop("");
  }
}

void TFrameKeyss::radioClick(Flat::TFlatRadioButton* button, std::uint8_t code) {
  if (filling_ || !button->GetChecked()) return;
  Bindings().setkey(code);
  setdop();
}

void TFrameKeyss::FlatRadioButton1Click(TObject*) { radioClick(FlatRadioButton1, 121); }
void TFrameKeyss::FlatRadioButton2Click(TObject*) { radioClick(FlatRadioButton2, 122); }
void TFrameKeyss::FlatRadioButton3Click(TObject*) { radioClick(FlatRadioButton3, 123); }
void TFrameKeyss::FlatRadioButton4Click(TObject*) { radioClick(FlatRadioButton4, 124); }
void TFrameKeyss::FlatRadioButton5Click(TObject*) { radioClick(FlatRadioButton5, 125); }
void TFrameKeyss::ControlChange(TObject*) { setdop(); }

void TFrameKeyss::FlatSpeedButton1MouseDown(TObject*, TMouseButton button, TShiftState, int, int) {
  if (button != mbLeft) return;
  picker_.Begin(GetHandle());
  // The button took the mouse for its own press: the moves must come to the page.
  SetCaptureControl(this);
}

void TFrameKeyss::FrameMouseMove(TObject*, TShiftState, int, int) {
  if (!picker_.Picking()) return;
  const TPickedWindow picked = picker_.Move();
  if (!picked.Window) return;
  FlatEdit1->SetText(picked.ClassName);
  FlatEdit2->SetText(picked.Title);
}

void TFrameKeyss::FrameMouseUp(TObject*, TMouseButton, TShiftState, int, int) {
  if (!picker_.Picking()) return;
  SetCaptureControl(nullptr);
  const TPickedWindow picked = picker_.End();
  if (picked.Window) {
    FlatEdit1->SetText(picked.ClassName);
    FlatEdit2->SetText(picked.Title);
  }
  setdop();
}

TActionFrame* MakeKeysFrame(TComponent* owner) { return CreateFrame<TFrameKeyss>(owner); }

#include "actions/keys/KeysLayoutsFrame.h"

#include "actions/keys/KeysCommand.h"
#include "vcl/ScopeGuards.h"
#include "vcl/System.h"

#include <algorithm>

namespace Actions {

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

void TKeysLayoutsFrame::Publish(TPublisher<TKeysLayoutsFrame>& p) {
  p.Field(L"FlatRadioButton1", &TKeysLayoutsFrame::FlatRadioButton1);
  p.Field(L"FlatRadioButton2", &TKeysLayoutsFrame::FlatRadioButton2);
  p.Field(L"FlatRadioButton3", &TKeysLayoutsFrame::FlatRadioButton3);
  p.Field(L"FlatRadioButton4", &TKeysLayoutsFrame::FlatRadioButton4);
  p.Field(L"FlatRadioButton5", &TKeysLayoutsFrame::FlatRadioButton5);
  p.Field(L"FlatComboBox1", &TKeysLayoutsFrame::FlatComboBox1);
  p.Field(L"FlatComboBox2", &TKeysLayoutsFrame::FlatComboBox2);
  p.Field(L"FlatComboBox3", &TKeysLayoutsFrame::FlatComboBox3);
  p.Field(L"FlatCheckBox1", &TKeysLayoutsFrame::FlatCheckBox1);
  p.Field(L"FlatCheckBox2", &TKeysLayoutsFrame::FlatCheckBox2);
  p.Field(L"FlatCheckBox3", &TKeysLayoutsFrame::FlatCheckBox3);
  p.Field(L"Label1", &TKeysLayoutsFrame::Label1);
  p.Field(L"Label2", &TKeysLayoutsFrame::Label2);
  p.Field(L"L_class", &TKeysLayoutsFrame::L_class);
  p.Field(L"L_title", &TKeysLayoutsFrame::L_title);
  p.Field(L"FlatEdit1", &TKeysLayoutsFrame::FlatEdit1);
  p.Field(L"FlatEdit2", &TKeysLayoutsFrame::FlatEdit2);
  p.Field(L"FlatSpeedButton1", &TKeysLayoutsFrame::FlatSpeedButton1);
  p.Handler(L"ControlChange", &TKeysLayoutsFrame::ControlChange);
  p.Handler(L"FlatSpeedButton1MouseDown", &TKeysLayoutsFrame::FlatSpeedButton1MouseDown);
  p.Handler(L"FrameMouseMove", &TKeysLayoutsFrame::FrameMouseMove);
  p.Handler(L"FrameMouseUp", &TKeysLayoutsFrame::FrameMouseUp);
}

void TKeysLayoutsFrame::fillLists() {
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

void TKeysLayoutsFrame::check() {
  filling_ = true;
  TOnExit filled([this] { filling_ = false; });
  fillLists();
  const std::uint8_t code = Bindings().ActionCode();
  const std::string stored = Bindings().Params();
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

void TKeysLayoutsFrame::setdop() {
  if (filling_ || !IsKeysCode(Bindings().ActionCode())) return;
  TKeyChord chord{FlatCheckBox1->GetChecked(), FlatCheckBox2->GetChecked(), FlatCheckBox3->GetChecked(),
                  StringToAnsi(FlatComboBox2->GetText())};
  if (FlatRadioButton1->GetChecked()) {
    Bindings().SetParams(WriteKeyChord(chord));
  } else if (FlatRadioButton2->GetChecked()) {
    Bindings().SetParams(WriteWindowKey({chord, StringToAnsi(FlatEdit2->GetText()), StringToAnsi(FlatEdit1->GetText())}));
  } else if (FlatRadioButton3->GetChecked()) {
    const int i = FlatComboBox1->GetItemIndex();
    if (i >= 0 && i < static_cast<int>(installed_.size())) Bindings().SetParams(std::to_string(installed_[i]));
  } else if (FlatRadioButton4->GetChecked()) {
    const int i = FlatComboBox3->GetItemIndex();
    if (i >= 0 && i < static_cast<int>(languages_.size())) Bindings().SetParams(std::to_string(languages_[i].LocaleId));
  } else if (FlatRadioButton5->GetChecked()) {
    Bindings().SetParams("");
  }
}

void TKeysLayoutsFrame::radioClick(Flat::TFlatRadioButton* button, std::uint8_t code) {
  if (filling_ || !button->GetChecked()) return;
  Bindings().SetActionCode(code);
  setdop();
}

void TKeysLayoutsFrame::ActionCodeClicked(Flat::TFlatRadioButton& button, std::uint8_t code) {
  radioClick(&button, code);
}

void TKeysLayoutsFrame::ControlChange(TObject*) { setdop(); }

void TKeysLayoutsFrame::FlatSpeedButton1MouseDown(TObject*, TMouseButton button, TShiftState, int, int) {
  if (button != mbLeft) return;
  picker_.Begin(GetHandle());
  // The button took the mouse for its own press: the moves must come to the page.
  // The button has no window to hear that the mouse went, so it is told.
  SetCaptureControl(this);
  FlatSpeedButton1->PressTakenAway();
}

void TKeysLayoutsFrame::FrameMouseMove(TObject*, TShiftState, int, int) {
  if (!picker_.Picking()) return;
  const TPickedWindow picked = picker_.Move();
  if (!picked.Window) return;
  FlatEdit1->SetText(picked.ClassName);
  FlatEdit2->SetText(picked.Title);
}

void TKeysLayoutsFrame::FrameMouseUp(TObject*, TMouseButton, TShiftState, int, int) {
  if (!picker_.Picking()) return;
  SetCaptureControl(nullptr);
  const TPickedWindow picked = picker_.End();
  if (picked.Window) {
    FlatEdit1->SetText(picked.ClassName);
    FlatEdit2->SetText(picked.Title);
  }
  setdop();
}

TActionFrame* MakeKeysLayoutsFrame(TComponent* owner) { return CreateFrame<TKeysLayoutsFrame>(owner); }

}  // namespace Actions

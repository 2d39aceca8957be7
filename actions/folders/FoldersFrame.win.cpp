#include "actions/folders/FoldersFrame.h"

#include "actions/folders/FoldersCommand.h"
#include "vcl/ScopeGuards.h"
#include "vcl/System.h"

namespace {

constexpr int FoldersBase = 40;
bool IsFoldersCode(int code) { return code > FoldersBase && code <= FoldersBase + 8; }

}  // namespace

void TFrameFold::Publish(TPublisher<TFrameFold>& p) {
  p.Field(L"FlatRadioButton1", &TFrameFold::FlatRadioButton1);
  p.Field(L"FlatRadioButton2", &TFrameFold::FlatRadioButton2);
  p.Field(L"FlatRadioButton3", &TFrameFold::FlatRadioButton3);
  p.Field(L"FlatRadioButton4", &TFrameFold::FlatRadioButton4);
  p.Field(L"FlatRadioButton5", &TFrameFold::FlatRadioButton5);
  p.Field(L"FlatRadioButton6", &TFrameFold::FlatRadioButton6);
  p.Field(L"FlatRadioButton7", &TFrameFold::FlatRadioButton7);
  p.Field(L"FlatRadioButton8", &TFrameFold::FlatRadioButton8);
  p.Field(L"FlatRadioButton10", &TFrameFold::FlatRadioButton10);
  p.Field(L"FlatRadioButton11", &TFrameFold::FlatRadioButton11);
  p.Field(L"FlatRadioButton12", &TFrameFold::FlatRadioButton12);
  p.Field(L"FlatRadioButton13", &TFrameFold::FlatRadioButton13);
  p.Field(L"folder", &TFrameFold::folder);
  p.Field(L"Label1", &TFrameFold::Label1);
  p.Field(L"browsfolder", &TFrameFold::browsfolder);
  p.Handler(L"FlatRadioButton1Click", &TFrameFold::FlatRadioButton1Click);
  p.Handler(L"FlatRadioButton2Click", &TFrameFold::FlatRadioButton2Click);
  p.Handler(L"FlatRadioButton3Click", &TFrameFold::FlatRadioButton3Click);
  p.Handler(L"FlatRadioButton4Click", &TFrameFold::FlatRadioButton4Click);
  p.Handler(L"FlatRadioButton5Click", &TFrameFold::FlatRadioButton5Click);
  p.Handler(L"FlatRadioButton6Click", &TFrameFold::FlatRadioButton6Click);
  p.Handler(L"FlatRadioButton7Click", &TFrameFold::FlatRadioButton7Click);
  p.Handler(L"FlatRadioButton8Click", &TFrameFold::FlatRadioButton8Click);
  p.Handler(L"FlatRadioButton10Click", &TFrameFold::FlatRadioButton10Click);
  p.Handler(L"FlatRadioButton11Click", &TFrameFold::FlatRadioButton11Click);
  p.Handler(L"FlatRadioButton12Click", &TFrameFold::FlatRadioButton12Click);
  p.Handler(L"FlatRadioButton13Click", &TFrameFold::FlatRadioButton13Click);
  p.Handler(L"folderButtonClick", &TFrameFold::folderButtonClick);
  p.Handler(L"folderChange", &TFrameFold::folderChange);
}

Flat::TFlatRadioButton* TFrameFold::target(int subCode) const {
  Flat::TFlatRadioButton* const radios[] = {FlatRadioButton1, FlatRadioButton2, FlatRadioButton3, FlatRadioButton4,
                                            FlatRadioButton5, FlatRadioButton6, FlatRadioButton7, FlatRadioButton8};
  return subCode >= 1 && subCode <= 8 ? radios[subCode - 1] : nullptr;
}

Flat::TFlatRadioButton* TFrameFold::mode(int digit) const {
  Flat::TFlatRadioButton* const radios[] = {FlatRadioButton10, FlatRadioButton11, FlatRadioButton12, FlatRadioButton13};
  return digit >= 1 && digit <= 4 ? radios[digit - 1] : nullptr;
}

int TFrameFold::checkedMode() const {
  for (int digit = 1; digit <= 4; ++digit)
    if (mode(digit)->GetChecked()) return digit;
  return 4;
}

void TFrameFold::check() {
  filling_ = true;
  TOnExit filled([this] { filling_ = false; });
  const int code = Bindings().getkey();
  for (int sub = 1; sub <= 8; ++sub) target(sub)->SetChecked(code == FoldersBase + sub);
  const std::string params = Bindings().getkeydop();
  const TFoldersParams p = IsFoldersCode(code) ? ReadFoldersParams(params) : TFoldersParams{};
  // A first character that is no mode shows none: the key opens normally.
  for (int digit = 1; digit <= 4; ++digit) mode(digit)->SetChecked(digit == p.Mode);
  if (p.Mode == 0 && p.Path.empty()) FlatRadioButton13->SetChecked(true);
  folder->SetText(AnsiToString(p.Path));
  folder->SetEnabled(FlatRadioButton1->GetChecked());
}

void TFrameFold::ch() {
  if (filling_ || !IsFoldersCode(Bindings().getkey())) return;
  const bool userFolder = FlatRadioButton1->GetChecked();
  Bindings().setkeydop(WriteFoldersParams(checkedMode(), userFolder ? StringToAnsi(folder->GetText()) : std::string()));
}

void TFrameFold::targetClick(int subCode) {
  if (filling_ || !target(subCode)->GetChecked()) return;
  Bindings().setkey(static_cast<std::uint8_t>(FoldersBase + subCode));
  folder->SetEnabled(subCode == static_cast<int>(TFolderTarget::UserFolder));
  ch();
}

void TFrameFold::modeClick(int digit) {
  if (filling_ || !mode(digit)->GetChecked()) return;
  ch();
}

void TFrameFold::FlatRadioButton1Click(TObject*) { targetClick(1); }
void TFrameFold::FlatRadioButton2Click(TObject*) { targetClick(2); }
void TFrameFold::FlatRadioButton3Click(TObject*) { targetClick(3); }
void TFrameFold::FlatRadioButton4Click(TObject*) { targetClick(4); }
void TFrameFold::FlatRadioButton5Click(TObject*) { targetClick(5); }
void TFrameFold::FlatRadioButton6Click(TObject*) { targetClick(6); }
void TFrameFold::FlatRadioButton7Click(TObject*) { targetClick(7); }
void TFrameFold::FlatRadioButton8Click(TObject*) { targetClick(8); }
void TFrameFold::FlatRadioButton10Click(TObject*) { modeClick(1); }
void TFrameFold::FlatRadioButton11Click(TObject*) { modeClick(2); }
void TFrameFold::FlatRadioButton12Click(TObject*) { modeClick(3); }
void TFrameFold::FlatRadioButton13Click(TObject*) { modeClick(4); }

void TFrameFold::folderChange(TObject*) {
  if (FlatRadioButton1->GetChecked()) ch();
}

void TFrameFold::folderButtonClick(TObject*) {
  if (!browsfolder->Execute()) return;
  const std::wstring path = browsfolder->GetSelectedPathName();
  if (path.empty()) return;  // a virtual folder: the special targets open those
  folder->SetText(path);
  ch();
}

TActionFrame* MakeFoldersFrame(TComponent* owner) { return CreateFrame<TFrameFold>(owner); }

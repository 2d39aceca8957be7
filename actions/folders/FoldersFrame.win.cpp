#include "actions/folders/FoldersFrame.h"

#include "actions/folders/FoldersCommand.h"
#include "vcl/ScopeGuards.h"
#include "vcl/System.h"

namespace Actions {

namespace {

constexpr int FoldersBase = 40;
bool IsFoldersCode(int code) { return code > FoldersBase && code <= FoldersBase + 8; }

}  // namespace

void TFoldersFrame::Publish(TPublisher<TFoldersFrame>& p) {
  p.Field(L"FlatRadioButton1", &TFoldersFrame::FlatRadioButton1);
  p.Field(L"FlatRadioButton2", &TFoldersFrame::FlatRadioButton2);
  p.Field(L"FlatRadioButton3", &TFoldersFrame::FlatRadioButton3);
  p.Field(L"FlatRadioButton4", &TFoldersFrame::FlatRadioButton4);
  p.Field(L"FlatRadioButton5", &TFoldersFrame::FlatRadioButton5);
  p.Field(L"FlatRadioButton6", &TFoldersFrame::FlatRadioButton6);
  p.Field(L"FlatRadioButton7", &TFoldersFrame::FlatRadioButton7);
  p.Field(L"FlatRadioButton8", &TFoldersFrame::FlatRadioButton8);
  p.Field(L"FlatRadioButton10", &TFoldersFrame::FlatRadioButton10);
  p.Field(L"FlatRadioButton11", &TFoldersFrame::FlatRadioButton11);
  p.Field(L"FlatRadioButton12", &TFoldersFrame::FlatRadioButton12);
  p.Field(L"FlatRadioButton13", &TFoldersFrame::FlatRadioButton13);
  p.Field(L"folder", &TFoldersFrame::folder);
  p.Field(L"Label1", &TFoldersFrame::Label1);
  p.Field(L"browsfolder", &TFoldersFrame::browsfolder);
  p.Handler(L"folderButtonClick", &TFoldersFrame::folderButtonClick);
  p.Handler(L"folderChange", &TFoldersFrame::folderChange);
}

Flat::TFlatRadioButton* TFoldersFrame::target(int subCode) const {
  Flat::TFlatRadioButton* const radios[] = {FlatRadioButton1, FlatRadioButton2, FlatRadioButton3, FlatRadioButton4,
                                            FlatRadioButton5, FlatRadioButton6, FlatRadioButton7, FlatRadioButton8};
  return subCode >= 1 && subCode <= 8 ? radios[subCode - 1] : nullptr;
}

Flat::TFlatRadioButton* TFoldersFrame::mode(int digit) const {
  Flat::TFlatRadioButton* const radios[] = {FlatRadioButton10, FlatRadioButton11, FlatRadioButton12, FlatRadioButton13};
  return digit >= 1 && digit <= 4 ? radios[digit - 1] : nullptr;
}

int TFoldersFrame::checkedMode() const {
  for (int digit = 1; digit <= 4; ++digit)
    if (mode(digit)->GetChecked()) return digit;
  return 4;
}

void TFoldersFrame::check() {
  filling_ = true;
  TOnExit filled([this] { filling_ = false; });
  const int code = Bindings().ActionCode();
  for (int sub = 1; sub <= 8; ++sub) target(sub)->SetChecked(code == FoldersBase + sub);
  const std::string params = Bindings().Params();
  const TFoldersParams p = IsFoldersCode(code) ? ReadFoldersParams(params) : TFoldersParams{};
  // A first character that is no mode shows none: the key opens normally.
  for (int digit = 1; digit <= 4; ++digit) mode(digit)->SetChecked(digit == p.Mode);
  if (p.Mode == 0 && p.Path.empty()) FlatRadioButton13->SetChecked(true);
  folder->SetText(AnsiToString(p.Path));
  folder->SetEnabled(FlatRadioButton1->GetChecked());
}

void TFoldersFrame::ch() {
  if (filling_ || !IsFoldersCode(Bindings().ActionCode())) return;
  const bool userFolder = FlatRadioButton1->GetChecked();
  Bindings().SetParams(WriteFoldersParams(checkedMode(), userFolder ? StringToAnsi(folder->GetText()) : std::string()));
}

void TFoldersFrame::targetClick(int subCode) {
  if (filling_ || !target(subCode)->GetChecked()) return;
  Bindings().SetActionCode(static_cast<std::uint8_t>(FoldersBase + subCode));
  folder->SetEnabled(subCode == static_cast<int>(TFolderTarget::UserFolder));
  ch();
}

void TFoldersFrame::modeClick(int digit) {
  if (filling_ || !mode(digit)->GetChecked()) return;
  ch();
}

void TFoldersFrame::ActionCodeClicked(Flat::TFlatRadioButton&, std::uint8_t code) { targetClick(code - FoldersBase); }

void TFoldersFrame::ParamOptionClicked(Flat::TFlatRadioButton&, int value) { modeClick(value); }

void TFoldersFrame::folderChange(TObject*) {
  if (FlatRadioButton1->GetChecked()) ch();
}

void TFoldersFrame::folderButtonClick(TObject*) {
  if (!browsfolder->Execute()) return;
  const std::wstring path = browsfolder->GetSelectedPathName();
  if (path.empty()) return;  // a virtual folder: the special targets open those
  folder->SetText(path);
  ch();
}

TActionFrame* MakeFoldersFrame(TComponent* owner) { return CreateFrame<TFoldersFrame>(owner); }

}  // namespace Actions

#include "core/mainwindow/SettingsHKForm.h"

#include <cmath>
#include <string>

#include "core/language/Language.h"
#include "core/language/LanguageTranslate.h"
#include "vcl/Dialogs.h"

void TSettingsHKForm::Publish(TPublisher<TSettingsHKForm>& p) {
  p.Field(L"L_TempOnOff", &TSettingsHKForm::L_TempOnOff);
  p.Field(L"L_ActivateNextProfile", &TSettingsHKForm::L_ActivateNextProfile);
  p.Field(L"L_ActivatePrevProfile", &TSettingsHKForm::L_ActivatePrevProfile);
  p.Field(L"HotKeyEdit1", &TSettingsHKForm::HotKeyEdit1);
  p.Field(L"HotKeyEdit2", &TSettingsHKForm::HotKeyEdit2);
  p.Field(L"HotKeyEdit3", &TSettingsHKForm::HotKeyEdit3);
  p.Field(L"hotkey1add", &TSettingsHKForm::hotkey1add);
  p.Field(L"hotkey1edit", &TSettingsHKForm::hotkey1edit);
  p.Field(L"hotkey1ok", &TSettingsHKForm::hotkey1ok);
  p.Field(L"hotkey1cancel", &TSettingsHKForm::hotkey1cancel);
  p.Field(L"hotkey2add", &TSettingsHKForm::hotkey2add);
  p.Field(L"hotkey2edit", &TSettingsHKForm::hotkey2edit);
  p.Field(L"hotkey2ok", &TSettingsHKForm::hotkey2ok);
  p.Field(L"hotkey2cancel", &TSettingsHKForm::hotkey2cancel);
  p.Field(L"hotkey3add", &TSettingsHKForm::hotkey3add);
  p.Field(L"hotkey3edit", &TSettingsHKForm::hotkey3edit);
  p.Field(L"hotkey3ok", &TSettingsHKForm::hotkey3ok);
  p.Field(L"hotkey3cancel", &TSettingsHKForm::hotkey3cancel);
  p.Field(L"CloseButton", &TSettingsHKForm::CloseButton);
  p.Handler(L"FormShow", &TSettingsHKForm::FormShow);
  p.Handler(L"CloseButtonClick", &TSettingsHKForm::CloseButtonClick);
  p.Handler(L"HotKeyEditChange", &TSettingsHKForm::HotKeyEditChange);
  p.Handler(L"AddClick", &TSettingsHKForm::AddClick);
  p.Handler(L"EditClick", &TSettingsHKForm::EditClick);
  p.Handler(L"OkClick", &TSettingsHKForm::OkClick);
  p.Handler(L"CancelClick", &TSettingsHKForm::CancelClick);
}

void TSettingsHKForm::Use(TGlobalHotKeys& hotKeys, const TLanguage* language) {
  hotKeys_ = &hotKeys;
  language_ = language;
}

void TSettingsHKForm::PlaceOver(const TCustomForm& over) {
  SetLeft(static_cast<int>(std::lround((over.GetWidth() - GetWidth()) / 2.0)) + over.GetLeft());
  SetTop(static_cast<int>(std::lround((over.GetHeight() - GetHeight()) / 2.0)) + over.GetTop());
}

TSettingsHKForm::TRow TSettingsHKForm::row(int index) const {
  switch (index) {
    case 0: return {L_TempOnOff, HotKeyEdit1, hotkey1add, hotkey1edit, hotkey1ok, hotkey1cancel};
    case 1: return {L_ActivateNextProfile, HotKeyEdit2, hotkey2add, hotkey2edit, hotkey2ok, hotkey2cancel};
    default: return {L_ActivatePrevProfile, HotKeyEdit3, hotkey3add, hotkey3edit, hotkey3ok, hotkey3cancel};
  }
}

int TSettingsHKForm::rowOf(TObject* sender) const {
  for (int i = 0; i < HotKeyRowCount; ++i) {
    const TRow r = row(i);
    if (sender == r.Edit || sender == r.Add || sender == r.Change || sender == r.Ok || sender == r.Cancel) return i;
  }
  return -1;
}

void TSettingsHKForm::enter(int index, THotKeyRowState state) {
  states_[index] = state;
  const TRow r = row(index);
  const THotKeyRowLayout layout = HotKeyRowLayout(state);
  r.Edit->SetEnabled(layout.Edit);
  r.Add->SetEnabled(layout.Add);
  r.Change->SetEnabled(layout.Change);
  r.Ok->SetEnabled(layout.Ok);
  r.Cancel->SetEnabled(layout.Cancel);
  if (state == THotKeyRowState::Editing && GetVisible() && r.Edit->CanFocus()) r.Edit->SetFocus();
}

void TSettingsHKForm::FormShow(TObject*) {
  if (language_) {
    TranslateComponents(*language_, *this);
    // The window's own caption is not among the components the translation walks.
    if (std::wstring caption = language_->GetLngString(std::wstring_view(L"SettingsHKForm.Caption")); !caption.empty())
      SetCaption(caption);
  }
  const THotKeyWords words = hotKeys_ ? hotKeys_->Words() : THotKeyWords{};
  for (int i = 0; i < HotKeyRowCount; ++i) {
    row(i).Edit->SetHotKey(words[i]);
    enter(i, HotKeyRowStateOf(words[i]));
  }
}

void TSettingsHKForm::CloseButtonClick(TObject*) {
  if (IsModal())
    SetModalResult(mrOk);
  else
    Close();
}

void TSettingsHKForm::HotKeyEditChange(TObject* Sender) {
  const int index = rowOf(Sender);
  if (index < 0) return;
  row(index).Ok->SetEnabled(true);
  row(index).Cancel->SetEnabled(true);
}

void TSettingsHKForm::AddClick(TObject* Sender) {
  if (const int index = rowOf(Sender); index >= 0) enter(index, THotKeyRowState::Editing);
}

void TSettingsHKForm::EditClick(TObject* Sender) { AddClick(Sender); }

void TSettingsHKForm::OkClick(TObject* Sender) {
  const int index = rowOf(Sender);
  if (index < 0 || !hotKeys_) return;
  const TRow r = row(index);
  const std::uint16_t word = r.Edit->GetHotKey();
  int otherRow = -1;
  const TGlobalHotKeys::TConfirmResult result = hotKeys_->Confirm(index, word, &otherRow);
  switch (result) {
    case TGlobalHotKeys::TConfirmResult::Stored:
    case TGlobalHotKeys::TConfirmResult::Kept: enter(index, THotKeyRowState::Set); return;
    case TGlobalHotKeys::TConfirmResult::Cleared:
      r.Edit->SetHotKey(0);
      enter(index, THotKeyRowState::Empty);
      return;
    case TGlobalHotKeys::TConfirmResult::UsedByRow:
    case TGlobalHotKeys::TConfirmResult::Refused:
      // The row stays in editing, so the user can try another combination.
      report(index, result, otherRow, word);
      return;
  }
}

void TSettingsHKForm::CancelClick(TObject* Sender) {
  const int index = rowOf(Sender);
  if (index < 0) return;
  if (hotKeys_) hotKeys_->Clear(index);
  row(index).Edit->SetHotKey(0);
  enter(index, THotKeyRowState::Empty);
}

namespace {

std::wstring WithName(std::wstring text, const std::wstring& name) {
  for (std::size_t at = text.find(L"%n"); at != std::wstring::npos; at = text.find(L"%n", at + name.size()))
    text.replace(at, 2, name);
  for (std::size_t at = text.find(L"\\n"); at != std::wstring::npos; at = text.find(L"\\n", at + 1))
    text.replace(at, 2, L"\n");
  return text;
}

}  // namespace

void TSettingsHKForm::report(int, TGlobalHotKeys::TConfirmResult result, int otherRow, std::uint16_t word) {
  auto message = [this](const wchar_t* name, const wchar_t* fallback) {
    std::wstring text = language_ ? language_->GetLngMessage(name) : std::wstring();
    return text.empty() ? std::wstring(fallback) : text;
  };
  if (result == TGlobalHotKeys::TConfirmResult::UsedByRow && otherRow >= 0) {
    MessageDlg(WithName(message(L"HotKeyUsedByRow", L"This combination is already set for \"%n\"."),
                        row(otherRow).Label->GetCaption()),
               mtWarning, {mbOK});
  } else {
    MessageDlg(WithName(message(L"HotKeyRefused",
                                L"Windows refused the combination %n: another program may already use it."),
                        THotKeyManager::HotKeyValueToText(word, true)),
               mtWarning, {mbOK});
  }
}

#include "core/mainwindow/KeyListPage.h"

#include "core/keys/KeyEngine.h"
#include "core/keys/KeyNames.h"
#include "core/mainwindow/ActionPages.h"
#include "core/language/Language.h"
#include "core/mainwindow/InputForm.h"
#include "core/mainwindow/KeysFrame.h"
#include "core/settings/Profiles.h"
#include "core/settings/SettingsReporter.h"
#include "core/settings/SettingsStore.h"
#include "model/Settings.h"
#include "core/utils/myUtils.h"
#include "vcl/Dialogs.h"
#include "vcl/ScopeGuards.h"
#include "vcl/SysUtils.h"

TKeyListPage::TKeyListPage(TKeysFrame& frame, IKeysPageWindow& window, const TPageServices& services)
    : frame_(frame),
      window_(window),
      services_(services),
      editing_(*services.EditList, services.Engine->GlobalTable(), ProfileState),
      liveGlobal_(services.Engine->GlobalTable()) {}

// --- the list as the profile code fills it

void TKeyListPage::Clear() {
  if (frame_.keys) frame_.keys->GetItems()->Clear();
  UpdateButtons();
}

void TKeyListPage::Add(std::string_view name) {
  if (frame_.keys) frame_.keys->Add(AnsiToString(name));
}

int TKeyListPage::ItemIndex() const { return frame_.keys ? frame_.keys->GetItemIndex() : -1; }

void TKeyListPage::EnableListButton() {
  if (frame_.MainActnList) frame_.MainActnList->SetEnabled(true);
}

void TKeyListPage::EnableSaveButton() {
  if (frame_.MainActnSave) frame_.MainActnSave->SetEnabled(true);
}

void TKeyListPage::Changed() {
  UpdateButtons();
  frame_.keysClick(nullptr);
  RefreshTableIfShown();
}

// --- selection

int TKeyListPage::Selected() const {
  const int index = ItemIndex();
  return index >= 0 && index < frame_.keys->GetCount() && static_cast<std::size_t>(index) < editing_.Count() ? index
                                                                                                             : -1;
}

bool TKeyListPage::ListShown() const { return !(frame_.pfp && frame_.pfp->GetVisible()); }

bool TKeyListPage::TableShown() const { return frame_.GridView1 && frame_.GridView1->GetVisible(); }

int TKeyListPage::TableRow() const {
  // The table's rows are the edited list's only while the edited profile is the
  // active one; else they are keys of another profile.
  if (!editing_.Mirrored()) return -1;
  const int row = frame_.GridView1->GetItemIndex();
  return row >= 0 && row < frame_.keys->GetCount() && static_cast<std::size_t>(row) < editing_.Count() ? row : -1;
}

int TKeyListPage::SelectedShown() const {
  if (!ListShown()) return -1;
  return TableShown() ? TableRow() : Selected();
}

void TKeyListPage::Select(int index) {
  frame_.keys->SetItemIndex(index);
  frame_.keysClick(nullptr);
}

void TKeyListPage::UpdateButtons() {
  if (!frame_.MainActnDel) return;
  const bool selected = SelectedShown() >= 0;
  frame_.MainActnDel->SetEnabled(selected);
  frame_.MainActnEdit->SetEnabled(selected);
  frame_.MainActnSave->SetEnabled(ProfileModified == 1);
  // The table stays reachable while it shows, to switch it off again.
  frame_.MainActnList->SetEnabled(editing_.Count() > 0 || frame_.MainActnList->Tag() == 1);
  frame_.keyoff->SetEnabled(selected);
  // The line over the table goes with it, and under a page over both.
  if (frame_.TableCaption) frame_.TableCaption->SetVisible(TableShown() && ListShown());
}

int TKeyListPage::SelectionChanged() {
  UpdateButtons();
  return Selected();
}

void TKeyListPage::ShowDisabled(bool disabled) {
  fillingBox_ = true;
  TOnExit filled([&] { fillingBox_ = false; });
  frame_.keyoff->SetChecked(disabled);
}

void TKeyListPage::MarkModified() {
  ProfileModified = 1;
  EnableSaveButton();
}

const TMainSettings& TKeyListPage::Options() const { return services_.Settings->Records().Main; }

bool TKeyListPage::SideAgnostic() const { return Options().optlrmodif == 1; }

// A remote's button is known by its name, a key by its codes and modifiers.
std::wstring TKeyListPage::KeyText(std::uint8_t vk, std::uint8_t code2, std::string_view modifiers,
                                   std::string_view pluginKey) const {
  return pluginKey.empty() ? keyname(vk, code2, modifiers, SideAgnostic(), services_.Language)
                           : AnsiToString(pluginKey);
}

void TKeyListPage::Tell(const wchar_t* message) const {
  Application->MessageBox(L"\r" + services_.Language->GetLngMessage(message), L"Qorn", MB_OK | MB_ICONINFORMATION);
}

// Profiles keep names and display texts in the system code page: a text that does
// not come back from it would be saved with "?" in place of its letters.
std::optional<std::string> TKeyListPage::StorableText(const std::wstring& text, std::size_t capacity) {
  const std::string bytes = StringToAnsi(text);
  if (AnsiToString(bytes) != text) return std::nullopt;
  return bytes.substr(0, capacity);
}

void TKeyListPage::TellNotStorable(const std::wstring& text) const {
  std::wstring message = services_.Language->GetLngMessage(L"KeyNameNotStorable");
  if (message.empty())
    message = L"\"%n\" holds letters that this system cannot keep in a profile file. Please use other letters.";
  Application->MessageBox(StringReplace(message, L"%n", text, rfReplaceAll), L"Qorn", MB_OK | MB_ICONWARNING);
}

// --- the user's edits

std::optional<TKeyEvent> TKeyListPage::CaptureNewKey() {
  if (window_.ShowInputForm(1) != TInputForm::ResultKeyCaptured) return std::nullopt;
  // Esc on the key page is the user cancelling, never a key to bind; Shift+Esc is one.
  const TKeyEvent& key = services_.Engine->CapturedKeyEvent();
  if (key.Vk == 27 && key.Modifiers == NoModifiers) return std::nullopt;
  return key;
}

void TKeyListPage::Add() {
  if (!editing_.CanAdd()) {
    Tell(L"MaxAdded");
    return;
  }
  const std::optional<TKeyEvent> key = CaptureNewKey();
  if (!key) return;
  const bool several = Options().optmultiact == 1;
  if (const auto same = editing_.FindSameKey(*key, SideAgnostic()); same && !several) {
    Tell(L"AlreadyAdded");
    Select(static_cast<int>(*same));
    return;
  }
  // The name proposed is one the profile can hold: never one refused at OK, though
  // the user typed nothing.
  const auto storable = [](const std::wstring& name) {
    return StorableText(name, TInputForm::NameLength).has_value();
  };
  window_.InputDialog().NewKeyName->SetText(
      key->PluginKeyName.empty()
          ? ProposedKeyName(key->Vk, key->Code2, key->Modifiers, SideAgnostic(), services_.Language, storable)
          : AnsiToString(key->PluginKeyName));
  std::optional<std::string> stored;
  // A name the profile cannot hold is refused, and the name page comes again with it
  // to change: never a binding whose name lost its letters.
  while (!stored) {
    if (window_.ShowInputForm(2) != TInputForm::ResultNameOk) return;
    const std::wstring name = window_.InputDialog().NewKeyName->GetText();
    if (name.empty()) return;
    stored = StorableText(name, TInputForm::NameLength);
    if (!stored) TellNotStorable(name);
  }
  // The list may have changed while the dialog was open.
  if (editing_.FindSameKey(*key, SideAgnostic()) && !several) {
    Tell(L"AlreadyAdded");
    return;
  }
  const std::optional<std::size_t> index = editing_.Append(*key, *stored);
  if (!index) {
    Tell(L"MaxAdded");
    return;
  }
  frame_.keys->Add(AnsiToString(editing_.Binding(*index).Name.str()));
  MarkModified();
  Select(static_cast<int>(*index));
  services_.Engine->BindingsChanged();
  RefreshTableIfShown();
}

void TKeyListPage::Delete() {
  const int index = SelectedShown();
  if (index < 0) return;
  editing_.Delete(static_cast<std::size_t>(index));
  // The list box selects the line that takes the place and says so (keysClick).
  frame_.keys->Delete(index);
  MarkModified();
  services_.Engine->BindingsChanged();
  UpdateButtons();
  frame_.keysClick(nullptr);
  RefreshTableIfShown();
}

void TKeyListPage::Edit() {
  const int index = SelectedShown();
  if (index < 0) return;
  const auto at = static_cast<std::size_t>(index);
  TInputForm& dialog = window_.InputDialog();
  // What works now: the live binding when this profile is the active one.
  const TKeyRecord shown = editing_.Mirrored() && at < liveGlobal_.Count ? liveGlobal_.Slots[at] : editing_.Binding(at);
  dialog.NewKeyName->SetText(frame_.keys->GetItems()->Get(index));
  dialog.OSDkeyName->SetText(AnsiToString(shown.OsdText.str()));
  dialog.keyoptautopress->SetChecked(shown.RepeatRate > 0);
  // A binding without repeat shows the slider at its start, not where the last one left it.
  dialog.keyoptautopressspeed->SetPosition(shown.RepeatRate > 0 ? shown.RepeatRate - 1 : 1);
  // A text the user left as it showed keeps its stored bytes: read in this system's
  // code page it may not come back the same (a profile from a system of another).
  const std::wstring shownName = frame_.keys->GetItems()->Get(index);
  std::optional<TKeyEvent> key;     // captured again
  std::optional<std::string> name;  // a new name, as the profile stores it
  bool confirmed = false;
  // A name the profile cannot hold is refused, and the dialog comes again with it to
  // change, as at Add: never closed with what the user typed lost (a key captured
  // meanwhile waits for the dialog's end).
  while (!confirmed) {
    const TModalResult result = window_.ShowInputForm(0);
    if (result == TInputForm::ResultKeyCaptured) {
      const TKeyEvent& captured = services_.Engine->CapturedKeyEvent();
      // Esc on the key page is the user cancelling, as Esc on the other pages or the close box.
      if (captured.Vk == 27 && captured.Modifiers == NoModifiers) break;
      key = captured;
    } else if (result != TInputForm::ResultNameOk && result != TInputForm::ResultOptionsOk) {
      break;
    }
    const std::wstring typedName = dialog.NewKeyName->GetText();
    if (!typedName.empty() && typedName != shownName) {
      name = StorableText(typedName, TInputForm::NameLength);
      if (!name) {
        TellNotStorable(typedName);
        continue;
      }
    }
    confirmed = true;
  }
  if (!confirmed) key.reset();
  bool changed = false;
  // Whichever page's button closed the dialog, what the user typed on the others is
  // kept too: a name typed before the options page's OK is not lost, nor the options
  // before the name page's OK or a key captured again.
  if (confirmed) {
    const TKeyRecord& binding = editing_.Binding(at);
    if (name && *name != binding.Name.str()) {
      changed = editing_.Rename(at, *name);
      frame_.keys->GetItems()->Put(index, AnsiToString(editing_.Binding(at).Name.str()));
    }
    const bool repeat = dialog.keyoptautopress->GetChecked();
    const auto rate = static_cast<std::uint8_t>(repeat ? dialog.keyoptautopressspeed->GetPosition() + 1 : 0);
    const std::wstring typedOsd = dialog.OSDkeyName->GetText();
    std::optional<std::string> osdText = binding.OsdText.str();
    if (typedOsd != AnsiToString(shown.OsdText.str())) {
      osdText = StorableText(typedOsd, TInputForm::DisplayTextLength);
      if (!osdText) {
        TellNotStorable(typedOsd);
        osdText = binding.OsdText.str();
      }
    }
    if (*osdText != binding.OsdText.str() || rate != binding.RepeatRate)
      changed = editing_.SetOptions(at, *osdText, rate) || changed;
  }
  std::optional<std::size_t> keyTaken;  // the binding that has the captured key already
  if (key) {
    keyTaken = editing_.FindSameKey(*key, SideAgnostic());
    if (Options().optmultiact == 1) keyTaken.reset();
    if (!keyTaken) changed = editing_.SetKey(at, *key) || changed;
  }
  if (changed) {
    MarkModified();
    services_.Engine->BindingsChanged();
  }
  if (keyTaken) {
    Tell(L"AlreadyAdded");
    Select(static_cast<int>(*keyTaken));
    return;
  }
  Select(index);
  RefreshTableIfShown();
}

void TKeyListPage::Save() {
  if (ProfileModified == 1) {
    TProfileStore& store = *services_.Profiles;
    const std::string activeBefore = ProfileState.ActiveGlobalProfile;
    const bool tableSaved = store.saveprofilesbd();
    const bool saved = store.savepfl(EditedProfile, store.getprofiletipe(EditedProfile), 2);
    if (saved && tableSaved) ProfileModified = 0;
    if (saved && services_.ProfileSaved) services_.ProfileSaved(EditedProfile);
    // The first save of a created profile makes it the active global one: the keys
    // of every program change, which the user must hear of (the first run's first
    // save only writes the profile whose keys already ran).
    if (saved && !activeBefore.empty() && ProfileState.ActiveGlobalProfile != activeBefore) {
      const std::wstring text = StringReplace(services_.Language->GetLngMessage(L"ProfileMadeActive"), L"%n",
                                              AnsiToString(ProfileState.ActiveGlobalProfile), rfReplaceAll);
      Application->MessageBox(text, L"Qorn", MB_OK | MB_ICONINFORMATION);
    }
    // The edits stay in the list, still to be saved (the close tries again).
    if (ProfileModified == 1) services_.Reporter->ShowNumberedError(ErrorSaveOnClose);
  }
  frame_.MainActnSave->SetEnabled(ProfileModified == 1);
}

void TKeyListPage::SetDisabledFromBox() {
  if (fillingBox_) return;
  const int index = SelectedShown();
  if (index < 0) return;
  const auto at = static_cast<std::size_t>(index);
  const bool off = frame_.keyoff->GetChecked();
  if ((editing_.Binding(at).Disabled == 1) == off) return;
  editing_.SetDisabled(at, off);
  MarkModified();
  services_.Engine->BindingsChanged();
}

// --- the table of the active global profile

std::wstring TKeyListPage::ActionText(const TKeyRecord& r) const {
  const TActionTextKeys keys = ActionTextKeys(r.ActionCode, r.Params.view());
  const std::wstring action = services_.Language->GetLngString(AnsiToString(keys.Action));
  if (keys.Group.empty()) return action;
  return services_.Language->GetLngString(AnsiToString(keys.Group)) + L"->" + action;
}

void TKeyListPage::ShowTable(bool on) {
  TListView& table = *frame_.GridView1;
  fillingTable_ = true;
  TOnExit filled([&] {
    fillingTable_ = false;
    // Delete and Edit follow what the page shows now.
    UpdateButtons();
  });
  table.GetItems()->Clear();
  if (on && liveGlobal_.Count == 0) {
    frame_.MainActnList->SetTag(0);
    frame_.MainActnList->SetDown(false);
    on = false;
  }
  if (!on) {
    table.SetVisible(false);
    return;
  }
  frame_.TableCaption->SetCaption(TableCaptionText());
  table.GetItems()->BeginUpdate();
  for (std::size_t i = 0; i < liveGlobal_.Count; ++i) {
    const TKeyRecord& r = liveGlobal_.Slots[i];
    TListItem* row = table.GetItems()->Add();
    row->SetCaption(KeyText(r.Vk, r.Code2, r.Modifiers.view(), r.PluginKeyName.view()));
    row->SubItems()->Add(AnsiToString(r.Name.str()));
    row->SubItems()->Add(ActionText(r));
  }
  table.GetItems()->EndUpdate();
  table.SetVisible(true);
  table.BringToFront();
  // The profile or history page open over the keys page stays over the table too.
  if (frame_.pfp && frame_.pfp->GetVisible()) frame_.pfp->BringToFront();
  // The key selected in the list is selected in the table only where it is that row.
  if (const int index = editing_.Mirrored() ? Selected() : -1; index >= 0 && index < table.GetItems()->Count()) {
    TListItem* row = table.GetItems()->Item(index);
    row->SetSelected(true);
    row->SetFocused(true);
    row->MakeVisible(false);
  }
}

void TKeyListPage::RefreshTableIfShown() {
  if (frame_.GridView1 && frame_.GridView1->GetVisible()) ShowTable(true);
}

std::wstring TKeyListPage::TableCaptionText() const {
  const TLanguage& language = *services_.Language;
  const auto said = [&](const wchar_t* key, const wchar_t* otherwise, const std::string& profile) {
    const std::string name = profile.empty() ? std::string(FirstRunProfileName) : profile;
    return StringReplace(language.GetLngString(key, otherwise), L"%n", AnsiToString(name), rfReplaceAll);
  };
  const std::wstring shows =
      said(L"Str.TableOfActiveProfile", L"Keys of the active profile \"%n\".", ProfileState.ActiveGlobalProfile);
  if (editing_.Mirrored())
    return shows + L" " + language.GetLngString(L"Str.TableListEditsIt", L"It is the profile the list edits.");
  return shows + L" " +
         said(L"Str.TableListEditsOther",
              L"The list edits the profile \"%n\": turn the table off to delete or edit its keys.",
              ProfileState.EditedProfile);
}

void TKeyListPage::SelectTableRow() {
  TListView& table = *frame_.GridView1;
  TableSelectionChanged();
  if (table.CanFocus()) table.SetFocus();
}

void TKeyListPage::TableSelectionChanged() {
  if (fillingTable_ || !TableShown()) return;
  // The list follows the row the user picks, while they are one profile's keys:
  // its action page is the one shown once the table goes.
  if (editing_.Mirrored() && TableRow() != Selected()) Select(TableRow());
  UpdateButtons();
}

// --- the action pictures

void TKeyListPage::ShowActionIcons(bool on) {
  TSettingsStore& store = *services_.Settings;
  if (const std::int32_t stored = on ? 1 : 0; store.Records().Main.ShowActionIcons != stored) {
    store.Records().Main.ShowActionIcons = stored;
    store.Changed(TSettingsPart::Main);
  }
  frame_.N16->SetChecked(on);
  if (on) frame_.keys->OnDrawItem = TDrawItemEvent(&frame_, &TKeysFrame::keysDrawItem);
  else frame_.keys->OnDrawItem = nullptr;
  frame_.keys->Invalidate();
}

void TKeyListPage::DrawItem(int index, const TRect& rect) {
  TCanvas* canvas = frame_.keys->GetCanvas();
  canvas->FillRect(rect);
  if (index < 0 || index >= frame_.keys->GetCount()) return;
  TCustomImageList* pictures = frame_.CategoriesImageList;
  const int side = pictures->GetHeight();
  const int text = canvas->TextHeight(L"Ag");
  canvas->TextOut(rect.Left + side + 2 + 2, rect.Top + (rect.Height() - text) / 2, frame_.keys->GetItems()->Get(index));
  // The code straight from the binding: drawing must not disturb what a page read last.
  const std::uint8_t code = static_cast<std::size_t>(index) < editing_.Count()
                                ? editing_.Binding(static_cast<std::size_t>(index)).ActionCode
                                : 0;
  pictures->Draw(canvas, rect.Left + 2, rect.Top + (rect.Height() - side) / 2, GetCategImageID(code), true);
}

// --- the context menu

void TKeyListPage::ContextPopup(TPoint at) {
  const int index = frame_.keys->ItemAtPos(at, true);
  if (index >= 0) Select(index);
}

void TKeyListPage::MenuPopup() {
  frame_.N7->SetEnabled(frame_.MainActnDel->GetEnabled());
  frame_.N9->SetEnabled(frame_.MainActnEdit->GetEnabled());
}

// --- dragging

void TKeyListPage::MouseDown(TMouseButton button, int x, int y) {
  if (button != mbLeft) return;
  dragging_ = true;
  dragSource_ = frame_.keys->ItemAtPos(TPoint{x, y}, true);
}

void TKeyListPage::MouseMove() {
  if (dragging_ && !frame_.keys->Dragging()) frame_.keys->BeginDrag(false, 5);
}

void TKeyListPage::MouseUp() { dragging_ = false; }

bool TKeyListPage::AcceptsDrop(TObject* source) const { return source == frame_.keys; }

void TKeyListPage::Drop(int x, int y) {
  dragging_ = false;
  const int target = frame_.keys->ItemAtPos(TPoint{x, y}, true);
  const int source = dragSource_;
  if (target < 0 || source < 0 || target == source) return;
  if (!editing_.Move(static_cast<std::size_t>(source), static_cast<std::size_t>(target))) return;
  frame_.keys->GetItems()->Move(source, target);
  frame_.keys->SetItemIndex(target);
  dragSource_ = target;
  MarkModified();
  services_.Engine->BindingsChanged();
  RefreshTableIfShown();
}

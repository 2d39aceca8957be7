#include "core/mainwindow/ProfileManager.h"

#include <filesystem>
#include <system_error>

#include "vcl/System.h"

std::vector<TProfileRow> TProfileManager::Rows() const {
  std::vector<TProfileRow> rows;
  const TProfileTable& table = store_.Table();
  for (std::size_t i = 1; i <= table.Count; ++i)
    rows.push_back({table.Entries[i].Name.str(), table.Entries[i].Kind.str()});
  return rows;
}

std::string TProfileManager::NewProfileName() const {
  for (int n = 1;; ++n) {
    std::string name = std::string(NewProfilePrefix) + std::to_string(n);
    if (!store_.ispflexists(name)) return name;
  }
}

const TProfileEntry* TProfileManager::find(const std::string& name) const {
  const TProfileTable& table = store_.Table();
  for (std::size_t i = 1; i <= table.Count; ++i)
    if (table.Entries[i].Name == name) return &table.Entries[i];
  return nullptr;
}

TProfileEntry* TProfileManager::find(const std::string& name) {
  return const_cast<TProfileEntry*>(static_cast<const TProfileManager*>(this)->find(name));
}

bool TProfileManager::settlePendingChanges(TProfileEffects& effects) {
  if (state_.ProfileModified != 1) return true;
  switch (dialogs_.AskSaveChanges(state_.EditedProfile)) {
    case TSaveChangesAnswer::Cancel: return false;
    case TSaveChangesAnswer::Save:
      if (!store_.savepfl(state_.EditedProfile, store_.getprofiletipe(state_.EditedProfile), 2)) return false;
      markEditListClean(effects, false);
      return true;
    case TSaveChangesAnswer::Discard: markEditListClean(effects, true); return true;
  }
  return false;
}

void TProfileManager::markEditListClean(TProfileEffects& effects, bool editsDropped) {
  state_.ProfileModified = 0;
  effects.EditListSaved = true;
  effects.ProfilesChanged = true;
  // Every edit of the active profile went into the live table as well: dropped
  // edits must leave it too, or keys would keep running what was never saved.
  if (editsDropped && state_.EditedProfile == state_.ActiveGlobalProfile)
    store_.loadpfl(state_.ActiveGlobalProfile, 1, 0);
}

TProfileEffects TProfileManager::SetActive(const std::string& name) {
  TProfileEffects effects;
  const TProfileEntry* entry = find(name);
  if (!entry || entry->Kind != GlobalProfileKind) return effects;
  store_.loadpfl(name, 1, 0);
  effects.ProfilesChanged = true;
  return effects;
}

std::optional<std::string> TProfileManager::askNewName(TProfileNameFor purpose, const std::string& suggested) {
  std::wstring offered = AnsiToString(suggested);
  for (;;) {
    const std::optional<std::wstring> typed = dialogs_.AskProfileName(purpose, offered);
    if (!typed || typed->empty()) return std::nullopt;
    offered = *typed;
    // The table and the file name keep the name in the system code page: a letter it
    // has not would come back as "?", which no file name can hold.
    const std::string name = StringToAnsi(*typed);
    if (AnsiToString(name) != *typed) {
      dialogs_.Tell(L"ProfileNameNotStorable", *typed);
      continue;
    }
    if (!IsValidProfileName(name)) {
      dialogs_.Tell(L"BadProfileName", *typed);
      continue;
    }
    // A new profile needs a file of its own: a name Windows takes for another
    // profile's file would write over that profile.
    const TProfileEntry* taken = purpose == TProfileNameFor::Create ? store_.FindProfile(name) : nullptr;
    if (!taken) return name;
    if (taken->Name == name) dialogs_.Tell(L"ProfileExists", *typed);
    else dialogs_.Tell(L"ProfileNameTaken", *typed, AnsiToString(taken->Name.str()));
  }
}

void TProfileManager::noteMadeActive(TProfileEffects& effects, const std::string& activeBefore) const {
  // The first run's first save makes the profile whose keys already ran: nothing changes.
  if (!activeBefore.empty() && state_.ActiveGlobalProfile != activeBefore)
    effects.MadeActive = state_.ActiveGlobalProfile;
}

TProfileEffects TProfileManager::Save() {
  TProfileEffects effects;
  const std::string activeBefore = state_.ActiveGlobalProfile;
  store_.saveprofilesbd();
  if (!store_.savepfl(state_.EditedProfile, store_.getprofiletipe(state_.EditedProfile), 2)) return effects;
  markEditListClean(effects, false);
  noteMadeActive(effects, activeBefore);
  return effects;
}

TProfileEffects TProfileManager::SaveAs() {
  TProfileEffects effects;
  if (tableFull()) {
    dialogs_.Tell(L"AlreadyMaxProfiles", {});
    return effects;
  }
  const std::optional<std::string> name = askNewName(TProfileNameFor::SaveAs, {});
  if (!name) return effects;
  // A new name makes a global profile. A name that opens a profile's file is that
  // profile, by the name it has: written over only when the user says so, and keeping
  // its kind: a program's profile stays bound to its program (its file is the ".lpf";
  // a ".gpf" beside it would belong to nothing).
  std::string target = *name;
  std::string kind(GlobalProfileKind);
  if (const TProfileEntry* existing = store_.FindProfile(*name)) {
    target = existing->Name.str();
    if (!dialogs_.AskOverwrite(target)) return effects;
    kind = existing->Kind.str();
  }
  const std::string activeBefore = state_.ActiveGlobalProfile;
  if (!store_.savepfl(target, kind, 2)) return effects;
  state_.EditedProfile = target;
  markEditListClean(effects, false);
  noteMadeActive(effects, activeBefore);
  // Written over the active profile: the keys run what was saved.
  if (target == state_.ActiveGlobalProfile) store_.loadpfl(target, 1, 0);
  return effects;
}

TProfileEffects TProfileManager::Create() {
  TProfileEffects effects;
  if (tableFull()) {
    dialogs_.Tell(L"AlreadyMaxProfiles", {});
    return effects;
  }
  const std::optional<std::string> name = askNewName(TProfileNameFor::Create, NewProfileName());
  if (!name) return effects;
  if (!settlePendingChanges(effects)) return effects;
  state_.ProfileModified = 0;
  store_.clearpfl(2);
  // Nothing is written yet: the first save makes it a global profile.
  state_.EditedProfile = *name;
  effects.EditListSaved = true;
  effects.ClosePage = true;
  return effects;
}

TProfileEffects TProfileManager::Edit(const std::string& name) {
  TProfileEffects effects;
  const TProfileEntry* entry = find(name);
  if (!entry) return effects;
  const bool global = entry->Kind == GlobalProfileKind;
  if (!settlePendingChanges(effects)) return effects;
  std::error_code ec;
  if (IsValidProfileName(name) && std::filesystem::exists(store_.ProfileFilePath(name, global), ec)) {
    store_.loadpfl(name, global ? 1 : 0, 1);
  } else {
    // Listed but never saved (the first run's profile): an empty profile to fill.
    store_.clearpfl(2);
    state_.EditedProfile = name;
  }
  state_.ProfileModified = 0;
  effects.EditListSaved = true;
  effects.ClosePage = true;
  return effects;
}

TProfileEffects TProfileManager::Delete(const std::string& name) {
  TProfileEffects effects;
  if (name == state_.ActiveGlobalProfile) {
    dialogs_.Tell(L"CantDeleteProfile", AnsiToString(name));
    return effects;
  }
  if (!find(name)) return effects;
  store_.deletepfl(name);
  if (find(name)) return effects;  // the last profile stays
  effects.ProfilesChanged = true;
  if (name == state_.EditedProfile) {
    // The edit list held the deleted profile: saving it later (the Save button,
    // closing the window) would bring the profile back. The active profile is
    // edited instead.
    state_.ProfileModified = 0;
    store_.clearpfl(2);
    state_.EditedProfile = state_.ActiveGlobalProfile;
    store_.loadpfl(state_.ActiveGlobalProfile, 1, 1);
    store_.saveprofilesbd();
    effects.EditListSaved = true;
  }
  return effects;
}

TProfileEffects TProfileManager::BindToProgram(const std::string& name, const std::string& program) {
  TProfileEffects effects;
  TProfileEntry* entry = find(name);
  if (!entry || program.empty() || program.size() > decltype(entry->Kind)::Capacity) return effects;
  if (entry->Kind != GlobalProfileKind) {
    entry->Kind = program;
    store_.saveprofilesbd();
    effects.ProfilesChanged = true;
    return effects;
  }
  if (name == state_.ActiveGlobalProfile) {
    dialogs_.Tell(L"ErrorProfileUsed", AnsiToString(name));
    return effects;
  }
  if (!IsValidProfileName(name)) return effects;
  const std::filesystem::path global = store_.ProfileFilePath(name, true);
  const std::filesystem::path perProgram = store_.ProfileFilePath(name, false);
  std::error_code ec;
  if (!std::filesystem::exists(global, ec)) return effects;
  std::filesystem::remove(perProgram, ec);
  std::filesystem::rename(global, perProgram, ec);
  if (ec) return effects;  // still the global profile it was
  entry->Kind = program;
  store_.saveprofilesbd();
  effects.ProfilesChanged = true;
  return effects;
}

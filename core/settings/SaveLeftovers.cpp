#include "core/settings/SaveLeftovers.h"

#include <exception>
#include <optional>
#include <string>
#include <system_error>
#include <type_traits>

#include "core/settings/ImportJournal.h"
#include "core/settings/Profiles.h"
#include "core/utils/SafeFile.h"
#include "core/settings/SettingsStore.h"
#include "core/utils/FileNames.h"
#include "model/ExtSettings.h"
#include "vcl/System.h"

namespace fs = std::filesystem;

namespace {
// The name without that (ASCII) ending, compared as the file system compares names;
// nullopt when it does not end so.
std::optional<fs::path> WithoutEnding(const fs::path& name, std::u16string_view ending) {
  const fs::path::string_type& native = name.native();
  if (native.size() <= ending.size()) return std::nullopt;
  std::u16string tail;
  for (std::size_t i = native.size() - ending.size(); i < native.size(); ++i) {
    const auto unit = static_cast<std::make_unsigned_t<fs::path::value_type>>(native[i]);
    if (unit >= 0x80) return std::nullopt;  // the endings are ASCII
    tail += static_cast<char16_t>(unit);
  }
  if (CompareFileNames(tail, ending) != 0) return std::nullopt;
  return fs::path(native.substr(0, native.size() - ending.size()));
}

// The name without a damaged copy's ending (".bad", ".bad2" .. ".bad9"), if it has one.
fs::path WithoutDamagedEnding(const fs::path& name) {
  for (int n = 1; n <= 9; ++n) {
    const std::u16string ending = n == 1 ? u".bad" : u".bad" + std::u16string(1, static_cast<char16_t>(u'0' + n));
    if (const auto stem = WithoutEnding(name, ending)) return *stem;
  }
  return name;
}

bool IsProfileFile(const fs::path& name) {
  auto stem = WithoutEnding(name, u".gpf");
  if (!stem) stem = WithoutEnding(name, u".lpf");
  if (!stem) return false;
  try {
    // The profile's name is the file's in the system code page (Profiles.h).
    const std::wstring wide = stem->wstring();
    const std::string ansi = StringToAnsi(wide);
    return IsValidProfileName(ansi) && ProfileFileStem(ansi) == wide;
  } catch (const std::exception&) {
    return false;  // a name that is no text of this system: no profile's
  }
}
}  // namespace

bool IsSavedInSettingsFolder(const fs::path& relative, const std::vector<fs::path>& alsoSaved) {
  const fs::path name = WithoutDamagedEnding(relative.filename());
  const fs::path folder = relative.parent_path();
  if (!folder.empty()) return SameFileName(folder, fs::path(ProfilesFolderName)) && IsProfileFile(name);
  for (const fs::path& own : {fs::path(SettingsFileName), fs::path(ExtSettingsFileName), fs::path(ProfileTableFileName),
                              fs::path(ImportJournalFileName), fs::path(L"portable_on")})
    if (SameFileName(name, own)) return true;
  for (const fs::path& other : alsoSaved)
    if (SameFileName(name, other)) return true;
  return false;
}

std::vector<fs::path> RemoveLeftSaveTemporaries(const fs::path& settingsFolder,
                                                const std::vector<fs::path>& alsoSaved) {
  const std::u16string suffix = FileNameUnits(SafeFileTemporaryPath(L"x").filename()).substr(1);
  std::vector<fs::path> removed;
  for (const fs::path& sub : {fs::path(), fs::path(ProfilesFolderName)}) {
    std::error_code ec;
    for (fs::directory_iterator it(settingsFolder / sub, ec), end; !ec && it != end; it.increment(ec)) {
      const fs::path file = it->path();
      auto saved = WithoutEnding(file.filename(), suffix);
      // A save whose temporary's name was taken writes beside it first ("<name>.qorn-save.qorn-save").
      while (saved) {
        auto inner = WithoutEnding(*saved, suffix);
        if (!inner) break;
        saved = inner;
      }
      if (!saved || !IsSavedInSettingsFolder(sub / *saved, alsoSaved)) continue;
      // A link of that name is no save's: under wine its removal would take the file it leads to.
      if (RemovePlainFile(file)) removed.push_back(sub / file.filename());
    }
  }
  return removed;
}

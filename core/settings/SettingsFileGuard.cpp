#include "core/settings/SettingsFileGuard.h"

#include <system_error>
#include <thread>

#include "core/utils/SafeFile.h"

namespace {
// A copy's name is free only when a look finds nothing there.
bool IsFree(const std::filesystem::path& file) { return LookAtFile(file) == TFileLook::Missing; }
}  // namespace

TFileLook TSettingsFileGuard::Look(const std::filesystem::path& file) {
  const TFileLook look = looker_(file);
  if (look == TFileLook::Failed) {
    unreadable_.insert(file);
    leftAlone_.insert(file);
    reportOnce({TFileProblemKind::Unreadable, file, {}});
  }
  return look;
}

std::optional<std::string> TSettingsFileGuard::Read(const std::filesystem::path& file, std::size_t maxBytes,
                                                    bool mayWait) {
  if (unreadable_.count(file)) return std::nullopt;  // unreadable before: it stays out of this run
  if (Look(file) != TFileLook::Present) return std::nullopt;
  std::error_code ec;
  // A folder (or device) of the file's name does not turn into the file in a moment.
  const bool notAFile = !std::filesystem::is_regular_file(file, ec);
  const int attempts = mayWait && !notAFile ? retry_.Attempts : 1;
  for (int attempt = 1;; ++attempt) {
    if (auto bytes = ReadWholeFile(file, maxBytes)) return bytes;
    if (looker_(file) == TFileLook::Missing) return std::nullopt;  // removed meanwhile: simply missing
    if (attempt >= attempts) break;
    std::this_thread::sleep_for(retry_.Pause);
  }
  unreadable_.insert(file);
  leftAlone_.insert(file);
  reportOnce({TFileProblemKind::Unreadable, file, {}});
  return std::nullopt;
}

void TSettingsFileGuard::Refused(const std::filesystem::path& file, TFileProblemKind kind) {
  leftAlone_.insert(file);
  reportOnce({kind, file, {}});
}

std::filesystem::path DamagedCopyPath(const std::filesystem::path& file) {
  const auto original = ReadWholeFile(file);
  for (int n = 1; n <= 9; ++n) {
    std::filesystem::path copy = file;
    copy += n == 1 ? std::string(".bad") : ".bad" + std::to_string(n);
    if (IsFree(copy)) return copy;
    if (original && ReadWholeFile(copy) == original) return copy;
  }
  return {};
}

void TSettingsFileGuard::Damaged(const std::filesystem::path& file) {
  if (!MayWrite(file)) return;
  std::filesystem::path copy = DamagedCopyPath(file);
  std::error_code ec;
  if (!copy.empty() && IsFree(copy)) {
    // Through a temporary file, so a half-made copy never looks like a whole one.
    const auto bytes = ReadWholeFile(file);
    if (!bytes || !WriteWholeFileSafely(copy, *bytes)) copy.clear();
  }
  if (copy.empty()) leftAlone_.insert(file);
  reportOnce({TFileProblemKind::Damaged, file, copy});
}

void TSettingsFileGuard::reportOnce(const TFileProblem& problem) {
  if (!reported_.insert(problem.File).second) return;
  reporter_.ShowFileProblem(problem);
}

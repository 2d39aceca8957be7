#include "core/settings/ImportJournal.h"

#include <algorithm>
#include <system_error>

#include "core/settings/SafeFile.h"
#include "vcl/Trace.h"

namespace fs = std::filesystem;

namespace {
constexpr std::string_view kHeader = "qorn-import 1";
constexpr std::string_view kPrepare = "state prepare";
constexpr std::string_view kCommit = "state commit";
constexpr std::string_view kFile = "file ";
constexpr std::string_view kFolder = "folder ";
// A journal is a few kilobytes; more is not one of ours.
constexpr std::size_t kMaxJournalBytes = 4u << 20;

std::string Utf8(const fs::path& p) {
  const std::u8string s = p.generic_u8string();
  return std::string(s.begin(), s.end());
}

fs::path FromUtf8(std::string_view s) { return fs::path(std::u8string(s.begin(), s.end())); }

bool Exists(const fs::path& p) {
  std::error_code ec;
  return fs::exists(fs::symlink_status(p, ec));
}
}  // namespace

bool StaysInsideFolder(const fs::path& relative) {
  if (relative.empty() || relative.has_root_name() || relative.has_root_directory()) return false;
  for (const fs::path& part : relative)
    if (part == L".." || part == L"." || part.empty()) return false;
  return true;
}

fs::path AsidePath(const fs::path& target) {
  fs::path p = target;
  p += L".qorn-old";
  return p;
}

std::string StoreImportJournal(const TImportJournal& journal) {
  std::string out(kHeader);
  out += '\n';
  out += journal.State == TJournalState::jsCommit ? kCommit : kPrepare;
  out += '\n';
  for (const fs::path& f : journal.Files) out += std::string(kFile) + Utf8(f) + '\n';
  for (const fs::path& f : journal.Folders) out += std::string(kFolder) + Utf8(f) + '\n';
  return out;
}

std::optional<TImportJournal> LoadImportJournal(const std::string& bytes) {
  TImportJournal journal;
  std::size_t at = 0, lineNo = 0;
  while (at < bytes.size()) {
    const std::size_t end = bytes.find('\n', at);
    if (end == std::string::npos) return std::nullopt;  // every line ends: a cut file is no journal
    const std::string_view line(bytes.data() + at, end - at);
    at = end + 1;
    ++lineNo;
    if (lineNo == 1) {
      if (line != kHeader) return std::nullopt;
    } else if (lineNo == 2) {
      if (line == kCommit)
        journal.State = TJournalState::jsCommit;
      else if (line != kPrepare)
        return std::nullopt;
    } else if (line.starts_with(kFile) || line.starts_with(kFolder)) {
      const bool file = line.starts_with(kFile);
      const fs::path p = FromUtf8(line.substr(file ? kFile.size() : kFolder.size()));
      // A journal someone edited must not make a start rename files elsewhere.
      if (!StaysInsideFolder(p)) return std::nullopt;
      (file ? journal.Files : journal.Folders).push_back(p);
    } else {
      return std::nullopt;
    }
  }
  if (lineNo < 2) return std::nullopt;
  return journal;
}

bool WriteImportJournal(const fs::path& settingsFolder, const TImportJournal& journal) {
  return WriteWholeFileSafely(settingsFolder / ImportJournalFileName, StoreImportJournal(journal));
}

void RemoveImportJournal(const fs::path& settingsFolder) {
  std::error_code ec;
  fs::remove(settingsFolder / ImportJournalFileName, ec);
}

TImportRecovery RecoverUnfinishedImport(const fs::path& settingsFolder) {
  const fs::path file = settingsFolder / ImportJournalFileName;
  if (!Exists(file)) return TImportRecovery::irNone;
  const auto bytes = ReadWholeFile(file, kMaxJournalBytes + 1);
  const auto journal = bytes && bytes->size() <= kMaxJournalBytes ? LoadImportJournal(*bytes) : std::nullopt;
  if (!journal) {
    Trace(L"an import journal that cannot be read is left as it is: " + file.wstring());
    return TImportRecovery::irUnreadable;
  }
  std::error_code ec;
  if (journal->State == TJournalState::jsPrepare) {
    // No file had taken its place yet: the temporaries and new folders go.
    for (const fs::path& f : journal->Files) fs::remove(SafeFileTemporaryPath(settingsFolder / f), ec);
    for (auto it = journal->Folders.rbegin(); it != journal->Folders.rend(); ++it)
      fs::remove(settingsFolder / *it, ec);  // only when empty
    RemoveImportJournal(settingsFolder);
    return TImportRecovery::irUndone;
  }
  // Every new file was on the disk: each one still beside its target takes its
  // place (the old one stepping aside first, as the import does), whatever step
  // the import, or an earlier recovery, was ended at.
  for (const fs::path& f : journal->Files) {
    const fs::path target = settingsFolder / f;
    if (!Exists(SafeFileTemporaryPath(target))) continue;  // in place already
    if (Exists(target)) {
      fs::remove(AsidePath(target), ec);
      fs::rename(target, AsidePath(target), ec);
    }
    if (!CommitSafeFileTemporary(target)) {
      // The old file comes back rather than nothing at all.
      fs::rename(AsidePath(target), target, ec);
      Trace(L"an unfinished import could not put in place " + target.wstring());
    }
  }
  for (const fs::path& f : journal->Files) fs::remove(AsidePath(settingsFolder / f), ec);
  RemoveImportJournal(settingsFolder);
  return TImportRecovery::irFinished;
}

#include "core/settings/SettingsTransfer.h"

#include <algorithm>
#include <limits>
#include <system_error>

#include "actions/wallpaper/WallpaperEngine.h"
#include "core/settings/ImportJournal.h"
#include "core/settings/Profiles.h"
#include "core/utils/SafeFile.h"
#include "core/settings/SettingsFile.h"
#include "core/utils/FileNames.h"
#include "model/KeyRecord.h"

namespace fs = std::filesystem;

namespace {
// Compared as the file system compares names: "STG.DB.NEW" is the import's
// temporary of "stg.db" as much as "stg.db.new" is.
bool IsTemporary(const fs::path& file) {
  const auto suffix = [](const fs::path& of) { return FileNameUnits(of.filename()).substr(1); };
  return FileNameEndsWith(file, suffix(SafeFileTemporaryPath(L"x"))) ||
         FileNameEndsWith(file, suffix(ImportTemporaryPath(L"x"))) || FileNameEndsWith(file, suffix(AsidePath(L"x"))) ||
         SameFileName(file.filename(), ImportJournalFileName);
}

bool IsFolder(const fs::path& p) {
  std::error_code ec;
  return fs::is_directory(p, ec);
}

// Files written beside their targets, then put in their places; until Keep, the
// old state comes back on Undo or when the object goes. With a journal folder the
// steps are noted there (ImportJournal.h), so that a process ended half-way is
// settled by the next start.
class TReplacement {
 public:
  struct TFile {
    fs::path Target;
    std::string Bytes;
    bool Written = false;    // its temporary exists
    bool HadOld = false;     // the old file stands aside
    bool Committed = false;  // the new file is in place
  };
  // Whatever the files are called, nothing is removed that this change did not
  // write, nor moved onto another file: an old copy or a new file already beside a
  // target (an earlier import's, the user's) stops the change before it begins; each
  // temporary is made new, so two names of one file (which the names alone may not
  // show) stop the change as soon as they meet.

  explicit TReplacement(std::optional<fs::path> journalFolder = std::nullopt, const TTransferControl& control = {})
      : journalFolder_(std::move(journalFolder)), control_(control) {}
  ~TReplacement() {
    if (!kept_) Undo();
  }

  void Add(fs::path target, std::string bytes) { files_.push_back({std::move(target), std::move(bytes)}); }
  std::size_t Size() const { return files_.size(); }

  // Every file in place, or an error with the state as before (failed says where).
  TTransferError Apply(fs::path& failed) {
    for (const TFile& f : files_) {
      for (const fs::path& taken : {AsidePath(f.Target), ImportTemporaryPath(f.Target)})
        if (NameTaken(taken)) {
          failed = taken;
          return TTransferError::teInTheWay;
        }
      // A link at a target's name is no file of the folder's own to step aside: the
      // file it leads to, wherever it is, would be moved in (under wine) and removed.
      if (NameTaken(f.Target) && !IsFolder(f.Target) && !IsPlainFile(f.Target)) {
        failed = f.Target;
        return TTransferError::teInTheWay;
      }
    }
    if (journalFolder_ && !writeJournal(TJournalState::jsPrepare, failed)) return TTransferError::teCannotWrite;
    for (TFile& f : files_) {
      if (control_.StopRequested && control_.StopRequested()) {
        Undo();
        return TTransferError::teStopped;
      }
      if (IsFolder(f.Target) || !MakeFolders(f.Target.parent_path()) ||
          !WriteNewFlushedFile(ImportTemporaryPath(f.Target), f.Bytes)) {
        failed = f.Target;
        Undo();
        return TTransferError::teCannotWrite;
      }
      f.Written = true;
      stepped();
    }
    if (journalFolder_ && !writeJournal(TJournalState::jsCommit, failed)) {
      Undo();
      return TTransferError::teCannotWrite;
    }
    for (TFile& f : files_) {
      if (NameTaken(f.Target)) {
        // Its old copy's name taken meanwhile (by another program, or as another
        // name of a file this change has put in place): nothing is moved onto it.
        if (NameTaken(AsidePath(f.Target))) {
          failed = f.Target;
          Undo();
          return TTransferError::teCannotWrite;
        }
        if (!MovePlainFile(f.Target, AsidePath(f.Target), false)) {
          failed = f.Target;
          Undo();
          return TTransferError::teCannotWrite;
        }
        f.HadOld = true;
        stepped();
      }
      if (!ReplaceWithFile(ImportTemporaryPath(f.Target), f.Target)) {
        failed = f.Target;
        Undo();
        return TTransferError::teCannotWrite;
      }
      f.Written = false;
      f.Committed = true;
      stepped();
    }
    return TTransferError::teNone;
  }

  // The new files as written, read back.
  bool Verify(fs::path& failed) const {
    for (const TFile& f : files_) {
      const auto back = ReadWholeFile(f.Target, f.Bytes.size() + 1);
      if (!back || *back != f.Bytes) {
        failed = f.Target;
        return false;
      }
    }
    return true;
  }

  void Undo() {
    // Only files this change wrote or moved go or move, as themselves: never one a
    // link that took one of their names meanwhile leads to.
    for (auto it = files_.rbegin(); it != files_.rend(); ++it) {
      TFile& f = *it;
      if (f.Written) RemovePlainFile(ImportTemporaryPath(f.Target));
      if (f.Committed) RemovePlainFile(f.Target);
      // Back where it was, unless something stands there now: then it stays beside.
      if (f.HadOld && !NameTaken(f.Target)) MovePlainFile(AsidePath(f.Target), f.Target, false);
      f.Written = f.Committed = f.HadOld = false;
    }
    for (auto it = madeFolders_.rbegin(); it != madeFolders_.rend(); ++it) RemoveEmptyFolder(*it);
    madeFolders_.clear();
    // Only a note of this change's own: one it did not get to write is another's.
    if (journalFolder_ && journalWritten_) RemoveImportJournal(*journalFolder_);
    journalWritten_ = false;
  }

  // The change stays: the old files go.
  void Keep() {
    for (TFile& f : files_)
      if (f.HadOld) {
        RemovePlainFile(AsidePath(f.Target));
        stepped();
      }
    if (journalFolder_) RemoveImportJournal(*journalFolder_);
    kept_ = true;
  }

 private:
  bool MakeFolders(const fs::path& folder) {
    if (IsFolder(folder)) return true;
    if (folder.empty() || folder == folder.parent_path()) return false;
    if (!MakeFolders(folder.parent_path())) return false;
    std::error_code ec;
    if (!fs::create_directory(folder, ec) || ec) return IsFolder(folder);
    madeFolders_.push_back(folder);
    return true;
  }

  // The folders the files need that do not exist yet, outermost first.
  std::vector<fs::path> FoldersToMake() const {
    std::vector<fs::path> folders;
    for (const TFile& f : files_)
      for (fs::path p = f.Target.parent_path(); !p.empty() && p != p.parent_path() && !IsFolder(p); p = p.parent_path())
        if (std::find(folders.begin(), folders.end(), p) == folders.end()) folders.push_back(p);
    std::sort(folders.begin(), folders.end());
    return folders;
  }

  bool writeJournal(TJournalState state, fs::path& failed) {
    TImportJournal journal;
    journal.State = state;
    for (const TFile& f : files_) {
      journal.Files.push_back(f.Target.lexically_relative(*journalFolder_));
      journal.Marks.push_back(MarkOf(f.Bytes));
    }
    // The folders are named before they are made, so a start after an end
    // half-way removes them too.
    for (const fs::path& folder : state == TJournalState::jsPrepare ? FoldersToMake() : madeFolders_)
      journal.Folders.push_back(folder.lexically_relative(*journalFolder_));
    if (!WriteImportJournal(*journalFolder_, journal)) {
      failed = *journalFolder_ / ImportJournalFileName;
      return false;
    }
    journalWritten_ = true;
    stepped();
    return true;
  }

  void stepped() const {
    if (control_.Stepped) control_.Stepped();
  }

  std::optional<fs::path> journalFolder_;
  TTransferControl control_;
  std::vector<TFile> files_;
  std::vector<fs::path> madeFolders_;  // in the order made
  bool kept_ = false;
  bool journalWritten_ = false;
};

TTransferResult Failed(TTransferError error, fs::path problem = {}) {
  TTransferResult r;
  r.Error = error;
  r.Problem = std::move(problem);
  return r;
}

void ListInto(const fs::path& folder, std::vector<fs::path>& out) {
  std::error_code ec;
  for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
    const fs::path p = it->path();
    std::error_code sec;
    const auto status = it->symlink_status(sec);
    if (fs::is_directory(status)) {
      ListInto(p, out);
    } else if (!IsTemporary(p)) {
      out.push_back(p);
    }
  }
}

// The files the program makes again from the others whenever it needs them: an
// archive that carried them would be mostly the wallpaper's bitmap.
bool IsMadeAnew(const fs::path& relative) { return SameFileName(relative, fs::path(Actions::WallpaperBitmapName)); }

// The archive's count of files, read before the archive is: a count over the bound
// is refused before millions of entries are made.
std::size_t ArchiveFileCount(std::string_view bytes) {
  if (bytes.size() < 4) return 0;
  const auto b = [&](int i) { return static_cast<std::uint32_t>(static_cast<unsigned char>(bytes[i])); };
  const std::int32_t count = static_cast<std::int32_t>(b(0) | b(1) << 8 | b(2) << 16 | b(3) << 24);
  return count < 0 ? 0 : static_cast<std::size_t>(count);
}

bool SameFile(const fs::path& a, const fs::path& b) {
  std::error_code ec;
  return NameTaken(a) && NameTaken(b) && fs::equivalent(a, b, ec) && !ec;
}
}  // namespace

std::vector<fs::path> ListFilesRecursive(const fs::path& folder) {
  std::vector<fs::path> files;
  ListInto(folder, files);
  std::sort(files.begin(), files.end());
  return files;
}

bool IsAcceptableSettingsFile(const TArchiveEntry& entry) {
  const std::string path = NormalArchivePath(entry.Path);
  const std::size_t size = entry.Data.size();
  if (SameArchivePath(path, "stg.db")) return IsWellFormedSettingsFile(entry.Data);
  if (SameArchivePath(path, ProfileTableFileName))
    return size % TProfileEntry::StoredSize == 0 && size <= TProfileEntry::StoredSize * TProfileTable::EntryCount;
  const std::string prefix = std::string(ProfilesFolderName) + "\\";
  if (path.size() > prefix.size() && SameArchivePath(path.substr(0, prefix.size()), prefix)) {
    const std::string name = path.substr(prefix.size());
    if (name.find('\\') != std::string::npos || name.size() < 5) return true;  // not a profile of ours
    std::string ext = name.substr(name.size() - 4);
    if (!SameArchivePath(ext, ".gpf") && !SameArchivePath(ext, ".lpf")) return true;
    return IsValidProfileName(name.substr(0, name.size() - 4)) && size % TKeyRecord::StoredSize == 0 &&
           size / TKeyRecord::StoredSize <= TKeyTable::MaxBindings;
  }
  return true;
}

TTransferResult ExportSettingsArchive(const fs::path& settingsFolder, const fs::path& archive,
                                      const TArchivePathCodec& codec) {
  std::vector<TArchiveEntry> entries;
  std::size_t total = 4;
  for (const fs::path& file : ListFilesRecursive(settingsFolder)) {
    if (SameFile(file, archive) || IsMadeAnew(file.lexically_relative(settingsFolder))) continue;
    const auto name = codec.ToArchive(file.lexically_relative(settingsFolder));
    if (!name) return Failed(TTransferError::teNameNotInCodePage, file);
    const auto bytes = ReadWholeFile(file, MaxSettingsArchiveBytes + 1);
    if (!bytes) return Failed(TTransferError::teUnreadable, file);
    total += 8 + name->size() + bytes->size();
    // What an import would refuse is never written.
    if (total > MaxSettingsArchiveBytes || entries.size() >= MaxSettingsArchiveFiles)
      return Failed(TTransferError::teTooLarge, file);
    entries.push_back({NormalArchivePath(*name), *bytes});
  }
  if (entries.empty()) return Failed(TTransferError::teNothingToExport);
  if (!WriteWholeFileSafely(archive, StoreSettingsArchive(entries))) return Failed(TTransferError::teCannotWrite, archive);
  TTransferResult ok;
  ok.Files = entries.size();
  return ok;
}

TTransferResult ImportSettingsArchive(const fs::path& archive, const fs::path& settingsFolder,
                                      const TArchivePathCodec& codec, const TArchiveContentCheck& check,
                                      const TTransferControl& control) {
  // The bounds before the bytes: an archive over them is refused without reading it.
  std::error_code ec;
  const auto size = fs::file_size(archive, ec);
  if (ec) return Failed(TTransferError::teUnreadable, archive);
  if (size > MaxSettingsArchiveBytes) return Failed(TTransferError::teTooLarge, archive);
  const auto bytes = ReadWholeFile(archive, MaxSettingsArchiveBytes + 1);
  if (!bytes) return Failed(TTransferError::teUnreadable, archive);
  if (bytes->size() > MaxSettingsArchiveBytes) return Failed(TTransferError::teTooLarge, archive);
  if (ArchiveFileCount(*bytes) > MaxSettingsArchiveFiles) return Failed(TTransferError::teTooLarge, archive);
  TArchiveReadResult read = LoadSettingsArchive(*bytes);
  if (!read.Ok()) {
    TTransferResult r = Failed(TTransferError::teDamaged, archive);
    r.Archive = read.Error;
    return r;
  }

  const auto damaged = [&](TArchiveError why) {
    TTransferResult r = Failed(TTransferError::teDamaged, archive);
    r.Archive = why;
    return r;
  };
  std::vector<fs::path> relatives;
  for (const TArchiveEntry& entry : read.Entries) {
    const auto relative = codec.FromArchive(entry.Path);
    if (!relative) return Failed(TTransferError::teNameNotInCodePage, settingsFolder / fs::path(entry.Path).filename());
    if (!StaysInsideFolder(*relative)) return damaged(TArchiveError::aeUnsafePath);
    relatives.push_back(*relative);
  }
  // The names as Windows takes them (an E acute in capitals and in small letters, a
  // long name and its short one, make one file): two entries for one file, or a file
  // where another entry needs a folder, would take each other's places.
  if (FirstPathNotApart(relatives)) return damaged(TArchiveError::aeDuplicatePath);
  // Nor may an entry be one file with a name the import writes or moves aside (its
  // journal, a temporary, an old copy, by their short names too).
  if (const auto own = FirstFileNamedAsImportsOwn(relatives))
    return Failed(TTransferError::teRefused, settingsFolder / relatives[*own]);
  TReplacement replacement(settingsFolder, control);
  for (std::size_t i = 0; i < read.Entries.size(); ++i) {
    const fs::path target = settingsFolder / relatives[i];
    if (check && !check(read.Entries[i])) return Failed(TTransferError::teRefused, target);
    if (IsTemporary(target)) return Failed(TTransferError::teRefused, target);
    replacement.Add(target, std::move(read.Entries[i].Data));
  }
  fs::path failed;
  if (const TTransferError error = replacement.Apply(failed); error != TTransferError::teNone)
    return Failed(error, failed);
  replacement.Keep();
  TTransferResult ok;
  ok.Files = replacement.Size();
  return ok;
}

TTransferResult MoveSettingsFolder(const fs::path& from, const fs::path& to) {
  const fs::path a = fs::weakly_canonical(from), b = fs::weakly_canonical(to);
  const auto inside = [](const fs::path& inner, const fs::path& outer) {
    const fs::path rel = inner.lexically_relative(outer);
    return !rel.empty() && *rel.begin() != L"..";
  };
  if (inside(b, a) || inside(a, b)) return Failed(TTransferError::teSameFolder, to);

  const std::vector<fs::path> files = ListFilesRecursive(from);
  TReplacement replacement;
  for (const fs::path& file : files) {
    const auto bytes = ReadWholeFile(file, MaxMovedFileBytes + 1);
    if (!bytes) return Failed(TTransferError::teUnreadable, file);
    if (bytes->size() > MaxMovedFileBytes) return Failed(TTransferError::teTooLarge, file);
    replacement.Add(to / file.lexically_relative(from), *bytes);
  }
  fs::path failed;
  if (replacement.Apply(failed) != TTransferError::teNone) return Failed(TTransferError::teCannotWrite, failed);
  if (!replacement.Verify(failed)) return Failed(TTransferError::teCannotWrite, failed);

  // The originals step aside first (a file another program holds open refuses to),
  // so either all of them leave or none does.
  std::vector<fs::path> aside;
  for (const fs::path& file : files) {
    // As themselves: a link's move, or removal, under wine takes the file it leads to.
    RemovePlainFile(AsidePath(file));
    if (!MovePlainFile(file, AsidePath(file), false)) {
      for (const fs::path& back : aside) MovePlainFile(AsidePath(back), back, false);
      return Failed(TTransferError::teCannotRemove, file);
    }
    aside.push_back(file);
  }
  replacement.Keep();
  std::error_code ec;
  for (const fs::path& file : aside) RemovePlainFile(AsidePath(file));
  // The folders the files were in go too (the empty settings folder itself stays).
  std::vector<fs::path> folders;
  for (fs::recursive_directory_iterator it(from, ec), end; !ec && it != end; it.increment(ec))
    if (it->is_directory()) folders.push_back(it->path());
  std::sort(folders.rbegin(), folders.rend());
  for (const fs::path& folder : folders) RemoveEmptyFolder(folder);
  TTransferResult ok;
  ok.Files = files.size();
  return ok;
}

#ifndef _WIN32
TArchivePathCodec SystemArchivePathCodec() {
  TArchivePathCodec codec;
  codec.ToArchive = [](const fs::path& p) -> std::optional<std::string> {
    std::string s = p.string();
    std::replace(s.begin(), s.end(), '/', '\\');
    return s;
  };
  codec.FromArchive = [](std::string_view s) -> std::optional<fs::path> {
    std::string t(s);
    std::replace(t.begin(), t.end(), '\\', '/');
    return fs::path(t);
  };
  return codec;
}
#endif

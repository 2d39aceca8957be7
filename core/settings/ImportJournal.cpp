#include "core/settings/ImportJournal.h"

#include <algorithm>
#include <set>
#include <system_error>

#include "core/utils/SafeFile.h"
#include "core/settings/SettingsTransfer.h"
#include "core/utils/FileNames.h"
#include "core/utils/Sha256.h"
#include "vcl/Trace.h"

namespace fs = std::filesystem;

namespace {
// Version 1 named the files alone; version 2 adds what each new file is.
constexpr std::string_view kHeaderNames = "qorn-import 1";
constexpr std::string_view kHeaderMarks = "qorn-import 2";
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

// A plain file of its own moved to a name that is free, never onto another file
// (nor a file a link at its name leads to).
bool MoveToFreeName(const fs::path& from, const fs::path& to) {
  return !NameTaken(to) && MovePlainFile(from, to, false);
}

bool IsHexDigest(std::string_view s) {
  return s.size() == 64 &&
         std::all_of(s.begin(), s.end(), [](char c) { return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'); });
}

// "<size> <sha256> " at the front of a file line of version 2; the rest is the path.
std::optional<TFileMark> TakeMark(std::string_view& line) {
  const std::size_t space = line.find(' ');
  if (space == 0 || space == std::string_view::npos || space > 20) return std::nullopt;
  TFileMark mark;
  for (char c : line.substr(0, space)) {
    if (c < '0' || c > '9') return std::nullopt;
    const std::uint64_t digit = static_cast<std::uint64_t>(c - '0');
    if (mark.Size > (UINT64_MAX - digit) / 10) return std::nullopt;
    mark.Size = mark.Size * 10 + digit;
  }
  line.remove_prefix(space + 1);
  if (line.size() < 65 || line[64] != ' ' || !IsHexDigest(line.substr(0, 64))) return std::nullopt;
  mark.Sha256 = std::string(line.substr(0, 64));
  line.remove_prefix(65);
  return mark;
}

// Whether the file holds exactly the bytes the mark names.
bool Holds(const fs::path& file, const TFileMark& mark) {
  std::error_code ec;
  if (!fs::is_regular_file(file, ec) || fs::file_size(file, ec) != mark.Size || ec) return false;
  const auto bytes = ReadWholeFile(file, mark.Size + 1);
  return bytes && MarkOf(*bytes) == mark;
}
}  // namespace

TFileMark MarkOf(std::string_view bytes) { return {bytes.size(), Sha256Hex(bytes)}; }

fs::path ImportTemporaryPath(const fs::path& target) {
  fs::path p = target;
  p += L".new";
  return p;
}

bool StaysInsideFolder(const fs::path& relative) {
  if (relative.empty() || relative.has_root_name() || relative.has_root_directory()) return false;
  // A part Windows would read as another name ("stg.db." is "stg.db") is no name of ours.
  for (const fs::path& part : relative)
    if (!IsKeptFileName(FileNameUnits(part))) return false;
  return true;
}

fs::path AsidePath(const fs::path& target) {
  fs::path p = target;
  p += L".qorn-old";
  return p;
}

namespace {
using TNameParts = std::vector<std::u16string>;

TNameParts PartsOf(const fs::path& path) {
  TNameParts parts;
  for (const fs::path& part : path) parts.push_back(FileNameUnits(part));
  return parts;
}

// Whether one path is the other's file or folder: all the parts they both have may be one.
bool MayMeet(const TNameParts& a, const TNameParts& b) {
  const std::size_t n = std::min(a.size(), b.size());
  for (std::size_t k = 0; k < n; ++k)
    if (!MayBeOneFile(a[k], b[k])) return false;
  return true;
}

bool HasTilde(const TNameParts& parts) {
  return std::any_of(parts.begin(), parts.end(), [](const std::u16string& p) { return p.find(u'~') != p.npos; });
}

// The path folded, each part followed by a '/' (which is in no part): its first k
// parts are the units up to the k-th '/'.
std::u16string FoldedPath(const TNameParts& parts) {
  std::u16string path;
  for (const std::u16string& part : parts) path += FoldedFileName(part) + u'/';
  return path;
}
}  // namespace

std::optional<std::size_t> FirstFileNamedAsImportsOwn(const std::vector<fs::path>& files) {
  // What the import adds to a file's name for its own files beside it (folded too),
  // and its journal's names: the journal is written safely, so its save temporaries
  // too, as deep as a save goes when their names are taken.
  static const std::vector<std::u16string> endings = [] {
    std::vector<std::u16string> out;
    for (const fs::path& name : {ImportTemporaryPath(L"x"), AsidePath(L"x"), SafeFileTemporaryPath(L"x")})
      out.push_back(FileNameUnits(name).substr(1));
    return out;
  }();
  static const std::vector<std::u16string> foldedEndings = [] {
    std::vector<std::u16string> out;
    for (const std::u16string& ending : endings) out.push_back(FoldedFileName(ending) + u'/');
    return out;
  }();
  static const std::vector<TNameParts> journals = [] {
    std::vector<TNameParts> out;
    fs::path journal = ImportJournalFileName;
    for (int level = 0; level <= 4; ++level, journal = SafeFileTemporaryPath(journal)) out.push_back(PartsOf(journal));
    return out;
  }();
  static const std::set<std::u16string, std::less<>> foldedJournals = [] {
    std::set<std::u16string, std::less<>> out;
    for (const TNameParts& journal : journals) out.insert(FoldedPath(journal));
    return out;
  }();
  std::vector<TNameParts> mine, own = journals;
  for (const fs::path& f : files) {
    mine.push_back(PartsOf(f));
    for (const std::u16string& ending : endings) {
      own.push_back(mine.back());
      if (!own.back().empty()) own.back().back() += ending;
    }
  }
  // A short name has a "~": two parts without one are one file only when their
  // folded units are equal, so a file without one meets a name of the import's
  // without one only as that name or below it as a folder: a look-up of each of its
  // folded folders and itself, among the journal's names, and, for one that ends as
  // the import's names do, among the files. Only names with a "~" are weighed one
  // against another (a thousand files against three thousand names of the import's
  // would take seconds). That a file stands where another (and so a name beside
  // that one) needs a folder is the files' own weighing (FirstPathNotApart).
  std::vector<std::u16string> folded;  // each file's, empty for one with a "~"
  std::vector<const TNameParts*> ownWithTilde;
  std::set<std::u16string_view> plainFiles;
  for (const TNameParts& file : mine) folded.push_back(HasTilde(file) ? std::u16string() : FoldedPath(file));
  for (std::size_t i = 0; i < mine.size(); ++i) {
    if (!folded[i].empty()) {
      plainFiles.insert(folded[i]);
    } else {
      for (std::size_t e = 0; e < endings.size(); ++e)
        ownWithTilde.push_back(&own[journals.size() + i * endings.size() + e]);
    }
  }
  for (std::size_t i = 0; i < mine.size(); ++i) {
    const auto meets = [&](const TNameParts* name) { return MayMeet(mine[i], *name); };
    if (folded[i].empty()) {
      if (std::any_of(own.begin(), own.end(), [&](const TNameParts& name) { return meets(&name); })) return i;
      continue;
    }
    const std::u16string_view path = folded[i];
    for (std::size_t at = path.find(u'/'); at != path.npos; at = path.find(u'/', at + 1)) {
      const std::u16string_view upTo = path.substr(0, at + 1);
      if (foldedJournals.contains(upTo)) return i;
      for (const std::u16string& ending : foldedEndings)
        if (upTo.size() > ending.size() && upTo.ends_with(ending) &&
            plainFiles.contains(std::u16string(upTo.substr(0, upTo.size() - ending.size())) + u'/'))
          return i;
    }
    if (std::any_of(ownWithTilde.begin(), ownWithTilde.end(), meets)) return i;
  }
  return std::nullopt;
}

std::string StoreImportJournal(const TImportJournal& journal) {
  const bool marked = !journal.Marks.empty() && journal.Marks.size() == journal.Files.size();
  std::string out(marked ? kHeaderMarks : kHeaderNames);
  out += '\n';
  out += journal.State == TJournalState::jsCommit ? kCommit : kPrepare;
  out += '\n';
  for (std::size_t i = 0; i < journal.Files.size(); ++i) {
    out += kFile;
    if (marked) out += std::to_string(journal.Marks[i].Size) + ' ' + journal.Marks[i].Sha256 + ' ';
    out += Utf8(journal.Files[i]) + '\n';
  }
  for (const fs::path& f : journal.Folders) out += std::string(kFolder) + Utf8(f) + '\n';
  return out;
}

std::optional<TImportJournal> LoadImportJournal(const std::string& bytes) {
  TImportJournal journal;
  bool marked = false;
  std::size_t at = 0, lineNo = 0;
  while (at < bytes.size()) {
    const std::size_t end = bytes.find('\n', at);
    if (end == std::string::npos) return std::nullopt;  // every line ends: a cut file is no journal
    std::string_view line(bytes.data() + at, end - at);
    at = end + 1;
    ++lineNo;
    if (lineNo == 1) {
      if (line == kHeaderMarks)
        marked = true;
      else if (line != kHeaderNames)
        return std::nullopt;
    } else if (lineNo == 2) {
      if (line == kCommit)
        journal.State = TJournalState::jsCommit;
      else if (line != kPrepare)
        return std::nullopt;
    } else if (line.starts_with(kFile) || line.starts_with(kFolder)) {
      const bool file = line.starts_with(kFile);
      line.remove_prefix(file ? kFile.size() : kFolder.size());
      if (file && marked) {
        const auto mark = TakeMark(line);
        if (!mark) return std::nullopt;
        journal.Marks.push_back(*mark);
      }
      const fs::path p = FromUtf8(line);
      // A journal someone edited must not make a start rename files elsewhere.
      if (!StaysInsideFolder(p)) return std::nullopt;
      (file ? journal.Files : journal.Folders).push_back(p);
    } else {
      return std::nullopt;
    }
  }
  // No import writes more files than an archive may hold (and each name is weighed
  // against every other below).
  if (lineNo < 2 || journal.Files.size() > MaxSettingsArchiveFiles) return std::nullopt;
  // One file named twice (or under two names that may be one file) is in no note an
  // import writes; a start that followed it would move the first pass's old copy
  // aside again, over itself.
  if (FirstPathNotApart(journal.Files)) return std::nullopt;
  // Nor does one name a file as the import's own: a start would move the journal,
  // or another file's old copy, aside.
  if (FirstFileNamedAsImportsOwn(journal.Files)) return std::nullopt;
  return journal;
}

bool WriteImportJournal(const fs::path& settingsFolder, const TImportJournal& journal) {
  return WriteWholeFileSafely(settingsFolder / ImportJournalFileName, StoreImportJournal(journal));
}

void RemoveImportJournal(const fs::path& settingsFolder) { RemovePlainFile(settingsFolder / ImportJournalFileName); }

namespace {
// Where each file of the journal stands.
struct TFileState {
  fs::path Target, Temporary, Aside;
};

// The import cannot be finished: it is undone as far as each move can be shown to
// be its own. Nothing is moved onto a file that is not the import's, and nothing
// is deleted that is not shown to be the import's.
TImportSettling UndoUnproven(const fs::path& settingsFolder, const TImportJournal& journal, bool marked) {
  bool unsettled = false;
  TImportSettling settled;
  settled.Outcome = TImportRecovery::irUnproven;
  std::vector<TFileState> files;
  for (std::size_t i = 0; i < journal.Files.size(); ++i) {
    const fs::path target = settingsFolder / journal.Files[i];
    const TFileState f{target, ImportTemporaryPath(target), AsidePath(target)};
    const bool importsInPlace = marked && Holds(f.Target, journal.Marks[i]);
    // The user's file the import had moved aside takes its place again: over the
    // import's own file in one step (so one of the two is always in force), or where
    // the place is free; else it stays beside, named.
    const bool putBack = importsInPlace ? MovePlainFile(f.Aside, f.Target, true) : MoveToFreeName(f.Aside, f.Target);
    TSettledPlace place = TSettledPlace::spUsers;  // put back, or never moved
    if (!putBack && NameTaken(f.Aside)) {
      place = TSettledPlace::spUsersAside;
      unsettled = true;
    } else if (!putBack && importsInPlace) {
      place = TSettledPlace::spImports;  // no file of the user's to take its place
    } else if (!putBack && !NameTaken(f.Target)) {
      place = TSettledPlace::spNone;
    }
    // A new file still beside its target is the import's when it holds what the
    // import wrote: not in force, it goes. Any other stays, named (a link too).
    if (marked && Holds(f.Temporary, journal.Marks[i])) RemovePlainFile(f.Temporary);
    settled.Files.push_back({journal.Files[i], place});
    files.push_back(f);
  }
  for (const TFileState& f : files)
    for (const fs::path* p : {&f.Temporary, &f.Aside})
      if (NameTaken(*p)) settled.Left.push_back(p->lexically_relative(settingsFolder));
  if (unsettled) {
    // Said again at the next start, until the user settles it.
    settled.Left.push_back(ImportJournalFileName);
    Trace(L"an unfinished import could not be undone whole: its note stays");
  } else {
    RemoveImportJournal(settingsFolder);
  }
  return settled;
}
}  // namespace

TImportSettling SettleUnfinishedImport(const fs::path& settingsFolder) {
  const fs::path file = settingsFolder / ImportJournalFileName;
  if (!NameTaken(file)) return {};
  const auto bytes = ReadWholeFile(file, kMaxJournalBytes + 1);
  const auto journal = bytes && bytes->size() <= kMaxJournalBytes ? LoadImportJournal(*bytes) : std::nullopt;
  if (!journal) {
    Trace(L"an import journal that cannot be read is left as it is: " + file.wstring());
    return {TImportRecovery::irUnreadable, {}, {}};
  }
  if (journal->State == TJournalState::jsPrepare) {
    // No file had taken its place yet: the temporaries and new folders go. A folder
    // goes only while it is one of its own and empty; a file of that name, or a link,
    // is the user's.
    for (const fs::path& f : journal->Files) RemovePlainFile(ImportTemporaryPath(settingsFolder / f));
    for (auto it = journal->Folders.rbegin(); it != journal->Folders.rend(); ++it)
      RemoveEmptyFolder(settingsFolder / *it);
    RemoveImportJournal(settingsFolder);
    return {TImportRecovery::irUndone, {}, {}};
  }
  // Every new file was on the disk. Before anything moves, each one is found: still
  // beside its target, or in its place already. A file that is neither (a temporary
  // someone else removed or wrote over, a target changed since) means the import
  // cannot be finished.
  const bool marked = journal->Marks.size() == journal->Files.size() && !journal->Marks.empty();
  std::vector<fs::path> beside;
  bool provable = true;
  for (std::size_t i = 0; i < journal->Files.size() && provable; ++i) {
    const fs::path target = settingsFolder / journal->Files[i];
    const fs::path temporary = ImportTemporaryPath(target);
    const bool waiting = marked ? Holds(temporary, journal->Marks[i]) : IsPlainFile(temporary);
    if (waiting) {
      // Its old file steps aside as it takes the place: a name taken there already
      // is no import's to remove.
      if (NameTaken(target) && NameTaken(AsidePath(target))) provable = false;
      beside.push_back(target);
    } else if (!marked || !Holds(target, journal->Marks[i])) {
      Trace(L"an unfinished import cannot be finished: its new file is not to be found for " + target.wstring());
      provable = false;
    }
  }
  // Each one still beside its target takes its place (the old one stepping aside
  // first, as the import does), whatever step the import, or an earlier recovery,
  // was ended at.
  for (std::size_t i = 0; i < beside.size() && provable; ++i) {
    const fs::path& target = beside[i];
    if (NameTaken(target) && !MoveToFreeName(target, AsidePath(target))) provable = false;
    if (provable && !MovePlainFile(ImportTemporaryPath(target), target, true)) {
      Trace(L"an unfinished import could not put in place " + target.wstring());
      provable = false;
    }
  }
  if (!provable) return UndoUnproven(settingsFolder, *journal, marked);
  // Finished: the old files it replaced go, as the import's end would have removed them.
  for (const fs::path& f : journal->Files) RemovePlainFile(AsidePath(settingsFolder / f));
  RemoveImportJournal(settingsFolder);
  return {TImportRecovery::irFinished, {}, {}};
}

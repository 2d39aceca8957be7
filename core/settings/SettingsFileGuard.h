// Reading the settings files so that nothing the user had is lost. A file that
// exists but cannot be read (a backup or sync program holds it open) is tried
// again for a moment; when it stays unreadable the user is told once and the file
// is left alone by every later save of this run, so defaults never replace it. A
// file that was read damaged keeps its original beside it ("stg.db.bad") before
// the cleaned form is ever written back, and the user is told once where it is.
#pragma once
#include <chrono>
#include <cstddef>
#include <filesystem>
#include <functional>
#include <optional>
#include <set>
#include <string>

#include "core/utils/SafeFile.h"
#include "core/settings/SettingsReporter.h"

// How long a file that exists is tried before it counts as unreadable: a sharing
// violation of a backup program usually passes within a second.
struct TReadRetry {
  int Attempts = 20;
  std::chrono::milliseconds Pause{100};
};

// How a file is looked at (LookAtFile; tests put in one that fails).
using TFileLooker = std::function<TFileLook(const std::filesystem::path&)>;

class TSettingsFileGuard {
 public:
  explicit TSettingsFileGuard(ISettingsReporter& reporter) : reporter_(reporter) {}

  void SetReadRetry(TReadRetry retry) { retry_ = retry; }
  void SetLooker(TFileLooker looker) { looker_ = std::move(looker); }

  // Whether the file is there. A look that failed is not a missing file: it is told
  // once (as a file that cannot be read) and the file is left alone by every later
  // save of this run, so nothing made for a missing file takes its place.
  TFileLook Look(const std::filesystem::path& file);
  // The look alone: nothing told, nothing marked.
  TFileLook LookOnly(const std::filesystem::path& file) const { return looker_(file); }

  // The file's bytes (at most maxBytes); nullopt when it does not exist, cannot be
  // looked at, or stays unreadable. An unreadable file is reported once and left alone from then on
  // (and not tried again). mayWait false: one attempt only, for reads that must
  // not hold up the keys.
  std::optional<std::string> Read(const std::filesystem::path& file, std::size_t maxBytes, bool mayWait = true);

  // The file was read damaged: its original is copied beside it (an equal copy
  // from an earlier start is reused) and the user told once. When no copy can be
  // made the file is left alone instead.
  void Damaged(const std::filesystem::path& file);

  // A file read whole that cannot be taken as it is (and would be lost if
  // written over): told once and left alone from then on.
  void Refused(const std::filesystem::path& file, TFileProblemKind kind);

  // False for a file that must not be written over in this run.
  bool MayWrite(const std::filesystem::path& file) const { return leftAlone_.count(file) == 0; }

 private:
  void reportOnce(const TFileProblem& problem);

  ISettingsReporter& reporter_;
  TReadRetry retry_;
  TFileLooker looker_ = LookAtFile;
  std::set<std::filesystem::path> unreadable_;
  std::set<std::filesystem::path> leftAlone_;
  std::set<std::filesystem::path> reported_;
};

// Where the original of a damaged file is kept: "<name>.bad", or the first of
// "<name>.bad2" .. "<name>.bad9" that is free or already holds the same bytes;
// empty when all are taken by other contents.
std::filesystem::path DamagedCopyPath(const std::filesystem::path& file);

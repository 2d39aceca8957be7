// An import of a settings archive on a thread of its own, so the window that
// asked for it keeps answering however large the archive: the end is told on
// the window's thread. Going away (the program closing) asks the import to stop:
// before its files begin to take their places it undoes what it wrote, after
// that it goes to its end, which the journal makes short (ImportJournal.h).
#pragma once
#include <filesystem>
#include <functional>
#include <memory>

#include "core/settings/SettingsTransfer.h"

class TSettingsImportJob {
 public:
  // done runs on the thread that made the job (the window's), once, with what came of it.
  using TDone = std::function<void(const TTransferResult&)>;
  // The import function, for tests that hold it half-way; none: ImportSettingsArchive.
  using TImport = std::function<TTransferResult(const TTransferControl&)>;

  TSettingsImportJob(std::filesystem::path archive, std::filesystem::path settingsFolder, TDone done,
                     TImport import = {});
  // Asks the import to stop and waits for it; done has run when this returns.
  ~TSettingsImportJob();
  TSettingsImportJob(const TSettingsImportJob&) = delete;
  TSettingsImportJob& operator=(const TSettingsImportJob&) = delete;

  // The import has not told its end yet.
  bool Running() const;
  // As the destructor: stop, wait, done has run.
  void StopAndWait();

 private:
  class TWorker;
  std::unique_ptr<TWorker> worker_;
};

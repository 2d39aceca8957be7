#include "core/settings/SettingsImportJob.h"

#include <atomic>

#include "vcl/Thread.h"
#include "vcl/Trace.h"

namespace fs = std::filesystem;

class TSettingsImportJob::TWorker : public TThread {
 public:
  TWorker(fs::path archive, fs::path folder, TDone done, TImport import)
      : TThread(true), archive_(std::move(archive)), folder_(std::move(folder)), done_(std::move(done)),
        import_(std::move(import)) {
    // A job stopped before its thread ran imported nothing.
    result_.Error = TTransferError::teStopped;
    // On the window's thread, after the import: what came of it, once.
    OnTerminate = [this](TObject*) {
      told_ = true;
      if (done_) done_(result_);
    };
  }

  bool Told() const { return told_; }

 protected:
  void Execute() override {
    TTransferControl control;
    control.StopRequested = [this] { return Terminated(); };
    try {
      result_ = import_ ? import_(control)
                        : ImportSettingsArchive(archive_, folder_, SystemArchivePathCodec(), IsAcceptableSettingsFile,
                                                control);
    } catch (...) {
      // Out of memory on a large archive: the replacement undid itself on the way out.
      TraceCurrentException(L"settings import");
      result_ = {};
      result_.Error = TTransferError::teUnreadable;
      result_.Problem = archive_;
    }
  }

 private:
  fs::path archive_, folder_;
  TDone done_;
  TImport import_;
  TTransferResult result_;
  std::atomic<bool> told_{false};
};

TSettingsImportJob::TSettingsImportJob(fs::path archive, fs::path settingsFolder, TDone done, TImport import)
    : worker_(std::make_unique<TWorker>(std::move(archive), std::move(settingsFolder), std::move(done),
                                        std::move(import))) {
  worker_->Resume();
}

TSettingsImportJob::~TSettingsImportJob() { StopAndWait(); }

bool TSettingsImportJob::Running() const { return !worker_->Told(); }

void TSettingsImportJob::StopAndWait() {
  if (worker_->Told()) return;
  worker_->Terminate();
  // Runs the queued end (done) on this thread meanwhile.
  worker_->WaitFor();
}

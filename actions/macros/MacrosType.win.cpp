// How the program makes the quick-macro type: its page, and its executor over the
// one macro recorder of the run, owned by the main window.
#include "actions/ActionServices.h"
#include "actions/macros/MacrosAction.h"
#include "actions/macros/MacrosFrame.h"
#include "services/MacroRecorder.h"
#include "vcl/Controls.h"
#include "vcl/Thread.h"
#include "vcl/Trace.h"

#include <atomic>
#include <functional>
#include <vector>

namespace {

// Reads a macro file on a thread of its own; what it read goes to done on the
// thread that made the reader (the window's), once.
class TPlaybackReader final : public TThread {
 public:
  using TDone = std::function<void(std::vector<TMacroEvent>)>;
  TPlaybackReader(std::filesystem::path file, TDone done)
      : TThread(true), file_(std::move(file)), done_(std::move(done)) {
    OnTerminate = [this](TObject*) {
      told_ = true;
      done_(std::move(events_));
    };
    Resume();
  }
  bool Told() const { return told_; }

 protected:
  void Execute() override {
    try {
      events_ = TMacroRecorder::ReadPlaybackFile(file_.wstring());
    } catch (...) {
      // Malformed, or larger than any recording: nothing is played.
      TraceCurrentException(L"the macro file " + file_.wstring());
    }
  }

 private:
  std::filesystem::path file_;
  TDone done_;
  std::vector<TMacroEvent> events_;
  std::atomic<bool> told_{false};
};

// The recorder lives with its owner form; this learns when that form frees it
// (the main window goes before the program's executors).
class TQuickRecorder final : public TComponent, public IQuickMacroRecorder {
 public:
  explicit TQuickRecorder(std::uintptr_t mainWindow) : TComponent(nullptr) {
    TCustomForm* owner = dynamic_cast<TCustomForm*>(FindControl(reinterpret_cast<HWND>(mainWindow)));
    if (!owner) {
      // No main window (a program of tests): a form of its own, never shown.
      ownForm_ = std::make_unique<TForm>(nullptr);
      owner = ownForm_.get();
    }
    recorder_ = new TMacroRecorder(owner);  // owned by the form
    recorder_->FreeNotification(this);
  }
  ~TQuickRecorder() override {
    goingAway_ = true;
    reader_.reset();  // waits for a read under way, which then plays nothing
    if (recorder_) recorder_->RemoveFreeNotification(this);
    ownForm_.reset();
  }

  bool Recording() const override { return recorder_ && recorder_->Recording(); }
  void StartRecording(const std::filesystem::path& file, bool moves) override {
    if (!recorder_) return;
    recorder_->SetFileName(file.wstring());
    recorder_->Options = moves ? TRecordOptions{roMouseMove, roMouseRelative} : TRecordOptions{};
    recorder_->StartRecording();
  }
  void StopRecording() override {
    if (recorder_) recorder_->StopRecording();
  }
  // The file is read beside the window (it may be a few megabytes) and played from
  // the window's thread, which holds the journal hook; a key pressed meanwhile is
  // answered at once, and a play pressed meanwhile does nothing more.
  void StartPlayback(const std::filesystem::path& file, bool withDelays) override {
    if (!recorder_ || (reader_ && !reader_->Told())) return;
    reader_ = std::make_unique<TPlaybackReader>(file, [this, file, withDelays](std::vector<TMacroEvent> events) {
      if (goingAway_ || !recorder_) return;
      recorder_->SetFileName(file.wstring());
      recorder_->PlaybackSpeed = withDelays ? pbNormal : pbFast;
      recorder_->StartPlayback(std::move(events));
    });
  }

 protected:
  void Notification(TComponent* AComponent, TOperation Operation) override {
    TComponent::Notification(AComponent, Operation);
    if (Operation == opRemove && AComponent == recorder_) recorder_ = nullptr;
  }

 private:
  std::unique_ptr<TForm> ownForm_;
  TMacroRecorder* recorder_ = nullptr;  // owned by its form
  std::unique_ptr<TPlaybackReader> reader_;
  bool goingAway_ = false;
};

}  // namespace

TActionFrame* MakeMacrosFrame(TComponent* owner) { return CreateFrame<TFrameMacros>(owner); }

std::unique_ptr<IActionExecutor> MakeQuickMacrosExecutor(const TActionServices& services) {
  const std::uintptr_t mainWindow = services.MainWindow;
  return std::make_unique<TQuickMacrosExecutor>([mainWindow] { return std::make_unique<TQuickRecorder>(mainWindow); },
                                                services.SettingsFolder);
}

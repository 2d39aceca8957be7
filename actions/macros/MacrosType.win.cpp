// How the program makes the quick-macro type: its page, and its executor over the
// one macro recorder of the run, owned by the main window.
#include "actions/ActionServices.h"
#include "actions/FailureNotices.h"
#include "actions/macros/MacrosAction.h"
#include "actions/macros/MacrosFrame.h"
#include "services/MacroRecorder.h"
#include "vcl/Controls.h"
#include "vcl/Thread.h"
#include "vcl/Trace.h"

#include <atomic>
#include <functional>
#include <vector>

namespace Actions {

namespace {

// Reads a macro file on a thread of its own; what it read goes to done on the
// thread that made the reader (the window's), once, with whether the file was
// refused.
class TPlaybackReader final : public TThread {
 public:
  using TDone = std::function<void(std::vector<TMacroEvent>, bool refused)>;
  TPlaybackReader(std::filesystem::path file, TDone done)
      : TThread(true), file_(std::move(file)), done_(std::move(done)) {
    OnTerminate = [this](TObject*) {
      told_ = true;
      done_(std::move(events_), refused_);
    };
    Resume();
  }
  bool Told() const { return told_; }

 protected:
  void Execute() override {
    try {
      events_ = TMacroRecorder::ReadPlaybackFile(file_.wstring());
    } catch (...) {
      // Malformed, or larger than any recording: nothing is played, and the user
      // is told (the trace keeps the reason).
      TraceCurrentException(L"the macro file " + file_.wstring());
      refused_ = true;
    }
  }

 private:
  std::filesystem::path file_;
  TDone done_;
  std::vector<TMacroEvent> events_;
  bool refused_ = false;  // written by the reader before it ends, read after
  std::atomic<bool> told_{false};
};

// The recorder lives with its owner form; this learns when that form frees it
// (the main window goes before the program's executors).
class TQuickRecorder final : public TComponent, public IQuickMacroRecorder {
 public:
  TQuickRecorder(std::uintptr_t mainWindow, const ITexts* texts, std::function<bool()> fullScreen)
      : TComponent(nullptr), failures_(texts, std::move(fullScreen)) {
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
    reader_ = std::make_unique<TPlaybackReader>(file, [this, file, withDelays](std::vector<TMacroEvent> events,
                                                                                bool refused) {
      if (goingAway_) return;
      if (refused) tell_({L"MacroRefused", L"The macro file could not be played:", file.wstring()});
      if (!recorder_) return;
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
  TFailureNotices failures_;
  TFailureNotices::TTeller tell_ = failures_.Teller();
  std::unique_ptr<TPlaybackReader> reader_;
  bool goingAway_ = false;
};

}  // namespace

TActionFrame* MakeMacrosFrame(TComponent* owner) { return CreateFrame<TMacrosFrame>(owner); }

std::unique_ptr<IActionExecutor> MakeQuickMacrosExecutor(const TActionServices& services) {
  return std::make_unique<TQuickMacrosExecutor>(
      [mainWindow = services.MainWindow, texts = services.Texts, fullScreen = services.FullScreen] {
        return std::make_unique<TQuickRecorder>(mainWindow, texts, fullScreen);
      },
      services.SettingsFolder);
}

}  // namespace Actions

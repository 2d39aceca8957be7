// How the program makes the quick-macro type: its page, and its executor over the
// one macro recorder of the run, owned by the main window.
#include "actions/ActionServices.h"
#include "actions/MacrosAction.h"
#include "actions/MacrosFrame.h"
#include "services/MacroRecorder.h"
#include "vcl/Controls.h"

namespace {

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
  void StartPlayback(const std::filesystem::path& file, bool withDelays) override {
    if (!recorder_) return;
    recorder_->SetFileName(file.wstring());
    recorder_->PlaybackSpeed = withDelays ? pbNormal : pbFast;
    recorder_->StartPlayback();
  }

 protected:
  void Notification(TComponent* AComponent, TOperation Operation) override {
    TComponent::Notification(AComponent, Operation);
    if (Operation == opRemove && AComponent == recorder_) recorder_ = nullptr;
  }

 private:
  std::unique_ptr<TForm> ownForm_;
  TMacroRecorder* recorder_ = nullptr;  // owned by its form
};

}  // namespace

TActionFrame* MakeMacrosFrame(TComponent* owner) { return CreateFrame<TFrameMacros>(owner); }

std::unique_ptr<IActionExecutor> MakeQuickMacrosExecutor(const TActionServices& services) {
  const std::uintptr_t mainWindow = services.MainWindow;
  return std::make_unique<TQuickMacrosExecutor>([mainWindow] { return std::make_unique<TQuickRecorder>(mainWindow); },
                                                services.SettingsFolder);
}

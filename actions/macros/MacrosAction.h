// The executor of the quick-macro family (codes 141, 142): one key records the
// user's keys (and mouse moves, when asked) into "macros\quick.mcr" of the
// settings folder and stops the recording on its next press; another plays the
// file back. The recording and the playback run through the system's journal
// hooks, so Execute returns at once.
//
// Whether a recording runs is the recorder's own state: a recording that ended by
// itself (Ctrl+Break, the system's cancellation) leaves nothing behind, and the
// next record press starts a new one.
#pragma once
#include "actions/ActionExecutors.h"
#include "actions/macros/MacrosCommand.h"

#include <filesystem>
#include <functional>
#include <memory>

// What the executor asks of the macro recorder (services/MacroRecorder.h on the
// program's side; tests record).
class IQuickMacroRecorder {
 public:
  virtual ~IQuickMacroRecorder() = default;
  virtual bool Recording() const = 0;
  // Into file; with moves the mouse's moves too, positions relative to the window
  // in front. Playing uses what the last recording chose.
  virtual void StartRecording(const std::filesystem::path& file, bool moves) = 0;
  // Ends the recording and writes its file.
  virtual void StopRecording() = 0;
  virtual void StartPlayback(const std::filesystem::path& file, bool withDelays) = 0;
};

class TQuickMacrosExecutor : public IActionExecutor {
 public:
  using TRecorderMaker = std::function<std::unique_ptr<IQuickMacroRecorder>()>;
  // makeRecorder runs on the first press that needs the recorder, which is then
  // kept for the run; settingsFolder is read at each press (the folder can move).
  TQuickMacrosExecutor(TRecorderMaker makeRecorder, std::function<std::filesystem::path()> settingsFolder)
      : makeRecorder_(std::move(makeRecorder)), settingsFolder_(std::move(settingsFolder)) {}

  void Execute(int subCode, int held, TActionContext& context) override;

  static std::filesystem::path MacroFile(const std::filesystem::path& settingsFolder) {
    return settingsFolder / "macros" / "quick.mcr";
  }

 private:
  IQuickMacroRecorder& recorder();

  TRecorderMaker makeRecorder_;
  std::function<std::filesystem::path()> settingsFolder_;
  std::unique_ptr<IQuickMacroRecorder> recorder_;
};

#include "actions/macros/MacrosAction.h"

#include <system_error>

IQuickMacroRecorder& TQuickMacrosExecutor::recorder() {
  if (!recorder_) recorder_ = makeRecorder_();
  return *recorder_;
}

void TQuickMacrosExecutor::Execute(int subCode, int, TActionContext& context) {
  const TMacroParams p = ReadMacroParams(context.Params);
  const std::filesystem::path file = MacroFile(settingsFolder_());
  switch (static_cast<TMacrosCode>(subCode)) {
    case TMacrosCode::Record: {
      IQuickMacroRecorder& r = recorder();
      if (r.Recording()) {
        r.StopRecording();
        return;
      }
      // The start-up makes the folder; a settings folder moved since may lack it,
      // and the recording would be lost when its file cannot be written.
      std::error_code ec;
      std::filesystem::create_directories(file.parent_path(), ec);
      r.StartRecording(file, p.RecordMoves);
      return;
    }
    case TMacrosCode::Play: {
      // A recording still running is ended and saved first, so the press plays
      // what was just recorded.
      if (recorder_ && recorder_->Recording()) recorder_->StopRecording();
      std::error_code ec;
      if (!std::filesystem::exists(file, ec)) return;
      recorder().StartPlayback(file, p.WithDelays);
      return;
    }
  }
}

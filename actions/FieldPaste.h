// The field-by-field paste of the other-tools type: pieces of text pasted one after the
// other into the program in front, with the user's clipboard borrowed meanwhile
// and put back on every way out.
//
// A licence key "AAAAA-BBBBB-..." goes into the fields of a dialog: each piece is
// put into the clipboard and pasted with Ctrl+V; a quarter of a second later, when
// the focus did not move by itself (a field that jumps on when full), Tab moves it;
// when even Tab moves nothing the paste stops there. The waits are timer steps on
// the program's clock, after the hook's answer: the keyboard is never held.
#pragma once
#include <memory>
#include <string>
#include <vector>

#include "vcl/Clipboard.h"
#include "vcl/Timer.h"

class TFieldPasteRun {
 public:
  // The wait after each key the target needs to take it.
  static constexpr unsigned StepMs = 250;

  // pieces: what to paste, in order; tabs: step on to the next field between them.
  // Nothing runs when a piece list is empty.
  TFieldPasteRun(std::vector<std::wstring> pieces, bool tabs);
  // Gives the clipboard back when the run is cut short.
  ~TFieldPasteRun();
  TFieldPasteRun(const TFieldPasteRun&) = delete;
  TFieldPasteRun& operator=(const TFieldPasteRun&) = delete;

  // Keeps the clipboard and pastes the first piece; false when nothing could start
  // (no pieces, or a clipboard that stayed busy).
  bool Start();
  bool Running() const { return running_; }

 private:
  enum class TPhase { AfterPaste, AfterTab };
  void pasteCurrent();
  void step(TObject*);
  void nextPiece();
  void finish();

  std::vector<std::wstring> pieces_;
  bool tabs_;
  std::size_t current_ = 0;
  TPhase phase_ = TPhase::AfterPaste;
  HWND focus_ = nullptr;
  TClipboardSnapshot kept_;
  std::unique_ptr<TTimer> timer_;
  bool running_ = false;
};

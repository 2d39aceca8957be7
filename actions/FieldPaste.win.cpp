#include "actions/FieldPaste.h"

#include "actions/FocusedWindow.h"
#include "actions/KeySender.h"
#include "actions/othertools/OtherToolsCommand.h"
#include "vcl/Trace.h"

namespace {
constexpr std::uint8_t Tab = 9;  // VK_TAB
}

TFieldPasteRun::TFieldPasteRun(std::vector<std::wstring> pieces, bool tabs)
    : pieces_(std::move(pieces)), tabs_(tabs), timer_(std::make_unique<TTimer>(nullptr)) {
  timer_->SetEnabled(false);
  timer_->SetInterval(StepMs);
  timer_->OnTimer = [this](TObject* sender) { step(sender); };
}

TFieldPasteRun::~TFieldPasteRun() {
  timer_->SetEnabled(false);
  if (running_) kept_.Restore();
}

bool TFieldPasteRun::Start() {
  if (pieces_.empty() || running_) return false;
  if (!kept_.Take()) return false;
  running_ = true;
  current_ = 0;
  focus_ = FocusedWindow();
  pasteCurrent();
  return true;
}

void TFieldPasteRun::pasteCurrent() {
  if (!WriteClipboardText(pieces_[current_])) {
    Trace(L"the field-by-field paste stopped: the clipboard took no text");
    finish();
    return;
  }
  SendKeyStrokes(ClipboardChordOf(static_cast<int>(TOtherToolsCode::Paste)));
  phase_ = TPhase::AfterPaste;
  timer_->SetEnabled(true);
}

void TFieldPasteRun::step(TObject*) {
  timer_->SetEnabled(false);
  const HWND now = FocusedWindow();
  if (phase_ == TPhase::AfterPaste) {
    if (!tabs_) return finish();
    if (now != focus_) {
      // The field moved on by itself once full.
      focus_ = now;
      return nextPiece();
    }
    SendKeyStrokes(KeyPress(Tab, false));
    phase_ = TPhase::AfterTab;
    timer_->SetEnabled(true);
    return;
  }
  // Tab moved nothing: there is no next field to fill.
  if (now == focus_) return finish();
  focus_ = now;
  nextPiece();
}

void TFieldPasteRun::nextPiece() {
  if (++current_ >= pieces_.size()) return finish();
  pasteCurrent();
}

void TFieldPasteRun::finish() {
  timer_->SetEnabled(false);
  if (!running_) return;
  running_ = false;
  if (!kept_.Restore()) Trace(L"the field-by-field paste could not give the clipboard back");
}

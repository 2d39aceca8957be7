#include "actions/SpecialPaste.h"

#include "actions/FocusedWindow.h"
#include "actions/KeySender.h"
#include "actions/OtherToolsCommand.h"
#include "vcl/Trace.h"

namespace {
constexpr std::uint8_t Tab = 9;  // VK_TAB
}

TSpecialPasteRun::TSpecialPasteRun(std::vector<std::wstring> pieces, bool tabs)
    : pieces_(std::move(pieces)), tabs_(tabs), timer_(std::make_unique<TTimer>(nullptr)) {
  timer_->SetEnabled(false);
  timer_->SetInterval(StepMs);
  timer_->OnTimer = [this](TObject* sender) { step(sender); };
}

TSpecialPasteRun::~TSpecialPasteRun() {
  timer_->SetEnabled(false);
  if (running_) kept_.Restore();
}

bool TSpecialPasteRun::Start() {
  if (pieces_.empty() || running_) return false;
  if (!kept_.Take()) return false;
  running_ = true;
  current_ = 0;
  focus_ = FocusedWindow();
  pasteCurrent();
  return true;
}

void TSpecialPasteRun::pasteCurrent() {
  if (!WriteClipboardText(pieces_[current_])) {
    Trace(L"the special paste stopped: the clipboard took no text");
    finish();
    return;
  }
  SendKeyStrokes(ClipboardChordOf(static_cast<int>(TOtherToolsCode::Paste)));
  phase_ = TPhase::AfterPaste;
  timer_->SetEnabled(true);
}

void TSpecialPasteRun::step(TObject*) {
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

void TSpecialPasteRun::nextPiece() {
  if (++current_ >= pieces_.size()) return finish();
  pasteCurrent();
}

void TSpecialPasteRun::finish() {
  timer_->SetEnabled(false);
  if (!running_) return;
  running_ = false;
  if (!kept_.Restore()) Trace(L"the special paste could not give the clipboard back");
}

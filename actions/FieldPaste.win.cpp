#include "actions/FieldPaste.h"

#include "actions/FocusedWindow.h"
#include "actions/KeySender.h"
#include "actions/othertools/OtherToolsCommand.h"
#include "vcl/Clock.h"
#include "vcl/Trace.h"

namespace {
constexpr std::uint8_t Tab = 9;  // VK_TAB
}

TFieldPasteRun::TFieldPasteRun() : timer_(std::make_unique<TTimer>(nullptr)) {
  timer_->SetEnabled(false);
  timer_->OnTimer = [this](TObject* sender) { step(sender); };
}

TFieldPasteRun::~TFieldPasteRun() {
  timer_->SetEnabled(false);
  waiting_.clear();
  if (running_ && !offer_.Replaced()) kept_.Restore();
}

void TFieldPasteRun::Add(std::vector<std::wstring> pieces, bool tabs) {
  if (pieces.empty()) return;
  waiting_.push_back({std::move(pieces), tabs});
  startNext();
}

void TFieldPasteRun::startNext() {
  while (!running_ && !waiting_.empty()) {
    paste_ = std::move(waiting_.front());
    waiting_.pop_front();
    if (!kept_.Take()) {
      Trace(L"a paste pasted nothing: the clipboard stayed busy");
      continue;
    }
    running_ = true;
    current_ = 0;
    focus_ = FocusedWindow();
    pasteCurrent();
  }
}

void TFieldPasteRun::wait(TPhase phase, unsigned ms) {
  phase_ = phase;
  timer_->SetEnabled(false);
  timer_->SetInterval(ms);
  timer_->SetEnabled(true);
}

void TFieldPasteRun::pasteCurrent() {
  if (!offer_.Offer(paste_.Pieces[current_])) {
    Trace(L"a paste stopped: the clipboard took no text");
    return finish();
  }
  SendKeyStrokes(ClipboardChordOf(static_cast<int>(TOtherToolsCode::Paste)));
  pastedAt_ = ClockNowMs();
  wait(TPhase::WaitTaken, PollMs);
}

void TFieldPasteRun::step(TObject*) {
  timer_->SetEnabled(false);
  if (phase_ == TPhase::AfterTab) {
    const HWND now = FocusedWindow();
    // Tab moved nothing: there is no next field to fill.
    if (now == focus_) return finish();
    focus_ = now;
    return nextPiece();
  }
  // The user (or a program) copied something anew: that stays in the clipboard.
  if (offer_.Replaced()) return finish(false);
  const std::uint64_t since = ClockNowMs() - pastedAt_;
  if (!offer_.Taken()) {
    if (since < TakeBoundMs) return wait(TPhase::WaitTaken, PollMs);
    Trace(L"a paste stopped: the program in front took no text");
    return finish();
  }
  if (!paste_.Tabs) return finish();
  // The field has its moment to hand the focus on by itself.
  if (since < StepMs) return wait(TPhase::WaitTaken, PollMs);
  afterPaste();
}

void TFieldPasteRun::afterPaste() {
  const HWND now = FocusedWindow();
  if (now != focus_) {
    // The field moved on by itself once full.
    focus_ = now;
    return nextPiece();
  }
  SendKeyStrokes(KeyPress(Tab, false));
  wait(TPhase::AfterTab, StepMs);
}

void TFieldPasteRun::nextPiece() {
  if (++current_ >= paste_.Pieces.size()) return finish();
  pasteCurrent();
}

void TFieldPasteRun::finish(bool giveBack) {
  timer_->SetEnabled(false);
  if (!running_) return;
  running_ = false;
  if (giveBack && !kept_.Restore()) Trace(L"a paste could not give the clipboard back");
  startNext();
}

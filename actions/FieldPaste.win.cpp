#include "actions/FieldPaste.h"

#include "actions/FocusedWindow.h"
#include "actions/KeySender.h"
#include "actions/othertools/OtherToolsCommand.h"
#include "vcl/Clock.h"
#include "vcl/Trace.h"

namespace {
constexpr std::uint8_t Tab = 9;  // VK_TAB
}

TFieldPasteRun::TFieldPasteRun(TFailureNotices::TTeller tell)
    : timer_(std::make_unique<TTimer>(nullptr)), tell_(std::move(tell)) {
  timer_->SetEnabled(false);
  timer_->OnTimer = [this](TObject* sender) { step(sender); };
}

TFieldPasteRun::~TFieldPasteRun() {
  timer_->SetEnabled(false);
  waiting_.clear();
  kept_.GiveUp();
  // One last try: the program is going and can wait for nothing.
  if (running_ && !offer_.Replaced()) kept_.Restore(offer_.Window());
  offer_.Withdraw();
}

bool TFieldPasteRun::End(TEnded ended) {
  waiting_.clear();
  if (running_) {
    switch (phase_) {
      case TPhase::Keeping:
        // Nothing was lent yet: the reading is given up, and its owner keeps the clipboard.
        kept_.GiveUp();
        done();
        break;
      case TPhase::WaitTaken:
      case TPhase::AfterTab: finish(); break;
      case TPhase::Offering:
        // Nothing was kept (its owner hung while asked, the user told): there is
        // nothing to give back, and the offer, waiting on that owner, is given up.
        // It is made late, if ever, and hands out nothing once the window is gone.
        if (!kept_.Taken()) {
          offer_.Withdraw();
          done();
        }
        // Else the offer's end (offered, or its bound) gives the clipboard back.
        break;
      // The tries to give it back go on by themselves.
      case TPhase::GivingBack: break;
    }
  }
  if (!running_) return false;
  ended_ = std::move(ended);
  return true;
}

void TFieldPasteRun::Add(std::vector<std::wstring> pieces, bool tabs) {
  if (pieces.empty()) return;
  waiting_.push_back({std::move(pieces), tabs, nullptr});
  startNext();
}

void TFieldPasteRun::AddOfClipboardText(TPiecesOfText pieces, bool tabs) {
  if (!pieces) return;
  waiting_.push_back({{}, tabs, std::move(pieces)});
  startNext();
}

void TFieldPasteRun::startNext() {
  if (running_ || waiting_.empty()) return;
  paste_ = std::move(waiting_.front());
  waiting_.pop_front();
  running_ = true;
  current_ = 0;
  focus_ = FocusedWindow();
  // The bound first: the reading may end before Take returns.
  wait(TPhase::Keeping, KeepBoundMs);
  kept_.Take([this] { kept(); });
}

void TFieldPasteRun::kept() {
  timer_->SetEnabled(false);
  if (!kept_.Taken()) {
    Trace(L"a paste pasted nothing: the clipboard stayed busy");
    return done();
  }
  if (paste_.OfText) {
    // Without text in the clipboard there is nothing to type, and the pictures or
    // files it holds stay where they are.
    const auto text = kept_.Text();
    paste_.Pieces = text ? paste_.OfText(*text) : std::vector<std::wstring>();
    if (paste_.Pieces.empty()) return done();
  }
  pasteCurrent();
}

void TFieldPasteRun::wait(TPhase phase, unsigned ms) {
  phase_ = phase;
  timer_->SetEnabled(false);
  timer_->SetInterval(ms);
  timer_->SetEnabled(true);
}

void TFieldPasteRun::pasteCurrent() {
  wait(TPhase::Offering, OfferBoundMs);
  offer_.Offer(paste_.Pieces[current_], [this] { offered(); });
}

void TFieldPasteRun::offered() {
  timer_->SetEnabled(false);
  if (!offer_.Offered()) {
    Trace(L"a paste stopped: the clipboard took no text");
    return finish();
  }
  // The program is ending: no more keys for the program in front.
  if (ended_) return finish();
  SendKeyStrokes(Actions::ClipboardChordOf(static_cast<int>(Actions::TOtherToolsCode::Paste)));
  pastedAt_ = ClockNowMs();
  wait(TPhase::WaitTaken, PollMs);
}

void TFieldPasteRun::step(TObject*) {
  timer_->SetEnabled(false);
  switch (phase_) {
    case TPhase::Keeping:
      // Its owner does not hand over what the user copied: the paste goes on without
      // it, unless what it pastes was to come from there.
      Trace(L"the clipboard's owner did not answer; what it held was not kept");
      kept_.GiveUp();
      if (paste_.OfText) return done();
      tellNotKept();
      return pasteCurrent();
    case TPhase::Offering:
      offer_.Withdraw();
      Trace(L"a paste stopped: the clipboard took no text in time");
      return finish();
    case TPhase::GivingBack: return giveBack();
    case TPhase::AfterTab: {
      const HWND now = FocusedWindow();
      // Tab moved nothing: there is no next field to fill.
      if (now == focus_) return finish();
      focus_ = now;
      return nextPiece();
    }
    case TPhase::WaitTaken: break;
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

void TFieldPasteRun::finish(bool giveBackNow) {
  timer_->SetEnabled(false);
  if (!running_) return;
  if (!giveBackNow || !kept_.Taken()) return done();
  givingBackSince_ = ClockNowMs();
  giveBack();
}

// The program that took the text may hold the clipboard open a while: tried again
// on the timer, never waited for here, until a copy made meanwhile settles it.
void TFieldPasteRun::giveBack() {
  switch (kept_.Restore(offer_.Window())) {
    case TClipboardSnapshot::TPutBack::Busy:
      if (ClockNowMs() - givingBackSince_ < GiveBackBoundMs) return wait(TPhase::GivingBack, PollMs);
      Trace(L"a paste could not give the clipboard back");
      tellNotKept();
      return done(true);
    case TClipboardSnapshot::TPutBack::Done:
    case TClipboardSnapshot::TPutBack::Replaced:
    case TClipboardSnapshot::TPutBack::NothingKept: return done();
  }
}

void TFieldPasteRun::done(bool clipboardLost) {
  timer_->SetEnabled(false);
  running_ = false;
  // The program waits to end: nothing more starts (a paste asked for meanwhile waits).
  if (const auto ended = std::move(ended_)) {
    ended_ = nullptr;
    return ended(clipboardLost);
  }
  startNext();
}

void TFieldPasteRun::tellNotKept() {
  if (tell_) tell_({L"ClipboardNotKept", L"The clipboard could not be kept: what was copied before the paste is gone.", L""});
}

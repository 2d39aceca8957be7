#include "core/mainwindow/CloseSequence.h"

#include "core/settings/SettingsClose.h"
#include "vcl/Clock.h"

namespace {
bool PageClosesFirst(int page) { return page == ProfileManagerPage || page == HistoryPage; }
}  // namespace

bool TCloseSequence::CloseRequested() {
  switch (state_) {
    case TState::FirstStartEnded: return false;  // the start ends by itself
    case TState::Waiting:
    case TState::Telling: closeAsked_ = true; return false;
    case TState::Closing:
    case TState::Closed: return close();
    case TState::Open:
    case TState::AskedWhileLoading: break;
  }
  switch (DecideClose(steps_.SettingsLoading() ? 1 : 0, steps_.CurrentPage(), exitAsked_ || steps_.PastesUnderWay())) {
    case TCloseDecision::Refuse:
      state_ = steps_.EndFirstStart() ? TState::FirstStartEnded : TState::AskedWhileLoading;
      return false;
    case TCloseDecision::ClosePageOnly: steps_.ClosePage(); return false;
    case TCloseDecision::Proceed: break;
  }
  closeAsked_ = true;
  return begin() && close();
}

bool TCloseSequence::SessionEndQueried() {
  switch (state_) {
    case TState::FirstStartEnded:
    case TState::Closed: return true;
    case TState::Waiting:
    case TState::Telling:
    case TState::Closing: break;
    case TState::Open:
    case TState::AskedWhileLoading:
      // Nothing the user changed is in the settings yet: there is nothing to save,
      // and a first start ends at its chooser.
      if (steps_.SettingsLoading()) {
        if (steps_.EndFirstStart()) state_ = TState::FirstStartEnded;
        return true;
      }
      begin();
      break;
  }
  steps_.HandleMessagesWhile([this] { return state_ == TState::Waiting; });
  if (PageClosesFirst(steps_.CurrentPage())) steps_.ClosePage();
  steps_.Save();
  return true;
}

bool TCloseSequence::begin() {
  steps_.FinishWork();
  if (!steps_.EndPastes()) return true;
  state_ = TState::Waiting;
  return false;
}

void TCloseSequence::PastesEnded(bool clipboardLost) {
  if (state_ != TState::Waiting) return;
  if (!closeAsked_) {
    // Only the end of the session waited: it is answered, and a cancelled log-off
    // leaves the program as it was.
    state_ = TState::Open;
    return;
  }
  if (!clipboardLost) return toClosing();
  state_ = TState::Telling;
  tellingSince_ = ClockNowMs();
  steps_.WatchNotice(true);
}

void TCloseSequence::NoticeTick() {
  if (state_ != TState::Telling) return;
  if (steps_.NoticeShowing() && ClockNowMs() - tellingSince_ < TellBoundMs) return;
  steps_.WatchNotice(false);
  toClosing();
}

void TCloseSequence::LoadingEnded() {
  if (state_ != TState::AskedWhileLoading || steps_.SettingsLoading()) return;
  state_ = TState::Open;
  steps_.CloseAgain();
}

void TCloseSequence::toClosing() {
  state_ = TState::Closing;
  steps_.CloseAgain();
}

bool TCloseSequence::close() {
  if (state_ == TState::Closed) return true;
  if (PageClosesFirst(steps_.CurrentPage())) steps_.ClosePage();
  steps_.Save();
  state_ = TState::Closed;
  return true;
}

// The main window's close as one sequence: a close and the end of the session, in
// either order, join one another and wait for the pastes to give the clipboard
// back; a close whose clipboard could not be given back ends once the notice is
// gone; the page that a close only closes does so only while nothing runs.
#include <gtest/gtest.h>

#include <functional>
#include <ostream>
#include <string>
#include <vector>

#include "core/mainwindow/CloseSequence.h"
#include "core/settings/SettingsClose.h"
#include "vcl/Clock.h"

// The state by its name in a failure's output.
void PrintTo(TCloseSequence::TState state, std::ostream* out) {
  static const char* const names[] = {"Open",    "AskedWhileLoading", "FirstStartEnded", "Waiting",
                                      "Telling", "Closing",           "Closed"};
  *out << names[static_cast<int>(state)];
}

namespace {

using TState = TCloseSequence::TState;

// The window, as the sequence sees it: what it was asked to do, in order.
struct TSteps final : ICloseSteps {
  bool loading = false;
  bool chooserOpen = false;
  int page = 0;
  bool pastesUnderWay = false;
  bool noticeShowing = false;
  bool watching = false;
  // Runs once per message the loop handles while the end of the session waits.
  std::function<void()> messages;
  std::vector<std::string> done;

  bool SettingsLoading() const override { return loading; }
  int CurrentPage() const override { return page; }
  void ClosePage() override {
    page = 0;
    done.push_back("close page");
  }
  bool EndFirstStart() override {
    if (chooserOpen) done.push_back("end first start");
    return chooserOpen;
  }
  void FinishWork() override { done.push_back("finish work"); }
  bool PastesUnderWay() const override { return pastesUnderWay; }
  bool EndPastes() override {
    done.push_back("end pastes");
    return pastesUnderWay;
  }
  void Save() override { done.push_back("save"); }
  void CloseAgain() override { done.push_back("close again"); }
  void WatchNotice(bool on) override { watching = on; }
  bool NoticeShowing() const override { return noticeShowing; }
  void HandleMessagesWhile(const std::function<bool()>& waiting) override {
    done.push_back("wait");
    for (int i = 0; waiting() && i < 100; ++i)
      if (messages) messages();
    if (waiting()) done.push_back("still waiting");
  }
  std::vector<std::string> Take() { return std::exchange(done, {}); }
};

using TDone = std::vector<std::string>;

TEST(CloseSequence, ACloseWithNothingUnderWaySavesAndCloses) {
  TSteps steps;
  TCloseSequence close(steps);
  EXPECT_TRUE(close.CloseRequested());
  EXPECT_EQ(steps.Take(), (TDone{"finish work", "end pastes", "save"}));
  EXPECT_EQ(close.State(), TState::Closed);
}

// Nothing runs: the profile manager or the history page only closes, and nothing
// is saved; the next close goes on.
TEST(CloseSequence, TheProfileOrHistoryPageOnlyClosesWhileNothingRuns) {
  for (const int page : {ProfileManagerPage, HistoryPage}) {
    TSteps steps;
    TCloseSequence close(steps);
    steps.page = page;
    EXPECT_FALSE(close.CloseRequested());
    EXPECT_EQ(steps.Take(), TDone{"close page"});
    EXPECT_EQ(close.State(), TState::Open);
    EXPECT_TRUE(close.CloseRequested());
  }
}

// The Exit, and a close while a paste borrows the clipboard, end the program
// whatever page is open: the page closes as part of the close, before the save
// (after the pastes' wait), never in its place.
TEST(CloseSequence, AnExitOrACloseDuringAPasteEndsTheProgramWhateverPageIsOpen) {
  const TDone ends{"finish work", "end pastes", "close page", "save"};
  const TDone waits{"finish work", "end pastes"};
  struct Case {
    const char* what;
    int page;
    bool exit;
    bool pasting;
    TDone done;  // at the request
    TState state;
  } cases[] = {
      {"an Exit, the profile manager open", ProfileManagerPage, true, false, ends, TState::Closed},
      {"an Exit, the history page open", HistoryPage, true, false, ends, TState::Closed},
      {"an Exit, no page open", 0, true, false, {"finish work", "end pastes", "save"}, TState::Closed},
      {"a close during a paste, the profile manager open", ProfileManagerPage, false, true, waits, TState::Waiting},
      {"a close during a paste, the history page open", HistoryPage, false, true, waits, TState::Waiting},
      {"an Exit during a paste, the history page open", HistoryPage, true, true, waits, TState::Waiting},
      {"a close, the history page open, nothing under way", HistoryPage, false, false, {"close page"}, TState::Open},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    TSteps steps;
    TCloseSequence close(steps);
    steps.page = c.page;
    steps.pastesUnderWay = c.pasting;
    if (c.exit) close.ExitAsked();
    EXPECT_EQ(close.CloseRequested(), c.state == TState::Closed);
    EXPECT_EQ(steps.Take(), c.done);
    EXPECT_EQ(close.State(), c.state);
    if (c.state != TState::Waiting) continue;
    close.PastesEnded(false);
    EXPECT_EQ(steps.Take(), TDone{"close again"});
    EXPECT_TRUE(close.CloseRequested());
    EXPECT_EQ(steps.Take(), (TDone{"close page", "save"}));
    EXPECT_EQ(close.State(), TState::Closed);
  }
}

// An Exit refused while the settings load is still an Exit when it comes again.
TEST(CloseSequence, AnExitAskedWhileLoadingEndsTheProgramOnceLoaded) {
  TSteps steps;
  TCloseSequence close(steps);
  steps.loading = true;
  steps.page = ProfileManagerPage;
  close.ExitAsked();
  EXPECT_FALSE(close.CloseRequested());
  EXPECT_EQ(close.State(), TState::AskedWhileLoading);
  steps.loading = false;
  close.LoadingEnded();
  EXPECT_EQ(steps.Take(), TDone{"close again"});
  EXPECT_TRUE(close.CloseRequested());
  EXPECT_EQ(steps.Take(), (TDone{"finish work", "end pastes", "close page", "save"}));
}

// The close waits for the pastes; an Exit meanwhile joins it, also with the profile
// page open (or opened while it waits), and the close then goes on once the
// clipboard is back: the page closes first, then the save.
TEST(CloseSequence, AnExitDuringTheWaitJoinsItWhateverPageIsOpen) {
  TSteps steps;
  TCloseSequence close(steps);
  steps.pastesUnderWay = true;
  EXPECT_FALSE(close.CloseRequested());
  EXPECT_EQ(steps.Take(), (TDone{"finish work", "end pastes"}));
  steps.page = ProfileManagerPage;
  EXPECT_FALSE(close.CloseRequested());
  EXPECT_EQ(steps.Take(), TDone{}) << "the Exit was taken for closing the page";
  close.PastesEnded(false);
  EXPECT_EQ(steps.Take(), TDone{"close again"});
  EXPECT_TRUE(close.CloseRequested());
  EXPECT_EQ(steps.Take(), (TDone{"close page", "save"}));
  EXPECT_EQ(close.State(), TState::Closed);
}

// Both at once, in either order: the question is answered only once the pastes
// have ended, after the save, and the close goes on after it.
TEST(CloseSequence, ACloseAndTheEndOfTheSessionWaitForThePastesTogether) {
  for (const bool closeFirst : {false, true}) {
    SCOPED_TRACE(closeFirst ? "the end of the session during the close's wait" : "a close during the question");
    TSteps steps;
    TCloseSequence close(steps);
    steps.pastesUnderWay = true;
    if (closeFirst) {
      EXPECT_FALSE(close.CloseRequested());
    }
    int message = 0;
    steps.messages = [&] {
      ++message;
      if (message == 1 && !closeFirst) {
        EXPECT_FALSE(close.CloseRequested()) << "the close skipped the wait";
      }
      if (message == 3) close.PastesEnded(false);
    };
    EXPECT_TRUE(close.SessionEndQueried());
    EXPECT_EQ(steps.Take(), (TDone{"finish work", "end pastes", "wait", "close again", "save"}));
    EXPECT_EQ(close.State(), TState::Closing);
    EXPECT_TRUE(close.CloseRequested());
    EXPECT_EQ(steps.Take(), TDone{"save"});
    EXPECT_EQ(close.State(), TState::Closed);
    EXPECT_TRUE(close.SessionEndQueried());
  }
}

// The end of the session alone: answered once the clipboard is back (or could not
// be), and a cancelled log-off leaves the program open to the next close.
TEST(CloseSequence, TheEndOfTheSessionAloneLeavesTheProgramOpen) {
  for (const bool lost : {false, true}) {
    TSteps steps;
    TCloseSequence close(steps);
    steps.pastesUnderWay = true;
    steps.page = HistoryPage;
    steps.messages = [&] { close.PastesEnded(lost); };
    EXPECT_TRUE(close.SessionEndQueried());
    EXPECT_EQ(steps.Take(), (TDone{"finish work", "end pastes", "wait", "close page", "save"}));
    EXPECT_EQ(close.State(), TState::Open);
    EXPECT_FALSE(steps.watching) << "the end of the session waited for the notice";
    steps.pastesUnderWay = false;
    EXPECT_TRUE(close.CloseRequested());
    EXPECT_EQ(close.State(), TState::Closed);
  }
}

// The clipboard could not be given back: the close waits while the notice is on the
// screen (on the program's clock, at most TellBoundMs), joined by what comes
// meanwhile; an end of the session is answered at once.
TEST(CloseSequence, AClipboardNotGivenBackIsToldBeforeTheCloseGoesOn) {
  TManualClock clock;
  TClockOverride useClock(clock);
  for (const bool noticeStays : {false, true}) {
    SCOPED_TRACE(noticeStays ? "the notice stays" : "the notice goes");
    TSteps steps;
    TCloseSequence close(steps);
    steps.pastesUnderWay = true;
    EXPECT_FALSE(close.CloseRequested());
    steps.Take();
    steps.noticeShowing = true;
    close.PastesEnded(true);
    EXPECT_EQ(close.State(), TState::Telling);
    EXPECT_TRUE(steps.watching);
    clock.Advance(5000);
    close.NoticeTick();
    EXPECT_FALSE(close.CloseRequested());
    EXPECT_TRUE(close.SessionEndQueried());
    EXPECT_EQ(steps.Take(), (TDone{"wait", "save"}));
    EXPECT_EQ(close.State(), TState::Telling);
    if (noticeStays) {
      clock.Advance(TCloseSequence::TellBoundMs - 5001);
      close.NoticeTick();
      EXPECT_EQ(close.State(), TState::Telling);
      clock.Advance(1);
    } else {
      steps.noticeShowing = false;
    }
    close.NoticeTick();
    EXPECT_EQ(steps.Take(), TDone{"close again"});
    EXPECT_FALSE(steps.watching);
    EXPECT_TRUE(close.CloseRequested());
    EXPECT_EQ(close.State(), TState::Closed);
  }
}

// While the settings load a close is refused and comes again once they are loaded;
// at a first start's chooser the start ends there instead, and the end of the
// session is let through, nothing saved either way.
TEST(CloseSequence, WhileLoadingACloseWaitsOrEndsTheFirstStart) {
  {
    TSteps steps;
    TCloseSequence close(steps);
    steps.loading = true;
    EXPECT_FALSE(close.CloseRequested());
    EXPECT_EQ(close.State(), TState::AskedWhileLoading);
    close.LoadingEnded();
    EXPECT_EQ(steps.Take(), TDone{}) << "came again while still loading";
    EXPECT_TRUE(close.SessionEndQueried());
    steps.loading = false;
    close.LoadingEnded();
    EXPECT_EQ(steps.Take(), TDone{"close again"});
    EXPECT_TRUE(close.CloseRequested());
  }
  for (const bool sessionEnd : {false, true}) {
    TSteps steps;
    TCloseSequence close(steps);
    steps.loading = true;
    steps.chooserOpen = true;
    EXPECT_EQ(sessionEnd ? close.SessionEndQueried() : close.CloseRequested(), sessionEnd);
    EXPECT_EQ(close.State(), TState::FirstStartEnded);
    EXPECT_TRUE(close.SessionEndQueried());
    EXPECT_FALSE(close.CloseRequested());
    EXPECT_EQ(steps.Take(), TDone{"end first start"});
  }
}

}  // namespace

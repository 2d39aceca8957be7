#include "core/keys/KeyEngine.h"

#include <cmath>

#include "core/keys/KeyNames.h"
#include "vcl/Clock.h"
#include "vcl/Trace.h"
#include "vcl/ScopeGuards.h"

namespace {

bool isLockKey(std::uint8_t vk) { return vk == 20 || vk == 144 || vk == 145; }

// Alt and Win: a tap of them alone opens the menu of the program in front, or the
// start menu.
bool opensAMenu(std::uint8_t vk) { return vk == 18 || vk == 164 || vk == 165 || vk == 91 || vk == 92; }

bool sameKey(const TKeyEvent& a, const TKeyEvent& b) {
  return a.Vk == b.Vk && a.Code2 == b.Code2 && a.Msg == b.Msg && a.Modifiers == b.Modifiers &&
         a.PluginKeyName == b.PluginKeyName;
}

}  // namespace

TKeyEngine::TKeyEngine(TKeyEngineWorld world)
    : world_(std::move(world)),
      dispatcher_(world_.Executors, world_.Language, world_.Displays, world_.Options,
                  [this] { return isfullscreen(); }, world_.RecordTextToUi) {}

std::int32_t TKeyEngine::KeyCallback(std::int32_t vk, std::int32_t code2, std::int32_t extra, std::int32_t msg,
                                     std::string_view pluginKeyName) {
  const TKeyEngineOptions options = world_.Options.Options();
  // Off while a full-screen program is in front: not looked up, not counted.
  if (options.optexceptonfullscreen && isfullscreen()) return KeyPassed;

  TKeyEvent event;
  event.Vk = static_cast<std::uint8_t>(vk);
  event.Code2 = static_cast<std::uint8_t>(code2);
  event.Extra = static_cast<std::uint8_t>(extra);
  event.Msg = msg;
  event.Modifiers = modifierStateStr_;
  event.PluginKeyName = std::string(pluginKeyName);
  const bool alreadyPassed = (extra & KeyAlreadyPassed) != 0;
  const std::size_t queuedBefore = pending_.size();
  std::int32_t result = KeyPassed;

  const bool down = msg == KeyMsgDown || msg == KeyMsgSysDown;
  const bool up = msg == KeyMsgUp || msg == KeyMsgSysUp;
  if (captureMode_ && event.PluginKeyName.empty() && IsModifierKey(event.Vk)) {
    // A modifier is part of the chord, not the key to bind: the dialog's strip shows
    // it (the modifier callback came first) and the next key is captured with it.
    // Its key-down is taken, so that the window in front sees no lone Alt or Win tap
    // (a menu, the start menu) of a chord whose key it never gets; its key-up passes,
    // so that no modifier stays held for the system (wine's keyboard driver marks a
    // modifier the X keyboard holds as down when the focus moves, and only its key-up
    // lets go of it). A modifier pressed and let go with no other key between is the
    // key itself, as it was pressed.
    if (down) {
      loneModifier_ = event;
      result = KeyTaken;
    } else if (up && loneModifier_ && loneModifier_->Vk == event.Vk) {
      capture(*loneModifier_);
    }
  } else if (captureMode_ && up) {
    // A key-up whose press came before the dialog listened: no key to bind, and no
    // binding runs while the dialog waits for a press.
    return KeyPassed;
  } else if (captureMode_) {
    capture(event);
    result = KeyTaken;
  } else if (event.PluginKeyName.empty() && IsModifierKey(event.Vk)) {
    currentKeyEvent_ = event;
    if ((extra & KeyAfterMouseButton) != 0) tapBroken_ = true;
    result = modifierKey(event, alreadyPassed, {options.optlrmodif, options.optmultiact, options.optmb});
    listInKeyTest(event);
  } else {
    currentKeyEvent_ = event;
    // Another key, or a mouse button, while a modifier is held: the modifier is no tap.
    if (!up || (extra & KeyAfterMouseButton) != 0) tapBroken_ = true;
    // A key that passed already runs nothing, so the program in front (a call to
    // the system per key) is asked about only for keys that wait for an answer.
    if (!alreadyPassed) GetExeWnd();
    const TLookupResult lookup = lookUp(event, {options.optlrmodif, options.optmultiact, options.optmb});
    if (lookup.Found && !alreadyPassed) {
      result = KeyTaken;
      if (down) menuKeysMasked_ |= menuKeysHeld_;
      onMatch(event, lookup);
    } else if (lookup.Found && world_.RepeatTimer.Running() && sameKey(event, repeatEvent_)) {
      // The held key's own repeat that got through while the main thread was busy:
      // still the same hold.
      lastRepeatEventMs_ = ClockNowMs();
    } else {
      // Any other key event ends a repeat, a late key-up above all, even when it
      // passed already.
      onNoMatch(event);
    }

    if ((options.osdshowlocks || options.trayshowlocks) && isLockKey(event.Vk) && msg == KeyMsgUp)
      post([this, vk = event.Vk, options] { lockKeyNotice(vk, options); });
    listInKeyTest(event);
    if (event.Vk == 27 && event.Modifiers == NoModifiers) post([this] { escDuties(); });
  }

  // The program in front never gets the key-up of a key-down it did not get: a
  // lone key-up would make it think a key was let go that it never saw pressed.
  // A key-up with a binding of its own ran that binding above. A modifier is let go
  // for the system whatever came before (see the capture above).
  if (event.PluginKeyName.empty()) {
    if (down) takenDowns_.set(event.Vk, result == KeyTaken && !alreadyPassed && !IsModifierKey(event.Vk));
    if (up) {
      if (takenDowns_.test(event.Vk) && !alreadyPassed) result = KeyTaken;
      takenDowns_.reset(event.Vk);
    }
  }

  if (msg == KeyMsgUp || msg == KeyMsgSysUp) post([this] { count(); });
  // The hook's third value may equal the message; such an event counts once more.
  if (msg == extra) post([this] { count(); });

  // One wake-up per run of the queue: the run takes all that was queued before it.
  if (pending_.size() != queuedBefore && wakeUp_ && !runAsked_) {
    runAsked_ = true;
    wakeUp_();
  }
  return result;
}

TLookupResult TKeyEngine::lookUp(const TKeyEvent& event, const TLookupOptions& options) const {
  if (foregroundIgnored_) return {};
  const TKeyTable* perProgram = activePerProgramProfile_.empty() ? nullptr : &perProgramTable_;
  return getact(perProgram, globalTable_, event, options);
}

// A modifier's own key-down and key-up always reach the program in front, so that
// capitals, signs and shortcuts work as if no binding were there. A binding of a
// modifier alone (recorded as its key-down with itself held) runs when the modifier
// is tapped: let go with no other key and no mouse button pressed since its key-down.
// Held, it runs nothing until it is let go (the keyboard's repeats of it keep the
// tap), and it runs once: the repeat option does not apply to a tap.
std::int32_t TKeyEngine::modifierKey(const TKeyEvent& event, bool alreadyPassed, const TLookupOptions& options) {
  // Like any key without a binding of its own, it ends a repeat.
  onNoMatch(event);
  const bool down = event.Msg == KeyMsgDown || event.Msg == KeyMsgSysDown;
  const bool menuKey = opensAMenu(event.Vk);
  if (down && menuKey && !menuKeysHeld_.test(event.Vk)) {
    menuKeysHeld_.set(event.Vk);
    menuKeysMasked_.reset(event.Vk);
  }
  // Alt or Win let go after a key of a chord was taken under it: behind a neutral key,
  // or the program in front would see a lone tap of it.
  bool masked = false;
  if (!down && menuKey) {
    masked = menuKeysMasked_.test(event.Vk) && !alreadyPassed;
    menuKeysHeld_.reset(event.Vk);
    menuKeysMasked_.reset(event.Vk);
  }
  const std::int32_t passed = masked ? KeyTakenAndLetGo : KeyPassed;
  if (down) {
    if (!tap_ || tap_->Vk != event.Vk) {
      tap_ = event;
      tapBroken_ = false;
    }
    return KeyPassed;
  }
  if (!tap_ || tap_->Vk != event.Vk) return passed;
  const TKeyEvent press = *tap_;
  const bool tapped = !tapBroken_;
  tap_.reset();
  // A key-up that passed already runs nothing, as any key that passed.
  if (!tapped || alreadyPassed) return passed;
  GetExeWnd();
  const TLookupResult lookup = lookUp(press, options);
  if (lookup.Matches.empty()) return passed;
  if (onKeyTaken_) onKeyTaken_(press, lookup.Matches);
  currentAction_ = lookup.Matches.back();
  for (const TKeyRecord& match : lookup.Matches) post([this, match] { dispatcher_.act(match); });
  // Alt and Win alone would open a menu, or the start menu: the hook library lets
  // them go behind a neutral key, at once, for the window that saw them pressed and
  // before the keys typed next.
  return opensAMenu(event.Vk) ? KeyTakenAndLetGo : KeyPassed;
}

// The message a key comes with once its modifiers pass, as they do outside the
// capture: a system key while an Alt is held without a Ctrl, a plain key while a Ctrl
// is held with it. The capture took the modifiers' key-downs, so the system saw none
// of them held and sent the key plain (or sent it as a system key for an Alt that
// passed before the dialog listened): recorded so, the chord would never match.
// Without an Alt the key keeps its own message (F10 alone is a system key).
static std::int32_t MessageOutsideCapture(const TKeyEvent& event) {
  const bool alt = ModifierHeld(event.Modifiers, 4) || ModifierHeld(event.Modifiers, 5);
  const bool ctrl = ModifierHeld(event.Modifiers, 2) || ModifierHeld(event.Modifiers, 7);
  if (!alt || !event.PluginKeyName.empty() || IsModifierKey(event.Vk)) return event.Msg;
  const bool up = event.Msg == KeyMsgUp || event.Msg == KeyMsgSysUp;
  if (ctrl) return up ? KeyMsgUp : KeyMsgDown;
  return up ? KeyMsgSysUp : KeyMsgSysDown;
}

void TKeyEngine::capture(const TKeyEvent& captured) {
  TKeyEvent event = captured;
  event.Msg = MessageOutsideCapture(captured);
  captureMode_ = false;
  loneModifier_.reset();
  capturedKeyEvent_ = event;
  post([this, event] { world_.Capture.setk(event); });
  // Fewer keys to ask about now: the hook learns it after the key, never before.
  post([this] { publishKeysToAsk(); });
}

void TKeyEngine::onMatch(const TKeyEvent& event, const TLookupResult& lookup) {
  const bool repeating = world_.RepeatTimer.Running();
  if (repeating && sameKey(event, repeatEvent_)) {
    // The keyboard's (or the plug-in's) own repeat of the held key: taken, while
    // the timer keeps the rate the user set.
    lastRepeatEventMs_ = ClockNowMs();
    return;
  }
  if (repeating) world_.RepeatTimer.Stop();
  repeatPending_ = false;
  ++repeatNumber_;
  if (onKeyTaken_) onKeyTaken_(event, lookup.Matches);
  if (!lookup.Matches.empty()) {
    currentAction_ = lookup.Matches.back();
    repeatRate_ = currentAction_.RepeatRate;
    repeatPending_ = repeatRate_ != 0;
  }
  // A chord taken without a binding runs nothing, not the previous binding again.
  for (const TKeyRecord& match : lookup.Matches) post([this, match] { dispatcher_.act(match); });
  if (repeatPending_) {
    repeatEvent_ = event;
    lastRepeatEventMs_ = ClockNowMs();
    world_.RepeatTimer.Start(static_cast<unsigned>(std::lround(1000.0 / repeatRate_)));
  }
}

void TKeyEngine::onNoMatch(const TKeyEvent& event) {
  if (world_.RepeatTimer.Running()) world_.RepeatTimer.Stop();
  repeatPending_ = false;
  ++repeatNumber_;
  // Ctrl+Alt+Del takes the keyboard to the system's own desktop before the modifiers'
  // key-ups arrive. It needs a Ctrl and an Alt (either side of each): Delete under one
  // of them is a key like any other (Ctrl+Delete deletes a word), and the modifier
  // still held must stay known for the chords typed next. A lock (Win+L) is told by
  // the session's notice, on which the program takes the hook away and forgets them.
  const auto held = [this](std::size_t position) { return ModifierHeld(modifierStateStr_, position); };
  if (event.Vk == 46 && (held(2) || held(7)) && (held(4) || held(5))) ResetModifierState();
}

void TKeyEngine::ResetModifierState() {
  modifierStateStr_ = NoModifiers;
  tap_.reset();
  menuKeysHeld_.reset();
  menuKeysMasked_.reset();
}

void TKeyEngine::ModifierCallback(std::int32_t code) {
  const std::int32_t position = code / 10;
  const std::int32_t state = code % 10;
  if (code < 0 || position < 1 || position > 8 || state > 1) return;
  modifierStateStr_.resize(8, '0');
  modifierStateStr_[static_cast<std::size_t>(position - 1)] = state == 1 ? '1' : '0';
}

void TKeyEngine::post(std::function<void()> work) { pending_.push_back(std::move(work)); }

void TKeyEngine::RunPending() {
  if (running_) return;
  running_ = true;
  runAsked_ = false;
  const TOnExit ran([this] { running_ = false; });
  while (!pending_.empty()) {
    std::function<void()> work = std::move(pending_.front());
    pending_.pop_front();
    // A failing display or dialog loses its own step only, never the keys after it.
    try {
      work();
    } catch (...) {
      TraceCurrentException(L"a step of the key road failed");
    }
  }
  // Bindings or options the settings pages changed meanwhile may change the keys to
  // ask about: a cheap check of the live tables after every run of the queue.
  publishKeysToAsk();
}

void TKeyEngine::RepeatTimerTimer() {
  if (!repeatPending_) {
    world_.RepeatTimer.Stop();
    return;
  }
  // A plug-in button has no key-up: its repeat ends when its own repeats stop coming.
  // Measured on the clock, not in ticks: at a few repeats a second one tick is
  // longer than the gap, and the button would count as released at every tick.
  if (!repeatEvent_.PluginKeyName.empty() && ClockNowMs() - lastRepeatEventMs_ > PluginRepeatGapMs) {
    StopRepeat();
    return;
  }
  // A run still queued when the key comes up (an action held the main thread) is
  // dropped then: nothing repeats after the release.
  post([this, action = currentAction_, number = repeatNumber_] {
    if (repeatPending_ && number == repeatNumber_) dispatcher_.act(action);
  });
  RunPending();
}

void TKeyEngine::StopRepeat() {
  if (world_.RepeatTimer.Running()) world_.RepeatTimer.Stop();
  repeatPending_ = false;
  ++repeatNumber_;
}

void TKeyEngine::SetCaptureMode(bool on) {
  captureMode_ = on;
  loneModifier_.reset();
  tap_.reset();
  // The capture sees modifiers its own way: what was held before is no longer known.
  menuKeysHeld_.reset();
  menuKeysMasked_.reset();
  publishKeysToAsk();
}

TKeysToAsk TKeyEngine::KeysToAsk() {
  TKeysToAsk keys;
  // The capture dialog takes whatever key comes next (the mouse buttons stay watched
  // as the bindings want, rather than change twice for a capture).
  keys.All = captureMode_;
  keys.AddBindings(globalTable_);
  keys.AddBindings(perProgramTable_);
  // The key-ups of keys whose key-down was taken (the chord the capture dialog took
  // lets go after it closed): taken too, never a lone key-up in the window in front.
  keys.Ups |= takenDowns_;
  if (!profileKeys_) {
    profileKeys_ = TKeysToAsk{};
    world_.Profiles.AddProgramProfileKeys(*profileKeys_);
  }
  keys.Downs |= profileKeys_->Downs;
  keys.Ups |= profileKeys_->Ups;
  keys.MouseButtons |= profileKeys_->MouseButtons;
  // The clipboard chords of optmb are taken without a binding. Everything else the
  // engine does with a key (counting, notices, the key test, the Esc duties) runs
  // after the answer and needs no wait.
  if (world_.Options.Options().optmb)
    for (std::uint8_t digit = '0'; digit <= '9'; ++digit) keys.AddKey(digit);
  return keys;
}

void TKeyEngine::SetKeysToAskSink(std::function<void(const TKeysToAsk&)> sink) {
  keysToAskSink_ = std::move(sink);
  publishedKeys_.reset();
  publishKeysToAsk();
}

void TKeyEngine::BindingsChanged() {
  profileKeys_.reset();
  publishKeysToAsk();
}

void TKeyEngine::publishKeysToAsk() {
  if (!keysToAskSink_) return;
  TKeysToAsk keys = KeysToAsk();
  if (publishedKeys_ && *publishedKeys_ == keys) return;
  publishedKeys_ = keys;
  keysToAskSink_(keys);
}

void TKeyEngine::lockKeyNotice(std::uint8_t vk, const TKeyEngineOptions& options) {
  static constexpr struct {
    std::uint8_t vk;
    const wchar_t* on;
    const wchar_t* off;
    const char* indicatorOn;
    const char* indicatorOff;
  } notices[] = {{20, L"CAPS LOCK ON", L"CAPS LOCK OFF", "C1", "C0"},
                 {144, L"NUM LOCK ON", L"NUM LOCK OFF", "N1", "N0"},
                 {145, L"SCROLL LOCK ON", L"SCROLL LOCK OFF", "S1", "S0"}};
  for (const auto& n : notices) {
    if (n.vk != vk) continue;
    const bool on = world_.LockKeys.IsToggled(vk);
    const std::string indicator = on ? n.indicatorOn : n.indicatorOff;
    if (options.osdshowlocks && options.locksAsPopup) {
      world_.Displays.ShowPopup(L"", L"", L"", on ? n.on : n.off, 0, 0, 0);
      if (options.trayshowlocks) world_.Displays.IndicateInTrayIcon(indicator, 4000);
    } else {
      world_.Displays.IndicateInTrayIcon(indicator, 4000);
    }
  }
}

// Every key event is a row, its key-up too, and says which it is (a plug-in button's
// press reads as a key-down). Kept here and shown from the queue, once for all the
// keys that came since the last update, worded in the language of that moment.
void TKeyEngine::listInKeyTest(const TKeyEvent& event) {
  if (!keyTestActive_) return;
  keyTestEvents_.push_back(event);
  if (keyTestEvents_.size() > KeyTestRows) keyTestEvents_.pop_front();
  if (keyTestShowQueued_) return;
  keyTestShowQueued_ = true;
  post([this] { showKeyTestRows(); });
}

void TKeyEngine::showKeyTestRows() {
  keyTestShowQueued_ = false;
  static constexpr struct {
    std::size_t position;
    const wchar_t* word;
  } words[] = {{1, L"LShift "}, {2, L"LCtrl "}, {3, L"LWin "}, {4, L"LAlt "},
               {8, L"RShift "}, {7, L"RCtrl "}, {6, L"RWin "}, {5, L"RAlt "}};
  const std::wstring downWord = world_.Language.GetLngString("Str.KeyTestDown", L"down");
  const std::wstring upWord = world_.Language.GetLngString("Str.KeyTestUp", L"up");
  std::vector<std::vector<std::wstring>> rows;
  for (const TKeyEvent& event : keyTestEvents_) {
    std::wstring modifiers;
    for (const auto& w : words)
      if (ModifierHeld(event.Modifiers, w.position)) modifiers += w.word;
    const bool up = event.Msg == KeyMsgUp || event.Msg == KeyMsgSysUp;
    // In the list's order of columns: the button's name (empty for a key), then down or up.
    rows.push_back({std::to_wstring(event.Vk), std::to_wstring(event.Code2),
                    keyname(event.Vk, event.Code2, NoModifiers, false), modifiers,
                    event.PluginKeyName.empty() ? std::wstring() : world_.RecordTextToUi(event.PluginKeyName),
                    up ? upWord : downWord});
  }
  world_.KeyTest.ShowRows(rows);
}

void TKeyEngine::WordKeyTestAgain() {
  if (!keyTestEvents_.empty()) showKeyTestRows();
}

void TKeyEngine::escDuties() {
  if (world_.Capture.Showing()) world_.Capture.EscPress();
  if (world_.Esc.UpdateWindowInFront()) world_.Esc.CloseUpdateWindow();
  if (world_.Esc.CountdownLastMinute()) world_.Esc.StopOffTimer();
}

void TKeyEngine::count() {
  world_.Counter.WMCount();
  dispatcher_.KeyUpCounted();
}

std::wstring TKeyEngine::FlatSpeedButton6Click(const std::wstring& caption) {
  const std::wstring activate = world_.Language.GetLngString("Str.ActivateTest", L"");
  if (caption == activate) {
    keyTestActive_ = true;
    keyTestEvents_.clear();
    world_.KeyTest.ShowRows({});
    return world_.Language.GetLngString("Str.CancelTest", L"");
  }
  keyTestActive_ = false;
  return activate;
}

void TKeyEngine::GetExeWnd() {
  const std::uintptr_t window = world_.Foreground.Window();
  if (window == lastForegroundWindow_) return;
  foregroundExe_ = world_.Foreground.ExePath(window);
  lastForegroundWindow_ = window;
  foregroundIgnored_ = world_.Profiles.IsIgnoredProgram(foregroundExe_);
  const std::string profile = world_.Profiles.ProfileForProgram(foregroundExe_);
  if (profile.empty()) {
    activePerProgramProfile_.clear();  // the table keeps its bindings but is not searched
    return;
  }
  if (profile == activePerProgramProfile_) return;
  perProgramTable_.Clear();
  if (!world_.Profiles.LoadPerProgramProfile(profile, perProgramTable_)) {
    // Told from the main loop once the key has its answer, never inside the callback.
    perProgramTable_.Clear();
    post([this, profile] { world_.Profiles.ReportUnreadableProfile(profile); });
  }
  activePerProgramProfile_ = profile;
}

bool TKeyEngine::isfullscreen() {
  const TKeyEngineOptions options = world_.Options.Options();
  if (!options.osdshfs && !options.optexceptonfullscreen) return false;
  return world_.Foreground.CoversScreenExactly();
}

bool TKeyEngine::isgamemode() { return world_.Foreground.CoversScreenAtLeast(); }

std::string TKeyEngine::GetCSNstate() {
  std::string state;
  for (std::uint8_t vk : {std::uint8_t{20}, std::uint8_t{145}, std::uint8_t{144}})
    state += world_.LockKeys.IsToggled(vk) ? '1' : '0';
  return state;
}

// The key road: the hook's callbacks decide at once whether a key is taken, and
// everything the key sets off (its actions, notices, the key-press count with its
// settings save) runs right after, in order, from the message queue of the
// program's key engine window (core/program/KeyEngineWindow.h).
// A slow action can therefore never hold up the hook, and a message loop inside an
// action cannot re-enter one that is still running.
#pragma once
#include <bitset>
#include <cstdint>
#include <deque>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/keys/ActionDispatch.h"
#include "core/keys/KeyEngineWorld.h"
#include "core/keys/KeyLookup.h"
#include "model/KeyRecord.h"
#include "core/keys/KeysToAsk.h"

// Answers to the hook library.
inline constexpr std::int32_t KeyTaken = 10;
inline constexpr std::int32_t KeyPassed = 0;
// For the key-up of an Alt or Win tap that ran a binding: taken, and let go for the
// system behind a neutral key by the hook library itself, before any later key, so
// that it opens no menu and no key after it arrives with it held.
inline constexpr std::int32_t KeyTakenAndLetGo = 11;
// In the third value of a key the hook library reports after it passed (see
// tenvora/Tenvora.h): the answer no longer matters, so no action runs for it.
inline constexpr std::int32_t KeyAlreadyPassed = 0x1000;
// In the third value of a key while the hook library watches the mouse buttons: a
// button went down since the key event before (no tap of a modifier).
inline constexpr std::int32_t KeyAfterMouseButton = 0x2000;

// Rows the key test list keeps: the newest key events.
inline constexpr std::size_t KeyTestRows = 15;

// A repeating plug-in button counts as released when none of its repeats came for this long.
inline constexpr unsigned PluginRepeatGapMs = 300;

struct TKeyEngineWorld {
  IEngineOptions& Options;
  IForeground& Foreground;
  IProgramProfiles& Profiles;
  IRepeatTimer& RepeatTimer;
  ILockKeys& LockKeys;
  ILanguage& Language;
  INoticeDisplays& Displays;
  ICaptureDialog& Capture;
  IKeyTestList& KeyTest;
  IEscTargets& Esc;
  IKeyCounter& Counter;
  TActionExecutors& Executors;
  TRecordTextToUi RecordTextToUi;
};

class TKeyEngine {
 public:
  explicit TKeyEngine(TKeyEngineWorld world);
  TKeyEngine(const TKeyEngine&) = delete;
  TKeyEngine& operator=(const TKeyEngine&) = delete;

  // A key event of the hook library, or a plug-in button (1, 1, 0, 0, its name).
  // Returns KeyTaken or KeyPassed; never runs an action itself, and never reads a
  // file or opens a window. A key marked KeyAlreadyPassed is counted, listed and
  // noticed like any other and ends a repeat, but runs nothing.
  std::int32_t KeyCallback(std::int32_t vk, std::int32_t code2, std::int32_t extra, std::int32_t msg,
                           std::string_view pluginKeyName = {});
  // n*10 + 1 when modifier n (1..8) went down, n*10 when it went up.
  void ModifierCallback(std::int32_t code);

  // Called when work was queued and no run was asked for since the last one began;
  // the Windows glue posts a message that ends in RunPending. Without one, the owner drains the queue itself.
  void SetWakeUp(std::function<void()> wakeUp) { wakeUp_ = std::move(wakeUp); }
  // Runs the queued work in order; a call from inside running work returns at once
  // (the outer run goes on with the rest).
  void RunPending();
  bool HasPending() const { return !pending_.empty(); }

  // OnTimer of the repeat timer. A binding with a repeat rate runs at its key-down
  // and then on every tick while the key is held; the keyboard's own repeats of that
  // key are taken without running, and any other key event ends the repeat.
  void RepeatTimerTimer();
  // Stops auto-repeat (session lock: the key-up will never come).
  void StopRepeat();

  // The key capture dialog takes the next event while this is set: the next key
  // (or plug-in button) with the modifiers held then. Modifier keys only make up
  // the chord, except one pressed and released alone, which is captured as its
  // key-down with itself held (its binding runs when the modifier is tapped). The
  // modifiers' key-downs are taken while it waits, never their key-ups: whatever the
  // dialog does, the system sees every modifier let go.
  void SetCaptureMode(bool on);
  bool CaptureMode() const { return captureMode_; }
  const TKeyEvent& CapturedKeyEvent() const { return capturedKeyEvent_; }

  // The key test list of the settings page. Returns the switch button's new caption.
  // While it runs, every key event the engine looks at is a row (a key's press, each
  // of its repeats and its release apart; a plug-in button), the newest fifteen kept.
  std::wstring FlatSpeedButton6Click(const std::wstring& caption);
  bool KeyTestActive() const { return keyTestActive_; }
  // The language changed: the rows listed (the test running or stopped) are worded
  // again in it.
  void WordKeyTestAgain();

  // The live modifier state; some actions reset it to "00000000", and so does the
  // program when the hook goes away (their key-ups are lost then). What the engine
  // knew of the modifiers held goes with it (a tap begun, the Alt and Win keys a key
  // was taken under): their key-ups may never come.
  const std::string& ModifierStateStr() const { return modifierStateStr_; }
  void ResetModifierState();

  TKeyTable& GlobalTable() { return globalTable_; }
  TKeyTable& PerProgramTable() { return perProgramTable_; }
  const std::string& ActivePerProgramProfile() const { return activePerProgramProfile_; }
  const std::string& ForegroundExe() const { return foregroundExe_; }
  bool ForegroundIgnored() const { return foregroundIgnored_; }
  // The ignored-programs list became empty.
  void ClearForegroundIgnored() { foregroundIgnored_ = false; }
  // Profiles or ignored programs changed: look at the foreground program again, and
  // take its profile afresh even when it is the one in use (it may hold other keys now).
  void ForgetForeground() {
    lastForegroundWindow_ = 0;
    activePerProgramProfile_.clear();
  }

  const TKeyEvent& CurrentKeyEvent() const { return currentKeyEvent_; }
  const TKeyRecord& CurrentAction() const { return currentAction_; }
  bool RepeatPending() const { return repeatPending_; }

  // Refreshes the foreground tracking and the per-program profile.
  void GetExeWnd();
  bool isfullscreen();
  bool isgamemode();
  // Caps, Scroll and Num Lock as three '0'/'1' characters.
  std::string GetCSNstate();

  TActionDispatcher& Dispatcher() { return dispatcher_; }

  // The keys the program may take right now (see KeysToAsk.h).
  TKeysToAsk KeysToAsk();
  // Whoever tells the hook library; called at once and whenever the set changes.
  void SetKeysToAskSink(std::function<void(const TKeysToAsk&)> sink);
  // Bindings or profiles changed: the keys to ask about are worked out again. (The
  // live tables are looked at after every run of the queue too; the per-program
  // profiles only here.)
  void BindingsChanged();

  // Called when a key is taken for bindings, or a modifier's tap runs them, before
  // any of their actions runs (the program notes a bound Sleep key there).
  void SetOnKeyTaken(std::function<void(const TKeyEvent&, const std::vector<TKeyRecord>&)> onTaken) {
    onKeyTaken_ = std::move(onTaken);
  }

 private:
  std::int32_t modifierKey(const TKeyEvent& event, bool alreadyPassed, const TLookupOptions& options);
  TLookupResult lookUp(const TKeyEvent& event, const TLookupOptions& options) const;
  void capture(const TKeyEvent& event);
  void onMatch(const TKeyEvent& event, const TLookupResult& lookup);
  void onNoMatch(const TKeyEvent& event);
  void post(std::function<void()> work);
  void lockKeyNotice(std::uint8_t vk, const TKeyEngineOptions& options);
  void listInKeyTest(const TKeyEvent& event);
  void showKeyTestRows();
  void escDuties();
  void count();
  void publishKeysToAsk();

  TKeyEngineWorld world_;
  TActionDispatcher dispatcher_;
  std::function<void()> wakeUp_;
  std::deque<std::function<void()>> pending_;
  bool running_ = false;
  bool runAsked_ = false;  // wakeUp_ called, RunPending not begun since

  std::string modifierStateStr_{NoModifiers};
  TKeyEvent currentKeyEvent_;
  TKeyEvent capturedKeyEvent_;
  bool captureMode_ = false;
  std::optional<TKeyEvent> loneModifier_;  // the last key-down while capturing, when a modifier
  // The key-down of the modifier pressed last while it is held, and whether another
  // key or a mouse button went down since: its key-up is then no tap.
  std::optional<TKeyEvent> tap_;
  bool tapBroken_ = false;
  // The Alt and Win keys held, and those under which a key was taken: the system saw
  // such a key pressed and let go with nothing between, a tap that opens a menu (or the
  // start menu), unless its key-up goes behind a neutral key.
  std::bitset<256> menuKeysHeld_;
  std::bitset<256> menuKeysMasked_;
  TKeyRecord currentAction_;
  bool repeatPending_ = false;
  std::uint8_t repeatRate_ = 0;
  TKeyEvent repeatEvent_;  // the key-down that started the repeat
  std::bitset<256> takenDowns_;  // keys whose last key-down was taken: their key-up is too
  std::uint64_t lastRepeatEventMs_ = 0;  // when the held key (or button) was last reported
  bool keyTestActive_ = false;
  // The newest events of the key test, one row each, and whether the list's update is
  // queued already: a burst of keys is shown in one update.
  std::deque<TKeyEvent> keyTestEvents_;
  bool keyTestShowQueued_ = false;
  // Repeat runs queued before the repeat ended do not run: each repeat has its number.
  std::uint64_t repeatNumber_ = 0;
  std::function<void(const TKeysToAsk&)> keysToAskSink_;
  std::optional<TKeysToAsk> publishedKeys_;
  std::optional<TKeysToAsk> profileKeys_;  // of every per-program profile, until they change
  std::function<void(const TKeyEvent&, const std::vector<TKeyRecord>&)> onKeyTaken_;

  TKeyTable globalTable_;
  TKeyTable perProgramTable_;
  std::uintptr_t lastForegroundWindow_ = 0;
  std::string foregroundExe_;
  bool foregroundIgnored_ = false;
  std::string activePerProgramProfile_;
};

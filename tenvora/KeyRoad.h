// The order of the keys through the hook: which key waits behind input of the
// library's own, which is held and sent again, which passes at once, when a wait for
// input the system dropped gives up, and which key coming through is the library's.
// The hook thread (HookThread.win.cpp) hands every key event here and does what the
// answer says; the system, the owner thread and the clock are reached through
// `Outside`, so the decisions run unchanged outside Windows, with a system of a test's
// own making.
//
// The order of the keys. The library sends input of its own: the neutral key and the
// release of a key-up it lets go (marked TENVORA_LIBRARY_INPUT). Every other key (a
// keyboard's, another program's, or Qorn's emulated input) that reaches the hook
// while some of that input has not come through it yet waits behind it: swallowed and
// sent again as it came, behind it. Under wine the system runs the hooks of other
// threads' input inside the hook thread's own calls (a SendInput, a CallNextHookEx
// that waits for the next hook), before the key of the call in progress is in the
// system's input; a key held there is sent once that call has handed back.
//
// Input the system dropped. The system may drop the library's input while saying it
// took it. The wait for it gives up when a key made well after it reaches the hook,
// or when input sent after it comes through first. A release among what never came
// is one the user let go of, which the system would hold on: it is sent once more,
// behind its neutral key, ahead of the key that found the wait over (that key waits
// behind it as behind any input of the library's). Only once: if the system drops
// that too, it is not tried again. Not when the user has pressed the key again
// meanwhile (the release is the user's to give then), nor for input sent before the
// hook was installed afresh (what the system holds from then is not known).
#pragma once
#include <atomic>
#include <bitset>
#include <cstdint>
#include <deque>
#include <optional>
#include <vector>

#include "tenvora/HeldModifiers.h"
#include "tenvora/KeyExchange.h"

namespace qorn::tenvora {

// A key event as the low-level hook has it, and input as the library sends it: the
// key (VK_PACKET, 0xE7, for a character, the character then in `scan`), its scan
// code, the flags of KeyValues.h (FlagUp, FlagExtended; FlagInjected on a key a
// program sent), its time in milliseconds (on input sent, 0 stands for the time it is sent),
// and its extra information.
struct RoadKey {
  std::uint32_t vk = 0;
  std::uint32_t scan = 0;
  std::uint32_t flags = 0;
  std::uint32_t time = 0;
  std::uintptr_t extra = 0;
  bool up() const;
};

class KeyRoad {
 public:
  // What the road needs of the world around it.
  class Outside {
   public:
    virtual ~Outside() = default;
    // The owner's answer to a key (none: it passes), and a key decided without it.
    virtual std::optional<std::int32_t> Ask(const KeyEvent& event) = 0;
    virtual void Report(const KeyEvent& event) = 0;
    // The extra value's mark for a key after a mouse button's press (0 or
    // TENVORA_AFTER_MOUSE_BUTTON), cleared as it is read.
    virtual std::int32_t TakeMouseMark() = 0;
    // Puts the keys into the system's input; how many went. The system may run the
    // hook for them before it returns.
    virtual unsigned Send(const std::vector<RoadKey>& keys) = 0;
    // SendHeld is to be called once the hook call in progress has handed back;
    // false when it cannot be asked.
    virtual bool AskToSendHeld() = 0;
    // Milliseconds, on the clock of the keys' times.
    virtual std::uint32_t Now() = 0;
  };

  explicit KeyRoad(Outside& outside) : outside_(outside) {}

  // A hook call begins and ends around Take and the passing on of its key: calls in
  // calls (nested) are known by them.
  void HookCallBegins() { ++hookCalls_; }
  void HookCallEnds() { --hookCalls_; }
  // One key event (a keyboard message): whether it is swallowed.
  bool Take(const RoadKey& key, std::int32_t message);
  // Sends the keys held while a hook call or a sending was in progress.
  void SendHeld();
  // The hook is installed afresh: what the system holds from before is not known.
  // Nor is what became of the library's input on its way: none of it is sent again.
  void ForgetSystemKeys() {
    pressPassed_.reset();
    mayLetGoAgain_.reset();
  }

  // Input of the library's own that has not come through holds back the keys made up
  // to this long after the library last sent input of its own or last saw some come
  // through; a key made later than that finds it dropped. Any thread may set it, at
  // any time.
  static constexpr std::uint32_t DefaultReleaseWaitMs = 100;
  void SetReleaseWait(std::uint32_t ms) { releaseWaitMs_.store(ms, std::memory_order_relaxed); }

 private:
  // Qorn's own press of a modifier the user held (TENVORA_OWN_INPUT_HELD_AGAIN):
  // swallowed when the user let go of it meanwhile.
  bool TakeHeldAgain(const RoadKey& key);
  // The user's modifiers as the key leaves them (see heldModifiers_).
  void NoteKey(const KeyEvent& event, bool up, bool taken);
  // A key-up the program takes and lets go: the neutral key and the release in its
  // place, in the input before any later key. False when the release could not be
  // sent: the key-up itself passes then.
  bool LetGoBehindNeutralKey(const RoadKey& key);
  // A key that is not taken: whether it is swallowed, to be sent again behind input
  // of the library's own that it must wait for; else it passes as it came.
  bool KeepsItsPlace(const RoadKey& key);
  // Whether a key must wait behind input of the library's own.
  bool MustWait(const RoadKey& key);
  // Whether a key comes too late to wait behind input of the library's own on its way:
  // the system dropped that.
  bool WaitIsOver(const RoadKey& key) const;
  // Forgets what was sent before the key was made; returns the releases among it to be
  // sent again (see LostReleases).
  std::vector<RoadKey> GiveUpBefore(const RoadKey& key);
  // Sends them, ahead of any key that reaches the hook later.
  void LetGoAgain(const std::vector<RoadKey>& keys);
  // Swallows a key that must wait and sends it again behind that input; false when
  // it cannot be sent again: it passes then, rather than be lost.
  bool Hold(const RoadKey& key);
  // Holds a key-up behind a press of its own sent again: swallowed, whatever the
  // system says.
  bool HoldRelease(const RoadKey& key);
  // Whether a key-down of this key sent again has not come through yet.
  bool PressSentAgainOnItsWay(std::uint32_t vk) const;
  // Whether every key of the user's on its way is a press of this key sent again.
  bool OnlyItsRepeatsWait(std::uint32_t vk) const;
  // Whether keys held now wait for the hook call or the sending in progress.
  bool Deferring() const { return hookCalls_ > 1 || sending_ > 0 || !held_.empty(); }
  void Defer(const std::vector<RoadKey>& keys);
  // Sends input; returns how many of the keys went.
  unsigned Send(const std::vector<RoadKey>& keys);
  // Whether the key is input of the library's own (its own keys, or a key it sent
  // again) coming through the hook.
  bool CameThrough(const RoadKey& key);

  Outside& outside_;
  // Which Alt or Win key-up goes behind the neutral key, decided here with no round
  // trip to the owner thread: a busy program never delays a modifier's release.
  HeldModifiers heldModifiers_;

  struct OnItsWay {
    std::uint32_t vk;  // VK_PACKET for a character
    std::uint32_t scan;
    std::uint32_t flags;  // FlagExtended, or none
    bool up;
    std::uintptr_t extra;
    std::uint32_t time;  // the one it was sent with
    bool again;          // a key sent again as it came, not the library's own
    std::uint32_t sentAt;
    bool Is(const RoadKey& key) const;
  };
  static OnItsWay OnItsWayOf(const RoadKey& sent, std::uint32_t now);
  // The releases of the library's own among input it gives up on (with their neutral
  // key before each), each to be sent again once, unless the user held the key again.
  std::vector<RoadKey> LostReleases(std::deque<OnItsWay>::const_iterator from, std::deque<OnItsWay>::const_iterator to);
  // Sent, not come through yet, oldest first; and since when the library last sent
  // input of its own or saw some come through. Keys it sends again behind input on its
  // way do not renew it: input the system drops holds no key longer than
  // releaseWaitMs_ after the library's own, however fast keys come to wait behind it.
  std::deque<OnItsWay> onItsWay_;
  std::uint32_t waitingSince_ = 0;
  std::atomic<std::uint32_t> releaseWaitMs_{DefaultReleaseWaitMs};
  // Keys sent again that the wait gave up on: should they come after all, they are
  // still known, never handed to the callbacks a second time. The newest only.
  std::deque<OnItsWay> givenUp_;
  static constexpr std::size_t MaxGivenUp = 64;
  // The keys the system holds from a key-down that reached it (as it came, or sent
  // again and come through) and whose release is still the user's key-up to pass.
  std::bitset<256> pressPassed_;
  // The keys whose release the library let go of last, and may send once more should
  // the system have dropped it: not once the system had it, the user held the key
  // again, or it was sent again.
  std::bitset<256> mayLetGoAgain_;
  // Held during a hook call or a sending, to be sent once it is done.
  std::vector<RoadKey> held_;
  bool sendHeldAsked_ = false;
  // Hook calls in progress (more than one: nested), and sendings.
  int hookCalls_ = 0;
  int sending_ = 0;
};

}  // namespace qorn::tenvora

// Keys Qorn sends while the user holds modifiers, against a stand-in of the system:
// whatever becomes of a send (whole, cut short, taken in after the next one began,
// the user letting go meanwhile, no keyboard hook), the keys arrive without the
// user's modifiers and the system ends up holding the modifiers the user holds.
#include <gtest/gtest.h>

#include <algorithm>
#include <deque>
#include <functional>
#include <map>
#include <optional>
#include <set>
#include <string>

#include "actions/HeldModifierSends.h"
#include "tenvora/Tenvora.h"
#include "vcl/Clock.h"

namespace {

constexpr std::uint16_t LShift = 0xA0, RShift = 0xA1, LCtrl = 0xA2, RCtrl = 0xA3, LAlt = 0xA4, RAlt = 0xA5, LWin = 0x5B,
                        RWin = 0x5C;
const std::uint16_t SidedModifiers[] = {LShift, RShift, LCtrl, RCtrl, LAlt, RAlt, LWin, RWin};
bool IsSidedModifier(std::uint16_t vk) { return std::ranges::find(SidedModifiers, vk) != std::end(SidedModifiers); }

using TKeys = std::set<std::uint16_t>;

std::string Names(const TKeys& keys) {
  std::string s;
  for (std::uint16_t vk : keys) s += std::to_string(vk) + " ";
  return s.empty() ? "none" : s;
}

// The system behind the input road: one input queue that the user's keys and Qorn's
// sends go into, taken in at once or later (Windows takes a send's input in after
// SendInput returned: what it shows held then is of before), a SendInput that stops
// part-way, and the keyboard hook, which lets a modifier pressed again for the user
// through only while the user holds it.
class TStandInSystem : public ISystemKeyboard {
 public:
  struct TArrived {
    std::uint16_t Vk;
    bool Up;
    TKeys ModifiersHeld;  // as the key arrived
  };

  bool TakesInLater = false;
  std::optional<std::size_t> StopsAfter;  // the next send takes this many events, no more
  bool Hook = true;
  std::function<void()> AfterLook;  // the user's keys once the road has looked, before it sends

  void User(std::uint16_t vk, bool up) {
    queue_.push_back({up ? TInputEvent::KeyUp(vk) : TInputEvent::KeyDown(vk), true});
    if (!TakesInLater) TakeIn();
  }
  // Takes in what is queued but the last `leave` events.
  void TakeIn(std::size_t leave = 0) {
    while (queue_.size() > leave) {
      const TQueued q = queue_.front();
      queue_.pop_front();
      Take(q);
    }
  }
  const TKeys& Holds() const { return holds_; }
  const TKeys& UserHolds() const { return userHolds_; }
  // Qorn's keys as they arrived.
  std::vector<TArrived> Arrived;
  // As "v69 ^69[160 ]": down or up, the key, the modifiers held as it came.
  std::string Text() const {
    std::string text;
    for (const TArrived& a : Arrived) {
      text.append(a.Up ? "^" : "v").append(std::to_string(a.Vk));
      if (!a.ModifiersHeld.empty()) text.append("[").append(Names(a.ModifiersHeld)).append("]");
      text.append(" ");
    }
    return text;
  }

  std::vector<std::uint16_t> ModifiersShownHeld() override {
    std::vector<std::uint16_t> shown;
    for (std::uint16_t vk : SidedModifiers)
      if (holds_.count(vk)) shown.push_back(vk);
    if (auto after = std::exchange(AfterLook, nullptr)) after();
    return shown;
  }
  std::size_t Send(const std::vector<TInputEvent>& events) override {
    const std::size_t taken = std::min(events.size(), StopsAfter.value_or(events.size()));
    StopsAfter.reset();
    for (std::size_t i = 0; i < taken; ++i) queue_.push_back({events[i], false});
    if (!TakesInLater) TakeIn();
    return taken;
  }
  bool HookInPlace() override { return Hook; }

 private:
  struct TQueued {
    TInputEvent Event;
    bool User;
  };
  void Take(const TQueued& q) {
    const TInputEvent& e = q.Event;
    if (e.Kind != TInputEvent::TKind::Key) return;
    if (q.User) {
      Note(userHolds_, e);
    } else {
      if (Hook && e.HeldAgain && !e.Up && !userHolds_.count(e.Vk)) return;  // the hook holds it back
      TKeys modifiers;
      for (std::uint16_t vk : holds_)
        if (IsSidedModifier(vk)) modifiers.insert(vk);
      Arrived.push_back({e.Vk, e.Up, modifiers});
    }
    Note(holds_, e);
  }
  static void Note(TKeys& keys, const TInputEvent& e) {
    if (e.Up) keys.erase(e.Vk);
    else keys.insert(e.Vk);
  }

  std::deque<TQueued> queue_;
  TKeys holds_;
  TKeys userHolds_;
};

std::vector<TInputEvent> Press(std::uint16_t vk) { return {TInputEvent::KeyDown(vk), TInputEvent::KeyUp(vk)}; }

// What a user relies on once the system has taken everything in: the binding's keys
// (every key but the modifiers and the neutral key) each pressed at most once and
// with no modifier of the user's held, and the system holding the user's modifiers.
void ExpectSettled(TStandInSystem& system, const std::string& what) {
  SCOPED_TRACE(what);
  system.TakeIn();
  const std::string arrived = system.Text();
  std::map<std::uint16_t, int> presses;
  for (const auto& a : system.Arrived) {
    if (IsSidedModifier(a.Vk) || a.Vk == TENVORA_NEUTRAL_VK) continue;
    EXPECT_TRUE(a.ModifiersHeld.empty()) << "a key of the binding came with a modifier held: " << arrived;
    if (!a.Up) {
      EXPECT_LE(++presses[a.Vk], 1) << "a key of the binding pressed again: " << arrived;
    }
  }
  TKeys held;
  for (std::uint16_t vk : system.Holds())
    if (IsSidedModifier(vk) || !system.UserHolds().count(vk)) held.insert(vk);
  EXPECT_EQ(Names(held), Names(system.UserHolds())) << "the system holds other keys than the user: " << arrived;
}

// Time stands still unless a test moves it.
struct HeldModifierSends : ::testing::Test {
  TManualClock clock;
  TClockOverride useClock{clock};
};

const std::vector<TKeys> HeldSets = {{LShift}, {RShift}, {LAlt}, {RCtrl, LWin}, {LCtrl, RAlt, RShift}};

// A send the system stops part-way (a desktop switch): what went is made whole,
// wherever it stopped, and no key of the binding is pressed a second time.
TEST_F(HeldModifierSends, ASendCutShortLeavesTheUsersModifiersAsTheUserHoldsThem) {
  for (const TKeys& held : HeldSets) {
    const std::vector<TInputEvent> binding = Press('E');
    const std::size_t all = ApartFromHeldModifiers(binding, {held.begin(), held.end()}).size();
    for (std::size_t cut = 0; cut <= all; ++cut) {
      TStandInSystem system;
      for (std::uint16_t vk : held) system.User(vk, false);
      system.StopsAfter = cut;
      THeldModifierSends sends(system);
      sends.Send(binding);
      ExpectSettled(system,
                    "held " + Names(held) + ", cut after " + std::to_string(cut) + " of " + std::to_string(all));
    }
  }
}

// Two sends in a row (two bindings of one chord) while the system takes the first
// send's input in later: what it shows held at the second look may be of any moment
// of the first send (its release of the user's modifier taken in, not yet the press
// again); the second send still lets go of what the first pressed again.
TEST_F(HeldModifierSends, TheNextSendLetsGoOfWhatTheSendBeforePressedAgain) {
  for (const TKeys& held : HeldSets) {
    const std::size_t all = ApartFromHeldModifiers(Press('E'), {held.begin(), held.end()}).size();
    for (bool letsGo : {false, true}) {
      for (std::size_t left = 0; left <= all; ++left) {
        TStandInSystem system;
        for (std::uint16_t vk : held) system.User(vk, false);
        system.TakesInLater = true;
        system.TakeIn();
        THeldModifierSends sends(system);
        sends.Send(Press('E'));
        system.TakeIn(left);
        // The user may let go of the chord meanwhile.
        if (letsGo)
          for (std::uint16_t vk : held) system.User(vk, true);
        sends.Send(Press('F'));
        ExpectSettled(system, "held " + Names(held) + (letsGo ? ", let go" : "") + ", the second send looked with " +
                                  std::to_string(left) + " of the first's " + std::to_string(all) + " events to come");
      }
    }
  }
}

// A key the user lets go of while a send is on its way stays let go: the hook holds
// back the modifier pressed again; without the hook nothing would, so none is.
TEST_F(HeldModifierSends, AModifierTheUserLetGoIsNeverPressedAgain) {
  for (bool hook : {true, false}) {
    for (const TKeys& held : HeldSets) {
      TStandInSystem system;
      for (std::uint16_t vk : held) system.User(vk, false);
      system.Hook = hook;
      system.AfterLook = [&] {
        for (std::uint16_t vk : held) system.User(vk, true);
      };
      THeldModifierSends sends(system);
      sends.Send(Press('E'));
      ExpectSettled(system, std::string(hook ? "hook" : "no hook") + ", held " + Names(held));
    }
  }
}

// A press the hook held back the system never shows: a while after it, the road takes
// what the system shows as the truth again and lets go of nothing the user does not
// hold, however many sends came meanwhile.
TEST_F(HeldModifierSends, APressAgainHeldBackIsForgottenAfterAWhile) {
  TStandInSystem system;
  system.User(LAlt, false);
  system.AfterLook = [&] { system.User(LAlt, true); };
  THeldModifierSends sends(system);
  sends.Send(Press('E'));
  clock.Advance(THeldModifierSends::PressedAgainForMs / 2);
  sends.Send(Press('F'));
  const std::size_t before = system.Arrived.size();
  clock.Advance(THeldModifierSends::PressedAgainForMs / 2);
  sends.Send(Press('G'));
  EXPECT_EQ(system.Arrived.size() - before, 2u) << "the last send let go of Alt again: " << system.Text();
  ExpectSettled(system, "let go during the first send");
}

}  // namespace

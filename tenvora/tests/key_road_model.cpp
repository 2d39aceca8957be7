// The order of the keys through the hook, tried on thousands of generated key
// sequences against a system of the test's own: an input queue that hands each key
// to the hook in turn (a key the hook passes has reached the system, with the
// modifiers the system holds then), a SendInput that takes the library's input at
// once, late, in part or not at all while saying it did, and under wine runs the
// hook for it (and for other input) before it returns, an owner that takes taps and
// chords and may answer too late, and a hook thread that a busy machine stalls.
// After each sequence it checks what a user relies on. A failure names its seed and
// the shortest sequence found that still fails.
// QORN_MODEL_SEED=n searches from another seed, QORN_MODEL_RUNS=n runs more.
#include <gtest/gtest.h>

#include <algorithm>
#include <bitset>
#include <cstdint>
#include <cstdlib>
#include <deque>
#include <optional>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "tenvora/KeyRoad.h"
#include "tenvora/KeyValues.h"
#include "tenvora/Tenvora.h"

namespace {

using namespace qorn::tenvora;

constexpr std::int32_t KeyDownMessage = 256, KeyUpMessage = 257;
// The clock of the sequences: keys are typed from here on.
constexpr std::uint32_t Start = 1000;

struct KeyInfo {
  const char* name;
  std::uint32_t vk;
  std::uint32_t scan;
  bool extended;
};
// Letters, K the one bound under Ctrl, Alt and Win; the eight modifiers.
const KeyInfo Keys[] = {{"A", 0x41, 0x1E, false},      {"B", 0x42, 0x30, false},      {"K", 0x4B, 0x25, false},
                        {"LShift", 0xA0, 0x2A, false}, {"RShift", 0xA1, 0x36, false}, {"LCtrl", 0xA2, 0x1D, false},
                        {"RCtrl", 0xA3, 0x1D, true},   {"LAlt", 0xA4, 0x38, false},   {"RAlt", 0xA5, 0x38, true},
                        {"LWin", 0x5B, 0x5B, true},    {"RWin", 0x5C, 0x5C, true}};
constexpr int KeyCount = static_cast<int>(std::size(Keys));
constexpr std::uint32_t ChordVk = 0x4B;

int PositionOf(std::uint32_t vk) {
  for (const KeyInfo& k : Keys)
    if (k.vk == vk) return ModifierPosition(k.vk, k.scan, k.extended ? FlagExtended : 0);
  return 0;
}
// LWin, LAlt, RAlt, RWin: a tap of them alone opens a menu.
bool OpensAMenu(std::uint32_t vk) {
  const int p = PositionOf(vk);
  return p >= 3 && p <= 6;
}
std::string NameOf(std::uint32_t vk) {
  for (const KeyInfo& k : Keys)
    if (k.vk == vk) return k.name;
  if (vk == TENVORA_NEUTRAL_VK) return "neutral";
  return std::to_string(vk);
}
std::string ModifiersText(std::bitset<9> mods) {
  std::string text;
  for (int p = 1; p < 9; ++p)
    for (const KeyInfo& k : Keys)
      if (mods.test(p) && PositionOf(k.vk) == p) text += std::string(text.empty() ? "" : "+") + k.name;
  return text.empty() ? "none" : text;
}

// One key the user types, and what goes on around it.
struct Step {
  int key;
  bool up;
  int gapMs;           // after the key before it
  bool lateAnswer;     // the owner answers only once the hook stopped waiting
  int hookMs;          // what the hook call costs
  bool nested;         // under wine: the next key's hook runs inside this one's passing on
  std::uint64_t salt;  // what the system does from this key on, whatever the keys around it
};

// The system around the sequence, the same for each of its keys.
struct World {
  std::uint64_t seed;
  bool wine;       // SendInput runs the hooks before it returns
  bool dropping;   // the system drops and cuts short the library's input at times
  bool tapsBound;  // Alt and Win taps run a binding
  std::uint32_t waitMs;
  std::vector<std::pair<std::uint32_t, std::uint32_t>> dropWindows;  // [from, to)
};

std::string Describe(const World& w, const std::vector<Step>& steps) {
  std::ostringstream out;
  out << "world: " << (w.wine ? "wine" : "windows") << (w.dropping ? ", drops" : "")
      << (w.tapsBound ? ", taps bound" : "") << ", wait " << w.waitMs << " ms, sends seeded " << w.seed;
  for (const auto& [from, to] : w.dropWindows) out << ", drops from " << from << " to " << to << " ms";
  out << "\n";
  std::uint32_t time = Start;
  for (const Step& s : steps) {
    time += static_cast<std::uint32_t>(std::max(s.gapMs, 1));
    out << "  " << time << " ms " << (s.up ? "^" : "v") << Keys[s.key].name << (s.lateAnswer ? " late-answer" : "")
        << (s.hookMs > 3 ? " hook " + std::to_string(s.hookMs) + " ms" : "") << (s.nested ? " nested" : "") << "\n";
  }
  return out.str();
}

// The simulated system, owner and clock around one KeyRoad.
class Simulation : public KeyRoad::Outside {
 public:
  Simulation(const World& world, const std::vector<Step>& steps)
      : world_(world), steps_(steps), rng_(world.seed), road_(*this) {
    road_.SetReleaseWait(world.waitMs);
    std::uint32_t time = Start;
    for (const Step& s : steps) {
      time += static_cast<std::uint32_t>(std::max(s.gapMs, 1));  // each key its own time
      times_.push_back(time);
    }
    asked_.assign(steps.size(), 0);
    taken_.assign(steps.size(), false);
    letGo_.assign(steps.size(), false);
    copyDropped_.assign(steps.size(), false);
    copyRefused_.assign(steps.size(), 0);
    letGoRefused_.assign(steps.size(), false);
    activityAtDelivery_.assign(steps.size(), 0);
    behindLaterCopy_.assign(steps.size(), false);
  }

  // Types the sequence, lets the system and the hook thread work it off, then lets
  // the wait pass. Returns what a user would find wrong, empty when nothing.
  std::string Run() {
    for (;;) {
      // A road that sends its keys again and again never lets the system rest.
      if (deliveries_ > 40 * steps_.size() + 100) return "the hook and the system never came to rest;";
      Arrive();
      if (sendHeldAsked_ && (queue_.empty() || Coin(0.5))) {
        sendHeldAsked_ = false;
        road_.SendHeld();
        continue;
      }
      if (!queue_.empty()) {
        const Queued q = queue_.front();
        queue_.pop_front();
        Deliver(q);
        continue;
      }
      std::uint32_t wake = UINT32_MAX;
      if (next_ < steps_.size()) wake = times_[next_];
      if (!later_.empty()) wake = std::min(wake, later_.front().due);
      if (wake == UINT32_MAX) break;
      now_ = std::max(now_, wake);
    }
    now_ += world_.waitMs + 1;
    return Check();
  }

  std::string Log() const {
    std::ostringstream out;
    out << "the system saw:";
    for (const Reached& r : reached_)
      out << " " << (r.up ? "^" : "v") << NameOf(r.vk) << (r.library ? "(lib)" : r.copy ? "(again)" : "");
    return out.str();
  }

  // KeyRoad::Outside
  std::optional<std::int32_t> Ask(const KeyEvent& event) override {
    const int user = current_.empty() ? -1 : current_.back();
    if (user < 0) {
      Stray("asked about", event);
      return std::nullopt;
    }
    ++asked_[static_cast<std::size_t>(user)];
    const std::int32_t answer = Answer(user);
    if (steps_[static_cast<std::size_t>(user)].lateAnswer) {
      now_ += 150;  // the hook's bounded wait ran out
      // The owner hears of it as passed: a key it let pass it does not take the release of.
      if (!steps_[static_cast<std::size_t>(user)].up) takenDown_.reset(event.vk & 0xFF);
      return std::nullopt;
    }
    taken_[static_cast<std::size_t>(user)] = answer != TENVORA_PASS;
    if (answer == TENVORA_TAKE_AND_LET_GO) LetGo(user);
    if (taken_[static_cast<std::size_t>(user)] && !steps_[static_cast<std::size_t>(user)].up)
      takenDown_.set(event.vk & 0xFF);
    return answer;
  }
  void Report(const KeyEvent& event) override {
    const int user = current_.empty() ? -1 : current_.back();
    if (user < 0) {
      Stray("reported", event);
      return;
    }
    ++asked_[static_cast<std::size_t>(user)];
    Answer(user);
    // Reported: the hook lets go of it behind the neutral key on its own.
    LetGo(user);
  }
  std::int32_t TakeMouseMark() override { return 0; }
  unsigned Send(const std::vector<RoadKey>& keys) override {
    int letGoOf = -1;
    for (const RoadKey& k : keys)
      if (k.extra == TENVORA_LIBRARY_INPUT) {
        activity_ = now_;
        ++librarySends_;
        if (k.vk != TENVORA_NEUTRAL_VK) letGoOf = ReleaseOf(k.vk);
      }
    // A window in which the system drops what it is given, saying it took it.
    for (const auto& [from, to] : world_.dropWindows)
      if (now_ >= from && now_ < to) {
        if (std::any_of(keys.begin(), keys.end(), [](const RoadKey& k) { return k.extra == TENVORA_LIBRARY_INPUT; }))
          libraryDroppedAt_ = now_;
        for (const RoadKey& k : keys) NoteLost(k, letGoOf, true);
        return static_cast<unsigned>(keys.size());
      }
    std::size_t goes = keys.size();
    if (world_.dropping && Coin(0.15)) goes = static_cast<std::size_t>(Below(static_cast<int>(keys.size())));
    for (std::size_t i = goes; i < keys.size(); ++i) NoteLost(keys[i], letGoOf, false);
    std::vector<Queued> taken;
    for (std::size_t i = 0; i < goes; ++i) taken.push_back(Sent(keys[i], letGoOf));
    // The stand-in stalls the hook thread at times, as a loaded machine does.
    if (!world_.dropping && Coin(0.05)) now_ += static_cast<std::uint32_t>(Below(200));
    // Taken in late (Windows runs the hooks for it after SendInput returned), but within
    // the wait. Where the system drops input the wait is short, and what it takes it
    // takes in the order it was made: a key made after it comes after it.
    const bool late = !later_.empty() || (!world_.dropping && Coin(0.3));
    if (late) {
      const std::uint32_t due = now_ + static_cast<std::uint32_t>(Below(300));
      later_.push_back({std::max(due, later_.empty() ? due : later_.back().due), taken});
    } else if (world_.wine) {
      // Under wine the hooks run for the input before SendInput returns: for what
      // waits in the system's input before it too.
      const std::size_t through = queue_.size() + taken.size();
      for (Queued& q : taken) queue_.push_back(q);
      for (std::size_t i = 0; i < through && !queue_.empty(); ++i) {
        const Queued q = queue_.front();
        queue_.pop_front();
        Deliver(q);
      }
    } else {
      for (Queued& q : taken) queue_.push_back(q);
    }
    return static_cast<unsigned>(goes);
  }
  bool AskToSendHeld() override {
    sendHeldAsked_ = true;
    return true;
  }
  std::uint32_t Now() override { return now_; }

 private:
  struct Queued {
    RoadKey key;
    int user = -1;  // the user's key it is, or a copy of
    bool copy = false;
    bool library = false;
    int letGoOf = -1;  // the library's release: of this key of the user's
  };
  struct Reached {
    std::uint32_t vk;
    bool up;
    int user;
    bool copy;
    bool library;
    int letGoOf;
    std::bitset<9> modifiers;  // the system's, as it came
  };
  void Stray(const char* what, const KeyEvent& event) {
    if (stray_.empty())
      stray_ = std::string(" the hook ") + what + " " + NameOf(static_cast<std::uint32_t>(event.vk)) +
               " that the user never typed (a key sent again, not known as such);";
  }
  void LetGo(int user) {
    letGo_[static_cast<std::size_t>(user)] = true;
    letGoWaiting_.push_back(user);
  }
  // The key of the user's whose release the library sends now: the first let go of it.
  int ReleaseOf(std::uint32_t vk) {
    for (auto it = letGoWaiting_.begin(); it != letGoWaiting_.end(); ++it)
      if (Keys[steps_[static_cast<std::size_t>(*it)].key].vk == vk) {
        const int user = *it;
        letGoWaiting_.erase(it);
        return user;
      }
    return -1;
  }

  bool Coin(double p) { return std::uniform_real_distribution<double>(0, 1)(rng_) < p; }
  int Below(int n) { return n <= 0 ? 0 : std::uniform_int_distribution<int>(0, n - 1)(rng_); }

  Queued Original(std::size_t i) const {
    const KeyInfo& k = Keys[steps_[i].key];
    Queued q;
    q.key = {k.vk, k.scan, (k.extended ? FlagExtended : 0u) | (steps_[i].up ? FlagUp : 0u), times_[i], 0};
    q.user = static_cast<int>(i);
    return q;
  }
  // What was typed by now, and input taken in late whose time came, join the
  // system's input in the order of their times.
  void Arrive() {
    for (;;) {
      const bool typed = next_ < steps_.size() && times_[next_] <= now_;
      const bool late = !later_.empty() && later_.front().due <= now_;
      if (!typed && !late) return;
      if (typed && (!late || times_[next_] < later_.front().due)) {
        queue_.push_back(Original(next_++));
      } else {
        for (const Queued& q : later_.front().keys) queue_.push_back(q);
        later_.pop_front();
      }
    }
  }
  // Which of the user's keys a key sent again copies: the one typed a millisecond after
  // its time (each key has a time of its own).
  int CopyOf(const RoadKey& k) const {
    for (std::size_t i = 0; i < steps_.size(); ++i)
      if (Keys[steps_[i].key].vk == k.vk && steps_[i].up == k.up() && times_[i] == k.time + 1)
        return static_cast<int>(i);
    return -1;
  }
  Queued Sent(const RoadKey& k, int letGoOf) {
    if (k.extra != TENVORA_LIBRARY_INPUT) copiesSent_.push_back({CopyOf(k), now_, false});
    Queued q;
    q.key = k;
    q.key.flags |= FlagInjected;
    if (q.key.time == 0) q.key.time = now_;
    q.library = k.extra == TENVORA_LIBRARY_INPUT;
    if (q.library) {
      if (k.vk != TENVORA_NEUTRAL_VK) q.letGoOf = letGoOf;
    } else {
      q.copy = true;
      q.user = CopyOf(k);
    }
    return q;
  }
  void NoteLost(const RoadKey& k, int letGoOf, bool dropped) {
    // From here on the system holds what it was given, not what the user holds.
    troubleFrom_ = std::min(troubleFrom_, reached_.size());
    if (k.extra == TENVORA_LIBRARY_INPUT) {
      if (k.up() && dropped) {
        ++droppedLibraryUps_[k.vk & 0xFF];
        libraryUpDroppedAt_[k.vk & 0xFF] = now_;
      }
      if (k.up() && !dropped) refusedLibraryUps_.set(k.vk & 0xFF);
      if (!dropped && letGoOf >= 0) letGoRefused_[static_cast<std::size_t>(letGoOf)] = true;
      return;
    }
    const int user = CopyOf(k);
    if (user < 0) return;
    copiesSent_.push_back({user, now_, false});
    if (dropped) copyDropped_[static_cast<std::size_t>(user)] = true;
    else ++copyRefused_[static_cast<std::size_t>(user)];
  }

  // The owner: Alt and Win taps run a binding (their key-up taken and let go), and K
  // is a chord under Ctrl, Alt or Win (taken, down and up).
  std::int32_t Answer(int user) {
    const Step& s = steps_[static_cast<std::size_t>(user)];
    const std::uint32_t vk = Keys[s.key].vk;
    const int position = PositionOf(vk);
    std::int32_t answer = TENVORA_PASS;
    if (!s.up) {
      // A chord's repeats are the chord's; a repeat of a K that passed stays the system's.
      if (vk == ChordVk &&
          (takenDown_.test(vk) ||
           (!ownerHoldsKey_.test(vk) && (ownerHolds_.test(2) || ownerHolds_.test(3) || ownerHolds_.test(4) ||
                                         ownerHolds_.test(5) || ownerHolds_.test(6) || ownerHolds_.test(7)))))
        answer = TENVORA_TAKE;
    } else if (vk == ChordVk) {
      if (takenDown_.test(vk)) answer = TENVORA_TAKE;
    } else if (world_.tapsBound && OpensAMenu(vk) && ownerLastDown_ == vk) {
      answer = TENVORA_TAKE_AND_LET_GO;
    }
    if (s.up) takenDown_.reset(vk);
    ownerHoldsKey_.set(vk, !s.up);
    if (position != 0) ownerHolds_.set(static_cast<std::size_t>(position), !s.up);
    ownerLastDown_ = s.up ? 0 : vk;
    return answer;
  }

  void Deliver(const Queued& q) {
    ++deliveries_;
    if (q.copy)
      for (CopySent& c : copiesSent_)
        if (c.user == q.user) c.arrived = true;
    if (q.user >= 0 && !q.copy) {
      activityAtDelivery_[static_cast<std::size_t>(q.user)] = activity_;
      for (const CopySent& c : copiesSent_)
        if (c.user < q.user && !c.arrived && static_cast<std::int32_t>(c.sentAt - q.key.time) >= 0)
          behindLaterCopy_[static_cast<std::size_t>(q.user)] = true;
      // A shorter sequence keeps what the system does around each key it keeps.
      rng_.seed(world_.seed ^ steps_[static_cast<std::size_t>(q.user)].salt);
    }
    current_.push_back(q.copy || q.library ? -1 : q.user);
    const std::size_t librarySendsBefore = librarySends_;
    road_.HookCallBegins();
    const bool swallowed = road_.Take(q.key, q.key.up() ? KeyUpMessage : KeyDownMessage);
    const bool nested = q.user >= 0 && !q.copy && world_.wine && steps_[static_cast<std::size_t>(q.user)].nested;
    if (!swallowed && nested) {
      // CallNextHookEx under wine: the hook runs for another thread's key first.
      Arrive();
      if (!queue_.empty() && !queue_.front().copy && !queue_.front().library) {
        const Queued inner = queue_.front();
        queue_.pop_front();
        Deliver(inner);
      }
    }
    road_.HookCallEnds();
    current_.pop_back();
    // A key held behind input of the library's own sent in its hook call (a release
    // sent again) waits rightly too.
    if (q.user >= 0 && !q.copy && librarySends_ != librarySendsBefore)
      activityAtDelivery_[static_cast<std::size_t>(q.user)] = activity_;
    if (q.user >= 0 && !q.copy) now_ += static_cast<std::uint32_t>(steps_[static_cast<std::size_t>(q.user)].hookMs);
    if (swallowed) return;
    if (q.copy || q.library) activity_ = now_;
    std::bitset<9> mods;
    for (std::uint32_t vk : held_)
      if (vk != q.key.vk && PositionOf(vk) != 0) mods.set(static_cast<std::size_t>(PositionOf(vk)));
    reached_.push_back({q.key.vk, q.key.up(), q.user, q.copy, q.library, q.letGoOf, mods});
    // The system lets go of the key: a release it dropped before is mended (not by
    // one sent or typed before that, which comes late).
    if (q.key.up() && static_cast<std::int32_t>(q.key.time - libraryUpDroppedAt_[q.key.vk & 0xFF]) > 0)
      droppedLibraryUps_[q.key.vk & 0xFF] = 0;
    if (q.key.up()) held_.erase(std::remove(held_.begin(), held_.end(), q.key.vk), held_.end());
    else if (std::find(held_.begin(), held_.end(), q.key.vk) == held_.end()) held_.push_back(q.key.vk);
  }

  // A key of the user's may be lost only where the system dropped it while it waited
  // rightly: within the wait for the library's own input, or behind a key typed before
  // it that was sent again only after it was typed (the hook thread was busy).
  bool MayBeLost(std::size_t i) const {
    return copyDropped_[i] && (behindLaterCopy_[i] || static_cast<std::int32_t>(times_[i] - activityAtDelivery_[i]) <=
                                                          static_cast<std::int32_t>(world_.waitMs));
  }

  std::string Check() const {
    std::ostringstream faults;
    faults << stray_;
    const std::size_t n = steps_.size();
    // The modifiers the user held as each key was typed.
    std::vector<std::bitset<9>> typedUnder(n);
    std::bitset<9> userHolds;
    for (std::size_t i = 0; i < n; ++i) {
      const int p = PositionOf(Keys[steps_[i].key].vk);
      typedUnder[i] = userHolds;
      if (p != 0) typedUnder[i].reset(static_cast<std::size_t>(p));
      if (p != 0) userHolds.set(static_cast<std::size_t>(p), !steps_[i].up);
    }
    for (std::size_t i = 0; i < n; ++i)
      if (asked_[i] != 1) faults << " the callbacks heard of key " << i << " " << asked_[i] << " times;";
    // Each press typed and not taken reached the system once, in order, with the
    // modifiers held at its typing.
    std::vector<int> pressCount(n, 0);
    int lastPress = -1;
    for (std::size_t at = 0; at < reached_.size(); ++at) {
      const Reached& r = reached_[at];
      if (r.up || r.library || r.user < 0) continue;
      const auto i = static_cast<std::size_t>(r.user);
      if (taken_[i]) faults << " key " << i << " (" << NameOf(r.vk) << ") reached the system though taken;";
      ++pressCount[i];
      if (copyRefused_[i] > 0) continue;  // it could not be sent again: passed out of its place
      if (r.user < lastPress)
        faults << " key " << i << " (v" << NameOf(r.vk) << ") reached the system after key " << lastPress << ";";
      lastPress = std::max(lastPress, r.user);
      if (at < troubleFrom_ && r.modifiers != typedUnder[i])
        faults << " key " << i << " (v" << NameOf(r.vk) << ") typed under " << ModifiersText(typedUnder[i])
               << " reached the system under " << ModifiersText(r.modifiers) << ";";
    }
    for (std::size_t i = 0; i < n; ++i) {
      if (steps_[i].up || taken_[i]) continue;
      if (pressCount[i] > 1) faults << " key " << i << " reached the system " << pressCount[i] << " times;";
      if (pressCount[i] == 0 && !MayBeLost(i) && copyRefused_[i] < 2)
        faults << " key " << i << " (v" << Keys[steps_[i].key].name << ") was lost;";
    }
    // Nothing is held once every key is up and the wait has passed, but what the
    // system would not take the release of (or would not take twice, sent again). A
    // release of the library's own the system dropped is sent again once, when a key
    // typed after the wait finds it never came: it is lost only when that is dropped
    // too, or when no such key came.
    bool keyAfterTheWait = false;
    for (std::size_t i = 0; i < n; ++i)
      if (!taken_[i] &&
          static_cast<std::int32_t>(times_[i] - libraryDroppedAt_) > static_cast<std::int32_t>(world_.waitMs))
        keyAfterTheWait = true;
    for (std::uint32_t vk : held_) {
      const int dropped = droppedLibraryUps_[vk & 0xFF];
      bool excused = refusedLibraryUps_.test(vk & 0xFF) || dropped >= 2 || (dropped == 1 && !keyAfterTheWait);
      for (std::size_t i = 0; i < n; ++i)
        if (Keys[steps_[i].key].vk == vk && steps_[i].up && (MayBeLost(i) || copyRefused_[i] >= 2)) excused = true;
      if (!excused) faults << " " << NameOf(vk) << " stays held;";
    }
    // No Alt or Win release of a tap or chord Qorn took reaches the system bare.
    for (std::size_t at = 0; at < reached_.size(); ++at) {
      const Reached& r = reached_[at];
      if (!r.up || !OpensAMenu(r.vk)) continue;
      const int user = r.library ? r.letGoOf : r.user;
      if (user < 0 || !TakenUnder(static_cast<std::size_t>(user)) || letGoRefused_[static_cast<std::size_t>(user)])
        continue;
      if (at > 0 && reached_[at - 1].vk == r.vk && !reached_[at - 1].up)
        faults << " " << NameOf(r.vk) << " of key " << user << " was let go bare after a tap or chord Qorn took;";
    }
    return faults.str();
  }
  // The modifier's key-up of this key of the user's closes a tap or chord Qorn took.
  bool TakenUnder(std::size_t up) const {
    if (letGo_[up]) return true;
    const int key = steps_[up].key;
    std::size_t start = up;  // the first press of the hold it ends
    for (std::size_t j = up; j-- > 0 && !(steps_[j].key == key && steps_[j].up);)
      if (steps_[j].key == key) start = j;
    for (std::size_t j = start + 1; j < up; ++j)
      if (steps_[j].key != key && taken_[j] && !steps_[j].up) return true;
    return false;
  }

  const World world_;
  const std::vector<Step> steps_;
  std::vector<std::uint32_t> times_;
  std::mt19937_64 rng_;
  KeyRoad road_;
  std::uint32_t now_ = Start;
  std::size_t next_ = 0;  // the next key the user types
  std::size_t deliveries_ = 0;
  std::deque<Queued> queue_;
  struct Batch {
    std::uint32_t due;
    std::vector<Queued> keys;
  };
  std::deque<Batch> later_;
  bool sendHeldAsked_ = false;
  std::vector<int> current_;
  std::deque<int> letGoWaiting_;
  // The owner's view.
  std::bitset<9> ownerHolds_;
  std::bitset<256> takenDown_;
  std::bitset<256> ownerHoldsKey_;
  std::uint32_t ownerLastDown_ = 0;
  // What became of each key of the user's.
  std::vector<int> asked_;
  std::vector<bool> taken_, letGo_, copyDropped_, letGoRefused_;
  std::vector<int> copyRefused_;  // how often the system would not take it sent again
  std::vector<std::uint32_t> activityAtDelivery_;
  std::vector<bool> behindLaterCopy_;
  struct CopySent {
    int user;
    std::uint32_t sentAt;
    bool arrived;
  };
  std::vector<CopySent> copiesSent_;
  std::uint32_t activity_ = 0;  // the library last sent input of its own or saw its input come through
  std::size_t librarySends_ = 0;
  // Releases of the library's own the system would not take; those it dropped since it
  // last let go of the key, and when it last dropped input of the library's own.
  std::bitset<256> refusedLibraryUps_;
  std::vector<int> droppedLibraryUps_ = std::vector<int>(256, 0);
  std::vector<std::uint32_t> libraryUpDroppedAt_ = std::vector<std::uint32_t>(256, 0);
  std::uint32_t libraryDroppedAt_ = 0;
  std::size_t troubleFrom_ = SIZE_MAX;  // the first key reached after input was lost
  // The system.
  std::vector<std::uint32_t> held_;
  std::vector<Reached> reached_;
  std::string stray_;  // the first key the callbacks heard of that the user never typed
};

std::uint64_t FromEnvironment(const char* name, std::uint64_t otherwise) {
  const char* value = std::getenv(name);
  return value && *value ? std::strtoull(value, nullptr, 10) : otherwise;
}

World MakeWorld(std::mt19937_64& rng, bool dropping) {
  World w;
  w.seed = rng();
  w.wine = !dropping && rng() % 2 == 0;
  w.dropping = dropping;
  w.tapsBound = rng() % 4 != 0;
  // Without drops the wait outlasts any lateness: every key keeps its order.
  w.waitMs = dropping ? KeyRoad::DefaultReleaseWaitMs : 1000;
  if (dropping)
    for (int i = static_cast<int>(rng() % 3); i > 0; --i) {
      const auto from = Start + static_cast<std::uint32_t>(rng() % 800);
      w.dropWindows.push_back({from, from + 20 + static_cast<std::uint32_t>(rng() % 300)});
    }
  return w;
}

std::vector<Step> MakeSteps(std::mt19937_64& rng, int length) {
  std::vector<Step> steps;
  std::vector<int> held;
  int lastPressed = -1;
  const auto gap = [&] {
    const int roll = static_cast<int>(rng() % 100);
    return roll < 70   ? static_cast<int>(rng() % 30)
           : roll < 95 ? 30 + static_cast<int>(rng() % 120)
                       : 150 + static_cast<int>(rng() % 250);
  };
  const auto add = [&](int key, bool up) {
    steps.push_back({key, up, gap(), rng() % 10 == 0,
                     rng() % 10 == 0 ? static_cast<int>(rng() % 200) : static_cast<int>(rng() % 3), rng() % 3 == 0,
                     rng()});
    if (!up) lastPressed = key;
    if (up) held.erase(std::find(held.begin(), held.end(), key));
    else if (std::find(held.begin(), held.end(), key) == held.end()) held.push_back(key);
  };
  for (int i = 0; i < length; ++i) {
    // A modifier just pressed is often let go at once: a tap.
    if (!steps.empty() && !steps.back().up && PositionOf(Keys[steps.back().key].vk) != 0 && rng() % 3 == 0) {
      add(steps.back().key, true);
      continue;
    }
    const int key = static_cast<int>(rng() % KeyCount);
    const bool isHeld = std::find(held.begin(), held.end(), key) != held.end();
    // The keyboard repeats the key pressed last, and only while it is held.
    const bool repeats = isHeld && lastPressed == key && rng() % 10 < 3;
    add(key, isHeld && !repeats);
  }
  while (!held.empty()) add(held[rng() % held.size()], true);
  return steps;
}

// The units a shorter sequence drops: a press with the release that ends its hold, or
// a repeat of a press on its own, so that every key is still let go.
std::vector<std::vector<std::size_t>> Units(const std::vector<Step>& steps) {
  std::vector<std::vector<std::size_t>> units;
  std::vector<bool> used(steps.size(), false);
  for (std::size_t i = 0; i < steps.size(); ++i) {
    if (used[i] || steps[i].up) continue;
    std::vector<std::size_t> unit = {i};
    for (std::size_t j = i + 1; j < steps.size(); ++j)
      if (steps[j].key == steps[i].key) {
        if (steps[j].up) unit.push_back(j);
        break;
      }
    if (unit.size() == 2 && i > 0) {
      // A repeat (pressed while held) goes alone.
      bool heldBefore = false;
      for (std::size_t j = i; j-- > 0;)
        if (steps[j].key == steps[i].key) {
          heldBefore = !steps[j].up;
          break;
        }
      if (heldBefore) unit.pop_back();
    }
    for (std::size_t u : unit) used[u] = true;
    units.push_back(unit);
  }
  return units;
}

std::string Fails(const World& world, const std::vector<Step>& steps) { return Simulation(world, steps).Run(); }

std::vector<Step> Shrink(const World& world, std::vector<Step> steps) {
  for (bool shorter = true; shorter;) {
    shorter = false;
    for (const auto& unit : Units(steps)) {
      std::vector<Step> fewer;
      for (std::size_t i = 0; i < steps.size(); ++i)
        if (std::find(unit.begin(), unit.end(), i) == unit.end()) fewer.push_back(steps[i]);
      if (!fewer.empty() && !Fails(world, fewer).empty()) {
        steps = fewer;
        shorter = true;
        break;
      }
    }
  }
  // What goes on around each key, as plain as it still fails.
  for (Step& step : steps)
    for (const auto plainer :
         {+[](Step& s) { s.lateAnswer = false; }, +[](Step& s) { s.nested = false; }, +[](Step& s) { s.hookMs = 0; }}) {
      const Step was = step;
      plainer(step);
      if (Fails(world, steps).empty()) step = was;
    }
  return steps;
}

void RunModel(bool dropping, std::uint64_t seedOffset) {
  const std::uint64_t base = FromEnvironment("QORN_MODEL_SEED", 1);
  const std::uint64_t seed = base + seedOffset;
  const std::uint64_t runs = FromEnvironment("QORN_MODEL_RUNS", 4000);
  std::mt19937_64 rng(seed);
  for (std::uint64_t run = 0; run < runs; ++run) {
    const World world = MakeWorld(rng, dropping);
    const std::vector<Step> steps = MakeSteps(rng, 2 + static_cast<int>(rng() % 14));
    if (Fails(world, steps).empty()) continue;
    const std::vector<Step> shortest = Shrink(world, steps);
    Simulation again(world, shortest);
    const std::string faults = again.Run();
    FAIL() << "QORN_MODEL_SEED=" << base << ", sequence " << run << " of its " << runs << "; the shortest that fails:\n"
           << Describe(world, shortest) << faults << "\n"
           << again.Log();
  }
}

TEST(KeyRoadModel, KeysKeepTheirOrderAndModifiers) { RunModel(false, 0); }

TEST(KeyRoadModel, DroppedInputLosesOnlyWhatTheSystemDroppedWithinTheWait) { RunModel(true, 1000003); }

}  // namespace

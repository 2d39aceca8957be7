#include "tenvora/KeyRoad.h"

#include <algorithm>

#include "tenvora/KeyValues.h"
#include "tenvora/Tenvora.h"

namespace qorn::tenvora {

namespace {

// The neutral key and a key's release behind it, as the library sends them. The hook
// lets them through, untouched. Their time, the time they are made, tells them from
// the same keys sent at another time: one the system dropped from one that came.
void AddLetGo(std::vector<RoadKey>& keys, std::uint32_t vk, std::uint32_t scan, std::uint32_t flags,
              std::uint32_t now) {
  const std::uint32_t time = now ? now : 1;  // 0 would stand for "now"
  keys.insert(keys.end(), {{TENVORA_NEUTRAL_VK, 0, 0, time, TENVORA_LIBRARY_INPUT},
                           {TENVORA_NEUTRAL_VK, 0, FlagUp, time, TENVORA_LIBRARY_INPUT},
                           {vk, scan, (flags & FlagExtended) | FlagUp, time, TENVORA_LIBRARY_INPUT}});
}

// A key sent again as it came: its key or character, scan code, flags and extra
// information (another program's mark, Qorn's own, or none). One thing cannot be
// kept: sent by a program, it is injected input, even a keyboard's. Its time is one
// millisecond before its own. That tells it from every key that came after it (with
// its time or later), a letter twice in a row sent at once among them, while the
// program in front sees the time it was typed, near enough.
RoadKey AsItCame(const RoadKey& key) {
  RoadKey again{key.vk, key.scan, key.flags & (FlagUp | FlagExtended), key.time - 1, key.extra};
  if (again.time == 0) --again.time;  // 0 would stand for "now"
  return again;
}

}  // namespace

bool RoadKey::up() const { return (flags & FlagUp) != 0; }

bool KeyRoad::Take(const RoadKey& key, std::int32_t message) {
  if (!IsKeyMessage(message)) return false;
  // The library's own input, and keys it sent again, go straight on: they are in
  // their place already, and the callbacks had them.
  if (CameThrough(key) || key.extra == TENVORA_LIBRARY_INPUT) return false;
  // Qorn's emulated input reaches no callback, but it too keeps its place behind
  // the library's input (a binding's keys behind the release of the tap that ran it).
  if (key.extra == TENVORA_OWN_INPUT) return KeepsItsPlace(key);
  if (key.extra == TENVORA_OWN_INPUT_HELD_AGAIN) return TakeHeldAgain(key);
  // Held again, the key is the user's to let go: a release of it the system lost is
  // not sent again.
  if (!key.up()) mayLetGoAgain_.reset(key.vk & 0xFF);
  const KeyEvent event{static_cast<std::int32_t>(key.vk & 0xFF), SecondCode(key.scan, key.flags),
                       ExtraValue(key.flags) | outside_.TakeMouseMark(), message,
                       ModifierCode(key.vk, key.scan, key.flags, message)};
  const bool up = key.up();
  // Alt or Win let go after a chord's key was taken under it: the hook knows already,
  // and the program hears of it as passed.
  if (event.modifier != 0 && up && heldModifiers_.Up(event.modifier / 10)) {
    outside_.Report(event);
    return LetGoBehindNeutralKey(key);
  }
  const auto answer = outside_.Ask(event);
  const bool taken = answer && (*answer == TENVORA_TAKE || *answer == TENVORA_TAKE_AND_LET_GO);
  NoteKey(event, up, taken);
  // A key-up taken releases nothing of the system's any more (a release let go goes
  // as the library's).
  if (taken && up) pressPassed_.reset(key.vk & 0xFF);
  if (taken && *answer == TENVORA_TAKE_AND_LET_GO && up) return LetGoBehindNeutralKey(key);
  if (taken) return true;
  return KeepsItsPlace(key);
}

void KeyRoad::NoteKey(const KeyEvent& event, bool up, bool taken) {
  if (event.modifier == 0) heldModifiers_.OtherKey(!up, taken);
  else if (!up) heldModifiers_.Down(event.modifier / 10, taken);
  // A modifier's key-up left the state at heldModifiers_.Up.
}

bool KeyRoad::TakeHeldAgain(const RoadKey& key) {
  const int position = ModifierPosition(key.vk, key.scan, key.flags);
  // The user's release came through first: the key stays let go.
  if (!key.up() && !heldModifiers_.PressedAgain(position)) return true;
  return KeepsItsPlace(key);
}

bool KeyRoad::LetGoBehindNeutralKey(const RoadKey& key) {
  // Releases of the library's own that the wait gives up on go first.
  std::vector<RoadKey> keys;
  if (!Deferring() && WaitIsOver(key)) keys = GiveUpBefore(key);
  // The key's release is the library's now.
  pressPassed_.reset(key.vk & 0xFF);
  mayLetGoAgain_.set(key.vk & 0xFF);
  AddLetGo(keys, key.vk, key.scan, key.flags, outside_.Now());
  if (Deferring()) {
    Defer(keys);
    return true;
  }
  const unsigned sent = Send(keys);
  if (sent == keys.size()) return true;
  // No release of ours: the key-up itself lets go of the key, behind the neutral
  // key's own release when only its press went.
  if (sent % 3 == 1) Send({keys[sent]});
  return false;
}

bool KeyRoad::KeepsItsPlace(const RoadKey& key) {
  const std::size_t vk = key.vk & 0xFF;
  const bool up = key.up();
  const bool pressPassed = pressPassed_.test(vk);
  if (up) pressPassed_.reset(vk);
  if (!MustWait(key)) {
    if (!up) pressPassed_.set(vk);
    return false;
  }
  // A key-up whose key-down reached the system passes now, whatever becomes of the
  // library's input on its way: the system may drop that, and with it the only release
  // the key would get. Not while another key of the user's waits before it, though: a
  // modifier's release would overtake a key typed under it, which would reach the
  // system without it ("a" for "A", "c" for Ctrl+C). Nor while a key is still in the
  // hook: that may be its own repeat. Behind a repeat of its own sent again it goes
  // once more.
  if (up && pressPassed && !Deferring() && OnlyItsRepeatsWait(key.vk)) {
    if (PressSentAgainOnItsWay(key.vk)) HoldRelease(key);
    return false;
  }
  if (up && PressSentAgainOnItsWay(key.vk)) return HoldRelease(key);
  if (Hold(key)) return true;
  if (!up) pressPassed_.set(vk);  // not sent again: it passes rather than be lost
  return false;
}

bool KeyRoad::HoldRelease(const RoadKey& key) {
  // Passing, it would overtake its own press on its way, and the key would stay held:
  // one the system does not take now is tried once more once the hook call has handed
  // back.
  if (!Hold(key)) Defer({AsItCame(key)});
  return true;
}

bool KeyRoad::MustWait(const RoadKey& key) {
  if (Deferring()) return true;
  if (onItsWay_.empty()) return false;
  if (!WaitIsOver(key)) return true;
  // Ahead of this key, which waits behind them.
  LetGoAgain(GiveUpBefore(key));
  return !onItsWay_.empty();
}

bool KeyRoad::WaitIsOver(const RoadKey& key) const {
  // Input of the library's own holds no key any longer once a key made well after it
  // comes first: the system takes input in the order it was made, so it dropped ours.
  // The key's own time counts, not the time it reaches the hook: on a busy machine a
  // key typed just before ours went in may reach the hook long after, and must wait
  // behind ours still, or it would overtake a press the library sent again.
  const std::uint32_t waitMs = releaseWaitMs_.load(std::memory_order_relaxed);
  return !onItsWay_.empty() && static_cast<std::int32_t>(key.time - waitingSince_) > static_cast<std::int32_t>(waitMs);
}

std::vector<RoadKey> KeyRoad::GiveUpBefore(const RoadKey& key) {
  // Given up on is what was sent before the key was made; a key sent again since (the
  // hook thread was busy while the key waited to reach it) still holds it in its place,
  // but not the keys made after it was sent: it renews no wait.
  const auto sentBefore = [&](const OnItsWay& sent) { return static_cast<std::int32_t>(key.time - sent.sentAt) > 0; };
  const auto kept = std::find_if_not(onItsWay_.begin(), onItsWay_.end(), sentBefore);
  for (auto it = onItsWay_.begin(); it != kept; ++it)
    if (it->again) givenUp_.push_back(*it);
  while (givenUp_.size() > MaxGivenUp) givenUp_.pop_front();
  std::vector<RoadKey> lost = LostReleases(onItsWay_.begin(), kept);
  onItsWay_.erase(onItsWay_.begin(), kept);
  return lost;
}

std::vector<RoadKey> KeyRoad::LostReleases(std::deque<OnItsWay>::const_iterator from,
                                           std::deque<OnItsWay>::const_iterator to) {
  std::vector<RoadKey> keys;
  for (auto it = from; it != to; ++it) {
    const std::size_t vk = it->vk & 0xFF;
    if (it->again || !it->up || it->vk == TENVORA_NEUTRAL_VK || !mayLetGoAgain_.test(vk)) continue;
    mayLetGoAgain_.reset(vk);  // once
    AddLetGo(keys, it->vk, it->scan, it->flags, outside_.Now());
  }
  return keys;
}

void KeyRoad::LetGoAgain(const std::vector<RoadKey>& keys) {
  if (keys.empty()) return;
  if (Deferring()) {
    Defer(keys);
    return;
  }
  // A neutral key's press that went alone gets its release.
  const unsigned sent = Send(keys);
  if (sent % 3 == 1) Send({keys[sent]});
}

bool KeyRoad::Hold(const RoadKey& key) {
  const RoadKey again = AsItCame(key);
  if (Deferring()) {
    Defer({again});
    return true;
  }
  // The library's input is in the system's input already: this key goes in behind it.
  return Send({again}) == 1;
}

bool KeyRoad::PressSentAgainOnItsWay(std::uint32_t vk) const {
  return std::any_of(onItsWay_.begin(), onItsWay_.end(),
                     [vk](const OnItsWay& sent) { return sent.again && !sent.up && sent.vk == vk; });
}

bool KeyRoad::OnlyItsRepeatsWait(std::uint32_t vk) const {
  return std::all_of(onItsWay_.begin(), onItsWay_.end(),
                     [vk](const OnItsWay& sent) { return !sent.again || (!sent.up && sent.vk == vk); });
}

void KeyRoad::Defer(const std::vector<RoadKey>& keys) {
  held_.insert(held_.end(), keys.begin(), keys.end());
  if (sendHeldAsked_) return;
  // Sent once the hook call in progress has handed back, and the system has the key
  // of that call.
  sendHeldAsked_ = outside_.AskToSendHeld();
}

unsigned KeyRoad::Send(const std::vector<RoadKey>& keys) {
  // Expected before they are sent: the system may run this hook for them before
  // SendInput returns (under wine it does, for each in turn). The wait starts with
  // the library's own input, or with keys sent again when nothing else is on its
  // way; a key sent again behind input on its way does not renew it.
  const std::uint32_t now = outside_.Now();
  const std::uint32_t waitedSince = waitingSince_;
  bool startsTheWait = onItsWay_.empty();
  for (const RoadKey& in : keys) {
    onItsWay_.push_back(OnItsWayOf(in, now));
    startsTheWait |= !onItsWay_.back().again;
  }
  if (startsTheWait) waitingSince_ = now;
  ++sending_;
  const unsigned sent = outside_.Send(keys);
  --sending_;
  // What did not go will not come; it was the last to be expected (keys held
  // meanwhile wait in held_).
  for (std::size_t i = sent; i < keys.size() && !onItsWay_.empty(); ++i) onItsWay_.pop_back();
  // Nor does it renew the wait for what was on its way before.
  if (sent == 0) waitingSince_ = waitedSince;
  return sent;
}

void KeyRoad::SendHeld() {
  sendHeldAsked_ = false;
  if (hookCalls_ > 0 || sending_ > 0) {
    sendHeldAsked_ = outside_.AskToSendHeld();
    return;
  }
  // Keys held while these are sent join the next round, behind them.
  while (!held_.empty()) {
    std::vector<RoadKey> keys;
    keys.swap(held_);
    // The last key made among them finds input of the library's own dropped as it
    // would passing on its own: the releases given up on go first.
    const auto made =
        std::find_if(keys.rbegin(), keys.rend(), [](const RoadKey& key) { return key.extra != TENVORA_LIBRARY_INPUT; });
    if (made != keys.rend() && WaitIsOver(*made)) LetGoAgain(GiveUpBefore(*made));
    const unsigned sent = Send(keys);
    // Swallowed already, they cannot pass any more: each that did not go is tried
    // once more on its own.
    for (std::size_t i = sent; i < keys.size(); ++i) Send({keys[i]});
  }
}

KeyRoad::OnItsWay KeyRoad::OnItsWayOf(const RoadKey& sent, std::uint32_t now) {
  const bool again = sent.extra != TENVORA_LIBRARY_INPUT;
  return {sent.vk, sent.scan, sent.flags & FlagExtended, sent.up(), sent.extra, sent.time, again, now};
}

bool KeyRoad::OnItsWay::Is(const RoadKey& key) const {
  if (key.vk != vk || key.up() != up || key.extra != extra || key.time != time) return false;
  // A key sent again carries no mark of the library's: it is known by all it went
  // with, its time above all (see AsItCame).
  return !again || (key.scan == scan && (key.flags & FlagInjected));
}

bool KeyRoad::CameThrough(const RoadKey& key) {
  if (onItsWay_.empty() && givenUp_.empty()) return false;
  const auto sentAs = [&](const OnItsWay& sent) { return sent.Is(key); };
  // In the order sent: any before it that never came, never will.
  const auto it = std::find_if(onItsWay_.begin(), onItsWay_.end(), sentAs);
  if (it != onItsWay_.end()) {
    pressPassed_.set(it->vk & 0xFF, !it->up);
    // The system has the key's release: none is to be sent again, unless the library
    // let go of the key once more since.
    const auto sameRelease = [&](const OnItsWay& sent) { return !sent.again && sent.up && sent.vk == it->vk; };
    if (sameRelease(*it) && std::none_of(it + 1, onItsWay_.end(), sameRelease)) mayLetGoAgain_.reset(it->vk & 0xFF);
    const std::vector<RoadKey> lost = LostReleases(onItsWay_.begin(), it);
    onItsWay_.erase(onItsWay_.begin(), it + 1);
    waitingSince_ = outside_.Now();
    LetGoAgain(lost);
    return true;
  }
  const auto late = std::find_if(givenUp_.begin(), givenUp_.end(), sentAs);
  if (late == givenUp_.end()) return false;
  givenUp_.erase(givenUp_.begin(), late + 1);
  return true;
}

}  // namespace qorn::tenvora

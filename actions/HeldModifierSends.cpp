#include "actions/HeldModifierSends.h"

#include <algorithm>
#include <set>
#include <string>

#include "vcl/Clock.h"
#include "vcl/Trace.h"

namespace {

bool IsKey(const TInputEvent& e) { return e.Kind == TInputEvent::TKind::Key; }

// What a send the system stopped after `sent` events still owes it: the releases of
// the keys its part that went pressed, and the user's modifiers that part let go,
// pressed again. Never a press of the send's own keys: they would come late, out of
// their place; nor a modifier whose release never went, which the system still holds.
std::vector<TInputEvent> StillOwed(const std::vector<TInputEvent>& events, std::size_t sent) {
  std::set<std::uint16_t> pressed, letGo;
  for (std::size_t i = 0; i < sent; ++i) {
    const TInputEvent& e = events[i];
    if (!IsKey(e)) continue;
    if (e.HeldAgain) letGo.erase(e.Vk);
    else if (!e.Up) pressed.insert(e.Vk);
    else if (!pressed.erase(e.Vk)) letGo.insert(e.Vk);  // a key the send did not press: the user's
  }
  std::vector<TInputEvent> owed;
  for (std::size_t i = sent; i < events.size(); ++i) {
    const TInputEvent& e = events[i];
    if (!IsKey(e)) continue;
    if ((e.Up && pressed.erase(e.Vk)) || (e.HeldAgain && letGo.erase(e.Vk))) owed.push_back(e);
  }
  return owed;
}

}  // namespace

std::vector<std::uint16_t> THeldModifierSends::UsersModifiers() {
  std::vector<std::uint16_t> held = system_.ModifiersShownHeld();
  const std::uint64_t now = ClockNowMs();
  // Shown held, the system has taken the press in: what it shows is the truth again.
  std::erase_if(pressedAgain_, [&](const TPressedAgain& p) {
    return std::ranges::find(held, p.Vk) != held.end() || now - p.AtMs >= PressedAgainForMs;
  });
  for (const TPressedAgain& p : pressedAgain_) held.push_back(p.Vk);
  return held;
}

void THeldModifierSends::PressedAgain(const TInputEvent& e) {
  if (!IsKey(e) || !e.HeldAgain) return;
  // One remembered from before, not shown since, keeps its time: pressed again on
  // that memory alone, it would otherwise never be forgotten while sends come.
  if (std::ranges::any_of(pressedAgain_, [&](const TPressedAgain& p) { return p.Vk == e.Vk; })) return;
  pressedAgain_.push_back({e.Vk, ClockNowMs()});
}

void THeldModifierSends::Send(const std::vector<TInputEvent>& asked) {
  if (asked.empty()) return;
  std::lock_guard lock(sending_);
  std::vector<TInputEvent> events = ApartFromHeldModifiers(asked, UsersModifiers());
  // Only the hook knows whether the user still holds a modifier once it is pressed
  // again: without it such a press could hold a key the user let go meanwhile, for
  // every program, until the user taps it. The system then holds one the user holds
  // no longer than the user holds it.
  if (!system_.HookInPlace()) std::erase_if(events, [](const TInputEvent& e) { return e.HeldAgain; });
  const std::size_t sent = system_.Send(events);
  for (std::size_t i = 0; i < sent; ++i) PressedAgain(events[i]);
  if (sent == events.size()) return;
  // Blocked by a window of higher integrity in front (UIPI), or the desktop switched:
  // the user sees that nothing happened; the trace says why.
  Trace(L"SendInput sent " + std::to_wstring(sent) + L" of " + std::to_wstring(events.size()) + L" events");
  // Each on its own: one the system refuses does not hold back the others.
  for (const TInputEvent& e : StillOwed(events, sent))
    if (system_.Send({e}) == 1) PressedAgain(e);
}

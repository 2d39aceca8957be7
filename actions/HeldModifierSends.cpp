#include "actions/HeldModifierSends.h"

#include <string>

#include "vcl/Trace.h"

void THeldModifierSends::Send(const std::vector<TInputEvent>& asked) {
  if (asked.empty()) return;
  const std::vector<TInputEvent> events = ApartFromHeldModifiers(asked, system_.ModifiersShownHeld());
  const std::size_t sent = system_.Send(events);
  // Blocked by a window of higher integrity in front (UIPI): the user sees that
  // nothing happened; the trace says why.
  if (sent == events.size()) return;
  Trace(L"SendInput sent " + std::to_wstring(sent) + L" of " + std::to_wstring(events.size()) + L" events");
  // A desktop that took part of a chord must not keep a modifier held: the
  // releases that did not go are tried on their own.
  for (std::size_t i = sent; i < events.size(); ++i)
    if (events[i].Kind == TInputEvent::TKind::Key && events[i].Up) system_.Send({events[i]});
}

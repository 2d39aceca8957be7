#include "actions/KeySender.h"

#include "actions/SyntheticInput.h"

void SendKeyStrokes(const std::vector<TKeyStroke>& keys) {
  std::vector<TInputEvent> events;
  events.reserve(keys.size());
  for (const TKeyStroke& k : keys) events.push_back({TInputEvent::TKind::Key, k.Key, k.Up, k.Extended});
  SyntheticInput().Send(events);
}

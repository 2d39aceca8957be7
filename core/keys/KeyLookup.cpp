#include "core/keys/KeyLookup.h"

namespace {

bool validState(std::string_view s) {
  if (s.size() != 8) return false;
  for (char c : s)
    if (c != '0' && c != '1') return false;
  return true;
}

// Scans slots 0..Count-1; false when nothing matched.
bool scan(const TKeyTable& table, const TKeyEvent& event, const TLookupOptions& options,
          TLookupResult& result) {
  bool found = false;
  for (std::size_t i = 0; i < table.Count; ++i) {
    const TKeyRecord& record = table.Slots[i];
    if (!BindingMatches(record, event, options.optlrmodif)) continue;
    found = true;
    result.Matches.push_back(record);
    if (!options.optmultiact) break;
  }
  return found;
}

bool keyDown(std::int32_t msg) { return msg == KeyMsgDown || msg == KeyMsgSysDown; }
bool keyUp(std::int32_t msg) { return msg == KeyMsgUp || msg == KeyMsgSysUp; }

// Under an Alt the system sends a key as a system key without a Ctrl and as a plain
// key with one. The capture once stored a chord under Alt with the message it saw
// while it kept the Alt from the system (a plain key): such a binding fires on its
// key's press (or release) whichever of the two it comes as. Without an Alt a key's
// message is its own (F10 alone is a system key).
bool sameMessage(const TKeyRecord& record, const TKeyEvent& event) {
  if (record.Msg == event.Msg) return true;
  const std::string_view held = record.Modifiers.view();
  if (!record.PluginKeyName.empty() || IsModifierKey(record.Vk) || !(ModifierHeld(held, 4) || ModifierHeld(held, 5)))
    return false;
  return (keyDown(record.Msg) && keyDown(event.Msg)) || (keyUp(record.Msg) && keyUp(event.Msg));
}

}  // namespace

bool ModifiersMatch(std::string_view recordModifiers, std::string_view eventModifiers, bool sideAgnostic) {
  if (!validState(recordModifiers) || !validState(eventModifiers)) return false;
  if (!sideAgnostic) return recordModifiers == eventModifiers;
  // Pairs of one kind lie mirrored about the middle: 1/8, 2/7, 3/6, 4/5.
  for (std::size_t left = 0; left < 4; ++left) {
    const std::size_t right = 7 - left;
    const bool eventHeld = eventModifiers[left] == '1' || eventModifiers[right] == '1';
    const bool recordHeld = recordModifiers[left] == '1' || recordModifiers[right] == '1';
    if (eventHeld != recordHeld) return false;
  }
  return true;
}

bool BindingMatches(const TKeyRecord& record, const TKeyEvent& event, bool sideAgnostic) {
  return record.Disabled == 0 && record.Code2 == event.Code2 && record.Vk == event.Vk && sameMessage(record, event) &&
         record.PluginKeyName.view() == event.PluginKeyName &&
         ModifiersMatch(record.Modifiers.view(), event.Modifiers, sideAgnostic);
}

TLookupResult getact(const TKeyTable* perProgram, const TKeyTable& global, const TKeyEvent& event,
                     const TLookupOptions& options) {
  TLookupResult result;
  if (perProgram && scan(*perProgram, event, options, result)) {
    result.Found = true;
    return result;
  }
  result.Found = scan(global, event, options, result);
  // The RavodOzezadori chords (a digit with both Ctrl keys or both Win keys) are taken
  // even when unbound; no binding runs for them then.
  if (!result.Found && options.optmb && event.Vk >= '0' && event.Vk <= '9' &&
      (event.Modifiers == "01000010" || event.Modifiers == "00100100"))
    result.Found = true;
  return result;
}

#include "core/keys/KeysToAsk.h"

void TKeysToAsk::AddKey(std::uint8_t vk) {
  Downs.set(vk);
  Ups.set(vk);
}

void TKeysToAsk::AddBindings(const TKeyTable& table) {
  for (std::size_t i = 0; i < table.Count && i < TKeyTable::SlotCount; ++i) {
    const TKeyRecord& record = table.Slots[i];
    if (record.PluginKeyName.empty() && IsModifierKey(record.Vk)) {
      Ups.set(record.Vk);
      MouseButtons = true;
      continue;
    }
    // A taken key-down takes its key-up with it: the up is asked about too.
    if (record.Msg == KeyMsgDown || record.Msg == KeyMsgSysDown) AddKey(record.Vk);
    // The key-up of an Alt or Win the chord is pressed under: it goes behind a neutral
    // key once the chord's key was taken, or the system would see a lone tap of it.
    const std::string_view held = record.Modifiers.view();
    if (ModifierHeld(held, 4) || ModifierHeld(held, 5))
      for (std::uint8_t alt : {18, 164, 165}) Ups.set(alt);
    if (ModifierHeld(held, 3) || ModifierHeld(held, 6))
      for (std::uint8_t win : {91, 92}) Ups.set(win);
    if (record.Msg == KeyMsgUp || record.Msg == KeyMsgSysUp) Ups.set(record.Vk);
  }
}

bool TKeysToAsk::Asks(std::uint8_t vk, std::int32_t msg) const {
  if (All) return true;
  return msg == KeyMsgDown || msg == KeyMsgSysDown ? Downs.test(vk) : Ups.test(vk);
}

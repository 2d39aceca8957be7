#include "core/keys/KeyNames.h"

#include "model/KeyRecord.h"
#include "model/Texts.h"

#include <optional>
#include <string>

namespace {

const wchar_t* namedKey(std::uint8_t vk) {
  switch (vk) {
    case 8: return L"Backspace";
    case 9: return L"Tab";
    case 12: return L"Clear";
    case 13: return L"Enter";
    case 19: return L"Pause";
    case 20: return L"Caps Lock";
    case 27: return L"Esc";
    case 32: return L"Spacebar";
    case 33: return L"Page Up";
    case 34: return L"Page Down";
    case 35: return L"End";
    case 36: return L"Home";
    case 37: return L"Left";
    case 38: return L"Up";
    case 39: return L"Right";
    case 40: return L"Down";
    case 41: return L"Select";
    case 42: return L"Print";
    case 43: return L"Execute";
    case 44: return L"Print Screen";
    case 45: return L"Ins";
    case 46: return L"Del";
    case 47: return L"Help";
    case 93: return L"Applications";
    case 95: return L"Sleep";
    case 106: return L"*";
    case 107: return L"+";
    case 108: return L"Separator";
    case 109: return L"-";
    case 110: return L".";
    case 111: return L"/";
    case 144: return L"Num Lock";
    case 145: return L"Scroll Lock";
    case 166: return L"Back";
    case 167: return L"Forward";
    case 168: return L"Refresh";
    case 169: return L"Browser Stop";
    case 170: return L"Search";
    case 171: return L"Favorites";
    case 172: return L"WWW";
    case 173: return L"Mute";
    case 174: return L"Volume Down";
    case 175: return L"Volume Up";
    case 176: return L"Next";
    case 177: return L"Previous";
    case 178: return L"Media Stop";
    case 179: return L"Play/Pause";
    case 180: return L"Mail";
    case 181: return L"Select Media";
    case 182: return L"App1";
    case 183: return L"App2";
    case 250: return L"Play";
    case 251: return L"Zoom";
    default: return nullptr;
  }
}

// A modifier as the key itself (a tap of it, or the key test's row): named as its
// prefix names it, and the positions of the modifier state that are this very key.
struct TModifierKey {
  const wchar_t* name;
  std::size_t position;       // its place in the modifier state
  std::size_t otherPosition;  // the other side's, for the keys without a side; else 0
};

std::optional<TModifierKey> modifierKey(std::uint8_t vk) {
  switch (vk) {
    case 16: return TModifierKey{L"Shift", 1, 8};
    case 17: return TModifierKey{L"Ctrl", 2, 7};
    case 18: return TModifierKey{L"Alt", 4, 5};
    case 91: return TModifierKey{L"LWin", 3, 0};
    case 92: return TModifierKey{L"RWin", 6, 0};
    case 160: return TModifierKey{L"LShift", 1, 0};
    case 161: return TModifierKey{L"RShift", 8, 0};
    case 162: return TModifierKey{L"LCtrl", 2, 0};
    case 163: return TModifierKey{L"RCtrl", 7, 0};
    case 164: return TModifierKey{L"LAlt", 4, 0};
    case 165: return TModifierKey{L"RAlt", 5, 0};
    default: return std::nullopt;
  }
}

// The keys of pictures: the browser's and the media keys.
bool pictureKey(std::uint8_t vk) { return vk >= 166 && vk <= 181 && vk != 172; }

std::wstring keyPart(std::uint8_t vk, std::uint8_t code2, const ITexts* texts) {
  if (vk >= '0' && vk <= '9') return std::wstring(1, static_cast<wchar_t>(vk));
  if (vk >= 'A' && vk <= 'Z') return std::wstring(1, static_cast<wchar_t>(vk));
  if (vk >= 96 && vk <= 105) return L"Num" + std::to_wstring(vk - 96);
  if (vk >= 112 && vk <= 123) return L"F" + std::to_wstring(vk - 111);
  if (const auto modifier = modifierKey(vk)) return modifier->name;
  if (const wchar_t* name = namedKey(vk))
    return texts && pictureKey(vk) ? texts->GetLngString(L"Str.KeyName" + std::to_wstring(vk), name) : name;
  return L"MM" + std::to_wstring(code2);
}

}  // namespace

std::wstring keyname(std::uint8_t vk, std::uint8_t code2, std::string_view modifiers, bool sideAgnostic,
                     const ITexts* texts) {
  // A modifier that is the key is held at its own key-down (a tap of it alone is
  // "LAlt", not "LAlt+LAlt"): its own prefix goes, the other modifiers' stay.
  std::string others(modifiers);
  if (const auto modifier = modifierKey(vk)) {
    for (const std::size_t position : {modifier->position, modifier->otherPosition})
      if (position >= 1 && position <= others.size()) others[position - 1] = '0';
    // Without sides, the kind of the key is the key's own: its other side's prefix
    // would name the same kind again.
    if (sideAgnostic && 9 - modifier->position <= others.size()) others[8 - modifier->position] = '0';
  }
  std::wstring text;
  if (sideAgnostic) {
    if (ModifierHeld(others, 1) || ModifierHeld(others, 8)) text += L"Shift+";
    if (ModifierHeld(others, 2) || ModifierHeld(others, 7)) text += L"Ctrl+";
    if (ModifierHeld(others, 3) || ModifierHeld(others, 6)) text += L"Win+";
    if (ModifierHeld(others, 4) || ModifierHeld(others, 5)) text += L"Alt+";
  } else {
    static constexpr struct {
      std::size_t position;
      const wchar_t* prefix;
    } sides[] = {{1, L"LShift+"}, {2, L"LCtrl+"}, {3, L"LWin+"}, {4, L"LAlt+"},
                 {8, L"RShift+"}, {7, L"RCtrl+"}, {6, L"RWin+"}, {5, L"RAlt+"}};
    for (const auto& side : sides)
      if (ModifierHeld(others, side.position)) text += side.prefix;
  }
  return text + keyPart(vk, code2, texts);
}

std::wstring ProposedKeyName(std::uint8_t vk, std::uint8_t code2, std::string_view modifiers, bool sideAgnostic,
                             const ITexts* texts, const std::function<bool(const std::wstring&)>& canHold) {
  std::wstring name = keyname(vk, code2, modifiers, sideAgnostic, texts);
  if (texts && canHold && !canHold(name)) name = keyname(vk, code2, modifiers, sideAgnostic);
  return name;
}

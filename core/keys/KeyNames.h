// The display text of a key ("LCtrl+Next", "MM101") for the key list, the key test
// list and the key capture dialog.
#pragma once
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

class ITexts;

// modifiers: a TModifierState ("01000000" = left Ctrl). sideAgnostic is the option
// `optlrmodif`: "Ctrl+" for either Ctrl instead of "LCtrl+"/"RCtrl+". With texts,
// a media or browser key, which has a picture on the keyboard rather than a word,
// is named in the current language ("Str.KeyName" + its code), else in English.
// A modifier key is named as its prefix names it ("LAlt", "RCtrl", "LWin"), and as
// the key it is no prefix of its own: a tap of left Alt alone is "LAlt", left Ctrl
// held and left Alt tapped "LCtrl+LAlt".
std::wstring keyname(std::uint8_t vk, std::uint8_t code2, std::string_view modifiers, bool sideAgnostic,
                     const ITexts* texts = nullptr);

// The name Qorn proposes for a new binding of the key: its name in the language of
// the windows where the profile can hold that text (canHold), else its English name.
// Qorn never proposes a name it would then refuse (a media key's Russian name on a
// system whose code page has no Cyrillic).
std::wstring ProposedKeyName(std::uint8_t vk, std::uint8_t code2, std::string_view modifiers, bool sideAgnostic,
                             const ITexts* texts, const std::function<bool(const std::wstring&)>& canHold);

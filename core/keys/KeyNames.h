// The display text of a key ("LCtrl+Next", "MM101") for the key list, the key test
// list and the key capture dialog.
#pragma once
#include <cstdint>
#include <string>
#include <string_view>

class ITexts;

// modifiers: a TModifierState ("01000000" = left Ctrl). sideAgnostic is the option
// `optlrmodif`: "Ctrl+" for either Ctrl instead of "LCtrl+"/"RCtrl+". With texts,
// a media or browser key, which has a picture on the keyboard rather than a word,
// is named in the current language ("Str.KeyName" + its code), else in English.
std::wstring keyname(std::uint8_t vk, std::uint8_t code2, std::string_view modifiers, bool sideAgnostic,
                     const ITexts* texts = nullptr);

// The pages beside the key list that are not action pages, and what the key list
// shows of a binding's action: the language keys of its text and its picture. Which
// action page belongs to which codes is the action catalogue's
// (actions/ActionCatalog.h).
#pragma once
#include <cstdint>
#include <string>
#include <string_view>

#include "actions/ActionCatalog.h"

inline constexpr std::uint8_t ProfilePageCode = 100;
inline constexpr std::uint8_t HistoryPageCode = 101;
inline constexpr std::uint8_t UpdatePageCode = 102;

// The language keys of the action column of the key table: the group of the code
// (empty for a code of no page) and the action itself ("Str.Ext_Tabl_" + code, with
// the variant of the windows and special-paste actions read off the parameters).
struct TActionTextKeys {
  std::string Group;
  std::string Action;
};
TActionTextKeys ActionTextKeys(std::uint8_t code, std::string_view params);

// The picture of CategoriesImageList drawn before a binding of this code.
inline int GetCategImageID(std::uint8_t code) { return CategoryPictureOf(code); }

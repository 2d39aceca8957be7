#include "actions/ActionExecutors.h"

const char* ActionFamilyName(TActionFamily family) {
  static constexpr const char* names[ActionFamilyCount] = {
      "Winamp", "volume", "media players", "folders", "programs", "power",
      "web", "windows", "audio CD", "other tools", "documents", "keys and layouts",
      "scrolling", "quick macros", "network", "cursor", "wallpaper", "display brightness"};
  const auto i = static_cast<std::size_t>(family);
  return i < ActionFamilyCount ? names[i] : "?";
}

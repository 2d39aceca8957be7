#include "actions/ActionExecutors.h"

#include <iterator>

namespace {

// Each family beside its name, so the compiler checks the table against the enum:
// a family added, dropped or moved without its name here fails the build.
struct TFamilyName {
  TActionFamily family;
  const char* name;
};

constexpr TFamilyName FamilyNames[] = {
    {TActionFamily::Winamp, "Winamp"},
    {TActionFamily::Volume, "volume"},
    {TActionFamily::MediaPlayers, "media players"},
    {TActionFamily::Folders, "folders"},
    {TActionFamily::Programs, "programs"},
    {TActionFamily::Power, "power"},
    {TActionFamily::Web, "web"},
    {TActionFamily::Windows, "windows"},
    {TActionFamily::AudioCd, "audio CD"},
    {TActionFamily::OtherTools, "other tools"},
    {TActionFamily::Documents, "documents"},
    {TActionFamily::KeysLayouts, "keys and layouts"},
    {TActionFamily::Scrolling, "scrolling"},
    {TActionFamily::QuickMacros, "quick macros"},
    {TActionFamily::Network, "network"},
    {TActionFamily::Cursor, "cursor"},
    {TActionFamily::Wallpaper, "wallpaper"},
    {TActionFamily::Brightness, "display brightness"},
};

constexpr bool InEnumOrder() {
  for (std::size_t i = 0; i < std::size(FamilyNames); ++i)
    if (static_cast<std::size_t>(FamilyNames[i].family) != i) return false;
  return true;
}

static_assert(std::size(FamilyNames) == ActionFamilyCount, "every family has its name");
static_assert(InEnumOrder(), "the names stand in the order of TActionFamily");

}  // namespace

const char* ActionFamilyName(TActionFamily family) {
  const auto i = static_cast<std::size_t>(family);
  return i < ActionFamilyCount ? FamilyNames[i].name : "?";
}

#include "actions/keys/KeysCommand.h"

#include <charconv>
#include <climits>
#include <cstdio>
#include <map>

namespace {

struct TNamedKey {
  const char* Name;
  std::uint8_t Vk;
};

const std::vector<TNamedKey>& Table() {
  static const std::vector<TNamedKey> table = [] {
    std::vector<TNamedKey> t = {{"Backspace", 8},    {"Tab", 9},          {"Clear", 12},      {"Enter", 13},
                                {"Pause", 19},       {"Caps Lock", 20},   {"Esc", 27},        {"Spacebar", 32},
                                {"Page Up", 33},     {"Page Down", 34},   {"End", 35},        {"Home", 36},
                                {"Left", 37},        {"Up", 38},          {"Right", 39},      {"Down", 40},
                                {"Select", 41},      {"Print", 42},       {"Execute", 43},    {"Print Screen", 44},
                                {"Ins", 45},         {"Del", 46},         {"Help", 47}};
    static const char* digits[] = {"0", "1", "2", "3", "4", "5", "6", "7", "8", "9"};
    for (int i = 0; i < 10; ++i) t.push_back({digits[i], static_cast<std::uint8_t>(48 + i)});
    static const char* letters[] = {"A", "B", "C", "D", "E", "F", "G", "H", "I", "J", "K", "L", "M",
                                    "N", "O", "P", "Q", "R", "S", "T", "U", "V", "W", "X", "Y", "Z"};
    for (int i = 0; i < 26; ++i) t.push_back({letters[i], static_cast<std::uint8_t>(65 + i)});
    t.push_back({"Applications", 93});
    t.push_back({"Sleep", 95});
    static const char* pad[] = {"Num0", "Num1", "Num2", "Num3", "Num4", "Num5", "Num6", "Num7", "Num8", "Num9"};
    for (int i = 0; i < 10; ++i) t.push_back({pad[i], static_cast<std::uint8_t>(96 + i)});
    for (const TNamedKey k : {TNamedKey{"*", 106}, {"+", 107}, {"Separator", 108}, {"-", 109}, {".", 110}, {"/", 111}})
      t.push_back(k);
    static const char* f[] = {"F1", "F2", "F3", "F4", "F5", "F6", "F7", "F8", "F9", "F10", "F11", "F12"};
    for (int i = 0; i < 12; ++i) t.push_back({f[i], static_cast<std::uint8_t>(112 + i)});
    for (const TNamedKey k :
         {TNamedKey{"Num Lock", 144}, {"Scroll Lock", 145}, {"Back", 166}, {"Forward", 167}, {"Refresh", 168},
          {"Browser Stop", 169}, {"Search", 170}, {"Favorites", 171}, {"WWW", 172}, {"Mute", 173},
          {"Volume Down", 174}, {"Volume Up", 175}, {"Next", 176}, {"Previous", 177}, {"Media Stop", 178},
          {"Play/Pause", 179}, {"Mail", 180}, {"Select Media", 181}, {"App1", 182}, {"App2", 183}, {"Play", 250},
          {"Zoom", 251}})
      t.push_back(k);
    return t;
  }();
  return table;
}

std::string_view UpTo(std::string_view& rest) {
  const std::size_t end = rest.find("##");
  const std::string_view field = rest.substr(0, end);
  rest = end == std::string_view::npos ? std::string_view() : rest.substr(end + 2);
  return field;
}

std::string Present(std::string_view field) { return field == "-" ? std::string() : std::string(field); }

std::string Flags(const TKeyChord& c) {
  return std::string(c.Ctrl ? "1" : "0") + (c.Shift ? "1" : "0") + (c.Alt ? "1" : "0") + "0##";
}

template <typename T>
std::optional<T> Decimal(std::string_view text) {
  T value{};
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (text.empty() || error != std::errc() || end != text.data() + text.size()) return std::nullopt;
  return value;
}

constexpr std::uint8_t VkCtrl = 17, VkShift = 16, VkAlt = 18;

std::vector<std::uint8_t> Modifiers(const TKeyChord& c) {
  std::vector<std::uint8_t> m;
  if (c.Ctrl) m.push_back(VkCtrl);
  if (c.Shift) m.push_back(VkShift);
  if (c.Alt) m.push_back(VkAlt);
  return m;
}

}  // namespace

const std::vector<std::string>& KeyNames() {
  static const std::vector<std::string> names = [] {
    std::vector<std::string> n;
    for (const auto& k : Table()) n.push_back(k.Name);
    return n;
  }();
  return names;
}

std::optional<std::uint8_t> KeyNameVk(std::string_view name) {
  if (name == "Stop") return 178;
  for (const auto& k : Table())
    if (name == k.Name) return k.Vk;
  return std::nullopt;
}

TKeyChord ReadKeyChord(std::string_view params) {
  TKeyChord c;
  c.Ctrl = params.size() > 0 && params[0] == '1';
  c.Shift = params.size() > 1 && params[1] == '1';
  c.Alt = params.size() > 2 && params[2] == '1';
  // The name sits between the first six characters and the closing "##".
  std::string_view name = params.size() > 6 ? params.substr(6) : std::string_view();
  if (name.size() >= 2 && name.substr(name.size() - 2) == "##") name.remove_suffix(2);
  c.Key = name;
  return c;
}

TWindowKey ReadWindowKey(std::string_view params) {
  TWindowKey k;
  k.Chord = ReadKeyChord(params.substr(0, 6));
  std::string_view rest = params.size() > 6 ? params.substr(6) : std::string_view();
  k.Chord.Key = UpTo(rest);
  k.Title = Present(UpTo(rest));
  k.Class = Present(UpTo(rest));
  return k;
}

std::string WriteKeyChord(const TKeyChord& c) { return Flags(c) + c.Key + "##"; }

std::string WriteWindowKey(const TWindowKey& k) {
  const auto field = [](const std::string& s) { return (s.empty() ? std::string("-") : s) + "##"; };
  return Flags(k.Chord) + k.Chord.Key + "##" + field(k.Title) + field(k.Class);
}

std::vector<TInputEvent> ChordInput(const TKeyChord& chord) {
  const auto vk = KeyNameVk(chord.Key);
  if (!vk) return {};
  std::vector<TInputEvent> events;
  const auto mods = Modifiers(chord);
  for (std::uint8_t m : mods) events.push_back(TInputEvent::KeyDown(m));
  events.push_back(TInputEvent::KeyDown(*vk));
  events.push_back(TInputEvent::KeyUp(*vk));
  for (auto m = mods.rbegin(); m != mods.rend(); ++m) events.push_back(TInputEvent::KeyUp(*m));
  return events;
}

std::vector<TKeyMessage> WindowKeyMessages(const TKeyChord& chord, std::uint32_t (*scanOf)(std::uint8_t vk)) {
  const auto vk = KeyNameVk(chord.Key);
  if (!vk) return {};
  const auto down = [&](std::uint8_t k) {
    return TKeyMessage{false, k, ((scanOf(k) & 0xFF) << 16) | 1u | (IsExtendedVk(k) ? 1u << 24 : 0u)};
  };
  const auto up = [&](std::uint8_t k) {
    TKeyMessage m = down(k);
    m.Up = true;
    m.LParam |= 0xC0000000u;
    return m;
  };
  std::vector<TKeyMessage> messages;
  const auto mods = Modifiers(chord);
  for (std::uint8_t m : mods) messages.push_back(down(m));
  messages.push_back(down(*vk));
  messages.push_back(up(*vk));
  for (auto m = mods.rbegin(); m != mods.rend(); ++m) messages.push_back(up(*m));
  return messages;
}

std::optional<std::uint64_t> ReadLayoutHandle(std::string_view params) {
  // Layouts with a device handle in the high word (0xF0020409) were stored as a
  // signed 32-bit number by earlier versions.
  if (const auto negative = Decimal<std::int64_t>(params); negative && *negative < 0) {
    if (*negative < INT32_MIN) return std::nullopt;
    return static_cast<std::uint32_t>(static_cast<std::int32_t>(*negative));
  }
  const auto value = Decimal<std::uint64_t>(params);
  if (!value || *value == 0) return std::nullopt;
  return value;
}

std::optional<std::uint32_t> ReadLocaleId(std::string_view params) {
  const auto value = Decimal<std::uint32_t>(params);
  if (!value || *value < 1000 || *value > 32768) return std::nullopt;
  return value;
}

std::string LayoutNameOf(std::uint32_t localeId) {
  char text[16];
  std::snprintf(text, sizeof text, "%08X", static_cast<unsigned>(localeId));
  return text;
}

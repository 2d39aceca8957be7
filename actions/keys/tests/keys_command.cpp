// The keys-and-layouts parameters: the key-name table, the 121 and 122 strings, the
// layout numbers, and the events and messages a chord becomes.
#include <gtest/gtest.h>

#include "actions/keys/KeysCommand.h"

#include <set>

namespace {

TEST(KeysCommand, TheNameTableHasEveryKeyOnceAndTellsBothStopsApart) {
  const auto& names = KeyNames();
  EXPECT_EQ(names.size(), 111u);
  EXPECT_EQ(std::set<std::string>(names.begin(), names.end()).size(), names.size()) << "a name twice";
  EXPECT_EQ(names.front(), "Backspace");
  EXPECT_EQ(names.back(), "Zoom");
  struct Case {
    const char* name;
    std::optional<std::uint8_t> vk;
  } cases[] = {
      {"Backspace", 8}, {"Esc", 27},   {"Spacebar", 32}, {"Del", 46},          {"Help", 47},
      {"0", 48},        {"9", 57},     {"A", 65},        {"Z", 90},            {"Applications", 93},
      {"Sleep", 95},    {"Num0", 96},  {"Num9", 105},    {"*", 106},           {"/", 111},
      {"F1", 112},      {"F12", 123},  {"Num Lock", 144}, {"Scroll Lock", 145}, {"Back", 166},
      {"Browser Stop", 169},           {"Media Stop", 178},
      {"Stop", 178},    // as stored by earlier versions: media stop, what it always sent
      {"Play/Pause", 179}, {"App2", 183}, {"Play", 250}, {"Zoom", 251},
      {"a", std::nullopt}, {"del", std::nullopt}, {"", std::nullopt}, {"F13", std::nullopt},
  };
  for (const auto& c : cases) EXPECT_EQ(KeyNameVk(c.name), c.vk) << c.name;
  for (const auto& n : names) EXPECT_TRUE(KeyNameVk(n).has_value()) << n;
}

TEST(KeysCommand, ReadsAndWritesTheChordOfEmulate) {
  struct Case {
    std::string params;
    TKeyChord chord;
  } cases[] = {
      {"1100##Del##", {true, true, false, "Del"}},
      {"0010##F4##", {false, false, true, "F4"}},
      {"0000##Page Up##", {false, false, false, "Page Up"}},
      {"0000##Del", {false, false, false, "Del"}},  // no closing "##": the rest is the name
      {"0000##", {}},
      {"", {}},
      {"11", {true, true, false, ""}},
  };
  for (const auto& c : cases) EXPECT_EQ(ReadKeyChord(c.params), c.chord) << c.params;
  for (const auto& c : cases)
    if (!c.chord.Key.empty()) {
      EXPECT_EQ(ReadKeyChord(WriteKeyChord(c.chord)), c.chord);
    }
  EXPECT_EQ(WriteKeyChord({true, false, true, "A"}), "1010##A##");
}

TEST(KeysCommand, ReadsAndWritesTheWindowKey) {
  struct Case {
    std::string params;
    TWindowKey key;
  } cases[] = {
      {"1000##A##Untitled - Notepad##Notepad##", {TKeyChord{true, false, false, "A"}, "Untitled - Notepad", "Notepad"}},
      {"0000##Spacebar##-##Winamp v1.x##", {TKeyChord{false, false, false, "Spacebar"}, "", "Winamp v1.x"}},
      {"0000##Spacebar##Player##-##", {TKeyChord{false, false, false, "Spacebar"}, "Player", ""}},
      {"0000##Spacebar##-##-##", {TKeyChord{false, false, false, "Spacebar"}, "", ""}},
      {"0000##Spacebar##Player", {TKeyChord{false, false, false, "Spacebar"}, "Player", ""}},
      {"0000##Spacebar", {TKeyChord{false, false, false, "Spacebar"}, "", ""}},
      {"", {}},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(ReadWindowKey(c.params), c.key) << c.params;
    EXPECT_EQ(ReadWindowKey(WriteWindowKey(c.key)), c.key) << c.params;
  }
  EXPECT_EQ(WriteWindowKey({TKeyChord{false, true, false, "B"}, "", "Cls"}), "0100##B##-##Cls##");
}

TEST(KeysCommand, EmulateSendsTheModifiersAroundTheKey) {
  using E = TInputEvent;
  const std::vector<TInputEvent> want = {E::KeyDown(17), E::KeyDown(16), E::KeyDown(46),
                                         E::KeyUp(46),   E::KeyUp(16),   E::KeyUp(17)};
  const auto got = ChordInput({true, true, false, "Del"});
  EXPECT_EQ(got, want);
  EXPECT_TRUE(got[2].Extended && got[3].Extended) << "Del is the extended one, not the keypad's";
  EXPECT_EQ(ChordInput({false, false, true, "A"}),
            (std::vector<TInputEvent>{E::KeyDown(18), E::KeyDown(65), E::KeyUp(65), E::KeyUp(18)}));
  EXPECT_TRUE(ChordInput({true, false, false, "Nothing"}).empty()) << "no modifier pressed for no key";
}

std::uint32_t FakeScan(std::uint8_t vk) { return vk == 17 ? 0x1D : vk == 16 ? 0x2A : vk == 18 ? 0x38 : vk == 46 ? 0x53 : 0x1E; }

TEST(KeysCommand, WindowKeyMessagesCarryAWellFormedLParam) {
  const std::vector<TKeyMessage> want = {
      {false, 17, 0x001D0001}, {false, 16, 0x002A0001}, {false, 46, 0x01530001},
      {true, 46, 0xC1530001},  {true, 16, 0xC02A0001},  {true, 17, 0xC01D0001},
  };
  EXPECT_EQ(WindowKeyMessages({true, true, false, "Del"}, FakeScan), want);
  EXPECT_EQ(WindowKeyMessages({false, false, false, "A"}, FakeScan),
            (std::vector<TKeyMessage>{{false, 65, 0x001E0001}, {true, 65, 0xC01E0001}}));
  EXPECT_TRUE(WindowKeyMessages({true, false, false, "?"}, FakeScan).empty());
}

TEST(KeysCommand, LayoutNumbers) {
  EXPECT_EQ(ReadLayoutHandle("67699721"), 67699721u);  // 0x04090409
  EXPECT_EQ(ReadLayoutHandle("-268303351"), 0xF0020409u);
  for (const char* bad : {"", "0", "abc", "12x", " 1", "-99999999999"}) EXPECT_EQ(ReadLayoutHandle(bad), std::nullopt) << bad;
  EXPECT_EQ(ReadLocaleId("1049"), 1049u);
  EXPECT_EQ(ReadLocaleId("1000"), 1000u);
  EXPECT_EQ(ReadLocaleId("32768"), 32768u);
  for (const char* bad : {"999", "32769", "", "x", "1049 "}) EXPECT_EQ(ReadLocaleId(bad), std::nullopt) << bad;
  EXPECT_EQ(LayoutNameOf(1049), "00000419");
  EXPECT_EQ(LayoutNameOf(32768), "00008000");
}

}  // namespace

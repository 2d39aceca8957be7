#include "core/keys/KeyNames.h"
#include "core/language/Language.h"

#include <gtest/gtest.h>

#include <cwchar>
#include <filesystem>
#include <map>
#include <string>

namespace {

struct NamedKey {
  int vk;
  const wchar_t* name;
};

TEST(KeyName, NamesEveryKeyOfTheTable) {
  const NamedKey cases[] = {
      {8, L"Backspace"}, {9, L"Tab"}, {12, L"Clear"}, {13, L"Enter"},
      {19, L"Pause"}, {20, L"Caps Lock"}, {27, L"Esc"}, {32, L"Spacebar"}, {33, L"Page Up"},
      {34, L"Page Down"}, {35, L"End"}, {36, L"Home"}, {37, L"Left"}, {38, L"Up"},
      {39, L"Right"}, {40, L"Down"}, {41, L"Select"}, {42, L"Print"}, {43, L"Execute"},
      {44, L"Print Screen"}, {45, L"Ins"}, {46, L"Del"}, {47, L"Help"},
      {48, L"0"}, {53, L"5"}, {57, L"9"}, {65, L"A"}, {77, L"M"}, {90, L"Z"},
      {93, L"Applications"}, {95, L"Sleep"}, {96, L"Num0"}, {100, L"Num4"}, {105, L"Num9"},
      {106, L"*"}, {107, L"+"}, {108, L"Separator"}, {109, L"-"}, {110, L"."}, {111, L"/"},
      {112, L"F1"}, {117, L"F6"}, {123, L"F12"}, {144, L"Num Lock"}, {145, L"Scroll Lock"},
      {166, L"Back"}, {167, L"Forward"},
      {168, L"Refresh"}, {169, L"Browser Stop"}, {170, L"Search"}, {171, L"Favorites"}, {172, L"WWW"},
      {173, L"Mute"}, {174, L"Volume Down"}, {175, L"Volume Up"}, {176, L"Next"},
      {177, L"Previous"}, {178, L"Media Stop"}, {179, L"Play/Pause"}, {180, L"Mail"},
      {181, L"Select Media"}, {182, L"App1"}, {183, L"App2"}, {250, L"Play"}, {251, L"Zoom"},
  };
  for (const auto& c : cases)
    EXPECT_EQ(keyname(static_cast<std::uint8_t>(c.vk), 7, "00000000", false), c.name) << c.vk;
}

TEST(KeyName, UnnamedKeysShowTheirSecondCode) {
  const NamedKey cases[] = {{255, L"MM101"}, {0, L"MM101"}, {10, L"MM101"}, {58, L"MM101"},
                            {64, L"MM101"}, {94, L"MM101"}, {124, L"MM101"}, {159, L"MM101"},
                            {184, L"MM101"}, {249, L"MM101"}, {252, L"MM101"}};
  for (const auto& c : cases)
    EXPECT_EQ(keyname(static_cast<std::uint8_t>(c.vk), 101, "00000000", false), c.name) << c.vk;
  EXPECT_EQ(keyname(255, 0, "", false), L"MM0");
}

struct PrefixCase {
  const char* modifiers;
  const wchar_t* sided;
  const wchar_t* sideAgnostic;
};

TEST(KeyName, ModifierPrefixInBothOptionStates) {
  const PrefixCase cases[] = {
      {"00000000", L"Next", L"Next"},
      {"01000000", L"LCtrl+Next", L"Ctrl+Next"},
      {"00000010", L"RCtrl+Next", L"Ctrl+Next"},
      {"10000001", L"LShift+RShift+Next", L"Shift+Next"},
      {"00100000", L"LWin+Next", L"Win+Next"},
      {"00000100", L"RWin+Next", L"Win+Next"},
      {"00010000", L"LAlt+Next", L"Alt+Next"},
      {"00001000", L"RAlt+Next", L"Alt+Next"},
      // The right-hand prefixes follow positions 8, 7, 6, 5.
      {"00001111", L"RShift+RCtrl+RWin+RAlt+Next", L"Shift+Ctrl+Win+Alt+Next"},
      {"11110000", L"LShift+LCtrl+LWin+LAlt+Next", L"Shift+Ctrl+Win+Alt+Next"},
      {"11111111", L"LShift+LCtrl+LWin+LAlt+RShift+RCtrl+RWin+RAlt+Next", L"Shift+Ctrl+Win+Alt+Next"},
      // A short or damaged state never reads past its end.
      {"01", L"LCtrl+Next", L"Ctrl+Next"},
      {"", L"Next", L"Next"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(keyname(176, 0, c.modifiers, false), c.sided) << c.modifiers;
    EXPECT_EQ(keyname(176, 0, c.modifiers, true), c.sideAgnostic) << c.modifiers;
  }
}

// A modifier is named by its name, as its prefix names it: as the key, alone or
// with other modifiers, it is no prefix of its own (a tap of left Alt is "LAlt", not
// "LAlt+Left MENU"; of left Ctrl "LCtrl", not "LCtrl+MM29").
TEST(KeyName, AModifierIsNamedAsItselfAndIsNoPrefixOfItself) {
  struct Case {
    int vk;
    const char* modifiers;
    const wchar_t* sided;
    const wchar_t* sideAgnostic;
  } cases[] = {
      // Each tapped alone: its own position held at its key-down.
      {160, "10000000", L"LShift", L"LShift"},
      {161, "00000001", L"RShift", L"RShift"},
      {162, "01000000", L"LCtrl", L"LCtrl"},
      {163, "00000010", L"RCtrl", L"RCtrl"},
      {91, "00100000", L"LWin", L"LWin"},
      {92, "00000100", L"RWin", L"RWin"},
      {164, "00010000", L"LAlt", L"LAlt"},
      {165, "00001000", L"RAlt", L"RAlt"},
      // Listed at its key-up (nothing held), or in the key test, which names the key alone.
      {164, "00000000", L"LAlt", L"LAlt"},
      {162, "00000000", L"LCtrl", L"LCtrl"},
      // With another modifier held, that one is its prefix.
      {164, "01010000", L"LCtrl+LAlt", L"Ctrl+LAlt"},
      {160, "10000010", L"RCtrl+LShift", L"Ctrl+LShift"},
      // The other side of its own kind held: a prefix with sides, the same kind without.
      {163, "01000010", L"LCtrl+RCtrl", L"RCtrl"},
      // Injected input may carry the keys without a side.
      {16, "10000000", L"Shift", L"Shift"},
      {17, "00000010", L"Ctrl", L"Ctrl"},
      {18, "00010000", L"Alt", L"Alt"},
      {18, "01000000", L"LCtrl+Alt", L"Ctrl+Alt"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(keyname(static_cast<std::uint8_t>(c.vk), 42, c.modifiers, false), c.sided) << c.vk << " " << c.modifiers;
    EXPECT_EQ(keyname(static_cast<std::uint8_t>(c.vk), 42, c.modifiers, true), c.sideAgnostic)
        << c.vk << " " << c.modifiers;
  }
  // Other keys keep every prefix.
  EXPECT_EQ(keyname(176, 0, "01010000", false), L"LCtrl+LAlt+Next");
}

}  // namespace

// The keys of pictures are named in the language of the windows; a key with its
// word printed on it keeps that word.
TEST(KeyName, MediaKeysInTheLanguageOfTheWindows) {
  TLanguage language(std::filesystem::path(QORN_SOURCE_DIR) / "data" / "lang");
  ASSERT_TRUE(language.SetLanguage(L"Russian"));
  EXPECT_EQ(keyname(173, 7, "00000000", false, &language), L"Без звука");
  EXPECT_EQ(keyname(174, 7, "01000000", false, &language), L"LCtrl+Тише");
  EXPECT_EQ(keyname(179, 7, "00000000", true, &language), L"Воспроизведение/Пауза");
  EXPECT_EQ(keyname(172, 7, "00000000", false, &language), L"WWW");
  EXPECT_EQ(keyname(27, 7, "00000000", false, &language), L"Esc");
  ASSERT_TRUE(language.SetLanguage(L"English"));
  EXPECT_EQ(keyname(173, 7, "00000000", false, &language), L"Mute");
  EXPECT_EQ(keyname(176, 7, "00000000", false, &language), L"Next");
}

// Two keys never share a name, as Qorn names them or in a language of the windows:
// the name is what tells the user which key a binding is on.
TEST(KeyName, NoTwoKeysShareAName) {
  TLanguage language(std::filesystem::path(QORN_SOURCE_DIR) / "data" / "lang");
  for (const wchar_t* in : {L"", L"English", L"Russian"}) {
    SCOPED_TRACE(std::string(in, in + std::wcslen(in)));
    if (*in) ASSERT_TRUE(language.SetLanguage(in));
    std::map<std::wstring, int> named;
    for (int vk = 1; vk <= 255; ++vk) {
      const auto key = static_cast<std::uint8_t>(vk);
      const std::wstring name = keyname(key, key, "00000000", false, *in ? &language : nullptr);
      const auto [at, added] = named.emplace(name, vk);
      EXPECT_TRUE(added) << "keys " << at->second << " and " << vk << " share a name";
    }
  }
}

// The name proposed for a new binding is one the profile can hold: the translated
// name where it can, else the English one; the modifiers' prefixes stay either way.
TEST(KeyName, TheProposedNameIsOneTheProfileCanHold) {
  TLanguage language(std::filesystem::path(QORN_SOURCE_DIR) / "data" / "lang");
  ASSERT_TRUE(language.SetLanguage(L"Russian"));
  const auto latinOnly = [](const std::wstring& name) {
    for (const wchar_t c : name)
      if (c > 0x7f) return false;
    return true;
  };
  const auto anything = [](const std::wstring&) { return true; };
  // Every key with a translated name: 166 to 181 but the browser's WWW key.
  for (int vk = 166; vk <= 181; ++vk) {
    const auto key = static_cast<std::uint8_t>(vk);
    EXPECT_EQ(ProposedKeyName(key, 7, "00000000", false, &language, latinOnly), keyname(key, 7, "00000000", false))
        << vk;
    EXPECT_EQ(ProposedKeyName(key, 7, "00000000", false, &language, anything),
              keyname(key, 7, "00000000", false, &language))
        << vk;
  }
  EXPECT_EQ(ProposedKeyName(179, 7, "00000000", false, &language, latinOnly), L"Play/Pause");
  EXPECT_EQ(ProposedKeyName(179, 7, "01000000", false, &language, latinOnly), L"LCtrl+Play/Pause");
  EXPECT_EQ(ProposedKeyName(179, 7, "01000000", true, &language, anything), L"Ctrl+Воспроизведение/Пауза");
  EXPECT_EQ(ProposedKeyName(164, 56, "00010000", false, &language, latinOnly), L"LAlt");
  // Without a language, or with nothing to ask, the name is the key's name.
  EXPECT_EQ(ProposedKeyName(179, 7, "00000000", false, nullptr, latinOnly), L"Play/Pause");
  EXPECT_EQ(ProposedKeyName(179, 7, "00000000", false, &language, nullptr), L"Воспроизведение/Пауза");
}

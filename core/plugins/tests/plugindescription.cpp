#include <gtest/gtest.h>

#include "core/plugins/PluginDescription.h"

TEST(PluginDescription, LastLineOfEachKindAndTheLanguagesFallback) {
  struct Case {
    const char* file;
    bool russian;
    const wchar_t* shown;
  };
  const Case cases[] = {
      {"info_en=Remote control", true, L"Remote control"},  // no Russian text: English in every language
      {"info_en=Remote control", false, L"Remote control"},
      {"info_ru=\xCF\xF3\xEB\xFC\xF2\r\ninfo_en=Remote\r\n", true, L"Пульт"},  // Cyrillic on any system
      {"info_ru=\xCF\xF3\xEB\xFC\xF2\r\ninfo_en=Remote\r\n", false, L"Remote"},
      {"info_ru=only Russian\r\n", false, L""},  // the English text is what other languages get
      {"info_en=first\r\ninfo_en=second\r\n", false, L"second"},  // the last line wins
      {"info_ru=\r\ninfo_en=English\n", true, L"English"},        // an empty Russian text falls back
      {"Info_en=case\r\n info_en=indented\r\ninfo_en\r\n", false, L""},  // none of these is such a line
      {"info_en=a=b\r", false, L"a=b"},  // everything after the first eight characters
      {"", true, L""},
  };
  for (const auto& c : cases)
    EXPECT_EQ(PluginDescriptionText(ParsePluginInfoFile(c.file), c.russian), c.shown) << c.file << " " << c.russian;
}

TEST(PluginDescription, FileBaseDropsTheLastFourCharacters) {
  EXPECT_EQ(PluginFileBase(L"Ranlowe.dll"), L"Ranlowe");
  EXPECT_EQ(PluginFileBase(L"a.b.DLL"), L"a.b");
  EXPECT_EQ(PluginFileBase(L".dll"), L"");
}

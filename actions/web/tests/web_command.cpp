// The Web binding's keys and addresses, above all what a copied text may open.
#include <gtest/gtest.h>

#include "actions/web/WebCommand.h"

namespace {

TEST(WebCommand, BrowserKeysInTheOrderOfTheCodes) {
  const std::uint8_t keys[] = {166, 167, 169, 168, 170, 171, 172};
  for (int sub = 1; sub <= 7; ++sub) EXPECT_EQ(BrowserKeyOf(sub), keys[sub - 1]) << sub;
  for (int sub : {0, 8, 9, -1, 255}) EXPECT_EQ(BrowserKeyOf(sub), std::nullopt) << sub;
}

TEST(WebCommand, TheStoredAddressIsKeptAsItIs) {
  for (const char* a : {"", "http://example.org/a?b=c", "mailto:x@y.z", "C:\\docs\\a.txt"})
    EXPECT_EQ(ReadWebAddress(WriteWebAddress(a)), a);
}

TEST(WebCommand, OnlyAWebAddressInTheClipboardIsOpened) {
  using V = TClipboardAddress;
  struct Case {
    const wchar_t* text;
    V verdict;
    const wchar_t* address;
  } cases[] = {
      {L"http://example.org/", V::Web, L"http://example.org/"},
      {L"  https://example.org/a b\r\n", V::Web, L"https://example.org/a b"},
      {L"\r\nHTTP://EXAMPLE.ORG\r\n", V::Web, L"HTTP://EXAMPLE.ORG"},
      {L"ftp://files.example.org/x.zip", V::Web, L"ftp://files.example.org/x.zip"},
      {L"mailto:someone@example.org", V::Web, L"mailto:someone@example.org"},
      {L"www.example.org", V::Web, L"http://www.example.org"},
      {L"\tWWW.example.org/path ", V::Web, L"http://WWW.example.org/path"},
      // Nothing, or blanks only.
      {L"", V::Empty, L""},
      {L" \r\n\t", V::Empty, L""},
      // Programs, documents and shares: never started by a key.
      {L"C:\\Users\\x\\Downloads\\x.exe", V::NotWeb, L""},
      {L"\\\\host\\share\\x.exe", V::NotWeb, L""},
      {L"C:\\Users\\x\\Desktop\\Game.lnk", V::NotWeb, L""},
      {L"run.bat", V::NotWeb, L""},
      {L"file:///C:/x.exe", V::NotWeb, L""},
      {L"javascript:alert(1)", V::NotWeb, L""},
      {L"shell:startup", V::NotWeb, L""},
      {L"httpx://example.org", V::NotWeb, L""},
      {L"www.", V::NotWeb, L""},
      {L"http://", V::NotWeb, L""},
      // A second line could hide a path behind an address.
      {L"http://example.org\r\nC:\\x.exe", V::NotWeb, L""},
  };
  for (const auto& c : cases) {
    const TCheckedAddress a = CheckClipboardAddress(c.text);
    EXPECT_EQ(a.Verdict, c.verdict) << testing::PrintToString(std::wstring(c.text));
    EXPECT_EQ(a.Address, c.address) << testing::PrintToString(std::wstring(c.text));
  }
}

}  // namespace

#include "displays/MessageArguments.h"

#include <gtest/gtest.h>

namespace {

TEST(FillMessageArguments, FillsEachPlaceOnceAndLeavesTheRest) {
  const std::vector<std::wstring> args = {L"C:\\skins\\blue", L"%1 of 100%"};
  const struct {
    std::wstring text, filled;
  } cases[] = {
      {L"Skin %1: %2.", L"Skin C:\\skins\\blue: %1 of 100%."},  // an argument's own "%1" stays
      {L"%2%1", L"%1 of 100%C:\\skins\\blue"},
      {L"%3 and %0 and %", L"%3 and %0 and %"},  // no third argument, no "%0"
      {L"100%% %1", L"100%% C:\\skins\\blue"},
      {L"", L""},
  };
  for (const auto& c : cases) EXPECT_EQ(FillMessageArguments(c.text, args), c.filled) << c.text;
}

TEST(FillMessageArguments, AMessageRepeatingALongArgumentIsCutAtTheLimit) {
  const std::wstring name(1000, L'n');
  std::wstring text = L"Skin ";
  for (int i = 0; i < 20000; ++i) text += L"%2";
  const std::wstring filled = FillMessageArguments(text, {L"x", name});
  ASSERT_EQ(filled.size(), MessageTextLimit);
  EXPECT_EQ(filled.substr(0, 5 + name.size()), L"Skin " + name);
  EXPECT_EQ(filled.back(), L'\u2026') << "a cut message says so";

  // A message of exactly the limit is whole; one character more is cut.
  const std::wstring exact(MessageTextLimit - 2, L'a');
  EXPECT_EQ(FillMessageArguments(exact + L"%1", {L"bc"}), exact + L"bc");
  EXPECT_EQ(FillMessageArguments(exact + L"%1", {L"bcd"}), exact + L"b\u2026");
}

}  // namespace

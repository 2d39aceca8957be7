// The action catalogue against the code ranges of the program: every code 0..255
// lands in exactly one type (or none), with that type's sub-code, page and silence,
// and the group bar has one item per page.
#include <gtest/gtest.h>

#include <map>
#include <set>

#include "actions/ActionCatalog.h"

namespace {

using F = TActionFamily;

// The ranges as the program's action codes give them: first, last, family, the
// sub-code of the first code, its page.
struct TRange {
  int first, last;
  F family;
  int firstSubCode;
  int page;
};
constexpr TRange Ranges[] = {
    {10, 20, F::Winamp, 0, 11},          {21, 24, F::Volume, 1, 12},        {31, 37, F::MediaPlayers, 1, 13},
    {41, 48, F::Folders, 1, 21},         {51, 59, F::Programs, 1, 22},      {61, 68, F::Power, 1, 23},
    {71, 79, F::Web, 1, 24},             {80, 89, F::Windows, 80, 25},      {91, 99, F::AudioCd, 91, 14},
    {101, 109, F::OtherTools, 1, 26},    {110, 120, F::Documents, 0, 27},   {121, 129, F::KeysLayouts, 1, 31},
    {131, 139, F::Scrolling, 1, 32},     {141, 149, F::QuickMacros, 1, 33}, {151, 159, F::Network, 1, 28},
    {161, 169, F::Cursor, 1, 34},        {171, 179, F::Wallpaper, 1, 29},   {181, 189, F::Brightness, 1, 30},
};

const TRange* rangeOf(int code) {
  for (const TRange& r : Ranges)
    if (code >= r.first && code <= r.last) return &r;
  return nullptr;
}

// The 44 codes that never show a notice (172: the wallpaper menu is its own answer,
// and a notice would cover its last thumbnails).
bool silent(int code) {
  return (code >= 10 && code <= 24) || (code >= 31 && code <= 37) || code == 102 || code == 121 || code == 122 ||
         (code >= 131 && code <= 139) || (code >= 161 && code <= 169) || code == 172;
}

TEST(ActionCatalog, EveryCodeLandsInItsFamilyWithItsSubCodeAndPage) {
  for (int code = 0; code < 256; ++code) {
    SCOPED_TRACE(code);
    const TRange* want = rangeOf(code);
    const TActionType* type = ActionTypeOfCode(code);
    const auto target = DispatchTargetOf(code);
    if (!want) {
      EXPECT_EQ(type, nullptr);
      EXPECT_FALSE(target.has_value());
      EXPECT_EQ(CategoryPictureOf(code), NoActionPicture);
      continue;
    }
    ASSERT_NE(type, nullptr);
    ASSERT_TRUE(target.has_value());
    EXPECT_EQ(type->Family, want->family);
    EXPECT_EQ(target->Family, want->family);
    EXPECT_EQ(target->SubCode, want->firstSubCode + (code - want->first));
    EXPECT_EQ(type->PageCode, want->page);
    EXPECT_EQ(ActionTypeOfPage(type->PageCode), type);
  }
}

TEST(ActionCatalog, ExactlyTheFortyFourSilentCodesShowNoNotice) {
  int count = 0;
  for (int code = 0; code < 256; ++code) {
    EXPECT_EQ(IsSilentCode(code), silent(code)) << "code " << code;
    count += IsSilentCode(code);
  }
  EXPECT_EQ(count, 44);
}

TEST(ActionCatalog, OneRowPerFamilyAndOneGroupBarItemPerPage) {
  std::set<F> families;
  std::set<std::pair<int, int>> items;
  std::set<int> pages, pictures;
  std::set<std::wstring> pictureNames;
  for (const TActionType& t : ActionCatalog()) {
    EXPECT_TRUE(families.insert(t.Family).second);
    EXPECT_TRUE(items.insert({t.Group, t.Item}).second);
    EXPECT_TRUE(pages.insert(t.PageCode).second);
    ASSERT_NE(t.Picture, nullptr);
    EXPECT_TRUE(pictureNames.insert(t.Picture).second);
    ASSERT_NE(t.Caption, nullptr);
    EXPECT_NE(std::wstring(t.Caption), L"");
    const int picture = CategoryPictureOf(t.Codes.First);
    EXPECT_TRUE(pictures.insert(picture).second);
    EXPECT_LT(picture, CategoryPictureCount);
    EXPECT_NE(picture, NoActionPicture);
    EXPECT_EQ(CategoryPictureOf(t.Codes.Last), picture);
    EXPECT_EQ(ActionTypeOfGroupItem(t.Group, t.Item), &t);
    EXPECT_EQ(&ActionTypeOf(t.Family), &t);
  }
  EXPECT_EQ(families.size(), ActionFamilyCount);
  // The bar's three groups (multimedia, actions, keyboard) number their items from 0
  // without a gap: the bar shows them in that order.
  std::map<int, int> perGroup;
  for (const auto& [group, item] : items) perGroup[group] = std::max(perGroup[group], item + 1);
  EXPECT_EQ(perGroup.size(), 3u);
  for (const auto& [group, count] : perGroup)
    for (int item = 0; item <= count; ++item)
      EXPECT_EQ(ActionTypeOfGroupItem(group, item) != nullptr, item < count) << group << "/" << item;
  EXPECT_EQ(ActionTypeOfPage(100), nullptr);
  EXPECT_EQ(GroupCaptionKey(ActionTypeOf(F::Documents)), "Groups.Group26");
  EXPECT_EQ(GroupCaptionKey(ActionTypeOf(F::Winamp)), "Groups.Group10");
}

}  // namespace

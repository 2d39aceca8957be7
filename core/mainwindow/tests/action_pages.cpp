// What the key list shows of a binding's action: which group the key table names
// for it, and which picture the key list draws (the pages themselves:
// actions/tests/action_catalog.cpp).
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "model/ActionParams.h"
#include "core/mainwindow/ActionPages.h"

namespace {

TEST(ActionPages, TheTableNamesTheGroupThatSetsTheCode) {
  struct Case {
    int code;
    const char* params;
    const char* group;
    const char* action;
  };
  const Case cases[] = {
      {10, "", "Groups.Group10", "Str.Ext_Tabl_10"},
      {23, "", "Groups.Group11", "Str.Ext_Tabl_23"},
      {95, "", "Groups.Group13", "Str.Ext_Tabl_95"},
      {105, "", "Groups.Group25", "Str.Ext_Tabl_105"},
      // The documents' first code and the keys' last ones belong to their own pages.
      {110, "", "Groups.Group26", "Str.Ext_Tabl_110"},
      {126, "", "Groups.Group31", "Str.Ext_Tabl_126"},
      {129, "", "Groups.Group31", "Str.Ext_Tabl_129"},
      {82, "", "Groups.Group24", "Str.Ext_Tabl_82"},
      {81, "actex:4;actex|", "Groups.Group24", "Str.Ext_Tabl_81-4"},
      {80, "", "Groups.Group24", "Str.Ext_Tabl_80-0"},
      {89, "actex:2;actex|", "Groups.Group24", "Str.Ext_Tabl_89-2"},
      {103, "specpaste:1cdkey;specpaste|", "Groups.Group25", "Str.Ext_Tabl_103-1"},
      {103, "specpaste:2time;specpaste|", "Groups.Group25", "Str.Ext_Tabl_103-2"},
      {103, "", "Groups.Group25", "Str.Ext_Tabl_103"},
      {0, "", "", "Str.Ext_Tabl_0"},
      {25, "", "", "Str.Ext_Tabl_25"},
  };
  for (const Case& c : cases) {
    const TActionTextKeys keys = ActionTextKeys(static_cast<std::uint8_t>(c.code), c.params);
    EXPECT_EQ(keys.Group, c.group) << "code " << c.code;
    EXPECT_EQ(keys.Action, c.action) << "code " << c.code;
  }
}

TEST(ActionPages, EachActionKindHasItsPicture) {
  struct Case {
    int first, last;
    const wchar_t* picture;
  };
  const Case cases[] = {
      {10, 20, L"WinampPicture"},       {21, 24, L"VolumePicture"},      {31, 37, L"MediaPlayerPicture"},
      {41, 48, L"FoldersPicture"},      {51, 59, L"ProgramsPicture"},    {61, 68, L"PowerPicture"},
      {71, 79, L"WebPicture"},          {80, 89, L"WindowsPicture"},     {91, 99, L"AudioCdPicture"},
      {101, 109, L"OtherToolsPicture"}, {110, 120, L"DocumentsPicture"}, {121, 129, L"KeysLayoutsPicture"},
      {131, 139, L"ScrollPicture"},     {141, 149, L"MacrosPicture"},    {151, 159, L"NetworkPicture"},
      {161, 169, L"CursorPicture"},     {171, 179, L"WallpaperPicture"}, {181, 189, L"BrightnessPicture"}};
  // The pictures: the "no action" one, then each type's in the catalogue's order.
  const auto pictureOf = [](int index) -> std::wstring {
    return index == NoActionPicture ? L"no action" : ActionCatalog()[static_cast<std::size_t>(index - 1)].Picture;
  };
  std::set<int> inRanges;
  for (const Case& c : cases)
    for (int code = c.first; code <= c.last; ++code) {
      EXPECT_EQ(pictureOf(GetCategImageID(static_cast<std::uint8_t>(code))), c.picture) << "code " << code;
      inRanges.insert(code);
    }
  for (int code = 0; code < 256; ++code) {
    const int picture = GetCategImageID(static_cast<std::uint8_t>(code));
    EXPECT_LT(picture, CategoryPictureCount);
    if (!inRanges.count(code)) {
      EXPECT_EQ(picture, NoActionPicture) << "code " << code;
    }
  }
}

}  // namespace

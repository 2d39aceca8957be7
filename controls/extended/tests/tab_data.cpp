// The tabs of a tab strip: what a copied tab and a copied list take over, and that
// the list owns its tabs (a replaced or cleared tab is freed, a copy is the list's own).
#include <gtest/gtest.h>

#include "controls/extended/VyTabData.h"
#include "vcl/Exceptions.h"

namespace {

using namespace Vy;

void FillShown(TVyTabData& t, const std::wstring& caption) {
  t.Caption = caption;
  t.Color = clRed;
  t.Enabled = false;
  t.Visible = false;
  t.Hint = L"hint of " + caption;
  t.ImageIndex = 3;
  t.DisabledIndex = 4;
  t.Box.Rect = {10, 0, 60, 20};
  t.Box.Row = 2;
}

// A tab that says when it is freed.
struct TCountedTab : TVyTabData {
  explicit TCountedTab(int& freed) : freed_(freed) {}
  ~TCountedTab() override { ++freed_; }
  int& freed_;
};

TEST(TabData, ACopyTakesWhatIsShownButNotThePlace) {
  TVyTabData source;
  FillShown(source, L"&First");
  TVyTabData copy;
  copy.Box.Rect = {1, 2, 3, 4};
  copy.Assign(&source);
  EXPECT_EQ(copy.Caption, L"&First");
  EXPECT_EQ(copy.Color, clRed);
  EXPECT_FALSE(copy.Enabled);
  EXPECT_FALSE(copy.Visible);
  EXPECT_EQ(copy.Hint, L"hint of &First");
  EXPECT_EQ(copy.ImageIndex, 3);
  EXPECT_EQ(copy.DisabledIndex, 4);
  EXPECT_EQ(copy.Box.Rect, (TRect{1, 2, 3, 4})) << "laid out afresh, not copied";
  EXPECT_EQ(copy.Box.Row, 0);
  TVyTabDataList notATab;
  EXPECT_THROW(copy.Assign(&notATab), EAssignError);
}

TEST(TabDataList, ACopiedListHoldsTabsOfItsOwn) {
  TVyTabDataList source;
  FillShown(source.Add(), L"One");
  source.Add().Caption = L"Two";
  TVyTabDataList copy;
  copy.Add().Caption = L"left over";
  copy.Add();
  copy.Add();
  copy.Assign(&source);
  ASSERT_EQ(copy.Count(), 2) << "the old tabs are gone";
  EXPECT_EQ(copy[0].Caption, L"One");
  EXPECT_EQ(copy[0].ImageIndex, 3);
  EXPECT_EQ(copy[1].Caption, L"Two");
  EXPECT_NE(copy.GetItem(0), source.GetItem(0));
  source[0].Caption = L"changed";
  source.Clear();
  EXPECT_EQ(copy[0].Caption, L"One") << "nothing shared with the source";
  copy.Assign(&copy);
  EXPECT_EQ(copy.Count(), 2) << "a list copied onto itself stays";
  const TVyTabData tab;
  EXPECT_THROW(copy.Assign(&tab), EAssignError);
}

TEST(TabDataList, OwnsItsTabs) {
  int freed = 0;
  {
    TVyTabDataList list;
    list.Add();
    list.Add();
    list.SetItem(1, std::make_unique<TCountedTab>(freed));
    list.SetItem(0, std::make_unique<TCountedTab>(freed));
    list.SetItem(1, std::make_unique<TVyTabData>());
    EXPECT_EQ(freed, 1) << "the tab replaced is freed";
    list.SetItem(1, std::make_unique<TCountedTab>(freed));
    list.Clear();
    EXPECT_EQ(freed, 3) << "Clear frees every tab";
    EXPECT_EQ(list.Count(), 0);
    list.Add();
    list.SetItem(0, std::make_unique<TCountedTab>(freed));
  }
  EXPECT_EQ(freed, 4) << "the list frees its tabs when it goes";
}

TEST(TabDataList, RefusesPlacesItDoesNotHave) {
  TVyTabDataList list;
  EXPECT_THROW(list.GetItem(0), EListError);
  list.Add().Caption = L"only";
  EXPECT_THROW(list.GetItem(1), EListError);
  EXPECT_THROW(list.GetItem(-1), EListError);
  EXPECT_THROW(list.SetItem(1, std::make_unique<TVyTabData>()), EListError);
  list.SetItem(0, nullptr);
  EXPECT_EQ(list[0].Caption, L"") << "an empty tab in place of none";
}

}  // namespace

// A form read from its resource with right-to-left reading: the check box and radio
// button put their indicator on the right, the group box its caption and the gap for
// it on the right, the progress bar's blocks start at the right; a control of its own
// mode stays as it is, and a change of mode at run time repaints.
// ctest-lock: desktop_input
#include <gtest/gtest.h>

#include "controls/visual/FlatProgressBar.h"
#include "controls/visual/TFlatCheckBoxUnit.h"
#include "controls/visual/TFlatGroupBoxUnit.h"
#include "controls/visual/TFlatRadioButtonUnit.h"
#include "testing/MemoryPaint.h"
#include "testing/PumpApplication.h"
#include "testing/WinTesting.h"
#include "vcl/Forms.h"

#include <chrono>
#include <tuple>

namespace {

using namespace std::chrono_literals;
using namespace Flat;

class TTestFlatRightToLeftForm : public TForm {
  QORN_CLASS(TTestFlatRightToLeftForm, TForm)
 public:
  explicit TTestFlatRightToLeftForm(TComponent* AOwner) : TForm(AOwner) {}
  TFlatCheckBox *Check1 = nullptr, *LeftCheck = nullptr, *Inner = nullptr;
  TFlatRadioButton* Radio1 = nullptr;
  TFlatGroupBox* Position = nullptr;
  TFlatProgressBar* Blocks = nullptr;

 private:
  static void Publish(TPublisher<TTestFlatRightToLeftForm>& p) {
    p.Field(L"Check1", &TTestFlatRightToLeftForm::Check1);
    p.Field(L"LeftCheck", &TTestFlatRightToLeftForm::LeftCheck);
    p.Field(L"Inner", &TTestFlatRightToLeftForm::Inner);
    p.Field(L"Radio1", &TTestFlatRightToLeftForm::Radio1);
    p.Field(L"Position", &TTestFlatRightToLeftForm::Position);
    p.Field(L"Blocks", &TTestFlatRightToLeftForm::Blocks);
  }
};
QORN_REGISTER_CLASS(TTestFlatRightToLeftForm);

constexpr COLORREF kBorder = 0x8396A0;
constexpr COLORREF kFormColor = 15461355;

COLORREF At(const TMemoryPaint& p, int x, int y) { return p.At(x, y); }

// Pixels of a colour in a rectangle of a painted control.
int Count(const TMemoryPaint& p, COLORREF c, const TRect& r) {
  int n = 0;
  for (int y = r.Top; y < r.Bottom; ++y)
    for (int x = r.Left; x < r.Right; ++x) n += p.At(x, y) == c;
  return n;
}

class FlatRightToLeft : public ::testing::Test {
 protected:
  void SetUp() override {
    form = CreateForm<TTestFlatRightToLeftForm>(Application);
    form->Show();
    ASSERT_TRUE(qorn::testing::BringToFront(form->GetHandle()));
    Pump(80ms);
  }
  void TearDown() override {
    delete form;
    Pump(10ms);
  }
  TTestFlatRightToLeftForm* form = nullptr;
};

TEST_F(FlatRightToLeft, TheControlsTakeTheFormsModeUnlessTheyHaveTheirOwn) {
  EXPECT_EQ(form->GetBiDiMode(), bdRightToLeft);
  EXPECT_EQ(form->Check1->GetBiDiMode(), bdRightToLeft);
  EXPECT_TRUE(form->Check1->GetParentBiDiMode());
  EXPECT_EQ(form->Check1->GetLayout(), checkboxRight);
  EXPECT_EQ(form->Radio1->GetLayout(), radioRight);
  EXPECT_EQ(form->Inner->GetBiDiMode(), bdRightToLeft) << "through the group box";
  EXPECT_EQ(form->LeftCheck->GetBiDiMode(), bdLeftToRight);
  EXPECT_FALSE(form->LeftCheck->GetParentBiDiMode());
  EXPECT_EQ(form->LeftCheck->GetLayout(), checkboxLeft);
}

TEST_F(FlatRightToLeft, IndicatorsStandOnTheRight) {
  TFlatCheckBox* box = form->Check1;
  const int w = box->GetWidth();
  TMemoryPaint p(box);
  // The 11-pixel box from W - 12 to W - 2, three pixels down; the caption before it.
  EXPECT_EQ(At(p, w - 12, 3), kBorder) << "the box's corner";
  EXPECT_EQ(At(p, w - 2, 13), kBorder);
  EXPECT_EQ(At(p, w - 12 + 2, 3 + 4), COLORREF(clBlack)) << "the tick";
  EXPECT_EQ(Count(p, kBorder, {0, 0, 14, box->GetHeight()}), 0) << "nothing of the box on the left";
  EXPECT_GT(Count(p, COLORREF(clBlack), {w - 100, 0, w - 16, box->GetHeight()}), 10) << "the caption, right-aligned";
  EXPECT_EQ(Count(p, COLORREF(clBlack), {0, 0, 20, box->GetHeight()}), 0);

  TFlatRadioButton* radio = form->Radio1;
  TMemoryPaint r(radio);
  const int rw = radio->GetWidth();
  EXPECT_GT(Count(r, kBorder, {rw - 11, 3, rw - 1, 13}), 8) << "the circle at the right";
  EXPECT_EQ(Count(r, kBorder, {0, 0, 14, radio->GetHeight()}), 0);

  // The left-to-right box beside them keeps its indicator on the left.
  TMemoryPaint l(form->LeftCheck);
  EXPECT_EQ(At(l, 1, 3), kBorder);
}

TEST_F(FlatRightToLeft, GroupBoxCaptionAndGapOnTheRight) {
  TFlatGroupBox* g = form->Position;
  const int w = g->GetWidth(), h = g->GetHeight();
  TMemoryPaint p(g);
  int top = -1;
  for (int y = 0; y < h && top < 0; ++y)
    if (At(p, 0, y) == kBorder) top = y;
  ASSERT_GT(top, 0);
  EXPECT_EQ(At(p, w - 6, top), kBorder) << "a short piece of line right of the caption's gap";
  EXPECT_NE(At(p, w - 7, top), kBorder);
  EXPECT_NE(At(p, w - 12, top), kBorder) << "the gap for the caption";
  EXPECT_EQ(At(p, 20, top), kBorder) << "the long part of the line is on the left";
  EXPECT_GT(Count(p, COLORREF(clBlack), {w - 80, 0, w - 10, top + 8}), 10) << "the caption on the right";
  EXPECT_EQ(Count(p, COLORREF(clBlack), {10, 0, 80, top + 8}), 0);
}

// The columns from the first to the last black pixel in a rectangle of a painted control.
int InkWidth(const TMemoryPaint& p, const TRect& r) {
  int first = -1, last = -1;
  for (int x = r.Left; x < r.Right; ++x)
    for (int y = r.Top; y < r.Bottom; ++y)
      if (p.At(x, y) == COLORREF(clBlack)) {
        if (first < 0) first = x;
        last = x;
        break;
      }
  return first < 0 ? 0 : last - first + 1;
}

// Wine draws a line of text a pixel or two wider than it measures it (and some letters
// reach past their advance): a caption laid against its right end lost its last columns
// ("Start with Window!"). Each caption is read twice, right-aligned and then left-aligned,
// and must be as wide both times.
TEST_F(FlatRightToLeft, RightAlignedCaptionsKeepTheirLastColumns) {
  // Where each caption stands, right-aligned and left-aligned: beside an indicator, the
  // indicator's 12 columns are left out (its tick is black too).
  auto besideIndicator = [](TControl* c) {
    return std::tuple{c, TRect{0, 0, c->GetWidth() - 12, c->GetHeight()}, TRect{12, 0, c->GetWidth(), c->GetHeight()}};
  };
  const TRect groupCaption{0, 0, form->Position->GetWidth(), 14};
  // The group box last: its children follow its change of mode.
  for (auto [control, rightToLeft, leftToRight] :
       {besideIndicator(form->Check1), besideIndicator(form->Radio1), besideIndicator(form->Inner),
        std::tuple{static_cast<TControl*>(form->Position), groupCaption, groupCaption}}) {
    SCOPED_TRACE(::testing::Message() << std::string(control->Name().begin(), control->Name().end()));
    int right = 0;
    {
      TMemoryPaint p(control);
      right = InkWidth(p, rightToLeft);
    }
    control->SetBiDiMode(bdLeftToRight);
    TMemoryPaint p(control);
    const int left = InkWidth(p, leftToRight);
    EXPECT_GT(left, 20) << "the caption was read";
    EXPECT_EQ(right, left) << "right-aligned, the caption is as wide as left-aligned";
  }
}

TEST_F(FlatRightToLeft, ProgressBlocksStartOnTheRight) {
  TFlatProgressBar* bar = form->Blocks;  // 150 wide: 147 after snapping, 16 blocks, 40 % = 6
  TMemoryPaint p(bar);
  const int w = bar->GetWidth();
  EXPECT_EQ(At(p, w - 6, 8), COLORREF(0x996633));
  EXPECT_EQ(At(p, 6, 8), kFormColor) << "the left end is empty";
}

TEST_F(FlatRightToLeft, AChangeOfModeRepaintsAndMovesTheIndicator) {
  TFlatGroupBox* g = form->Position;
  UpdateWindow(form->GetHandle());
  RedrawWindow(form->GetHandle(), nullptr, nullptr, RDW_UPDATENOW | RDW_ALLCHILDREN);
  RECT pending{};
  ASSERT_FALSE(GetUpdateRect(g->GetHandle(), &pending, FALSE));
  g->SetBiDiMode(bdLeftToRight);
  EXPECT_TRUE(GetUpdateRect(g->GetHandle(), &pending, FALSE)) << "the group box repaints";
  EXPECT_EQ(form->Inner->GetBiDiMode(), bdLeftToRight) << "and its children follow it";
  EXPECT_EQ(form->Inner->GetLayout(), checkboxLeft);
  TMemoryPaint p(g);
  int top = -1;
  for (int y = 0; y < g->GetHeight() && top < 0; ++y)
    if (At(p, 0, y) == kBorder) top = y;
  ASSERT_GT(top, 0);
  EXPECT_GT(Count(p, COLORREF(clBlack), {10, 0, 80, top + 8}), 10) << "the caption back on the left";
  Pump(30ms);
  EXPECT_TRUE(qorn::testing::SaveWindowShot(form->GetHandle(),
                                            qorn::testing::ScreenshotDir() / "flat_right_to_left_changed.png"));
}

TEST_F(FlatRightToLeft, Screenshot) {
  RedrawWindow(form->GetHandle(), nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW | RDW_ALLCHILDREN);
  Pump(50ms);
  EXPECT_TRUE(qorn::testing::SaveWindowShot(form->GetHandle(), qorn::testing::ScreenshotDir() / "flat_right_to_left.png"));
}

}  // namespace

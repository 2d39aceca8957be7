// The flat text view on a form of the test: its paragraphs wrap at words to its
// width, a text taller than the view scrolls by its bar and the wheel and no
// further than its end, a click gives it the keys that scroll it, and a new text
// starts at its top.
#include <gtest/gtest.h>

#include "vcl/Win.h"

#include <chrono>
#include <string>

#include "controls/visual/TFlatTextViewUnit.h"
#include "testing/PumpApplication.h"
#include "vcl/Forms.h"

namespace {

using namespace std::chrono_literals;

struct FlatTextView : ::testing::Test {
  TForm* form = nullptr;
  Flat::TFlatTextView* view = nullptr;  // the form's

  void SetUp() override {
    form = CreateFormNew<TForm>(Application);
    form->SetBounds(60, 60, 320, 200);
    form->GetFont()->SetName(L"Tahoma");
    form->GetFont()->SetHeight(-11);
    view = new Flat::TFlatTextView(form);
    view->SetParent(form);
    view->SetBounds(8, 8, 280, 120);
    form->Show();
    ASSERT_TRUE(PumpUntil([&] { return IsWindowVisible(form->GetHandle()) != 0; }));
  }
  void TearDown() override {
    delete form;
    Pump(10ms);
  }
  int LineHeight() {
    HDC dc = GetDC(view->GetHandle());
    HGDIOBJ old = SelectObject(dc, view->GetFont()->GetHandle());
    SIZE size{};
    GetTextExtentPoint32W(dc, L"Ag", 2, &size);
    SelectObject(dc, old);
    ReleaseDC(view->GetHandle(), dc);
    return size.cy;
  }
  SCROLLINFO Bar() {
    SCROLLINFO bar{};
    bar.cbSize = sizeof(bar);
    bar.fMask = SIF_ALL;
    GetScrollInfo(view->GetHandle(), SB_VERT, &bar);
    return bar;
  }
};

TEST_F(FlatTextView, AParagraphWrapsAtWordsToTheWidth) {
  const int line = LineHeight();
  view->SetText(L"short\r\nwords that run on well past the width of the view, and on\r\n\r\nlast");
  EXPECT_EQ(view->GetLines()->Count(), 4);
  EXPECT_EQ(view->GetText(), L"short\r\nwords that run on well past the width of the view, and on\r\n\r\nlast");
  const int first = view->ParagraphOrigin(0).Y;
  EXPECT_EQ(view->ParagraphOrigin(1).Y - first, line);
  EXPECT_GE(view->ParagraphOrigin(2).Y - view->ParagraphOrigin(1).Y, 2 * line) << "the long paragraph wraps";
  EXPECT_EQ(view->ParagraphOrigin(3).Y - view->ParagraphOrigin(2).Y, line) << "an empty paragraph is a line";
}

TEST_F(FlatTextView, ATallTextScrollsByItsBarAndTheWheelUpToItsEnd) {
  const int line = LineHeight();
  for (int i = 0; i < 40; ++i) view->GetLines()->Add(L"line " + std::to_wstring(i));
  SCROLLINFO bar = Bar();
  EXPECT_GT(bar.nMax + 1, static_cast<int>(bar.nPage)) << "the text is taller than the view";
  const int first = view->ParagraphOrigin(0).Y;

  SendMessageW(view->GetHandle(), WM_VSCROLL, SB_LINEDOWN, 0);
  EXPECT_EQ(view->GetScrollTop(), line);
  EXPECT_EQ(view->ParagraphOrigin(0).Y, first - line);
  EXPECT_EQ(Bar().nPos, line);

  SendMessageW(view->GetHandle(), WM_MOUSEWHEEL, MAKEWPARAM(0, static_cast<WORD>(-WHEEL_DELTA)), 0);
  EXPECT_EQ(view->GetScrollTop(), 4 * line) << "three lines a notch";
  SendMessageW(view->GetHandle(), WM_MOUSEWHEEL, MAKEWPARAM(0, WHEEL_DELTA), 0);
  EXPECT_EQ(view->GetScrollTop(), line);

  // No further than the last line at the view's bottom, nor above the top.
  SendMessageW(view->GetHandle(), WM_VSCROLL, SB_BOTTOM, 0);
  bar = Bar();
  EXPECT_EQ(view->GetScrollTop(), bar.nMax + 1 - static_cast<int>(bar.nPage));
  const int bottom = view->GetScrollTop();
  SendMessageW(view->GetHandle(), WM_VSCROLL, SB_PAGEDOWN, 0);
  EXPECT_EQ(view->GetScrollTop(), bottom);
  SendMessageW(view->GetHandle(), WM_VSCROLL, SB_TOP, 0);
  EXPECT_EQ(view->GetScrollTop(), 0);

  // The keys scroll it too, and a click gives it them.
  SendMessageW(view->GetHandle(), WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(20, 20));
  SendMessageW(view->GetHandle(), WM_LBUTTONUP, 0, MAKELPARAM(20, 20));
  EXPECT_EQ(GetFocus(), view->GetHandle());
  SendMessageW(view->GetHandle(), WM_KEYDOWN, VK_DOWN, 1);
  EXPECT_EQ(view->GetScrollTop(), line);
  SendMessageW(view->GetHandle(), WM_KEYDOWN, VK_END, 1);
  EXPECT_EQ(view->GetScrollTop(), bottom);
  SendMessageW(view->GetHandle(), WM_KEYDOWN, VK_HOME, 1);
  EXPECT_EQ(view->GetScrollTop(), 0);

  // A new text is read from its start.
  view->SetScrollTop(3 * line);
  view->SetText(L"new\r\ntext");
  EXPECT_EQ(view->GetScrollTop(), 0);
  EXPECT_EQ(Bar().nPos, 0);
}

}  // namespace

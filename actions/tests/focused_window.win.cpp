// The window that takes the keys in another program: the focus of its thread, not
// the top-level window in front, and that focus as it moves.
// ctest-lock: desktop_input
#include <gtest/gtest.h>

#include "actions/FocusedWindow.h"
#include "actions/tests/ActionTarget.h"
#include "testing/TempDir.h"

namespace {

using qorn::testing::TActionTarget;
using qorn::testing::TempDir;

TEST(FocusedWindow, IsTheFocusOfTheProgramInFrontAsItMoves) {
  TempDir dir;
  TActionTarget target(dir.path() / "log.txt", {{L"QornFocusTarget", L"Focus target"}}, L"--edits 2");
  ASSERT_TRUE(target.Started());
  HWND first = GetDlgItem(target.Window(), 101), second = GetDlgItem(target.Window(), 102);
  ASSERT_TRUE(first && second);

  ASSERT_TRUE(target.BringToFront(0, first));
  EXPECT_EQ(FocusedWindow(), first);
  ASSERT_TRUE(target.BringToFront(0, second));
  EXPECT_EQ(FocusedWindow(), second);
}

}  // namespace

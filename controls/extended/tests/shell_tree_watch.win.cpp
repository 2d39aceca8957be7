// The shell tree following the file system through its watch thread, over wine's
// shell32 and private folders under C:\: a change arrives as a notice, the refresh
// waits for the burst to settle, and a change while the item's context menu is open
// is applied once the menu closes, never lost. Each wait is for what the watch thread
// tells, never for a time: a busy machine delays its notices by seconds.
// The watch thread waits on wine's server, which every other test program's windows
// wait on too: this one runs alone.
// ctest-serial
#include "controls/extended/tests/ShellTreeTest.h"
#include "vcl/Clock.h"

#include <chrono>

using namespace Vy;
using namespace Vy::testing;
using namespace std::chrono_literals;

namespace {

constexpr TVyShellTreeOptions kWatchingOptions = kTestTreeOptions + TVyShellTreeOptions{stoDynamicRefresh};

class VyShellTreeWatch : public ShellTreeTest {
 protected:
  VyShellTreeWatch() : ShellTreeTest(kWatchingOptions) {}
};

TEST_F(VyShellTreeWatch, AChangeOnDiskIsMergedOnceTheBurstSettles) {
  TManualClock clock;
  TClockOverride useClock(clock);
  ASSERT_NE(Root(), nullptr);
  // Each folder made is one notice; each notice puts the refresh off anew (a timer
  // on the test's clock), so the notice of the last one must have come before the
  // clock moves.
  disk.Folder(L"d");
  ASSERT_TRUE(PumpUntil([&] { return tree->changes > 0; }, 20s)) << "the watch thread tells";
  const int heard = tree->changes;
  disk.Folder(L"e");
  ASSERT_TRUE(PumpUntil([&] { return tree->changes > heard; }, 20s)) << "the watch thread tells of the second";
  EXPECT_EQ(Node(L"d"), nullptr) << "the refresh waits for the burst to end";
  clock.Advance(2000);
  ASSERT_TRUE(PumpDueTimers());
  ASSERT_NE(Node(L"d"), nullptr) << "no refresh once the burst settled";
  EXPECT_EQ(Texts(Root()), (std::vector<std::wstring>{L"a", L"b", L"d", L"e"}));
}

// Makes a folder while the menu is open and closes the menu once the tree put its
// refresh off (or after a bound that only a notice never coming reaches).
int ticks = 0;
bool putOff = false;
std::chrono::steady_clock::time_point menuBound;
TTestShellTree* menuTree = nullptr;
TShellTestTree* menuDisk = nullptr;
void CALLBACK WhileTheMenuIsOpen(HWND, UINT, UINT_PTR id, DWORD) {
  if (++ticks == 1) menuDisk->Folder(L"made during the menu");
  putOff = menuTree->RefreshRequested();
  if (putOff || std::chrono::steady_clock::now() > menuBound) {
    KillTimer(nullptr, id);
    EndMenu();
  }
}

TEST_F(VyShellTreeWatch, AChangeDuringTheContextMenuIsAppliedAfterIt) {
  TTreeNode* b = Node(L"b");
  ASSERT_NE(b, nullptr);
  const TRect r = b->DisplayRect(true);
  const TPoint screen = tree->ClientToScreen(TPoint((r.Left + r.Right) / 2, (r.Top + r.Bottom) / 2));
  ticks = 0;
  putOff = false;
  menuBound = std::chrono::steady_clock::now() + 20s;
  menuTree = tree;
  menuDisk = &disk;
  SetTimer(nullptr, 0, 10, &WhileTheMenuIsOpen);
  tree->Perform(WM_CONTEXTMENU, reinterpret_cast<uintptr_t>(tree->GetHandle()),
                static_cast<intptr_t>(MAKELPARAM(WORD(screen.X), WORD(screen.Y))));
  EXPECT_GT(ticks, 1) << "the menu was open";
  ASSERT_TRUE(putOff) << "the tree heard of no change while the menu was open";
  EXPECT_FALSE(tree->InMenuOrDrag());
  EXPECT_FALSE(tree->RefreshRequested());
  EXPECT_NE(Node(L"made during the menu"), nullptr) << "applied when the menu closed";
}

}  // namespace

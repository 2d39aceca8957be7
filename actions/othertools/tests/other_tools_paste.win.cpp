// The other-tools keys that type into the program in front, under wine: the special
// paste of a licence key into a dialog of edits (Tab by IsDialogMessage), stepped
// on the test's clock, and copy, paste and cut against an edit; the user's
// clipboard is what it was afterwards.
// ctest-lock: keyboard
#include <gtest/gtest.h>

#include "actions/FieldPaste.h"
#include "actions/othertools/OtherToolsAction.h"
#include "actions/SyntheticInput.h"
#include "actions/tests/ActionTarget.h"
#include "testing/HangingClipboardOwner.h"
#include "testing/PumpApplication.h"
#include "testing/TempDir.h"
#include "testing/WinTesting.h"
#include "vcl/Clipboard.h"
#include "vcl/Clock.h"

#include <cstring>

using namespace Actions;

using namespace std::chrono_literals;
using namespace qorn::testing;

namespace {

constexpr const char* KeyGroups = "specpaste:1cdkey;specpaste|";

std::wstring TextOf(HWND edit) {
  wchar_t text[128] = {};
  DWORD_PTR length = 0;
  SendMessageTimeoutW(edit, WM_GETTEXT, std::size(text), reinterpret_cast<LPARAM>(text), SMTO_BLOCK, 5000, &length);
  return text;
}

HWND FocusOf(HWND top) {
  GUITHREADINFO info{};
  info.cbSize = sizeof info;
  GetGUIThreadInfo(GetWindowThreadProcessId(top, nullptr), &info);
  return info.hwndFocus;
}

// A picture and a rich text in the clipboard beside the plain text, as a program
// copying from a web page leaves it.
UINT PutRichClipboard(const wchar_t* text) {
  const UINT html = RegisterClipboardFormatW(L"HTML Format");
  EXPECT_TRUE(OpenClipboard(nullptr));
  EmptyClipboard();
  const std::string rich = "Version:0.9\r\n<b>key</b>";
  HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE, rich.size() + 1);
  std::memcpy(GlobalLock(block), rich.c_str(), rich.size() + 1);
  GlobalUnlock(block);
  SetClipboardData(html, block);
  const std::size_t bytes = (std::wcslen(text) + 1) * sizeof(wchar_t);
  block = GlobalAlloc(GMEM_MOVEABLE, bytes);
  std::memcpy(GlobalLock(block), text, bytes);
  GlobalUnlock(block);
  SetClipboardData(CF_UNICODETEXT, block);
  CloseClipboard();
  return html;
}

struct FieldPaste : ::testing::Test {
  TempDir dir{"special_paste"};
  TManualClock clock;
  TClockOverride useClock{clock};
  TOtherToolsExecutor executor{nullptr, [] { return false; }};

  void Run(const std::string& params) {
    TActionContext context{params, {}};
    executor.Execute(3, 0, context);
  }
  // One wait of the paste, as the clock of the program would pass it.
  void Step() {
    clock.Advance(250);
    ASSERT_TRUE(PumpDueTimers());
  }
  // Steps until the paste has ended (each step waits for what the last key did).
  void StepUntil(const std::function<bool()>& arrived) {
    for (int i = 0; i < 40 && executor.Pasting(); ++i) {
      WaitFor(arrived, 2s);
      Step();
    }
  }
};

TEST_F(FieldPaste, EachFieldGetsItsGroupAndTheClipboardComesBack) {
  TActionTarget target(dir / "target.log", {}, L"--edits 5");
  ASSERT_TRUE(target.Started());
  HWND top = target.Window();
  std::vector<HWND> edits;
  for (int id = 101; id <= 105; ++id) edits.push_back(GetDlgItem(top, id));
  ASSERT_TRUE(target.BringToFront(0, edits[0]));
  const UINT html = PutRichClipboard(L"AAAAA-BBBBB-CCCCC-DDDDD-EEEEE");

  Run(KeyGroups);
  ASSERT_TRUE(executor.Pasting());
  const std::vector<std::wstring> groups = {L"AAAAA", L"BBBBB", L"CCCCC", L"DDDDD", L"EEEEE"};
  for (std::size_t i = 0; i < groups.size(); ++i) {
    ASSERT_TRUE(WaitFor([&] { return TextOf(edits[i]) == groups[i]; }, 10s))
        << "field " << i << ": " << testing::PrintToString(TextOf(edits[i]));
    EXPECT_EQ(ReadClipboardText(), groups[i]) << "the clipboard holds the piece while it is pasted";
    Step();  // the focus stayed: Tab
    ASSERT_TRUE(WaitFor([&] { return FocusOf(top) != edits[i]; }, 10s)) << "Tab after field " << i;
    Step();
  }
  EXPECT_FALSE(executor.Pasting());
  for (std::size_t i = 0; i < groups.size(); ++i) EXPECT_EQ(TextOf(edits[i]), groups[i]) << "nothing pasted twice";
  EXPECT_EQ(ReadClipboardText(), L"AAAAA-BBBBB-CCCCC-DDDDD-EEEEE");
  EXPECT_TRUE(IsClipboardFormatAvailable(html)) << "every format comes back, not the text alone";
}

TEST_F(FieldPaste, AFieldThatMovesOnByItselfGetsNoTab) {
  TActionTarget target(dir / "jumping.log", {}, L"--edits 3");
  ASSERT_TRUE(target.Started());
  HWND top = target.Window();
  HWND e1 = GetDlgItem(top, 101), e2 = GetDlgItem(top, 102), e3 = GetDlgItem(top, 103);
  ASSERT_TRUE(target.BringToFront(0, e1));
  ASSERT_TRUE(WriteClipboardText(L"AAA-BBB-CCC"));
  Run(KeyGroups);
  ASSERT_TRUE(WaitFor([&] { return TextOf(e1) == L"AAA"; }, 10s));
  // The field is full and hands the focus on, as licence dialogs do.
  ASSERT_TRUE(target.BringToFront(0, e2));
  Step();  // the focus moved: the next piece goes straight in
  ASSERT_TRUE(WaitFor([&] { return TextOf(e2) == L"BBB"; }, 10s)) << "a Tab would have put it into the third field";
  StepUntil([&] { return TextOf(e3) == L"CCC" || FocusOf(top) == e3; });
  EXPECT_FALSE(executor.Pasting());
  EXPECT_EQ(TextOf(e1), L"AAA");
  EXPECT_EQ(TextOf(e2), L"BBB");
  EXPECT_EQ(TextOf(e3), L"CCC");
  EXPECT_EQ(ReadClipboardText(), L"AAA-BBB-CCC");
}

TEST_F(FieldPaste, EmptyPiecesAreSkippedAndATabThatMovesNothingStops) {
  {
    TActionTarget two(dir / "two.log", {}, L"--edits 2");
    ASSERT_TRUE(two.Started());
    HWND top = two.Window();
    HWND first = GetDlgItem(top, 101), second = GetDlgItem(top, 102);
    ASSERT_TRUE(two.BringToFront(0, first));
    ASSERT_TRUE(WriteClipboardText(L"ABC--DEF"));
    Run(KeyGroups);
    StepUntil([&] { return TextOf(first) == L"ABC" && (FocusOf(top) == second || TextOf(second) == L"DEF"); });
    EXPECT_FALSE(executor.Pasting());
    EXPECT_EQ(TextOf(first), L"ABC");
    EXPECT_EQ(TextOf(second), L"DEF") << "the empty piece took no field";
    EXPECT_EQ(ReadClipboardText(), L"ABC--DEF");
  }
  TActionTarget one(dir / "one.log", {}, L"--edits 1");
  ASSERT_TRUE(one.Started());
  HWND only = GetDlgItem(one.Window(), 101);
  ASSERT_TRUE(one.BringToFront(0, only));
  ASSERT_TRUE(WriteClipboardText(L"AAAAA-BBBBB-CCCCC"));
  Run(KeyGroups);
  ASSERT_TRUE(WaitFor([&] { return TextOf(only) == L"AAAAA"; }, 10s));
  Step();  // Tab
  Step();  // the focus is where it was: no next field
  EXPECT_FALSE(executor.Pasting()) << "the paste stops at once";
  ASSERT_TRUE(one.WaitUntilKeysHandled()) << "nothing more comes";
  EXPECT_EQ(TextOf(only), L"AAAAA");
  EXPECT_EQ(ReadClipboardText(), L"AAAAA-BBBBB-CCCCC") << "an early stop gives the clipboard back too";
}

TEST_F(FieldPaste, NoTextInTheClipboardPastesNothingAndKeepsWhatItHolds) {
  TRecordingInput input;
  // A copied picture only.
  HDC screen = GetDC(nullptr);
  HBITMAP picture = CreateCompatibleBitmap(screen, 8, 8);
  ReleaseDC(nullptr, screen);
  ASSERT_TRUE(WriteClipboardBitmap(picture));
  DeleteObject(picture);
  Run(KeyGroups);
  // The clipboard is read off this thread: its end comes through the messages.
  EXPECT_TRUE(PumpUntil([&] { return !executor.Pasting(); }, 10s));
  EXPECT_TRUE(input.Sent.empty());
  EXPECT_TRUE(IsClipboardFormatAvailable(CF_BITMAP)) << "the picture stays";
  EXPECT_FALSE(IsClipboardFormatAvailable(CF_UNICODETEXT)) << "no empty text put in its place";

  ASSERT_TRUE(WriteClipboardText(L"--"));
  Run(KeyGroups);
  EXPECT_TRUE(PumpUntil([&] { return !executor.Pasting(); }, 10s)) << "only empty pieces";
  EXPECT_TRUE(input.Sent.empty());
}

// The key was copied by a program that renders it only when asked and hangs then:
// the key is answered at once, and at the bound the paste is given up with nothing
// typed and the clipboard free for everyone again.
TEST_F(FieldPaste, AClipboardOwnerThatHangsHoldsNothing) {
  TRecordingInput input;
  const auto log = dir / "owner.log";
  auto owner = qorn::testing::StartHangingClipboardOwner(L"AAAAA-BBBBB 20000 \"" + log.wstring() + L"\"");
  ASSERT_TRUE(owner) << "the owner never copied";
  Run(KeyGroups);
  EXPECT_TRUE(WaitFor([&] { return ReadFileBytes(log) == "asked\n"; }, 10s))
      << "the key waited for the owner: " << ReadFileBytes(log);
  EXPECT_TRUE(executor.Pasting());
  clock.Advance(TFieldPasteRun::KeepBoundMs);
  ASSERT_TRUE(PumpDueTimers());
  EXPECT_FALSE(executor.Pasting());
  EXPECT_TRUE(input.Sent.empty());
  EXPECT_EQ(ReadFileBytes(log), "asked\n") << "the owner woke meanwhile: the test proves nothing";
  HWND mine = CreateWindowExW(0, L"STATIC", L"mine", 0, 0, 0, 0, 0, HWND_MESSAGE, nullptr, nullptr, nullptr);
  EXPECT_TRUE(OpenClipboard(mine)) << "the clipboard stays held";
  CloseClipboard();
  DestroyWindow(mine);
}

TEST_F(FieldPaste, TheDateAndTimeArePastedAndTheClipboardComesBack) {
  TOtherToolsExecutor atNoon{nullptr, [] { return false; },
                             [] { return EncodeDate(2026, 12, 12) + EncodeTime(12, 5, 9, 0); }};
  TActionTarget target(dir / "time.log", {}, L"--edits 1");
  ASSERT_TRUE(target.Started());
  HWND edit = GetDlgItem(target.Window(), 101);
  ASSERT_TRUE(target.BringToFront(0, edit));
  ASSERT_TRUE(WriteClipboardText(L"the user's own"));
  TActionContext context{"specpaste:2time;specpaste|formattime:dd.mm.yyyy hh-nn;formattime|", {}};
  atNoon.Execute(3, 0, context);
  ASSERT_TRUE(WaitFor([&] { return TextOf(edit) == L"12.12.2026 12-05"; }, 10s))
      << testing::PrintToString(TextOf(edit));
  Step();
  EXPECT_FALSE(atNoon.Pasting());
  EXPECT_EQ(ReadClipboardText(), L"the user's own");
}

TEST(OtherToolsKeys, CopyCutAndPasteReachTheEditInFront) {
  TempDir dir{"copy_paste"};
  TActionTarget target(dir / "target.log", {}, L"--edits 1");
  ASSERT_TRUE(target.Started());
  HWND edit = GetDlgItem(target.Window(), 101);
  ASSERT_TRUE(target.BringToFront(0, edit));
  SendMessageW(edit, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(L"licence"));
  SendMessageW(edit, EM_SETSEL, 0, -1);
  ASSERT_TRUE(WriteClipboardText(L"before"));
  TOtherToolsExecutor executor{nullptr, [] { return false; }};
  auto run = [&](int sub) {
    TActionContext context;
    executor.Execute(sub, 0, context);
  };
  run(5);
  // The edit copies as it takes in the keys: a read of the clipboard meanwhile (each
  // opens it) may make its copy fail, so the clipboard is read once they are handled.
  ASSERT_TRUE(target.WaitUntilKeysHandled());
  EXPECT_EQ(ReadClipboardText(), L"licence") << "copy";
  EXPECT_EQ(TextOf(edit), L"licence");
  ASSERT_TRUE(WriteClipboardText(L"other"));
  SendMessageW(edit, EM_SETSEL, 0, -1);
  run(7);
  EXPECT_TRUE(WaitFor([&] { return TextOf(edit).empty() && ReadClipboardText() == L"licence"; }, 10s)) << "cut";
  run(6);
  run(6);
  EXPECT_TRUE(WaitFor([&] { return TextOf(edit) == L"licencelicence"; }, 10s))
      << "paste: " << testing::PrintToString(TextOf(edit));
}

}  // namespace

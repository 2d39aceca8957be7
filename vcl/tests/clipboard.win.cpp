// The clipboard helpers: text in and out, a picture put as a copy, a put that waits
// for a hung owner on a thread of its own, and a snapshot that gives back every
// format another program left, a picture and an empty clipboard included.
// ctest-serial: the clipboard is one for the whole session.
#include <gtest/gtest.h>

#include "testing/HangingClipboardOwner.h"
#include "testing/PumpApplication.h"
#include "testing/TempDir.h"
#include "testing/WinTesting.h"
#include "vcl/Clipboard.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstring>
#include <string>
#include <thread>
#include <utility>

namespace {

using namespace std::chrono_literals;

// The reading ends on a thread of its own and is heard of through this thread's messages.
bool Take(TClipboardSnapshot& kept) {
  bool ended = false;
  kept.Take([&] { ended = true; });
  return qorn::testing::WaitFor([&] { return ended; }, 10s) && kept.Taken();
}

std::string Bytes(UINT format) {
  if (!OpenClipboard(nullptr)) return "<busy>";
  std::string out;
  if (HANDLE data = GetClipboardData(format)) {
    const auto* p = static_cast<const char*>(GlobalLock(data));
    out.assign(p, std::strlen(p));
    GlobalUnlock(data);
  }
  CloseClipboard();
  return out;
}

HBITMAP Picture(int width, int height) {
  HDC screen = GetDC(nullptr);
  HBITMAP b = CreateCompatibleBitmap(screen, width, height);
  ReleaseDC(nullptr, screen);
  return b;
}

// The width and height of the picture in the clipboard (0, 0 without one).
std::pair<int, int> ClipboardPictureSize() {
  BITMAP info{};
  if (!OpenClipboard(nullptr)) return {-1, -1};
  GetObjectW(GetClipboardData(CF_BITMAP), sizeof info, &info);
  CloseClipboard();
  return {info.bmWidth, info.bmHeight};
}

TEST(Clipboard, ASnapshotGivesBackEveryFormat) {
  const UINT html = RegisterClipboardFormatW(L"HTML Format");
  ASSERT_TRUE(OpenClipboard(nullptr));
  EmptyClipboard();
  const std::string rich = "Version:0.9\r\n<b>rich</b>";
  HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE, rich.size() + 1);
  std::memcpy(GlobalLock(block), rich.c_str(), rich.size() + 1);
  GlobalUnlock(block);
  SetClipboardData(html, block);
  SetClipboardData(CF_BITMAP, Picture(7, 5));
  CloseClipboard();

  TClipboardSnapshot kept;
  ASSERT_TRUE(Take(kept));
  ASSERT_TRUE(WriteClipboardText(L"borrowed"));
  EXPECT_FALSE(IsClipboardFormatAvailable(html));
  ASSERT_EQ(kept.Restore(), TClipboardSnapshot::TPutBack::Done);
  EXPECT_EQ(Bytes(html), rich);
  ASSERT_TRUE(IsClipboardFormatAvailable(CF_BITMAP)) << "the picture comes back from its device-independent copy";
  EXPECT_EQ(ClipboardPictureSize(), std::make_pair(7, 5));
}

TEST(Clipboard, AnEmptyClipboardComesBackEmpty) {
  ASSERT_TRUE(OpenClipboard(nullptr));
  EmptyClipboard();
  CloseClipboard();
  TClipboardSnapshot kept;
  ASSERT_TRUE(Take(kept));
  EXPECT_EQ(kept.FormatCount(), 0u);
  ASSERT_TRUE(WriteClipboardText(L"borrowed"));
  ASSERT_EQ(kept.Restore(), TClipboardSnapshot::TPutBack::Done);
  EXPECT_EQ(ReadClipboardText(), std::nullopt);
  EXPECT_EQ(CountClipboardFormats(), 0);
}

// The user's copy came from a program that renders it only when asked and hangs
// then: the reading waits in it on its own thread; given up, it holds the clipboard
// no more (everyone can open it at once), tells nothing, and once the owner wakes it
// changes nothing in the clipboard.
TEST(Clipboard, AReadingStuckInAnOwnerThatHangsIsGivenUpAndHoldsNothing) {
  qorn::testing::TempDir dir{"clipboard_owner"};
  const auto log = dir / "owner.log";
  auto owner = qorn::testing::StartHangingClipboardOwner(L"copied 3000 \"" + log.wstring() + L"\"");
  ASSERT_TRUE(owner) << "the owner never copied";
  TClipboardSnapshot kept;
  bool ended = false;
  kept.Take([&] { ended = true; });
  ASSERT_TRUE(qorn::testing::WaitFor([&] { return qorn::testing::ReadFileBytes(log) == "asked\n"; }, 10s)) << "the owner was never asked";
  EXPECT_TRUE(kept.Reading());
  kept.GiveUp();
  EXPECT_FALSE(kept.Reading());
  HWND mine = CreateWindowExW(0, L"STATIC", L"mine", 0, 0, 0, 0, 0, HWND_MESSAGE, nullptr, nullptr, nullptr);
  EXPECT_TRUE(OpenClipboard(mine)) << "the reading given up still holds the clipboard";
  CloseClipboard();
  DestroyWindow(mine);
  ASSERT_TRUE(WriteClipboardText(L"copied after"));
  EXPECT_TRUE(qorn::testing::WaitFor([&] { return qorn::testing::ReadFileBytes(log) == "asked\nwoke\n"; }, 20s));
  EXPECT_TRUE(qorn::testing::WaitFor([&] { return ReadClipboardText() == std::optional<std::wstring>(L"copied after"); }, 5s));
  EXPECT_FALSE(ended);
  EXPECT_FALSE(kept.Taken());
}

// A clipboard owner that copied, then hangs once asked for what it copied (longer
// than the system waits for it): what a put meets while a program does not answer.
std::optional<qorn::testing::Process> OwnerHangingOnceAsked(const std::filesystem::path& dir) {
  const auto log = dir / "owner.log";
  auto owner = qorn::testing::StartHangingClipboardOwner(L"copied 8000 \"" + log.wstring() + L"\"");
  if (!owner) return owner;
  TClipboardSnapshot asking;
  asking.Take(nullptr);
  if (!qorn::testing::WaitFor([&] { return qorn::testing::ReadFileBytes(log) == "asked\n"; }, 10s)) owner.reset();
  asking.GiveUp();
  return owner;
}

// Emptying the clipboard tells its owner, and the system waits for one that hangs
// (5 s under wine): a put for a window waits there on its own thread and is heard
// of afterwards; the text or picture is then in the clipboard. A clipboard held
// open all along takes nothing, and the put says so.
TEST(Clipboard, APutWaitsForAHungOwnerOnItsOwnThread) {
  qorn::testing::TempDir dir{"clipboard_put"};
  auto owner = OwnerHangingOnceAsked(dir.path());
  ASSERT_TRUE(owner) << "the owner never copied, or never was asked";

  TClipboardPut put;
  HBITMAP mine = Picture(5, 6);
  bool ended = false;
  // The put empties the clipboard only once the system stopped waiting for the owner:
  // when the call returns, the clipboard is still as it was.
  const DWORD sequence = GetClipboardSequenceNumber();
  put.Bitmap(mine, [&] { ended = true; });
  EXPECT_EQ(GetClipboardSequenceNumber(), sequence) << "the put waited for the owner inside the call";
  DeleteObject(mine);
  EXPECT_TRUE(put.Putting());
  ASSERT_TRUE(PumpUntil([&] { return ended; }, 20s)) << "the put never ended";
  EXPECT_FALSE(put.Putting());
  EXPECT_TRUE(put.Put());
  EXPECT_EQ(ClipboardPictureSize(), std::make_pair(5, 6));

  HWND holder = CreateWindowExW(0, L"STATIC", L"holder", 0, 0, 0, 0, 0, HWND_MESSAGE, nullptr, nullptr, nullptr);
  ASSERT_TRUE(OpenClipboard(holder));
  ended = false;
  put.Text(L"put", [&] { ended = true; });
  const bool heard = PumpUntil([&] { return ended; }, 10s);
  CloseClipboard();
  DestroyWindow(holder);
  EXPECT_TRUE(heard) << "the put never ended";
  EXPECT_FALSE(put.Put()) << "a clipboard held open took the text";
  ended = false;
  put.Text(L"put", [&] { ended = true; });
  ASSERT_TRUE(PumpUntil([&] { return ended; }, 10s));
  EXPECT_TRUE(put.Put());
  EXPECT_EQ(ReadClipboardText(), L"put");
}

// Another program sends the asker's thread a message every 40 ms (the hook's wake
// of Qorn's window is one such, at every key typed) while the reading waits in an
// owner that hangs: the asker still waits for the reading's end only its moment
// (100 ms), not a moment anew after each message.
TEST(Clipboard, TheAskersWaitHasOneDeadlineHoweverManyMessagesAreSentMeanwhile) {
  qorn::testing::TempDir dir{"clipboard_sender"};
  const auto log = dir / "owner.log";
  auto owner = qorn::testing::StartHangingClipboardOwner(L"copied 20000 \"" + log.wstring() + L"\"");
  ASSERT_TRUE(owner) << "the owner never copied";
  HWND mine = CreateWindowExW(0, L"STATIC", L"asker", 0, 0, 0, 0, 0, HWND_MESSAGE, nullptr, nullptr, nullptr);
  ASSERT_TRUE(mine);
  std::atomic<bool> stop{false};
  std::atomic<int> answered{0};
  std::thread sender([&] {
    while (!stop) {
      DWORD_PTR result = 0;
      if (SendMessageTimeoutW(mine, WM_NULL, 0, 0, SMTO_NORMAL, 2000, &result)) ++answered;
      Sleep(40);
    }
  });
  TClipboardSnapshot kept;
  bool ended = false;
  const auto start = std::chrono::steady_clock::now();
  kept.Take([&] { ended = true; });
  const auto waited = std::chrono::steady_clock::now() - start;
  const int answeredThen = answered;
  stop = true;
  sender.join();
  DestroyWindow(mine);
  EXPECT_FALSE(ended) << "the owner answered";
  EXPECT_LT(waited, 600ms) << "the asker waited "
                           << std::chrono::duration_cast<std::chrono::milliseconds>(waited).count() << " ms";
  EXPECT_TRUE(qorn::testing::WaitFor([&] { return qorn::testing::ReadFileBytes(log) == "asked\n"; }, 10s))
      << "the owner was never asked";
  EXPECT_GT(answeredThen, 0) << "no message was sent meanwhile";
  kept.GiveUp();
}

// Two pictures put one after the other while the clipboard's owner hangs (two
// presses of the screenshot key): the first waits for the owner (5 s under wine),
// the second for the first; each is told, and the clipboard keeps the second,
// also once the owner wakes.
TEST(Clipboard, OfTwoPutsWhileAnOwnerHangsTheNewestWinsAndEachIsTold) {
  qorn::testing::TempDir dir{"clipboard_two_puts"};
  auto owner = OwnerHangingOnceAsked(dir.path());
  ASSERT_TRUE(owner) << "the owner never copied, or never was asked";

  TClipboardPut put;
  std::vector<std::pair<int, bool>> told;  // which put, and whether it took
  HBITMAP first = Picture(5, 6);
  HBITMAP second = Picture(7, 8);
  put.Bitmap(first, [&] { told.emplace_back(1, put.Put()); });
  put.Bitmap(second, [&] { told.emplace_back(2, put.Put()); });
  DeleteObject(first);
  DeleteObject(second);
  EXPECT_TRUE(put.Putting());
  ASSERT_TRUE(PumpUntil([&] { return told.size() == 2; }, 30s)) << told.size() << " of the two puts told";
  EXPECT_FALSE(put.Putting());
  // Each is told; on a loaded machine the first may outlast the wait of the second,
  // which then goes ahead and is told first (the newest still wins, below).
  std::sort(told.begin(), told.end());
  EXPECT_EQ(told, (std::vector<std::pair<int, bool>>{{1, true}, {2, true}}));
  // Both threads have ended: nothing of theirs comes after this.
  EXPECT_TRUE(qorn::testing::WaitFor([&] { return qorn::testing::ReadFileBytes(dir / "owner.log") == "asked\nwoke\n"; }, 20s));
  EXPECT_EQ(ClipboardPictureSize(), std::make_pair(7, 8));
}

// A put asked for while another is under way gives that one up no more: with the
// clipboard held open all along, both are told they did not take; nothing of them
// lands afterwards over a newer put.
TEST(Clipboard, APutFollowedByAnotherIsToldToo) {
  HWND holder = CreateWindowExW(0, L"STATIC", L"holder", 0, 0, 0, 0, 0, HWND_MESSAGE, nullptr, nullptr, nullptr);
  ASSERT_TRUE(OpenClipboard(holder));
  TClipboardPut put;
  std::vector<std::pair<int, bool>> told;
  put.Text(L"first", [&] { told.emplace_back(1, put.Put()); });
  put.Text(L"second", [&] { told.emplace_back(2, put.Put()); });
  const bool heard = PumpUntil([&] { return told.size() == 2; }, 20s);
  CloseClipboard();
  DestroyWindow(holder);
  EXPECT_TRUE(heard) << told.size() << " of the two puts told";
  EXPECT_EQ(told, (std::vector<std::pair<int, bool>>{{1, false}, {2, false}}));
  told.clear();
  put.Text(L"third", [&] { told.emplace_back(3, put.Put()); });
  ASSERT_TRUE(PumpUntil([&] { return !told.empty(); }, 10s));
  EXPECT_EQ(told, (std::vector<std::pair<int, bool>>{{3, true}}));
  EXPECT_EQ(ReadClipboardText(), L"third");
}

TEST(Clipboard, APictureIsACopyOfTheCallers) {
  HBITMAP mine = Picture(3, 4);
  ASSERT_TRUE(WriteClipboardBitmap(mine));
  BITMAP info{};
  EXPECT_EQ(GetObjectW(mine, sizeof info, &info), static_cast<int>(sizeof info)) << "the caller's bitmap lives on";
  DeleteObject(mine);
  EXPECT_EQ(ClipboardPictureSize(), std::make_pair(3, 4));
  EXPECT_EQ(ReadClipboardText(), std::nullopt) << "a picture is no text";
}

}  // namespace

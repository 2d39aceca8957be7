// Requests at a share that does not answer, again and again, hold one thread, not
// one a request: a program key's look at its program (the same program asked for
// again joins the look under way) and the wallpaper engine's listing (the changes
// asked for meanwhile fold into the one that runs next). The process's threads
// are counted with the system's snapshot. Once the share gives up, every request
// that waited is answered, and the next one works. A wallpaper folder at the share
// holds only the changes that need it.
// ctest-serial: the share mounted here holds every program start on the machine
// meanwhile (actions/tests/UnansweringShare.h).
#include <gtest/gtest.h>

#include "actions/programs/ProgramsAction.h"
#include "actions/tests/RecordingNotices.h"
#include "actions/tests/UnansweringShare.h"
#include "actions/wallpaper/WallpaperEngine.h"
#include "displays/OnScreenDisplays.h"
#include "testing/PumpApplication.h"
#include "testing/TempDir.h"
#include "testing/WinTesting.h"
#include "vcl/ScopeGuards.h"
#include "vcl/System.h"
#include "vcl/Win.h"

#include <tlhelp32.h>

#include <atomic>
#include <chrono>
#include <filesystem>
#include <iostream>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

namespace fs = std::filesystem;
using namespace std::chrono_literals;
using namespace Actions;
using namespace qorn::testing;

namespace {

int ThreadsOfThisProcess() {
  const HANDLE snapshot = CreateToolhelp32Snapshot(TH32CS_SNAPTHREAD, 0);
  if (snapshot == INVALID_HANDLE_VALUE) return -1;
  const TOnExit close([&] { CloseHandle(snapshot); });
  THREADENTRY32 entry{};
  entry.dwSize = sizeof entry;
  int count = 0;
  for (BOOL more = Thread32First(snapshot, &entry); more; more = Thread32Next(snapshot, &entry))
    if (entry.th32OwnerProcessID == GetCurrentProcessId()) ++count;
  return count;
}

// Requests made while the share does not answer; each would have held a thread.
constexpr int Requests = 6;
// Threads that may come and go meanwhile for other reasons (the system's own).
constexpr int Slack = 2;

class UnansweringShareThreads : public ::testing::Test {
 protected:
  void SetUp() override { fs::create_directories(dir / "share-notes"); }
  TempDir dir{"unanswering-share-threads"};
  TUnansweringShare share{dir / "share-notes"};
};

TEST_F(UnansweringShareThreads, AProgramKeyPressedAgainAndAgainHoldsOneLook) {
  TRecordingNotices notices;
  SetOnScreenDisplays(&notices);
  const TOnExit displaysBack([] { SetOnScreenDisplays(nullptr); });
  TProgramsExecutor executor;
  auto run = [&](const std::wstring& program) {
    TActionContext context{"exefile:\"" + StringToAnsi(program) + "\";exefile|", {}};
    executor.Execute(1, 0, context);
    executor.WaitIdle();
  };
  auto told = [&](const std::wstring& program) { return L"5 The program was not found: " + program; };
  // The executor's own threads are made before the count.
  const std::wstring missingHere = (dir / "gone.exe").wstring();
  run(missingHere);
  ASSERT_TRUE(PumpUntil([&] { return notices.texts.size() == 1; }, 10s));

  ASSERT_TRUE(share.Mount()) << "no folder that does not answer: " << share.Why();
  const std::wstring program = share.Folder() + L"\\tools\\tool.exe";
  const int before = ThreadsOfThisProcess();
  ASSERT_GT(before, 0) << "the threads cannot be counted";
  for (int i = 0; i < Requests; ++i) run(program);
  const int during = ThreadsOfThisProcess();
  std::cout << Requests << " presses at the share: " << during - before << " threads more\n";
  EXPECT_LE(during, before + 1 + Slack) << Requests << " presses at a share that does not answer hold "
                                        << during - before << " threads";
  EXPECT_EQ(notices.texts.size(), 1u) << "told before the share gave up";

  ASSERT_TRUE(share.Stop()) << "the share did not go";
  EXPECT_TRUE(PumpUntil([&] { return notices.texts.size() == 1 + Requests; }, 20s))
      << "the presses that waited were not all answered: " << notices.texts.size() - 1;
  EXPECT_EQ(std::vector<std::wstring>(notices.texts.begin() + 1, notices.texts.end()),
            std::vector<std::wstring>(Requests, told(program)));
  // The share answers now: the next press looks again, and is told at once.
  run(program);
  EXPECT_TRUE(PumpUntil([&] { return notices.texts.size() == 2 + Requests; }, 10s));
  EXPECT_EQ(notices.texts.back(), told(program));
}

// A wallpaper engine over the folders `folders` names (the share's among them), with
// a picture "a.jpg" in the local folder "pics": what it set and how many listings
// began at the share are recorded where a listing left behind may still reach them.
struct TWallpaperAtShare {
  TWallpaperAtShare(const fs::path& dir, const std::wstring& shareFolder)
      : pics(dir / "pics"), folders{shareFolder} {
    fs::create_directories(pics);
    WriteFileBytes(pics / "a.jpg", "");  // set through the recorder below, never read
    fs::create_directories(dir / "settings");
    engine = std::make_unique<TWallpaperEngine>(TWallpaperSources{
        .Folders = [this] { return folders; },
        .SettingsFolder = [dir] { return dir / "settings"; },
        .Pick = [](std::size_t) { return std::size_t(0); },
        .List =
            [atShare = atShare, real = RealFolderLister(), at = shareFolder](const std::wstring& folder,
                                                                           const std::wstring& mask) {
              if (folder.starts_with(at)) ++*atShare;
              return real(folder, mask);
            },
        .Set =
            [set = set](const std::wstring& picture, const fs::path&) {
              std::lock_guard lock(set->mutex);
              set->pictures.push_back(picture);
              return true;
            },
    });
  }
  std::vector<std::wstring> SetSoFar() const {
    std::lock_guard lock(set->mutex);
    return set->pictures;
  }
  std::wstring Picture() const { return (pics / "a.jpg").wstring(); }

  struct TSet {
    std::mutex mutex;
    std::vector<std::wstring> pictures;
  };
  const fs::path pics;
  const std::shared_ptr<TSet> set = std::make_shared<TSet>();
  const std::shared_ptr<std::atomic<int>> atShare = std::make_shared<std::atomic<int>>(0);
  std::vector<std::wstring> folders;  // what the next change asks for
  std::unique_ptr<TWallpaperEngine> engine;
};

TEST_F(UnansweringShareThreads, WallpaperChangesAgainAndAgainHoldOneListing) {
  TWallpaperAtShare w(dir.path(), share.Folder());
  auto& engine = *w.engine;
  const auto& atShare = w.atShare;
  ASSERT_TRUE(share.Mount()) << "no folder that does not answer: " << share.Why();
  const int before = ThreadsOfThisProcess();
  ASSERT_GT(before, 0) << "the threads cannot be counted";
  // Each change reaches the share before the next is asked for, as the automatic
  // change a minute apart does: every thread made so far is in a listing there.
  for (int i = 0; i < Requests; ++i) {
    engine.RandomWallpaper(TWallpaperParams{});
    ASSERT_TRUE(WaitFor([&] { return *atShare >= ThreadsOfThisProcess() - before; }, 10s))
        << "change " << i + 1 << " did not reach the share";
  }
  const int during = ThreadsOfThisProcess();
  std::cout << Requests << " changes at the share: " << during - before << " threads more\n";
  EXPECT_LE(during, before + 1 + Slack) << Requests << " changes at a share that does not answer hold "
                                        << during - before << " threads";
  EXPECT_FALSE(engine.WaitIdle(0ms)) << "the share answered a listing";

  ASSERT_TRUE(share.Stop()) << "the share did not go";
  EXPECT_TRUE(engine.WaitIdle(30s)) << "the listings that waited did not end";
  EXPECT_EQ(w.SetSoFar(), std::vector<std::wstring>{}) << "a folder with no pictures set one";
  // The share answers now (an empty folder): the next change lists it and sets a
  // picture of the other folder.
  w.folders.push_back(w.pics.wstring());
  engine.RandomWallpaper(TWallpaperParams{});
  EXPECT_TRUE(engine.WaitIdle(30s));
  EXPECT_EQ(w.SetSoFar(), std::vector<std::wstring>{w.Picture()});
}

TEST_F(UnansweringShareThreads, AWallpaperFolderAtTheShareHoldsOnlyTheChangesThatNeedIt) {
  TWallpaperAtShare w(dir.path(), share.Folder());
  auto& engine = *w.engine;
  const auto& atShare = w.atShare;
  ASSERT_TRUE(share.Mount()) << "no folder that does not answer: " << share.Why();
  engine.RandomWallpaper(TWallpaperParams{});
  ASSERT_TRUE(WaitFor([&] { return *atShare > 0; }, 10s)) << "the change did not reach the share";

  // The share left out of the folders: the next change is made while it holds its listing.
  w.folders = {w.pics.wstring()};
  engine.RandomWallpaper(TWallpaperParams{});
  EXPECT_TRUE(WaitFor([&] { return w.SetSoFar().size() == 1; }, 20s))
      << "a change of a local folder waited for the share";
  EXPECT_EQ(w.SetSoFar(), std::vector<std::wstring>{w.Picture()});

  // Both: held until the share gives up, then made.
  w.folders = {share.Folder(), w.pics.wstring()};
  engine.RandomWallpaper(TWallpaperParams{});
  EXPECT_FALSE(engine.WaitIdle(0ms)) << "the share answered a listing";
  ASSERT_TRUE(share.Stop()) << "the share did not go";
  EXPECT_TRUE(engine.WaitIdle(30s)) << "the change that waited did not end";
  EXPECT_EQ(w.SetSoFar(), std::vector<std::wstring>(2, w.Picture()));
}

}  // namespace

// The wallpaper engine for real: JPEG, PNG and BMP pictures in a folder tree made
// here, "tempdw.bmp" in a settings folder whose name is of another alphabet, the
// desktop's wallpaper as the system reports it, two quick random changes, and the
// thumbnail menu (its size, place, opacity, clicks and a screenshot).
#include <gtest/gtest.h>

#include <algorithm>

#include <condition_variable>
#include <memory>
#include <mutex>
#include <thread>

#include "vcl/Win.h"

#include <psapi.h>

#include "actions/wallpaper/WallpaperEngine.h"
#include "actions/wallpaper/WallpaperMenu.h"
#include "testing/PumpApplication.h"
#include "testing/TempDir.h"
#include "testing/WinTesting.h"
#include "vcl/BmpCodec.h"
#include "vcl/JpegCodec.h"
#include "vcl/PngCodec.h"
#include "vcl/Registry.h"
#include "vcl/ScopeGuards.h"
#include "vcl/Win.h"

using namespace Actions;

namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;
using qorn::testing::TempDir;

void Write(const fs::path& file, const std::vector<std::uint8_t>& bytes) {
  fs::create_directories(file.parent_path());
  qorn::testing::WriteFileBytes(file, std::string(bytes.begin(), bytes.end()));
}

std::wstring DesktopWallpaper() {
  wchar_t path[MAX_PATH] = {};
  SystemParametersInfoW(SPI_GETDESKWALLPAPER, MAX_PATH, path, 0);
  return path;
}

std::wstring RegistryWallpaper() {
  wchar_t value[MAX_PATH] = {};
  DWORD size = sizeof value;
  if (RegGetValueW(HKEY_CURRENT_USER, L"Control Panel\\Desktop", L"Wallpaper", RRF_RT_REG_SZ, nullptr, value, &size))
    return {};
  return value;
}

class WallpaperDesktop : public ::testing::Test {
 protected:
  WallpaperDesktop() {
    red = dir.path() / "pics" / "a.jpg";            // 40 x 30
    blue = dir.path() / "pics" / "c.bmp";           // 30 x 20
    green = dir.path() / "pics" / "sub" / "b.png";  // 20 x 10
    Write(red, EncodeJpeg(PixelBuffer(40, 30, 0xFFFF0000u), 100));
    Write(blue, EncodeBmp(PixelBuffer(30, 20, 0xFF0000FFu), 24));
    Write(green, EncodePng(PngImageData::FromPixels(PixelBuffer(20, 10, 0xFF00FF00u))));
    settings = dir.path() / L"настройки Qorn";
    fs::create_directories(settings);
  }

  TWallpaperSources Sources() {
    return TWallpaperSources{
        .Folders = [this] { return std::vector<std::wstring>{(dir.path() / "pics").wstring()}; },
        .SettingsFolder = [this] { return settings; },
        .Pick = [this](std::size_t count) { return pick(count); },
        .List = {},
        .Set =
            [this](const std::wstring& picture, const fs::path& folder) {
              {
                std::lock_guard lock(mutex);
                set.push_back(picture);
              }
              return SetWallpaperFile(picture, folder);
            },
    };
  }

  DecodedBitmap Bitmap() const {
    const std::string bytes = qorn::testing::ReadFileBytes(settings / "tempdw.bmp");
    return DecodeBmp(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size());
  }

  TempDir dir{"wallpapers"};
  fs::path red, blue, green, settings;
  std::function<std::size_t(std::size_t)> pick = [](std::size_t) { return 0; };
  std::mutex mutex;
  std::vector<std::wstring> set;
};

TEST_F(WallpaperDesktop, ARandomPictureBecomesTheWallpaperThroughTheBitmap) {
  // In the order collected: a.jpg, c.bmp, then the sub-folder's b.png.
  std::vector<std::size_t> counts;
  pick = [&](std::size_t count) {
    counts.push_back(count);
    return std::size_t(2);
  };
  TWallpaperEngine engine(Sources());
  engine.RandomWallpaper(TWallpaperParams{});
  ASSERT_TRUE(engine.WaitIdle(30s));
  EXPECT_EQ(counts, (std::vector<std::size_t>{3}));
  ASSERT_EQ(set, (std::vector<std::wstring>{green.wstring()}));
  const DecodedBitmap bitmap = Bitmap();
  EXPECT_EQ(bitmap.bitCount, 24);
  EXPECT_EQ(bitmap.pixels.width, 20);
  EXPECT_EQ(bitmap.pixels.height, 10);
  EXPECT_EQ(bitmap.pixels.at(10, 5), 0xFF00FF00u);
  const std::wstring expected = (settings / "tempdw.bmp").wstring();
  EXPECT_EQ(DesktopWallpaper(), expected);
  EXPECT_EQ(RegistryWallpaper(), expected);

  // Without sub-folders: two pictures; the JPEG.
  pick = [&](std::size_t count) {
    counts.push_back(count);
    return std::size_t(0);
  };
  TWallpaperParams top;
  top.SubFolders = false;
  engine.RandomWallpaper(top);
  ASSERT_TRUE(engine.WaitIdle(30s));
  EXPECT_EQ(counts.back(), 2u);
  const DecodedBitmap jpeg = Bitmap();
  EXPECT_EQ(jpeg.pixels.width, 40);
  EXPECT_EQ(jpeg.pixels.height, 30);
  const std::uint32_t centre = jpeg.pixels.at(20, 15);
  EXPECT_GE((centre >> 16) & 0xFF, 0xF0u);
  EXPECT_LE(centre & 0xFFFF, 0x1010u);
}

TEST_F(WallpaperDesktop, AnUnreadablePictureLeavesTheWallpaperAsItWas) {
  Write(red, {'n', 'o', 't', ' ', 'j', 'p', 'e', 'g'});
  TWallpaperEngine engine(Sources());
  engine.RandomWallpaper(TWallpaperParams{});  // picks a.jpg, now damaged
  ASSERT_TRUE(engine.WaitIdle(30s));
  EXPECT_EQ(set.size(), 1u);
  EXPECT_FALSE(fs::exists(settings / "tempdw.bmp"));
  EXPECT_FALSE(SetWallpaperFile((dir.path() / "missing.png").wstring(), settings));
}

// A link someone made at the wallpaper's name in the settings folder (on NTFS any
// user may make a hard link to a file they can read): the wallpaper takes the name,
// and the file the link points to keeps its bytes.
TEST_F(WallpaperDesktop, TheWallpaperNeverWritesThroughALinkAtItsName) {
  const fs::path outside = dir.path() / "outside.txt";
  Write(outside, {'m', 'i', 'n', 'e'});
  fs::create_hard_link(outside, settings / "tempdw.bmp");
  ASSERT_TRUE(SetWallpaperFile(red.wstring(), settings));
  EXPECT_TRUE(qorn::testing::ReadFileBytes(outside) == "mine") << "the file the link points to was written";
  EXPECT_EQ(Bitmap().pixels.width, 40);
  EXPECT_EQ(fs::hard_link_count(settings / "tempdw.bmp"), 1u);
}

TEST_F(WallpaperDesktop, AGigabytePictureIsRefusedUnreadAndALargeOneWrittenAtTheScreensSize) {
  PROCESS_MEMORY_COUNTERS before{};
  GetProcessMemoryInfo(GetCurrentProcess(), &before, sizeof before);
  const fs::path huge = dir.path() / "pics" / "huge.bmp";
  Write(huge, EncodeBmp(PixelBuffer(2, 2, 0xFF0000FFu), 24));
  fs::resize_file(huge, 1ull << 30);  // sparse: nothing of it is on the disk
  EXPECT_FALSE(SetWallpaperFile(huge.wstring(), settings));
  EXPECT_FALSE(fs::exists(settings / "tempdw.bmp"));
  PROCESS_MEMORY_COUNTERS after{};
  GetProcessMemoryInfo(GetCurrentProcess(), &after, sizeof after);
  EXPECT_LT(after.PeakWorkingSetSize, before.PeakWorkingSetSize + (100u << 20))
      << "peak memory rose by " << ((after.PeakWorkingSetSize - before.PeakWorkingSetSize) >> 20) << " MB";

  // Twice as wide as the screen and as high: written at the screen's width.
  const int screenWidth = GetSystemMetrics(SM_CXSCREEN), screenHeight = GetSystemMetrics(SM_CYSCREEN);
  const fs::path wide = dir.path() / "pics" / "wide.bmp";
  Write(wide, EncodeBmp(PixelBuffer(screenWidth * 2, screenHeight, 0xFF00FF00u), 24));
  ASSERT_TRUE(SetWallpaperFile(wide.wstring(), settings));
  const DecodedBitmap written = Bitmap();
  EXPECT_EQ(written.pixels.width, screenWidth);
  EXPECT_EQ(written.pixels.height, screenHeight / 2);
  const std::uint32_t centre = written.pixels.at(screenWidth / 2, screenHeight / 4);
  EXPECT_GE((centre >> 8) & 0xFF, 0xF0u) << std::hex << centre;
  EXPECT_LE(centre & 0xFF00FF, 0x100010u) << std::hex << centre;
}

TEST_F(WallpaperDesktop, OfTwoQuickChangesOnlyTheSecondSetsTheWallpaper) {
  std::mutex m;
  std::condition_variable cv;
  int picks = 0;
  bool secondAsked = false;
  pick = [&](std::size_t) {
    std::unique_lock lock(m);
    const int n = ++picks;
    cv.notify_all();
    // The first change waits, as a slow folder would, until the second is asked for.
    if (n == 1) cv.wait(lock, [&] { return secondAsked; });
    return std::size_t(n == 1 ? 0 : 1);
  };
  TWallpaperEngine engine(Sources());
  engine.RandomWallpaper(TWallpaperParams{});
  {
    std::unique_lock lock(m);
    ASSERT_TRUE(cv.wait_for(lock, 30s, [&] { return picks == 1; }));
  }
  engine.RandomWallpaper(TWallpaperParams{});
  {
    std::lock_guard lock(m);
    secondAsked = true;
  }
  cv.notify_all();
  ASSERT_TRUE(engine.WaitIdle(30s));
  EXPECT_EQ(picks, 2);
  EXPECT_EQ(set, (std::vector<std::wstring>{blue.wstring()}));
  EXPECT_EQ(Bitmap().pixels.at(1, 1), 0xFF0000FFu);
}

// A folder that does not answer: a listing of a folder named "share" waits until
// the test lets it go, as one on a share whose server is gone; the other folders
// are listed as they are. It is let go at the latest when the test ends.
class TStuckFolder {
 public:
  TStuckFolder() {
    safety_ = std::thread([s = s_] {
      std::unique_lock lock(s->mutex);
      if (!s->changed.wait_for(lock, 30s, [&] { return s->open; })) s->open = true;
      s->changed.notify_all();
    });
  }
  ~TStuckFolder() {
    LetGo();
    safety_.join();
  }
  // The lister owns what it reaches: a listing left behind may end after this.
  TListFolder Lister() const {
    return [s = s_, real = RealFolderLister()](const std::wstring& listed, const std::wstring& mask) {
      if (listed.find(L"share") == std::wstring::npos) return real(listed, mask);
      std::unique_lock lock(s->mutex);
      ++s->entered;
      s->changed.notify_all();
      s->changed.wait(lock, [&] { return s->open; });
      s->left = true;
      s->changed.notify_all();
      return std::vector<TFolderEntry>();
    };
  }
  bool WaitEntered() {
    return Wait([&] { return s_->entered > 0; });
  }
  // The listings' looks into it so far (a kind of picture, or its sub-folders, each).
  int Entered() {
    std::lock_guard lock(s_->mutex);
    return s_->entered;
  }
  bool WaitLeft() {
    return Wait([&] { return s_->left; });
  }
  bool Open() {
    std::lock_guard lock(s_->mutex);
    return s_->open;
  }
  void LetGo() {
    std::lock_guard lock(s_->mutex);
    s_->open = true;
    s_->changed.notify_all();
  }

 private:
  struct TState {
    std::mutex mutex;
    std::condition_variable changed;
    int entered = 0;
    bool open = false, left = false;
  };
  template <class F>
  bool Wait(F done) {
    std::unique_lock lock(s_->mutex);
    return s_->changed.wait_for(lock, 30s, done);
  }
  std::shared_ptr<TState> s_ = std::make_shared<TState>();
  std::thread safety_;
};

Twalllistmenu* OpenMenu(TWallpaperEngine& engine, const TWallpaperParams& p) {
  engine.ShowMenu(p);
  EXPECT_TRUE(engine.WaitIdle(30s));
  EXPECT_TRUE(PumpUntil([&] { return engine.Menu() && engine.Menu()->GetVisible(); }, 30s)) << "no menu";
  return engine.Menu();
}

void Click(Twalllistmenu* menu, int x, int y) {
  SendMessageW(menu->GetHandle(), WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(x, y));
  SendMessageW(menu->GetHandle(), WM_LBUTTONUP, 0, MAKELPARAM(x, y));
}

// A folder that does not answer holds only the changes that need it: a change of
// the other folders, the thumbnail menu and a click on it go on meanwhile; the
// changes that need it fold into one listing of it, and once it answers the latest
// of them is made.
TEST_F(WallpaperDesktop, AFolderThatDoesNotAnswerHoldsOnlyTheChangesThatNeedIt) {
  TStuckFolder stuck;
  TWallpaperSources sources = Sources();
  sources.List = stuck.Lister();
  const std::wstring share = (dir.path() / "share").wstring();
  const std::wstring pics = (dir.path() / "pics").wstring();
  std::vector<std::wstring> folders{share};
  sources.Folders = [&] { return folders; };
  auto setSoFar = [&] {
    std::lock_guard lock(mutex);
    return set;
  };
  TWallpaperEngine engine(sources);
  engine.RandomWallpaper(TWallpaperParams{});
  ASSERT_TRUE(stuck.WaitEntered());

  folders = {pics};
  engine.RandomWallpaper(TWallpaperParams{.SubFolders = false});
  // Well within the time the folder holds out (TStuckFolder lets go after 30 s).
  EXPECT_TRUE(qorn::testing::WaitFor([&] { return setSoFar().size() == 1; }, 10s))
      << "a change of another folder waited";
  EXPECT_EQ(setSoFar(), (std::vector<std::wstring>{red.wstring()}));

  // The share again, then the menu, and a click on its second thumbnail (the picks:
  // the first not shown yet).
  folders = {share};
  engine.RandomWallpaper(TWallpaperParams{});
  folders = {pics};
  TWallpaperParams menuParams;
  menuParams.SubFolders = false;
  menuParams.ThumbSize = 60;
  engine.ShowMenu(menuParams);
  ASSERT_TRUE(PumpUntil([&] { return engine.Menu() && engine.Menu()->GetVisible(); }, 10s))
      << "the menu waited for the folder that does not answer";
  const TWallpaperGrid grid{60, 1, 2};
  Click(engine.Menu(), 10, grid.CellHeight() + 10);
  EXPECT_TRUE(qorn::testing::WaitFor([&] { return setSoFar().size() == 2; }, 10s)) << "a click waited";
  EXPECT_EQ(setSoFar().back(), blue.wstring());

  // Both folders: held until the share answers, then the latest is made, once.
  folders = {share, pics};
  engine.RandomWallpaper(TWallpaperParams{.SubFolders = false});
  engine.RandomWallpaper(TWallpaperParams{});
  EXPECT_FALSE(engine.WaitIdle(0ms)) << "the changes that need the share did not wait for it";
  EXPECT_EQ(setSoFar().size(), 2u);
  stuck.LetGo();
  ASSERT_TRUE(engine.WaitIdle(30s));
  EXPECT_EQ(setSoFar(), (std::vector<std::wstring>{red.wstring(), blue.wstring(), red.wstring()}));
  // One listing of the share with its sub-folders (four kinds of picture and the
  // sub-folders), and one without, however many changes waited for it.
  EXPECT_EQ(stuck.Entered(), 5 + 4);
}

// The engine goes without waiting for a folder that does not answer; the listing
// ends later on its own, and the change that waited for it is dropped.
TEST_F(WallpaperDesktop, AFolderThatDoesNotAnswerHoldsNotTheEnd) {
  const auto stuck = std::make_unique<TStuckFolder>();
  TWallpaperSources sources = Sources();
  sources.List = stuck->Lister();
  std::wstring folder = (dir.path() / "share").wstring();
  sources.Folders = [&] { return std::vector<std::wstring>{folder}; };
  auto engine = std::make_unique<TWallpaperEngine>(sources);
  engine->RandomWallpaper(TWallpaperParams{});
  ASSERT_TRUE(stuck->WaitEntered());
  folder = (dir.path() / "pics").wstring();
  engine->RandomWallpaper(TWallpaperParams{});
  engine.reset();
  EXPECT_FALSE(stuck->Open()) << "the engine waited for the folder that does not answer";
  stuck->LetGo();
  EXPECT_TRUE(stuck->WaitLeft());
  std::lock_guard lock(mutex);
  EXPECT_TRUE(set.empty());
}

TEST_F(WallpaperDesktop, NoPicturesChangeNothing) {
  fs::remove_all(dir.path() / "pics");
  TWallpaperEngine engine(Sources());
  engine.RandomWallpaper(TWallpaperParams{});
  engine.ShowMenu(TWallpaperParams{});
  ASSERT_TRUE(engine.WaitIdle(30s));
  Pump(100ms);
  EXPECT_TRUE(set.empty());
  EXPECT_EQ(engine.Menu(), nullptr);
}

TEST_F(WallpaperDesktop, TheMenuShowsThumbnailsByTheTaskbarAndAClickSetsOne) {
  // Three pictures, rows 5, columns 2: three thumbnails a column, each picture once a
  // column (the picks say "the first not shown yet": the order collected).
  pick = [](std::size_t) { return 0; };
  TWallpaperEngine engine(Sources());
  TWallpaperParams p;
  p.Columns = 2;
  p.Rows = 5;
  p.ThumbSize = 60;
  p.Alpha = 254;
  Twalllistmenu* menu = OpenMenu(engine, p);
  ASSERT_NE(menu, nullptr);
  const TWallpaperGrid grid{60, 2, 3};
  const TPixelSize size = MenuSize(grid);
  RECT r{};
  GetWindowRect(menu->GetHandle(), &r);
  EXPECT_EQ(r.right - r.left, size.Width);
  EXPECT_EQ(r.bottom - r.top, size.Height);
  RECT work{};
  SystemParametersInfoW(SPI_GETWORKAREA, 0, &work, 0);
  EXPECT_GE(r.left, work.left);
  EXPECT_GE(r.top, work.top);
  EXPECT_LE(r.right, work.right);
  EXPECT_LE(r.bottom, work.bottom);
  EXPECT_EQ(menu->Paths(), (std::vector<std::wstring>{red.wstring(), blue.wstring(), green.wstring(), red.wstring(),
                                                      blue.wstring(), green.wstring()}));
  ASSERT_TRUE(GetWindowLongW(menu->GetHandle(), GWL_EXSTYLE) & WS_EX_LAYERED);
  BYTE alpha = 0;
  DWORD flags = 0;
  ASSERT_TRUE(GetLayeredWindowAttributes(menu->GetHandle(), nullptr, &alpha, &flags));
  EXPECT_EQ(alpha, 254);
  Pump(100ms);
  EXPECT_TRUE(qorn::testing::SaveWindowShot(menu->GetHandle(), qorn::testing::ScreenshotDir() / "wallpaper_menu.png"));

  // The second thumbnail of the second column: entry 4.
  Click(menu, grid.CellWidth() + 10, grid.CellHeight() + 10);
  EXPECT_FALSE(menu->GetVisible());
  ASSERT_TRUE(engine.WaitIdle(30s));
  EXPECT_EQ(set, (std::vector<std::wstring>{blue.wstring()}));

  // Opaque; a damaged picture ends the drawing (the picks go red, blue, green:
  // two thumbnails), and a click on a cell left empty only closes the menu.
  Write(green, {'n', 'o', 't', ' ', 'p', 'n', 'g'});
  p.Alpha = 255;
  menu = OpenMenu(engine, p);
  EXPECT_FALSE(GetWindowLongW(menu->GetHandle(), GWL_EXSTYLE) & WS_EX_LAYERED);
  EXPECT_EQ(menu->Paths(), (std::vector<std::wstring>{red.wstring(), blue.wstring()}));
  Click(menu, grid.CellWidth() + 10, grid.CellHeight() + 10);
  EXPECT_FALSE(menu->GetVisible());
  ASSERT_TRUE(engine.WaitIdle(30s));
  EXPECT_EQ(set.size(), 1u);

  // Esc closes the menu as a menu closes, and sets nothing.
  menu = OpenMenu(engine, p);
  ASSERT_NE(menu, nullptr);
  PostMessageW(menu->GetHandle(), WM_KEYDOWN, VK_ESCAPE, 0x00010001);
  EXPECT_TRUE(PumpUntil([&] { return !menu->GetVisible(); }, 10s)) << "Esc left the menu open";
  ASSERT_TRUE(engine.WaitIdle(30s));
  EXPECT_EQ(set.size(), 1u);
}

TEST_F(WallpaperDesktop, AFewPicturesEachShowOnceAndAClickSetsThePictureShownThere) {
  // A chance that says "the second" every time: drawn with repeats, the menu showed
  // the second picture three times and never the others.
  pick = [](std::size_t count) { return 1 % count; };
  TWallpaperEngine engine(Sources());
  TWallpaperParams p;
  p.Columns = 1;
  p.Rows = 5;
  p.ThumbSize = 60;
  p.Alpha = 255;
  Twalllistmenu* menu = OpenMenu(engine, p);
  ASSERT_NE(menu, nullptr);
  std::vector<std::wstring> shown = menu->Paths();
  ASSERT_EQ(shown.size(), 3u);
  std::vector<std::wstring> sorted = shown;
  std::sort(sorted.begin(), sorted.end());
  std::vector<std::wstring> all{red.wstring(), blue.wstring(), green.wstring()};
  std::sort(all.begin(), all.end());
  EXPECT_EQ(sorted, all) << "each picture once";
  // Each thumbnail's colour is its picture's, and a click there sets that picture.
  const TWallpaperGrid grid{60, 1, 3};
  for (int row = 0; row < 3; ++row) {
    if (row > 0) menu = OpenMenu(engine, p);
    ASSERT_NE(menu, nullptr);
    shown = menu->Paths();
    Pump(50ms);
    Click(menu, grid.CellWidth() / 2, grid.CellHeight() * row + grid.CellHeight() / 2);
    ASSERT_TRUE(engine.WaitIdle(30s));
    ASSERT_EQ(set.size(), static_cast<std::size_t>(row + 1));
    EXPECT_EQ(set.back(), shown[static_cast<std::size_t>(row)]) << "row " << row;
  }
}

}  // namespace

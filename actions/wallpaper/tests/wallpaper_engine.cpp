// The wallpaper engine's pure part: which entries of a folder tree are pictures (over
// a listing that stands for the file system), the thumbnail and menu geometry, the
// thumbnail pixels, the menu's place by the taskbar and the thumbnail a click hits.
#include <gtest/gtest.h>

#include <map>

#include "actions/wallpaper/WallpaperEngine.h"
#include "vcl/BmpCodec.h"
#include "vcl/PngCodec.h"

namespace {

// A folder tree: folder path (with its separator) -> entries, each mask matched
// by its extension.
class TFakeTree {
 public:
  void Add(const std::wstring& folder, TFolderEntry entry) { tree_[folder].push_back(std::move(entry)); }
  TListFolder Lister() {
    return [this](const std::wstring& folder, const std::wstring& mask) {
      asked.push_back(folder + mask);
      std::vector<TFolderEntry> found;
      const std::wstring ext = mask.substr(1);  // ".jpg", or ".*"
      for (const TFolderEntry& e : tree_[folder])
        if (ext == L".*" || (e.Name.size() >= ext.size() && e.Name.substr(e.Name.size() - ext.size()) == ext))
          found.push_back(e);
      return found;
    };
  }
  std::vector<std::wstring> asked;

 private:
  std::map<std::wstring, std::vector<TFolderEntry>> tree_;
};

TFolderEntry File(const wchar_t* name) { return {name, false, false}; }
TFolderEntry Dir(const wchar_t* name) { return {name, true, false}; }

TEST(WallpaperEngine, CollectsByMaskThenSubFoldersDepthFirst) {
  TFakeTree tree;
  tree.Add(L"C:\\w\\", File(L"b.png"));
  tree.Add(L"C:\\w\\", File(L"a.jpg"));
  tree.Add(L"C:\\w\\", File(L"c.bmp"));
  tree.Add(L"C:\\w\\", File(L"d.jpeg"));
  tree.Add(L"C:\\w\\", File(L"notes.txt"));
  tree.Add(L"C:\\w\\", Dir(L"."));
  tree.Add(L"C:\\w\\", Dir(L".."));
  tree.Add(L"C:\\w\\", Dir(L"sub"));
  tree.Add(L"C:\\w\\", Dir(L"folder.jpg"));                 // a directory named as a picture
  tree.Add(L"C:\\w\\", TFolderEntry{L"link", true, true});  // a junction: not followed
  tree.Add(L"C:\\w\\sub\\", File(L"s.jpg"));
  tree.Add(L"C:\\w\\sub\\", Dir(L"deeper"));
  tree.Add(L"C:\\w\\sub\\deeper\\", File(L"x.png"));
  tree.Add(L"C:\\w\\link\\", File(L"never.jpg"));
  tree.Add(L"C:\\w\\folder.jpg\\", File(L"inside.bmp"));
  tree.Add(L"D:/v/", File(L"v.bmp"));

  const auto with = CollectWallpapers({L"C:\\w", L"D:/v/", L""}, true, tree.Lister());
  EXPECT_EQ(with, (std::vector<std::wstring>{L"C:\\w\\a.jpg", L"C:\\w\\d.jpeg", L"C:\\w\\c.bmp", L"C:\\w\\b.png",
                                             L"C:\\w\\sub\\s.jpg", L"C:\\w\\sub\\deeper\\x.png",
                                             L"C:\\w\\folder.jpg\\inside.bmp", L"D:/v/v.bmp"}));

  const auto without = CollectWallpapers({L"C:\\w\\", L"D:/v/"}, false, tree.Lister());
  EXPECT_EQ(without, (std::vector<std::wstring>{L"C:\\w\\a.jpg", L"C:\\w\\d.jpeg", L"C:\\w\\c.bmp", L"C:\\w\\b.png",
                                                L"D:/v/v.bmp"}));
  // A folder ending with "/" is listed as it is, with no "\" after it.
  EXPECT_NE(std::find(tree.asked.begin(), tree.asked.end(), L"D:/v/*.jpg"), tree.asked.end());
}

TEST(WallpaperEngine, ACancelledCollectionEndsEarly) {
  TFakeTree tree;
  tree.Add(L"A\\", File(L"a.jpg"));
  tree.Add(L"B\\", File(L"b.jpg"));
  int asked = 0;
  const auto files = CollectWallpapers({L"A", L"B"}, false, tree.Lister(), [&] { return ++asked > 1; });
  EXPECT_EQ(files, (std::vector<std::wstring>{L"A\\a.jpg"}));
}

TEST(WallpaperEngine, ThumbnailGeometry) {
  const TWallpaperGrid grid{160, 2, 5};  // T = 53
  const struct {
    int width, height;
    TPixelSize thumbnail;
  } cases[] = {
      {100, 80, {200, 160}},  {800, 600, {213, 160}}, {900, 600, {213, 142}}, {160, 160, {160, 160}},
      {600, 800, {120, 160}}, {1, 2000, {1, 160}},    {2000, 1, {213, 1}},    {0, 0, {1, 1}},
  };
  for (const auto& c : cases)
    EXPECT_EQ(ThumbnailSize(grid, c.width, c.height), c.thumbnail) << c.width << "x" << c.height;
  EXPECT_EQ(MenuSize(grid), (TPixelSize{(53 + 160 + 4) * 2, 162 * 5}));
  EXPECT_EQ(MenuSize(TWallpaperGrid{160, 1, 5}), (TPixelSize{217, 810}));
  // Centred in its cell: a narrow thumbnail of the second column, a low one.
  EXPECT_EQ(ThumbnailOrigin(grid, 1, 2, {120, 160}), (TPixelPoint{215 + (213 - 120) / 2 + 4, 162 * 2 + 1}));
  EXPECT_EQ(ThumbnailOrigin(grid, 0, 0, {213, 100}), (TPixelPoint{2, 1 + 30}));
}

TEST(WallpaperEngine, APictureNoLargerThanTheSizeIsKeptAsItIs) {
  PixelBuffer small(100, 80, 0x00102030u);
  small.set(5, 7, 0x00FFFFFFu);
  const PixelBuffer kept = ShrinkBitmap(small, {200, 160}, 160);
  ASSERT_EQ(kept.width, 100);
  ASSERT_EQ(kept.height, 80);
  EXPECT_EQ(kept.at(5, 7), 0xFFFFFFFFu);
  EXPECT_EQ(kept.at(0, 0), 0xFF102030u);
}

TEST(WallpaperEngine, TheWrittenWallpaperFitsTheScreenInProportion) {
  const struct {
    TPixelSize picture, screen, written;
  } cases[] = {
      {{1920, 1080}, {1920, 1080}, {1920, 1080}},  // fits exactly
      {{800, 600}, {1920, 1080}, {800, 600}},      // smaller: never enlarged
      {{8192, 8192}, {1920, 1080}, {1080, 1080}},  // the height decides
      {{8000, 1000}, {1920, 1080}, {1920, 240}},   // the width decides
      {{3840, 2160}, {1920, 1080}, {1920, 1080}},  // both alike
      {{8192, 1}, {1920, 1080}, {1920, 1}},        // never below a pixel
      {{4000, 3000}, {0, 0}, {4000, 3000}},        // no screen known: as it is
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::to_string(c.picture.Width) + "x" + std::to_string(c.picture.Height));
    EXPECT_EQ(WallpaperSizeFor(c.picture, c.screen), c.written);
  }
}

TEST(WallpaperEngine, ShrinkAveragesBlocksWithTheReciprocalAndSharpensInPlace) {
  // 6 x 6 into 3 x 3: blocks of 2 x 2. Blue channel values chosen per block.
  PixelBuffer source(6, 6, 0);
  const int blue[3][3] = {{10, 20, 30}, {40, 200, 60}, {70, 80, 90}};
  for (int y = 0; y < 6; ++y)
    for (int x = 0; x < 6; ++x) source.set(x, y, std::uint32_t(blue[y / 2][x / 2]));
  // The reciprocal 0xFFFF / area loses a little: a block of four 20s gives 19,
  // the top-left block summing to 43 gives 10, the green channel's 255s 254.
  source.set(0, 0, 0x0000FF0Du);
  source.set(1, 0, 0x0000FF0Au);
  source.set(0, 1, 0x0000FF0Au);
  source.set(1, 1, 0x0000FF0Au);
  const PixelBuffer thumb = ShrinkBitmap(source, {3, 3}, 2);
  ASSERT_EQ(thumb.width, 3);
  ASSERT_EQ(thumb.height, 3);
  EXPECT_EQ(thumb.at(0, 0), 0xFF00FE0Au);
  EXPECT_EQ(thumb.at(1, 0) & 0xFF, 19u);
  // The one inner pixel: (12 x 199 - 10 - 29 - 69 - 89) / 8 = 273 -> 255.
  EXPECT_EQ(thumb.at(1, 1) & 0xFF, 255u);
  EXPECT_EQ(thumb.at(2, 2) & 0xFF, 89u);
}

TEST(WallpaperEngine, SharpenSeesTheRowAboveAlreadySharpened) {
  // 4 x 4 out of 4 x 4 blocks of one pixel (maxSide 3 forces the filter).
  PixelBuffer source(4, 4, 0);
  const int blue[4][4] = {{0, 0, 0, 0}, {0, 100, 100, 0}, {0, 100, 100, 0}, {0, 0, 0, 0}};
  for (int y = 0; y < 4; ++y)
    for (int x = 0; x < 4; ++x) source.set(x, y, std::uint32_t(blue[y][x]));
  const PixelBuffer thumb = ShrinkBitmap(source, {4, 4}, 3);
  // The box of one pixel gives 100 x 65535 >> 16 = 99. (1,1): (12 x 99 - 99) / 8 = 136,
  // and (2,1) alike.
  EXPECT_EQ(thumb.at(1, 1) & 0xFF, 136u);
  EXPECT_EQ(thumb.at(2, 1) & 0xFF, 136u);
  // (1,2) reads the sharpened (2,1) above it: (12 x 99 - 136) / 8 = 131 (132 from the
  // unsharpened 99 would mean a copy was read).
  EXPECT_EQ(thumb.at(1, 2) & 0xFF, 131u);
  EXPECT_EQ(thumb.at(2, 2) & 0xFF, 131u);
  EXPECT_EQ(thumb.at(0, 1) & 0xFF, 0u);
}

TEST(WallpaperEngine, ExtremePicturesShrinkWithoutFault) {
  const PixelBuffer tall(1, 2000, 0x00808080u);
  const TWallpaperGrid grid{160, 1, 5};
  const TPixelSize size = ThumbnailSize(grid, tall.width, tall.height);
  const PixelBuffer thumb = ShrinkBitmap(tall, size, grid.Size);
  EXPECT_EQ(thumb.width, 1);
  EXPECT_EQ(thumb.height, 160);
  EXPECT_EQ(thumb.at(0, 80), 0xFF7F7F7Fu);  // 128 through the reciprocal
  // Taller than its picture on one side: 300 x 150 into 213 x 160.
  const PixelBuffer wide(300, 150, 0x00404040u);
  const PixelBuffer stretched = ShrinkBitmap(wide, ThumbnailSize(grid, 300, 150), grid.Size);
  EXPECT_EQ(stretched.width, 213);
  EXPECT_EQ(stretched.height, 106);
  EXPECT_EQ(stretched.at(100, 50), 0xFF3F3F3Fu);
}

TEST(WallpaperEngine, MenuGoesBesideTheTaskbarOrTheWorkAreaCorner) {
  const TPixelSize screen{1024, 768};
  const TPixelRect work{0, 0, 1024, 738};
  const TPixelSize menu{217, 300};
  const struct {
    const char* side;
    std::optional<TPixelRect> taskbar;
    TPixelPoint position;
  } cases[] = {
      {"bottom", TPixelRect{0, 738, 1024, 768}, {1024 - 217 - 5, 738 - 300 - 5}},
      {"top", TPixelRect{0, 0, 1024, 30}, {1024 - 217 - 5, 30 + 5}},
      {"left", TPixelRect{0, 0, 60, 768}, {60 + 5, 768 - 300 - 5}},
      {"right", TPixelRect{964, 0, 1024, 768}, {964 - 217 - 5, 768 - 300 - 5}},
      {"none", std::nullopt, {1024 - 217 - 5, 738 - 300 - 5}},
      {"empty", TPixelRect{0, 0, 0, 0}, {1024 - 217 - 5, 738 - 300 - 5}},
  };
  for (const auto& c : cases) EXPECT_EQ(MenuPosition(c.taskbar, screen, work, menu), c.position) << c.side;
}

TEST(WallpaperEngine, AClickHitsTheThumbnailUnderItOrNothing) {
  // Three pictures, rows 5, columns 2: three thumbnails per column, six drawn.
  const TWallpaperGrid grid{160, 2, 5};
  const int cellW = grid.CellWidth(), cellH = grid.CellHeight();
  const struct {
    int x, y;
    std::optional<int> entry;
  } cases[] = {
      {5, 5, 0},
      {cellW + 5, cellH + 5, 4},  // the second thumbnail of the second column
      {cellW + 5, 2 * cellH + 5, 5},
      {5, 3 * cellH + 5, std::nullopt},  // below the third row: an empty cell
      {2 * cellW + 5, 5, std::nullopt},  // right of the last column
      {-1, 5, std::nullopt},
  };
  for (const auto& c : cases) EXPECT_EQ(ThumbnailAt(grid, 3, 6, c.x, c.y), c.entry) << c.x << "," << c.y;
  // Fewer drawn than the grid holds (a picture failed): past them, nothing.
  EXPECT_EQ(ThumbnailAt(grid, 3, 4, cellW + 5, cellH + 5), std::nullopt);
  EXPECT_EQ(ThumbnailAt(grid, 0, 0, 5, 5), std::nullopt);
}

TEST(WallpaperEngine, DecodesByTheLowerCasedExtension) {
  PixelBuffer pixels(3, 2, 0x00112233u);
  const auto bmp = EncodeBmp(pixels, 24);
  EXPECT_EQ(DecodeWallpaper(L"C:\\x\\A.BMP", bmp).at(2, 1), 0xFF112233u);
  const auto png = EncodePng(PngImageData::FromPixels(PixelBuffer(3, 2, 0x80445566u)));
  EXPECT_EQ(DecodeWallpaper(L"a.Png", png).at(0, 0), 0xFF445566u);
  EXPECT_THROW(DecodeWallpaper(L"a.gif", bmp), EInvalidGraphic);
  EXPECT_THROW(DecodeWallpaper(L"dir.png\\file", bmp), EInvalidGraphic);
  EXPECT_THROW(DecodeWallpaper(L"a.jpg", bmp), EInvalidGraphic);
}

}  // namespace

// The wallpaper engine's pure part: which files of the user's folders are
// pictures, how a picture becomes a thumbnail, where the thumbnail menu goes and
// which thumbnail a click hits. The Windows side (WallpaperEngine.win.cpp) lists
// real folders, writes "tempdw.bmp" and sets it as the desktop's wallpaper.
#pragma once
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "vcl/PixelBuffer.h"

#ifdef _WIN32
#include <atomic>
#include <chrono>
#include <filesystem>
#include <memory>
#include <mutex>

#include "actions/wallpaper/WallpaperAction.h"
#endif

namespace Actions {

// One entry of a folder listing.
struct TFolderEntry {
  std::wstring Name;
  bool Directory = false;
  // A junction or symbolic link: never followed, so no loop through one.
  bool ReparsePoint = false;
};
// The entries of folder (ending with a separator) whose names match mask.
using TListFolder = std::function<std::vector<TFolderEntry>(const std::wstring& folder, const std::wstring& mask)>;

// The pictures of every folder in order: "*.jpg", "*.jpeg", "*.bmp", "*.png" in the
// folder, then, with subFolders, the same in each sub-folder, depth first.
// Directories are never taken as pictures. cancelled, when given, is asked between
// folders; a cancelled collection ends early.
std::vector<std::wstring> CollectWallpapers(const std::vector<std::wstring>& folders, bool subFolders,
                                            const TListFolder& list, const std::function<bool()>& cancelled = {});

// Decodes a picture file's bytes by the lower-cased extension of its name
// (".jpg", ".jpeg", ".png", ".bmp"). Throws EInvalidGraphic for a damaged file or
// another extension.
PixelBuffer DecodeWallpaper(const std::wstring& path, const std::vector<std::uint8_t>& bytes);

struct TPixelSize {
  int Width = 0;
  int Height = 0;
  friend bool operator==(const TPixelSize&, const TPixelSize&) = default;
};
struct TPixelPoint {
  int X = 0;
  int Y = 0;
  friend bool operator==(const TPixelPoint&, const TPixelPoint&) = default;
};
struct TPixelRect {
  int Left = 0, Top = 0, Right = 0, Bottom = 0;
  bool Empty() const { return Right <= Left || Bottom <= Top; }
};

// The thumbnail menu's grid: thumbnails S high, cells S + S/3 wide.
struct TWallpaperGrid {
  int Size = 160;  // S, at least 1
  int Columns = 1;
  int Rows = 5;                           // thumbnails per column the menu asks for
  int Extra() const { return Size / 3; }  // T
  int CellWidth() const { return Size + Extra() + 2; }
  int CellHeight() const { return Size + 2; }
};

// The window: (S + 2) x rows high, S + T + 4 wide, times the columns when more than one.
TPixelSize MenuSize(const TWallpaperGrid& grid);

// The size a picture is drawn at in its cell: S high, or S + T wide for a wide one;
// each side at least 1.
TPixelSize ThumbnailSize(const TWallpaperGrid& grid, int width, int height);

// Where a thumbnail of that size goes in the window (column from 0, row from 0):
// centred in its cell.
TPixelPoint ThumbnailOrigin(const TWallpaperGrid& grid, int column, int row, TPixelSize thumbnail);

// The picture for a thumbnail: a picture no larger than S either way is kept as it
// is; a larger one is box-filtered to `size` and sharpened. Opaque 32-bit pixels.
PixelBuffer ShrinkBitmap(const PixelBuffer& source, TPixelSize size, int maxSide);
// The size a picture is written at for the desktop: within the screen (the largest
// monitor), its sides in proportion; a picture that fits keeps its size. A larger
// one would only be shrunk by the system at every paint, and an 8192 x 8192
// picture made a 201 MB bitmap in the settings folder.
TPixelSize WallpaperSizeFor(TPixelSize picture, TPixelSize screen);

// The menu's top-left corner beside the taskbar (its window rectangle, on the
// screen of the given size), 5 pixels off it. Without a taskbar, or with one of no
// size (hidden, or explorer restarting), at the work area's bottom right.
TPixelPoint MenuPosition(const std::optional<TPixelRect>& taskbar, TPixelSize screen, const TPixelRect& workArea,
                         TPixelSize menu);

// The thumbnail a click at (x, y) of the window hits: its index in the order drawn
// (column by column, `perColumn` in each), or nothing for a place without one.
std::optional<int> ThumbnailAt(const TWallpaperGrid& grid, int perColumn, int drawn, int x, int y);

// The name of the bitmap the wallpaper is set from, in the settings folder.
inline constexpr const wchar_t* WallpaperBitmapName = L"tempdw.bmp";

#ifdef _WIN32
class Twalllistmenu;

// The folders as the file system lists them.
TListFolder RealFolderLister();

// Decodes the picture, writes it as a 24-bit "tempdw.bmp" in the settings folder and
// makes that the desktop's wallpaper. False, and the wallpaper unchanged, when the
// picture cannot be read, the file not written or the system refuses it.
bool SetWallpaperFile(const std::wstring& picture, const std::filesystem::path& settingsFolder);

// Where the engine takes what it works on; each is asked on the main thread when
// a request comes, except Pick, which the worker calls.
struct TWallpaperSources {
  std::function<std::vector<std::wstring>()> Folders;
  std::function<std::filesystem::path()> SettingsFolder;
  // A random index below count (count >= 1). None: a generator seeded from the clock.
  std::function<std::size_t(std::size_t count)> Pick;
  TListFolder List;  // none: the real folders
  // Sets a picture as the wallpaper on the worker. None: SetWallpaperFile.
  std::function<bool(const std::wstring& picture, const std::filesystem::path& settingsFolder)> Set;
};

// Each folder of a request is listed on a thread of its own, and a request waits
// only for its own folders: a folder on a share that does not answer holds the
// requests that need it, while one for other folders, or a click on a thumbnail
// shown, goes on. One listing of a folder is under way at a time (for each way of
// searching it, with or without sub-folders): a request that needs a folder being
// listed joins that listing, so a change every minute at a share that never answers
// holds one thread, not one a change. With its folders listed, a request picks and
// decodes on the engine's worker, a thread that runs while there is work: only the
// latest request sets the wallpaper (an earlier one is dropped when its folders
// come, or gives up at its next thumbnail), and "tempdw.bmp" has one writer. The main thread
// never waits for a folder. A close waits only for a wallpaper being written, never
// for a folder being listed; what a listing or the worker left behind touches is
// owned by it and the engine's shared state. The thumbnail menu is made, sized,
// shown and painted on the main thread from what a request posts back.
class TWallpaperEngine final : public IWallpaperEngine {
 public:
  explicit TWallpaperEngine(TWallpaperSources sources);
  ~TWallpaperEngine() override;

  void RandomWallpaper(const TWallpaperParams& p) override;
  void ShowMenu(const TWallpaperParams& p) override;

  // Returns once no request waits for its folders and the worker has none left
  // (tests: the menu's thumbnails are then posted, and shown when the main thread's
  // queue is pumped).
  bool WaitIdle(std::chrono::milliseconds timeout);
  // The menu window, once a menu was asked for (tests).
  Twalllistmenu* Menu() const { return menu_; }

 private:
  using TPictures = std::vector<std::wstring>;  // the pictures' paths, in the order found
  struct TMenuResult;
  struct TShared;
  void setPicture(std::wstring picture);
  void showMenuResult();
  void gather(unsigned generation, std::vector<std::wstring> folders, bool subFolders,
              std::function<void(TShared&, const TPictures& pictures)> then);

  std::shared_ptr<TShared> shared_;
  void* window_ = nullptr;         // the engine's own hidden window (HWND)
  Twalllistmenu* menu_ = nullptr;  // made on the first menu, owned by the application
};
#endif

}  // namespace Actions

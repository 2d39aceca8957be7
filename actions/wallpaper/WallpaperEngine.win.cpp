// The wallpaper engine on Windows: the real folders, "tempdw.bmp" and the desktop's
// wallpaper, and the worker behind the random change and the thumbnail menu.
#include <condition_variable>
#include <map>
#include <random>
#include <utility>

#include "actions/wallpaper/WallpaperEngine.h"
#include "actions/wallpaper/WallpaperMenu.h"
#include "core/utils/SafeFile.h"
#include "vcl/BmpCodec.h"
#include "vcl/Picture.h"
#include "vcl/ScopeGuards.h"
#include "vcl/Thread.h"
#include "vcl/Trace.h"
#include "vcl/Win.h"
#include "vcl/WindowHost.h"

namespace Actions {

namespace {

constexpr UINT WM_WALLPAPER_MENU = WM_APP + 71;
constexpr std::uint32_t MenuBackground = 0xFFC0C0C0u;  // clSilver

// The picture size cap applies before a byte is read: a 1 GiB file in a wallpaper
// folder is refused as it stands.
PixelBuffer ReadPicture(const std::wstring& path) { return DecodeWallpaper(path, ReadPictureFile(path)); }

BOOL CALLBACK AddMonitor(HMONITOR, HDC, LPRECT rect, LPARAM sizes) {
  reinterpret_cast<std::vector<TPixelSize>*>(sizes)->push_back({rect->right - rect->left, rect->bottom - rect->top});
  return TRUE;
}

// The monitor of the most pixels (the wallpaper is one picture for all of them).
TPixelSize LargestMonitor() {
  std::vector<TPixelSize> sizes;
  EnumDisplayMonitors(nullptr, nullptr, &AddMonitor, reinterpret_cast<LPARAM>(&sizes));
  TPixelSize largest{GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN)};
  for (const TPixelSize& s : sizes)
    if (std::int64_t(s.Width) * s.Height > std::int64_t(largest.Width) * largest.Height) largest = s;
  return largest;
}

// The picture as the desktop will show it: no larger than the largest monitor.
PixelBuffer FitToScreen(PixelBuffer picture) {
  const TPixelSize size = WallpaperSizeFor({picture.width, picture.height}, LargestMonitor());
  if (size == TPixelSize{picture.width, picture.height}) return picture;
  return ShrinkBitmap(picture, size, 0);
}

std::size_t ClockPick(std::size_t count) {
  static thread_local std::mt19937 generator(std::random_device{}());
  return std::uniform_int_distribution<std::size_t>(0, count - 1)(generator);
}

}  // namespace

TListFolder RealFolderLister() {
  return [](const std::wstring& folder, const std::wstring& mask) {
    std::vector<TFolderEntry> entries;
    WIN32_FIND_DATAW data{};
    HANDLE find = FindFirstFileExW((folder + mask).c_str(), FindExInfoBasic, &data, FindExSearchNameMatch, nullptr, 0);
    if (find == INVALID_HANDLE_VALUE) return entries;
    do {
      entries.push_back({data.cFileName, (data.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) != 0,
                         (data.dwFileAttributes & FILE_ATTRIBUTE_REPARSE_POINT) != 0});
    } while (FindNextFileW(find, &data));
    FindClose(find);
    return entries;
  };
}

bool SetWallpaperFile(const std::wstring& picture, const std::filesystem::path& settingsFolder) {
  try {
    const std::vector<std::uint8_t> bitmap = EncodeBmp(FitToScreen(ReadPicture(picture)), 24);
    const std::filesystem::path file = settingsFolder / WallpaperBitmapName;
    // Written as the settings are: into a file made new that then takes the name, so
    // a link someone left under that name is replaced, never written through.
    if (!WriteWholeFileSafely(file, {reinterpret_cast<const char*>(bitmap.data()), bitmap.size()})) {
      Trace(L"wallpaper: cannot write " + file.wstring());
      return false;
    }
    std::wstring path = file.wstring();
    // The wide call: a settings folder under a user name of another alphabet is
    // out of reach of the code-page one.
    if (!SystemParametersInfoW(SPI_SETDESKWALLPAPER, 0, path.data(), SPIF_UPDATEINIFILE | SPIF_SENDCHANGE)) {
      Trace(L"wallpaper: the system refused " + path);
      return false;
    }
    return true;
  } catch (...) {
    TraceCurrentException(L"wallpaper " + picture);
    return false;
  }
}

// The menu as a request drew it, for the main thread to show.
struct TWallpaperEngine::TMenuResult {
  unsigned Generation = 0;
  TWallpaperGrid Grid;
  int PerColumn = 0;
  int Alpha = 255;
  PixelBuffer Picture;
  std::vector<std::wstring> Paths;
};

// What the engine, its worker and its listings share: a worker or a listing left
// behind in a folder that does not answer may end after the engine, and then
// reaches nothing else.
struct TWallpaperEngine::TShared {
  // One listing of a folder under way: the requests waiting for its pictures.
  struct TWaiting {
    unsigned Generation = 0;
    std::function<void(const TPictures& pictures)> Then;
    std::function<void()> Dropped;  // a later request came meanwhile
  };
  struct TListing {
    std::vector<TWaiting> Waiting;
  };

  TWallpaperSources Sources;  // set before the first request, then only read
  std::atomic<unsigned> Generation{0};
  std::atomic<bool> Closed{false};

  std::mutex Mutex;  // guards what follows
  std::condition_variable Changed;
  bool Working = false;                 // the worker's thread runs
  std::function<void(TShared&)> Next;   // the request the worker takes next; a newer one takes its place
  bool Setting = false;                 // the worker is writing the wallpaper
  std::unique_ptr<TMenuResult> Result;  // the menu's thumbnails, waiting for the main thread
  HWND Window = nullptr;                // the engine's own hidden window; none once the engine goes
  // The listings under way, by folder (told apart without regard to case) and
  // whether sub-folders are searched: one at a time for each, however many requests wait.
  std::map<std::wstring, std::shared_ptr<TListing>> Listings;
  int Gathering = 0;  // requests waiting for their folders' pictures

  bool Cancelled(unsigned generation) const { return Generation != generation; }
  // Sets the picture unless a later request came meanwhile.
  void Set(unsigned generation, const std::wstring& picture, const std::filesystem::path& folder) {
    {
      std::lock_guard lock(Mutex);
      if (Cancelled(generation)) return;
      Setting = true;
    }
    const TOnExit done([&] {
      std::lock_guard lock(Mutex);
      Setting = false;
      Changed.notify_all();
    });
    Sources.Set(picture, folder);
  }
  // The worker's thread: the requests one after another, until none waits.
  void Work() {
    for (;;) {
      std::function<void(TShared&)> request;
      {
        std::lock_guard lock(Mutex);
        if (!Next) {
          Working = false;
          Changed.notify_all();
          return;
        }
        request = std::move(Next);
        Next = nullptr;
      }
      try {
        request(*this);
      } catch (...) {
        TraceCurrentException(L"wallpaper request");
      }
    }
  }
  // Hands the request of that generation to the worker, started when it does not
  // run; unless a later request came meanwhile, which it must not take the place of
  // (asked under the lock: a click's request handed over meanwhile stays).
  static void Start(const std::shared_ptr<TShared>& shared, unsigned generation,
                    std::function<void(TShared&)> request) {
    {
      std::lock_guard lock(shared->Mutex);
      if (shared->Cancelled(generation)) return;
      shared->Next = std::move(request);
      if (shared->Working) return;
      shared->Working = true;
    }
    if (StartDetachedWorker([shared] { shared->Work(); })) return;
    Trace(L"wallpaper: no thread for the request");
    std::lock_guard lock(shared->Mutex);
    shared->Working = false;
    shared->Next = nullptr;
    shared->Changed.notify_all();
  }
  // Lists the folder on a thread of its own, or joins its listing under way; then
  // hands its pictures to the request that waits for them. A request that joins
  // drops the earlier ones waiting there (a later request came: they would set
  // nothing), so that a stream of requests at a folder that never answers keeps one.
  static void List(const std::shared_ptr<TShared>& shared, const std::wstring& folder, bool subFolders,
                   TWaiting waiting) {
    std::wstring key = folder;
    CharUpperBuffW(key.data(), static_cast<DWORD>(key.size()));
    key += subFolders ? L"|sub" : L"|";
    std::vector<TWaiting> dropped;
    bool underWay = false;
    {
      std::lock_guard lock(shared->Mutex);
      std::shared_ptr<TListing>& listing = shared->Listings[key];
      underWay = listing != nullptr;
      if (!underWay) listing = std::make_shared<TListing>();
      std::vector<TWaiting>& all = listing->Waiting;
      // The same request may name a folder twice.
      for (auto it = all.begin(); it != all.end();)
        if (it->Generation != waiting.Generation) {
          dropped.push_back(std::move(*it));
          it = all.erase(it);
        } else {
          ++it;
        }
      all.push_back(std::move(waiting));
    }
    for (const TWaiting& earlier : dropped) earlier.Dropped();
    if (underWay) return;
    auto run = [shared, key, folder, subFolders] {
      TPictures pictures;
      try {
        pictures = CollectWallpapers({folder}, subFolders, shared->Sources.List, [&] { return shared->Closed.load(); });
      } catch (...) {
        TraceCurrentException(L"wallpaper folder " + folder);
      }
      std::shared_ptr<TListing> listing;
      {
        std::lock_guard lock(shared->Mutex);
        listing = std::move(shared->Listings[key]);
        shared->Listings.erase(key);
      }
      for (const TWaiting& waiting : listing->Waiting) waiting.Then(pictures);
    };
    if (StartDetachedWorker(run)) return;
    Trace(L"wallpaper: no thread for a folder's listing: it holds the caller");
    run();
  }
};

// The pictures of every folder, in the folders' order, once each folder's listing
// has ended; then, unless a later request came meanwhile, `then` on the worker.
void TWallpaperEngine::gather(unsigned generation, std::vector<std::wstring> folders, bool subFolders,
                              std::function<void(TShared&, const TPictures& pictures)> then) {
  std::erase(folders, std::wstring());
  struct TGathered {
    std::mutex Mutex;
    std::vector<TPictures> PerFolder;
    std::size_t Left = 0;
    bool Over = false;  // handed over, or dropped
  };
  const auto gathered = std::make_shared<TGathered>();
  gathered->PerFolder.resize(folders.size());
  gathered->Left = folders.size();
  const std::shared_ptr<TShared>& shared = shared_;
  {
    std::lock_guard lock(shared->Mutex);
    ++shared->Gathering;
  }
  // Ends the request once: its pictures to the worker when every folder came, or
  // nothing when a later request dropped it.
  auto end = [shared, generation, gathered, then](bool allCame) {
    TPictures pictures;
    {
      std::lock_guard lock(gathered->Mutex);
      if (std::exchange(gathered->Over, true)) return;
      for (auto& some : gathered->PerFolder) pictures.insert(pictures.end(), some.begin(), some.end());
    }
    if (allCame)
      TShared::Start(shared, generation, [generation, then, pictures = std::move(pictures)](TShared& s) {
        if (!s.Cancelled(generation)) then(s, pictures);
      });
    std::lock_guard lock(shared->Mutex);
    --shared->Gathering;
    shared->Changed.notify_all();
  };
  if (folders.empty()) return end(true);
  for (std::size_t i = 0; i < folders.size(); ++i) {
    auto came = [gathered, i, end](const TPictures& pictures) {
      {
        std::lock_guard lock(gathered->Mutex);
        gathered->PerFolder[i] = pictures;
        if (--gathered->Left > 0) return;
      }
      end(true);
    };
    TShared::List(shared, folders[i], subFolders, {generation, came, [end] { end(false); }});
  }
}

TWallpaperEngine::TWallpaperEngine(TWallpaperSources sources) : shared_(std::make_shared<TShared>()) {
  TWallpaperSources& s = shared_->Sources;
  s = std::move(sources);
  if (!s.Pick) s.Pick = ClockPick;
  if (!s.List) s.List = RealFolderLister();
  if (!s.Set) s.Set = SetWallpaperFile;
  if (!s.Folders) s.Folders = [] { return std::vector<std::wstring>(); };
  if (!s.SettingsFolder) s.SettingsFolder = [] { return std::filesystem::path(); };
  window_ = AllocateHWnd([this](TMessage& m) {
    if (m.Msg == WM_WALLPAPER_MENU) showMenuResult();
    else DefaultWindowMessage(static_cast<HWND>(window_), m);
  });
  shared_->Window = static_cast<HWND>(window_);
}

TWallpaperEngine::~TWallpaperEngine() {
  ++shared_->Generation;
  shared_->Closed = true;
  {
    std::lock_guard lock(shared_->Mutex);
    shared_->Window = nullptr;
    shared_->Next = nullptr;
  }
  // The request under way gives up at its next file; one in a folder that does not
  // answer is left behind, and the process may end without it. One that is writing
  // the wallpaper is waited for, so that "tempdw.bmp" is not left half written; it
  // tells every window of the change, this thread's too: their sent messages are
  // answered meanwhile, or it would wait for this thread as this thread waits for it.
  const auto start = std::chrono::steady_clock::now();
  MSG message;
  for (;;) {
    bool done = false;
    {
      std::unique_lock lock(shared_->Mutex);
      const auto now = std::chrono::steady_clock::now();
      done = !shared_->Working || now - start > std::chrono::seconds(10) ||
             (!shared_->Setting && now - start > std::chrono::milliseconds(500));
      if (!done) shared_->Changed.wait_for(lock, std::chrono::milliseconds(20));
    }
    if (done) break;
    PeekMessageW(&message, nullptr, 0, 0, PM_NOREMOVE | PM_QS_SENDMESSAGE);
  }
  DeallocateHWnd(static_cast<HWND>(window_));
  delete menu_;  // its clicks reach this engine
}

bool TWallpaperEngine::WaitIdle(std::chrono::milliseconds timeout) {
  std::unique_lock lock(shared_->Mutex);
  return shared_->Changed.wait_for(lock, timeout, [&] { return !shared_->Working && shared_->Gathering == 0; });
}

void TWallpaperEngine::setPicture(std::wstring picture) {
  const unsigned generation = ++shared_->Generation;
  TShared::Start(shared_, generation,
                 [generation, picture = std::move(picture), folder = shared_->Sources.SettingsFolder()](TShared& s) {
                   s.Set(generation, picture, folder);
                 });
}

void TWallpaperEngine::RandomWallpaper(const TWallpaperParams& p) {
  const unsigned generation = ++shared_->Generation;
  const std::filesystem::path folder = shared_->Sources.SettingsFolder();
  gather(generation, shared_->Sources.Folders(), p.SubFolders,
         [generation, folder](TShared& s, const TPictures& files) {
           if (files.empty()) return;
           const std::wstring& picture = files[s.Sources.Pick(files.size()) % files.size()];
           s.Set(generation, picture, folder);
         });
}

void TWallpaperEngine::ShowMenu(const TWallpaperParams& p) {
  const unsigned generation = ++shared_->Generation;
  gather(generation, shared_->Sources.Folders(), p.SubFolders, [generation, p](TShared& s, const TPictures& files) {
    auto cancelled = [&] { return s.Cancelled(generation); };
    if (files.empty()) return;
    auto result = std::make_unique<TMenuResult>();
    result->Generation = generation;
    result->Grid = TWallpaperGrid{p.ThumbSize, p.Columns, p.Rows};
    result->PerColumn = std::min<int>(int(files.size()), p.Rows);
    result->Alpha = p.Alpha;
    const TPixelSize size = MenuSize(TWallpaperGrid{p.ThumbSize, p.Columns, result->PerColumn});
    result->Picture = PixelBuffer(size.Width, size.Height, MenuBackground);
    // False when the request was given up; a picture that cannot be read ends the
    // drawing, and the thumbnails so far stay.
    // Picked at random among the pictures not shown yet, so that the menu offers each
    // of a few pictures once (drawn with repeats, three pictures showed one twice and
    // never the third); with more cells than pictures they all come round again.
    std::vector<std::size_t> unshown;
    auto next = [&]() -> const std::wstring& {
      if (unshown.empty())
        for (std::size_t i = files.size(); i-- > 0;) unshown.push_back(i);
      const std::size_t at = s.Sources.Pick(unshown.size()) % unshown.size();
      const std::size_t file = unshown[unshown.size() - 1 - at];
      unshown.erase(unshown.end() - 1 - static_cast<std::ptrdiff_t>(at));
      return files[file];
    };
    auto draw = [&] {
      for (int column = 0; column < p.Columns; ++column)
        for (int row = 0; row < result->PerColumn; ++row) {
          if (cancelled()) return false;
          const std::wstring& file = next();
          PixelBuffer picture;
          try {
            picture = ReadPicture(file);
          } catch (...) {
            TraceCurrentException(L"wallpaper menu " + file);
            return true;
          }
          const TPixelSize wanted = ThumbnailSize(result->Grid, picture.width, picture.height);
          const PixelBuffer thumbnail = ShrinkBitmap(picture, wanted, p.ThumbSize);
          const TPixelPoint at = ThumbnailOrigin(result->Grid, column, row, {thumbnail.width, thumbnail.height});
          BlendOver(result->Picture, thumbnail, at.X, at.Y);
          result->Paths.push_back(file);
        }
      return true;
    };
    if (!draw()) return;
    std::lock_guard lock(s.Mutex);
    if (!s.Window || cancelled()) return;
    s.Result = std::move(result);
    PostMessageW(s.Window, WM_WALLPAPER_MENU, 0, 0);
  });
}

void TWallpaperEngine::showMenuResult() {
  std::unique_ptr<TMenuResult> result;
  {
    std::lock_guard lock(shared_->Mutex);
    result = std::move(shared_->Result);
  }
  if (!result || shared_->Cancelled(result->Generation)) return;
  if (!menu_) {
    menu_ = CreateForm<Twalllistmenu>(Application);
    menu_->OnPick = [this](const std::wstring& picture) { setPicture(picture); };
  }
  menu_->ShowThumbnails(result->Grid, result->PerColumn, result->Alpha, result->Picture, std::move(result->Paths));
}

}  // namespace Actions

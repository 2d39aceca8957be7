#include "actions/wallpaper/WallpaperEngine.h"

#include <algorithm>
#include <cwctype>

#include "vcl/BmpCodec.h"
#include "vcl/JpegCodec.h"
#include "vcl/PngCodec.h"

namespace {

const wchar_t* const PictureMasks[] = {L"*.jpg", L"*.jpeg", L"*.bmp", L"*.png"};

std::wstring WithSeparator(std::wstring folder) {
  if (!folder.empty() && folder.back() != L'\\' && folder.back() != L'/') folder += L'\\';
  return folder;
}

void CollectFolder(const std::wstring& folder, bool subFolders, const TListFolder& list,
                   const std::function<bool()>& cancelled, std::vector<std::wstring>& files) {
  if (cancelled && cancelled()) return;
  const std::wstring base = WithSeparator(folder);
  for (const wchar_t* mask : PictureMasks)
    for (const TFolderEntry& e : list(base, mask))
      if (!e.Directory) files.push_back(base + e.Name);
  if (!subFolders) return;
  for (const TFolderEntry& e : list(base, L"*.*"))
    if (e.Directory && !e.ReparsePoint && e.Name != L"." && e.Name != L"..")
      CollectFolder(base + e.Name, true, list, cancelled, files);
}

std::wstring LowerExtension(const std::wstring& path) {
  const std::size_t dot = path.find_last_of(L'.');
  const std::size_t slash = path.find_last_of(L"\\/");
  if (dot == std::wstring::npos || (slash != std::wstring::npos && dot < slash)) return {};
  std::wstring ext = path.substr(dot);
  for (wchar_t& c : ext) c = static_cast<wchar_t>(std::towlower(c));
  return ext;
}

}  // namespace

std::vector<std::wstring> CollectWallpapers(const std::vector<std::wstring>& folders, bool subFolders,
                                            const TListFolder& list, const std::function<bool()>& cancelled) {
  std::vector<std::wstring> files;
  for (const std::wstring& folder : folders)
    if (!folder.empty()) CollectFolder(folder, subFolders, list, cancelled, files);
  return files;
}

PixelBuffer DecodeWallpaper(const std::wstring& path, const std::vector<std::uint8_t>& bytes) {
  const std::wstring ext = LowerExtension(path);
  PixelBuffer pixels;
  if (ext == L".jpg" || ext == L".jpeg") pixels = DecodeJpeg(bytes.data(), bytes.size());
  else if (ext == L".png") pixels = DecodePng(bytes.data(), bytes.size()).toPixels();
  else if (ext == L".bmp") pixels = DecodeBmp(bytes.data(), bytes.size()).pixels;
  else throw EInvalidGraphic("not a picture the wallpapers take");
  // The desktop shows no transparency: a wallpaper is opaque.
  MakeOpaque(pixels);
  return pixels;
}

TPixelSize MenuSize(const TWallpaperGrid& grid) {
  const int width = grid.Extra() + grid.Size + 4;
  return {grid.Columns > 1 ? width * grid.Columns : width, grid.CellHeight() * grid.Rows};
}

TPixelSize ThumbnailSize(const TWallpaperGrid& grid, int width, int height) {
  const int s = std::max(grid.Size, 1);
  const int widest = s + grid.Extra();
  if (width <= 0 || height <= 0) return {1, 1};
  std::int64_t w = std::int64_t(s) * width / height;
  std::int64_t h = s;
  if (w > widest) {
    w = widest;
    h = w * height / width;
  }
  return {int(std::max<std::int64_t>(w, 1)), int(std::max<std::int64_t>(h, 1))};
}

TPixelPoint ThumbnailOrigin(const TWallpaperGrid& grid, int column, int row, TPixelSize thumbnail) {
  const int s = grid.Size;
  const int widest = s + grid.Extra();
  int top = grid.CellHeight() * row + 1;
  if (thumbnail.Height < s) top += (s - thumbnail.Height) / 2;
  int left = grid.CellWidth() * column + 2;
  if (thumbnail.Width < widest) left += (widest - thumbnail.Width) / 2 + 2;
  return {left, top};
}

PixelBuffer ShrinkBitmap(const PixelBuffer& source, TPixelSize size, int maxSide) {
  if (source.width <= maxSide && source.height <= maxSide) {
    PixelBuffer copy = source;
    MakeOpaque(copy);
    return copy;
  }
  const int tw = std::max(size.Width, 1);
  const int th = std::max(size.Height, 1);
  PixelBuffer thumb(tw, th, 0xFF000000u);
  // Block i of n over a side of length len starts at i*len/n; a thumbnail larger
  // than its picture on one side repeats a pixel rather than take an empty block.
  auto block = [](int i, int n, int len) {
    int from = int(std::int64_t(i) * len / n);
    int to = int(std::int64_t(i + 1) * len / n);
    from = std::min(from, len - 1);
    return std::pair{from, std::max(to, from + 1)};
  };
  for (int y = 0; y < th; ++y) {
    const auto [y0, y1] = block(y, th, source.height);
    std::uint8_t* out = thumb.row(y);
    for (int x = 0; x < tw; ++x) {
      const auto [x0, x1] = block(x, tw, source.width);
      std::uint64_t sum[3] = {0, 0, 0};
      for (int sy = y0; sy < y1; ++sy) {
        const std::uint8_t* in = source.row(sy) + std::size_t(x0) * 4;
        for (int sx = x0; sx < x1; ++sx, in += 4) {
          sum[0] += in[0];
          sum[1] += in[1];
          sum[2] += in[2];
        }
      }
      const std::uint64_t reciprocal = 0xFFFFu / std::uint64_t(std::int64_t(x1 - x0) * (y1 - y0));
      for (int c = 0; c < 3; ++c)
        out[x * 4 + c] = std::uint8_t(std::min<std::uint64_t>((sum[c] * reciprocal) >> 16, 255));
    }
  }
  // Sharpened in place, so each row sees the row above as already sharpened.
  for (int y = 1; y + 1 < th; ++y) {
    std::uint8_t* above = thumb.row(y - 1);
    std::uint8_t* here = thumb.row(y);
    std::uint8_t* below = thumb.row(y + 1);
    for (int x = 1; x + 1 < tw; ++x)
      for (int c = 0; c < 3; ++c) {
        const int i = x * 4 + c;
        const int value = (12 * here[i] - above[i - 4] - above[i + 4] - below[i - 4] - below[i + 4]) / 8;
        here[i] = std::uint8_t(std::clamp(value, 0, 255));
      }
  }
  return thumb;
}

TPixelPoint MenuPosition(const std::optional<TPixelRect>& taskbar, TPixelSize screen, const TPixelRect& workArea,
                         TPixelSize menu) {
  if (!taskbar || taskbar->Empty()) return {workArea.Right - menu.Width - 5, workArea.Bottom - menu.Height - 5};
  const TPixelRect& t = *taskbar;
  if (t.Top > 0) return {t.Right - menu.Width - 5, t.Top - menu.Height - 5};              // bottom
  if (t.Bottom < screen.Height) return {t.Right - menu.Width - 5, t.Bottom - t.Top + 5};  // top
  if (t.Right < screen.Width) return {t.Right - t.Left + 5, t.Bottom - menu.Height - 5};  // left
  return {t.Left - menu.Width - 5, t.Bottom - menu.Height - 5};                           // right
}

std::optional<int> ThumbnailAt(const TWallpaperGrid& grid, int perColumn, int drawn, int x, int y) {
  if (x < 0 || y < 0 || perColumn <= 0) return std::nullopt;
  const int row = y / grid.CellHeight();
  const int column = x / grid.CellWidth();
  if (row >= perColumn || column >= grid.Columns) return std::nullopt;
  const int entry = column * perColumn + row;
  if (entry >= drawn) return std::nullopt;
  return entry;
}

TPixelSize WallpaperSizeFor(TPixelSize picture, TPixelSize screen) {
  if (screen.Width <= 0 || screen.Height <= 0) return picture;
  if (picture.Width <= screen.Width && picture.Height <= screen.Height) return picture;
  // The side that overflows most decides; the other follows, never below a pixel.
  const bool byWidth = std::int64_t(picture.Width) * screen.Height >= std::int64_t(picture.Height) * screen.Width;
  if (byWidth)
    return {screen.Width, int(std::max<std::int64_t>(1, std::int64_t(picture.Height) * screen.Width / picture.Width))};
  return {int(std::max<std::int64_t>(1, std::int64_t(picture.Width) * screen.Height / picture.Height)), screen.Height};
}

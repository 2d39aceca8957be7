#include "testing/IconPixels.h"

#include <algorithm>

namespace qorn::testing {

std::vector<std::uint32_t> IconPixels(HICON icon, int size) {
  if (!icon || size <= 0) return {};
  BITMAPINFO info{};
  info.bmiHeader.biSize = sizeof info.bmiHeader;
  info.bmiHeader.biWidth = size;
  info.bmiHeader.biHeight = -size;  // rows from the top
  info.bmiHeader.biPlanes = 1;
  info.bmiHeader.biBitCount = 32;
  info.bmiHeader.biCompression = BI_RGB;
  void* bits = nullptr;
  HDC dc = CreateCompatibleDC(nullptr);
  HBITMAP bitmap = CreateDIBSection(dc, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
  std::vector<std::uint32_t> pixels;
  if (bitmap && bits) {
    HGDIOBJ old = SelectObject(dc, bitmap);
    auto* p = static_cast<std::uint32_t*>(bits);
    std::fill(p, p + size * size, 0x00FF00FFu);
    if (DrawIconEx(dc, 0, 0, icon, size, size, 0, nullptr, DI_NORMAL)) {
      GdiFlush();
      pixels.assign(p, p + size * size);
      for (auto& v : pixels) v &= 0x00FFFFFFu;
    }
    SelectObject(dc, old);
  }
  if (bitmap) DeleteObject(bitmap);
  DeleteDC(dc);
  return pixels;
}

std::vector<std::uint32_t> IconFilePixels(const std::filesystem::path& file, int size) {
  HICON icon = static_cast<HICON>(LoadImageW(nullptr, file.wstring().c_str(), IMAGE_ICON, size, size, LR_LOADFROMFILE));
  std::vector<std::uint32_t> pixels = IconPixels(icon, size);
  if (icon) DestroyIcon(icon);
  return pixels;
}

int IconWidth(HICON icon) {
  ICONINFO info{};
  if (!icon || !GetIconInfo(icon, &info)) return 0;
  BITMAP bitmap{};
  int width = 0;
  if (info.hbmColor && GetObjectW(info.hbmColor, sizeof bitmap, &bitmap)) width = bitmap.bmWidth;
  else if (info.hbmMask && GetObjectW(info.hbmMask, sizeof bitmap, &bitmap)) width = bitmap.bmWidth;
  if (info.hbmColor) DeleteObject(info.hbmColor);
  if (info.hbmMask) DeleteObject(info.hbmMask);
  return width;
}

}  // namespace qorn::testing

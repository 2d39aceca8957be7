#include "testing/WinTesting.h"

#include "testing/ScreenPixels.h"
#include "testing/StartProgram.h"

#include <png.h>

#include <cstdio>
#include <string>
#include <thread>
#include <vector>

namespace qorn::testing {

bool WaitFor(const std::function<bool()>& cond, std::chrono::milliseconds timeout) {
  const auto end = std::chrono::steady_clock::now() + timeout;
  for (;;) {
    if (cond()) return true;
    if (std::chrono::steady_clock::now() >= end) return false;
    MSG msg;
    while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
      TranslateMessage(&msg);
      DispatchMessageW(&msg);
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
}

bool BringToFront(HWND wnd, std::chrono::milliseconds timeout) {
  return WaitFor(
      [&] {
        if (GetForegroundWindow() != wnd) SetForegroundWindow(wnd);
        return GetForegroundWindow() == wnd;
      },
      timeout);
}

bool BringToFrontWithFocus(HWND wnd, std::chrono::milliseconds timeout) {
  return WaitFor(
      [&] {
        if (GetForegroundWindow() != wnd) SetForegroundWindow(wnd);
        if (GetFocus() != wnd) SetFocus(wnd);
        return GetForegroundWindow() == wnd && GetFocus() == wnd;
      },
      timeout);
}

bool PointerAt(HWND wnd, POINT client, std::chrono::milliseconds timeout) {
  POINT screen = client;
  if (!ClientToScreen(wnd, &screen)) return false;
  return WaitFor(
      [&] {
        POINT now{};
        if (GetCursorPos(&now) && now.x == screen.x && now.y == screen.y) return true;
        SetCursorPos(screen.x, screen.y);
        return false;
      },
      timeout);
}

bool MouseAt(POINT screen, DWORD buttons) {
  // The system's 0..65535 scale, rounded up: scaled back down it gives the pixel itself.
  const auto scaled = [](LONG pixel, int size) { return static_cast<LONG>((pixel * 65536LL + size - 1) / size); };
  INPUT in{};
  in.type = INPUT_MOUSE;
  in.mi.dx = scaled(screen.x, GetSystemMetrics(SM_CXSCREEN));
  in.mi.dy = scaled(screen.y, GetSystemMetrics(SM_CYSCREEN));
  in.mi.dwFlags = MOUSEEVENTF_MOVE | MOUSEEVENTF_ABSOLUTE | buttons;
  return SendInput(1, &in, sizeof(INPUT)) == 1;
}

std::string WindowDescription(HWND wnd) {
  if (!wnd) return "no window";
  wchar_t cls[128] = {}, caption[128] = {};
  GetClassNameW(wnd, cls, 128);
  GetWindowTextW(wnd, caption, 128);
  DWORD process = 0;
  GetWindowThreadProcessId(wnd, &process);
  const auto narrow = [](const wchar_t* w) {
    std::string out;
    for (; *w; ++w) out += *w < 128 ? static_cast<char>(*w) : '?';
    return out;
  };
  char handle[32];
  snprintf(handle, sizeof handle, "%p", static_cast<void*>(wnd));
  return std::string(handle) + " of class " + narrow(cls) + " \"" + narrow(caption) + "\"" +
         (process == GetCurrentProcessId() ? " (this process)" : " (process " + std::to_string(process) + ")");
}

HWND WaitForWindow(const wchar_t* className, const wchar_t* caption, std::chrono::milliseconds timeout) {
  HWND found = nullptr;
  WaitFor([&] { return (found = FindWindowW(className, caption)) != nullptr; }, timeout);
  return found;
}

Process::Process(const std::filesystem::path& exe, const std::wstring& args, const std::filesystem::path& workDir) {
  std::wstring cmd = L"\"" + exe.wstring() + L"\"";
  if (!args.empty()) cmd += L" " + args;
  const std::wstring dir = workDir.empty() ? exe.parent_path().wstring() : workDir.wstring();
  if (!StartProgram(cmd, dir, info_)) info_ = {};
}

Process::~Process() { kill(); }

Process::Process(Process&& other) noexcept : info_(other.info_) { other.info_ = {}; }

Process& Process::operator=(Process&& other) noexcept {
  if (this != &other) {
    kill();
    info_ = other.info_;
    other.info_ = {};
  }
  return *this;
}

bool Process::running() const {
  return info_.hProcess && WaitForSingleObject(info_.hProcess, 0) == WAIT_TIMEOUT;
}

long Process::wait(std::chrono::milliseconds timeout) {
  if (!info_.hProcess) return -1;
  if (WaitForSingleObject(info_.hProcess, static_cast<DWORD>(timeout.count())) != WAIT_OBJECT_0) return -1;
  DWORD code = 0;
  GetExitCodeProcess(info_.hProcess, &code);
  return static_cast<long>(code);
}

void Process::kill() {
  if (!info_.hProcess) return;
  if (running()) {
    TerminateProcess(info_.hProcess, 1);
    WaitForSingleObject(info_.hProcess, 5000);
  }
  CloseHandle(info_.hThread);
  CloseHandle(info_.hProcess);
  info_ = {};
}

namespace {

// The pixels of a DC in r, 0x00RRGGBB row by row.
TScreenPixels ReadRect(HDC source, const RECT& r) {
  TScreenPixels out;
  const int w = r.right - r.left, h = r.bottom - r.top;
  if (w <= 0 || h <= 0) return out;
  HDC mem = CreateCompatibleDC(source);
  BITMAPINFO bi{};
  bi.bmiHeader.biSize = sizeof bi.bmiHeader;
  bi.bmiHeader.biWidth = w;
  bi.bmiHeader.biHeight = -h;
  bi.bmiHeader.biPlanes = 1;
  bi.bmiHeader.biBitCount = 32;
  void* bits = nullptr;
  HBITMAP bmp = CreateDIBSection(source, &bi, DIB_RGB_COLORS, &bits, nullptr, 0);
  HGDIOBJ old = SelectObject(mem, bmp);
  BitBlt(mem, 0, 0, w, h, source, r.left, r.top, SRCCOPY);
  SelectObject(mem, old);
  const auto* src = static_cast<const std::uint32_t*>(bits);
  out.Width = w;
  out.Height = h;
  out.Pixels.resize(static_cast<size_t>(w) * h);
  for (size_t i = 0; i < out.Pixels.size(); ++i) out.Pixels[i] = src[i] & 0xFFFFFFu;
  DeleteObject(bmp);
  DeleteDC(mem);
  return out;
}

// The screen's pixels in r.
TScreenPixels ReadScreenRect(const RECT& r) {
  HDC screen = GetDC(nullptr);
  TScreenPixels out = ReadRect(screen, r);
  ReleaseDC(nullptr, screen);
  return out;
}

// The area of a window and of the windows it shows above itself, as the screen shows
// them. Tests running beside this one show windows too: the windows are lifted above
// them (without taking the activation) and painted afresh before their area is read.
TScreenPixels ReadWindowsArea(HWND wnd, std::initializer_list<HWND> above) {
  RECT r{};
  if (!GetWindowRect(wnd, &r)) return {};
  std::vector<HWND> shown{wnd};
  for (HWND w : above) {
    RECT more{};
    if (!w || !IsWindowVisible(w) || !GetWindowRect(w, &more)) continue;
    UnionRect(&r, &r, &more);
    shown.push_back(w);
  }
  constexpr UINT still = SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE;
  std::vector<bool> wasTopmost;
  for (HWND w : shown) {
    wasTopmost.push_back((GetWindowLongW(w, GWL_EXSTYLE) & WS_EX_TOPMOST) != 0);
    SetWindowPos(w, HWND_TOPMOST, 0, 0, 0, 0, still);
  }
  for (HWND w : shown) {
    RedrawWindow(w, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_FRAME | RDW_ALLCHILDREN | RDW_UPDATENOW);
    // A window of another thread or program paints on its own turn, and the display
    // shows a window's drawing only once it is flushed: once the window has answered
    // a message sent after the redraw, give its paint a moment to land on the screen.
    DWORD_PTR ignored = 0;
    SendMessageTimeoutW(w, WM_NULL, 0, 0, SMTO_ABORTIFHUNG, 2000, &ignored);
  }
  WaitFor([] { return false; }, std::chrono::milliseconds(200));
  TScreenPixels pixels = ReadScreenRect(r);
  for (std::size_t i = shown.size(); i-- > 0;)
    if (!wasTopmost[i]) SetWindowPos(shown[i], HWND_NOTOPMOST, 0, 0, 0, 0, still);
  return pixels;
}

}  // namespace

bool SavePixels(const TScreenPixels& pixels, const std::filesystem::path& file) {
  if (pixels.Pixels.empty()) return false;
  std::vector<unsigned char> rgba(pixels.Pixels.size() * 4);
  for (size_t i = 0; i < pixels.Pixels.size(); ++i) {
    rgba[i * 4] = static_cast<unsigned char>(pixels.Pixels[i] >> 16);
    rgba[i * 4 + 1] = static_cast<unsigned char>(pixels.Pixels[i] >> 8);
    rgba[i * 4 + 2] = static_cast<unsigned char>(pixels.Pixels[i]);
    rgba[i * 4 + 3] = 255;
  }
  std::filesystem::create_directories(file.parent_path());
  png_image image{};
  image.version = PNG_IMAGE_VERSION;
  image.width = static_cast<png_uint_32>(pixels.Width);
  image.height = static_cast<png_uint_32>(pixels.Height);
  image.format = PNG_FORMAT_RGBA;
  return png_image_write_to_file(&image, file.string().c_str(), 0, rgba.data(), 0, nullptr) != 0;
}

bool SaveScreenshot(const std::filesystem::path& file) {
  return SavePixels(ReadScreenRect({0, 0, GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN)}), file);
}

bool SaveWindowShot(HWND wnd, const std::filesystem::path& file) { return SaveWindowShot(wnd, {}, file); }

bool SaveWindowShot(HWND wnd, std::initializer_list<HWND> above, const std::filesystem::path& file) {
  return SavePixels(ReadWindowsArea(wnd, above), file);
}

TScreenPixels ClientAreaPixels(HWND wnd, const std::filesystem::path& shot) {
  TScreenPixels whole = ReadWindowsArea(wnd, {});
  if (!shot.empty()) SavePixels(whole, shot);
  RECT window{}, client{};
  GetWindowRect(wnd, &window);
  GetClientRect(wnd, &client);
  POINT origin{0, 0};
  ClientToScreen(wnd, &origin);
  const int left = origin.x - window.left, top = origin.y - window.top;
  TScreenPixels out;
  if (whole.Pixels.empty() || left < 0 || top < 0 || left + client.right > whole.Width ||
      top + client.bottom > whole.Height)
    return out;
  out.Width = client.right;
  out.Height = client.bottom;
  out.Pixels.reserve(static_cast<size_t>(out.Width) * out.Height);
  for (int y = 0; y < out.Height; ++y)
    for (int x = 0; x < out.Width; ++x) out.Pixels.push_back(whole.At(left + x, top + y));
  return out;
}

TScreenPixels ClientAreaPixelsAsShown(HWND wnd) {
  // What is due to be painted lands first, as it would before a user's eye.
  WaitFor([] { return false; }, std::chrono::milliseconds(100));
  RECT client{};
  if (!GetClientRect(wnd, &client)) return {};
  HDC dc = GetDC(wnd);
  if (!dc) return {};
  TScreenPixels pixels = ReadRect(dc, client);
  ReleaseDC(wnd, dc);
  return pixels;
}

TScreenPixels ClientAreaPixelsPaintedAfresh(HWND wnd) {
  RedrawWindow(wnd, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_FRAME | RDW_ALLCHILDREN | RDW_UPDATENOW);
  return ClientAreaPixelsAsShown(wnd);
}

TPlainMargins PlainMargins(const TScreenPixels& pixels, std::uint32_t colour) {
  TPlainMargins margins;
  int run = 0;  // plain rows so far, since the last row drawn
  bool drawn = false;
  for (int y = 0; y < pixels.Height; ++y) {
    bool plain = true;
    for (int x = 0; x < pixels.Width && plain; ++x) plain = pixels.At(x, y) == colour;
    if (plain) {
      ++run;
      continue;
    }
    if (!drawn) margins.Top = run;
    else if (run > margins.WidestBetween) margins = {margins.Top, 0, run, y - run};
    drawn = true;
    run = 0;
  }
  margins.Bottom = drawn ? run : 0;
  if (!drawn) margins.Top = run;
  return margins;
}

std::filesystem::path ScreenshotDir() { return std::filesystem::path(QORN_TESTING_BINARY_DIR) / "screenshots"; }

}  // namespace qorn::testing

std::vector<std::wstring> qorn::testing::CutColumnCaptions(HWND listView) {
  std::vector<std::wstring> cut;
  for (int column = 0;; ++column) {
    wchar_t caption[128] = {};
    LVCOLUMNW c{};
    c.mask = LVCF_TEXT | LVCF_WIDTH;
    c.pszText = caption;
    c.cchTextMax = 128;
    if (!SendMessageW(listView, LVM_GETCOLUMNW, column, reinterpret_cast<LPARAM>(&c))) break;
    // The header draws a caption with about six pixels of room on each side.
    const int needed = static_cast<int>(SendMessageW(listView, LVM_GETSTRINGWIDTHW, 0, reinterpret_cast<LPARAM>(caption)));
    if (c.cx < needed + 12) cut.push_back(caption);
  }
  return cut;
}

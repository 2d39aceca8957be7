#include "actions/wallpaper/WallpaperMenu.h"

#include "vcl/Trace.h"
#include "vcl/Win.h"

namespace {

std::optional<TPixelRect> TaskbarRect() {
  HWND taskbar = FindWindowW(L"Shell_TrayWnd", nullptr);
  RECT r{};
  if (!taskbar || !GetWindowRect(taskbar, &r)) return std::nullopt;
  return TPixelRect{r.left, r.top, r.right, r.bottom};
}

TPixelRect WorkArea() {
  RECT r{};
  if (!SystemParametersInfoW(SPI_GETWORKAREA, 0, &r, 0))
    r = RECT{0, 0, GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN)};
  return {r.left, r.top, r.right, r.bottom};
}

}  // namespace

Twalllistmenu::Twalllistmenu(TComponent* AOwner) : TForm(AOwner) {}

Twalllistmenu::~Twalllistmenu() = default;

void Twalllistmenu::Publish(TPublisher<Twalllistmenu>& p) {
  p.Handler(L"FormMouseDown", &Twalllistmenu::FormMouseDown);
  p.Handler(L"FormPaint", &Twalllistmenu::FormPaint);
  p.Handler(L"FormDeactivate", &Twalllistmenu::FormDeactivate);
  p.Handler(L"FormClose", &Twalllistmenu::FormClose);
}

void Twalllistmenu::ShowThumbnails(const TWallpaperGrid& grid, int perColumn, int alpha, const PixelBuffer& picture,
                                   std::vector<std::wstring> paths) {
  grid_ = grid;
  perColumn_ = perColumn;
  paths_ = std::move(paths);
  picture_ = std::make_unique<TBitmap>();
  picture_->SetPixels(picture);
  const TPixelSize size{picture.width, picture.height};
  const TPixelPoint at =
      MenuPosition(TaskbarRect(), {GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN)}, WorkArea(), size);
  SetAlphaBlendValue(alpha);
  SetAlphaBlend(alpha < 255);
  SetBounds(at.X, at.Y, size.Width, size.Height);
  Show();
  SetWindowPos(GetHandle(), HWND_TOPMOST, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_SHOWWINDOW);
  // The menu closes when it loses the activation, so it must have it first.
  if (!SetForegroundWindow(GetHandle())) SetForegroundWindow(GetHandle());
  Invalidate();
}

void Twalllistmenu::FormPaint(TObject*) {
  if (picture_) GetCanvas()->Draw(0, 0, picture_.get());
}

void Twalllistmenu::FormMouseDown(TObject*, TMouseButton, TShiftState, int X, int Y) {
  const auto entry = ThumbnailAt(grid_, perColumn_, int(paths_.size()), X, Y);
  const std::wstring picture = entry ? paths_[std::size_t(*entry)] : std::wstring();
  Close();
  if (!picture.empty() && OnPick) OnPick(picture);
}

void Twalllistmenu::FormDeactivate(TObject*) {
  // Closed once the activation has moved on: a window hidden while the system is
  // taking the activation from it makes wine pass the front to the desktop instead of
  // the window the user clicked.
  if (GetVisible()) PostMessageW(GetHandle(), WM_CLOSE, 0, 0);
}

void Twalllistmenu::FormClose(TObject*, TCloseAction& Action) {
  Action = caHide;
  picture_.reset();
}

// The thumbnail menu: a borderless, topmost, optionally translucent window beside
// the taskbar with a grid of thumbnails of the user's wallpapers. A click on a
// thumbnail closes it and sets that picture; a click on an empty cell, or the menu
// losing the activation, only closes it. The engine (WallpaperEngine.h) fills it.
#pragma once
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "actions/wallpaper/WallpaperEngine.h"
#include "vcl/Bitmap.h"
#include "vcl/Forms.h"

class Twalllistmenu : public TForm {
  QORN_CLASS(Twalllistmenu, TForm)
 public:
  explicit Twalllistmenu(TComponent* AOwner);
  ~Twalllistmenu() override;

  // Shows the thumbnails drawn (each at its place, in the order drawn, perColumn in
  // a column) at the menu's place by the taskbar, with that opacity (255: opaque).
  void ShowThumbnails(const TWallpaperGrid& grid, int perColumn, int alpha, const PixelBuffer& picture,
                      std::vector<std::wstring> paths);
  // The paths of the thumbnails shown, in the order drawn.
  const std::vector<std::wstring>& Paths() const { return paths_; }

  // The picture of the thumbnail clicked.
  std::function<void(const std::wstring& picture)> OnPick;

  void FormMouseDown(TObject* Sender, TMouseButton Button, TShiftState Shift, int X, int Y);
  void FormPaint(TObject* Sender);
  void FormDeactivate(TObject* Sender);
  void FormClose(TObject* Sender, TCloseAction& Action);

 private:
  static void Publish(TPublisher<Twalllistmenu>& p);

  TWallpaperGrid grid_;
  int perColumn_ = 0;
  std::vector<std::wstring> paths_;
  std::unique_ptr<TBitmap> picture_;
};

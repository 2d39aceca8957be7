// The executor of the wallpaper family (codes 171-173): a random picture of the
// user's folders now, the thumbnail menu, or the automatic change switched on or
// off. It works from the binding's parameters alone, whether or not a settings
// page exists; the pictures are found and decoded on the engine's worker.
#pragma once
#include <memory>

#include "actions/ActionExecutors.h"
#include "actions/wallpaper/WallpaperCommand.h"

class INamedTimers;
class ITexts;

// What the executor asks of the wallpaper engine (WallpaperEngine.win.cpp).
class IWallpaperEngine {
 public:
  virtual ~IWallpaperEngine() = default;
  // A random picture of the folders becomes the wallpaper; a request under way
  // is given up.
  virtual void RandomWallpaper(const TWallpaperParams& p) = 0;
  // The thumbnail menu beside the taskbar; a click sets that picture.
  virtual void ShowMenu(const TWallpaperParams& p) = 0;
};

inline constexpr const wchar_t* WallpaperChangerTimer = L"Wallpaper_changer";

class TWallpaperExecutor : public IActionExecutor {
 public:
  // timers: the program's named timers; none: the automatic change does nothing.
  // texts: the language the refusal of the automatic change is told in.
  TWallpaperExecutor(IWallpaperEngine& engine, INamedTimers* timers, const ITexts* texts = nullptr);
  // A changer still on does nothing more after this.
  ~TWallpaperExecutor() override;

  // subCode = code - 170 (TWallpaperCode).
  void Execute(int subCode, int held, TActionContext& context) override;

 private:
  struct TShared;
  std::shared_ptr<TShared> shared_;  // what a changer's timer still reaches
  INamedTimers* timers_;
  const ITexts* texts_;
};

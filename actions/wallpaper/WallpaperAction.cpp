#include "actions/wallpaper/WallpaperAction.h"

#include "model/NamedTimers.h"

namespace Actions {

// The changer's timer may outlive the executor in the program's pool: it reaches
// the engine only through this, which the executor empties when it goes.
struct TWallpaperExecutor::TShared {
  IWallpaperEngine* Engine = nullptr;
  // The settings of the last wallpaper key: the changer uses them when it fires.
  TWallpaperParams Last;
};

TWallpaperExecutor::TWallpaperExecutor(IWallpaperEngine& engine, INamedTimers* timers)
    : shared_(std::make_shared<TShared>()), timers_(timers) {
  shared_->Engine = &engine;
}

TWallpaperExecutor::~TWallpaperExecutor() { shared_->Engine = nullptr; }

void TWallpaperExecutor::Execute(int subCode, int, TActionContext& context) {
  const TWallpaperParams p = ReadWallpaperParams(context.Params);
  shared_->Last = p;
  switch (static_cast<TWallpaperCode>(subCode)) {
    case TWallpaperCode::Random: shared_->Engine->RandomWallpaper(p); break;
    case TWallpaperCode::Menu: shared_->Engine->ShowMenu(p); break;
    case TWallpaperCode::Changer: {
      if (!timers_) return;
      if (timers_->Timers_IsActive(WallpaperChangerTimer)) {
        timers_->Timers_Del(WallpaperChangerTimer);
        return;
      }
      // A full table of timers leaves the changer off, as nothing else could be done.
      std::weak_ptr<TShared> shared = shared_;
      timers_->Timers_Add(WallpaperChangerTimer, p.Interval * 60000, [shared] {
        if (const auto s = shared.lock(); s && s->Engine) s->Engine->RandomWallpaper(s->Last);
      });
      break;
    }
    default: break;
  }
}

}  // namespace Actions

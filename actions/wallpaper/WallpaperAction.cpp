#include "actions/wallpaper/WallpaperAction.h"

#include "model/INamedTimers.h"
#include "model/Texts.h"

namespace Actions {

// The changer's timer may outlive the executor in the program's pool: it reaches
// the engine only through this, which the executor empties when it goes.
struct TWallpaperExecutor::TShared {
  IWallpaperEngine* Engine = nullptr;
  // The settings of the last wallpaper key: the changer uses them when it fires.
  TWallpaperParams Last;
};

TWallpaperExecutor::TWallpaperExecutor(IWallpaperEngine& engine, INamedTimers* timers, const ITexts* texts)
    : shared_(std::make_shared<TShared>()), timers_(timers), texts_(texts) {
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
      std::weak_ptr<TShared> shared = shared_;
      const bool started = timers_->Timers_Add(WallpaperChangerTimer, p.Interval * 60000, [shared] {
        if (const auto s = shared.lock(); s && s->Engine) s->Engine->RandomWallpaper(s->Last);
      });
      // A full table of timers leaves the changer off: the user hears so, or would
      // wait for a change that never comes.
      if (!started) {
        static constexpr std::wstring_view fallback = L"The wallpaper change cannot start: every timer is in use.";
        context.Notice = texts_ ? texts_->GetLngString(L"Str.WallpaperChangerNoTimer", fallback) : fallback;
      }
      break;
    }
    default: break;
  }
}

}  // namespace Actions

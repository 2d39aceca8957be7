// How the program makes the wallpaper type: its page, and its executor over the wallpaper engine,
// with the folders of the extended settings, the settings folder for
// "tempdw.bmp" and the program's named timers for the automatic change.
#include "actions/ActionServices.h"
#include "actions/wallpaper/WallpaperAction.h"
#include "actions/wallpaper/WallpaperEngine.h"
#include "actions/wallpaper/WallpaperFrame.h"
#include "model/ExtSettings.h"
#include "vcl/System.h"

namespace {

class TWallpaperType final : public IActionExecutor {
 public:
  explicit TWallpaperType(const TActionServices& services)
      : engine_(TWallpaperSources{
            .Folders =
                [settings = services.Settings] {
                  std::vector<std::wstring> folders;
                  // The settings keep the folders in the system's code page.
                  if (settings)
                    for (const std::string& folder : settings->WallpaperFolders)
                      folders.push_back(AnsiToString(folder));
                  return folders;
                },
            .SettingsFolder = services.SettingsFolder,
            .Pick = {},
            .List = {},
            .Set = {},
        }),
        executor_(engine_, services.Timers, services.Texts) {}
  void Execute(int subCode, int held, TActionContext& context) override { executor_.Execute(subCode, held, context); }

 private:
  TWallpaperEngine engine_;
  TWallpaperExecutor executor_;
};

}  // namespace

TActionFrame* MakeWallpaperFrame(TComponent* owner) { return CreateFrame<TFrameWallpaper>(owner); }

std::unique_ptr<IActionExecutor> MakeWallpaperExecutor(const TActionServices& services) {
  return std::make_unique<TWallpaperType>(services);
}

// The wallpaper executor on the program's real named timers: the changer key
// switches the automatic change on, its timer changes the wallpaper with the
// settings of the last wallpaper key, the same key switches it off, and a full
// table of timers leaves it off and says so; the random and menu keys reach the engine.
#include <gtest/gtest.h>

#include "actions/wallpaper/WallpaperAction.h"
#include "core/program/NamedTimers.h"
#include "testing/PumpApplication.h"
#include "vcl/Classes.h"
#include "vcl/Clock.h"

namespace {

class TRecordedEngine : public IWallpaperEngine {
 public:
  std::vector<std::pair<char, TWallpaperParams>> calls;
  void RandomWallpaper(const TWallpaperParams& p) override { calls.emplace_back('r', p); }
  void ShowMenu(const TWallpaperParams& p) override { calls.emplace_back('m', p); }
};

struct WallpaperChanger : ::testing::Test {
  // The notice the executor words for the key ('' when the code's own text serves).
  std::wstring Press(int subCode, const std::string& params = "") {
    TActionContext context{params, {}};
    executor.Execute(subCode, 0, context);
    return context.Notice;
  }
  TManualClock clock;
  TClockOverride useClock{clock};
  TComponent owner{nullptr};
  TNamedTimers timers{&owner};
  TRecordedEngine engine;
  TWallpaperExecutor executor{engine, &timers};
};

TEST_F(WallpaperChanger, TheKeySwitchesTheChangeOnAndOff) {
  Press(3, "w_ch_interval:2;w_ch_interval|");
  ASSERT_TRUE(timers.Timers_IsActive(WallpaperChangerTimer));
  clock.Advance(2 * 60000 - 1000);
  PumpDueTimers();
  EXPECT_TRUE(engine.calls.empty());
  clock.Advance(1000);
  PumpDueTimers();
  ASSERT_EQ(engine.calls.size(), 1u);
  EXPECT_EQ(engine.calls[0].first, 'r');

  // A later wallpaper key's settings are what the changer uses next.
  Press(1, "incsubfldrs:0;incsubfldrs|");
  clock.Advance(2 * 60000);
  PumpDueTimers();
  ASSERT_EQ(engine.calls.size(), 3u);
  EXPECT_EQ(engine.calls[2].first, 'r');
  EXPECT_FALSE(engine.calls[2].second.SubFolders);

  Press(3);
  EXPECT_FALSE(timers.Timers_IsActive(WallpaperChangerTimer));
  clock.Advance(10 * 60000);
  PumpDueTimers();
  EXPECT_EQ(engine.calls.size(), 3u);
}

TEST_F(WallpaperChanger, AFullTableLeavesTheChangeOffAndSaysSo) {
  EXPECT_EQ(Press(3), L"") << "a change that starts needs no word";
  Press(3);
  for (int i = 0; i < TNamedTimers::SlotCount; ++i)
    ASSERT_TRUE(timers.Timers_Add(L"busy" + std::to_wstring(i), 1000, [] {}));
  EXPECT_EQ(Press(3), L"The wallpaper change cannot start: every timer is in use.");
  EXPECT_FALSE(timers.Timers_IsActive(WallpaperChangerTimer));
}

TEST_F(WallpaperChanger, RandomAndMenuKeysReachTheEngineWithTheirSettings) {
  Press(1);
  Press(2, "columns:3;columns|rows:50;rows|psize:0;psize|");
  Press(4);
  ASSERT_EQ(engine.calls.size(), 2u);
  EXPECT_EQ(engine.calls[0].first, 'r');
  EXPECT_EQ(engine.calls[0].second, TWallpaperParams{});
  EXPECT_EQ(engine.calls[1].first, 'm');
  EXPECT_EQ(engine.calls[1].second.Columns, 3);
  EXPECT_EQ(engine.calls[1].second.Rows, 32);
  EXPECT_EQ(engine.calls[1].second.ThumbSize, 50);
}

TEST(WallpaperChangerLifetime, AChangerLeftOnOutlivesItsExecutorHarmlessly) {
  TManualClock clock;
  TClockOverride useClock{clock};
  TComponent owner{nullptr};
  TNamedTimers timers{&owner};
  TRecordedEngine engine;
  {
    TWallpaperExecutor executor{engine, &timers};
    TActionContext context{"", {}};
    executor.Execute(3, 0, context);
  }
  ASSERT_TRUE(timers.Timers_IsActive(WallpaperChangerTimer));
  clock.Advance(10 * 60000);
  PumpDueTimers();
  EXPECT_TRUE(engine.calls.empty());
}

}  // namespace

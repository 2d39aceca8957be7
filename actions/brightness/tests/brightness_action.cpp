// The brightness executor over a recorded monitor: which level each press sets,
// that the presses reach the monitor in order, that nothing happens without the
// monitor functions, and that a monitor that does not answer is told.
#include <gtest/gtest.h>

#include <mutex>
#include <vector>

#include "actions/brightness/BrightnessAction.h"

using namespace Actions;

namespace {

class TRecordedMonitor : public IMonitorBrightness {
 public:
  bool available = true;
  bool readable = true;
  TBrightnessRange range{0, 50, 100};
  int availableAsked = 0;
  std::vector<std::uint32_t> set;

  bool Available() override {
    ++availableAsked;
    return available;
  }
  bool Change(const std::function<std::uint32_t(const TBrightnessRange&)>& target) override {
    if (!readable) return false;
    range.Current = target(range);
    set.push_back(range.Current);
    return true;
  }
};

void Press(TBrightnessExecutor& executor, int subCode, const std::string& params) {
  TActionContext context{params, {}};
  executor.Execute(subCode, 0, context);
}

TEST(BrightnessAction, PressesStepTheMonitorInOrder) {
  TRecordedMonitor monitor;
  {
    TBrightnessExecutor executor(monitor);
    Press(executor, 1, "change_delta_val:10;change_delta_val|");
    Press(executor, 1, "change_delta_val:30;change_delta_val|");
    Press(executor, 2, "");
    Press(executor, 3, "change_delta_val:25;change_delta_val|");
    Press(executor, 2, "change_delta_val:oops;change_delta_val|");
    ASSERT_TRUE(executor.WaitIdle(std::chrono::seconds(10)));
  }
  EXPECT_EQ(monitor.set, (std::vector<std::uint32_t>{60, 90, 80, 25, 15}));
}

TEST(BrightnessAction, OtherSubCodesAndAMissingLibraryDoNothing) {
  TRecordedMonitor monitor;
  TBrightnessExecutor executor(monitor);
  Press(executor, 0, "");
  Press(executor, 4, "");
  Press(executor, 9, "");
  ASSERT_TRUE(executor.WaitIdle(std::chrono::seconds(10)));
  EXPECT_EQ(monitor.availableAsked, 0);
  monitor.available = false;
  Press(executor, 1, "");
  ASSERT_TRUE(executor.WaitIdle(std::chrono::seconds(10)));
  EXPECT_EQ(monitor.availableAsked, 1);
  EXPECT_TRUE(monitor.set.empty());
}

// Without the functions (an old system) the key stays quiet; a monitor that does not
// answer is told, once per press.
TEST(BrightnessAction, AMonitorThatDoesNotAnswerIsToldAMissingLibraryIsNot) {
  TRecordedMonitor monitor;
  std::mutex lock;
  std::vector<std::wstring> told;
  TBrightnessExecutor executor(monitor, [&](const TFailure& f) {
    const std::lock_guard hold(lock);
    told.push_back(f.Message);
  });
  monitor.available = false;
  Press(executor, 1, "");
  ASSERT_TRUE(executor.WaitIdle(std::chrono::seconds(10)));
  monitor.available = true;
  Press(executor, 2, "");
  ASSERT_TRUE(executor.WaitIdle(std::chrono::seconds(10)));
  monitor.readable = false;
  Press(executor, 1, "");
  Press(executor, 3, "change_delta_val:40;change_delta_val|");
  ASSERT_TRUE(executor.WaitIdle(std::chrono::seconds(10)));
  const std::lock_guard hold(lock);
  EXPECT_EQ(told, (std::vector<std::wstring>{L"BrightnessNotChanged", L"BrightnessNotChanged"}));
  EXPECT_EQ(monitor.set, std::vector<std::uint32_t>{40});
}

}  // namespace

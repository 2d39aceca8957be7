// The brightness action against the monitor functions of a library for real: a
// stand-in library that keeps its monitor in a file and logs every call that
// changes something, the same without one of its functions, and wine's own
// "Dxva2.dll", which reports no physical monitor.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "actions/brightness/BrightnessAction.h"
#include "vcl/Win.h"

namespace {

namespace fs = std::filesystem;

class BrightnessMonitor : public ::testing::Test {
 protected:
  BrightnessMonitor() {
    wchar_t temp[MAX_PATH];
    GetTempPathW(MAX_PATH, temp);
    folder_ = fs::path(temp) / ("qorn-dxva2-" + std::to_string(GetCurrentProcessId()));
    fs::create_directories(folder_);
    state_ = folder_ / "monitor.txt";
    SetEnvironmentVariableW(L"QORN_FAKE_DXVA2", state_.c_str());
    _wputenv_s(L"QORN_FAKE_DXVA2", state_.c_str());
  }
  ~BrightnessMonitor() override {
    std::error_code ignored;
    fs::remove_all(folder_, ignored);
  }
  void Monitor(const std::string& countMinCurrentMax) { std::ofstream(state_) << countMinCurrentMax << "\n"; }
  std::string Log() const {
    std::ifstream in(fs::path(state_) += ".log");
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
  }
  std::string State() const {
    std::ifstream in(state_);
    std::string line;
    std::getline(in, line);
    return line;
  }
  static std::wstring Fake(const wchar_t* name) {
    return (fs::path(QORN_BINARY_DIR) / "bin" / "testdlls" / name).wstring();
  }
  static void Press(TBrightnessExecutor& executor, int subCode, int amount) {
    TActionContext context{"change_delta_val:" + std::to_string(amount) + ";change_delta_val|", {}};
    executor.Execute(subCode, 0, context);
    ASSERT_TRUE(executor.WaitIdle(std::chrono::seconds(20)));
  }

  fs::path folder_;
  fs::path state_;
};

TEST_F(BrightnessMonitor, StepsAndSetsTheFirstPhysicalMonitorAndGivesTheHandlesBack) {
  Monitor("2 10 95 110");
  auto monitor = MakeDxva2Brightness(Fake(L"dxva2.dll"));
  TBrightnessExecutor executor(*monitor);
  Press(executor, 1, 10);  // 95 + 10 % of 100
  Press(executor, 1, 10);  // clamped to 110
  Press(executor, 3, 0);   // the minimum
  Press(executor, 3, 50);  // 10 + 50
  Press(executor, 2, 10);
  EXPECT_EQ(Log(),
            "open 2\nset 105\ndestroy 2\n"
            "open 2\nset 110\ndestroy 2\n"
            "open 2\nset 10\ndestroy 2\n"
            "open 2\nset 60\ndestroy 2\n"
            "open 2\nset 50\ndestroy 2\n");
  EXPECT_EQ(State(), "2 10 50 110");
}

TEST_F(BrightnessMonitor, NoPhysicalMonitorDoesNothing) {
  Monitor("0 0 50 100");
  auto monitor = MakeDxva2Brightness(Fake(L"dxva2.dll"));
  TBrightnessExecutor executor(*monitor);
  Press(executor, 1, 10);
  Press(executor, 3, 80);
  EXPECT_EQ(Log(), "");
  EXPECT_EQ(State(), "0 0 50 100");
}

TEST_F(BrightnessMonitor, ALibraryWithoutOneFunctionIsNotUsedNorLoadedAgain) {
  Monitor("1 0 50 100");
  auto monitor = MakeDxva2Brightness(Fake(L"dxva2_noset.dll"));
  EXPECT_FALSE(monitor->Available());
  TBrightnessExecutor executor(*monitor);
  Press(executor, 1, 10);
  EXPECT_EQ(Log(), "");
  EXPECT_EQ(GetModuleHandleW(Fake(L"dxva2_noset.dll").c_str()), nullptr) << "the library stays loaded";
}

TEST_F(BrightnessMonitor, WinesOwnLibraryReportsNoMonitorAndNothingHappens) {
  auto monitor = MakeDxva2Brightness();
  TBrightnessExecutor executor(*monitor);
  EXPECT_TRUE(monitor->Available()) << "wine's Dxva2.dll has the four functions";
  EXPECT_FALSE(monitor->Change([](const TBrightnessRange& range) { return range.Current; }));
  Press(executor, 1, 10);
}

}  // namespace

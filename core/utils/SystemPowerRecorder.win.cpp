#include "core/utils/SystemPowerRecorder.h"

#include "core/utils/SystemPower.h"
#include "vcl/TestSwitches.h"
#include "vcl/Win.h"

#include <cstdio>
#include <mutex>
#include <string>

namespace {

class TSystemPowerRecorder final : public ISystemPower {
 public:
  explicit TSystemPowerRecorder(std::wstring file) : file_(std::move(file)) {}
  void MonitorPower(std::uintptr_t, int state) override { add("monitor " + std::to_string(state)); }
  void SetExecutionState(std::uint32_t flags) override { add("execution state " + hex(flags)); }
  bool EndSession(std::uint32_t flags) override {
    add("end session " + hex(flags));
    return true;
  }
  bool SetPowerState(bool suspend, bool force) override {
    add(std::string(suspend ? "standby" : "hibernate") + (force ? " forced" : ""));
    return true;
  }
  void StartScreenSaver() override { add("screen saver"); }
  void DisableMouse(bool disable) override { add(disable ? "mouse off" : "mouse on"); }
  void LockWorkstation() override { add("lock"); }
  bool EmptyRecycleBin() override {
    add("recycle bin");
    return true;
  }

 private:
  static std::string hex(std::uint32_t v) {
    char text[16];
    std::snprintf(text, sizeof text, "0x%X", v);
    return text;
  }
  // Workers call too (power off, the recycle bin): one line at a time.
  void add(const std::string& line) {
    const std::lock_guard lock(mutex_);
    if (FILE* f = _wfopen(file_.c_str(), L"ab")) {
      std::fputs((line + "\n").c_str(), f);
      std::fclose(f);
    }
  }
  std::wstring file_;
  std::mutex mutex_;
};

}  // namespace

void InstallSystemPowerRecorderFromEnvironment() {
  const auto file = TestSwitch(L"QORN_SYSTEM_POWER_LOG");
  if (!file || file->empty()) return;
  static TSystemPowerRecorder recorder{*file};
  SetSystemPower(&recorder);
}

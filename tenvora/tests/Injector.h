// The injecting process of the hook tests (tools/tenvora_injector.win.cpp): it puts its
// hooks in before the hook under test, so that they see only what that hook passes on,
// then sends the tokens it was given and records what came out.
#pragma once
#include "vcl/Win.h"

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "testing/TempDir.h"
#include "testing/WinTesting.h"

namespace qorn::tenvora::tests {

inline std::filesystem::path BinDir() {
  wchar_t path[MAX_PATH];
  GetModuleFileNameW(nullptr, path, MAX_PATH);
  return std::filesystem::path(path).parent_path();
}

// One key event as the injector's own hook saw it, after the hook under test.
struct SeenKey {
  uint32_t vk = 0, scan = 0, flags = 0, message = 0;
  int extra = 0;     // 0 none, 1 Qorn's own input, 2 the hook library's own, 3 another program's mark
  std::string held;  // the modifiers the system held as it came: s c w a, "-" none
  bool up() const { return (flags & LLKHF_UP) != 0; }
};

// The injector's exit code when its marker never came through its own hook.
constexpr long InjectorSawNothing = 6;

struct InjectorLog {
  std::vector<SeenKey> keys;
  int mouseEvents = 0;
  std::vector<std::pair<std::string, int>> sent;  // token, milliseconds SendInput took
  long exitCode = -1;
  std::string text;  // the injector's whole record, for a failure message

  std::vector<uint32_t> vks() const {
    std::vector<uint32_t> v;
    for (const auto& k : keys) v.push_back(k.vk);
    return v;
  }
  // Each key as "v65" (down) or "^65" (up), in the order they came.
  std::vector<std::string> downsAndUps() const {
    std::vector<std::string> v;
    for (const auto& k : keys) v.push_back(std::string(k.up() ? "^" : "v").append(std::to_string(k.vk)));
    return v;
  }
  int sentMs(const std::string& token) const {
    for (const auto& [t, ms] : sent)
      if (t == token) return ms;
    return -1;
  }
};

class Injector {
 public:
  explicit Injector(const std::vector<std::wstring>& tokens) : dir_("tenvora-hook") {
    static int counter = 0;
    const std::wstring tag = std::to_wstring(GetCurrentProcessId()) + L"-" + std::to_wstring(++counter);
    const std::wstring readyName = L"TenvoraTestReady-" + tag, goName = L"TenvoraTestGo-" + tag;
    ready_ = CreateEventW(nullptr, TRUE, FALSE, readyName.c_str());
    go_ = CreateEventW(nullptr, TRUE, FALSE, goName.c_str());
    out_ = dir_ / "seen.txt";
    std::wstring args = readyName + L" " + goName + L" \"" + out_.wstring() + L"\"";
    for (const auto& t : tokens) args += L" " + t;
    process_ = qorn::testing::Process(BinDir() / L"tenvora_injector.exe", args);
    const HANDLE waits[] = {ready_, process_.handle()};
    started_ = process_.handle() && WaitForMultipleObjects(2, waits, FALSE, 20000) == WAIT_OBJECT_0;
  }
  ~Injector() {
    CloseHandle(ready_);
    CloseHandle(go_);
  }
  Injector(const Injector&) = delete;
  Injector& operator=(const Injector&) = delete;

  bool started() const { return started_; }
  HANDLE process() const { return process_.handle(); }
  void Go() { SetEvent(go_); }
  // Waits for the injector to end; pumping lets the callbacks run meanwhile.
  InjectorLog Finish(bool pump = true) {
    using namespace std::chrono_literals;
    InjectorLog log;
    if (pump) qorn::testing::WaitFor([&] { return !process_.running(); }, 30s);
    log.exitCode = process_.wait(30s);
    std::ifstream in(out_);
    std::string line;
    while (std::getline(in, line)) {
      log.text += line + "\n";
      std::istringstream words(line);
      std::string kind;
      words >> kind;
      if (kind == "key") {
        SeenKey k;
        words >> k.vk >> k.scan >> k.flags >> k.message >> k.extra >> k.held;
        log.keys.push_back(k);
      } else if (kind == "mouse") {
        ++log.mouseEvents;
      } else if (kind == "sent") {
        std::string token;
        int ms = 0;
        words >> token >> ms;
        log.sent.emplace_back(token, ms);
      }
    }
    return log;
  }

 private:
  qorn::testing::TempDir dir_;
  std::filesystem::path out_;
  HANDLE ready_ = nullptr;
  HANDLE go_ = nullptr;
  qorn::testing::Process process_;
  bool started_ = false;
};

}  // namespace qorn::tenvora::tests

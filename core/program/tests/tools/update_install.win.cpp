// The real Qorn.exe's daily update check against the https service that
// core/program/tests/update_install.win.sh runs on localhost:
//   update_install.exe DIST WORK PORT good   the offer, Install, then Close: the files are
//                                            checked and "updater.exe" gets the settings folder
//   update_install.exe DIST WORK PORT bad    the file's digest is wrong: ten tries, nothing is
//                                            kept, Close starts no updater and Qorn runs on
//   update_install.exe DIST WORK PORT stop   the file trickles in: Close stops the download,
//                                            nothing stays in "up_temp\", Qorn runs on and
//                                            later closes, saving its settings
//   update_install.exe DIST WORK PORT silent the service never answers the daily check: a
//                                            close ends Qorn within two seconds
// The offer comes a minute after start, as for a user. Prints "ok ..." or "FAIL ..."
// lines and exits 1 when a check failed.
#include "core/program/tests/QornInstall.h"
#include "vcl/System.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>

namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;

int failures = 0;
void Check(bool ok, const std::string& what) {
  std::printf("%s: %s\n", ok ? "ok" : "FAIL", what.c_str());
  if (!ok) ++failures;
}

template <class F>
bool WaitFor(F condition, std::chrono::milliseconds limit) {
  const auto end = Clock::now() + limit;
  while (Clock::now() < end) {
    if (condition()) return true;
    std::this_thread::sleep_for(100ms);
  }
  return condition();
}

HWND Button(HWND window, const wchar_t* caption) {
  struct TFind {
    const wchar_t* caption;
    HWND found;
  } find{caption, nullptr};
  EnumChildWindows(
      window,
      [](HWND child, LPARAM data) -> BOOL {
        auto& f = *reinterpret_cast<TFind*>(data);
        wchar_t text[64] = {};
        GetWindowTextW(child, text, 64);
        if (std::wstring(text) == f.caption && IsWindowVisible(child)) {
          f.found = child;
          return FALSE;
        }
        return TRUE;
      },
      reinterpret_cast<LPARAM>(&find));
  return find.found;
}

// A click as the mouse gives it, in the button's middle.
void Click(HWND button) {
  RECT r{};
  GetClientRect(button, &r);
  const LPARAM at = MAKELPARAM((r.right - r.left) / 2, (r.bottom - r.top) / 2);
  PostMessageW(button, WM_LBUTTONDOWN, MK_LBUTTON, at);
  PostMessageW(button, WM_LBUTTONUP, 0, at);
}

std::string ReadText(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

bool EmptyFolder(const fs::path& folder) {
  std::error_code ec;
  return fs::is_empty(folder, ec) && !ec;
}

std::wstring ReadWide(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  return std::wstring(reinterpret_cast<const wchar_t*>(bytes.data()), bytes.size() / sizeof(wchar_t));
}

}  // namespace

int main(int argc, char** argv) {
  std::setvbuf(stdout, nullptr, _IONBF, 0);
  if (argc != 5) return std::printf("usage: update_install DIST WORK PORT good|bad\n"), 2;
  const fs::path dist = argv[1], work = argv[2];
  const std::string port = argv[3], mode = argv[4];
  qorn::testing::TQornInstall qorn(work / "Qorn", dist);
  TSettingsRecords settings;
  settings.Strings.LanguageName = "English";
  settings.Main.optchecknewver = 1;
  qorn.WriteFile("stg.db", StoreSettingsFile(settings));
  std::ofstream(qorn.Root() / "update.url", std::ios::binary) << "https://localhost:" << port << "\r\n";
  fs::copy_file(dist.parent_path() / "bin" / "updater_stub.exe", qorn.Root() / "updater.exe");
  // Dated back, so that a close that saved nothing cannot pass for a save.
  const auto old = fs::file_time_type::clock::now() - std::chrono::hours(48);
  fs::last_write_time(qorn.Settings() / "stg.db", old);
  auto closesAndSaves = [&](std::chrono::milliseconds within) {
    qorn.RequestClose();
    const auto start = Clock::now();
    const long code = qorn.WaitForExit(within);
    const long long ms = std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - start).count();
    Check(code == 0, "Qorn ends with code 0 within " + std::to_string(within.count()) + " ms of its close (" +
                         std::to_string(code) + ", after " + std::to_string(ms) + " ms)");
    Check(fs::last_write_time(qorn.Settings() / "stg.db") > old, "stg.db is saved on closing");
  };
  if (!qorn.Start()) return std::printf("FAIL: Qorn did not start\n"), 1;
  if (mode == "silent") {
    const fs::path log = work / "requests.log";
    Check(WaitFor([&] { return ReadText(log).find("update3.php") != std::string::npos; }, 120s),
          "the daily check asks the service");
    std::this_thread::sleep_for(500ms);  // well into its wait for the answer
    closesAndSaves(2s);
    return failures ? 1 : 0;
  }

  HWND offer = nullptr;
  Check(WaitFor([&] { return (offer = FindWindowW(L"TUpdateForm", nullptr)) && IsWindowVisible(offer); }, 120s),
        "the daily check offers the new version");
  HWND install = nullptr;
  Check(offer && WaitFor([&] { return (install = Button(offer, L"Install")) != nullptr; }, 30s),
        "the offer has its Install button");
  if (!install) return 1;
  Click(install);
  const fs::path temp = qorn.Settings() / "up_temp";
  HWND close = Button(offer, L"Close");
  if (mode == "good") {
    Check(WaitFor([&] { return fs::exists(temp / "upd_temp.dat"); }, 60s), "the files are downloaded and checked");
    Check(fs::exists(temp / "setup.bin") && fs::file_size(temp / "setup.bin") == 70000, "setup.bin is there");
    Click(close);
    const long code = qorn.WaitForExit(30s);
    Check(code == 0, "Qorn ends with code 0 after starting the updater (" + std::to_string(code) + ")");
    // The updater may still be writing when Qorn has ended.
    std::wstring line;
    WaitFor([&] { return !(line = ReadWide(qorn.Root() / "updater_ran.txt")).empty(); }, 30s);
    const std::wstring folder = fs::path(qorn.Settings()).make_preferred().wstring();
    Check(line.size() > folder.size() + 2 &&
              line.substr(line.size() - folder.size() - 2) == L"\"" + folder + L"\"",
          "the updater gets the settings folder quoted, without a trailing backslash: " + StringToAnsi(line) +
              " (the folder " + StringToAnsi(folder) + ")");
  } else if (mode == "stop") {
    auto trickled = [&] { return std::atoi(ReadText(work / "trickled").c_str()); };
    // The window is asked every 100 ms while the file comes, as the system asks
    // before it calls a window hung.
    int worstMs = 0, unanswered = 0, asked = 0;
    Check(WaitFor(
              [&] {
                const auto start = Clock::now();
                DWORD_PTR result = 0;
                if (!SendMessageTimeoutW(offer, WM_NULL, 0, 0, SMTO_NORMAL, 5000, &result)) ++unanswered;
                ++asked;
                worstMs = std::max<int>(worstMs, static_cast<int>(std::chrono::duration_cast<std::chrono::milliseconds>(
                                                                      Clock::now() - start)
                                                                      .count()));
                return trickled() >= 200;
              },
              60s),
          "the file trickles in");
    std::printf("the update window's slowest answer while the file came: %d ms (%d asked)\n", worstMs, asked);
    Check(unanswered == 0, "the window answers while the file comes");
    Click(close);
    Check(WaitFor([&] { return !IsWindow(offer); }, 10s), "Close closes the window, which frees itself");
    Check(WaitFor([&] { return fs::exists(work / "client_gone"); }, 20s), "the download is stopped");
    Check(WaitFor([&] { return EmptyFolder(temp); }, 20s), "nothing stays in up_temp");
    std::this_thread::sleep_for(1s);
    Check(qorn.Running(), "Qorn runs on");
    Check(trickled() < 70000, "the file did not come whole");
    closesAndSaves(30s);
  } else {
    // Each try the service saw is a line of its log, beside this folder.
    const fs::path log = work / "requests.log";
    auto tries = [&] {
      std::ifstream in(log);
      int n = 0;
      for (std::string l; std::getline(in, l);) n += l.find("/files/setup.bin") != std::string::npos;
      return n;
    };
    Check(WaitFor([&] { return tries() >= 10; }, 60s), "ten tries of the file that is not the one named");
    std::this_thread::sleep_for(1s);
    Check(tries() == 10, "no more than ten");
    Check(!fs::exists(temp / "setup.bin") && !fs::exists(temp / "upd_temp.dat"), "nothing of it is kept");
    Click(close);
    Check(WaitFor([&] { return !IsWindowVisible(offer); }, 10s), "Close closes the window");
    std::this_thread::sleep_for(1s);
    Check(qorn.Running(), "Qorn runs on");
    Check(!fs::exists(qorn.Root() / "updater_ran.txt"), "no updater was started");
    Check(qorn.Close() == 0, "Qorn closes as usual");
  }
  if (failures) {
    // What the service was asked, to tell a lost click from a failed transfer.
    std::ifstream log(work / "requests.log");
    for (std::string l; std::getline(log, l);) std::printf("asked: %s\n", l.c_str());
  }
  return failures ? 1 : 0;
}

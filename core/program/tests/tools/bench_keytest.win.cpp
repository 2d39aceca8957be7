// Benchmark of typing beside the key test (not a test): how long a burst of text
// typed through the X server into another program takes to arrive there, with
// Qorn's hook in the chain and its main window open on Settings -> Program beside
// that program, once with the key test stopped and once running, in alternating
// rounds.
//
//   bench_keytest [CHARACTERS] [ROUNDS] [DELAY-MS]
// CHARACTERS (500) lower-case letters per burst, typed by one xdotool run with
// DELAY-MS (1) between keys; ROUNDS (3) bursts per side. Prints each burst's time and
// the medians. Run from build/windows/bin after the dist target, on the display and in
// the prefix of scripts/wine-env.sh (scripts/bench-keytest.sh).
// test-tool: testing helpers
#include "vcl/Win.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include "core/mainwindow/MainWindow.h"
#include "core/mainwindow/ProgramSettingsFrame.h"
#include "core/program/QornProgram.h"
#include "core/settings/SettingsFile.h"
#include "core/settings/SettingsFolder.h"
#include "model/Settings.h"
#include "testing/PumpApplication.h"
#include "testing/TempDir.h"
#include "testing/TypingProgram.h"
#include "testing/WinTesting.h"
#include "testing/XKeys.h"

using namespace qorn::testing;
using namespace std::chrono_literals;

namespace {

int TextLength(HWND edit) {
  DWORD_PTR length = 0;
  SendMessageTimeoutW(edit, WM_GETTEXTLENGTH, 0, 0, SMTO_BLOCK, 5000, &length);
  return static_cast<int>(length);
}

// CPU time this (the main) thread has used, in milliseconds: what drawing the list costs.
double MainThreadCpuMs() {
  FILETIME created{}, ended{}, kernel{}, user{};
  GetThreadTimes(GetCurrentThread(), &created, &ended, &kernel, &user);
  const auto ms = [](const FILETIME& t) {
    return static_cast<double>((static_cast<unsigned long long>(t.dwHighDateTime) << 32) | t.dwLowDateTime) / 1e4;
  };
  return ms(kernel) + ms(user);
}

double Median(std::vector<double> values) {
  std::sort(values.begin(), values.end());
  return values.empty() ? 0 : values[values.size() / 2];
}

}  // namespace

int main(int argc, char** argv) {
  const int characters = argc > 1 ? std::atoi(argv[1]) : 500;
  const int rounds = argc > 2 ? std::atoi(argv[2]) : 3;
  const std::string delay = argc > 3 ? argv[3] : "1";
  if (const std::string why = XKeysUnavailable(); !why.empty()) {
    std::printf("no X keys: %s\n", why.c_str());
    return 2;
  }

  TempDir dir{"benchkeytest"};
  SettingsFolder = FolderText(dir.path());
  // Settings of an earlier run: no first run's choosers, no autorun, no update check.
  TSettingsRecords records;
  records.Main.optchecknewver = 0;
  records.Main.optauto = 0;
  records.Main.opttray = 0;
  records.Strings.LanguageName = "English";
  CreateDefaultFonts(records.Fonts);
  {
    const std::string bytes = StoreSettingsFile(records);
    std::ofstream(dir.path() / "stg.db", std::ios::binary).write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  }
  std::ofstream(dir.path() / "plugins.db", std::ios::binary) << "";
  // The program with its main window, as Qorn.exe runs it, open on Settings -> Program.
  auto program = std::make_unique<TQornProgram>();
  program->Start();
  TMainForm* form = &program->MakeMainWindow();
  form->SetBounds(0, 0, form->GetWidth(), form->GetHeight());
  form->Show();
  form->VyPageControl1->SetActivePage(form->TabSheet2);
  form->VyPageControl2->SetActivePage(form->TabSheet4);
  TProgramSettingsFrame* page = form->ProgramSettingsFrame;
  Pump(500ms);
  if (!program->HookInstalled()) {
    std::printf("no hook\n");
    return 2;
  }

  TTypingProgram user;
  if (!user.Window() || !user.ToFront() || !PutXKeyboardFocusOn(user.Window())) {
    std::printf("the typing program never had the keyboard: %s\n", XKeysError().c_str());
    return 2;
  }
  SetWindowPos(user.Window(), nullptr, form->GetWidth() + 10, 0, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
  const HWND edit = GetDlgItem(user.Window(), 1);
  std::string text;
  for (int i = 0; i < characters; ++i) text += static_cast<char>('a' + i % 26);

  std::vector<double> times[2], cpus[2];
  for (int round = 0; round < rounds; ++round) {
    for (const bool listing : {false, true}) {
      if (program->Engine().KeyTestActive() != listing) page->FlatSpeedButton6Click(page->FlatSpeedButton6);
      SendMessageTimeoutW(edit, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(L""), SMTO_BLOCK, 5000, nullptr);
      Pump(300ms);
      const double cpuBefore = MainThreadCpuMs();
      const auto start = std::chrono::steady_clock::now();
      // xdotool runs beside this thread, which serves the hook and draws the list meanwhile.
      bool typed = false;
      std::thread typist([&] { typed = XDoTool({"type", "--delay", delay, "--", text}); });
      const bool arrived = PumpUntil([&] { return TextLength(edit) >= characters; }, 120s);
      const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
      typist.join();
      if (!typed || !arrived) {
        std::printf("round %d, key test %s: %d of %d characters arrived (%s)\n", round + 1, listing ? "on" : "off",
                    TextLength(edit), characters, XKeysError().c_str());
        return 1;
      }
      const double cpu = MainThreadCpuMs() - cpuBefore;
      times[listing].push_back(seconds);
      cpus[listing].push_back(cpu);
      std::printf("round %d, key test %-3s: %d characters in %.2f s, Qorn's main thread busy %.0f ms\n", round + 1,
                  listing ? "on" : "off", characters, seconds, cpu);
      std::fflush(stdout);
    }
  }
  std::printf("median: key test off %.2f s, on %.2f s (on/off %.2f); main thread busy off %.0f ms, on %.0f ms\n",
              Median(times[0]), Median(times[1]), Median(times[1]) / Median(times[0]), Median(cpus[0]),
              Median(cpus[1]));
  // What the window showed while the keys came.
  SaveWindowShot(form->GetHandle(), ScreenshotDir() / "bench_keytest.png");
  if (program->Engine().KeyTestActive()) page->FlatSpeedButton6Click(page->FlatSpeedButton6);
  delete form;
  SettingsFolder.clear();
  return 0;
}

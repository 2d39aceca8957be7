// Benchmark of typing beside the key test (not a test): how long a burst of text
// typed through the X server into another program takes to arrive there, with
// Qorn's hook in the chain and the settings page's key test list shown, once with
// the key test stopped and once running, in alternating rounds.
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
#include <string>
#include <thread>
#include <vector>

#include "core/language/LanguageTranslate.h"
#include "core/mainwindow/ProgramSettingsFrame.h"
#include "core/program/QornProgram.h"
#include "core/settings/SettingsFolder.h"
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
  auto program = std::make_unique<TQornProgram>();
  auto form = std::make_unique<TForm>(nullptr);
  form->HandleNeeded();
  program->Start();
  program->LendWindow(form->GetHandle());
  wchar_t exe[MAX_PATH] = {};
  GetModuleFileNameW(nullptr, exe, MAX_PATH);
  // The language files as the build lays them out beside the program (build/windows/dist).
  program->Language() = TLanguage(std::filesystem::path(exe).parent_path().parent_path() / "dist" / "lang");
  program->Language().SetLanguage(L"English");
  auto* page = CreateFrame<TProgramSettingsFrame>(form.get());
  page->SetParent(form.get());
  page->Use(program->PageServices());
  TranslateComponents(program->Language(), *page);
  page->ShowStateTexts();
  // Shown where the list draws, beside the program typed into.
  form->SetBounds(0, 0, form->GetWidth(), form->GetHeight());
  form->Show();
  program->InstallHook();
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

  std::vector<double> times[2];
  for (int round = 0; round < rounds; ++round) {
    for (const bool listing : {false, true}) {
      if (program->Engine().KeyTestActive() != listing) page->FlatSpeedButton6Click(page->FlatSpeedButton6);
      SendMessageTimeoutW(edit, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(L""), SMTO_BLOCK, 5000, nullptr);
      Pump(300ms);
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
      times[listing].push_back(seconds);
      std::printf("round %d, key test %-3s: %d characters in %.2f s\n", round + 1, listing ? "on" : "off", characters,
                  seconds);
      std::fflush(stdout);
    }
  }
  std::printf("median: key test off %.2f s, on %.2f s (on/off %.2f)\n", Median(times[0]), Median(times[1]),
              Median(times[1]) / Median(times[0]));
  if (program->Engine().KeyTestActive()) page->FlatSpeedButton6Click(page->FlatSpeedButton6);
  program->TearDown();
  form.reset();
  SettingsFolder.clear();
  return 0;
}

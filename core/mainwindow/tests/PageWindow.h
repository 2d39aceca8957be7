// A page of the main window alone, in a window of the test: made inside it as the
// main window makes it inside its sheet, the window as large as the page was
// designed, so that it shows as in the main window; and the program started for
// it as for the main window. It holds no lock: the one main window of the session
// is not made.
#pragma once
#include <filesystem>
#include <memory>
#include <string>

#include "core/program/QornProgram.h"
#include "core/settings/SettingsStore.h"
#include "vcl/Forms.h"
#include "vcl/Win.h"

namespace qorn::testing {

// A window of the test for a page: the main window's font, at the screen's corner.
inline std::unique_ptr<TForm> NewPageWindow(const std::wstring& caption) {
  std::unique_ptr<TForm> window(CreateFormNew<TForm>(nullptr));
  window->SetCaption(caption);
  window->GetFont()->SetName(L"Tahoma");
  window->GetFont()->SetHeight(-11);
  window->SetBounds(0, 0, window->GetWidth(), window->GetHeight());
  return window;
}

template <class TPage>
TPage& MakePageIn(TForm& window) {
  TPage* page = CreateFrame<TPage>(&window);
  // Its frame and caption around the page's designed size.
  window.SetBounds(window.GetLeft(), window.GetTop(), page->GetWidth() + window.GetWidth() - window.GetClientWidth(),
                   page->GetHeight() + window.GetHeight() - window.GetClientHeight());
  page->SetParent(&window);
  page->SetAlign(alClient);
  return *page;
}

// The stored records applied as start-up (and a reading of them again) applies them
// before the window shows them: a first run's places, the fonts, the lists split.
inline TAppliedSettings ApplyAsAtStart(TQornProgram& program) {
  TSettingsEnvironment env;
  env.ScreenWidth = GetSystemMetrics(SM_CXSCREEN);
  env.ScreenHeight = GetSystemMetrics(SM_CYSCREEN);
  env.ProgramFolder = program.ProgramFolder;
  env.MakeInstallationId = [] { return std::string("test"); };
  return program.Settings().ApplyMainSettings(env);
}

// The program started as for its main window, the window aside: its parts, the
// window of the test lent (it owns the boxes), the bindings loaded and the stored
// settings applied. What it gives is for the pages' ApplyStoredSettings.
inline TAppliedSettings StartProgramFor(TQornProgram& program, TForm& window) {
  program.Start();
  program.LendWindow(window.GetHandle());
  program.LoadKeys();
  return ApplyAsAtStart(program);
}

}  // namespace qorn::testing

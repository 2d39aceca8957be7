// The running-programs submenu of the pages that take a program's path (the
// programs action's command line, a profile's program, the ignored programs): one
// item per program however many copies run, captioned with its path and showing
// its small shell icon.
#pragma once
#include <functional>
#include <memory>
#include <string>

class TMenuItem;
class TImageList;
class TacProcesses;

class TRunningProgramsMenu {
 public:
  explicit TRunningProgramsMenu(TMenuItem& submenu);
  // The submenu outlives this object inside its form: it forgets the icons first.
  ~TRunningProgramsMenu();
  TRunningProgramsMenu(const TRunningProgramsMenu&) = delete;
  TRunningProgramsMenu& operator=(const TRunningProgramsMenu&) = delete;

  // Refreshes the process list and refills the submenu; a click hands the
  // program's path to chosen.
  void Fill(TacProcesses& processes, std::function<void(const std::wstring& path)> chosen);

 private:
  TMenuItem& submenu_;
  std::unique_ptr<TImageList> icons_;
};

// Every action family's executor, made from its catalogue row and installed in one
// place: the program makes one TActionFamilies with the services it lends the
// actions and installs it into its TActionExecutors at start. A family whose row
// has no executor maker yet gets a recording executor that only remembers what it
// was asked.
#pragma once
#include <memory>
#include <vector>

#include "actions/ActionExecutors.h"
#include "actions/ActionServices.h"

class TActionFamilies {
 public:
  // The executors keep what services points to (the mixer, the timers...), not the struct itself.
  explicit TActionFamilies(const TActionServices& services);
  ~TActionFamilies();
  TActionFamilies(const TActionFamilies&) = delete;
  TActionFamilies& operator=(const TActionFamilies&) = delete;

  void InstallInto(TActionExecutors& executors);

  // The families that still record (their actions are not built yet).
  const std::vector<TActionFamily>& RecordedFamilies() const { return recordedFamilies_; }

 private:
  std::vector<std::pair<TActionFamily, std::unique_ptr<IActionExecutor>>> built_;
  std::vector<TActionFamily> recordedFamilies_;
  TRecordingExecutors recording_;
};

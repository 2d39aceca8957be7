// Every action family's executor, made from its catalogue row and installed in one
// place: the program makes one TActionFamilies with the services it lends the
// actions and installs it into its TActionExecutors at start.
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

 private:
  std::vector<std::pair<TActionFamily, std::unique_ptr<IActionExecutor>>> built_;
};

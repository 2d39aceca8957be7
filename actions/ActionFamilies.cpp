#include "actions/ActionFamilies.h"

#include "actions/ActionCatalog.h"

TActionFamilies::TActionFamilies(const TActionServices& services) {
  for (const TActionType& type : ActionCatalog()) {
    if (type.MakeExecutor)
      built_.emplace_back(type.Family, type.MakeExecutor(services));
    else
      recordedFamilies_.push_back(type.Family);
  }
}

TActionFamilies::~TActionFamilies() = default;

void TActionFamilies::InstallInto(TActionExecutors& executors) {
  recording_.InstallInto(executors, recordedFamilies_);
  for (auto& [family, executor] : built_) executors.Set(family, executor.get());
}

#include "actions/ActionFamilies.h"

#include "actions/ActionCatalog.h"

TActionFamilies::TActionFamilies(const TActionServices& services) {
  for (const TActionType& type : ActionCatalog())
    if (type.MakeExecutor) built_.emplace_back(type.Family, type.MakeExecutor(services));
}

TActionFamilies::~TActionFamilies() = default;

void TActionFamilies::InstallInto(TActionExecutors& executors) {
  for (auto& [family, executor] : built_) executors.Set(family, executor.get());
}

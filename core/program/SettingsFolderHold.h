// Which running Qorn works on a settings folder. Each start holds its folder for its
// whole run (a named object of the whole machine, named after the folder), so that a
// start can tell whether another instance may be writing there: the one of this
// session, or another session's Qorn on the same portable folder. An import a run
// left half-done is settled only by a start that holds the folder alone; beside a
// live instance it could finish or undo an import that instance is writing now.
#pragma once
#include <filesystem>

#include "vcl/ScopeGuards.h"

class TSettingsFolderHold {
 public:
  explicit TSettingsFolderHold(const std::filesystem::path& folder);
  // No other instance held the folder when this one took it.
  bool Alone() const { return alone_; }

 private:
  TUniqueHandle hold_;
  bool alone_ = false;
};

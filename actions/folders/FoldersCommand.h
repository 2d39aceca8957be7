// What a Folders binding (codes 41-48) asks for: the window mode, a digit in front
// of the parameter string, and for code 41 the folder after it.
#pragma once
#include <optional>
#include <string>
#include <string_view>

#include "actions/programs/ProgramsCommand.h"

// Sub-code = code - 40.
enum class TFolderTarget { UserFolder = 1, MyComputer, MyDocuments, ControlPanel, MyPictures, Network, FindFiles, RecycleBin };

struct TFoldersParams {
  int Mode = 0;  // 1 maximised, 2 minimised, 3 minimised without activation, 4 normal; 0 none given
  TShowCommand Show = ShowNormal;
  std::string Path;  // as stored: %NAME% variables still in it
};

TFoldersParams ReadFoldersParams(std::string_view params);
// The mode digit (a mode outside 1..4 is written as normal), then the path for code 41.
std::string WriteFoldersParams(int mode, std::string_view path = {});

// The shell's number (CSIDL) of the special folder of a target; none for the user's
// folder and the search window.
std::optional<int> SpecialFolderOf(TFolderTarget target);

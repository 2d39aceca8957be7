#include "actions/folders/FoldersCommand.h"

TFoldersParams ReadFoldersParams(std::string_view params) {
  TFoldersParams p;
  if (params.empty()) return p;
  if (params[0] >= '1' && params[0] <= '4') p.Mode = params[0] - '0';
  p.Show = ShowCommandOfMode(params.substr(0, 1));
  p.Path = std::string(params.substr(1));
  return p;
}

std::string WriteFoldersParams(int mode, std::string_view path) {
  std::string out(1, mode >= 1 && mode <= 4 ? static_cast<char>('0' + mode) : '4');
  return out.append(path);
}

std::optional<int> SpecialFolderOf(TFolderTarget target) {
  switch (target) {
    case TFolderTarget::MyComputer: return 17;    // CSIDL_DRIVES
    case TFolderTarget::MyDocuments: return 5;    // CSIDL_PERSONAL
    case TFolderTarget::ControlPanel: return 3;   // CSIDL_CONTROLS
    case TFolderTarget::MyPictures: return 39;    // CSIDL_MYPICTURES
    case TFolderTarget::Network: return 18;       // CSIDL_NETWORK
    case TFolderTarget::RecycleBin: return 10;    // CSIDL_BITBUCKET
    default: return std::nullopt;
  }
}

#include "actions/macros/MacrosCommand.h"

TMacroParams ReadMacroParams(std::string_view params) {
  return {params.size() > 0 && params[0] == '1', params.size() > 1 && params[1] == '1'};
}

std::string WriteMacroParams(const TMacroParams& p) {
  return std::string(1, p.RecordMoves ? '1' : '0') + (p.WithDelays ? '1' : '0');
}

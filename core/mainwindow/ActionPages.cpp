#include "core/mainwindow/ActionPages.h"

#include "model/ActionParams.h"

TActionTextKeys ActionTextKeys(std::uint8_t code, std::string_view params) {
  TActionTextKeys keys;
  // The group follows the types' own ranges, so every code a page sets (110 the
  // documents, 126..129 the keys) is shown under the page that sets it.
  if (const TActionType* type = ActionTypeOfCode(code)) keys.Group = GroupCaptionKey(*type);
  keys.Action = "Str.Ext_Tabl_" + std::to_string(code);
  if (code == 80 || code == 81 || code == 83 || code == 89) {
    keys.Action += '-';
    keys.Action += GetParamOnAct(params, "actex", "0");
  } else if (code == 103) {
    const std::string paste = GetParamOnAct(params, "specpaste");
    if (paste == "1cdkey") keys.Action += "-1";
    if (paste == "2time") keys.Action += "-2";
  }
  return keys;
}

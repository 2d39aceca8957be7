#include "actions/windows/WindowsCommand.h"

#include "model/ActionParams.h"

#include <algorithm>
#include <charconv>

namespace {

std::optional<int> Number(std::string_view text) {
  int value = 0;
  const char* first = text.data();
  const char* last = first + text.size();
  const auto [end, error] = std::from_chars(first, last, value);
  if (first == last || error != std::errc() || end != last) return std::nullopt;
  return value;
}

std::string ValueOrEmpty(std::string_view params, std::string_view name) {
  std::string value = GetParamOnAct(params, name);
  return value == ParamAbsent ? std::string() : value;
}

}  // namespace

TWindowsParams ReadWindowsParams(std::string_view params) {
  TWindowsParams p;
  p.Variant = Number(GetParamOnAct(params, "actex", "0")).value_or(-1);
  p.Opacity = std::clamp(Number(GetParamOnAct(params, "opacueval", "204")).value_or(204), 0, 255);
  p.TargetClass = ValueOrEmpty(params, "target_wnd_class");
  p.TargetTitle = ValueOrEmpty(params, "target_wnd_title");
  return p;
}

bool IsTitleMask(std::string_view title) { return title.find_first_of("*?") != std::string_view::npos; }

std::optional<TShowCommand> MinMaxCommand(int variant, bool zoomed, bool iconic) {
  using C = TShowCommand;
  switch (variant) {
    case 0: return C::Maximize;
    case 1: return C::Minimize;
    case 2: return zoomed ? C::Minimize : C::Maximize;
    case 3: return iconic ? C::Maximize : C::Minimize;
    case 4: return zoomed ? C::Restore : C::Maximize;
    case 5: return iconic ? C::Restore : C::Minimize;
    default: return std::nullopt;
  }
}

std::optional<TZPlace> OnTopPlace(int variant, bool topmost) {
  switch (variant) {
    case 0: return topmost ? TZPlace::Bottom : TZPlace::Topmost;
    case 1: return TZPlace::Topmost;
    case 2: return TZPlace::Bottom;
    default: return std::nullopt;
  }
}

TTransparencyStep TransparencyStep(int variant, int opacity, bool layered, int currentAlpha) {
  using S = TTransparencyStep::TStyle;
  switch (variant) {
    case 0:
      if (layered) return {S::Remove, std::nullopt};
      return {S::Add, opacity};
    case 1: {
      // Already at the floor (or below it by another program): left as it is.
      const int alpha = std::max(currentAlpha - opacity, std::min(TransparencyFloor, currentAlpha));
      return {S::Add, alpha};
    }
    case 2:
      if (!layered) return {};
      return {S::Keep, std::min(currentAlpha + opacity, 255)};
    default:
      return {};
  }
}

std::optional<TArrangement> ArrangementOf(int variant) {
  switch (variant) {
    case 0: return TArrangement::TileVertically;
    case 1: return TArrangement::TileHorizontally;
    case 2: return TArrangement::Cascade;
    default: return std::nullopt;
  }
}

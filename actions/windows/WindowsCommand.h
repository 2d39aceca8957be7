// What a windows binding (codes 80-89) asks for, read from its tagged parameters,
// and the choices each operation makes from the state of its window: pure, so
// every branch is a row of a table.
#pragma once
#include <optional>
#include <string>
#include <string_view>

// The full codes the dispatcher passes (its sub-code base for this family is 0).
enum class TWindowsCode {
  Tray = 80,          // hide to the tray, or hide and restore
  MinMax = 81,        // maximise, minimise, restore
  Nothing = 82,
  Arrange = 83,       // tile or cascade every window
  Close = 84,
  MinimizeAll = 85,   // and undo it on the next press
  ToBottom = 86,
  Lock = 87,          // disable or enable the window
  OnTop = 88,
  Transparency = 89,
};

struct TWindowsParams {
  // The operation's variant ("actex"): the item of its list on the page. A value that
  // is no number reads as -1, which no operation knows.
  int Variant = 0;
  int Opacity = 204;  // "opacueval", 0..255
  // The target ("target_wnd_class", "target_wnd_title"); both empty: the window in front.
  std::string TargetClass;
  std::string TargetTitle;
  bool NamesTarget() const { return !TargetClass.empty() || !TargetTitle.empty(); }
  friend bool operator==(const TWindowsParams&, const TWindowsParams&) = default;
};

TWindowsParams ReadWindowsParams(std::string_view params);

// The title is a mask (wildcards * or ?): the windows of the class are searched one
// by one; otherwise the system finds the window by class and title at once.
bool IsTitleMask(std::string_view title);

// The WM_SYSCOMMAND of code 81 for a window in that state; nullopt: none.
enum class TShowCommand { Maximize, Minimize, Restore };
std::optional<TShowCommand> MinMaxCommand(int variant, bool zoomed, bool iconic);

// The place of code 88 for a window that is or is not topmost; nullopt: none.
enum class TZPlace { Topmost, Bottom };
std::optional<TZPlace> OnTopPlace(int variant, bool topmost);

// What code 89 does to a window: add or remove the layered style, and the alpha
// to set (only with the style on).
struct TTransparencyStep {
  enum class TStyle { Keep, Add, Remove } Style = TStyle::Keep;
  std::optional<int> Alpha;
  friend bool operator==(const TTransparencyStep&, const TTransparencyStep&) = default;
};
// "More transparent" stops here (about 10 %): a window of alpha 0 is gone from the
// screen but still takes the clicks, and only another binding brings it back.
inline constexpr int TransparencyFloor = 26;
// currentAlpha: what the window has now (255 when it cannot be read).
TTransparencyStep TransparencyStep(int variant, int opacity, bool layered, int currentAlpha);

// The code 83 arrangement of a variant.
enum class TArrangement { TileVertically, TileHorizontally, Cascade };
std::optional<TArrangement> ArrangementOf(int variant);

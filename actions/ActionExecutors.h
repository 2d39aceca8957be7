// The executors of the action families, as the dispatcher (core/keys) calls them:
// the one interface that the key engine and the actions both build on.
#pragma once
#include <array>
#include <cstddef>
#include <functional>
#include <memory>
#include <string>
#include <vector>

enum class TActionFamily : std::size_t {
  Winamp,         // 10-20
  Volume,         // 21-24
  MediaPlayers,   // 31-37
  Folders,        // 41-48
  Programs,       // 51-59
  Power,          // 61-68
  Web,            // 71-79
  Windows,        // 80-89
  AudioCd,        // 91-99
  OtherTools,     // 101-109
  Documents,      // 110-120
  KeysLayouts,    // 121-129
  Scrolling,      // 131-139
  QuickMacros,    // 141-149
  Network,        // 151-159
  Cursor,         // 161-169
  Wallpaper,      // 171-179
  Brightness,     // 181-189
};
inline constexpr std::size_t ActionFamilyCount = 18;

const char* ActionFamilyName(TActionFamily family);

// What one run of an action gets: its own copy of the binding's parameters, and
// the notice text, which an executor may set.
struct TActionContext {
  std::string Params;
  std::wstring Notice;
};

class IActionExecutor {
 public:
  virtual ~IActionExecutor() = default;
  // subCode as the dispatch gives it; held is the Winamp seek flag (0 elsewhere).
  virtual void Execute(int subCode, int held, TActionContext& context) = 0;
  // The program is ending: what the executor still does for the user and must not
  // cut off (a paste that borrowed the user's clipboard) is brought to its end,
  // within its own bounds, the program's thread answering meanwhile. False when
  // nothing is under way; else ended runs once it is over, from the message loop,
  // told whether the user's clipboard could not be given back (the user told so).
  virtual bool End(std::function<void(bool clipboardLost)> /*ended*/) { return false; }
  // A paste that borrowed the user's clipboard runs or waits: End would wait for it.
  virtual bool Pasting() const { return false; }
};

// One executor per family; a family without one runs nothing.
class TActionExecutors {
 public:
  void Set(TActionFamily family, IActionExecutor* executor) { executors_[index(family)] = executor; }
  IActionExecutor* Get(TActionFamily family) const { return executors_[index(family)]; }

 private:
  static std::size_t index(TActionFamily f) { return static_cast<std::size_t>(f); }
  std::array<IActionExecutor*, ActionFamilyCount> executors_{};
};


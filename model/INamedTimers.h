// The program's pool of named timers as the parts below it use them: a timer is
// started, tested and stopped by name ("TimerOff", "Wallpaper_changer"), and its
// callback runs on the main thread's message loop.
#pragma once
#include <functional>
#include <string>

class INamedTimers {
 public:
  using TCallback = std::function<void()>;
  virtual ~INamedTimers() = default;
  // False when every slot is busy (nothing changes then).
  virtual bool Timers_Add(const std::wstring& name, int intervalMs, TCallback callback) = 0;
  virtual void Timers_Del(const std::wstring& name) = 0;
  virtual bool Timers_IsActive(const std::wstring& name) const = 0;
};

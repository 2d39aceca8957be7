// Starting with Windows, by either method: the value "Qorn" under the user's "Run"
// key, or the log-on task "QornAutorunTask" of the Task Scheduler. The program
// never leaves both: the value exists only while autorun is on and the task
// method is off.
//
// The scheduler is activated once, when this is made: the new scheduler unless
// its listing is not implemented (then the old one, for every call after), and the
// wait for its service is short, since start-up waits with it. When it cannot be
// activated the task method is not available.
#pragma once
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "services/TaskScheduler.h"

class TAutorun {
 public:
  // `show` tells the user of a scheduler failure.
  TAutorun(std::wstring programPath, TTaskSchedulerSystem system, std::function<void(const std::wstring&)> show);
  ~TAutorun();

  bool SchedulerAvailable() const { return available_; }
  TTaskScheduler& Scheduler() { return *scheduler_; }

  // The values older versions left under the machine-wide "Run" key go (when the
  // program may delete them; otherwise nothing happens).
  static void RemoveOldAutorunValues();
  static bool SetAutorunValue(const std::wstring& name, const std::wstring& value);
  static bool DeleteAutorunValue(const std::wstring& name);
  static std::optional<std::wstring> AutorunValue(const std::wstring& name);
  static std::wstring GetCurrentUserName();

  // The "Run" value made to match: written while autorun is on and the task
  // method off, deleted otherwise.
  void ApplyRunValue(bool autorunOn, bool taskOn);
  // Whether the task exists; a scheduler failure is reported (#106) and gives false.
  bool check_exist_autorun_task(const std::wstring& name);
  // Builds the log-on task anew (an old one is replaced). On a failure it is
  // reported (#107), what was made is deleted again, and the result is false.
  bool BuildLogonTask();
  // Deletes the task when it exists; false (reported, #108) when that failed.
  bool RemoveLogonTask();

 private:
  void buildLogonTask();

  std::wstring programPath_;
  std::function<void(const std::wstring&)> show_;
  std::unique_ptr<TTaskScheduler> scheduler_;
  bool available_ = false;
};

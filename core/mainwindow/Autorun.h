// Starting with Windows, by either method: the value "Qorn" under the user's "Run"
// key, or the log-on task "QornAutorunTask" of the Task Scheduler. The program
// never leaves both: the value exists only while autorun is on and the task
// method is off.
//
// The scheduler's service is started (and waited for) on a worker thread from the
// moment this is made. The scheduler itself is activated on the GUI thread, which
// the keys wait for, and activating it takes a good part of a second on a slow
// system: so only once the boxes that offer the task are seen (Activate, when the
// window shows) and the service has answered, never at start. It is the new
// scheduler unless its listing is not implemented (then the old one, for every call
// after). Until then, and when it cannot be activated, the task method is not
// available.
#pragma once
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "services/SchedulerStart.h"
#include "services/TaskScheduler.h"

class ITexts;

class TAutorun {
 public:
  // `show` tells the user of a scheduler failure.
  TAutorun(std::wstring programPath, TTaskSchedulerSystem system, std::function<void(const std::wstring&)> show);
  ~TAutorun();

  // Activates the scheduler now when its service has answered, else as soon as it does.
  void Activate();
  // Whether the scheduler has been activated (or found unavailable).
  bool Ready() const { return ready_; }
  bool SchedulerAvailable() const { return available_; }
  // Called on the GUI thread once Ready() holds (for the boxes that offer the task).
  std::function<void()> OnReady;
  // The file that says a log-on task is still to be removed: kept when the scheduler
  // did not answer as the user switched the task off, so that the next start removes
  // it (Activate at start, see RemovalLeft). Empty: none is kept.
  std::filesystem::path RemovalPendingFile;
  // A removal is left from before: the scheduler is wanted at start to finish it.
  bool RemovalLeft() const;
  // The language the deferred removal is told in (none: English).
  const ITexts* Texts = nullptr;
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
  // Deletes the task when it exists. A scheduler that does not answer leaves the
  // removal for the next start (RemovalPendingFile), and the user is told so; the
  // task counts as switched off either way.
  bool RemoveLogonTask();

 private:
  void buildLogonTask();
  // Deletes the task when it exists; false when the scheduler did not let it.
  bool removeLogonTask();
  void forgetRemoval();
  void activate();

  std::wstring programPath_;
  std::function<void(const std::wstring&)> show_;
  std::function<bool()> userIsAdmin_;
  std::unique_ptr<TTaskScheduler> scheduler_;
  bool serviceRunning_ = false;
  bool serviceAnswered_ = false;
  bool activationWanted_ = false;
  bool ready_ = false;
  bool available_ = false;
  // Last: it goes first, so no answer of the worker reaches a half-destroyed object.
  std::unique_ptr<TSchedulerStart> start_;
};

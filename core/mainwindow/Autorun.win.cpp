#include "core/mainwindow/Autorun.h"

#include <lmcons.h>

#include <fstream>

#include "core/mainwindow/AutorunValue.h"
#include "model/Texts.h"
#include "vcl/DateUtils.h"
#include "vcl/TestSwitches.h"
#include "vcl/Trace.h"

namespace {

// The user's "Run" key, or the key the test harness names instead (QORN_AUTORUN_KEY,
// under HKEY_CURRENT_USER): wine starts what the prefix's "Run" key holds, and a
// test Qorn must not start at the next session of the prefix.
std::wstring UserRunKey() {
  const auto key = TestSwitch(L"QORN_AUTORUN_KEY");
  return key && !key->empty() ? *key : std::wstring(AutorunRunKey);
}

class TRegKey {
 public:
  TRegKey(HKEY root, REGSAM access) {
    const std::wstring path = root == HKEY_CURRENT_USER ? UserRunKey() : std::wstring(AutorunRunKey);
    if (RegCreateKeyExW(root, path.c_str(), 0, nullptr, 0, access, nullptr, &key_, nullptr) != ERROR_SUCCESS)
      key_ = nullptr;
  }
  ~TRegKey() {
    if (key_) RegCloseKey(key_);
  }
  TRegKey(const TRegKey&) = delete;
  TRegKey& operator=(const TRegKey&) = delete;
  HKEY Get() const { return key_; }

 private:
  HKEY key_ = nullptr;
};

}  // namespace

TAutorun::TAutorun(std::wstring programPath, TTaskSchedulerSystem system, std::function<void(const std::wstring&)> show)
    : programPath_(std::move(programPath)), show_(std::move(show)), userIsAdmin_(system.UserIsAdmin) {
  std::function<bool()> startService = std::move(system.StartService);
  // The scheduler asks again whenever it is activated: the worker's answer serves.
  system.StartService = [this] { return serviceRunning_; };
  scheduler_ = std::make_unique<TTaskScheduler>(nullptr, system);
  start_ = std::make_unique<TSchedulerStart>(std::move(startService), [this](bool running) {
    serviceRunning_ = running;
    serviceAnswered_ = true;
    if (activationWanted_) activate();
  });
}

void TAutorun::Activate() {
  activationWanted_ = true;
  if (serviceAnswered_ && !ready_) activate();
}

void TAutorun::activate() {
  try {
    scheduler_->SetActive(true);
    if (scheduler_->IsVersion2()) {
      try {
        scheduler_->Refresh();
      } catch (const EOleSysError& e) {
        if (e.ErrorCode != E_NOTIMPL) throw;
        // The new scheduler is there but cannot list its tasks: the old one serves.
        scheduler_->UseTaskScheduler1Only = true;
        scheduler_->SetActive(true);
      }
    }
    available_ = true;
  } catch (...) {
    TraceCurrentException(L"Task Scheduler not available");
    available_ = false;
  }
  ready_ = true;
  // A task the user switched off while the scheduler did not answer goes now.
  if (RemovalLeft()) {
    if (removeLogonTask()) forgetRemoval();
    else Trace(L"The log-on task is still to be removed");
  }
  if (OnReady) OnReady();
}

TAutorun::~TAutorun() = default;

void TAutorun::RemoveOldAutorunValues() {
  TRegKey key(HKEY_LOCAL_MACHINE, KEY_QUERY_VALUE | KEY_SET_VALUE);
  if (!key.Get()) return;
  RegDeleteValueW(key.Get(), L"Qorn");
  RegDeleteValueW(key.Get(), L"Qorn.exe");
}

bool TAutorun::SetAutorunValue(const std::wstring& name, const std::wstring& value) {
  TRegKey key(HKEY_CURRENT_USER, KEY_SET_VALUE);
  if (!key.Get()) return false;
  return RegSetValueExW(key.Get(), name.c_str(), 0, REG_SZ, reinterpret_cast<const BYTE*>(value.c_str()),
                        static_cast<DWORD>((value.size() + 1) * sizeof(wchar_t))) == ERROR_SUCCESS;
}

bool TAutorun::DeleteAutorunValue(const std::wstring& name) {
  TRegKey key(HKEY_CURRENT_USER, KEY_QUERY_VALUE | KEY_SET_VALUE);
  if (!key.Get()) return false;
  const LSTATUS status = RegDeleteValueW(key.Get(), name.c_str());
  return status == ERROR_SUCCESS || status == ERROR_FILE_NOT_FOUND;
}

std::optional<std::wstring> TAutorun::AutorunValue(const std::wstring& name) {
  TRegKey key(HKEY_CURRENT_USER, KEY_QUERY_VALUE);
  if (!key.Get()) return std::nullopt;
  DWORD type = 0, size = 0;
  if (RegQueryValueExW(key.Get(), name.c_str(), nullptr, &type, nullptr, &size) != ERROR_SUCCESS || type != REG_SZ)
    return std::nullopt;
  std::wstring value(size / sizeof(wchar_t) + 1, L'\0');
  if (RegQueryValueExW(key.Get(), name.c_str(), nullptr, nullptr, reinterpret_cast<BYTE*>(value.data()), &size) !=
      ERROR_SUCCESS)
    return std::nullopt;
  value.resize(wcsnlen(value.c_str(), size / sizeof(wchar_t)));
  return value;
}

std::wstring TAutorun::GetCurrentUserName() {
  wchar_t name[UNLEN + 1] = {};
  DWORD size = UNLEN + 1;
  if (!GetUserNameW(name, &size)) return {};
  return name;
}

void TAutorun::ApplyRunValue(bool autorunOn, bool taskOn) {
  const bool ok = autorunOn && !taskOn ? SetAutorunValue(AutorunValueName, AutorunCommand(programPath_))
                                       : DeleteAutorunValue(AutorunValueName);
  if (!ok) Trace(L"The autorun value could not be changed");
}

bool TAutorun::check_exist_autorun_task(const std::wstring& name) {
  if (!available_) return false;
  try {
    scheduler_->Refresh();
    for (int i = 0; i < scheduler_->Count(); ++i)
      if (scheduler_->Items(i)->Name() == name) return true;
    return false;
  } catch (...) {
    TraceCurrentException(L"Looking for the autorun task");
    if (show_) show_(AutorunSchedulerError(106));
    return false;
  }
}

void TAutorun::buildLogonTask() {
  if (check_exist_autorun_task(AutorunTaskName)) scheduler_->Delete(AutorunTaskName);
  TTaskItem* item = scheduler_->Add(AutorunTaskName);
  item->SetActionIndex(1);
  item->AddAction(0);
  item->SetComment(L"Automatically start Qorn when the user logs on");
  item->SetCreator(L"Quillmora Qorn");
  const bool v2 = scheduler_->IsVersion2();
  // It may start and keep running on batteries, and does not stop when idle ends.
  if (v2)
    item->SetOptions(item->GetOptions() & 0xFF73);
  else
    item->SetFlags(item->GetFlags() & 0xF9FF);
  item->SetApplicationName(programPath_);
  item->SetUnlimitedRunTime();
  const std::wstring user = GetCurrentUserName();
  TTrigger* logon = item->Triggers()->Add(ttLogon);
  if (!logon) throw ETaskError(L"No log-on trigger");
  logon->SetUserId(user);
  logon->SetStartTime(0);
  logon->SetStartDate(Date());
  item->Triggers()->Apply();
  // With the user's own session: a program that shows windows and takes keys.
  if (v2)
    item->SetOptions(item->GetOptions() | 0x1000);
  else
    item->SetFlags(item->GetFlags() | 0x10);
  item->SetAccountInformation(user, L"");
  if (v2 && userIsAdmin_ && userIsAdmin_()) {
    TComPtr<IPrincipal> principal;
    OleCheck(item->Definition()->get_Principal(principal.Put()));
    OleCheck(principal->put_RunLevel(TASK_RUNLEVEL_HIGHEST));
  }
  item->Save();
}

bool TAutorun::BuildLogonTask() {
  if (!available_) {
    if (show_) show_(AutorunSchedulerError(107));
    return false;
  }
  try {
    buildLogonTask();
    // The task is wanted again: a removal left from before would take it at the next start.
    forgetRemoval();
    return true;
  } catch (...) {
    TraceCurrentException(L"Building the autorun task");
  }
  // Half a task would start nothing, or start the program without the box saying so.
  removeLogonTask();
  if (show_) show_(AutorunSchedulerError(107));
  return false;
}

void TAutorun::forgetRemoval() {
  std::error_code ec;
  if (!RemovalPendingFile.empty()) std::filesystem::remove(RemovalPendingFile, ec);
}

bool TAutorun::RemovalLeft() const {
  std::error_code ec;
  return !RemovalPendingFile.empty() && std::filesystem::exists(RemovalPendingFile, ec);
}

bool TAutorun::removeLogonTask() {
  if (!available_) return false;
  try {
    scheduler_->Refresh();
    for (int i = 0; i < scheduler_->Count(); ++i)
      if (scheduler_->Items(i)->Name() == AutorunTaskName) scheduler_->Delete(AutorunTaskName);
    return true;
  } catch (...) {
    TraceCurrentException(L"Deleting the autorun task");
    return false;
  }
}

bool TAutorun::RemoveLogonTask() {
  // Without a scheduler (not activated yet, or one that could not be opened) no task
  // of ours can be removed or can have been built here, and its box cannot be ticked:
  // the call comes from the stored settings being shown again, not from the user.
  if (!available_) return true;
  if (removeLogonTask()) {
    forgetRemoval();
    return true;
  }
  // The user switched it off: the box says so, and the task that would still start
  // the program at log-on goes at the next start the scheduler answers.
  if (!RemovalPendingFile.empty()) std::ofstream(RemovalPendingFile, std::ios::binary | std::ios::trunc);
  static constexpr std::wstring_view fallback =
      L"The Task Scheduler does not answer: the task that starts Qorn at log-on could not be removed now. "
      L"Qorn removes it at its next start.";
  if (show_) show_(Texts ? Texts->GetLngString(L"Str.AutorunTaskRemovedLater", fallback) : std::wstring(fallback));
  return true;
}

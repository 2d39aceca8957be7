// A stand-in for the new task scheduler's service (wine's cannot list tasks, make a
// log-on trigger or set a logon type or run level, so on it the program never takes
// that road). Every object of a task definition writes into one table of
// "Object.Property" -> text, which a registration copies: a test reads back exactly
// what each registered task was made of. A new definition starts with the system's
// defaults. While the service is "stopped", every call that needs it fails as the
// system's does.
#pragma once
#include "vcl/Win.h"

#include <cwchar>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "services/TaskScheduler.h"
#include "services/TaskTriggerInterfaces.h"

using TTaskValues = std::map<std::wstring, std::wstring>;

struct TRecordingTaskService {
  bool running = true;
  // The registered tasks by name: their definition and, under "Registered.", how they were registered.
  std::map<std::wstring, TTaskValues> tasks;
  // "Register NAME" and "Delete NAME", in order.
  std::vector<std::wstring> calls;
};

namespace RecordingTaskServiceParts {

inline const HRESULT ServiceStopped = HRESULT_FROM_WIN32(RPC_S_SERVER_UNAVAILABLE);

inline std::wstring Text(BSTR b) { return b ? std::wstring(b, SysStringLen(b)) : std::wstring(); }

// One COM object answering for I and for the interfaces it extends (More).
template <class I, class... More>
struct TFakeCom : I {
  // After the interface's slots: the table the caller sees is the interface's.
  virtual ~TFakeCom() = default;
  ULONG STDMETHODCALLTYPE AddRef() override { return ++refs; }
  ULONG STDMETHODCALLTYPE Release() override {
    const ULONG left = --refs;
    if (left == 0) delete this;
    return left;
  }
  HRESULT STDMETHODCALLTYPE QueryInterface(REFIID iid, void** out) override {
    if (iid == IID_IUnknown || iid == IID_IDispatch || iid == __uuidof(I) || ((iid == __uuidof(More)) || ...)) {
      *out = static_cast<I*>(this);
      AddRef();
      return S_OK;
    }
    *out = nullptr;
    return E_NOINTERFACE;
  }
  HRESULT STDMETHODCALLTYPE GetTypeInfoCount(UINT*) override { return E_NOTIMPL; }
  HRESULT STDMETHODCALLTYPE GetTypeInfo(UINT, LCID, ITypeInfo**) override { return E_NOTIMPL; }
  HRESULT STDMETHODCALLTYPE GetIDsOfNames(REFIID, LPOLESTR*, UINT, LCID, DISPID*) override { return E_NOTIMPL; }
  HRESULT STDMETHODCALLTYPE Invoke(DISPID, REFIID, LCID, WORD, DISPPARAMS*, VARIANT*, EXCEPINFO*, UINT*) override {
    return E_NOTIMPL;
  }
  ULONG refs = 1;  // the caller's
};

// The part of the definition's table an object writes: its names start with prefix.
struct TValuesOf {
  std::shared_ptr<TTaskValues> values;
  std::wstring prefix;
  std::wstring Read(const std::wstring& name) const {
    const auto found = values->find(prefix + name);
    return found == values->end() ? std::wstring() : found->second;
  }
  void Write(const std::wstring& name, const std::wstring& value) { (*values)[prefix + name] = value; }
  long Number(const std::wstring& name) const { return std::wcstol(Read(name).c_str(), nullptr, 10); }
};

#define QORN_FAKE_TEXT(Name)                               \
  HRESULT STDMETHODCALLTYPE get_##Name(BSTR* v) override { \
    *v = SysAllocString(Read(L"" #Name).c_str());          \
    return S_OK;                                           \
  }                                                        \
  HRESULT STDMETHODCALLTYPE put_##Name(BSTR v) override {  \
    Write(L"" #Name, Text(v));                             \
    return S_OK;                                           \
  }
#define QORN_FAKE_BOOL(Name)                                        \
  HRESULT STDMETHODCALLTYPE get_##Name(VARIANT_BOOL* v) override {  \
    *v = Read(L"" #Name) == L"true" ? VARIANT_TRUE : VARIANT_FALSE; \
    return S_OK;                                                    \
  }                                                                 \
  HRESULT STDMETHODCALLTYPE put_##Name(VARIANT_BOOL v) override {   \
    Write(L"" #Name, v != VARIANT_FALSE ? L"true" : L"false");      \
    return S_OK;                                                    \
  }
#define QORN_FAKE_NUMBER(Name, Type)                         \
  HRESULT STDMETHODCALLTYPE get_##Name(Type* v) override {   \
    *v = static_cast<Type>(Number(L"" #Name));               \
    return S_OK;                                             \
  }                                                          \
  HRESULT STDMETHODCALLTYPE put_##Name(Type v) override {    \
    Write(L"" #Name, std::to_wstring(static_cast<long>(v))); \
    return S_OK;                                             \
  }
// A property the program never uses: a call to it is no part of the task.
#define QORN_FAKE_NONE(Name, Type)                                           \
  HRESULT STDMETHODCALLTYPE get_##Name(Type*) override { return E_NOTIMPL; } \
  HRESULT STDMETHODCALLTYPE put_##Name(Type) override { return E_NOTIMPL; }

struct TFakeIdleSettings final : TFakeCom<IIdleSettings>, TValuesOf {
  explicit TFakeIdleSettings(TValuesOf v) : TValuesOf(std::move(v)) {}
  QORN_FAKE_TEXT(IdleDuration)
  QORN_FAKE_TEXT(WaitTimeout)
  QORN_FAKE_BOOL(StopOnIdleEnd)
  QORN_FAKE_BOOL(RestartOnIdle)
};

struct TFakeSettings final : TFakeCom<ITaskSettings>, TValuesOf {
  explicit TFakeSettings(TValuesOf v) : TValuesOf(std::move(v)) {}
  QORN_FAKE_BOOL(AllowDemandStart)
  QORN_FAKE_TEXT(RestartInterval)
  QORN_FAKE_NUMBER(RestartCount, INT)
  QORN_FAKE_NUMBER(MultipleInstances, TASK_INSTANCES_POLICY)
  QORN_FAKE_BOOL(StopIfGoingOnBatteries)
  QORN_FAKE_BOOL(DisallowStartIfOnBatteries)
  QORN_FAKE_BOOL(AllowHardTerminate)
  QORN_FAKE_BOOL(StartWhenAvailable)
  QORN_FAKE_NONE(XmlText, BSTR)
  QORN_FAKE_BOOL(RunOnlyIfNetworkAvailable)
  QORN_FAKE_TEXT(ExecutionTimeLimit)
  QORN_FAKE_BOOL(Enabled)
  QORN_FAKE_TEXT(DeleteExpiredTaskAfter)
  QORN_FAKE_NUMBER(Priority, INT)
  QORN_FAKE_NUMBER(Compatibility, TASK_COMPATIBILITY)
  QORN_FAKE_BOOL(Hidden)
  HRESULT STDMETHODCALLTYPE get_IdleSettings(IIdleSettings** v) override {
    *v = new TFakeIdleSettings({values, L"Idle."});
    return S_OK;
  }
  HRESULT STDMETHODCALLTYPE put_IdleSettings(IIdleSettings*) override { return E_NOTIMPL; }
  QORN_FAKE_BOOL(RunOnlyIfIdle)
  QORN_FAKE_BOOL(WakeToRun)
  QORN_FAKE_NONE(NetworkSettings, INetworkSettings*)
};

struct TFakePrincipal final : TFakeCom<IPrincipal>, TValuesOf {
  explicit TFakePrincipal(TValuesOf v) : TValuesOf(std::move(v)) {}
  QORN_FAKE_TEXT(Id)
  QORN_FAKE_TEXT(DisplayName)
  QORN_FAKE_TEXT(UserId)
  QORN_FAKE_NUMBER(LogonType, TASK_LOGON_TYPE)
  QORN_FAKE_TEXT(GroupId)
  QORN_FAKE_NUMBER(RunLevel, TASK_RUNLEVEL_TYPE)
};

struct TFakeRegistrationInfo final : TFakeCom<IRegistrationInfo>, TValuesOf {
  explicit TFakeRegistrationInfo(TValuesOf v) : TValuesOf(std::move(v)) {}
  QORN_FAKE_TEXT(Description)
  QORN_FAKE_TEXT(Author)
  QORN_FAKE_TEXT(Version)
  QORN_FAKE_TEXT(Date)
  QORN_FAKE_TEXT(Documentation)
  QORN_FAKE_NONE(XmlText, BSTR)
  QORN_FAKE_TEXT(URI)
  QORN_FAKE_NONE(SecurityDescriptor, VARIANT)
  QORN_FAKE_TEXT(Source)
};

struct TFakeExecAction final : TFakeCom<IExecAction, IAction>, TValuesOf {
  explicit TFakeExecAction(TValuesOf v) : TValuesOf(std::move(v)) {}
  QORN_FAKE_TEXT(Id)
  HRESULT STDMETHODCALLTYPE get_Type(TASK_ACTION_TYPE* v) override {
    *v = static_cast<TASK_ACTION_TYPE>(Number(L"Type"));
    return S_OK;
  }
  QORN_FAKE_TEXT(Path)
  QORN_FAKE_TEXT(Arguments)
  QORN_FAKE_TEXT(WorkingDirectory)
};

struct TFakeActions final : TFakeCom<IActionCollection>, TValuesOf {
  explicit TFakeActions(TValuesOf v) : TValuesOf(std::move(v)) {}
  HRESULT STDMETHODCALLTYPE get_Count(LONG* v) override {
    *v = Number(L"Count");
    return S_OK;
  }
  // 1-based, as the system counts.
  HRESULT STDMETHODCALLTYPE get_Item(LONG index, IAction** v) override {
    if (index < 1 || index > Number(L"Count")) return E_INVALIDARG;
    *v = new TFakeExecAction({values, L"Action" + std::to_wstring(index) + L"."});
    return S_OK;
  }
  HRESULT STDMETHODCALLTYPE get__NewEnum(IUnknown**) override { return E_NOTIMPL; }
  QORN_FAKE_NONE(XmlText, BSTR)
  HRESULT STDMETHODCALLTYPE Create(TASK_ACTION_TYPE type, IAction** v) override {
    if (type != TASK_ACTION_EXEC) return E_INVALIDARG;
    const long index = Number(L"Count") + 1;
    Write(L"Count", std::to_wstring(index));
    auto* action = new TFakeExecAction({values, L"Action" + std::to_wstring(index) + L"."});
    action->Write(L"Type", std::to_wstring(int(type)));
    *v = action;
    return S_OK;
  }
  HRESULT STDMETHODCALLTYPE Remove(VARIANT) override { return E_NOTIMPL; }
  HRESULT STDMETHODCALLTYPE Clear() override { return E_NOTIMPL; }
  QORN_FAKE_TEXT(Context)
};

struct TFakeLogonTrigger final : TFakeCom<ILogonTrigger, ITrigger>, TValuesOf {
  explicit TFakeLogonTrigger(TValuesOf v) : TValuesOf(std::move(v)) {}
  HRESULT STDMETHODCALLTYPE get_Type(TASK_TRIGGER_TYPE2* v) override {
    *v = static_cast<TASK_TRIGGER_TYPE2>(Number(L"Type"));
    return S_OK;
  }
  QORN_FAKE_TEXT(Id)
  QORN_FAKE_NONE(Repetition, IRepetitionPattern*)
  QORN_FAKE_TEXT(ExecutionTimeLimit)
  QORN_FAKE_TEXT(StartBoundary)
  QORN_FAKE_TEXT(EndBoundary)
  QORN_FAKE_BOOL(Enabled)
  QORN_FAKE_TEXT(Delay)
  QORN_FAKE_TEXT(UserId)
};

// Makes log-on triggers only: the one kind the program asks this scheduler for.
struct TFakeTriggers final : TFakeCom<ITriggerCollection>, TValuesOf {
  explicit TFakeTriggers(TValuesOf v) : TValuesOf(std::move(v)) {}
  HRESULT STDMETHODCALLTYPE get_Count(LONG* v) override {
    *v = Number(L"Count");
    return S_OK;
  }
  HRESULT STDMETHODCALLTYPE get_Item(LONG index, ITrigger** v) override {
    if (index < 1 || index > Number(L"Count")) return E_INVALIDARG;
    *v = new TFakeLogonTrigger({values, L"Trigger" + std::to_wstring(index) + L"."});
    return S_OK;
  }
  HRESULT STDMETHODCALLTYPE get__NewEnum(IUnknown**) override { return E_NOTIMPL; }
  HRESULT STDMETHODCALLTYPE Create(TASK_TRIGGER_TYPE2 type, ITrigger** v) override {
    if (type != TASK_TRIGGER_LOGON) return E_NOTIMPL;
    const long index = Number(L"Count") + 1;
    Write(L"Count", std::to_wstring(index));
    auto* trigger = new TFakeLogonTrigger({values, L"Trigger" + std::to_wstring(index) + L"."});
    trigger->Write(L"Type", std::to_wstring(int(type)));
    *v = trigger;
    return S_OK;
  }
  HRESULT STDMETHODCALLTYPE Remove(VARIANT) override { return E_NOTIMPL; }
  HRESULT STDMETHODCALLTYPE Clear() override { return E_NOTIMPL; }
};

struct TFakeDefinition final : TFakeCom<ITaskDefinition> {
  explicit TFakeDefinition(TTaskValues start) : values(std::make_shared<TTaskValues>(std::move(start))) {}
  HRESULT STDMETHODCALLTYPE get_RegistrationInfo(IRegistrationInfo** v) override {
    *v = new TFakeRegistrationInfo({values, L"Info."});
    return S_OK;
  }
  HRESULT STDMETHODCALLTYPE put_RegistrationInfo(IRegistrationInfo*) override { return E_NOTIMPL; }
  HRESULT STDMETHODCALLTYPE get_Triggers(ITriggerCollection** v) override {
    *v = new TFakeTriggers({values, L"Triggers."});
    return S_OK;
  }
  HRESULT STDMETHODCALLTYPE put_Triggers(ITriggerCollection*) override { return E_NOTIMPL; }
  HRESULT STDMETHODCALLTYPE get_Settings(ITaskSettings** v) override {
    *v = new TFakeSettings({values, L"Settings."});
    return S_OK;
  }
  HRESULT STDMETHODCALLTYPE put_Settings(ITaskSettings*) override { return E_NOTIMPL; }
  QORN_FAKE_NONE(Data, BSTR)
  HRESULT STDMETHODCALLTYPE get_Principal(IPrincipal** v) override {
    *v = new TFakePrincipal({values, L"Principal."});
    return S_OK;
  }
  HRESULT STDMETHODCALLTYPE put_Principal(IPrincipal*) override { return E_NOTIMPL; }
  HRESULT STDMETHODCALLTYPE get_Actions(IActionCollection** v) override {
    *v = new TFakeActions({values, L"Actions."});
    return S_OK;
  }
  HRESULT STDMETHODCALLTYPE put_Actions(IActionCollection*) override { return E_NOTIMPL; }
  QORN_FAKE_NONE(XmlText, BSTR)
  std::shared_ptr<TTaskValues> values;
};

// What a new definition holds before the program changes it, as the system makes it.
inline TTaskValues NewDefinitionValues() {
  return {
      {L"Settings.AllowDemandStart", L"true"},
      {L"Settings.AllowHardTerminate", L"true"},
      {L"Settings.DisallowStartIfOnBatteries", L"true"},
      {L"Settings.StopIfGoingOnBatteries", L"true"},
      {L"Settings.Enabled", L"true"},
      {L"Settings.Hidden", L"false"},
      {L"Settings.StartWhenAvailable", L"false"},
      {L"Settings.RunOnlyIfNetworkAvailable", L"false"},
      {L"Settings.RunOnlyIfIdle", L"false"},
      {L"Settings.WakeToRun", L"false"},
      {L"Settings.ExecutionTimeLimit", L"PT72H"},
      {L"Idle.StopOnIdleEnd", L"true"},
      {L"Idle.RestartOnIdle", L"false"},
  };
}

struct TFakeRegisteredTask final : TFakeCom<IRegisteredTask> {
  TFakeRegisteredTask(std::wstring name, TTaskValues values) : name(std::move(name)), values(std::move(values)) {}
  HRESULT STDMETHODCALLTYPE get_Name(BSTR* v) override {
    *v = SysAllocString(name.c_str());
    return S_OK;
  }
  HRESULT STDMETHODCALLTYPE get_Path(BSTR* v) override {
    *v = SysAllocString((L"\\" + name).c_str());
    return S_OK;
  }
  HRESULT STDMETHODCALLTYPE get_State(TASK_STATE*) override { return E_NOTIMPL; }
  QORN_FAKE_NONE(Enabled, VARIANT_BOOL)
  HRESULT STDMETHODCALLTYPE Run(VARIANT, IRunningTask**) override { return E_NOTIMPL; }
  HRESULT STDMETHODCALLTYPE RunEx(VARIANT, LONG, LONG, BSTR, IRunningTask**) override { return E_NOTIMPL; }
  HRESULT STDMETHODCALLTYPE GetInstances(LONG, IRunningTaskCollection**) override { return E_NOTIMPL; }
  HRESULT STDMETHODCALLTYPE get_LastRunTime(DATE*) override { return E_NOTIMPL; }
  HRESULT STDMETHODCALLTYPE get_LastTaskResult(LONG*) override { return E_NOTIMPL; }
  HRESULT STDMETHODCALLTYPE get_NumberOfMissedRuns(LONG*) override { return E_NOTIMPL; }
  HRESULT STDMETHODCALLTYPE get_NextRunTime(DATE*) override { return E_NOTIMPL; }
  HRESULT STDMETHODCALLTYPE get_Definition(ITaskDefinition** v) override {
    *v = new TFakeDefinition(values);
    return S_OK;
  }
  HRESULT STDMETHODCALLTYPE get_Xml(BSTR*) override { return E_NOTIMPL; }
  HRESULT STDMETHODCALLTYPE GetSecurityDescriptor(LONG, BSTR*) override { return E_NOTIMPL; }
  HRESULT STDMETHODCALLTYPE SetSecurityDescriptor(BSTR, LONG) override { return E_NOTIMPL; }
  HRESULT STDMETHODCALLTYPE Stop(LONG) override { return E_NOTIMPL; }
  HRESULT STDMETHODCALLTYPE GetRunTimes(const LPSYSTEMTIME, const LPSYSTEMTIME, DWORD*, LPSYSTEMTIME*) override {
    return E_NOTIMPL;
  }
  std::wstring name;
  TTaskValues values;
};

// The tasks as they were when the listing was asked for.
struct TFakeTaskListing final : TFakeCom<IRegisteredTaskCollection> {
  explicit TFakeTaskListing(std::map<std::wstring, TTaskValues> tasks) : tasks(std::move(tasks)) {}
  HRESULT STDMETHODCALLTYPE get_Count(LONG* v) override {
    *v = static_cast<LONG>(tasks.size());
    return S_OK;
  }
  HRESULT STDMETHODCALLTYPE get_Item(VARIANT index, IRegisteredTask** v) override {
    if (index.vt != VT_I4 || index.lVal < 1 || index.lVal > static_cast<LONG>(tasks.size())) return E_INVALIDARG;
    const auto& task = *std::next(tasks.begin(), index.lVal - 1);
    *v = new TFakeRegisteredTask(task.first, task.second);
    return S_OK;
  }
  HRESULT STDMETHODCALLTYPE get__NewEnum(IUnknown**) override { return E_NOTIMPL; }
  std::map<std::wstring, TTaskValues> tasks;
};

inline std::wstring VariantText(const VARIANT& v) { return v.vt == VT_BSTR ? Text(v.bstrVal) : std::wstring(); }

// The root folder, the only one the program uses.
struct TFakeRootFolder final : TFakeCom<ITaskFolder> {
  explicit TFakeRootFolder(std::shared_ptr<TRecordingTaskService> service) : service(std::move(service)) {}
  HRESULT STDMETHODCALLTYPE get_Name(BSTR* v) override {
    *v = SysAllocString(L"\\");
    return S_OK;
  }
  HRESULT STDMETHODCALLTYPE get_Path(BSTR* v) override { return get_Name(v); }
  HRESULT STDMETHODCALLTYPE GetFolder(BSTR, ITaskFolder**) override { return E_NOTIMPL; }
  HRESULT STDMETHODCALLTYPE GetFolders(LONG, ITaskFolderCollection**) override { return E_NOTIMPL; }
  HRESULT STDMETHODCALLTYPE CreateFolder(BSTR, VARIANT, ITaskFolder**) override { return E_NOTIMPL; }
  HRESULT STDMETHODCALLTYPE DeleteFolder(BSTR, LONG) override { return E_NOTIMPL; }
  HRESULT STDMETHODCALLTYPE GetTask(BSTR, IRegisteredTask**) override { return E_NOTIMPL; }
  HRESULT STDMETHODCALLTYPE GetTasks(LONG, IRegisteredTaskCollection** v) override {
    if (!service->running) return ServiceStopped;
    *v = new TFakeTaskListing(service->tasks);
    return S_OK;
  }
  HRESULT STDMETHODCALLTYPE DeleteTask(BSTR name, LONG) override {
    if (!service->running) return ServiceStopped;
    service->calls.push_back(L"Delete " + Text(name));
    return service->tasks.erase(Text(name)) ? S_OK : HRESULT_FROM_WIN32(ERROR_FILE_NOT_FOUND);
  }
  HRESULT STDMETHODCALLTYPE RegisterTask(BSTR, BSTR, LONG, VARIANT, VARIANT, TASK_LOGON_TYPE, VARIANT,
                                         IRegisteredTask**) override {
    return E_NOTIMPL;
  }
  HRESULT STDMETHODCALLTYPE RegisterTaskDefinition(BSTR path, ITaskDefinition* definition, LONG flags, VARIANT user,
                                                   VARIANT password, TASK_LOGON_TYPE logon, VARIANT,
                                                   IRegisteredTask** v) override {
    if (!service->running) return ServiceStopped;
    // Every definition here is one of ours.
    TTaskValues values = *static_cast<TFakeDefinition*>(definition)->values;
    values[L"Registered.Flags"] = std::to_wstring(flags);
    values[L"Registered.User"] = VariantText(user);
    values[L"Registered.Password"] = VariantText(password);
    values[L"Registered.LogonType"] = std::to_wstring(int(logon));
    const std::wstring name = Text(path);
    service->calls.push_back(L"Register " + name);
    service->tasks[name] = values;
    if (v) *v = new TFakeRegisteredTask(name, values);
    return S_OK;
  }
  HRESULT STDMETHODCALLTYPE GetSecurityDescriptor(LONG, BSTR*) override { return E_NOTIMPL; }
  HRESULT STDMETHODCALLTYPE SetSecurityDescriptor(BSTR, LONG) override { return E_NOTIMPL; }
  std::shared_ptr<TRecordingTaskService> service;
};

struct TFakeTaskService final : TFakeCom<ITaskService> {
  explicit TFakeTaskService(std::shared_ptr<TRecordingTaskService> service) : service(std::move(service)) {}
  HRESULT STDMETHODCALLTYPE GetFolder(BSTR path, ITaskFolder** v) override {
    if (!service->running) return ServiceStopped;
    const std::wstring name = Text(path);
    if (!name.empty() && name != L"\\") return HRESULT_FROM_WIN32(ERROR_FILE_NOT_FOUND);
    *v = new TFakeRootFolder(service);
    return S_OK;
  }
  HRESULT STDMETHODCALLTYPE GetRunningTasks(LONG, IRunningTaskCollection**) override { return E_NOTIMPL; }
  HRESULT STDMETHODCALLTYPE NewTask(DWORD, ITaskDefinition** v) override {
    *v = new TFakeDefinition(NewDefinitionValues());
    return S_OK;
  }
  HRESULT STDMETHODCALLTYPE Connect(VARIANT, VARIANT, VARIANT, VARIANT) override {
    return service->running ? S_OK : ServiceStopped;
  }
  HRESULT STDMETHODCALLTYPE get_Connected(VARIANT_BOOL*) override { return E_NOTIMPL; }
  HRESULT STDMETHODCALLTYPE get_TargetServer(BSTR*) override { return E_NOTIMPL; }
  HRESULT STDMETHODCALLTYPE get_ConnectedUser(BSTR*) override { return E_NOTIMPL; }
  HRESULT STDMETHODCALLTYPE get_ConnectedDomain(BSTR*) override { return E_NOTIMPL; }
  HRESULT STDMETHODCALLTYPE get_HighestVersion(DWORD*) override { return E_NOTIMPL; }
  std::shared_ptr<TRecordingTaskService> service;
};

#undef QORN_FAKE_TEXT
#undef QORN_FAKE_BOOL
#undef QORN_FAKE_NUMBER
#undef QORN_FAKE_NONE

}  // namespace RecordingTaskServiceParts

// A system with the new scheduler only, served by `service`; its service starts
// when `service` runs, and the user is an administrator as `admin` says.
inline TTaskSchedulerSystem RecordingTaskSchedulerSystem(std::shared_ptr<TRecordingTaskService> service, bool admin) {
  TTaskSchedulerSystem system;
  system.HasVersion2 = true;
  system.StartService = [service] { return service->running; };
  system.CreateTaskService = [service] {
    return TComPtr<ITaskService>(new RecordingTaskServiceParts::TFakeTaskService(service));
  };
  system.CreateTaskScheduler1 = []() -> TComPtr<ITaskScheduler> { throw EOleSysError(L"No old scheduler", E_NOTIMPL); };
  system.UserIsAdmin = [admin] { return admin; };
  return system;
}

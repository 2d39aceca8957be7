// Starting with Windows, against the prefix's registry and its real Task Scheduler
// service: the quoted "Run" value written and deleted as the two settings say, the
// values of older versions under the machine-wide key removed, the log-on task
// built (and built anew over an old one) and removed, and a scheduler that cannot
// be used reported without a task or a box that says otherwise; the service is
// started off the GUI thread, which goes on answering meanwhile. The new scheduler,
// which wine's cannot serve (it lists no tasks), is a recording stand-in: the task
// definition built there, and a service that stops under a running program.
// ctest-lock: task-scheduler
#include <gtest/gtest.h>

#include "vcl/Win.h"

#include <string>
#include <vector>

#include "core/mainwindow/Autorun.h"
#include "core/mainwindow/AutorunValue.h"
#include "core/mainwindow/tests/RecordingTaskService.h"
#include "testing/PumpApplication.h"
#include "testing/TempDir.h"
#include "vcl/ComObj.h"
#include "vcl/DateUtils.h"
#include "vcl/ScopeGuards.h"

namespace {

// A path that starts nothing, should a failed run leave the value behind.
const std::wstring ProgramPath = L"C:\\Program Files\\Qorn test\\missing\\Qorn.exe";

std::optional<std::wstring> MachineValue(const wchar_t* name) {
  HKEY key = nullptr;
  if (RegOpenKeyExW(HKEY_LOCAL_MACHINE, AutorunRunKey, 0, KEY_QUERY_VALUE, &key) != ERROR_SUCCESS) return std::nullopt;
  wchar_t text[512] = {};
  DWORD size = sizeof text;
  const bool found = RegQueryValueExW(key, name, nullptr, nullptr, reinterpret_cast<BYTE*>(text), &size) == ERROR_SUCCESS;
  RegCloseKey(key);
  return found ? std::optional<std::wstring>(text) : std::nullopt;
}
void SetMachineValue(const wchar_t* name, const std::wstring& value) {
  HKEY key = nullptr;
  ASSERT_EQ(RegCreateKeyExW(HKEY_LOCAL_MACHINE, AutorunRunKey, 0, nullptr, 0, KEY_SET_VALUE, nullptr, &key, nullptr),
            ERROR_SUCCESS);
  RegSetValueExW(key, name, 0, REG_SZ, reinterpret_cast<const BYTE*>(value.c_str()),
                 static_cast<DWORD>((value.size() + 1) * sizeof(wchar_t)));
  RegCloseKey(key);
}

TTaskSchedulerSystem QuickSystem() {
  TTaskSchedulerSystem system = SystemTaskScheduler();
  system.StartService = [] { return StartSchedulerService(L"Schedule", 2000); };
  return system;
}

// The scheduler is activated once its service's start has been answered.
TAutorun& Ready(TAutorun& autorun) {
  autorun.Activate();
  if (!PumpUntil([&] { return autorun.Ready(); }, std::chrono::seconds(40))) ADD_FAILURE() << "never ready";
  return autorun;
}

struct Autorun : ::testing::Test {
  TOleInitialization ole;
  std::vector<std::wstring> shown;
  void SetUp() override {
    // This test works on the real "Run" key; the harness points other tests elsewhere.
    SetEnvironmentVariableW(L"QORN_AUTORUN_KEY", nullptr);
  }
  void TearDown() override {
    TAutorun::DeleteAutorunValue(AutorunValueName);
    TAutorun cleanup(ProgramPath, QuickSystem(), {});
    Ready(cleanup).RemoveLogonTask();
  }
  std::function<void(const std::wstring&)> Recorder() {
    return [this](const std::wstring& text) { shown.push_back(text); };
  }
};

TEST_F(Autorun, TheRunValueIsQuotedAndExistsOnlyWithAutorunOnAndTheTaskOff) {
  TAutorun autorun(ProgramPath, QuickSystem(), Recorder());
  Ready(autorun);
  autorun.ApplyRunValue(true, false);
  EXPECT_EQ(TAutorun::AutorunValue(L"Qorn"), L"\"" + ProgramPath + L"\"");
  autorun.ApplyRunValue(true, true);
  EXPECT_EQ(TAutorun::AutorunValue(L"Qorn"), std::nullopt);
  autorun.ApplyRunValue(true, false);
  autorun.ApplyRunValue(false, false);
  EXPECT_EQ(TAutorun::AutorunValue(L"Qorn"), std::nullopt);
  // Deleting what is not there is no failure.
  EXPECT_TRUE(TAutorun::DeleteAutorunValue(L"Qorn"));
  EXPECT_TRUE(shown.empty());
}

TEST_F(Autorun, ValuesOfOlderVersionsLeaveTheMachineWideKey) {
  SetMachineValue(L"Qorn", L"C:\\old\\Qorn.exe");
  SetMachineValue(L"Qorn.exe", L"C:\\old\\Qorn.exe");
  SetMachineValue(L"QornTestNeighbour", L"C:\\other.exe");
  TAutorun::RemoveOldAutorunValues();
  EXPECT_EQ(MachineValue(L"Qorn"), std::nullopt);
  EXPECT_EQ(MachineValue(L"Qorn.exe"), std::nullopt);
  EXPECT_EQ(MachineValue(L"QornTestNeighbour"), L"C:\\other.exe");
  HKEY key = nullptr;
  RegOpenKeyExW(HKEY_LOCAL_MACHINE, AutorunRunKey, 0, KEY_SET_VALUE, &key);
  RegDeleteValueW(key, L"QornTestNeighbour");
  RegCloseKey(key);
}

TEST_F(Autorun, TheLogonTaskIsBuiltForThisUserAndReplacedAndRemoved) {
  TAutorun autorun(ProgramPath, QuickSystem(), Recorder());
  Ready(autorun);
  ASSERT_TRUE(autorun.SchedulerAvailable());
  ASSERT_TRUE(autorun.BuildLogonTask());
  ASSERT_TRUE(autorun.BuildLogonTask()) << "an old task is replaced";
  EXPECT_TRUE(shown.empty()) << (shown.empty() ? L"" : shown[0]);

  TTaskScheduler& scheduler = autorun.Scheduler();
  scheduler.Refresh();
  std::vector<TTaskItem*> found;
  for (int i = 0; i < scheduler.Count(); ++i)
    if (scheduler.Items(i)->Name() == AutorunTaskName) found.push_back(scheduler.Items(i));
  ASSERT_EQ(found.size(), 1u);
  TTaskItem& task = *found[0];
  // Wine's new scheduler answers its listing with "not implemented": the old one
  // took over at activation and holds the task.
  EXPECT_FALSE(scheduler.IsVersion2());
  if (!scheduler.IsVersion2()) {
    EXPECT_EQ(task.GetFlags() & 0x10, 0x10) << "runs only while the user is logged on";
    EXPECT_EQ(task.GetFlags() & 0x600, 0) << "not held back by batteries";
    LPWSTR text = nullptr;
    ASSERT_EQ(task.Task1()->GetApplicationName(&text), S_OK);
    EXPECT_STREQ(text, ProgramPath.c_str());
    CoTaskMemFree(text);
    TComPtr<ITaskTrigger> trigger;
    ASSERT_EQ(task.Task1()->GetTrigger(0, trigger.Put()), S_OK);
    TASK_TRIGGER record{};
    record.cbTriggerSize = sizeof record;
    ASSERT_EQ(trigger->GetTrigger(&record), S_OK);
    EXPECT_EQ(record.TriggerType, TASK_EVENT_TRIGGER_AT_LOGON);
    LPWSTR account = nullptr;
    if (task.Task1()->GetAccountInformation(&account) == S_OK) {
      EXPECT_STREQ(account, TAutorun::GetCurrentUserName().c_str());
      CoTaskMemFree(account);
    }
  } else {
    TComPtr<IActionCollection> actions;
    ASSERT_EQ(task.Definition()->get_Actions(actions.Put()), S_OK);
    LONG count = 0;
    actions->get_Count(&count);
    EXPECT_EQ(count, 1);
  }

  EXPECT_TRUE(autorun.RemoveLogonTask());
  EXPECT_FALSE(autorun.check_exist_autorun_task(AutorunTaskName));
  EXPECT_TRUE(shown.empty());
}

TEST_F(Autorun, ASchedulerThatCannotBeOpenedIsReportedAndBuildsNothing) {
  TTaskSchedulerSystem none = SystemTaskScheduler();
  none.StartService = [] { return false; };
  TAutorun autorun(ProgramPath, none, Recorder());
  Ready(autorun);
  EXPECT_FALSE(autorun.SchedulerAvailable());
  EXPECT_FALSE(autorun.check_exist_autorun_task(AutorunTaskName));
  EXPECT_FALSE(autorun.BuildLogonTask());
  ASSERT_EQ(shown.size(), 1u);
  EXPECT_EQ(shown[0], L"Error #107: Scheduler service is not running or can't be opened.\n\rPlease, use normal autorun method.");
  // Nothing was made by the real scheduler either.
  TAutorun real(ProgramPath, QuickSystem(), {});
  Ready(real);
  EXPECT_FALSE(real.check_exist_autorun_task(AutorunTaskName));
}

TEST_F(Autorun, TheServiceStartsOffTheGuiThreadWhichGoesOnAnswering) {
  const DWORD guiThread = GetCurrentThreadId();
  const TUniqueHandle release(CreateEventW(nullptr, TRUE, FALSE, nullptr));
  std::atomic<DWORD> startedOn{0};
  TTaskSchedulerSystem slow = QuickSystem();
  // A service that takes its time to come up; on the GUI thread this would hold it the 20 s.
  slow.StartService = [&] {
    startedOn = GetCurrentThreadId();
    WaitForSingleObject(release.get(), 20000);
    return StartSchedulerService(L"Schedule", 2000);
  };
  int readyCalls = 0;
  TAutorun autorun(ProgramPath, slow, Recorder());
  autorun.OnReady = [&] { ++readyCalls; };
  ASSERT_TRUE(PumpUntil([&] { return startedOn != 0; }));
  EXPECT_NE(startedOn, guiThread);
  EXPECT_FALSE(autorun.Ready());
  EXPECT_FALSE(autorun.SchedulerAvailable()) << "not before the service runs";

  SetEvent(release.get());
  Ready(autorun);
  EXPECT_TRUE(autorun.SchedulerAvailable());
  EXPECT_EQ(readyCalls, 1);
  EXPECT_FALSE(autorun.check_exist_autorun_task(AutorunTaskName));
  EXPECT_TRUE(shown.empty());
}

TEST_F(Autorun, AnAutorunGoneBeforeItsServiceAnsweredHearsNothing) {
  const TUniqueHandle release(CreateEventW(nullptr, TRUE, FALSE, nullptr));
  std::atomic<HANDLE> worker{nullptr};
  TTaskSchedulerSystem slow = QuickSystem();
  slow.StartService = [&] {
    worker = OpenThread(SYNCHRONIZE, FALSE, GetCurrentThreadId());
    WaitForSingleObject(release.get(), 20000);
    return true;
  };
  bool called = false;
  {
    TAutorun autorun(ProgramPath, slow, Recorder());
    autorun.OnReady = [&] { called = true; };
    autorun.Activate();
    ASSERT_TRUE(PumpUntil([&] { return worker.load() != nullptr; }));
  }
  const TUniqueHandle thread(worker.load());
  SetEvent(release.get());
  // The worker ends once the GUI thread has taken its answer.
  ASSERT_TRUE(PumpUntil([&] { return WaitForSingleObject(thread.get(), 0) == WAIT_OBJECT_0; }, std::chrono::seconds(20)));
  EXPECT_FALSE(called);
  EXPECT_TRUE(shown.empty());
}

TEST_F(Autorun, TheSchedulerWaitsUntilItsBoxesAreSeen) {
  // Activating the scheduler holds the GUI thread, which the keys wait for: not
  // when the service answers at start, only once the window asks for it.
  std::atomic<HANDLE> worker{nullptr};
  TTaskSchedulerSystem quick = QuickSystem();
  quick.StartService = [&, start = quick.StartService] {
    worker = OpenThread(SYNCHRONIZE, FALSE, GetCurrentThreadId());
    return start();
  };
  int readyCalls = 0;
  TAutorun autorun(ProgramPath, quick, Recorder());
  autorun.OnReady = [&] { ++readyCalls; };
  ASSERT_TRUE(PumpUntil([&] { return worker.load() != nullptr; }));
  const TUniqueHandle thread(worker.load());
  // The worker ends once the GUI thread has taken its answer.
  ASSERT_TRUE(PumpUntil([&] { return WaitForSingleObject(thread.get(), 0) == WAIT_OBJECT_0; }, std::chrono::seconds(40)));
  EXPECT_FALSE(autorun.Ready());
  EXPECT_EQ(readyCalls, 0);

  autorun.Activate();
  EXPECT_TRUE(autorun.Ready()) << "the service had answered: activated at once";
  EXPECT_TRUE(autorun.SchedulerAvailable());
  EXPECT_EQ(readyCalls, 1);
  autorun.Activate();
  EXPECT_EQ(readyCalls, 1) << "activated once";
}

struct AutorunOnTheNewScheduler : ::testing::Test {
  TOleInitialization ole;
  std::shared_ptr<TRecordingTaskService> service = std::make_shared<TRecordingTaskService>();
  std::vector<std::wstring> shown;
  std::unique_ptr<TAutorun> Open(bool admin) {
    auto autorun = std::make_unique<TAutorun>(ProgramPath, RecordingTaskSchedulerSystem(service, admin),
                                              [this](const std::wstring& text) { shown.push_back(text); });
    Ready(*autorun);
    EXPECT_TRUE(autorun->SchedulerAvailable());
    EXPECT_TRUE(autorun->Scheduler().IsVersion2()) << "its listing works: no fall-back to the old scheduler";
    return autorun;
  }
};

std::wstring MidnightOf(TDateTime day) {
  int year, month, date;
  DecodeDate(day, year, month, date);
  wchar_t text[32];
  swprintf(text, 32, L"%04d-%02d-%02dT00:00:00", year, month, date);
  return text;
}

const std::wstring Error106 =
    L"Error #106: Scheduler service is not running or can't be opened.\n\rPlease, use normal autorun method.";
const std::wstring Error107 =
    L"Error #107: Scheduler service is not running or can't be opened.\n\rPlease, use normal autorun method.";

TEST_F(AutorunOnTheNewScheduler, TheLogonTaskStartsOnBatteriesUnboundedForThisUserAndHighestForAnAdministrator) {
  const std::wstring user = TAutorun::GetCurrentUserName();
  ASSERT_FALSE(user.empty());
  for (const bool admin : {true, false}) {
    SCOPED_TRACE(admin ? "administrator" : "plain user");
    service->tasks.clear();
    auto autorun = Open(admin);
    const TDateTime dayBefore = Date();
    ASSERT_TRUE(autorun->BuildLogonTask());
    const TDateTime dayAfter = Date();
    EXPECT_TRUE(shown.empty());
    ASSERT_EQ(service->tasks.count(AutorunTaskName), 1u);
    TTaskValues task = service->tasks[AutorunTaskName];
    // Built just before or just after midnight.
    const std::wstring start = task[L"Trigger1.StartBoundary"];
    EXPECT_TRUE(start == MidnightOf(dayBefore) || start == MidnightOf(dayAfter)) << start;
    task.erase(L"Trigger1.StartBoundary");
    TTaskValues expected = {
        // May start and go on running on batteries, and does not stop when the idle time ends...
        {L"Settings.DisallowStartIfOnBatteries", L"false"},
        {L"Settings.StopIfGoingOnBatteries", L"false"},
        {L"Idle.StopOnIdleEnd", L"false"},
        // ... while the system's other defaults stay.
        {L"Settings.AllowDemandStart", L"true"},
        {L"Settings.AllowHardTerminate", L"true"},
        {L"Settings.Enabled", L"true"},
        {L"Settings.Hidden", L"false"},
        {L"Settings.RunOnlyIfNetworkAvailable", L"false"},
        {L"Settings.RunOnlyIfIdle", L"false"},
        {L"Settings.WakeToRun", L"false"},
        {L"Idle.RestartOnIdle", L"false"},
        // A log-on missed while the machine was off still starts it.
        {L"Settings.StartWhenAvailable", L"true"},
        {L"Settings.ExecutionTimeLimit", L"P7777D"},
        {L"Info.Description", L"Automatically start Qorn when the user logs on"},
        {L"Info.Author", L"Quillmora Qorn"},
        {L"Actions.Count", L"1"},
        {L"Action1.Type", std::to_wstring(TASK_ACTION_EXEC)},
        {L"Action1.Path", ProgramPath},
        {L"Triggers.Count", L"1"},
        {L"Trigger1.Type", std::to_wstring(TASK_TRIGGER_LOGON)},
        {L"Trigger1.UserId", user},
        // In the user's own session, without a password.
        {L"Principal.UserId", user},
        {L"Principal.LogonType", std::to_wstring(TASK_LOGON_INTERACTIVE_TOKEN)},
        {L"Registered.Flags", std::to_wstring(TASK_CREATE_OR_UPDATE)},
        {L"Registered.LogonType", std::to_wstring(TASK_LOGON_INTERACTIVE_TOKEN)},
        {L"Registered.User", L""},
        {L"Registered.Password", L""},
    };
    if (admin) expected[L"Principal.RunLevel"] = std::to_wstring(TASK_RUNLEVEL_HIGHEST);
    EXPECT_EQ(task, expected);
  }
}

TEST_F(AutorunOnTheNewScheduler, AnOldTaskIsDeletedBeforeTheNewOneAndRemovingDeletesIt) {
  auto autorun = Open(true);
  ASSERT_TRUE(autorun->BuildLogonTask());
  service->tasks[AutorunTaskName][L"Action1.Path"] = L"C:\\old\\Qorn.exe";
  service->calls.clear();
  ASSERT_TRUE(autorun->BuildLogonTask());
  ASSERT_FALSE(service->calls.empty());
  EXPECT_EQ(service->calls.front(), std::wstring(L"Delete ") + AutorunTaskName);
  EXPECT_EQ(service->tasks[AutorunTaskName][L"Action1.Path"], ProgramPath);
  EXPECT_TRUE(autorun->check_exist_autorun_task(AutorunTaskName));

  EXPECT_TRUE(autorun->RemoveLogonTask());
  EXPECT_EQ(service->calls.back(), std::wstring(L"Delete ") + AutorunTaskName);
  EXPECT_TRUE(service->tasks.empty());
  EXPECT_FALSE(autorun->check_exist_autorun_task(AutorunTaskName));
  EXPECT_TRUE(shown.empty());
}

TEST_F(AutorunOnTheNewScheduler, AServiceStoppedSinceStartGives106Then107AndOnceStartedAgainTheTaskIsBuilt) {
  auto autorun = Open(true);
  service->running = false;
  EXPECT_FALSE(autorun->BuildLogonTask());
  EXPECT_EQ(shown, (std::vector<std::wstring>{Error106, Error107}));
  EXPECT_TRUE(service->tasks.empty());

  shown.clear();
  service->running = true;
  EXPECT_TRUE(autorun->BuildLogonTask());
  EXPECT_TRUE(shown.empty());
  EXPECT_EQ(service->tasks.count(AutorunTaskName), 1u);
}

}  // namespace

namespace {

// The scheduler stops before the user switches the task off: the box stays off, the
// user hears the task goes at the next start, and the next start removes it.
TEST_F(AutorunOnTheNewScheduler, ATaskSwitchedOffWhileTheSchedulerIsDownGoesAtTheNextStart) {
  qorn::testing::TempDir settings{"autorun"};
  const std::filesystem::path pending = settings / "autorun-task.remove";
  {
    auto autorun = Open(false);
    autorun->RemovalPendingFile = pending;
    ASSERT_TRUE(autorun->BuildLogonTask());
    service->running = false;
    EXPECT_TRUE(autorun->RemoveLogonTask()) << "the box stays off, as the user asked";
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(shown[0], L"The Task Scheduler does not answer: the task that starts Qorn at log-on could not be "
                        L"removed now. Qorn removes it at its next start.");
    EXPECT_EQ(service->tasks.count(AutorunTaskName), 1u) << "the stopped scheduler let nothing go";
  }
  shown.clear();
  service->running = true;
  TAutorun next(ProgramPath, RecordingTaskSchedulerSystem(service, false),
                [this](const std::wstring& text) { shown.push_back(text); });
  next.RemovalPendingFile = pending;
  ASSERT_TRUE(next.RemovalLeft());
  next.Activate();
  ASSERT_TRUE(PumpUntil([&] { return next.Ready(); }, std::chrono::seconds(40)));
  EXPECT_TRUE(service->tasks.empty()) << "the next start removed it";
  EXPECT_FALSE(next.RemovalLeft());
  EXPECT_TRUE(shown.empty()) << "without a word";
}


// The settings shown again (a language change, an import) set the task's box as stored,
// before the scheduler is activated: nothing is to be removed, and nobody is told.
TEST_F(AutorunOnTheNewScheduler, ABoxSetOffBeforeTheSchedulerIsActivatedLeavesNothingToRemove) {
  qorn::testing::TempDir settings{"autorun"};
  TAutorun autorun(ProgramPath, RecordingTaskSchedulerSystem(service, false),
                   [this](const std::wstring& text) { shown.push_back(text); });
  autorun.RemovalPendingFile = settings / "autorun-task.remove";
  EXPECT_TRUE(autorun.RemoveLogonTask());
  EXPECT_TRUE(shown.empty());
  EXPECT_FALSE(autorun.RemovalLeft());
}

// Switched on again before the next start: the task built then is the one wanted.
TEST_F(AutorunOnTheNewScheduler, ATaskSwitchedOnAgainIsNoLongerToBeRemoved) {
  qorn::testing::TempDir settings{"autorun"};
  const std::filesystem::path pending = settings / "autorun-task.remove";
  {
    auto autorun = Open(false);
    autorun->RemovalPendingFile = pending;
    ASSERT_TRUE(autorun->BuildLogonTask());
    service->running = false;
    autorun->RemoveLogonTask();
    ASSERT_TRUE(autorun->RemovalLeft());
    service->running = true;
    ASSERT_TRUE(autorun->BuildLogonTask());
    EXPECT_FALSE(autorun->RemovalLeft());
  }
  TAutorun next(ProgramPath, RecordingTaskSchedulerSystem(service, false), {});
  next.RemovalPendingFile = pending;
  Ready(next);
  EXPECT_EQ(service->tasks.count(AutorunTaskName), 1u);
}

}  // namespace

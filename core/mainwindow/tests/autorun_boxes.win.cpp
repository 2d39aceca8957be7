// The two autorun boxes of the main window's program page, over a settings folder
// of its own and the prefix's Task Scheduler: the "Run" value (under the key the
// test harness gives this process) follows "start with Windows", the alternative
// method builds the log-on task and takes the value away, and unchecking "start
// with Windows" removes the task and disables the alternative.
// ctest-lock: main-window
// ctest-lock: task-scheduler
#include <gtest/gtest.h>

#include "vcl/Win.h"

#include <filesystem>
#include <string>

#include "controls/visual/TFlatCheckBoxUnit.h"
#include "core/mainwindow/AutorunValue.h"
#include "core/mainwindow/MainWindow.h"
#include "core/program/QornProgram.h"
#include "core/settings/SettingsFolder.h"
#include "testing/PumpApplication.h"
#include "testing/RecordedMessages.h"
#include "core/program/tests/FirstRunAnswers.h"
#include "testing/TempDir.h"

namespace {
using namespace std::chrono_literals;

const std::wstring PrivateKey = L"Software\\Qorn tests\\Run-" + std::to_wstring(GetCurrentProcessId());

std::optional<std::wstring> PrivateValue() {
  HKEY key = nullptr;
  if (RegOpenKeyExW(HKEY_CURRENT_USER, PrivateKey.c_str(), 0, KEY_QUERY_VALUE, &key) != ERROR_SUCCESS)
    return std::nullopt;
  wchar_t text[1024] = {};
  DWORD size = sizeof text;
  const bool found = RegQueryValueExW(key, L"Qorn", nullptr, nullptr, reinterpret_cast<BYTE*>(text), &size) == ERROR_SUCCESS;
  RegCloseKey(key);
  return found ? std::optional<std::wstring>(text) : std::nullopt;
}

struct AutorunBoxes : ::testing::Test {
  qorn::testing::TempDir dir{"autorunboxes"};
  // A first run offers the plug-ins of the program folder (the test's own).
  qorn::testing::TFirstRunAnswerer choosers{qorn::testing::TFirstRunAnswerer::TThisProcess{}};
  std::unique_ptr<TQornProgram> program;  // outlives its window
  TMainForm* form = nullptr;
  void SetUp() override {
    SetEnvironmentVariableW(L"QORN_AUTORUN_KEY", PrivateKey.c_str());
    SettingsFolder = FolderText(dir.path());
    program = std::make_unique<TQornProgram>();  // a fresh program for each window
    program->Start();
    form = &program->MakeMainWindow();
    ASSERT_EQ(MainForm, form);
    // The scheduler's service is started off the GUI thread, and the scheduler is
    // activated once the window shows the task box.
    form->Show();
    ASSERT_TRUE(PumpUntil([&] { return program->Autorun().Ready(); }, 40s));
    Pump(50ms);
  }
  void TearDown() override {
    if (form) program->Autorun().RemoveLogonTask();
    delete form;
    SettingsFolder.clear();
    if (program) program->Settings().Records() = TSettingsRecords{};
    RegDeleteTreeW(HKEY_CURRENT_USER, PrivateKey.c_str());
  }
  Flat::TFlatCheckBox& Box(const wchar_t* name) {
    auto* box = dynamic_cast<Flat::TFlatCheckBox*>(form->ProgramSettingsFrame->FindComponent(name));
    if (!box) throw std::runtime_error("no box");
    return *box;
  }
  void Set(const wchar_t* name, bool on) { Box(name).SetChecked(on); }
  const TMainSettings& settings() { return program->Settings().Records().Main; }
  bool TaskExists() { return program->Autorun().check_exist_autorun_task(AutorunTaskName); }
};

TEST_F(AutorunBoxes, TheBoxesLeaveTheRunValueOrTheTaskNeverBoth) {
  const std::wstring command = L"\"" + Application->GetExeName() + L"\"";
  // A first run starts with Windows: the value is there from the start.
  ASSERT_TRUE(Box(L"optauto").GetChecked());
  EXPECT_EQ(PrivateValue(), command);
  EXPECT_TRUE(Box(L"cb_opt_autorun_ex").GetEnabled());

  Set(L"optauto", false);
  EXPECT_EQ(PrivateValue(), std::nullopt);
  EXPECT_FALSE(Box(L"cb_opt_autorun_ex").GetEnabled());
  Set(L"optauto", true);
  EXPECT_EQ(PrivateValue(), command);

  Set(L"cb_opt_autorun_ex", true);
  EXPECT_TRUE(Box(L"cb_opt_autorun_ex").GetChecked());
  EXPECT_EQ(settings().cb_opt_autorun_ex, 1);
  EXPECT_TRUE(TaskExists());
  EXPECT_EQ(PrivateValue(), std::nullopt) << "the task starts the program now";

  // Without autorun there is no task either, and no way to ask for one.
  Set(L"optauto", false);
  EXPECT_FALSE(Box(L"cb_opt_autorun_ex").GetChecked());
  EXPECT_FALSE(Box(L"cb_opt_autorun_ex").GetEnabled());
  EXPECT_EQ(settings().cb_opt_autorun_ex, 0);
  EXPECT_FALSE(TaskExists());
  EXPECT_EQ(PrivateValue(), std::nullopt);

  // Back to the task, then to the value.
  Set(L"optauto", true);
  Set(L"cb_opt_autorun_ex", true);
  EXPECT_TRUE(TaskExists());
  Set(L"cb_opt_autorun_ex", false);
  EXPECT_FALSE(TaskExists());
  EXPECT_EQ(PrivateValue(), command);
}

TEST_F(AutorunBoxes, ATaskThatCannotBeBuiltIsReportedAndTheBoxGoesBack) {
  // The old scheduler keeps the task as a file: a folder in its place makes saving fail.
  wchar_t windows[MAX_PATH];
  GetWindowsDirectoryW(windows, MAX_PATH);
  const std::filesystem::path blocker = std::filesystem::path(windows) / L"Tasks" / L"QornAutorunTask.job";
  ASSERT_FALSE(std::filesystem::exists(blocker));
  std::filesystem::create_directories(blocker);
  qorn::testing::TRecordedMessages messages;
  TDialogServiceOverride dialogs{messages};
  const std::wstring command = L"\"" + Application->GetExeName() + L"\"";

  Set(L"cb_opt_autorun_ex", true);
  std::filesystem::remove(blocker);
  EXPECT_FALSE(Box(L"cb_opt_autorun_ex").GetChecked());
  EXPECT_EQ(settings().cb_opt_autorun_ex, 0);
  EXPECT_EQ(PrivateValue(), command) << "the normal method still starts the program";
  EXPECT_FALSE(TaskExists());
  ASSERT_FALSE(messages.texts.empty());
  EXPECT_EQ(messages.texts.back().rfind(L"Error #107:", 0), 0u) << messages.texts.back();
}

}  // namespace

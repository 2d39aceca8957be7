// The question before a power command on screen: its size, centred and on top of
// all; Enter and Esc typed while it is in front answer it; typed into another
// program while it waits they reach that program; any close ends the question.
// ctest-lock: desktop_input
// ctest-lock: keyboard
#include <gtest/gtest.h>

#include "actions/ConfForm.h"

#include <filesystem>

#include "core/language/Language.h"
#include "testing/PumpApplication.h"
#include "testing/WinTesting.h"
#include "vcl/Forms.h"
#include "vcl/Win.h"

using namespace std::chrono_literals;

namespace {

void Type(WORD vk) {
  INPUT inputs[2]{};
  for (auto& i : inputs) {
    i.type = INPUT_KEYBOARD;
    i.ki.wVk = vk;
  }
  inputs[1].ki.dwFlags = KEYEVENTF_KEYUP;
  ASSERT_EQ(SendInput(2, inputs, sizeof(INPUT)), 2u);
}

struct ConfForm : ::testing::Test {
  std::unique_ptr<TConfForm> form{CreateForm<TConfForm>(nullptr)};
  int oks = 0;
  void ask(const std::wstring& question = L"Power off the computer?") {
    form->Ask([question] { return question; }, [this] { ++oks; });
    Pump(50ms);
  }
  HWND window() const { return form->GetHandle(); }
};

TEST_F(ConfForm, ShowsCentredOnTopOfAll) {
  ask();
  ASSERT_TRUE(IsWindowVisible(window()));
  EXPECT_TRUE(form->Pending());
  RECT client{}, outer{};
  GetClientRect(window(), &client);
  GetWindowRect(window(), &outer);
  EXPECT_EQ(client.right, 426);
  EXPECT_EQ(client.bottom, 92);
  EXPECT_NEAR((outer.left + outer.right) / 2, GetSystemMetrics(SM_CXSCREEN) / 2, 1);
  EXPECT_NEAR((outer.top + outer.bottom) / 2, GetSystemMetrics(SM_CYSCREEN) / 2, 1);
  EXPECT_TRUE(GetWindowLongW(window(), GWL_EXSTYLE) & WS_EX_TOPMOST);
  EXPECT_TRUE(qorn::testing::SaveWindowShot(window(), qorn::testing::ScreenshotDir() / "conf_form.png"));

  // A long question widens the window; the buttons stay at its right.
  form->Close();
  ask(L"Power off the computer? Every program still open is closed without asking to save its work.");
  GetClientRect(window(), &client);
  EXPECT_GT(client.right, 426);
  RECT cancel{};
  GetWindowRect(form->ButtonCancel->GetHandle(), &cancel);
  GetWindowRect(window(), &outer);
  EXPECT_LE(cancel.right, outer.right);
  EXPECT_GT(cancel.right, outer.right - 30);
  EXPECT_TRUE(qorn::testing::SaveWindowShot(window(), qorn::testing::ScreenshotDir() / "conf_form_long.png"));
}

TEST_F(ConfForm, EnterAndEscInFrontAnswerIt) {
  ask();
  ASSERT_TRUE(qorn::testing::BringToFrontWithFocus(window()));
  Type(VK_RETURN);
  EXPECT_TRUE(PumpUntil([&] { return oks == 1; }));
  EXPECT_FALSE(form->Pending());
  EXPECT_FALSE(IsWindowVisible(window()));

  ask();
  ASSERT_TRUE(qorn::testing::BringToFrontWithFocus(window()));
  Type(VK_ESCAPE);
  EXPECT_TRUE(PumpUntil([&] { return !form->Pending(); }));
  EXPECT_FALSE(IsWindowVisible(window()));
  Pump(100ms);
  EXPECT_EQ(oks, 1) << "Esc cancels";
}

TEST_F(ConfForm, KeysTypedElsewhereStayThereAndAnyCloseEndsTheQuestion) {
  ask();
  HWND edit = CreateWindowExW(0, L"EDIT", L"", WS_OVERLAPPEDWINDOW | WS_VISIBLE | ES_MULTILINE | ES_WANTRETURN, 10,
                              10, 300, 200, nullptr, nullptr, GetModuleHandleW(nullptr), nullptr);
  ASSERT_NE(edit, nullptr);
  ASSERT_TRUE(qorn::testing::BringToFrontWithFocus(edit));
  Type(VK_RETURN);
  Type(VK_ESCAPE);
  EXPECT_TRUE(PumpUntil([&] { return GetWindowTextLengthW(edit) == 2; })) << "the line break reached the editor";
  EXPECT_TRUE(form->Pending());
  EXPECT_EQ(oks, 0);
  DestroyWindow(edit);

  // Alt+F4 and a close from outside come as WM_CLOSE.
  SendMessageW(window(), WM_CLOSE, 0, 0);
  EXPECT_FALSE(form->Pending());
  ask();
  EXPECT_TRUE(form->Pending()) << "a later question is shown again";
  // The end of the session hides it.
  SendMessageW(window(), WM_QUERYENDSESSION, 0, 0);
  SendMessageW(window(), WM_ENDSESSION, TRUE, 0);
  Pump(50ms);
  EXPECT_FALSE(IsWindowVisible(window()));
  EXPECT_FALSE(form->Pending());
  EXPECT_EQ(oks, 0);
}

// Hidden from outside while it waits (the window itself, not through the form), the
// question comes back shown and on top, still waiting for the same answer; once
// answered, nothing brings it back. (In front: the real Qorn's power keys test.)
TEST_F(ConfForm, AWaitingQuestionHiddenFromOutsideIsBroughtForward) {
  ask();
  ShowWindow(window(), SW_HIDE);
  ASSERT_FALSE(IsWindowVisible(window()));
  ASSERT_TRUE(form->Pending());
  form->BringForward();
  Pump(50ms);
  EXPECT_TRUE(IsWindowVisible(window()));
  EXPECT_TRUE(GetWindowLongW(window(), GWL_EXSTYLE) & WS_EX_TOPMOST);
  form->ButtonOK->Click();
  EXPECT_EQ(oks, 1);
  form->BringForward();
  Pump(50ms);
  EXPECT_FALSE(IsWindowVisible(window())) << "an answered question stays away";
}

// Made once and shown again: each question reads the language of its moment.
TEST_F(ConfForm, EachQuestionTakesTheLanguageCurrentWhenAsked) {
  TLanguage lang(std::filesystem::path(QORN_SOURCE_DIR) / "data" / "lang");
  form->Texts = &lang;
  const struct {
    const wchar_t* language;
    const wchar_t* ok;
    const wchar_t* cancel;
    const char* shot;
  } steps[] = {{L"English", L"OK (Enter)", L"Cancel (Esc)", "conf_form_English.png"},
               {L"Russian", L"OK (Enter)", L"Отмена (Esc)", "conf_form_Russian.png"},
               {L"English", L"OK (Enter)", L"Cancel (Esc)", "conf_form_English_again.png"}};
  const auto question = [&lang] { return lang.GetLngMessage(L"ConfOff"); };
  for (const auto& step : steps) {
    ASSERT_TRUE(lang.SetLanguage(step.language));
    form->Ask(question, [] {});
    Pump(50ms);
    EXPECT_EQ(form->ButtonOK->GetCaption(), step.ok) << step.shot;
    EXPECT_EQ(form->ButtonCancel->GetCaption(), step.cancel) << step.shot;
    EXPECT_EQ(form->Label1->GetCaption(), lang.GetLngMessage(L"ConfOff")) << step.shot;
    EXPECT_TRUE(qorn::testing::SaveWindowShot(window(), qorn::testing::ScreenshotDir() / step.shot));
    form->Close();
  }

  // Still waiting while the language changes: worded again, nothing left of the one before.
  form->Ask(question, [] {});
  ASSERT_TRUE(lang.SetLanguage(L"Russian"));
  form->TextsChanged();
  EXPECT_EQ(form->Label1->GetCaption(), L"Выключить компьютер?");
  EXPECT_EQ(form->ButtonCancel->GetCaption(), L"Отмена (Esc)");
  EXPECT_TRUE(form->Pending());
  form->Close();
  form->TextsChanged();
  EXPECT_EQ(form->ButtonCancel->GetCaption(), L"Отмена (Esc)") << "nothing asked: nothing worded";
}

}  // namespace

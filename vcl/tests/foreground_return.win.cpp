// ctest-lock: keyboard
// A window opened over another program (from a key, while that program has the
// keyboard) takes the front; however it goes (its own code, Esc on a dialog, Alt+F4,
// freed while up), the program the user came from is in front again and gets the
// next typed key, never some third window or none.
#include <gtest/gtest.h>

#include "testing/PumpApplication.h"
#include "testing/TypingProgram.h"
#include "testing/WinTesting.h"
#include "vcl/Dialogs.h"
#include "vcl/Forms.h"
#include "vcl/StdCtrls.h"
#include "vcl/Timer.h"

#include <chrono>
#include <functional>
#include <memory>

using namespace std::chrono_literals;
using qorn::testing::TTypingProgram;
using qorn::testing::WindowDescription;

namespace {

struct TCloseCase {
  const char* name;
  bool modal;
  // Ends the window shown (in front); `form` is reset when the case frees it.
  std::function<void(std::unique_ptr<TForm>& form)> close;
};

TEST(ForegroundReturn, AWindowOpenedOverAnotherProgramGivesTheKeyboardBackWhenItGoes) {
  // As once the program's main window has been shown and hidden: the application's
  // window (no size, the owner of the forms) is on the screen, and the system would
  // pass the activation to it.
  ShowWindow(Application->GetHandle(), SW_SHOWNOACTIVATE);
  TTypingProgram user;
  ASSERT_TRUE(user.Window()) << "the other program did not start";
  const TCloseCase cases[] = {
      {"hidden by its own code", false, [](std::unique_ptr<TForm>& f) { f->Close(); }},
      {"Alt+F4", false, [](std::unique_ptr<TForm>&) { ASSERT_TRUE(qorn::testing::PressChord(VK_MENU, VK_F4)); }},
      {"freed while up", false, [](std::unique_ptr<TForm>& f) { f.reset(); }},
      {"a dialog answered with Esc", true,
       [](std::unique_ptr<TForm>&) { ASSERT_TRUE(qorn::testing::PressKey(VK_ESCAPE)); }},
  };
  wchar_t letter = L'a';
  for (const TCloseCase& c : cases) {
    SCOPED_TRACE(c.name);
    ASSERT_TRUE(user.ToFront());
    std::unique_ptr<TForm> form(CreateFormNew<TForm>(Application));
    form->SetBorderStyle(bsDialog);
    form->SetCaption(L"Question");
    form->SetBounds(400, 300, 300, 140);
    auto* cancel = new TButton(form.get());
    cancel->SetParent(form.get());
    cancel->SetCaption(L"Cancel");
    cancel->SetBounds(100, 60, 90, 26);
    cancel->SetCancel(true);
    cancel->SetModalResult(mrCancel);
    auto inFront = [&] { return form && GetForegroundWindow() == form->WindowHandle(); };
    if (c.modal) {
      // Closed from inside its own loop, once it holds the front.
      bool asked = false;
      TTimer timer(nullptr);
      timer.SetInterval(20);
      timer.OnTimer = [&](TObject*) {
        if (asked) return;
        if (!inFront()) {
          SetForegroundWindow(form->WindowHandle());
          return;
        }
        asked = true;
        c.close(form);
      };
      timer.SetEnabled(true);
      form->ShowModal();
      EXPECT_TRUE(asked) << "the dialog never held the front";
    } else {
      form->Show();
      // As a window opened from a key: it takes the front to get the keys.
      ASSERT_TRUE(PumpUntil(
          [&] {
            SetForegroundWindow(form->GetHandle());
            return inFront();
          },
          10s));
      c.close(form);
      PumpUntil([&] { return !form || !IsWindowVisible(form->WindowHandle()); }, 5s);
    }
    ASSERT_TRUE(!form || !IsWindowVisible(form->WindowHandle())) << "it did not go";
    Pump(50ms);
    EXPECT_EQ(GetForegroundWindow(), user.Window()) << "in front: " << WindowDescription(GetForegroundWindow());
    std::wstring typed;
    EXPECT_TRUE(user.TypeLetter(letter++, typed)) << "typed so far: " << std::string(typed.begin(), typed.end());
  }
}

}  // namespace

namespace {

// A box asked from a window of ours (a name to save under) gives the front back to that
// window, not to the application's window or a third program, however it is answered.
TEST(ForegroundReturn, ABoxAskedFromOurWindowGivesItTheFrontBack) {
  ShowWindow(Application->GetHandle(), SW_SHOWNOACTIVATE);
  TTypingProgram bystander;  // a third program, in front before ours
  ASSERT_TRUE(bystander.Window());
  ASSERT_TRUE(bystander.ToFront());
  std::unique_ptr<TForm> ours(CreateFormNew<TForm>(Application));
  ours->SetCaption(L"Settings");
  ours->SetBounds(300, 200, 400, 300);
  ours->Show();
  ASSERT_TRUE(PumpUntil(
      [&] {
        SetForegroundWindow(ours->GetHandle());
        return GetForegroundWindow() == ours->GetHandle();
      },
      10s));
  for (const WORD answer : {WORD(VK_RETURN), WORD(VK_ESCAPE)}) {
    SCOPED_TRACE(answer == VK_RETURN ? "Enter" : "Esc");
    bool asked = false;
    TTimer timer(nullptr);
    timer.SetInterval(20);
    timer.OnTimer = [&](TObject*) {
      const HWND front = GetForegroundWindow();
      if (asked || !front || front == ours->GetHandle() || front == Application->GetHandle()) return;
      asked = true;
      qorn::testing::PressKey(answer);
    };
    timer.SetEnabled(true);
    std::wstring name = L"Games";
    SystemDialogService().InputQuery(ours->GetHandle(), L"Save the profile as", L"Name:", name);
    timer.SetEnabled(false);
    EXPECT_TRUE(asked) << "the box never came to the front";
    Pump(50ms);
    EXPECT_EQ(GetForegroundWindow(), ours->GetHandle()) << "in front: " << WindowDescription(GetForegroundWindow());
  }
}

}  // namespace

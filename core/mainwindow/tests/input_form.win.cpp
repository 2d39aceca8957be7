// The key capture dialog over the keys page in a window of the test, as over the
// main window (a settings folder of its own): a key reaches it through the key
// engine's callback, every way of closing it ends capture mode, its texts are as
// long as the record holds, and the dimming overlay comes and goes with it. The
// main window's close ending it is main_window.win.cpp's.
// ctest-lock: keyboard
#include <gtest/gtest.h>

#include "vcl/Win.h"

#include <algorithm>
#include <chrono>
#include <exception>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "core/mainwindow/tests/KeysFrameStand.h"
#include "core/program/QornProgram.h"
#include "core/settings/SettingsFolder.h"
#include "displays/DimmingOverlay.h"
#include "testing/EditInk.h"
#include "testing/ScreenPixels.h"
#include "testing/TempDir.h"
#include "testing/WinTesting.h"

namespace {

using namespace std::chrono_literals;

// The dialog of the test's window while it exists.
TInputForm* openDialog = nullptr;

// What the test does once the modal dialog is up: run from a timer of the dialog's
// own message loop.
std::function<void()> whileOpen;
void CALLBACK RunWhileOpen(HWND, UINT, UINT_PTR id, DWORD) {
  KillTimer(nullptr, id);
  auto action = std::move(whileOpen);
  whileOpen = nullptr;
  // Nothing may unwind through the system's timer call; a failure ends the dialog.
  try {
    if (action) action();
  } catch (const std::exception& e) {
    ADD_FAILURE() << e.what();
    if (openDialog) openDialog->SetModalResult(mrAbort);
  }
}
// A dialog the test failed to close ends instead of hanging the run.
void CALLBACK AbortDialog(HWND, UINT, UINT_PTR id, DWORD) {
  KillTimer(nullptr, id);
  if (openDialog) openDialog->SetModalResult(mrAbort);
}

struct CountingExecutor : IActionExecutor {
  int runs = 0;
  void Execute(int, int, TActionContext&) override { ++runs; }
};

struct InputDialog : ::testing::Test {
  qorn::testing::TempDir dir{"inputform"};
  std::unique_ptr<TQornProgram> program;  // outlives its window
  std::unique_ptr<qorn::testing::TKeysFrameStand> window;
  TForm* form = nullptr;  // the window's
  CountingExecutor tools;

  void SetUp() override {
    SettingsFolder = FolderText(dir.path());
    program = std::make_unique<TQornProgram>();  // a fresh program for each window
    window = std::make_unique<qorn::testing::TKeysFrameStand>(*program);
    form = &window->Window();
    openDialog = &window->InputDialog();
    program->Executors().Set(TActionFamily::OtherTools, &tools);
    form->SetBounds(100, 80, 640, 460);
  }
  void TearDown() override {
    openDialog = nullptr;
    window.reset();
    program.reset();
    SettingsFolder.clear();
  }
  TInputForm& dialog() { return window->InputDialog(); }
  TKeyEngine& engine() { return program->Engine(); }

  // Opens the dialog through `show`, runs `action` once it is up, and returns what
  // `show` returned.
  template <typename Show>
  auto WithDialog(std::function<void()> action, Show show) {
    whileOpen = std::move(action);
    SetTimer(nullptr, 0, 30, RunWhileOpen);
    const UINT_PTR guard = SetTimer(nullptr, 0, 10'000, AbortDialog);
    auto result = show();
    KillTimer(nullptr, guard);
    return result;
  }
  TModalResult Open(std::uint8_t mode, std::function<void()> action) {
    return WithDialog(std::move(action), [&] { return window->ShowInputForm(mode); });
  }
  std::optional<TKeyEvent> CaptureWhile(std::function<void()> action) {
    return WithDialog(std::move(action), [&] { return window->Frame->KeyListPage().CaptureNewKey(); });
  }
  // The overlay is finished with once its fade-out ran.
  static bool OverlayGone() {
    return qorn::testing::WaitFor([] { return !Form_Fog || Form_Fog->Phase() == TForm_Fog::TPhase::Hidden; }, 3s);
  }
  TKeyRecord Binding(std::uint8_t vk) {
    TKeyRecord r;
    r.Name = "Tool key";
    r.Vk = vk;
    r.Code2 = 0x64;
    r.Msg = KeyMsgDown;
    r.Modifiers = std::string(NoModifiers);
    r.ActionCode = 101;
    return r;
  }
};

TEST_F(InputDialog, AKeyPressedIsCapturedNotRunAndShownOverTheDimmedWindow) {
  ASSERT_TRUE(engine().GlobalTable().Add(Binding(VK_F13)));
  bool captureModeWhileOpen = false;
  bool dimmedWhileOpen = false;
  bool showingWhileOpen = false;
  const std::optional<TKeyEvent> captured = CaptureWhile([&] {
    captureModeWhileOpen = engine().CaptureMode();
    showingWhileOpen = dialog().Showing() && dialog().GetVisible();
    dimmedWhileOpen =
        qorn::testing::WaitFor([] { return Form_Fog && Form_Fog->Phase() == TForm_Fog::TPhase::Shown; }, 3s);
    // The dialog alone, then the screen with the dimmed window under it (a shot
    // of that window would lift it above both).
    EXPECT_TRUE(
        qorn::testing::SaveWindowShot(dialog().GetHandle(), qorn::testing::ScreenshotDir() / "input_form_capture.png"));
    EXPECT_TRUE(qorn::testing::SaveScreenshot(qorn::testing::ScreenshotDir() / "input_form_over_keys_page.png"));
    EXPECT_EQ(engine().KeyCallback(VK_F13, 0x64, 0, KeyMsgDown), KeyTaken);
  });
  EXPECT_TRUE(captureModeWhileOpen);
  EXPECT_TRUE(showingWhileOpen);
  EXPECT_TRUE(dimmedWhileOpen);
  ASSERT_TRUE(captured.has_value());
  EXPECT_EQ(captured->Vk, VK_F13);
  EXPECT_EQ(captured->Code2, 0x64);
  EXPECT_EQ(tools.runs, 0) << "the captured key is not also run as its binding";
  EXPECT_FALSE(engine().CaptureMode());
  EXPECT_FALSE(dialog().Showing());
  EXPECT_TRUE(OverlayGone()) << "the overlay goes with the dialog";

  // Once the dialog is gone the same key runs its binding again.
  engine().KeyCallback(VK_F13, 0x64, 0, KeyMsgDown);
  engine().RunPending();
  EXPECT_EQ(tools.runs, 1);
}

TEST_F(InputDialog, EveryWayOfClosingEndsCaptureMode) {
  ASSERT_TRUE(engine().GlobalTable().Add(Binding(VK_F14)));
  auto dialogWindow = [this] { return dialog().GetHandle(); };
  struct Case {
    const char* way;
    std::uint8_t mode;
    std::function<void()> close;
    TModalResult expected;
  };
  const Case cases[] = {
      {"a plain Esc captured on the key page", 1, [&] { engine().KeyCallback(VK_ESCAPE, 0x01, 0, KeyMsgDown); },
       TInputForm::ResultKeyCaptured},
      {"Esc on the name page", 2, [&] { engine().KeyCallback(VK_ESCAPE, 0x01, 0, KeyMsgDown); },
       TInputForm::ResultEscaped},
      {"the close box", 1, [&] { PostMessageW(dialogWindow(), WM_SYSCOMMAND, SC_CLOSE, 0); }, mrCancel},
      {"Alt+F4", 1, [&] { PostMessageW(dialogWindow(), WM_SYSKEYDOWN, VK_F4, (1 << 29) | 1); }, mrCancel},
      {"OK on the name page", 0,
       [&] {
         dialog().NewKeyName->SetText(L"Mail");
         dialog().InputTab->SetActivePage(dialog().KeyTab);
         EXPECT_TRUE(engine().CaptureMode()) << "the key page switches capture mode on";
         dialog().InputTab->SetActivePage(dialog().NameTab);
         EXPECT_FALSE(engine().CaptureMode());
         dialog().InputTab->SetActivePage(dialog().KeyTab);
         EXPECT_TRUE(engine().CaptureMode());
         dialog().InputTab->SetActivePage(dialog().NameTab);
         dialog().FlatButton1->Click();
       },
       TInputForm::ResultNameOk},
      {"OK on the options page", 3, [&] { dialog().FlatButton2->Click(); }, TInputForm::ResultOptionsOk},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.way);
    form->Show();
    bool captureModeWhileOpen = false;
    EXPECT_EQ(Open(c.mode,
                   [&] {
                     captureModeWhileOpen = engine().CaptureMode();
                     c.close();
                   }),
              c.expected);
    EXPECT_EQ(captureModeWhileOpen, c.mode == 1);
    EXPECT_FALSE(engine().CaptureMode()) << "the next key would be swallowed";
    EXPECT_FALSE(dialog().Showing());
    EXPECT_FALSE(dialog().GetVisible());
    EXPECT_TRUE(OverlayGone());
    // The next key is looked up again and runs its binding.
    const int before = tools.runs;
    EXPECT_EQ(engine().KeyCallback(VK_F14, 0x64, 0, KeyMsgDown), KeyTaken);
    engine().RunPending();
    EXPECT_EQ(tools.runs, before + 1);
  }
}

TEST_F(InputDialog, APlainEscIsNoKeyToBindButShiftEscIs) {
  const auto captureWith = [&](const char* modifiers) {
    return [this, modifiers] {
      // The hook's modifier state as it is while Shift is held (or not).
      for (int i = 0; i < 8; ++i)
        if (modifiers[i] == '1') engine().ModifierCallback((i + 1) * 10 + 1);
      engine().KeyCallback(VK_ESCAPE, 0x01, 0, KeyMsgDown);
    };
  };
  EXPECT_FALSE(CaptureWhile(captureWith("00000000")).has_value()) << "a plain Esc cancels";
  engine().ResetModifierState();
  const std::optional<TKeyEvent> shiftEsc = CaptureWhile(captureWith("10000000"));
  ASSERT_TRUE(shiftEsc.has_value());
  EXPECT_EQ(shiftEsc->Vk, VK_ESCAPE);
  EXPECT_NE(shiftEsc->Modifiers, std::string(NoModifiers));
}

TEST_F(InputDialog, TextsAreAsLongAsTheBindingHolds) {
  struct Case {
    Vy::TVyTabSheet* page;
    Vy::TVyEdit* edit;
    std::size_t limit;
  };
  const Case cases[] = {{dialog().NameTab, dialog().NewKeyName, 25}, {dialog().SettingTab, dialog().OSDkeyName, 50}};
  EXPECT_EQ(Open(0,
                 [&] {
                   for (const Case& c : cases) {
                     dialog().InputTab->SetActivePage(c.page);
                     c.edit->SetText(L"");
                     c.edit->SetFocus();
                     // Typed, as the user would, one more character than fits.
                     for (std::size_t i = 0; i <= c.limit; ++i)
                       SendMessageW(c.edit->GetHandle(), WM_CHAR, L'a' + static_cast<wchar_t>(i % 26), 1);
                     EXPECT_EQ(c.edit->GetText().size(), c.limit);
                   }
                   dialog().SetModalResult(mrCancel);
                 }),
            mrCancel);
}

TEST_F(InputDialog, TheNamePageConfirmsOnlyANameAndTheSpeedReadsPerSecond) {
  EXPECT_EQ(Open(2,
                 [&] {
                   dialog().NewKeyName->SetText(L"");
                   EXPECT_FALSE(dialog().FlatButton1->GetEnabled());
                   dialog().NewKeyName->SetText(L"Calculator");
                   EXPECT_TRUE(dialog().FlatButton1->GetEnabled());
                   dialog().keyoptautopressspeed->SetPosition(19);
                   EXPECT_EQ(dialog().labelspeed->GetCaption(), L"20 / sec");
                   SendMessageW(dialog().NewKeyName->GetHandle(), WM_CHAR, VK_RETURN, 1);
                 }),
            TInputForm::ResultNameOk)
      << "Enter in the name confirms it";
}

// Cancels the dialog once it is up: run from a timer polling in any message loop of
// this thread, the dialog's own modal one included.
bool reopenedDialog = false;
void CALLBACK CancelWhenShown(HWND, UINT, UINT_PTR id, DWORD) {
  if (!openDialog || !openDialog->Showing()) return;
  KillTimer(nullptr, id);
  reopenedDialog = true;
  openDialog->SetModalResult(mrCancel);
}

bool PressSpace() {
  INPUT keys[2] = {};
  for (INPUT& k : keys) {
    k.type = INPUT_KEYBOARD;
    k.ki.wVk = VK_SPACE;
    k.ki.wScan = 0x39;
  }
  keys[1].ki.dwFlags = KEYEVENTF_KEYUP;
  return SendInput(2, keys, sizeof keys[0]) == 2;
}

TEST_F(InputDialog, TheWindowIsActiveAgainOnceTheDialogCloses) {
  // The user opened the dialog from the focused "Add" button; once it is gone the
  // window is in front again with its caption lit, and the next key goes to that button.
  HWND add = window->Frame->MainActnAdd->GetHandle();
  struct Case {
    const char* way;
    std::uint8_t mode;
    std::function<void()> close;
  };
  const Case cases[] = {
      {"the capture dialog, closed by the key it captured", 1,
       [&] { engine().KeyCallback(VK_F15, 0x66, 0, KeyMsgDown); }},
      {"the name dialog, confirmed by Enter", 2,
       [&] {
         dialog().NewKeyName->SetText(L"Mail");
         SendMessageW(dialog().NewKeyName->GetHandle(), WM_CHAR, VK_RETURN, 1);
       }},
      {"the options, confirmed", 3, [&] { dialog().FlatButton2->Click(); }},
      {"the capture dialog, cancelled by its close box", 1,
       [&] { PostMessageW(dialog().GetHandle(), WM_SYSCOMMAND, SC_CLOSE, 0); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.way);
    ASSERT_TRUE(qorn::testing::BringToFront(form->GetHandle()));
    window->Frame->MainActnAdd->SetFocus();
    ASSERT_EQ(GetFocus(), add);
    bool dialogActive = false;
    Open(c.mode, [&] {
      dialogActive = GetForegroundWindow() == dialog().GetHandle();
      c.close();
    });
    EXPECT_TRUE(dialogActive) << "the dialog takes the activation while it is open";
    EXPECT_TRUE(qorn::testing::WaitFor(
        [&] { return GetForegroundWindow() == form->GetHandle() && GetActiveWindow() == form->GetHandle(); }, 3s))
        << "in front: " << qorn::testing::WindowDescription(GetForegroundWindow());
    EXPECT_EQ(GetFocus(), add) << "the focus is back on the button the dialog was opened from";
    EXPECT_TRUE(OverlayGone());

    // A key reaches the window again: Space on "Add" opens the capture dialog.
    reopenedDialog = false;
    const UINT_PTR poll = SetTimer(nullptr, 0, 20, CancelWhenShown);
    ASSERT_TRUE(PressSpace());
    EXPECT_TRUE(qorn::testing::WaitFor([] { return reopenedDialog; }, 5s)) << "Space on the focused button did nothing";
    KillTimer(nullptr, poll);
    EXPECT_TRUE(OverlayGone());
  }
}

}  // namespace

TEST_F(InputDialog, ScreenshotsOfEachPageInRussian) {
  program->Language() = TLanguage(std::filesystem::path(QORN_SOURCE_DIR) / "data" / "lang");
  ASSERT_TRUE(program->SetLanguage(L"Russian"));
  struct Page {
    std::uint8_t mode;
    const char* shot;
    const wchar_t* label;
    const wchar_t* russian;  // the form's own caption is English
  };
  for (const Page& page : {Page{1, "input_form_key_Russian.png", L"L_PressKey",
                                L"Нажмите клавишу или кнопку пульта, которую хотите назначить. Esc - отмена."},
                           Page{2, "input_form_name_Russian.png", L"L_Name", L"Название клавиши:"},
                           Page{3, "input_form_options_Russian.png", L"L_OSDText", L"Текст на экране:"}}) {
    SCOPED_TRACE(page.shot);
    std::wstring text;
    bool shot = false;
    Open(page.mode, [&] {
      if (auto* label = dynamic_cast<TLabel*>(dialog().FindComponent(page.label))) text = label->GetCaption();
      shot = qorn::testing::SaveWindowShot(dialog().GetHandle(), qorn::testing::ScreenshotDir() / page.shot);
      dialog().SetModalResult(mrCancel);
    });
    EXPECT_TRUE(shot);
    EXPECT_EQ(text, page.russian) << "the Russian text of the label";
    EXPECT_TRUE(OverlayGone());
  }
}

// The name box shows a key's Russian name as it is written: the mute key's "Без звука"
// came out "Бе³ звука" in a font that wine's script engine lays out badly, its 'з'
// raised after the 'е'; "Следующий трек" showed its 'д' raised. Letters of the names
// Qorn proposes reach the same height side by side as apart.
TEST_F(InputDialog, TheNameBoxDrawsNoLetterRaised) {
  program->Language() = TLanguage(std::filesystem::path(QORN_SOURCE_DIR) / "data" / "lang");
  ASSERT_TRUE(program->SetLanguage(L"Russian"));
  std::vector<std::string> raised;
  Open(2, [&] {
    HWND box = dialog().NewKeyName->GetHandle();
    // The letters of "Без звука", "Следующий трек" and "Воспроизведение" seen misdrawn
    // after their neighbour (each read of the screen takes a while: a few pairs).
    for (const std::wstring together : {L"ез", L"ед", L"ду", L"ую", L"ос", L"ро", L"из", L"зв", L"ве", L"ни"}) {
      const std::wstring apart{together[0], L' ', together[1]};
      const int top = qorn::testing::EditInkTop(box, together);
      if (top < 0 || top != qorn::testing::EditInkTop(box, apart)) {
        char utf8[16] = {};
        WideCharToMultiByte(CP_UTF8, 0, together.c_str(), 2, utf8, sizeof utf8 - 1, nullptr, nullptr);
        raised.emplace_back(utf8);
      }
    }
    dialog().NewKeyName->SetText(L"Следующий трек");
    EXPECT_TRUE(qorn::testing::SaveWindowShot(dialog().GetHandle(),
                                              qorn::testing::ScreenshotDir() / "input_form_name_next_Russian.png"));
    dialog().NewKeyName->SetText(L"Без звука");
    EXPECT_TRUE(qorn::testing::SaveWindowShot(dialog().GetHandle(),
                                              qorn::testing::ScreenshotDir() / "input_form_name_mute_Russian.png"));
    dialog().SetModalResult(mrCancel);
  });
  EXPECT_EQ(raised, std::vector<std::string>{}) << "pairs with a letter drawn above the other, or nothing drawn";
  EXPECT_TRUE(OverlayGone());
}

// Each page alone fills the dialog: the empty rows above its first control and below
// its last are alike, and no band between its controls is wider, in either language.
TEST_F(InputDialog, EachPageFillsTheDialogWithoutAnEmptyBand) {
  program->Language() = TLanguage(std::filesystem::path(QORN_SOURCE_DIR) / "data" / "lang");
  for (const wchar_t* language : {L"English", L"Russian"}) {
    ASSERT_TRUE(program->SetLanguage(language));
    for (const std::uint8_t mode : {1, 2, 3}) {
      const std::string shot = "input_form_band_" + std::to_string(mode) + "_" + StringToAnsi(language) + ".png";
      SCOPED_TRACE(shot);
      qorn::testing::TScreenPixels pixels;
      Open(mode, [&] {
        pixels = qorn::testing::ClientAreaPixels(dialog().GetHandle(), qorn::testing::ScreenshotDir() / shot);
        dialog().SetModalResult(mrCancel);
      });
      ASSERT_FALSE(pixels.Pixels.empty());
      const auto margins = qorn::testing::PlainMargins(pixels, qorn::testing::ScreenColour(COLOR_BTNFACE));
      ASSERT_LT(margins.Top, pixels.Height) << "nothing drawn";
      EXPECT_LE(std::abs(margins.Top - margins.Bottom), 8)
          << "top margin " << margins.Top << ", bottom " << margins.Bottom;
      EXPECT_LE(margins.WidestBetween, std::max(margins.Top, margins.Bottom))
          << "an empty band of " << margins.WidestBetween << " rows at " << margins.WidestBetweenAt;
      EXPECT_TRUE(OverlayGone());
    }
  }
}

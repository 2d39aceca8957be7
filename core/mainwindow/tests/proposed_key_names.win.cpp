// The names the keys page proposes for a new binding, for keys pressed on the
// keyboard (typed through the X server, as a keyboard's keys come, while the capture
// dialog waits over the page), in English and in Russian:
// - a media key is named in the language of the windows only where this system's
//   code page can keep that name in the profile, else in English: Qorn never
//   proposes a name it would refuse at OK though the user typed nothing (under
//   wine's default English locale, code page 1252, "Воспроизведение/Пауза" was
//   proposed and then refused);
// - a modifier tapped alone is named as the one key it is ("LCtrl", not
//   "LCtrl+MM29"; "LAlt", not "LAlt+Left MENU"), and one held with another key is
//   that key's prefix.
// ctest-serial
#include <gtest/gtest.h>

#include "vcl/Win.h"

#include <chrono>
#include <functional>
#include <filesystem>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "core/mainwindow/tests/KeysFrameStand.h"
#include "core/program/QornProgram.h"
#include "core/settings/SettingsFolder.h"
#include "testing/PumpApplication.h"
#include "testing/TempDir.h"
#include "testing/WinTesting.h"
#include "testing/XKeys.h"
#include "vcl/System.h"

namespace {

using namespace std::chrono_literals;
using namespace qorn::testing;

bool Storable(const std::wstring& text) { return AnsiToString(StringToAnsi(text)) == text; }

// Answers the capture dialog from a timer of its own message loop: on its key page
// the keys are typed through X (beside the loop, which answers them meanwhile); on
// the name page that follows, what it proposes is read and the page cancelled.
class TProposal {
 public:
  // keyPage: whether the dialog shows its key page (the engine's capture mode).
  TProposal(TInputForm& dialog, std::function<bool()> keyPage, std::vector<std::string> keys, std::string shot)
      : dialog_(dialog), keyPage_(std::move(keyPage)), keys_(std::move(keys)), shot_(std::move(shot)) {
    current_ = this;
    timer_ = SetTimer(nullptr, 0, 30, Tick);
    guard_ = SetTimer(nullptr, 0, 30'000, GiveUp);
  }
  ~TProposal() {
    KillTimer(nullptr, timer_);
    KillTimer(nullptr, guard_);
    if (typing_.joinable()) typing_.join();
    current_ = nullptr;
  }
  // Once the dialog is gone: the typing has ended too.
  void Join() {
    if (typing_.joinable()) typing_.join();
  }
  bool typed = false;
  bool namePageCame = false;
  std::wstring proposed = L"(no name page)";

 private:
  static void CALLBACK Tick(HWND, UINT, UINT_PTR, DWORD) {
    if (current_) current_->tick();
  }
  static void CALLBACK GiveUp(HWND, UINT, UINT_PTR id, DWORD) {
    KillTimer(nullptr, id);
    if (current_ && current_->dialog_.IsModal()) current_->dialog_.SetModalResult(mrAbort);
  }
  void tick() {
    if (busy_) return;  // a tick while this one pumps
    busy_ = true;
    step();
    busy_ = false;
  }
  void step() {
    const bool waiting = dialog_.HandleAllocated() && IsWindowVisible(dialog_.GetHandle()) && dialog_.IsModal() &&
                         dialog_.GetModalResult() == mrNone;
    if (!waiting) return;
    if (keyPage_()) {
      if (typing_.joinable()) return;
      HWND target = dialog_.GetHandle();
      EXPECT_TRUE(BringToFrontWithFocus(target)) << "the dialog is not in front";
      typing_ = std::thread([this, target] { typed = PutXKeyboardFocusOn(target) && XPressKeys(keys_); });
      // The keys are answered here, until the key page closes on them.
      PumpUntil([&] { return dialog_.GetModalResult() != mrNone || !IsWindowVisible(dialog_.GetHandle()); }, 20s);
      return;
    }
    // The name page, once the key page took the keys.
    if (!typing_.joinable() || namePageCame) return;
    namePageCame = true;
    proposed = dialog_.NewKeyName->GetText();
    if (!shot_.empty()) {
      EXPECT_TRUE(SaveWindowShot(dialog_.GetHandle(), ScreenshotDir() / shot_)) << shot_;
    }
    dialog_.SetModalResult(mrCancel);
  }

  static inline TProposal* current_ = nullptr;
  TInputForm& dialog_;
  std::function<bool()> keyPage_;
  std::vector<std::string> keys_;
  std::string shot_;
  std::thread typing_;
  bool busy_ = false;
  UINT_PTR timer_ = 0;
  UINT_PTR guard_ = 0;
};

struct ProposedKeyNames : ::testing::TestWithParam<const wchar_t*> {
  TempDir dir{"proposednames"};
  std::unique_ptr<TQornProgram> program;  // outlives its window
  std::unique_ptr<TKeysFrameStand> window;

  void SetUp() override {
    ASSERT_EQ(XKeysUnavailable(), "");
    SettingsFolder = FolderText(dir.path());
    program = std::make_unique<TQornProgram>();
    window = std::make_unique<TKeysFrameStand>(*program);
    program->Language() = TLanguage(std::filesystem::path(QORN_SOURCE_DIR) / "data" / "lang");
    ASSERT_TRUE(program->SetLanguage(GetParam()));
    window->Frame->Translate();
    program->InstallHook();
    ASSERT_TRUE(program->HookInstalled());
  }

  void TearDown() override {
    // A key a failed test left down stays down for the tests after it.
    for (const char* key : {"Shift_L", "Control_L", "Alt_L"}) XKeyUp(key);
    window.reset();
    program.reset();
    SettingsFolder.clear();
  }
  bool Russian() const { return std::wstring(GetParam()) == L"Russian"; }

  // Add; the keys typed through X on the key page; what the name page then proposes
  // (its picture taken when `shot` names one). The name page is cancelled: nothing
  // is added.
  std::wstring Proposed(const std::vector<std::string>& keys, const std::string& shot = {}) {
    TProposal proposal(
        window->InputDialog(), [this] { return program->Engine().CaptureMode(); }, keys,
        shot.empty() ? std::string() : shot + "_" + StringToAnsi(GetParam()) + ".png");
    window->Frame->MainActnAdd->Click();
    proposal.Join();
    Pump(std::chrono::milliseconds(100));
    EXPECT_TRUE(proposal.typed) << XKeysError();
    EXPECT_TRUE(proposal.namePageCame) << "the name page did not come";
    EXPECT_EQ(window->Frame->keys->GetCount(), 0) << "a cancelled name page adds nothing";
    return proposal.proposed;
  }
};

}  // namespace

TEST_P(ProposedKeyNames, AMediaKeyIsProposedInALanguageTheProfileCanHold) {
  const std::wstring russian = L"Воспроизведение/Пауза";
  const std::wstring expected = Russian() && Storable(russian) ? russian : L"Play/Pause";
  const std::wstring proposed = Proposed({"XF86AudioPlay"}, "proposed_name_play_pause");
  EXPECT_EQ(proposed, expected) << StringToAnsi(proposed);
  EXPECT_TRUE(Storable(proposed)) << "a name the profile cannot hold is proposed: " << StringToAnsi(proposed);
}

TEST_P(ProposedKeyNames, AModifierTappedAloneIsOneKeyAndHeldItIsAPrefix) {
  EXPECT_EQ(Proposed({"Control_L"}), L"LCtrl");
  EXPECT_EQ(Proposed({"Shift_L"}), L"LShift");
  EXPECT_EQ(Proposed({"Alt_L"}, "proposed_name_left_alt"), L"LAlt");
  EXPECT_EQ(Proposed({"ctrl+F5"}), L"LCtrl+F5");
}

INSTANTIATE_TEST_SUITE_P(Languages, ProposedKeyNames, ::testing::Values(L"English", L"Russian"),
                         [](const auto& info) { return StringToAnsi(info.param); });

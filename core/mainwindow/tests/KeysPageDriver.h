// Drives the keys page (core/mainwindow/KeysFrame.h) as the user does, whether it
// sits in the main window or alone in a window of the test: the capture dialog is
// answered one step per showing, from a timer of the dialog's own message loop (a
// step ends the showing with a modal result; the next showing starts without one),
// keys are added through it, lines selected, the "switched off" box clicked.
#pragma once
#include <gtest/gtest.h>

#include "vcl/Win.h"

#include <chrono>
#include <cstdint>
#include <deque>
#include <exception>
#include <functional>
#include <string>
#include <vector>

#include "core/keys/KeyEngine.h"
#include "core/mainwindow/InputForm.h"
#include "core/mainwindow/KeysFrame.h"
#include "testing/PumpApplication.h"

namespace qorn::testing {

class TKeysPageDriver {
 public:
  // What the test does each time the capture dialog comes up, one step per showing.
  std::deque<std::function<void()>> dialogSteps;
  TKeysFrame* keysPage = nullptr;

  // The page, its capture dialog and the engine that feeds the dialog its keys.
  void Drive(TKeysFrame& page, TInputForm& dialog, TKeyEngine& engine) {
    keysPage = &page;
    dialog_ = &dialog;
    engine_ = &engine;
    driving_ = this;
    if (!stepTimer_) stepTimer_ = SetTimer(nullptr, 0, 30, StepDialog);
  }
  void StopDriving() {
    if (stepTimer_) KillTimer(nullptr, stepTimer_);
    stepTimer_ = 0;
    dialogSteps.clear();
    if (driving_ == this) driving_ = nullptr;
  }

  TInputForm& Dialog() { return *dialog_; }
  TKeyEngine& engine() { return *engine_; }
  int Lines() { return keysPage->keys->GetCount(); }
  std::wstring Line(int i) { return keysPage->keys->GetItems()->Get(i); }
  void Select(int index) {
    keysPage->keys->SetItemIndex(index);
    keysPage->keysClick(keysPage->keys);
  }
  // Adds a key through the page: the key pressed on the dialog's key page, then the name.
  void AddKey(std::uint8_t vk, const std::wstring& name) {
    dialogSteps.push_back([this, vk] { engine().KeyCallback(vk, 0x64, 0, KeyMsgDown); });
    dialogSteps.push_back([this, name] {
      Dialog().NewKeyName->SetText(name);
      Dialog().FlatButton1->Click();
    });
    keysPage->MainActnAdd->Click();
    EXPECT_TRUE(dialogSteps.empty());
  }
  static std::vector<std::string> Names(const TKeyTable& table) {
    std::vector<std::string> names;
    for (std::size_t i = 0; i < table.Count; ++i) names.push_back(table.Slots[i].Name.str());
    return names;
  }
  // The one action page FlatPanel1 holds, as the user sees it: a window on the panel.
  int PageWindows() {
    int count = 0;
    for (HWND w = GetWindow(keysPage->FlatPanel1->GetHandle(), GW_CHILD); w; w = GetWindow(w, GW_HWNDNEXT))
      if (IsWindowVisible(w)) ++count;
    return count;
  }
  // A click on the "switched off" box as the user makes it.
  void ClickBox() {
    HWND box = keysPage->keyoff->GetHandle();
    SendMessageW(box, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(5, 5));
    SendMessageW(box, WM_LBUTTONUP, 0, MAKELPARAM(5, 5));
    Pump(std::chrono::milliseconds(20));
  }
  Vy::TVyGroupItem* Item(int group, int item) {
    return keysPage->VyGroupBar1->GetGroup(group)->GetItems()->GetItem(item);
  }

 private:
  static void CALLBACK StepDialog(HWND, UINT, UINT_PTR, DWORD) {
    if (driving_) driving_->step();
  }
  void step() {
    TInputForm& dialog = Dialog();
    if (!dialog.HandleAllocated() || !IsWindowVisible(dialog.GetHandle()) || !dialog.IsModal() ||
        dialog.GetModalResult() != mrNone)
      return;
    if (dialogSteps.empty()) {
      ADD_FAILURE() << "the dialog came up once more than expected";
      dialog.SetModalResult(mrAbort);
      return;
    }
    auto step = std::move(dialogSteps.front());
    dialogSteps.pop_front();
    try {
      step();
      // A key reaches the dialog through the engine's queue, a moment later.
      PumpUntil([&] { return dialog.GetModalResult() != mrNone; }, std::chrono::seconds(5));
    } catch (const std::exception& e) {
      ADD_FAILURE() << e.what();
    }
    if (dialog.GetModalResult() == mrNone) {
      ADD_FAILURE() << "a step left the dialog open";
      dialog.SetModalResult(mrAbort);
    }
  }

  static inline TKeysPageDriver* driving_ = nullptr;
  TInputForm* dialog_ = nullptr;
  TKeyEngine* engine_ = nullptr;
  UINT_PTR stepTimer_ = 0;
};

}  // namespace qorn::testing

// The keys page (core/mainwindow/KeysFrame.h) without the main window: a window of
// the test holds the frame, the program is started and lent that window (no
// keyboard hook: a test hands the engine its keys), and the capture dialog shows
// over that window.
#pragma once
#include <cstdint>
#include <memory>

#include "core/mainwindow/InputForm.h"
#include "core/mainwindow/KeysFrame.h"
#include "core/program/QornProgram.h"
#include "displays/DimmingOverlay.h"
#include "vcl/Forms.h"

namespace qorn::testing {

// A window of the test with the keys page in it, over the program the page is lent:
// what the main window does for the page, and no more.
class TKeysFrameStand final : public IKeysPageWindow {
 public:
  explicit TKeysFrameStand(TQornProgram& program) : program_(program) {
    window_.reset(CreateFormNew<TForm>(nullptr));
    window_->SetBounds(60, 40, 900, 520);
    window_->SetCaption(L"keys page");
    program_.Start();
    program_.LendWindow(window_->GetHandle());
    dialog_.reset(CreateForm<TInputForm>(nullptr));
    dialog_->Language = &program_.Language();
    dialog_->SideAgnostic = [&program] { return program.Settings().Records().Main.optlrmodif == 1; };
    program_.AttachCaptureDialog(dialog_.get());
    Frame = CreateFrame<TKeysFrame>(window_.get());
    Frame->SetParent(window_.get());
    Frame->SetAlign(alClient);
    Frame->Attach(*this);
    Frame->Use(program_.PageServices());
    program_.AttachKeyList(Frame->KeyListPage());
    program_.LoadKeys();
    Frame->KeyListPage().Changed();
    Frame->Translate();
    window_->Show();
  }
  ~TKeysFrameStand() override {
    program_.AttachCaptureDialog(nullptr);
    program_.TearDown();
  }
  TKeysFrameStand(const TKeysFrameStand&) = delete;
  TKeysFrameStand& operator=(const TKeysFrameStand&) = delete;

  TInputForm& InputDialog() override { return *dialog_; }
  TModalResult ShowInputForm(std::uint8_t mode) override {
    dialog_->Showing(mode, window_.get());
    return ShowFogged(dialog_.get(), window_.get(), true, clBlack, 50, 200);
  }
  void ScaleToScreen(TControl&) override {}

  TKeysFrame* Frame = nullptr;  // the window's
  TForm& Window() { return *window_; }

 private:
  TQornProgram& program_;
  std::unique_ptr<TInputForm> dialog_;
  std::unique_ptr<TForm> window_;  // after the dialog: it goes first, the page with it
};

}  // namespace qorn::testing

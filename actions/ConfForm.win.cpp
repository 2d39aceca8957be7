#include "actions/ConfForm.h"

#include <algorithm>

#include "vcl/Win.h"

void TConfForm::Publish(TPublisher<TConfForm>& p) {
  p.Field(L"Panel1", &TConfForm::Panel1);
  p.Field(L"Image1", &TConfForm::Image1);
  p.Field(L"Label1", &TConfForm::Label1);
  p.Field(L"ButtonOK", &TConfForm::ButtonOK);
  p.Field(L"ButtonCancel", &TConfForm::ButtonCancel);
  p.Handler(L"ButtonOKClick", &TConfForm::ButtonOKClick);
  p.Handler(L"ButtonCancelClick", &TConfForm::ButtonCancelClick);
  p.Message(WM_ENDSESSION, &TConfForm::WMEndSession);
}

void TConfForm::Ask(std::function<std::wstring()> question, std::function<void()> onOk) {
  pending_ = true;
  question_ = std::move(question);
  onOk_ = std::move(onOk);
  if (Image1->GetPicture()->GetIcon()->Empty())
    Image1->GetPicture()->GetIcon()->SetHandle(static_cast<HICON>(
        LoadImageW(nullptr, MAKEINTRESOURCEW(32514) /* IDI_QUESTION */, IMAGE_ICON, 48, 48, LR_SHARED)));
  word();
  present();
}

void TConfForm::BringForward() {
  if (pending_) present();
}

void TConfForm::present() {
  // Asked again while it waits, from another window (a click into another program
  // stacked that one over it): the front goes back where the key was pressed this
  // time, not where it was first asked. A form notes that window as it shows, so it is
  // hidden first (out of sight already, it holds no front to give back) and shown anew;
  // the question still waits.
  const HWND front = GetForegroundWindow();
  if (Showing() && front && front != GetHandle() && IsWindowVisible(front) && front != GetDesktopWindow() &&
      !(Application && front == Application->GetHandle())) {
    auto onOk = std::move(onOk_);
    Hide();
    pending_ = true;
    onOk_ = std::move(onOk);
  }
  // On top before it shows: never seen below another program's window.
  SetWindowPos(GetHandle(), HWND_TOPMOST, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE | SWP_NOOWNERZORDER);
  Show();
  ShowWindow(GetHandle(), SW_SHOWNORMAL);
  SetWindowPos(GetHandle(), HWND_TOPMOST, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_SHOWWINDOW | SWP_NOOWNERZORDER);
  // The user pressed a key for it: the question takes the front, so Enter and Esc
  // answer it. Asked twice: the first can come too early after the key.
  if (!SetForegroundWindow(GetHandle())) SetForegroundWindow(GetHandle());
  ButtonOK->SetFocus();
}

void TConfForm::TextsChanged() {
  if (pending_) word();
}

void TConfForm::word() {
  if (Texts) {
    if (auto ok = Texts->GetLngString(L"ConfForm.ButtonOK"); !ok.empty()) ButtonOK->SetCaption(ok);
    if (auto cancel = Texts->GetLngString(L"ConfForm.ButtonCancel"); !cancel.empty()) ButtonCancel->SetCaption(cancel);
  }
  const std::wstring question = question_ ? question_() : std::wstring();
  Label1->SetCaption(question);
  // Wide enough for a long question, never narrower than designed.
  HandleNeeded();
  const HDC dc = GetDC(GetHandle());
  const HGDIOBJ old = SelectObject(dc, Label1->GetFont()->GetHandle());
  SIZE size{};
  GetTextExtentPoint32W(dc, question.c_str(), static_cast<int>(question.size()), &size);
  SelectObject(dc, old);
  ReleaseDC(GetHandle(), dc);
  const int width = std::max(426, static_cast<int>(size.cx) + 79 + 8);
  SetClientWidth(width);
  Label1->SetWidth(width - Label1->GetLeft() - 12);
  ButtonCancel->SetLeft(width - 10 - ButtonCancel->GetWidth());
  ButtonOK->SetLeft(ButtonCancel->GetLeft() - 6 - ButtonOK->GetWidth());
  const int screenW = GetSystemMetrics(SM_CXSCREEN);
  const int screenH = GetSystemMetrics(SM_CYSCREEN);
  SetBounds((screenW - GetWidth() + 1) / 2, (screenH - GetHeight() + 1) / 2, GetWidth(), GetHeight());
}

void TConfForm::ButtonOKClick(TObject*) {
  auto run = std::move(onOk_);
  onOk_ = nullptr;
  Close();
  if (run) run();
}

void TConfForm::ButtonCancelClick(TObject*) {
  onOk_ = nullptr;
  Close();
}

void TConfForm::WMEndSession(TMessage& m) {
  m.Result = 0;
  if (!m.WParam) return;
  onOk_ = nullptr;
  pending_ = false;
  Hide();
}

void TConfForm::DoClose(TCloseAction& action) {
  pending_ = false;
  TForm::DoClose(action);
}

void TConfForm::DoHide() {
  pending_ = false;
  onOk_ = nullptr;
  TForm::DoHide();
}

#include "core/mainwindow/DonateForm.h"

#include <string>

#include "core/mainwindow/AboutPage.h"
#include "core/language/LanguageTranslate.h"
#include "vcl/Win.h"

void TDonateForm::Publish(TPublisher<TDonateForm>& p) {
  p.Field(L"L_DonateAbout", &TDonateForm::L_DonateAbout);
  p.Field(L"L_DonateThanks", &TDonateForm::L_DonateThanks);
  p.Field(L"L_Donate_WM", &TDonateForm::L_Donate_WM);
  p.Field(L"L_Donate_YM", &TDonateForm::L_Donate_YM);
  p.Field(L"CB_Donate_WM", &TDonateForm::CB_Donate_WM);
  p.Field(L"CB_Donate_YM", &TDonateForm::CB_Donate_YM);
  p.Field(L"MemoWMDonate", &TDonateForm::MemoWMDonate);
  p.Field(L"CloseButton", &TDonateForm::CloseButton);
  p.Field(L"Donate_WM", &TDonateForm::Donate_WM);
  p.Field(L"Timer", &TDonateForm::Timer);
  p.Handler(L"TimerTimer", &TDonateForm::TimerTimer);
  p.Handler(L"FormCloseQuery", &TDonateForm::FormCloseQuery);
  p.Handler(L"FormActivate", &TDonateForm::FormActivate);
  p.Handler(L"FormKeyDown", &TDonateForm::FormKeyDown);
  p.Handler(L"CloseButtonClick", &TDonateForm::CloseButtonClick);
  p.Handler(L"CB_Donate_WMClick", &TDonateForm::CB_Donate_WMClick);
  p.Handler(L"CB_Donate_YMClick", &TDonateForm::CB_Donate_YMClick);
  p.Handler(L"L_Donate_WMClick", &TDonateForm::L_Donate_WMClick);
  p.Handler(L"L_Donate_YMClick", &TDonateForm::L_Donate_YMClick);
  p.Handler(L"Donate_WMClick", &TDonateForm::Donate_WMClick);
  p.Message(WM_QUERYENDSESSION, &TDonateForm::WMQueryEndSession);
}

void TDonateForm::ShowWnd() {
  if (Language) {
    ::TranslateComponents(*Language, *this);
    // A missing key leaves the caption empty, as the language file says nothing.
    SetCaption(Language->GetLngString(L"DonateForm.Caption"));
  }
  CB_Donate_WM->SetChecked(true);
  FillMemo(false);
  layOut();
  SetLeft(GetSystemMetrics(SM_CXSCREEN) / 2 - GetWidth() / 2);
  SetTop(GetSystemMetrics(SM_CYSCREEN) / 2 - GetHeight() / 2);
  // It comes while the user types in another program: on top, but the activation
  // stays where it is. With the main window hidden nothing of Qorn is in front, so
  // it is made topmost to be seen at all.
  HandleNeeded();
  if (!MainWindow || !MainWindow->GetVisible()) MakeTopmost();
  ShowWindow(GetHandle(), SW_SHOWNOACTIVATE);
  Show();
  // The taskbar button of the program stays away: the window is only a reminder.
  if (HWND app = Application ? Application->GetHandle() : nullptr) ShowWindow(app, SW_HIDE);

  counter_ = CountdownSeconds;
  CloseButton->SetEnabled(false);
  CloseButton->SetCaption(std::to_wstring(counter_) + L"...");
  Timer->SetEnabled(false);
  Timer->SetEnabled(true);
}

void TDonateForm::TextsChanged() {
  if (!Language || !GetVisible()) return;
  SetCaption(Language->GetLngString(L"DonateForm.Caption"));
  FillMemo(CB_Donate_YM->GetChecked());
  layOut();
}

// The appeal takes as many lines as its language needs (a user's own language file
// too): what follows moves with it, and the window ends one margin below its
// buttons. The payment-system choices stay hidden, so they take no room.
void TDonateForm::layOut() {
  constexpr int gap = 8, beforeButtons = 10;
  const int margin = L_DonateAbout->GetTop();
  int top = L_DonateAbout->GetTop() + L_DonateAbout->GetHeight() + gap;
  MemoWMDonate->SetTop(top);
  top += MemoWMDonate->GetHeight() + gap;
  L_DonateThanks->SetTop(top);
  top += L_DonateThanks->GetHeight() + beforeButtons;
  CloseButton->SetTop(top);
  Donate_WM->SetTop(top);
  SetClientHeight(top + CloseButton->GetHeight() + margin);
}

void TDonateForm::MakeTopmost() {
  SetWindowPos(GetHandle(), HWND_TOPMOST, 0, 0, 0, 0,
               SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE | SWP_SHOWWINDOW | SWP_NOOWNERZORDER);
}

void TDonateForm::TimerTimer(TObject*) {
  --counter_;
  if (counter_ > 0) {
    CloseButton->SetCaption(std::to_wstring(counter_) + L"...");
    return;
  }
  CloseButton->SetCaption(Language ? Language->GetLngString(L"DonateForm.CloseButton", L"Закрыть") : L"Закрыть");
  CloseButton->SetEnabled(true);
  Timer->SetEnabled(false);
}

void TDonateForm::FormCloseQuery(TObject*, bool& CanClose) { CanClose = !Timer->GetEnabled(); }

void TDonateForm::WMQueryEndSession(TMessage& m) {
  // The countdown is the user's to wait out, never a reason to hold up a log-off.
  m.Result = 1;
}

void TDonateForm::FormActivate(TObject*) {
  if (!activatedOnce_) {
    activatedOnce_ = true;
    if (Application) Application->NormalizeTopMosts();
  }
  MakeTopmost();
}

// Esc closes it as the close box does, whichever control holds the focus (the memo
// keeps a key it is given for itself): the countdown refuses it too.
void TDonateForm::FormKeyDown(TObject*, WORD& Key, TShiftState Shift) {
  if (Key != VK_ESCAPE || !Shift.Empty()) return;
  Key = 0;
  Close();
}

void TDonateForm::CloseButtonClick(TObject*) { Close(); }

void TDonateForm::FillMemo(bool secondSystem) {
  const bool russian = Language ? Language->IsRusLang() : true;
  const auto lines =
      DonationLines(QornDonation, secondSystem ? TPaymentSystem::Second : TPaymentSystem::First, russian);
  MemoWMDonate->GetLines()->Clear();
  if (lines.empty()) {
    const std::wstring none = russian ? L"Платёжные реквизиты пока не опубликованы." : L"No payment details are published yet.";
    MemoWMDonate->GetLines()->Add(Language ? Language->GetLngString(L"DonateForm.NoPaymentDetails", none) : none);
    return;
  }
  for (const auto& line : lines) MemoWMDonate->GetLines()->Add(line);
}

void TDonateForm::CB_Donate_WMClick(TObject*) {
  if (CB_Donate_WM->GetChecked()) FillMemo(false);
}
void TDonateForm::CB_Donate_YMClick(TObject*) {
  if (CB_Donate_YM->GetChecked()) FillMemo(true);
}
void TDonateForm::L_Donate_WMClick(TObject*) {
  CB_Donate_WM->SetChecked(true);
  CB_Donate_WMClick(nullptr);
}
void TDonateForm::L_Donate_YMClick(TObject*) {
  CB_Donate_YM->SetChecked(true);
  CB_Donate_YMClick(nullptr);
}

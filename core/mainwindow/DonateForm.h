// The donation window: an appeal, the payment details of the chosen system, and
// a close button that opens only after a countdown of five seconds. The key-press
// counter's milestones and the about page show it, without taking the activation
// from the program the user types in.
//
// The countdown refuses the user's own close (button, close box, Esc); it never
// refuses the end of the session.
#pragma once
#include "controls/visual/TFlatMemoUnit.h"
#include "core/language/Language.h"
#include "vcl/Forms.h"
#include "vcl/StdCtrls.h"
#include "vcl/Timer.h"

class TDonateForm : public TForm, public ITextsFollower {
  QORN_CLASS(TDonateForm, TForm)
  static void Publish(TPublisher<TDonateForm>& p);

 public:
  explicit TDonateForm(TComponent* AOwner) : TForm(AOwner) {}

  static constexpr int CountdownSeconds = 5;

  // --- components of the form resource
  TLabel* L_DonateAbout = nullptr;
  TLabel* L_DonateThanks = nullptr;
  TLabel* L_Donate_WM = nullptr;
  TLabel* L_Donate_YM = nullptr;
  TRadioButton* CB_Donate_WM = nullptr;
  TRadioButton* CB_Donate_YM = nullptr;
  Flat::TFlatMemo* MemoWMDonate = nullptr;
  TButton* CloseButton = nullptr;
  TButton* Donate_WM = nullptr;
  TTimer* Timer = nullptr;

  // Translated, filled, centred and shown without activation (topmost while the
  // main window is hidden); the countdown starts again.
  void ShowWnd();
  // Open while the language changes: its caption and payment text again.
  void TextsChanged() override;
  // The language it is translated into when shown (none: as designed), and the main
  // window: while that is hidden nothing of Qorn is in front, so this one goes topmost.
  const TLanguage* Language = nullptr;
  TCustomForm* MainWindow = nullptr;

  // --- event handlers
  void TimerTimer(TObject* Sender);
  void FormCloseQuery(TObject* Sender, bool& CanClose);
  void FormActivate(TObject* Sender);
  void FormKeyDown(TObject* Sender, WORD& Key, TShiftState Shift);
  void CloseButtonClick(TObject* Sender);
  void CB_Donate_WMClick(TObject* Sender);
  void CB_Donate_YMClick(TObject* Sender);
  void L_Donate_WMClick(TObject* Sender);
  void L_Donate_YMClick(TObject* Sender);
  void Donate_WMClick(TObject*) {}  // the button stays hidden; the form still names its handler

  void WMQueryEndSession(TMessage& m);

 private:
  void FillMemo(bool secondSystem);
  void MakeTopmost();
  void layOut();
  int counter_ = CountdownSeconds;
  bool activatedOnce_ = false;
};

inline TDonateForm* DonateForm = nullptr;

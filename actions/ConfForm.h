// The question before a power command: a small borderless window on top of all,
// centred, with OK (Enter) and Cancel (Esc). Enter and Esc are its buttons' own
// default and cancel keys, so they reach it only while it is in front: typed into
// another program they stay there. However it goes away (a button, Alt+F4,
// WM_CLOSE, the end of the session), the question is no longer pending. Hidden by
// the system while it waits (under wine a click into another window hides it), it
// comes back when its key is pressed again.
#pragma once
#include <functional>
#include <string>

#include "actions/power/PowerAction.h"
#include "model/Texts.h"
#include "vcl/ExtCtrls.h"
#include "vcl/Forms.h"
#include "vcl/StdCtrls.h"

class TConfForm : public TForm, public Actions::IPowerConfirm, public ITextsFollower {
  QORN_CLASS(TConfForm, TForm)
  static void Publish(TPublisher<TConfForm>& p);

 public:
  explicit TConfForm(TComponent* AOwner) : TForm(AOwner) {}

  TPanel* Panel1 = nullptr;
  TImage* Image1 = nullptr;
  TLabel* Label1 = nullptr;
  TButton* ButtonOK = nullptr;
  TButton* ButtonCancel = nullptr;

  bool Pending() const override { return pending_; }
  // Showconfirm: the question, the window sized to it, centred, on top, in front.
  void Ask(std::function<std::wstring()> question, std::function<void()> onOk) override;
  // Shown again on top and in front, its OK button focused, while a question waits.
  void BringForward() override;
  // A question still waiting is worded again, its buttons too.
  void TextsChanged() override;
  // The language its buttons are read in each time it asks (made once, it is shown
  // again after the language may have changed); none: the form's own captions.
  const ITexts* Texts = nullptr;

  void ButtonOKClick(TObject* Sender);
  void ButtonCancelClick(TObject* Sender);
  // The session ends: no answer will come.
  void WMEndSession(TMessage& m);

 protected:
  void DoHide() override;
  void DoClose(TCloseAction& action) override;

 private:
  // The question and buttons in the current language; the window sized to them.
  void word();
  // Shown, on top of all, in front.
  void present();

  bool pending_ = false;
  std::function<std::wstring()> question_;
  std::function<void()> onOk_;
};

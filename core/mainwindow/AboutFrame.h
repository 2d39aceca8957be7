// The about page of the main window: the key-press statistics, the version and
// build date, the translator of the language, the project's web address and
// feedback mail (shown only when the project publishes them), the thanks text, and
// the donation button (AboutPage.h keeps the texts and the mail link).
//
// A page of the main window is a frame with its own .form, its fields, handlers
// and Publish: the main window makes it inside its sheet and hands it the
// program's services by one call, Use, before it shows. Its controls keep the names
// and the language keys they had on the main window ("MainForm.B_Donate": the frame
// is named "MainForm"), so the language files users keep still translate it.
#pragma once
#include <functional>
#include <string>

#include "controls/visual/SevenButton.h"
#include "controls/visual/TFlatTextViewUnit.h"
#include "core/mainwindow/AboutPage.h"
#include "core/mainwindow/PageServices.h"
#include "vcl/Clipboard.h"
#include "vcl/Forms.h"
#include "vcl/Menus.h"
#include "vcl/StdCtrls.h"

class TAboutFrame : public TFrame {
  QORN_CLASS(TAboutFrame, TFrame)
 public:
  using TShellOpen = std::function<void(const std::wstring& address)>;
  explicit TAboutFrame(TComponent* AOwner);

  // The program's language and key-press counter; fills the page.
  void Use(const TPageServices& services);
  // The version, the date, the links shown or hidden, the translator and the thanks
  // text in the current language (after the page's captions were translated).
  void Fill();
  // The key-press counter as the program counts it now.
  void ShowKeyPresses();

  void OpenWebSite();
  void WriteMail();
  // Puts the feedback address on the clipboard as text, off the window's thread
  // (emptying the clipboard tells its owner, which may hang); it is there once
  // CopyingMailAddress() is false.
  void CopyMailAddress();
  bool CopyingMailAddress() const { return clipboard_.Putting(); }
  void SetContacts(TAboutContacts contacts);
  const TAboutContacts& Contacts() const { return contacts_; }
  // Tests record what would be opened instead of starting a browser or a mail program.
  void SetShellOpen(TShellOpen open) { shellOpen_ = std::move(open); }

  TLabel* VyLabel4 = nullptr;      // "Total key presses:"
  TLabel* Label_clicks = nullptr;  // the key-press counter; a click offers to reset it
  TLabel* L_MainVersion = nullptr;
  TLabel* TranslateInfoLabel = nullptr;  // translator and version of the language
  TLabel* L_AboutVer = nullptr;
  TLabel* L_BuldDate = nullptr;
  TLabel* wwww = nullptr;  // the project's web address; hidden while none is published
  TLabel* mail = nullptr;  // the feedback address; likewise
  Flat::TFlatTextView* AboutMemo = nullptr;
  Flat::TSevenButton* B_Donate = nullptr;
  TPopupMenu* EmailPopupMenu = nullptr;
  TMenuItem* EmailPopupMenuWrite = nullptr;
  TMenuItem* EmailPopupMenuCopy = nullptr;
  void StatLabelCLick(TObject* Sender);
  void wwwwClick(TObject* Sender);
  void mailClick(TObject* Sender);
  void EmailPopupMenuWriteClick(TObject* Sender);
  void EmailPopupMenuCopyClick(TObject* Sender);
  void B_DonateClick(TObject* Sender);

 private:
  static void Publish(TPublisher<TAboutFrame>& p);
  TPageServices services_;
  TAboutContacts contacts_ = QornContacts;
  TShellOpen shellOpen_;
  TClipboardPut clipboard_;
};

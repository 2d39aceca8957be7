#include "core/mainwindow/AboutFrame.h"

#include <shellapi.h>

#include <utility>

#include "core/language/Language.h"
#include "core/mainwindow/DonateForm.h"
#include "vcl/Clipboard.h"
#include "vcl/Win.h"

TAboutFrame::TAboutFrame(TComponent* AOwner)
    : TFrame(AOwner), shellOpen_([](const std::wstring& address) {
        ShellExecuteW(nullptr, L"open", address.c_str(), nullptr, nullptr, SW_SHOWNORMAL);
      }) {}

void TAboutFrame::Publish(TPublisher<TAboutFrame>& p) {
  p.Field(L"VyLabel4", &TAboutFrame::VyLabel4);
  p.Field(L"Label_clicks", &TAboutFrame::Label_clicks);
  p.Field(L"L_MainVersion", &TAboutFrame::L_MainVersion);
  p.Field(L"TranslateInfoLabel", &TAboutFrame::TranslateInfoLabel);
  p.Field(L"L_AboutVer", &TAboutFrame::L_AboutVer);
  p.Field(L"L_BuldDate", &TAboutFrame::L_BuldDate);
  p.Field(L"wwww", &TAboutFrame::wwww);
  p.Field(L"mail", &TAboutFrame::mail);
  p.Field(L"AboutMemo", &TAboutFrame::AboutMemo);
  p.Field(L"B_Donate", &TAboutFrame::B_Donate);
  p.Field(L"EmailPopupMenu", &TAboutFrame::EmailPopupMenu);
  p.Field(L"EmailPopupMenuWrite", &TAboutFrame::EmailPopupMenuWrite);
  p.Field(L"EmailPopupMenuCopy", &TAboutFrame::EmailPopupMenuCopy);
  p.Handler(L"StatLabelCLick", &TAboutFrame::StatLabelCLick);
  p.Handler(L"wwwwClick", &TAboutFrame::wwwwClick);
  p.Handler(L"mailClick", &TAboutFrame::mailClick);
  p.Handler(L"EmailPopupMenuWriteClick", &TAboutFrame::EmailPopupMenuWriteClick);
  p.Handler(L"EmailPopupMenuCopyClick", &TAboutFrame::EmailPopupMenuCopyClick);
  p.Handler(L"B_DonateClick", &TAboutFrame::B_DonateClick);
}

void TAboutFrame::Use(const TPageServices& services) {
  services_ = services;
  Fill();
  ShowKeyPresses();
}

void TAboutFrame::SetContacts(TAboutContacts contacts) {
  contacts_ = std::move(contacts);
  Fill();
}

namespace {

// Room after the text for ink that runs past the last letter's advance.
constexpr int kInkRoom = 4;

// A right-aligned label draws its text flush with its own right edge, and clips
// there: the last digit of the date lost its right part where the font's ink runs
// past the advance. The text is placed by its width to end at the column's edge,
// with room after it inside the label.
void EndTextAt(TLabel& label, int rightEdge) {
  int width = label.GetWidth(), height = label.GetHeight();
  label.CanAutoSize(width, height);
  label.SetAlignment(taLeftJustify);
  label.SetBounds(rightEdge - width, label.GetTop(), width + kInkRoom, label.GetHeight());
}

}  // namespace

void TAboutFrame::Fill() {
  L_MainVersion->SetCaption(MainVersionText);
  // The right column ends where the donation button does.
  const int rightEdge = B_Donate->GetLeft() + B_Donate->GetWidth();
  for (auto [label, text] : {std::pair{L_AboutVer, AboutVersionText}, std::pair{L_BuldDate, BuildDateText}}) {
    label->SetCaption(text);
    EndTextAt(*label, rightEdge);
  }
  wwww->SetCaption(contacts_.WebAddress);
  wwww->SetVisible(!contacts_.WebAddress.empty());
  mail->SetCaption(contacts_.MailAddress);
  mail->SetVisible(!contacts_.MailAddress.empty());
  const TLanguage* language = services_.Language;
  if (language) TranslateInfoLabel->SetCaption(language->TranslatorInfo());
  AboutMemo->SetText(AboutText(language && language->IsRusLang()));
}

void TAboutFrame::ShowKeyPresses() {
  if (services_.KeyPressText) Label_clicks->SetCaption(*services_.KeyPressText);
}

void TAboutFrame::StatLabelCLick(TObject*) {
  if (!services_.Language || !services_.ResetKeyPressCount) return;
  if (Application->MessageBox(services_.Language->GetLngMessage(L"ResetCounter"), L"Qorn",
                              MB_OKCANCEL | MB_ICONQUESTION) != IDOK)
    return;
  services_.ResetKeyPressCount();
  ShowKeyPresses();
}

void TAboutFrame::OpenWebSite() {
  if (!contacts_.WebAddress.empty()) shellOpen_(contacts_.WebAddress);
}

void TAboutFrame::WriteMail() {
  const TWinVersionInfo windows = QueryWinVersion();
  const std::wstring body = BuildFeedbackBody(MainVersionText, windows, Is64BitWindows(), IsWow64());
  const std::wstring subject = services_.Language ? services_.Language->GetLngString(L"Str.FromUser") : L"";
  const std::wstring link = FeedbackMailLink(contacts_, subject, MainVersionText, body);
  if (!link.empty()) shellOpen_(link);
}

void TAboutFrame::CopyMailAddress() {
  if (!contacts_.MailAddress.empty()) clipboard_.Text(contacts_.MailAddress, nullptr);
}

void TAboutFrame::wwwwClick(TObject*) { OpenWebSite(); }

void TAboutFrame::mailClick(TObject*) {
  POINT at{};
  GetCursorPos(&at);
  EmailPopupMenu->Popup(at.x, at.y);
}

void TAboutFrame::EmailPopupMenuWriteClick(TObject*) { WriteMail(); }

void TAboutFrame::EmailPopupMenuCopyClick(TObject*) { CopyMailAddress(); }

void TAboutFrame::B_DonateClick(TObject*) {
  if (DonateForm) DonateForm->ShowWnd();
}

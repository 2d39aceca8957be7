#include "core/mainwindow/AboutPage.h"

#include <shellapi.h>

#include <cstring>
#include <utility>

#include "core/mainwindow/MainWindow.h"
#include "vcl/ScopeGuards.h"
#include "vcl/Win.h"

TAboutPage::TAboutPage(TMainForm& form)
    : form_(form), shellOpen_([](const std::wstring& address) {
        ShellExecuteW(nullptr, L"open", address.c_str(), nullptr, nullptr, SW_SHOWNORMAL);
      }) {}

void TAboutPage::SetContacts(TAboutContacts contacts) {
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

void TAboutPage::Fill() {
  // The right column ends where the donation button does.
  const int rightEdge = form_.B_Donate ? form_.B_Donate->GetLeft() + form_.B_Donate->GetWidth() : 0;
  for (auto [label, text] : {std::pair{form_.L_AboutVer, AboutVersionText}, std::pair{form_.L_BuldDate, BuildDateText}})
    if (label) {
      label->SetCaption(text);
      if (rightEdge > 0) EndTextAt(*label, rightEdge);
    }
  if (form_.wwww) {
    form_.wwww->SetCaption(contacts_.WebAddress);
    form_.wwww->SetVisible(!contacts_.WebAddress.empty());
  }
  if (form_.mail) {
    form_.mail->SetCaption(contacts_.MailAddress);
    form_.mail->SetVisible(!contacts_.MailAddress.empty());
  }
  if (form_.AboutMemo) form_.AboutMemo->SetText(AboutText(form_.IsRusLang()));
}

void TAboutPage::OpenWebSite() {
  if (!contacts_.WebAddress.empty()) shellOpen_(contacts_.WebAddress);
}

void TAboutPage::WriteMail() {
  const TWinVersionInfo windows = QueryWinVersion();
  const std::wstring body = BuildFeedbackBody(MainVersionText, windows, Is64BitWindows(), IsWow64());
  const std::wstring link = FeedbackMailLink(contacts_, form_.GetLngString(L"Str.FromUser"), MainVersionText, body);
  if (!link.empty()) shellOpen_(link);
}

bool TAboutPage::CopyMailAddress() {
  if (contacts_.MailAddress.empty() || !OpenClipboard(form_.GetHandle())) return false;
  const TOnExit close([] { CloseClipboard(); });
  EmptyClipboard();
  const std::wstring& text = contacts_.MailAddress;
  const std::size_t bytes = (text.size() + 1) * sizeof(wchar_t);
  HGLOBAL memory = GlobalAlloc(GMEM_MOVEABLE, bytes);
  if (!memory) return false;
  void* p = GlobalLock(memory);
  if (!p) {
    GlobalFree(memory);
    return false;
  }
  std::memcpy(p, text.c_str(), bytes);
  GlobalUnlock(memory);
  // The clipboard owns the memory once it took it.
  if (!SetClipboardData(CF_UNICODETEXT, memory)) {
    GlobalFree(memory);
    return false;
  }
  return true;
}

#include "actions/web/WebAction.h"

#include "actions/ActionServices.h"
#include "actions/KeySender.h"
#include "actions/programs/ProgramsAction.h"
#include "actions/web/WebCommand.h"
#include "vcl/Clipboard.h"
#include "vcl/System.h"
#include "vcl/Timer.h"
#include "vcl/Trace.h"
#include "vcl/Win.h"

namespace Actions {

TWebExecutor::TWebExecutor(const ITexts* texts, std::function<bool()> fullScreen)
    : failures_(texts, std::move(fullScreen)), bound_(std::make_unique<TTimer>(nullptr)) {
  bound_->SetEnabled(false);
  bound_->SetInterval(ReadBoundMs);
  bound_->OnTimer = [this](TObject* sender) { clipboardNotRead(sender); };
}

TWebExecutor::~TWebExecutor() { bound_->SetEnabled(false); }

void TWebExecutor::open(std::wstring address) {
  launcher_.Post(L"the web action", [address = std::move(address)] {
    if (!ShellOpenTarget(address, SW_SHOWNORMAL)) Trace(L"the shell opened nothing for " + address);
  });
}

void TWebExecutor::Execute(int subCode, int, TActionContext& context) {
  if (const auto key = BrowserKeyOf(subCode)) return SendKeyStrokes(KeyPress(*key, true));
  if (subCode == static_cast<int>(TWebCode::OpenStored)) {
    const std::wstring address = AnsiToString(ReadWebAddress(context.Params));
    if (!address.empty()) open(address);
    return;
  }
  if (subCode == static_cast<int>(TWebCode::OpenClipboard)) openClipboardAddress();
}

void TWebExecutor::openClipboardAddress() {
  // A second press while the owner is still asked would only ask it again.
  if (clipboard_.Reading()) return;
  // The bound first: the reading may end before Take returns.
  bound_->SetEnabled(true);
  clipboard_.Take([this] { clipboardRead(); }, TClipboardSnapshot::TKeep::Text);
}

void TWebExecutor::clipboardRead() {
  bound_->SetEnabled(false);
  if (!clipboard_.Taken()) return tellNotRead();
  openAddressOf(clipboard_.Text().value_or(std::wstring()));
}

void TWebExecutor::clipboardNotRead(TObject*) {
  bound_->SetEnabled(false);
  Trace(L"the clipboard's owner did not hand its text over");
  clipboard_.GiveUp();
  tellNotRead();
}

void TWebExecutor::tellNotRead() {
  failures_.Teller()({L"ClipboardNotRead", L"The clipboard could not be read: nothing was opened.", L""});
}

void TWebExecutor::openAddressOf(const std::wstring& copied) {
  const TCheckedAddress checked = CheckClipboardAddress(copied);
  const auto tell = failures_.Teller();
  switch (checked.Verdict) {
    case TClipboardAddress::Web:
      open(checked.Address);
      break;
    case TClipboardAddress::Empty:
      tell({L"WebClipboardEmpty", L"The clipboard holds no web address to open.", L""});
      break;
    case TClipboardAddress::NotWeb:
      tell({L"WebClipboardNotAddress",
            L"The clipboard holds no web address (http, https, ftp, mailto or www.): nothing was opened.", L""});
      break;
  }
}

std::unique_ptr<IActionExecutor> MakeWebExecutor(const TActionServices& services) {
  return std::make_unique<TWebExecutor>(services.Texts, services.FullScreen);
}

}  // namespace Actions

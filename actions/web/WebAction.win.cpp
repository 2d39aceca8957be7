#include "actions/web/WebAction.h"

#include "actions/ActionServices.h"
#include "actions/KeySender.h"
#include "actions/programs/ProgramsAction.h"
#include "actions/web/WebCommand.h"
#include "vcl/Clipboard.h"
#include "model/Texts.h"
#include "vcl/System.h"
#include "vcl/Trace.h"
#include "vcl/Win.h"

std::wstring TWebExecutor::text(const wchar_t* name, const wchar_t* fallback) const {
  std::wstring t = texts_ ? texts_->GetLngMessage(name) : std::wstring();
  return t.empty() ? fallback : t;
}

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
  if (subCode != static_cast<int>(TWebCode::OpenClipboard)) return;
  const TCheckedAddress checked = CheckClipboardAddress(ReadClipboardText().value_or(std::wstring()));
  switch (checked.Verdict) {
    case TClipboardAddress::Web:
      open(checked.Address);
      break;
    case TClipboardAddress::Empty:
      context.Notice = text(L"WebClipboardEmpty", L"The clipboard holds no web address to open.");
      break;
    case TClipboardAddress::NotWeb:
      context.Notice = text(L"WebClipboardNotAddress",
                            L"The clipboard holds no web address (http, https, ftp, mailto or www.): nothing was opened.");
      break;
  }
}

std::unique_ptr<IActionExecutor> MakeWebExecutor(const TActionServices& services) {
  return std::make_unique<TWebExecutor>(services.Texts);
}

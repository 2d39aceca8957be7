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

namespace Actions {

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
  if (checked.Verdict == TClipboardAddress::Web) return open(checked.Address);
  const TFailure failure =
      checked.Verdict == TClipboardAddress::Empty
          ? TFailure{L"WebClipboardEmpty", L"The clipboard holds no web address to open.", {}}
          : TFailure{L"WebClipboardNotAddress",
                     L"The clipboard holds no web address (http, https, ftp, mailto or www.): nothing was opened.", {}};
  // The key's own notice, when it shows, says it too (the popup's body included).
  context.Notice = text(failure.Message.c_str(), failure.English.c_str());
  failures_.Teller()(failure);
}

std::unique_ptr<IActionExecutor> MakeWebExecutor(const TActionServices& services) {
  return std::make_unique<TWebExecutor>(services.Texts, services.FullScreen);
}

}  // namespace Actions

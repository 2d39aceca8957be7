#include "actions/folders/FoldersAction.h"

#include "actions/ActionServices.h"
#include "actions/folders/FoldersCommand.h"
#include "actions/programs/ProgramsAction.h"
#include "controls/extended/VyShellUtils.h"
#include "core/utils/myUtils.h"
#include "model/Texts.h"
#include "vcl/ComObj.h"
#include "vcl/Exceptions.h"
#include "vcl/System.h"

#include <shldisp.h>

namespace {

class TRealFolderShell final : public IFolderShell {
 public:
  void OpenPath(const std::wstring& path, int showCommand) override {
    if (!ShellOpenTarget(path, showCommand)) RaiseLastOSError();
  }
  void OpenIdList(const ITEMIDLIST* list, int showCommand) override {
    SHELLEXECUTEINFOW info{};
    info.cbSize = sizeof info;
    info.fMask = SEE_MASK_INVOKEIDLIST | SEE_MASK_FLAG_NO_UI;
    info.lpVerb = L"open";
    info.lpIDList = const_cast<ITEMIDLIST*>(list);
    info.nShow = showCommand;
    if (!ShellExecuteExW(&info)) RaiseLastOSError();
  }
  void FindFiles() override {
    TComPtr<IShellDispatch> shell;
    OleCheck(CoCreateInstance(CLSID_Shell, nullptr, CLSCTX_INPROC_SERVER, IID_IShellDispatch,
                              shell.PutVoid()));
    OleCheck(shell->FindFiles());
  }
};

// An ID list shared with the launcher's call, freed by whichever lets go last.
std::shared_ptr<ITEMIDLIST> SharedIdList(Vy::TIdList list) {
  return std::shared_ptr<ITEMIDLIST>(list.release(), Vy::TIdListFree{});
}

}  // namespace

std::unique_ptr<IFolderShell> MakeRealFolderShell() { return std::make_unique<TRealFolderShell>(); }

TFoldersExecutor::TFoldersExecutor(std::unique_ptr<IFolderShell> shell, const ITexts* texts,
                                   std::function<bool()> fullScreen)
    : shell_(shell ? std::move(shell) : MakeRealFolderShell()), texts_(texts), failures_(std::move(fullScreen)) {}

std::wstring TFoldersExecutor::failureText(const std::wstring& folder) const {
  std::wstring text = texts_ ? texts_->GetLngMessage(L"FolderNotOpened") : std::wstring();
  if (text.empty()) text = L"The folder could not be opened:";
  return folder.empty() ? text : text + L" " + folder;
}

void TFoldersExecutor::Execute(int subCode, int, TActionContext& context) {
  const TFoldersParams p = ReadFoldersParams(context.Params);
  const auto target = static_cast<TFolderTarget>(subCode);
  const int show = p.Show;
  std::shared_ptr<IFolderShell> shell = shell_;
  const std::wstring name = L"the folders action " + std::to_wstring(subCode);
  if (target == TFolderTarget::FindFiles) {
    launcher_.Post(name, [shell] { shell->FindFiles(); });
    return;
  }
  // The shell answers on the launcher's thread, after the key's notice showed.
  auto openOrTell = [tell = failures_.Teller()](std::wstring failure, std::function<void()> open) {
    return [tell, failure = std::move(failure), open = std::move(open)] {
      try {
        open();
      } catch (...) {
        tell(failure);
      }
    };
  };
  if (target == TFolderTarget::UserFolder) {
    // Only the mode: no folder to open (the shell would open whatever "" means to it).
    const std::wstring path = ExpandEnvVars(AnsiToString(p.Path));
    if (path.empty()) return;
    launcher_.Post(name, openOrTell(failureText(path), [shell, path, show] { shell->OpenPath(path, show); }));
  } else if (const auto csidl = SpecialFolderOf(target)) {
    Vy::TIdList list;
    const HRESULT located = Vy::GetSpecialFolderIdList(nullptr, *csidl, list);
    if (FAILED(located) || !list) OleCheck(FAILED(located) ? located : E_FAIL);
    const std::wstring folder =
        texts_ ? texts_->GetLngString(L"Str.Ext_Tabl_" + std::to_wstring(40 + subCode), L"") : std::wstring();
    launcher_.Post(name, openOrTell(failureText(folder), [shell, list = SharedIdList(std::move(list)), show] {
                     shell->OpenIdList(list.get(), show);
                   }));
  }
}

std::unique_ptr<IActionExecutor> MakeFoldersExecutor(const TActionServices& services) {
  return std::make_unique<TFoldersExecutor>(nullptr, services.Texts, services.FullScreen);
}

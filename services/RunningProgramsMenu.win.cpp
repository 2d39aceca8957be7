#include "services/RunningProgramsMenu.h"

#include <set>

#include "services/ProcessList.h"
#include "vcl/ImgList.h"
#include "vcl/Menus.h"
#include "vcl/Win.h"

namespace {

std::wstring Lowered(std::wstring text) {
  if (!text.empty()) CharLowerBuffW(text.data(), static_cast<DWORD>(text.size()));
  return text;
}

// A menu caption showing the path as it is: a lone "&" would mark the next letter.
std::wstring CaptionOfPath(const std::wstring& path) {
  std::wstring caption;
  for (wchar_t c : path) caption += c == L'&' ? L"&&" : std::wstring(1, c);
  return caption;
}

}  // namespace

TRunningProgramsMenu::TRunningProgramsMenu(TMenuItem& submenu) : submenu_(submenu) {}

TRunningProgramsMenu::~TRunningProgramsMenu() {
  if (icons_ && submenu_.GetSubMenuImages() == icons_.get()) submenu_.SetSubMenuImages(nullptr);
}

void TRunningProgramsMenu::Fill(TacProcesses& processes, std::function<void(const std::wstring& path)> chosen) {
  if (!icons_) {
    icons_ = std::make_unique<TImageList>(nullptr);
    icons_->SetShareImages(true);  // the shell's own list: never destroyed here
    icons_->SetHandle(GetSystemImageList(16));
  }
  submenu_.SetSubMenuImages(icons_.get());
  submenu_.Clear();
  processes.Refresh();
  std::set<std::wstring> listed;
  for (int i = 0; i < processes.Count(); ++i) {
    const std::wstring path = processes.Items(i)->GetExePath();
    // Each program once, however many of its processes run.
    if (path.empty() || !listed.insert(Lowered(path)).second) continue;
    auto* item = new TMenuItem(nullptr);
    item->SetCaption(CaptionOfPath(path));
    item->SetImageIndex(GetFileIconIndex(path));
    item->OnClick = [chosen, path](TObject*) {
      if (chosen) chosen(path);
    };
    submenu_.Add(item);
  }
}

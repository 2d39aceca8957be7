#include "core/mainwindow/IgnoredProgramsFrame.h"

#include "core/keys/KeyEngine.h"
#include "core/language/Language.h"

TIgnoredProgramsFrame::TIgnoredProgramsFrame(TComponent* AOwner) : TFrame(AOwner) {}

TIgnoredProgramsFrame::~TIgnoredProgramsFrame() = default;

void TIgnoredProgramsFrame::Publish(TPublisher<TIgnoredProgramsFrame>& p) {
  p.Field(L"LExceptInfo", &TIgnoredProgramsFrame::LExceptInfo);
  p.Field(L"ListExceptProgs", &TIgnoredProgramsFrame::ListExceptProgs);
  p.Field(L"AddExceptProg", &TIgnoredProgramsFrame::AddExceptProg);
  p.Field(L"DelExceptProg", &TIgnoredProgramsFrame::DelExceptProg);
  p.Field(L"AddExceptProgMenu", &TIgnoredProgramsFrame::AddExceptProgMenu);
  p.Field(L"AddExceptProgMenuOpen", &TIgnoredProgramsFrame::AddExceptProgMenuOpen);
  p.Field(L"AddExceptProgMenuTasks", &TIgnoredProgramsFrame::AddExceptProgMenuTasks);
  p.Field(L"OpenDialogAddExceptProg", &TIgnoredProgramsFrame::OpenDialogAddExceptProg);
  p.Handler(L"AddExceptProgMenuPopup", &TIgnoredProgramsFrame::AddExceptProgMenuPopup);
  p.Handler(L"AddExceptProgMenuOpenClick", &TIgnoredProgramsFrame::AddExceptProgMenuOpenClick);
  p.Handler(L"AddExceptProgMenuTasksClick", &TIgnoredProgramsFrame::AddExceptProgMenuTasksClick);
  p.Handler(L"DelExceptProgClick", &TIgnoredProgramsFrame::DelExceptProgClick);
}

void TIgnoredProgramsFrame::Use(const TPageServices& services) { services_ = services; }

TIgnoredProgramsPage& TIgnoredProgramsFrame::page() {
  if (!page_) {
    TIgnoredProgramsPage::THooks hooks;
    hooks.GetLngMessage = [this](const std::wstring& name) {
      return services_.Language ? services_.Language->GetLngMessage(name) : std::wstring();
    };
    hooks.ListEmptied = [this] {
      if (services_.Engine) services_.Engine->ClearForegroundIgnored();
    };
    page_ = std::make_unique<TIgnoredProgramsPage>(
        TIgnoredProgramsPage::TParts{*ListExceptProgs, *AddExceptProgMenuTasks, *OpenDialogAddExceptProg},
        *services_.ExtSettings, std::move(hooks));
    page_->OnRunningProgramClick = [this](TObject* Sender) { AddExceptProgMenuTasksClick(Sender); };
  }
  return *page_;
}

void TIgnoredProgramsFrame::Shown() { page().Rebuild(); }

void TIgnoredProgramsFrame::AddExceptProgMenuPopup(TObject*) { page().FillRunningPrograms(); }

void TIgnoredProgramsFrame::AddExceptProgMenuOpenClick(TObject*) { page().AddFromDialog(); }

void TIgnoredProgramsFrame::AddExceptProgMenuTasksClick(TObject* Sender) {
  if (auto* item = dynamic_cast<TMenuItem*>(Sender)) page().AddRunningProgram(*item);
}

void TIgnoredProgramsFrame::DelExceptProgClick(TObject*) { page().DeleteSelected(); }

#include "core/mainwindow/PluginsFrame.h"

#include "core/language/Language.h"

TPluginsFrame::TPluginsFrame(TComponent* AOwner) : TFrame(AOwner) {}

TPluginsFrame::~TPluginsFrame() = default;

void TPluginsFrame::Publish(TPublisher<TPluginsFrame>& p) {
  p.Field(L"pluginslist", &TPluginsFrame::pluginslist);
  p.Field(L"plugininfo", &TPluginsFrame::plugininfo);
  p.Field(L"pluginoptions", &TPluginsFrame::pluginoptions);
  p.Handler(L"pluginslistClick", &TPluginsFrame::pluginslistClick);
  p.Handler(L"pluginslistChange", &TPluginsFrame::pluginslistChange);
}

void TPluginsFrame::Use(const TPageServices& services) {
  page_ = std::make_unique<TPluginsPage>(*pluginslist, *plugininfo, *pluginoptions, *services.Plugins);
  page_->Texts = services.Language;
  page_->Refresh();
}

void TPluginsFrame::Refresh() {
  if (page_) page_->Refresh();
}

void TPluginsFrame::pluginslistClick(TObject*) {
  if (page_) page_->SelectionChanged();
}

void TPluginsFrame::pluginslistChange(TObject*, int Index, TCheckBoxState NewState) {
  if (page_) page_->TickChanged(Index, NewState == cbChecked);
}

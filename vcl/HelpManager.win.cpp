#include "vcl/HelpManager.h"

#include "vcl/Forms.h"

THelpManager& HelpManager() {
  static THelpManager manager;
  return manager;
}

int THelpManager::RegisterViewer(std::shared_ptr<ICustomHelpViewer> viewer) {
  const int id = nextId_++;
  viewers_.push_back({id, viewer});
  viewer->NotifyID(id);
  return id;
}

void THelpManager::Release(int viewerId) {
  std::erase_if(viewers_, [viewerId](const TEntry& e) { return e.id == viewerId; });
}

std::wstring THelpManager::CurrentHelpFile() const {
  if (!HelpFile.empty()) return HelpFile;
  return Application ? Application->HelpFile : std::wstring();
}

bool THelpManager::ShowKeyword(const std::wstring& keyword) {
  std::vector<std::wstring> strings;
  std::vector<ICustomHelpViewer*> owners;
  for (const TEntry& e : std::vector<TEntry>(viewers_)) {
    if (e.viewer->UnderstandsKeyword(keyword) <= 0) continue;
    for (std::wstring& s : e.viewer->GetHelpStrings(keyword)) {
      strings.push_back(std::move(s));
      owners.push_back(e.viewer.get());
    }
  }
  if (strings.empty()) return false;
  int chosen = strings.size() > 1 && selector_ ? selector_->SelectKeyword(strings) : 0;
  if (chosen < 0 || chosen >= static_cast<int>(strings.size())) chosen = 0;
  owners[static_cast<std::size_t>(chosen)]->ShowHelp(strings[static_cast<std::size_t>(chosen)]);
  return true;
}

bool THelpManager::ShowTopic(const std::wstring& topic) {
  for (const TEntry& e : std::vector<TEntry>(viewers_)) {
    auto* extended = dynamic_cast<IExtendedHelpViewer*>(e.viewer.get());
    if (!extended || !extended->UnderstandsTopic(topic)) continue;
    extended->DisplayTopic(topic);
    return true;
  }
  return false;
}

bool THelpManager::ShowContext(int context) {
  const std::wstring file = CurrentHelpFile();
  for (const TEntry& e : std::vector<TEntry>(viewers_)) {
    auto* extended = dynamic_cast<IExtendedHelpViewer*>(e.viewer.get());
    if (!extended || !extended->UnderstandsContext(context, file)) continue;
    extended->DisplayHelpByContext(context, file);
    return true;
  }
  return false;
}

bool THelpManager::ShowTableOfContents() {
  std::vector<std::wstring> names;
  std::vector<ICustomHelpViewer*> owners;
  for (const TEntry& e : viewers_) {
    if (!e.viewer->CanShowTableOfContents()) continue;
    names.push_back(e.viewer->GetViewerName());
    owners.push_back(e.viewer.get());
  }
  if (owners.empty()) return false;
  int chosen = owners.size() > 1 && selector_ ? selector_->TableOfContents(names) : 0;
  if (chosen < 0 || chosen >= static_cast<int>(owners.size())) chosen = 0;
  owners[static_cast<std::size_t>(chosen)]->ShowTableOfContents();
  return true;
}

void THelpManager::SoftShutDown() {
  for (const TEntry& e : std::vector<TEntry>(viewers_)) e.viewer->SoftShutDown();
}

void THelpManager::ShutDown() {
  const std::vector<TEntry> viewers = std::move(viewers_);
  viewers_.clear();
  selector_.reset();
  tester_.reset();
  for (const TEntry& e : viewers) e.viewer->ShutDown();
}

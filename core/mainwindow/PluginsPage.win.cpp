#include "core/mainwindow/PluginsPage.h"

#include "core/plugins/PluginDescription.h"
#include "core/utils/SafeFile.h"
#include "vcl/ScopeGuards.h"
#include "vcl/System.h"

TPluginsPage::TPluginsPage(Vy::TVyCheckList& list, TCustomMemo& info, TControl& options, TPluginHost& host)
    : list_(list), info_(info), options_(options), host_(host) {}

void TPluginsPage::Refresh() {
  refreshing_ = true;
  TOnExit done([this] { refreshing_ = false; });
  const int selected = list_.GetItemIndex();
  const TPluginTable& table = host_.table();
  list_.GetItems()->Clear();
  for (std::size_t i = 0; i < table.count; ++i)
    list_.AddItem(AnsiToString(table.entries[i].name.view()), table.entries[i].enabled == 1, true);
  if (selected >= 0 && selected < static_cast<int>(table.count)) list_.SetItemIndex(selected);
  SelectionChanged();
}

void TPluginsPage::SelectionChanged() {
  const int index = list_.GetItemIndex();
  const TPluginTable& table = host_.table();
  if (index < 0 || index >= static_cast<int>(table.count)) {
    info_.SetText(Texts ? Texts->GetLngString(L"Str.PluginNone", L"none") : L"none");
    options_.SetEnabled(false);
    return;
  }
  const TPluginEntry& entry = table.entries[static_cast<std::size_t>(index)];
  // A plug-in left out as failed is not called again before the user ticks it.
  if (entry.failed) {
    info_.SetText(L"");
    options_.SetEnabled(false);
    return;
  }
  std::wstring text;
  if (const auto version = host_.QueryText(entry.path, "GetVer")) text += AnsiToString(*version) + L"\r\n\r\n";
  const std::filesystem::path described = host_.pluginFolder() / (PluginFileBase(entry.path.filename().wstring()) + L"_info.txt");
  if (const auto bytes = ReadWholeFile(described)) {
    text += PluginDescriptionText(ParsePluginInfoFile(*bytes), Texts && Texts->IsRusLang());
  } else if (const auto about = host_.QueryText(entry.path, "GetInfo")) {
    text += AnsiToString(*about);
  }
  info_.SetText(text);
  const auto settings = host_.QueryByte(entry.path, "IsHaveSettings");
  options_.SetEnabled(settings && *settings == 1);
}

void TPluginsPage::TickChanged(int index, bool ticked) {
  if (refreshing_ || index < 0 || index >= static_cast<int>(host_.table().count)) return;
  // The host redraws this page when it is done (its list-changed hook), with the
  // plug-in unticked again when it would not start.
  host_.SetEnabled(static_cast<std::size_t>(index), ticked);
}

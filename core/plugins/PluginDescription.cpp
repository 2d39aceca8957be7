#include "core/plugins/PluginDescription.h"

#include "services/CodePage.h"

TPluginDescriptions ParsePluginInfoFile(std::string_view text) {
  TPluginDescriptions texts;
  while (!text.empty()) {
    const std::size_t end = text.find('\n');
    std::string_view line = text.substr(0, end);
    text = end == std::string_view::npos ? std::string_view{} : text.substr(end + 1);
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    if (line.starts_with("info_ru=")) texts.Russian = line.substr(8);
    else if (line.starts_with("info_en=")) texts.English = line.substr(8);
  }
  return texts;
}

std::wstring PluginDescriptionText(const TPluginDescriptions& texts, bool russianLanguage) {
  const bool russian = russianLanguage && !texts.Russian.empty();
  return MultiByteToWideString(russian ? texts.Russian : texts.English, russian ? 1251 : 1252);
}

std::wstring PluginFileBase(const std::wstring& fileName) {
  return fileName.size() > 4 ? fileName.substr(0, fileName.size() - 4) : std::wstring();
}

// What the plug-in chooser tells of a plug-in: its description file
// ("NAME_info.txt" beside "NAME.dll") holds one line "info_ru=..." and one
// "info_en=..."; the plug-in's own GetInfo answers when there is no file.
#pragma once
#include <string>
#include <string_view>

struct TPluginDescriptions {
  std::string Russian;  // the text after "info_ru=" of the last such line, in the file's bytes
  std::string English;
};

// Lines end with CR LF or LF; a line of another kind is ignored.
TPluginDescriptions ParsePluginInfoFile(std::string_view text);

// The description to show: the Russian text for a Russian-family language, the
// English one when it is empty; the English text for every other language. A Russian line is written in the Cyrillic
// code page (1251) whatever the system's, so that it reads right on any system;
// an English line in the Western one (1252).
std::wstring PluginDescriptionText(const TPluginDescriptions& texts, bool russianLanguage);

// "Ranlowe.dll" -> "Ranlowe": the file name less its last four characters, the
// base of the plug-in's picture and description file names.
std::wstring PluginFileBase(const std::wstring& fileName);

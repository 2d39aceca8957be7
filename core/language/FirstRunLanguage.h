// The language of a first run. The language chooser lists the language files
// with the user's own language first and selected; where it has nothing to show
// (no flag pictures) that preselected language is taken as it stands.
#pragma once
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

struct TLanguageCandidate {
  std::wstring Name;       // the file name without ".lng"
  std::int32_t LngID = 0;  // its "LngID"; 0 when not a number
  std::filesystem::path Path{};
  // "Language", "LngTranslated" and "LngVersion", decoded with the file's code page.
  std::wstring Language{};
  std::wstring LngTranslated{};
  std::wstring LngVersion{};
  std::uint16_t LngCodePage = 1252;  // "LngCodePage"; 1252 when not a number
};

// The language whose LngID is the user's interface language (the last of
// several); else "Russian" for a Russian-family interface, "English" for any
// other; else the first candidate; "Russian" when there is none.
std::wstring PickFirstRunLanguage(const std::vector<TLanguageCandidate>& candidates, std::int32_t uiLanguageId,
                                  bool uiLanguageIsRussianFamily);
// The language a start shows: the stored one when its file can be loaded; else,
// as for a first run, PickFirstRunLanguage of the folder's files. A settings file
// whose language was lost (damaged) or names a file that is gone shows the user's
// own language, not one the user never chose.
std::wstring StartLanguage(const std::filesystem::path& langFolder, const std::wstring& stored,
                           std::int32_t uiLanguageId, bool uiLanguageIsRussianFamily);
// The same language as PickFirstRunLanguage moved to the front (swapped with the
// first), the chooser's order.
void OrderForChooser(std::vector<TLanguageCandidate>& candidates, std::int32_t uiLanguageId,
                     bool uiLanguageIsRussianFamily);

// The languages of the folder that can be loaded by name (exact ".lng" ending), with their LngID.
std::vector<TLanguageCandidate> LanguageCandidates(const std::filesystem::path& langFolder);

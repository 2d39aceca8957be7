#include "core/language/FirstRunLanguage.h"

#include <charconv>
#include <optional>
#include <utility>

#include "core/language/Language.h"
#include "core/language/LanguageFile.h"

namespace {

// The index of the user's language; the first one when nothing matches; none of an empty list.
std::size_t FirstRunIndex(const std::vector<TLanguageCandidate>& candidates, std::int32_t uiLanguageId,
                          bool uiLanguageIsRussianFamily) {
  std::optional<std::size_t> pick;
  for (std::size_t i = 0; i < candidates.size(); ++i)
    if (uiLanguageId != 0 && candidates[i].LngID == uiLanguageId) pick = i;
  if (!pick) {
    const std::wstring byFamily = uiLanguageIsRussianFamily ? L"Russian" : L"English";
    for (std::size_t i = 0; i < candidates.size(); ++i)
      if (candidates[i].Name == byFamily) pick = i;
  }
  return pick.value_or(0);
}

std::int32_t ParseNumber(const std::wstring* text, std::int32_t otherwise) {
  if (text == nullptr) return otherwise;
  // A number is ASCII digits; anything else fails the parse below.
  std::string digits;
  for (wchar_t ch : *text) digits.push_back(ch < 128 ? static_cast<char>(ch) : '?');
  std::int32_t value = 0;
  const auto [end, err] = std::from_chars(digits.data(), digits.data() + digits.size(), value);
  return err == std::errc() && end == digits.data() + digits.size() ? value : otherwise;
}

}  // namespace

std::wstring PickFirstRunLanguage(const std::vector<TLanguageCandidate>& candidates, std::int32_t uiLanguageId,
                                  bool uiLanguageIsRussianFamily) {
  if (candidates.empty()) return L"Russian";
  return candidates[FirstRunIndex(candidates, uiLanguageId, uiLanguageIsRussianFamily)].Name;
}

std::wstring StartLanguage(const std::filesystem::path& langFolder, const std::wstring& stored,
                           std::int32_t uiLanguageId, bool uiLanguageIsRussianFamily) {
  if (!stored.empty() && TLanguageFile::Load(langFolder / (stored + L".lng"))) return stored;
  return PickFirstRunLanguage(LanguageCandidates(langFolder), uiLanguageId, uiLanguageIsRussianFamily);
}

void OrderForChooser(std::vector<TLanguageCandidate>& candidates, std::int32_t uiLanguageId,
                     bool uiLanguageIsRussianFamily) {
  if (candidates.empty()) return;
  std::swap(candidates[0], candidates[FirstRunIndex(candidates, uiLanguageId, uiLanguageIsRussianFamily)]);
}

std::vector<TLanguageCandidate> LanguageCandidates(const std::filesystem::path& langFolder) {
  std::vector<TLanguageCandidate> out;
  std::error_code ec;
  if (!std::filesystem::is_directory(langFolder, ec)) return out;
  for (const std::wstring& name : ListLanguageNames(langFolder)) {
    const std::filesystem::path path = langFolder / (name + L".lng");
    if (!std::filesystem::is_regular_file(path, ec)) continue;
    TLanguageCandidate c{name, 0};
    c.Path = path;
    // A file without a single key line is listed all the same, with nothing in its fields.
    if (const std::optional<TLanguageFile> file = TLanguageFile::Load(path)) {
      c.LngID = ParseNumber(file->Find(L"LngID"), 0);
      const std::int32_t codePage = ParseNumber(file->Find(L"LngCodePage"), 1252);
      c.LngCodePage = codePage > 0 && codePage <= 0xFFFF ? std::uint16_t(codePage) : 1252;
      auto text = [&](const wchar_t* key) {
        const std::wstring* found = file->Find(key);
        return found ? *found : std::wstring();
      };
      c.Language = text(L"Language");
      c.LngTranslated = text(L"LngTranslated");
      c.LngVersion = text(L"LngVersion");
    }
    out.push_back(std::move(c));
  }
  return out;
}

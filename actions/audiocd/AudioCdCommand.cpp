#include "actions/audiocd/AudioCdCommand.h"

std::optional<wchar_t> CdDriveLetter(std::string_view params) {
  if (params.empty()) return std::nullopt;
  char c = params.front();
  if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  if (c < 'A' || c > 'Z') return std::nullopt;
  // Anything after the letter must be the drive's colon (and its root).
  const std::string_view rest = params.substr(1);
  if (!rest.empty() && rest != ":" && rest != ":\\") return std::nullopt;
  return static_cast<wchar_t>(c);
}

std::wstring CdDriveName(wchar_t letter) { return std::wstring(1, letter) + L":"; }

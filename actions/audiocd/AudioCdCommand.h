// What an audio-CD binding (codes 91-99) asks for: the code says the command, the
// parameter string is the drive as the page lists it ("E:").
#pragma once
#include <optional>
#include <string>
#include <string_view>

// The codes of the family (the dispatcher passes the full code).
enum class TCdCode { Play = 91, Pause = 92, Stop = 93, Next = 94, Previous = 95, Tray = 96 };

// The label Windows gives a disc of audio tracks.
inline constexpr std::wstring_view AudioCdLabel = L"Audio CD";

// The drive letter (upper case) of a parameter string "E:" (or "e", "E:\"); none
// for an empty string or anything that does not begin with a letter.
std::optional<wchar_t> CdDriveLetter(std::string_view params);
// "E:" for a drive letter.
std::wstring CdDriveName(wchar_t letter);

// The texts of autorun: what the "Run" value holds, and the messages of a task
// that cannot be looked for, built or removed.
#pragma once
#include <string>

inline constexpr const wchar_t* AutorunValueName = L"Qorn";
inline constexpr const wchar_t* AutorunTaskName = L"QornAutorunTask";
inline constexpr const wchar_t* AutorunRunKey = L"Software\\Microsoft\\Windows\\CurrentVersion\\Run";

// The "Run" value for the program at `path`: quoted, so that a path with blanks
// ("C:\Program Files\...") cannot start "C:\Program.exe" instead.
std::wstring AutorunCommand(const std::wstring& path);

// "Error #<number>: Scheduler service is not running or can't be opened." and the
// advice to use the normal method (106 looking for the task, 107 building it, 108
// removing it).
std::wstring AutorunSchedulerError(int number);

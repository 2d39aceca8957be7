// A screenshot written into the user's folder. The folder may be on a share that
// does not answer, which holds every look at it for minutes: this runs on a thread
// of its own, never on the window's.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

namespace Actions {

// Writes bytes as a new file folder\stamp.extension, or stamp(n).extension when
// that is taken (also by a screenshot written beside it at the same moment; no
// file is ever written over). Empty when written; else what could not be written
// to: the folder (missing, or every name of the second taken) or the file.
std::wstring WriteScreenshotFile(const std::wstring& folder, const std::wstring& stamp, const std::wstring& extension,
                                 const std::vector<std::uint8_t>& bytes);

}  // namespace Actions

// A screenshot written into the user's folder. The folder may be on a share that
// does not answer, which holds every look at it for minutes: this runs on a thread
// of its own, never on the window's.
#pragma once
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "vcl/Win.h"

namespace Actions {

// Puts the bytes into the file just made for them; true when every byte went in.
// Null: WriteFile. (A test's seam: a disk that fills up half way.)
using TScreenshotWrite = std::function<bool(HANDLE file, const std::vector<std::uint8_t>& bytes)>;

// Writes bytes as a new file folder\stamp.extension, or stamp(n).extension when
// that is taken (also by a screenshot written beside it at the same moment; no
// file is ever written over). Empty when written; else what could not be written
// to: the folder (missing, or every name of the second taken) or the file, which
// is then removed (no part of a picture stays behind).
std::wstring WriteScreenshotFile(const std::wstring& folder, const std::wstring& stamp, const std::wstring& extension,
                                 const std::vector<std::uint8_t>& bytes, const TScreenshotWrite& write = nullptr);

}  // namespace Actions

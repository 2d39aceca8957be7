// The picture of the whole screen for the screenshot tool, with the mouse cursor
// drawn in where the user asked for it.
#pragma once
#include <memory>

#include "vcl/Bitmap.h"

// The primary screen's pixels (layered windows included); the cursor drawn at its
// place when includeCursor and one is showing. Null when the screen gave nothing.
std::unique_ptr<TBitmap> CaptureScreen(bool includeCursor);

// The window that takes the keys in the program in front: the focus of the
// foreground window's thread, which another thread cannot ask GetFocus for.
#pragma once
#include "vcl/Win.h"

// The focused window of the foreground thread; the foreground window itself when
// its thread has no focus (a window being activated), nullptr with no front.
HWND FocusedWindow();

// The mouse cursor.
//
// HideCursor() and ShowCursor() hide and show the cursor over the game's
// windows; without a video device they do nothing. Callers keep the calls
// balanced. Main thread only.
#pragma once

#include <cstdint>

namespace platform {

void HideCursor();
void ShowCursor();

// The longest time between two presses that still makes a double click, in
// ticks of 1/60 s. SDL does not report the desktop's setting, so this is the
// usual desktop default of half a second (30 ticks).
uint32_t DoubleClickTicks();

} // namespace platform

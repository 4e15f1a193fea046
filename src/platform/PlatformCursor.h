// The mouse cursor.
//
// HideCursor() and ShowCursor() hide and show the cursor over the game's
// windows; without a video device they do nothing. Callers keep the calls
// balanced. Main thread only.
#pragma once

namespace platform {

void HideCursor();
void ShowCursor();

} // namespace platform

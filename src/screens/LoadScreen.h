// The load screen's hooks that scenario loading calls.
//
// Not built yet: the screen itself (its drawing, spinning icon and quit
// handling) belongs to the screens; only the item counter that the progress
// callback advances is here, and the redraw logs that it is not there yet.
#pragma once

#include <cstdint>

// Items reported through LoadScreenCallback since the counter was last cleared.
extern uint32_t loadScreenItemCounter;

// The progress callback of every scenario reader: adds 1 to the item counter
// and redraws the load screen. Its arguments are not used.
void LoadScreenCallback(uint32_t number, uint32_t resourceID, bool read);
// Redraws the load screen.
void LoadScreenDraw();

// The game timer and the mode loop it drives.
//
// StartGameTimer installs the event-loop timer that calls GameLoop on every
// pass of the application event loop; StopGameTimer removes it.
//
// Not built yet: the modes and their screens. Until they come, GameLoop only
// advances the video timer, moves the transition tiles, draws a frame when the
// screen may look different (FramePacer.h: a static screen is not redrawn)
// and, once the user has asked to quit (what the screens do after fading
// out), ends the event loop.
#pragma once

bool StartGameTimer();
bool StopGameTimer();
void GameLoop();

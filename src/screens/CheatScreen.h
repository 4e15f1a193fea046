// The cheat screen (CheatScreenMode, dialog 32000), opened from the main
// screen by the cheat word. It edits the thirteen cheat values of the
// settings: radio groups for the values with several steps, check boxes for
// the switches. OK (0) stores every group, marks that cheats were used and
// returns to the main screen; reset (1, also Escape) clears every cheat at
// once and stays. The description of the control under the pointer is shown
// in the description area (41).
//
// The settings are reached through the shell's services (ShellServices.h):
// without them the screen shows the normal settings and stores nothing.
#pragma once

#include <cstdint>

#include "GameLoop.h"

struct World;

void CheatScreenStart(ModeLoop& loop, World& w);
void CheatScreen(ModeLoop& loop, World& w);
// Shows the stored cheat values in the controls.
void CheatScreenSetControls();
// Stores the controls into the cheat values and sets the any-cheat word.
void CheatScreenEnd();
// The mode OK leads to (the main screen unless changed).
void CheatScreenNextMode(GameMode mode);

// The control whose description is shown, -1 for none (what the description
// area shows this frame; read by tests).
int16_t CheatScreenDescribedControl();

// The win screen (WinScreenMode, dialog 22000): shown when the last level of
// a game is won, after the game's final movie when it has one; the in-game
// screen has already switched the music to the win songs. It shows the menu
// background, its dialog and one information line centred on control 4. OK
// (control 0, also Return) leads to the scores screen and asks it to submit
// the game's score online unless a cheat was on during the game.
#pragma once

#include <cstdint>

struct World;
struct ModeLoop;

void WinScreenStart(ModeLoop& loop, World& w);
void WinScreen(ModeLoop& loop, World& w);
// Nothing to undo: the screen holds nothing of its own.
void WinScreenEnd();

// The information line and its place (the centre of control 4, cut toward zero).
extern char winInfoString[256];
extern int32_t winInfoTextX, winInfoTextY;

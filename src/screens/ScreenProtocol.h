// What every menu screen does the same way: the opening of a frame (clear,
// menu background), the quit and fade checks, leaving through the closing
// transition, and the closing of a frame (transition tiles, buffer swap).
//
// A screen leaves for a mode M by LeaveScreen(loop, w, M): the loop's
// comingMode = M, the closing transition starts and isFading is set. While
// isFading is set it acts on no control; once the transition is done
// ScreenQuitAndFadeCheck copies comingMode into requestedMode and the mode
// loop switches on its next fire.
#pragma once

#include <cstddef>

#include "GameLoop.h"

struct World;

// The drawing context exists and is not disabled.
bool ScreenDrawingEnabled();
// Clears the frame and draws the menu background (updating it first unless
// `updateBackground` is false).
void ScreenFrameOpening(bool updateBackground = true);
// The quit check (a quit request starts the closing transition towards
// ExitRequestMode, fading the song out) and the fade check; true while the
// screen is fading, when it must act on nothing.
bool ScreenQuitAndFadeCheck(ModeLoop& loop, World& w);
// comingMode = mode, the closing transition, isFading = 1.
void LeaveScreen(ModeLoop& loop, World& w, GameMode mode);
// Draws the title of a song just started, updates and draws the transition
// tiles and swaps the buffers.
void ScreenFrameClosing(ModeLoop& loop, World& w);

// Shared by the menu screens.
// The video timer's time and its last frame's duration (0 without the timer).
double ScreenNow();
double ScreenFrameTime();
// The localized text of `key`, or the key itself when the table has none;
// always terminated within `size` bytes.
void LocalizeScreenText(const char* key, char* destination, size_t size);
// Leaves no flying text of an earlier screen: every one is set inactive and the pool unlinks it.
void EmptyFlyingTexts(World& w);
// Advances the flying texts and draws the live ones in list order.
void UpdateAndDrawFlyingTexts(World& w);

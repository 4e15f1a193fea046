// Three small screens of the mode loop.
//
// The paused screen (PausedScreenMode, dialog 23000) is entered from the game
// by the pause key: it shows the level's objective and resumes the game (0,
// also Return and Escape), ends it (1, on to the scores) or restarts the level
// (5). The help screen (HelpScreenMode, dialog 8000) shows the built-in tips
// and returns to the main screen (0). The movie screen (MovieScreenMode,
// dialog 26000) plays the movie MovieScreenSetUp opened and then enters the
// mode recorded with it; a key or mouse press skips it with a fade of the
// picture, control 0 or the movie's end leaves without one.
#pragma once

#include <cstddef>

#include "GameLoop.h"

struct World;

void PausedScreenStart(ModeLoop& loop, World& w);
void PausedScreen(ModeLoop& loop, World& w);
void PausedScreenEnd();

// The tips of the help screen as one text: each tip localized, behind a
// colour tag ("<c1>", then alternately "<c5>" and "<c1>") and followed by a
// blank line. Returns the length written; a tip that does not fit is left out.
size_t BuildHelpText(char* text, size_t size);
void HelpScreenStart(ModeLoop& loop, World& w);
void HelpScreen(ModeLoop& loop, World& w);
void HelpScreenEnd();

// Opens `fileName` of the data folder's "Movies" and records the mode that
// follows it; false (nothing changed) when it cannot be opened or another
// movie is open already: the caller then goes on without the movie.
bool MovieScreenSetUp(ModeLoop& loop, const char* fileName, GameMode after);
void MovieScreenStart(ModeLoop& loop, World& w);
void MovieScreen(ModeLoop& loop, World& w);
void MovieScreenEnd();

// The main screen (MainScreenMode, dialog 10000): the menu the game starts in
// and returns to. Its controls are arranged in panels: the main panel, the
// options and more-options panels, and the new-game panel; the panel shown
// survives visits to the other screens, games included: the menu comes back
// with the panel it was left with. From here the player starts a new game (through
// the pilots screen when there is no pilot, the load screen when no scenario
// is loaded), continues the last saved game, opens every other screen or
// quits. The typed keys are watched for the word that opens the cheat screen.
#pragma once

#include <cstdint>

struct World;
struct ModeLoop;

// Which panel is shown: 0 main panel, 1 options, 2 more options, 4 new game.
extern int16_t controlVisibilityPhase;
// The typed-key buffer (zero-terminated).
extern char inputString[256];
// Set by the main screen for the load screen: after loading, go to level
// selection instead of starting at the first level.
extern int32_t forceLevelSelection;

void MainScreenStart(ModeLoop& loop, World& w);
void MainScreen(ModeLoop& loop, World& w);
// Shows, hides, enables and disables the controls for controlVisibilityPhase.
void MainScreenSetControls();
// Appends a typed character to the buffer and acts on the words it holds.
void MainScreenTypedKey(ModeLoop& loop, World& w, uint32_t character);

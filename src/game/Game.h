// The game's world as the in-game screen and the mode loop reach it: the
// requests by which the world step and the screens talk, and the operations
// that build, step, draw and start the world.
//
// Not built yet: the world itself (its build for a level, its step and its
// draw pass) and the start of games and levels. Their stand-ins below keep
// the contracts the mode loop and the in-game screen rely on: a step advances
// the video timer by one fixed step, a new game clears the requests of the
// game before it; each logs once that it is not there yet.
#pragma once

#include <cstdint>

// The player paused the game (the screen leaves for the pause screen and
// resumes the world on return).
extern int32_t restartGameWhenPausingGame;
// The world step sent the player to the ship selection mid-level; the world
// continues unchanged on return.
extern int32_t restartGameWhenStartingLevel;
// The level has been completed (campaign games).
extern int32_t startNextLevel;
// The world step's game-over delay.
extern int32_t gameOverStarted;
extern double gameOverStart;

// Builds the world for the current level.
bool InitializeGameMode();
// One world step of 0.01 s of game time.
void UpdateGameObjects();
// Draws one frame of the world without advancing it.
void DrawGameObjects();
// Starts a new game at the level index; clears every request of the game before.
bool BeginNewGame(int32_t levelIndex);
// Starts the next level of the running game; clears the end-of-level request.
bool BeginNextLevel();
// Resumes a paused game.
bool RestartPausedGame();
// The level index stored in the saved-game manager's cached game.
int32_t CachedGameLevelIndex();

// World steps run and world frames drawn since the program started.
extern uint64_t worldStepsRun;
extern uint64_t worldFramesDrawn;

// The in-game screen, the screen of GameScreenMode.
//
// GameScreenStart builds the world for the level, resumes a paused game or
// (after a mid-level visit to the ship selection) simply continues. Each
// GameScreen frame runs the world steps that are due against the real clock,
// draws once, swaps once and then looks at the requests to leave the game:
// game over, the ship selection, the pause screen and the end of the level.
//
// The world runs at 100 steps of 0.01 s per second of game time. A step is
// due when the clock has reached the world's `pace.lastUpdateTime`; after each
// step it moves on by 0.01 s, and when the clock is then 0.1 s or more ahead
// of it the backlog is given up (it becomes now) so that a stall never makes
// a frame run an unbounded number of steps.
#pragma once

struct World;
struct ModeLoop;

#include <cstdint>

struct World;

void GameScreenStart(ModeLoop& loop, World& w);
void GameScreen(ModeLoop& loop, World& w);
// Ends the running game: game control, aircraft progression, real-time video timer, EndGame.
void GameScreenEnd(World& w);
// End-of-game hook; does nothing.
void EndGame();

// Step 1 of a frame: runs the world steps due now; returns how many ran.
// Each step is handed the player's commands, the release of Escape, the
// program's quit and what the in-game dialog (run here, once a step) did;
// after it the screen serves the step's requests to quit or abandon the game
// (the closing fade, the end of the game, the mode asked of the loop).
int32_t RunDueWorldSteps(ModeLoop& loop, World& w);

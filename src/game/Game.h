// The game's world as the in-game screen and the mode loop reach it: the
// requests by which the world step and the screens talk, the world's state
// that lives for the whole run, and the operations that start games and
// levels, build the world of a level, step it and draw it.
//
// The world step reads no device and draws nothing: its time is the video
// timer's fixed-step game clock, its randomness the game's generator (seeded
// by whoever starts the world), and its controls come through
// the world's `sources.controls`. The same seed, start clock and controls give the
// same world, bit for bit.
#pragma once

#include <cstdint>

// The player's commands of one step, from one control set.
struct World;

struct WorldControls
{
    uint32_t pause = 0;
    uint32_t secondPause = 0;
    double turn = 0.0;
    double thrust = 0.0;
    uint32_t firePrimary = 0;
    uint32_t fireSecondary = 0;
    uint32_t fireTertiary = 0;
    uint32_t previousGoody = 0;
    uint32_t useGoody = 0;
    uint32_t nextGoody = 0;
    uint32_t strafe = 0;
};
// Fills the keyboard set's and the device set's commands; installed on the
// world by the shell (or a test's script).
using WorldControlsSource = void (*)(WorldControls* keyboard, WorldControls* device);
// The commands of a world nobody steers: none. The source a world starts with.
void NoWorldControls(WorldControls* keyboard, WorldControls* device);

// The running game as a saved game holds it, for a resumed start.
struct ResumedGame
{
    uint32_t levelIndex = 0;
    uint32_t score = 0;
    int32_t money = 0;
    double totalGameTime = 0.0;
};
// The saved-game manager's cached game: true with the game filled in when it
// holds one.
using CachedGameSource = bool (*)(ResumedGame* game);
// The cached game of the saved-game manager, the source a world starts with.
bool SavedGameManagerCachedGame(ResumedGame* game);

// Where teleporter `number` of the level starts: the boss layer's teleporter
// slot of that number (slots 0 to 19) when it is placed, else a random point
// at least 512 inside the map.
void TeleporterStartPoint(World& w, uint32_t number, double* x, double* y);

// Drops the billboard's current entry; ends a running freeze of the world;
// sets the view back to the whole display.
void DropWorldBillboardEntry(World& w);
void EndWorldFreeze(World& w);
void ResetViewToDisplay(World& w);

// Ends every live projectile (without impact effects), particle, enemy
// aircraft and helicopter.
void EmptyFlyingObjects(World& w);
// Sets the collision field to the bounds and lends it to the enemies, as the
// level build does with the map's.
void SetWorldField(World& w, double minX, double maxX, double minY, double maxY);

// Builds the world for the current level.
bool InitializeGameMode(World& w);
// One world step of 0.01 s of game time with the installed source's
// commands, then the music, drones and faders the mode loop drives
// (WorldStep and DriveWorldSounds of World.h).
void UpdateGameObjects(World& w);
// Draws one frame of the world without advancing it.
void DrawGameObjects(World& w);
// What a new game is begun from: the level of the list it starts at, or,
// with `resume`, the game the world's cached-game source holds (it goes on
// at the level after the saved one, with its score, money and time, and with
// the fleet, goodies, cheats and counts of the saved-game manager's record).
// The mode loop hands in what the screens asked for; the world keeps none of it.
struct NewGameRequest
{
    int32_t levelIndex = 0;
    bool resume = false;
};
// Starts a new game as `request` says (a resume without a cached game starts
// a fresh one at the level asked for); clears every request of the game
// before. False when no level could be set up (no game is then active).
bool BeginNewGame(World& w, const NewGameRequest& request);
// A fresh game at the level index.
inline bool BeginNewGame(World& w, int32_t levelIndex)
{
    return BeginNewGame(w, NewGameRequest{levelIndex, false});
}
// Starts the next level of the running game; clears the end-of-level request.
bool BeginNextLevel(World& w);
// Resumes a paused game.
bool RestartPausedGame(World& w);
// Resumes the current level lightly, without rebuilding it: the clock held
// by a ship selection back, no projectile left, the debris re-timed, the
// controls released, the drones on, the level's restart billboard and the
// tutorial prompts again, then one world step. Nothing in the game calls it.
void RestartGameMode(World& w);
// The level index stored in the world's cached game (0 without one).
int32_t CachedGameLevelIndex(const World& w);
// Caches the game just begun at a level chosen from the level list as the
// game that level restarts from, as the game cached between levels is: a
// cached game names the last level finished and every resume, restart or
// saved game of it goes on at the next one, so a game begun at a later level
// is cached as having finished the level before it. A game begun at the
// first level restarts afresh and is not cached; false then, and when there
// is no running game or the manager refuses.
bool CacheChosenLevelGame(World& w);

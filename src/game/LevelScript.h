// The level's script, run by the world step once per step after the
// collision passes: the state machine that brings the enemies in, waits for
// the level's completion rule, runs the boss phases, opens the warp point and
// ends the level (`gameLevelMode`, 0 to 41); then the loss and replacement of
// the player's aircraft and the game-over delay; then the reinforcement waves.
//
// The script reaches the enemy families, the player's aircraft progression
// and the HUD's speech slot through the world's `sources.levelScript`, a table
// the game fills with the real families (InstallLevelScriptWorld); a test installs its own
// to kill enemies, refuse starts or make money at will. An empty entry is a
// family that is not there: it starts nothing and counts nothing alive.
#pragma once

#include <cstddef>
#include <cstdint>

#include "RandomNumber.h"

class PlayerAircraft;
struct World;

// The level script's states.
enum LevelScriptState : int32_t
{
    LevelArrivalWait = 0,
    LevelArrivalAnnounce = 1,
    LevelArrivalSpawn = 2,
    LevelObjectives = 3,
    LevelGroundBossPause = 4,
    LevelGroundBossWait = 5,
    LevelGroundBossStart = 6,
    LevelGroundBossFight = 7,
    LevelGroundBossAftermath = 8,
    LevelRoguePause = 9,
    LevelRogueWait = 10,
    LevelRogueStart = 11,
    LevelRogueFight = 12,
    LevelRogueEnd = 13,
    LevelSnakeBossPause = 14,
    LevelSnakeBossWait = 15,
    LevelSnakeBossStart = 16,
    LevelSnakeBossFight = 17,
    LevelSnakeBossEnd = 18,
    LevelAirBossPause = 19,
    LevelAirBossWait = 20,
    LevelAirBossStart = 21,
    LevelAirBossFight = 22,
    LevelAirBossCheck = 23,
    LevelSecondGroundBossPause = 24,
    LevelSecondGroundBossWait = 25,
    LevelSecondGroundBossStart = 26,
    LevelSecondGroundBossFight = 27,
    LevelSecondGroundBossAftermath = 28,
    LevelComponentsPause = 29,
    LevelComponentsCheck = 30,
    LevelComponentsEnd = 31,
    LevelFinalWave = 32,
    LevelWarpPrepare = 33,
    LevelWarpPointPlace = 34,
    LevelWarpPointOpen = 35,
    LevelWarpPointReady = 36,
    LevelWarpApproach = 37,
    LevelWarpAnnounce = 38,
    LevelWarpActivate = 39,
    LevelWarpActive = 40,
    LevelEnd = 41
};

// The billboard events the script and the world step request.
enum LevelBillboardEvent : int32_t
{
    kBillboardLevelStart = 0,
    kBillboardGameResumed = 1,
    kBillboardSummonedAircraft = 3,
    kBillboardReinforcements = 4,
    kBillboardGroundBossesAppear = 5,
    kBillboardGroundBossesDestroyed = 6,
    kBillboardRoguesAppear = 7,
    kBillboardRoguesGone = 8,
    kBillboardSnakeBossesAppear = 9,
    kBillboardSnakeBossesDestroyed = 10,
    kBillboardAirBossesAppear = 11,
    kBillboardAirBossesDestroyed = 12,
    kBillboardComponentsMissing = 13,
    kBillboardComponentsComplete = 14,
    kBillboardWarpBegins = 15,
    kBillboardWarpReady = 16,
    kBillboardTakenIntoWarp = 17,
    kBillboardAllAircraftDestroyed = 18,
    kBillboardAllGroundUnitsDestroyed = 19
};

// The families and services the script acts on.
struct LevelScriptWorld
{
    // Live objects of each family: enemy aircraft, helicopters, rogues, air
    // bosses, ground and snake bosses still fighting (alive, hit or dying),
    // and the ground units that count as targets.
    uint32_t (*liveAircraft)(World& w) = nullptr;
    uint32_t (*liveHelicopters)(World& w) = nullptr;
    uint32_t (*liveRogues)(World& w) = nullptr;
    uint32_t (*liveAirBosses)(World& w) = nullptr;
    uint32_t (*fightingGroundBosses)(World& w) = nullptr;
    uint32_t (*fightingSnakeBosses)(World& w) = nullptr;
    uint32_t (*liveGroundTargets)(World& w) = nullptr;

    // Starts an object of the kind (a resource index of its family) and its
    // arrival; true when one started. A boss or rogue with a name of its own
    // gives it through `name` (left alone otherwise).
    bool (*startAircraft)(World& w, uint32_t kind, double x, double y, double heading) = nullptr;
    bool (*startHelicopter)(World& w, uint32_t kind, double x, double y, double heading) = nullptr;
    bool (*startRogue)(World& w, uint32_t kind, double x, double y, double heading, bool escapes, const char** name) = nullptr;
    bool (*startGroundBoss)(World& w, uint32_t kind, double x, double y, double motionSize, const char** name) = nullptr;
    bool (*startSnakeBoss)(World& w, uint32_t kind, double x, double y, const char** name) = nullptr;
    bool (*startAirBoss)(World& w, uint32_t kind, double x, double y, const char** name) = nullptr;
    bool (*startGoody)(World& w, uint32_t kind, double x, double y) = nullptr;
    // The boss layer's place for boss type 1 to 5 and the slot; false: none.
    bool (*bossPlacement)(World& w, uint32_t bossType, uint32_t slot, double* x, double* y) = nullptr;

    // The player's aircraft progression.
    void (*updateCurrentAircraft)(World& w) = nullptr;
    bool (*canBuyAuthorizedPlane)(World& w) = nullptr;
    bool (*automaticallyBuyBestPlane)(World& w) = nullptr;
    // A replacement aircraft's invincibility for `seconds`.
    void (*startInvincibility)(World& w, PlayerAircraft* aircraft, double seconds, bool force) = nullptr;
    // Whether the HUD's speech slot is free (no speech running); none: free.
    bool (*speechSlotFree)(World& w) = nullptr;
    // Whether the carrier has landed with the controlled aircraft on its deck.
    bool (*carrierLanded)(World& w) = nullptr;
};
// The speed a level's enemy aircraft and helicopters start at.
inline constexpr double kLevelEnemySpeed = 32.0;
// Fills the world's `sources.levelScript` with the game's own families.
void InstallLevelScriptWorld(World& w);

// Resets the script's own flags for a new level (the world build does the rest).
void ResetLevelScript(World& w);
// The script's part of a world step, after the collision passes: one case
// of the state machine, the aircraft loss, the waves, then the
// all-destroyed billboards.
void RunLevelScriptStep(World& w);
// One case of the level state machine.
void RunLevelScript(World& w);
// The loss, replacement and game over of the player's aircraft, and the
// carrier landing's visit to the ship selection.
void RunAircraftLoss(World& w);
// The reinforcement waves.
void RunReinforcementWaves(World& w);
// The wave interval for the current level: a draw of the world's generator
// `random` between its minimum and maximum, never under 2 s.
double ReinforcementWaveInterval(RandomGenerator& random, double minimum, double maximum);
// The time bonus the current level pays at the level clock `clock`.
uint32_t LevelTimeBonus(bool timeBonusOn, double timeLimit, double factor, double clock, int32_t timeAllowedCheat);
// Writes a text of the strings table with the first "%d" replaced by the
// number (or the number after it when it has none). The text is never used
// as a format, so a translation cannot make the formatting read arguments
// that are not there.
void FormatLevelNumber(const char* pattern, long value, char* out, size_t size);

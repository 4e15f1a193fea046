// The level script's table filled with the game's own families: the enemy
// aircraft, helicopters, rogues, the air, ground and snake bosses, the wave
// goodies and the ground units it counts, each by its kind's row. Every
// start hands the enemies the carrier's launch references. The boss layer's
// placements are there for every family.
#include "AircraftProgressionManager.h"
#include "BossLayer.h"
#include "BossList.h"
#include "Carrier.h"
#include "CarrierLanding.h"
#include "EnemyAircraftList.h"
#include "EnemyHelicopterList.h"
#include "EnemyRogueList.h"
#include "GroundUnitList.h"
#include "HudItems.h"
#include "GoodyList.h"
#include "GroundBossList.h"
#include "LevelScript.h"
#include "PlayerAircraft.h"
#include "SnakeBossList.h"
#include "VideoTimer.h"
#include "World.h"
#include "WorldKindParts.h"
#include "WorldKinds.h"
#include "WorldTables.h"

namespace {

constexpr double kEnemySpeed = 32.0;

uint32_t LiveEnemyAircraft(World& w)
{
    const EnemyAircraftList* pool = &w.enemyAircraftList;
    return pool->numberObjects;
}

// A lost aircraft's replacement waits for the guide to finish speaking.
bool SpeechSlotFree(World& w)
{
    return w.hud.SpeechSlotFree();
}

bool StartEnemyAircraft(World& w, uint32_t kind, double x, double y, double heading)
{
    EnemyAircraftList* pool = &w.enemyAircraftList;
    EnemyAircraft* started = nullptr;
    const CarrierLaunch launch = CarrierLaunchValues(&w.carrier);
    if (!pool->StartEnemyAircraft(kind, x, y, heading, kEnemySpeed, launch.present, launch.x, launch.y, launch.heading,
                                  launch.halfSize, launch.minX, launch.maxX, launch.minY, launch.maxY, false,
                                  &started) ||
        started == nullptr)
        return false;
    // The newcomer shakes into place.
    started->arrived = 0;
    started->arrivalTime = w.timer.clock;
    started->arrivalFade = 1.0;
    started->arrivalJitterX = started->arrivalJitterY = 0.0;
    return true;
}

uint32_t LiveEnemyHelicopters(World& w)
{
    const EnemyHelicopterList* pool = &w.enemyHelicopterList;
    return pool->numberObjects;
}

// A level's helicopter flies in at the height the game spawns helicopters at
// and shakes into place like an aircraft.
bool StartEnemyHelicopter(World& w, uint32_t kind, double x, double y, double heading)
{
    EnemyHelicopterList* pool = &w.enemyHelicopterList;
    EnemyHelicopter* started = nullptr;
    const CarrierLaunch launch = CarrierLaunchValues(&w.carrier);
    if (!pool->StartEnemyHelicopter(kind, x, y, heading, kEnemySpeed, launch.present, launch.x, launch.y,
                                    launch.heading, launch.halfSize, launch.minX, launch.maxX, launch.minY, launch.maxY,
                                    &started) ||
        started == nullptr)
        return false;
    started->arrived = 0;
    started->arrivalTime = w.timer.clock;
    started->arrivalFade = 1.0;
    started->arrivalJitterX = started->arrivalJitterY = 0.0;
    return true;
}

// The air bosses in the pool, alive or on their way out: the fight lasts
// until the pool is empty.
uint32_t LiveAirBosses(World& w)
{
    const BossList* pool = &w.bossList;
    return pool->numberObjects;
}

// A level's air boss fades and shakes into place; `name` gets its pilot's
// name when it has one.
bool StartAirBoss(World& w, uint32_t kind, double x, double y, const char** name)
{
    BossList* pool = &w.bossList;
    Boss* started = nullptr;
    if (!pool->StartBoss(kind, x, y, 0.0, nullptr, &started) || started == nullptr)
        return false;
    started->BeginArrival(w.timer.clock);
    if (name != nullptr)
        *name = started->pilotNamed == 1 ? started->pilotName : nullptr;
    return true;
}

// The fleet's plan, as the world's table names it.
AircraftProgressionManager* Progression(const World& w)
{
    return w.tables->records.aircraftProgression;
}

void UpdateCurrentAircraft(World& w)
{
    if (AircraftProgressionManager* progression = Progression(w); progression != nullptr)
        progression->UpdateCurrentAircraft(WorldFleet(w));
}

bool CanBuyAuthorizedPlane(World& w)
{
    AircraftProgressionManager* progression = Progression(w);
    return progression != nullptr && progression->CanBuyAuthorizedPlane(WorldFleet(w));
}

bool AutomaticallyBuyBestPlane(World& w)
{
    AircraftProgressionManager* progression = Progression(w);
    return progression != nullptr && progression->AutomaticallyBuyBestPlane(WorldFleet(w));
}

// A replacement aircraft starts protected for a while.
void StartInvincibility(World& /*w*/, PlayerAircraft* aircraft, double seconds, bool force)
{
    aircraft->StartInvincibility(seconds, force);
}

// A wave's goody, at the height the world places goodies at; it starts its
// own arrival.
bool StartWaveGoody(World& w, uint32_t kind, double x, double y)
{
    GoodyList* pool = &w.goodies;
    return pool->StartGoody(kind, x, y, 32.0, false, nullptr);
}

uint32_t FightingGroundBosses(World& w)
{
    const GroundBossList* pool = &w.groundBossList;
    return pool->FightingCount();
}

// A level's ground boss starts heading 0 with its line patterns along
// bearing 0, and shakes into place over its arrival.
bool StartGroundBoss(World& w, uint32_t kind, double x, double y, double motionSize, const char** name)
{
    GroundBossList* pool = &w.groundBossList;
    GroundBoss* started = nullptr;
    if (!pool->StartGroundBoss(kind, x, y, 0.0, motionSize, 0.0, &started) || started == nullptr)
        return false;
    started->arrived = 0;
    started->arrivalStart = w.timer.clock;
    started->arrivalFactor = 1.0;
    started->shakeX = started->shakeY = 0.0;
    if (started->hasName != 0)
        *name = started->name;
    return true;
}

// The ground units alive or hit: the targets the level counts.
uint32_t LiveGroundUnits(World& w)
{
    return w.groundUnitList.LiveCount();
}

uint32_t LiveRogues(World& w)
{
    const EnemyRogueList* pool = &w.enemyRogueList;
    return pool->numberObjects;
}

// A rogue flies in at the height the game spawns rogues at and fades in;
// its name (when its record gives one) goes to the announcement.
bool StartRogue(World& w, uint32_t kind, double x, double y, double heading, bool escapes, const char** name)
{
    EnemyRogueList* pool = &w.enemyRogueList;
    EnemyRogue* started = nullptr;
    const CarrierLaunch launch = CarrierLaunchValues(&w.carrier);
    if (!pool->StartEnemyRogue(kind, x, y, heading, 32.0, launch.present, launch.x, launch.y, launch.heading,
                               launch.halfSize, launch.minX, launch.maxX, launch.minY, launch.maxY, &started) ||
        started == nullptr)
        return false;
    started->arrived = 0;
    started->arrivalTime = w.timer.clock;
    started->arrivalFade = 1.0;
    started->jitterX = started->jitterY = 0.0;
    if (escapes)
        started->escapes = 1;
    if (name != nullptr && started->hasNickname == 1)
        *name = started->properties.nickname;
    return true;
}

uint32_t FightingSnakeBosses(World& w)
{
    const SnakeBossList* pool = &w.snakeBossList;
    return pool->FightingCount();
}

// A level's snake boss heads along +y and shakes into place; its name, when
// it has one, is announced.
bool StartLevelSnakeBoss(World& w, uint32_t kind, double x, double y, const char** name)
{
    SnakeBossList* pool = &w.snakeBossList;
    SnakeBoss* started = nullptr;
    if (!pool->StartSnakeBoss(kind, x, y, 0.0, &started) || started == nullptr)
        return false;
    started->BeginArrival(w.timer.clock);
    if (started->hasName == 1)
        *name = started->displayName;
    return true;
}

// The current map's boss layer: types 1 to 5 and their usable slots.
bool BossPlacement(World& w, uint32_t bossType, uint32_t slot, double* x, double* y)
{
    return w.layers.bossLayer.GetBossPlacementLocation(static_cast<BossLayer::BossType>(bossType), slot, x, y);
}

} // namespace

void script_kinds::EnemyAircraft(LevelScriptWorld& hooks)
{
    hooks.liveAircraft = &LiveEnemyAircraft;
    hooks.startAircraft = &StartEnemyAircraft;
}

void script_kinds::Helicopters(LevelScriptWorld& hooks)
{
    hooks.liveHelicopters = &LiveEnemyHelicopters;
    hooks.startHelicopter = &StartEnemyHelicopter;
}

void script_kinds::Goodies(LevelScriptWorld& hooks)
{
    hooks.startGoody = &StartWaveGoody;
}

void script_kinds::GroundUnits(LevelScriptWorld& hooks)
{
    hooks.liveGroundTargets = &LiveGroundUnits;
}

void script_kinds::Rogues(LevelScriptWorld& hooks)
{
    hooks.liveRogues = &LiveRogues;
    hooks.startRogue = &StartRogue;
}

void script_kinds::AirBosses(LevelScriptWorld& hooks)
{
    hooks.liveAirBosses = &LiveAirBosses;
    hooks.startAirBoss = &StartAirBoss;
}

void script_kinds::GroundBosses(LevelScriptWorld& hooks)
{
    hooks.fightingGroundBosses = &FightingGroundBosses;
    hooks.startGroundBoss = &StartGroundBoss;
}

void script_kinds::SnakeBosses(LevelScriptWorld& hooks)
{
    hooks.fightingSnakeBosses = &FightingSnakeBosses;
    hooks.startSnakeBoss = &StartLevelSnakeBoss;
}

void script_kinds::Carrier(LevelScriptWorld& hooks)
{
    hooks.carrierLanded = [](World& w) { return CarrierLanded(w.carrier); };
}

// The kinds' rows fill their own hooks; the rest are the game's: the HUD's
// speech, the fleet's progression, the replacement's protection and the
// boss layer's places.
void InstallLevelScriptWorld(World& w)
{
    LevelScriptWorld hooks;
    for (const WorldKind& kind : WorldKinds())
        if (kind.script != nullptr)
            kind.script(hooks);
    hooks.speechSlotFree = &SpeechSlotFree;
    hooks.updateCurrentAircraft = &UpdateCurrentAircraft;
    hooks.canBuyAuthorizedPlane = &CanBuyAuthorizedPlane;
    hooks.automaticallyBuyBestPlane = &AutomaticallyBuyBestPlane;
    hooks.startInvincibility = &StartInvincibility;
    hooks.bossPlacement = &BossPlacement;
    w.sources.levelScript = hooks;
}

#include "EnemyRogueList.h"
#include "IndicatorTargets.h"
#include "KindRow.h"
#include "LevelObjects.h"
#include "PoolWalk.h"
#include "ProjectileTargeting.h"
#include "RadarPoints.h"
#include "WorldDroneSources.h"

using namespace kind_row;

namespace {

constexpr auto kRogues = [](auto& w) { return &w.enemyRogueList; };

constexpr KindCollision kRogueCollisions[] = {
    {.family = kCollisionRogue, .shotMeets = collision_kinds::ShotRogue, .shipMeets = collision_kinds::ShipRogue},
    {.family = kCollisionParachute, .shotMeets = collision_kinds::ShotParachute}};

// Its making ready, clearing and starting.

void Wire(World& w)
{
    w.enemyRogueList.tables = w.tables;
    w.enemyRogueList.hud = &w.hud;
    w.enemyRogueList.Initialize();
}

void Empty(World& w)
{
    EmptyEnemyCraft(w.enemyRogueList);
}

void MissileSearch(World& w, const Projectile& missile, MissileTargetChoice* choice)
{
    ConsiderEnemyCraft(w.enemyRogueList, missile, choice);
}

// What meets it, and the mega specials.

// What the radar, the prompts, the indicator, the drones and the level
// script see of it.

using drone_sources::EnemyCraftObject;
using indicator_targets::Target;
using pool_walk::Walk;
using radar_points::Point;

// Every rogue in the pool's list, whatever its state.
void RadarRogues(const World& w, RadarObjectVisitor visitor, void* context)
{
    Walk(&w.enemyRogueList, [&](const EnemyRogue& rogue) {
        Point(visitor, context, rogue.x, rogue.y);
        return false;
    });
}

// The live rogues with their pilots' names.
void IndicatorRogues(const World& w, IndicatorTargetVisitor visit, void* context)
{
    Walk(&w.enemyRogueList, [&](const EnemyRogue& rogue) {
        if (rogue.active != 0)
        {
            IndicatorTarget target = Target(rogue.x, rogue.y, &rogue);
            target.hasName = static_cast<int32_t>(rogue.hasNickname);
            target.name = rogue.properties.nickname;
            visit(context, target);
        }
        return false;
    });
}

bool RogueObject(const World& w, uint32_t index, DroneSourceObject* out)
{
    return EnemyCraftObject(&w.enemyRogueList, index, out);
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

void ScriptRogues(LevelScriptWorld& hooks)
{
    hooks.liveRogues = &LiveRogues;
    hooks.startRogue = &StartRogue;
}

} // namespace

constinit const WorldKind world_kinds::Rogues = {
    .name = "rogues",
    .pool = PoolOf<kRogues>,
    .lendClock = LendGenerator<kRogues>,
    .lend = LendPlayerAndEffects<kRogues>,
    .wire = {60, Wire},
    .reset = {80, Clear<kRogues>},
    .empty = {40, Empty},
    .flightField = LendFlightField<kRogues>,
    .stepPhase = StepPhase::AfterPrompts,
    .step = Update<kRogues>,
    .collisions = kRogueCollisions,
    .shown = HasObjects<kRogues>,
    .glows = {DrawLayer::Air, 80, "rogue glows", false, Glows<kRogues>},
    .bodies = {DrawLayer::Air, 81, "rogues", false, Bodies<kRogues>},
    .missileSearch = {30, MissileSearch},
    .radarFamily = kRadarRogues,
    .radarVisit = RadarRogues,
    .indicatorSource = kEnemyRogueTargets,
    .indicatorVisit = IndicatorRogues,
    .droneType = soundSourceRogue,
    .droneCount = SlotCount<kRogues>,
    .droneObject = RogueObject,
    .script = ScriptRogues,
};

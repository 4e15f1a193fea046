#include "CollisionMeetings.h"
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

// The rogue named by an entry when it can be met: active, flying, not in an
// acrobatic maneuver.
EnemyRogue* LiveEnemyRogue(World& w, uint16_t index)
{
    EnemyRogueList* pool = &w.enemyRogueList;
    if (!pool->initialized)
        return nullptr;
    EnemyRogue* rogue = pool->GetClampedObject(index);
    if (rogue == nullptr || rogue->active != 1 || rogue->mode != EnemyRogue::kRogueFlying ||
        EnemyRogue::Acrobatic(rogue->maneuver))
        return nullptr;
    return rogue;
}

// A shot of the player itself against a rogue pilot's parachute: the
// parachute's circle alone decides; a graded hit pushes it and the pilot shouts.
void ProjectileMeetsParachute(World& w, Projectile& projectile, uint16_t index)
{
    EnemyRogueList* pool = &w.enemyRogueList;
    if (projectile.owner != Projectile::kProjectileOwnerPlayer || !pool->initialized)
        return;
    EnemyRogue* rogue = pool->GetClampedObject(index);
    if (rogue == nullptr || rogue->active != 1 || rogue->parachute.active != 1)
        return;
    const Parachute& chute = rogue->parachute;
    const double px = projectile.positionX, py = projectile.positionY;
    if (!meeting::WithinBounds(px, py, chute.x, chute.y, chute.collisionRadius, chute.collisionRadiusSquared))
        return;
    double ix = 0.0, iy = 0.0;
    const double q = ComputeImpact(chute.x, chute.y, px, py, projectile.velocityX, projectile.velocityY, &ix, &iy);
    if (GradedDamage(meeting::Power(projectile), q, chute.collisionRadiusSquared) > 0.0)
        DamageParachute(w, rogue, ix, iy, &projectile);
    projectile.Terminate(false);
}

void ShotRogue(World& w, Projectile& shot, uint16_t index)
{
    meeting::ProjectileMeetsCraft(w, shot, LiveEnemyRogue(w, index), &DamageEnemyRogue);
}

// A rogue throws the ship back at its whole speed.
void ShipRogue(World& w, PlayerAircraft& ship, double x, double y, uint16_t index)
{
    meeting::ShipRammedBy(w, ship, x, y, LiveEnemyRogue(w, index), &w.hitTimers.nextEnemyRogueHitTime, 1.0);
}

void ShotParachute(World& w, Projectile& shot, uint16_t index)
{
    ProjectileMeetsParachute(w, shot, index);
}

constexpr KindCollision kRogueCollisions[] = {
    {.family = kCollisionRogue, .shotMeets = ShotRogue, .shipMeets = ShipRogue},
    {.family = kCollisionParachute, .shotMeets = ShotParachute}};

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
    .radar = {70, RadarBlipShape::Point, Radar::kBlipRogue},
    .radarVisit = RadarRogues,
    .indicatorSource = kEnemyRogueTargets,
    .indicatorVisit = IndicatorRogues,
    .droneType = soundSourceRogue,
    .droneCount = SlotCount<kRogues>,
    .droneObject = RogueObject,
    .script = ScriptRogues,
};

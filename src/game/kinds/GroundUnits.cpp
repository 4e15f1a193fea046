#include "CollisionMeetings.h"
#include "GroundUnitList.h"
#include "IndicatorTargets.h"
#include "KindRow.h"
#include "PoolWalk.h"
#include "RadarPoints.h"
#include "WorldPools.h"

using namespace kind_row;

namespace {

constexpr auto kGroundUnits = [](auto& w) { return &w.groundUnitList; };

// The ground units aim at where the controlled aircraft is now.
void StepGroundUnits(World& w)
{
    if (PlayerAircraft* aircraft = Controlled(w))
        w.groundUnitList.SetPlayerTarget(aircraft->x, aircraft->y, aircraft->GetVelocityX(), aircraft->GetVelocityY());
    w.groundUnitList.Update();
}

// Its making ready, clearing and starting.

// The placement layer places its units in its kind's pool.
void Lend(World& w)
{
    w.layers.groundUnitLayer.groundUnitList = &w.groundUnitList;
    w.groundUnitList.enemyAircraftList = &w.enemyAircraftList;
    w.groundUnitList.carrier = CarrierFactsOf(w.carrier);
    w.groundUnitList.playerAircraftList = &w.playerAircraftList;
    w.groundUnitList.effects = &w.effects;
}

// The placement layer finds its kind's managers through the tables.
void Wire(World& w)
{
    w.layers.groundUnitLayer.tables = w.tables;
    LendTablesFieldAndGoodies(w, w.groundUnitList);
}

// The placements of the level built last go with the pools they fill: each
// level build places them anew.
void Reset(World& w)
{
    w.groundUnitList.Clear();
    w.layers.groundUnitLayer.DeleteAllGroundUnits();
}

void Empty(World& w)
{
    w.groundUnitList.Empty();
}

// The units the layer placed react to the player's distance from now on.
void Wake(World& w)
{
    for (GroundUnitList::Slot* unit = w.groundUnitList.firstObject; unit != nullptr; unit = unit->nextInList)
        if (unit->active != 0)
            unit->awarenessOverride = 0;
}

// What meets it, and the mega specials.

// The ground unit named by an entry when it can be hit: active, alive or hit.
GroundUnit* LiveGroundUnit(World& w, uint16_t index)
{
    GroundUnit* unit = w.groundUnitList.LinkedUnit(index);
    return unit != nullptr && unit->IsLive() ? unit : nullptr;
}

// A shot or a bomb of the player's side over a ground unit: a point inside one
// of its circles does the projectile's power graded by how near the centre
// its line passes. True when it met the unit.
bool ProjectileHitsGroundUnit(World& w, Projectile& projectile, uint16_t index)
{
    GroundUnit* unit = LiveGroundUnit(w, index);
    if (unit == nullptr)
        return false;
    const double px = projectile.positionX, py = projectile.positionY;
    const double r2 = unit->collisionRadiusSquared;
    if (!meeting::WithinBounds(px, py, unit->x, unit->y, unit->collisionRadius, r2) || !unit->IsColliding(px, py, 0.0))
        return false;
    double ix = 0.0, iy = 0.0;
    const double q = ComputeImpact(unit->x, unit->y, px, py, projectile.velocityX, projectile.velocityY, &ix, &iy);
    const double damage = GradedDamage(meeting::Power(projectile), q, r2);
    if (damage > 0.0)
    {
        projectile.bomb.hitUnit = 1;
        DamageGroundUnit(w, unit, damage, ix, iy, static_cast<uint32_t>(projectile.owner));
    }
    return true;
}

// A bomb of the player over the ground: a ground unit of its sector under its
// point is hit, in every step the bomb is live; the bomb is not ended by a hit.
void BombMeetsGroundUnit(World& w, Projectile& bomb, uint16_t index)
{
    ProjectileHitsGroundUnit(w, bomb, index);
}

// A bullet or beam of the player's side over a ground unit ends on it.
void ProjectileMeetsGroundUnit(World& w, Projectile& projectile, uint16_t index)
{
    if (ProjectileHitsGroundUnit(w, projectile, index))
        projectile.Terminate(true);
}

// The controlled aircraft inside a ground unit's flak burst: hurt by the
// burst's damage per second over this step, the impact shown at most every
// half second.
void ShipMeetsFlak(World& w, PlayerAircraft& ship, double x, double y, uint16_t index)
{
    const GroundUnit* unit = w.groundUnitList.LinkedUnit(index);
    if (unit == nullptr)
        return;
    const GroundUnit::Flak& flak = unit->attacks.flak;
    const double r = ship.collisionRadius + flak.radius;
    const double r2 = static_cast<double>(ship.collisionRadiusSquared) + flak.radiusSquared;
    if (!meeting::WithinBounds(x, y, flak.x, flak.y, r, r2))
        return;
    const double frame = w.timer.FrameDuration();
    const double damage = frame * flak.damagePerSecond;
    const double now = meeting::Now(w);
    const bool shown = now > w.hitTimers.nextFlakHitTime;
    DamagePlayerAircraft(w, damage, flak.x, flak.y, shown);
    if (shown)
        w.hitTimers.nextFlakHitTime = now + kShipContactInterval;
}

void ShotGroundUnit(World& w, Projectile& shot, uint16_t index)
{
    ProjectileMeetsGroundUnit(w, shot, index);
}

void BombGroundUnit(World& w, Projectile& bomb, uint16_t index)
{
    BombMeetsGroundUnit(w, bomb, index);
}

void ShipFlak(World& w, PlayerAircraft& ship, double x, double y, uint16_t index)
{
    ShipMeetsFlak(w, ship, x, y, index);
}

constexpr KindCollision kGroundUnitCollisions[] = {
    {.family = kCollisionGroundUnit,
     .shotMeets = ShotGroundUnit,
     .bombMeets = BombGroundUnit},
    {.family = kCollisionFlak, .shipMeets = ShipFlak}};

// What the radar, the prompts, the indicator, the drones and the level
// script see of it.

using indicator_targets::Target;
using pool_walk::Walk;
using radar_points::Point;

// Ground units that are not wrecks (their kind has no way to hide from the radar).
void RadarGroundUnits(const World& w, RadarObjectVisitor visitor, void* context)
{
    Walk(&w.groundUnitList, [&](const GroundUnit& unit) {
        if (unit.active != 0 && unit.state != GroundUnit::kDestroyed)
            Point(visitor, context, unit.x, unit.y);
        return false;
    });
}

// Every active ground unit with its state; the indicator keeps those alive or
// hit. The ground unit record has no radar-hidden flag (the radar shows every
// unit not yet a wreck), so none is hidden.
void IndicatorGroundUnits(const World& w, IndicatorTargetVisitor visit, void* context)
{
    Walk(&w.groundUnitList, [&](const GroundUnit& unit) {
        if (unit.active != 0)
        {
            IndicatorTarget target = Target(unit.x, unit.y, &unit);
            target.state = unit.state;
            visit(context, target);
        }
        return false;
    });
}

// A ground unit's drone plays while it is alive (its state is the mode: a
// wreck is silent).
bool GroundUnitObject(const World& w, uint32_t index, DroneSourceObject* out)
{
    const GroundUnitList* pool = &w.groundUnitList;
    if (!pool->initialized || index > 0xFFFFu)
        return false;
    const GroundUnit* unit = pool->GetObject(static_cast<uint16_t>(index));
    if (unit == nullptr)
        return false;
    *out = DroneSourceObject{};
    out->alive = unit->active != 0 && unit->alive != 0;
    out->mode = static_cast<uint32_t>(unit->state);
    out->hasDrone = unit->record.droneSoundFlag == 1;
    out->droneCategory = out->hasDrone ? unit->record.droneSoundIndex : SoundLoops::kNoCategory;
    out->x = unit->x;
    out->y = unit->y;
    return true;
}

// The ground units alive or hit: the targets the level counts.
uint32_t LiveGroundUnits(World& w)
{
    return w.groundUnitList.LiveCount();
}

void ScriptGroundUnits(LevelScriptWorld& hooks)
{
    hooks.liveGroundTargets = &LiveGroundUnits;
}

} // namespace

// The searchlight beams glow over everything that flies.
constinit const WorldKind world_kinds::GroundUnits = {
    .name = "ground units",
    .pool = PoolOf<kGroundUnits>,
    .lendClock = LendGenerator<kGroundUnits>,
    .lend = Lend,
    .wire = {160, Wire},
    .prepare = {60, Prepare<kGroundUnits>},
    .reset = {100, Reset},
    .empty = {30, Empty},
    .wake = {20, Wake},
    .stepPhase = StepPhase::AfterPrompts,
    .step = StepGroundUnits,
    .collisions = kGroundUnitCollisions,
    .shown = HasObjects<kGroundUnits>,
    .glows = {DrawLayer::OverAir, 10, "ground unit glows", false, Glows<kGroundUnits>},
    .bodies = {DrawLayer::Ground, 20, "ground units", false, Bodies<kGroundUnits>},
    .radar = {30, RadarBlipShape::Point, Radar::kBlipGroundUnit},
    .radarVisit = RadarGroundUnits,
    .indicatorSource = kGroundUnitTargets,
    .indicatorVisit = IndicatorGroundUnits,
    .droneType = soundSourceGroundUnit,
    .droneCount = SlotCount<kGroundUnits>,
    .droneObject = GroundUnitObject,
    .script = ScriptGroundUnits,
};

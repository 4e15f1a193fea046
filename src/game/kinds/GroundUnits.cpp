#include "KindRow.h"

#include "CollisionMeetings.h"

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
    const bool shown = now > w.hits.nextFlakHitTime;
    DamagePlayerAircraft(w, damage, flak.x, flak.y, shown);
    if (shown)
        w.hits.nextFlakHitTime = now + kShipContactInterval;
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

} // namespace

// The searchlight beams glow over everything that flies.
constinit const WorldKind world_kinds::GroundUnits = {
    .name = "ground units",
    .pool = PoolOf<kGroundUnits>,
    .lendClock = LendGenerator<kGroundUnits>,
    .lend = lend_kinds::GroundUnits,
    .wire = {160, wire_kinds::GroundUnits},
    .prepare = {60, Prepare<kGroundUnits>},
    .reset = {100, reset_kinds::GroundUnits},
    .empty = {30, empty_kinds::GroundUnits},
    .wake = {20, start_kinds::WakeGroundUnits},
    .stepPhase = StepPhase::AfterPrompts,
    .step = StepGroundUnits,
    .collisions = kGroundUnitCollisions,
    .shown = HasObjects<kGroundUnits>,
    .glows = {DrawLayer::OverAir, 10, "ground unit glows", false, Glows<kGroundUnits>},
    .bodies = {DrawLayer::Ground, 20, "ground units", false, Bodies<kGroundUnits>},
    .radarFamily = kRadarGroundUnits,
    .radarVisit = radar_kinds::GroundUnits,
    .indicatorSource = kGroundUnitTargets,
    .indicatorVisit = indicator_kinds::GroundUnits,
    .droneType = soundSourceGroundUnit,
    .droneCount = SlotCount<kGroundUnits>,
    .droneObject = drone_kinds::GroundUnitObject,
    .script = script_kinds::GroundUnits,
};

#include "AirBarrierList.h"
#include "CollisionMeetings.h"
#include "KindRow.h"
#include "MegaBallBeams.h"
#include "MegaBomb.h"
#include "PoolWalk.h"
#include "ProjectileTargeting.h"
#include "RadarPoints.h"
#include "WorldPools.h"

using namespace kind_row;

namespace {

constexpr auto kAirBarriers = [](auto& w) { return &w.airBarrierList; };

// So do the air barriers.
void StepAirBarriers(World& w)
{
    if (PlayerAircraft* aircraft = Controlled(w))
        w.airBarrierList.SetTargets(aircraft->x, aircraft->y, aircraft->GetVelocityX(), aircraft->GetVelocityY());
    w.airBarrierList.Update();
}

// Its making ready, clearing and starting.

// The placement layer places its units in its kind's pool.
void Lend(World& w)
{
    w.layers.airBarrierLayer.airBarrierList = &w.airBarrierList;
    w.airBarrierList.enemyAircraftList = &w.enemyAircraftList;
    w.airBarrierList.carrier = CarrierFactsOf(w.carrier);
    w.airBarrierList.playerAircraftList = &w.playerAircraftList;
    w.airBarrierList.effects = &w.effects;
}

// The placement layer finds its kind's managers through the tables.
void Wire(World& w)
{
    w.layers.airBarrierLayer.tables = w.tables;
    LendTablesFieldAndGoodies(w, w.airBarrierList);
}

// The placements of the level built last go with the pools they fill: each
// level build places them anew.
void Reset(World& w)
{
    w.airBarrierList.Clear();
    w.layers.airBarrierLayer.DeleteAllAirBarriers();
}

void Empty(World& w)
{
    w.airBarrierList.Empty();
}

// The barriers the layer started wake their turrets by distance from now on.
void Wake(World& w)
{
    for (AirBarrierList::Slot* b = w.airBarrierList.firstObject; b != nullptr; b = b->nextInList)
        if (b->active != 0)
            b->awarenessOverride = 0;
}

// An air barrier is acquired by its anchor point; the missile then follows its body point.
void ConsiderAirBarriers(AirBarrierList& pool, const Projectile& missile, MissileTargetChoice* choice)
{
    if (!pool.initialized)
        return;
    for (AirBarrierList::Slot* barrier = pool.firstObject; barrier != nullptr; barrier = barrier->nextInList)
    {
        double score = 0.0;
        if (barrier->acquireable == 0 || !missile.IsTargetAcquireable(barrier->anchorX, barrier->anchorY, &score) ||
            !(score < choice->score))
            continue;
        choice->score = score;
        choice->alive = &barrier->active;
        choice->acquireable = &barrier->acquireable;
        choice->x = &barrier->bodyX;
        choice->y = &barrier->bodyY;
        choice->radius = barrier->targetRadius;
    }
}

void MissileSearch(World& w, const Projectile& missile, MissileTargetChoice* choice)
{
    ConsiderAirBarriers(w.airBarrierList, missile, choice);
}

// What meets it, and the mega specials.

// A bullet or beam of the player's side against a live air barrier: the
// barrier's test gives the struck circle (or the beam point) and whether that
// part takes damage; the damage is graded on it, and a part that takes none
// still shows the hit.
void ProjectileMeetsAirBarrier(World& w, Projectile& projectile, uint16_t index)
{
    AirBarrier* barrier = w.airBarrierList.LiveBarrier(index);
    const double px = projectile.positionX, py = projectile.positionY;
    if (barrier == nullptr || barrier->record.solidFlag != 1 || !barrier->WithinReach(px, py, 0.0))
        return;
    double cx = 0.0, cy = 0.0, r2 = 0.0;
    bool damageable = false;
    if (!barrier->IsColliding(px, py, &cx, &cy, &r2, &damageable))
        return;
    double ix = 0.0, iy = 0.0;
    const double q = ComputeImpact(cx, cy, px, py, projectile.velocityX, projectile.velocityY, &ix, &iy);
    const double damage = damageable ? GradedDamage(meeting::Power(projectile), q, r2) : 0.0;
    if (!damageable || damage > 0.0)
        DamageAirBarrier(w, barrier, damage, px, py, projectile.owner);
    projectile.Terminate(true);
}

// The controlled aircraft against a live, solid air barrier: moved out of
// the beam, hurt by its contact damage at most every half second, and pushed
// away when the barrier pushes.
void ShipMeetsAirBarrier(World& w, PlayerAircraft& ship, double x, double y, uint16_t index)
{
    AirBarrier* barrier = w.airBarrierList.LiveBarrier(index);
    const double r = ship.collisionRadius;
    // Wrecked, falling and lost aircraft pass through, and so does one on a carrier's run.
    if (barrier == nullptr || barrier->record.solidFlag != 1 || ship.mode == PlayerAircraft::Wrecked ||
        ship.mode == PlayerAircraft::DeathFall || ship.mode == PlayerAircraft::Lost || CarrierRunUnderway(w.carrier) ||
        !barrier->WithinReach(x, y, r))
        return;
    double nx = 0.0, ny = 0.0, bearing = 0.0;
    if (!barrier->IsShipColliding(x, y, r, &nx, &ny, &bearing))
        return;
    ship.x = nx;
    ship.y = ny;
    const double now = meeting::Now(w);
    if (now > w.hitTimers.nextAirBarrierDamageTime)
    {
        if (PlayerAircraftVulnerable(ship))
            DamagePlayerAircraft(w, barrier->shipDamage, nx, ny, true);
        w.hitTimers.nextAirBarrierDamageTime = now + 0.5;
    }
    if (barrier->pushFlag != 0)
    {
        ship.InitiateExtraPush(barrier->pushStrength, bearing);
        barrier->StartImpactExplosion(nx, ny);
    }
}

void ShotAirBarrier(World& w, Projectile& shot, uint16_t index)
{
    ProjectileMeetsAirBarrier(w, shot, index);
}

void ShipAirBarrier(World& w, PlayerAircraft& ship, double x, double y, uint16_t index)
{
    ShipMeetsAirBarrier(w, ship, x, y, index);
}

constexpr KindCollision kAirBarrierCollisions[] = {
    {.family = kCollisionAirBarrier,
     .shotMeets = ShotAirBarrier,
     .shipAlways = true,
     .shipMeets = ShipAirBarrier}};

// The air barriers the ring passes over, by their anchor points: struck at
// the anchor; a kill counts and, in the survival game, brings a replacement.
void StrikeAirBarriers(World& w)
{
    AirBarrierList* pool = &w.airBarrierList;
    if (!pool->initialized)
        return;
    AirBarrier* next = nullptr;
    for (AirBarrier* barrier = pool->GetFirstLinkedObject(); barrier != nullptr; barrier = next)
    {
        next = AirBarrierList::SlotOf(barrier)->nextInList;
        if (!barrier->IsLive() ||
            !MegaBombStrikes(barrier->anchorX - w.megaBomb.goodyMegaBombX, barrier->anchorY - w.megaBomb.goodyMegaBombY,
                             w.megaBomb.goodyMegaBombCurrentRadius, w.megaBomb.goodyMegaBombLastRadiusSquared) ||
            !barrier->DamageAirBarrier(w.megaBomb.goodyMegaBombEnemyDamage, barrier->anchorX, barrier->anchorY))
            continue;
        CountSpecialKill(w, barrier->record.score, barrier->record.scorePerLevel, kCombatAirBarrierDestroyed);
        if (SurvivalGame())
            StartReplacementAirBarrier(w, barrier->recordIndex);
    }
}

void MegaBombAirBarriers(World& w)
{
    StrikeAirBarriers(w);
}

// Air barriers by their anchor points; the beam follows the centre point.
void TakeAirBarrierTargets(World& w, uint16_t type, double now)
{
    AirBarrierList* pool = &w.airBarrierList;
    if (!pool->initialized)
        return;
    for (AirBarrier* barrier = pool->GetFirstLinkedObject(); barrier != nullptr;
         barrier = pool->GetNextLinkedObject())
    {
        const uint16_t unit = AirBarrierList::SlotOf(barrier)->listIndex;
        if (mega_ball::Held(w, type, unit) || !mega_ball::InRange(w, barrier->anchorX, barrier->anchorY))
            continue;
        const int32_t b = mega_ball::FreeBeam(w, now);
        if (b >= 0)
            mega_ball::AimBeam(w, b, now, type, unit, 0, &barrier->active, &barrier->midX,
                               &barrier->midY);
    }
}

void SearchAirBarriers(World& w, uint16_t target, double now)
{
    TakeAirBarrierTargets(w, target, now);
}

void StrikeAirBarrier(World& w, uint16_t unit)
{
    AirBarrier* barrier = w.airBarrierList.GetClampedObject(unit);
    if (barrier != nullptr &&
        barrier->DamageAirBarrier(w.megaBall.goodyMegaBallEnemyDamage, barrier->midX, barrier->midY))
    {
        CountSpecialKill(w, barrier->record.score, barrier->record.scorePerLevel, kCombatAirBarrierDestroyed);
        if (SurvivalGame())
            StartReplacementAirBarrier(w, barrier->recordIndex);
    }
}

// What the radar, the prompts, the indicator, the drones and the level
// script see of it.

using pool_walk::Walk;
using radar_points::Point;

// The parts of every air barrier not destroyed: its body point when it has a
// body, each post it has, and one point per beam segment from the first.
void RadarAirBarriers(const World& w, RadarObjectVisitor visitor, void* context)
{
    Walk(&w.airBarrierList, [&](const AirBarrier& barrier) {
        if (barrier.active != 1 || barrier.state == AirBarrier::kDestroyed)
            return false;
        if (barrier.bodyBound == 1)
            Point(visitor, context, barrier.bodyX, barrier.bodyY);
        if (barrier.frontPostBound == 1)
            Point(visitor, context, barrier.frontPostX, barrier.frontPostY);
        if (barrier.rearPostBound == 1)
            Point(visitor, context, barrier.rearPostX, barrier.rearPostY);
        if (barrier.segmentBound == 1)
            for (uint32_t k = 0; k < barrier.record.segmentCount; k++)
                Point(visitor, context, barrier.firstSegmentX + k * barrier.segmentStepX,
                      barrier.firstSegmentY + k * barrier.segmentStepY);
        return false;
    });
}

// An air barrier's drone plays while it is in play; its state is the mode
// (the destroyed state ends the drone).
bool AirBarrierObject(const World& w, uint32_t index, DroneSourceObject* out)
{
    const AirBarrierList* pool = &w.airBarrierList;
    if (pool->initialized == 0 || index > 0xFFFFu)
        return false;
    const AirBarrier* barrier = pool->GetObject(static_cast<uint16_t>(index));
    if (barrier == nullptr)
        return false;
    *out = DroneSourceObject{};
    out->alive = barrier->active != 0;
    out->mode = static_cast<uint32_t>(barrier->state);
    out->hasDrone = barrier->record.droneSound.flag == 1;
    out->droneCategory = out->hasDrone ? barrier->record.droneSound.index : SoundLoops::kNoCategory;
    out->x = barrier->bodyX;
    out->y = barrier->bodyY;
    return true;
}

} // namespace

// Air barriers draw their own glow within their bodies, first of the air
// layer.
constinit const WorldKind world_kinds::AirBarriers = {
    .name = "air barriers",
    .pool = PoolOf<kAirBarriers>,
    .lendClock = LendGenerator<kAirBarriers>,
    .lend = Lend,
    .wire = {170, Wire},
    .prepare = {70, Prepare<kAirBarriers>},
    .reset = {90, Reset},
    .empty = {100, Empty},
    .wake = {10, Wake},
    .stepPhase = StepPhase::AfterPrompts,
    .step = StepAirBarriers,
    .collisions = kAirBarrierCollisions,
    .shown = HasObjects<kAirBarriers>,
    .bodies = {DrawLayer::Air, 10, "air barriers", true, Bodies<kAirBarriers>},
    .areaRank = 30,
    .bombStrike = MegaBombAirBarriers,
    .ballSearch = SearchAirBarriers,
    .ballStrike = StrikeAirBarrier,
    .missileSearch = {70, MissileSearch},
    .radar = {10, RadarBlipShape::Point, Radar::kBlipAirBarrier},
    .radarVisit = RadarAirBarriers,
    .droneType = soundSourceAirBarrier,
    .droneCount = SlotCount<kAirBarriers>,
    .droneObject = AirBarrierObject,
};

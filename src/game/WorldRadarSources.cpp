// The world's kinds as the radar and the tutorial prompts see them. Each
// kind's walk of its points (`radar_kinds`) is named by its row
// (WorldKinds.cpp); the radar's sources walk the kinds on the radar in the
// order of their ranks and hand each point on with its kind's blips.
#include "AirBarrierList.h"
#include "World.h"
#include "BossList.h"
#include "Carrier.h"
#include "EnemyAircraftList.h"
#include "EnemyHelicopterList.h"
#include "EnemyRogueList.h"
#include "GoodyList.h"
#include "GroundBossList.h"
#include "GroundUnitList.h"
#include "MapBarrierList.h"
#include "PoolWalk.h"
#include "Radar.h"
#include "SnakeBossList.h"
#include "TeleporterList.h"
#include "TutorialPrompts.h"
#include "WorldKindParts.h"
#include "WorldKinds.h"

namespace {

using pool_walk::Walk;

void Point(RadarObjectVisitor visitor, void* context, double x, double y, uint32_t variant = 0)
{
    RadarObject object;
    object.x = x;
    object.y = y;
    object.variant = variant;
    visitor(context, object);
}

// A collision circle with its radius, when the owner has one in that slot.
template <typename Owner>
void Circle(RadarObjectVisitor visitor, void* context, const Owner& owner, uint32_t circle)
{
    RadarObject object;
    if (owner.GetCollisionCircleInformation(circle, &object.x, &object.y, &object.radius))
        visitor(context, object);
}

// Offers one target to the tutorial; true when the visitor has found its own.
bool Offer(TutorialTargetVisitor visitor, void* context, double x, double y, double radius)
{
    TutorialTarget target;
    target.x = target.highlightX = x;
    target.y = target.highlightY = y;
    target.radius = radius;
    return visitor(context, target);
}

} // namespace

namespace radar_kinds {

void EnemyAircraft(const World& w, RadarObjectVisitor visitor, void* context)
{
    Walk(&w.enemyAircraftList, [&](const ::EnemyAircraft& aircraft) {
        if (aircraft.properties.hiddenFromRadar != 1)
            Point(visitor, context, aircraft.x, aircraft.y);
        return false;
    });
}

void Helicopters(const World& w, RadarObjectVisitor visitor, void* context)
{
    Walk(&w.enemyHelicopterList, [&](const EnemyHelicopter& helicopter) {
        if (helicopter.properties.hiddenFromRadar != 1)
            Point(visitor, context, helicopter.x, helicopter.y);
        return false;
    });
}

// Every rogue in the pool's list, whatever its state.
void Rogues(const World& w, RadarObjectVisitor visitor, void* context)
{
    Walk(&w.enemyRogueList, [&](const EnemyRogue& rogue) {
        Point(visitor, context, rogue.x, rogue.y);
        return false;
    });
}

// Active goodies; a time-machine component is variant 1.
void Goodies(const World& w, RadarObjectVisitor visitor, void* context)
{
    Walk(&w.goodies, [&](const Goody& goody) {
        if (goody.objectActive)
            Point(visitor, context, goody.x, goody.y,
                  goody.properties.componentFlag == 1 && goody.properties.componentCount != 0 ? 1 : 0);
        return false;
    });
}

// Active teleporters, whatever their state.
void Teleporters(const World& w, RadarObjectVisitor visitor, void* context)
{
    Walk(&w.teleporterList, [&](const Teleporter& teleporter) {
        if (teleporter.objectActive)
            Point(visitor, context, teleporter.x, teleporter.y);
        return false;
    });
}

// Live map barriers as walls from their first end to their second.
void MapBarriers(const World& w, RadarObjectVisitor visitor, void* context)
{
    Walk(&w.mapBarrierList, [&](const MapBarrier& barrier) {
        if (barrier.IsLive())
        {
            RadarObject object;
            object.x = barrier.x1;
            object.y = barrier.y1;
            object.endX = barrier.x2;
            object.endY = barrier.y2;
            visitor(context, object);
        }
        return false;
    });
}

// Snake bosses not destroyed: the head (variant 1), every body unit and the
// tail when it has one.
void SnakeBosses(const World& w, RadarObjectVisitor visitor, void* context)
{
    Walk(&w.snakeBossList, [&](const SnakeBoss& boss) {
        if (boss.active != 1 || boss.state == SnakeBoss::kDestroyed || boss.state == SnakeBoss::kInactive)
            return false;
        Point(visitor, context, boss.body.headCentreX, boss.body.headCentreY, 1);
        for (uint32_t k = 0; k < boss.properties.unitCount && k < SnakeBossLayout::kMaxUnits; k++)
            Point(visitor, context, boss.body.units[k].centreX, boss.body.units[k].centreY);
        if (boss.drawing.tailSpriteReady != 0)
            Point(visitor, context, boss.body.tailCentreX, boss.body.tailCentreY);
        return false;
    });
}

// Every collision circle of every active air boss, with its radius.
void AirBosses(const World& w, RadarObjectVisitor visitor, void* context)
{
    Walk(&w.bossList, [&](const Boss& boss) {
        if (boss.objectActive)
            for (uint32_t circle = 0; circle < BossLayout::kCircles; circle++)
                Circle(visitor, context, boss, circle);
        return false;
    });
}

// Every collision circle of every ground boss not yet destroyed, with its
// radius, and the circles of their living tentacles.
void GroundBosses(const World& w, RadarObjectVisitor visitor, void* context)
{
    Walk(&w.groundBossList, [&](const GroundBoss& boss) {
        if (!boss.Fighting())
            return false;
        for (uint32_t k = 0; k < GroundBossLayout::kCircles; k++)
            Circle(visitor, context, boss, k);
        for (const Tentacle& tentacle : boss.mounts.tentacles)
        {
            if (tentacle.active == 0)
                continue;
            for (uint32_t segment = 0; segment < tentacle.SegmentCount(); segment++)
            {
                RadarObject object;
                object.x = tentacle.GetCollisionCircleX(segment);
                object.y = tentacle.GetCollisionCircleY(segment);
                object.radius = tentacle.GetCollisionCircleR();
                visitor(context, object);
            }
        }
        return false;
    });
}

// Ground units that are not wrecks (their kind has no way to hide from the radar).
void GroundUnits(const World& w, RadarObjectVisitor visitor, void* context)
{
    Walk(&w.groundUnitList, [&](const GroundUnit& unit) {
        if (unit.active != 0 && unit.state != GroundUnit::kDestroyed)
            Point(visitor, context, unit.x, unit.y);
        return false;
    });
}

// The parts of every air barrier not destroyed: its body point when it has a
// body, each post it has, and one point per beam segment from the first.
void AirBarriers(const World& w, RadarObjectVisitor visitor, void* context)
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

// The carrier while it is in play: one point per collision circle.
void CarrierDeck(const World& w, RadarObjectVisitor visitor, void* context)
{
    if (w.carrier.active == 0)
        return;
    for (uint32_t circle = 0; circle < CarrierLayout::kCircles; circle++)
        Circle(visitor, context, w.carrier, circle);
}

} // namespace radar_kinds

namespace tutorial_kinds {

// The goodies the tutorial may point at: active and arrived, in pool order,
// until the visitor has found its goody.
bool Goodies(const World& w, TutorialTargetVisitor visitor, void* context)
{
    bool found = false;
    Walk(&w.goodies, [&](const Goody& goody) {
        found = goody.objectActive && goody.arrivalDone == 1 && Offer(visitor, context, goody.x, goody.y, goody.radius);
        return found;
    });
    return found;
}

// The teleporters the tutorial may point at: active, ready or hit, in pool
// order, until the visitor has found its teleporter.
bool Teleporters(const World& w, TutorialTargetVisitor visitor, void* context)
{
    bool found = false;
    Walk(&w.teleporterList, [&](const Teleporter& teleporter) {
        found = teleporter.objectActive &&
                (teleporter.state == Teleporter::kReady || teleporter.state == Teleporter::kHit) &&
                Offer(visitor, context, teleporter.x, teleporter.y, teleporter.collisionRadius);
        return found;
    });
    return found;
}

// The air bosses the tutorial may point at: arrived and hittable.
bool AirBosses(const World& w, TutorialTargetVisitor visitor, void* context)
{
    bool found = false;
    Walk(&w.bossList, [&](const Boss& boss) {
        found = boss.CanBeHit() && boss.arrived == 1 && Offer(visitor, context, boss.x, boss.y, boss.boundingRadius);
        return found;
    });
    return found;
}

// The snake bosses the tutorial may point at: arrived and alive or hit,
// tested by their head. The highlight goes to the middle of the first two
// points the boss offers homing weapons (its head and the part behind it)
// while both are live targets, else to the one that is, else to its head.
bool SnakeBosses(const World& w, TutorialTargetVisitor visitor, void* context)
{
    bool found = false;
    Walk(&w.snakeBossList, [&](const SnakeBoss& boss) {
        if (boss.active != 1 || (boss.state != SnakeBoss::kAlive && boss.state != SnakeBoss::kDamaged) ||
            boss.arrived != 1)
            return false;
        TutorialTarget target;
        target.x = target.highlightX = boss.body.frontX;
        target.y = target.highlightY = boss.body.frontY;
        target.radius = boss.body.boundingRadius;
        const bool first = boss.IsTargetActive(0), second = boss.IsTargetActive(1);
        if (first && second)
        {
            target.highlightX = 0.5 * (boss.GetTargetX(0) + boss.GetTargetX(1));
            target.highlightY = 0.5 * (boss.GetTargetY(0) + boss.GetTargetY(1));
        }
        else if (first || second)
        {
            target.highlightX = boss.GetTargetX(first ? 0 : 1);
            target.highlightY = boss.GetTargetY(first ? 0 : 1);
        }
        found = visitor(context, target);
        return found;
    });
    return found;
}

// The first ground boss that has arrived and can be hit, for the tutorial.
bool GroundBosses(const World& w, TutorialTargetVisitor visitor, void* context)
{
    bool found = false;
    Walk(&w.groundBossList, [&](const GroundBoss& boss) {
        found = boss.Hittable() && boss.arrived != 0 && Offer(visitor, context, boss.x, boss.y, boss.boundingRadius);
        return found;
    });
    return found;
}

} // namespace tutorial_kinds

namespace {

// A kind's points on their way to the radar, with the kind's blips.
struct KindPoints
{
    const RadarBlips* blips;
    RadarPointVisitor visitor;
    void* context;
};

void ForwardPoint(void* context, const RadarObject& object)
{
    const KindPoints& points = *static_cast<const KindPoints*>(context);
    points.visitor(points.context, *points.blips, object);
}

// Every kind on the radar, in the order of an update.
void VisitKinds(const World& w, RadarPointVisitor visitor, void* context)
{
    for (const WorldKind* kind : WorldKindsByRadarRank())
        if (kind->radarVisit != nullptr)
        {
            KindPoints points{&kind->radar, visitor, context};
            kind->radarVisit(w, &ForwardPoint, &points);
        }
}

// Every kind the prompt `type` points at, in the table's order, until the
// visitor has found its own.
void VisitTutorialTargets(const World& w, TutorialPromptType type, TutorialTargetVisitor visitor, void* context)
{
    for (const WorldKind& kind : WorldKinds())
        if (kind.prompt.rank != 0 && kind.prompt.type == type && kind.tutorialVisit != nullptr &&
            kind.tutorialVisit(w, visitor, context))
            return;
}

} // namespace

RadarSources WorldRadarSources(const World& w)
{
    return RadarSources{&VisitKinds, &w};
}
const TutorialTargetSources worldTutorialTargetSources{&VisitTutorialTargets};

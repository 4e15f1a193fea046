#include "CollisionMeetings.h"
#include "IndicatorTargets.h"
#include "KindRow.h"
#include "MegaBallBeams.h"
#include "MegaBomb.h"
#include "MegaBombStrikes.h"
#include "PoolWalk.h"
#include "ProjectileTargeting.h"
#include "RadarPoints.h"
#include "SnakeBossList.h"
#include "WorldPools.h"

using namespace kind_row;

namespace {

constexpr auto kSnakeBosses = [](auto& w) { return &w.snakeBossList; };

void StepSnakeBosses(World& w)
{
    const PlayerAircraft* player = Controlled(w);
    w.snakeBossList.UpdateWithPlayer(player != nullptr, player != nullptr ? player->x : 0.0,
                                     player != nullptr ? player->y : 0.0);
}

// Its making ready, clearing and starting.

void Lend(World& w)
{
    w.snakeBossList.enemyAircraftList = &w.enemyAircraftList;
    w.snakeBossList.carrier = &w.carrier;
    w.snakeBossList.playerAircraftList = &w.playerAircraftList;
    w.snakeBossList.effects = &w.effects;
}

void Wire(World& w)
{
    LendTablesFieldAndGoodies(w, w.snakeBossList);
    w.snakeBossList.hud = &w.hud;
}

void Empty(World& w)
{
    w.snakeBossList.Empty();
}

// The target points of the snake bosses alive or hit: head, units, tail and
// tentacles, each while it is an active target.
void ConsiderSnakeBosses(World& w, const Projectile& missile, MissileTargetChoice* choice)
{
    const SnakeBossList* pool = &w.snakeBossList;
    if (pool->initialized == 0)
        return;
    for (const auto* boss = pool->firstObject; boss != nullptr; boss = boss->nextInList)
    {
        if (boss->active != 1 || (boss->state != SnakeBoss::kAlive && boss->state != SnakeBoss::kDamaged))
            continue;
        for (uint32_t k = 0; k < boss->targetCount; k++)
        {
            double score = 0.0;
            if (!boss->IsTargetActive(k) ||
                !missile.IsTargetAcquireable(boss->GetTargetX(k), boss->GetTargetY(k), &score) ||
                !(score < choice->score) || boss->GetXPointer(k) == nullptr)
                continue;
            choice->score = score;
            choice->alive = boss->GetIsActivePointer(k);
            choice->acquireable = boss->GetIsAcquireablePointer(k);
            choice->x = boss->GetXPointer(k);
            choice->y = boss->GetYPointer(k);
            choice->radius = boss->GetRadius(k);
        }
    }
}

void MissileSearch(World& w, const Projectile& missile, MissileTargetChoice* choice)
{
    ConsiderSnakeBosses(w, missile, choice);
}

// What meets it, and the mega specials.

// A bullet or beam of the player's side against a snake boss: inside the
// boss's bounding circle, the circle struck grades the damage.
void ProjectileMeetsSnakeBoss(World& w, Projectile& projectile, uint16_t index)
{
    SnakeBoss* boss = meeting::LiveSnakeBoss(w, index);
    if (boss == nullptr)
        return;
    const double px = projectile.positionX, py = projectile.positionY;
    const double dx = px - boss->body.boundingCentreX, dy = py - boss->body.boundingCentreY;
    double cx = 0.0, cy = 0.0, r2 = 0.0;
    if (dx * dx + dy * dy > boss->body.boundingRadiusSquared || !boss->IsColliding(px, py, &cx, &cy, &r2))
        return;
    double ix = 0.0, iy = 0.0;
    const double q = ComputeImpact(cx, cy, px, py, projectile.velocityX, projectile.velocityY, &ix, &iy);
    const double damage = GradedDamage(meeting::Power(projectile), q, r2);
    if (damage > 0.0)
        DamageSnakeBoss(w, boss, damage, px, py, &projectile);
    projectile.Terminate(false);
}

// The controlled aircraft ramming a snake boss: inside the boss's bounding
// circle, the circle struck grades the contact damage along the ship's own
// line of flight, and the ship is thrown sideways off the part it met.
void ShipRammedBySnakeBoss(World& w, PlayerAircraft& ship, double x, double y, uint16_t index)
{
    SnakeBoss* boss = meeting::LiveSnakeBoss(w, index);
    const double now = meeting::Now(w);
    if (!(now > w.hitTimers.nextSnakeBossHitTime) || boss == nullptr)
        return;
    const double r2 = ship.collisionRadiusSquared;
    const double dx = x - boss->body.boundingCentreX, dy = y - boss->body.boundingCentreY;
    double cx = 0.0, cy = 0.0, s = 0.0, bearing = 0.0;
    if (dx * dx + dy * dy > r2 + boss->body.boundingRadiusSquared ||
        !boss->IsShipColliding(x, y, r2, &cx, &cy, &s, &bearing))
        return;
    // The velocity as it is now: an earlier contact of this pass may have pushed the ship.
    double ix = 0.0, iy = 0.0;
    const double q = ComputeImpact(cx, cy, x, y, ship.GetVelocityX(), ship.GetVelocityY(), &ix, &iy);
    const double damage = GradedDamage(SnakeBoss::kContactDamage, q, s);
    if (!(damage > 0.0))
        return;
    DamagePlayerAircraft(w, damage, ix, iy, true);
    ship.InitiateExtraPush(meeting::kBossRamPushShare * ship.GetVelocity(), bearing);
    w.hitTimers.nextSnakeBossHitTime = now + kShipContactInterval;
}

void ShotSnakeBoss(World& w, Projectile& shot, uint16_t index)
{
    ProjectileMeetsSnakeBoss(w, shot, index);
}

void ShipSnakeBoss(World& w, PlayerAircraft& ship, double x, double y, uint16_t index)
{
    ShipRammedBySnakeBoss(w, ship, x, y, index);
}

constexpr KindCollision kSnakeBossCollisions[] = {
    {.family = kCollisionSnakeBoss,
     .shotMeets = ShotSnakeBoss,
     .shipMeets = ShipSnakeBoss}};

// The snake bosses the ring passes over, by their heads: struck at the head,
// so the head (or, spread, the whole body) takes the damage; a kill counts
// and, in the survival game, brings a new serpent of the kind in its arrival.
void StrikeSnakeBosses(World& w)
{
    SnakeBossList* pool = &w.snakeBossList;
    if (pool->initialized == 0)
        return;
    SnakeBoss* next = nullptr;
    for (SnakeBoss* boss = pool->GetFirstLinkedObject(); boss != nullptr; boss = next)
    {
        next = SnakeBossList::SlotOf(boss)->nextInList;
        const double x = boss->body.headCentreX, y = boss->body.headCentreY;
        if (!MegaBombStrikes(x - w.megaBomb.goodyMegaBombX, y - w.megaBomb.goodyMegaBombY,
                             w.megaBomb.goodyMegaBombCurrentRadius, w.megaBomb.goodyMegaBombLastRadiusSquared) ||
            !boss->DamageSnakeBoss(w.megaBomb.goodyMegaBombEnemyDamage, x, y))
            continue;
        CountSpecialKill(w, boss->properties.destructionScore, boss->properties.destructionScorePerLevel,
                         kCombatSnakeBossDestroyed);
        double startX = 0.0, startY = 0.0, heading = 0.0;
        if (!SurvivalGame() || !mega_bomb::ReplacementPlace(w, &startX, &startY, &heading))
            continue;
        SnakeBoss* started = nullptr;
        if (pool->StartSnakeBoss(boss->resourceIndex, startX, startY, heading, &started) && started != nullptr)
        {
            started->arrived = 0;
            started->arrivalStartTime = static_cast<float>(mega_bomb::Now(w));
            started->fadeFactor = 1.0f;
            started->shakeX = started->shakeY = 0.0f;
        }
    }
}

void MegaBombSnakeBosses(World& w)
{
    StrikeSnakeBosses(w);
}

void TakeSnakeBossTargets(World& w, uint16_t type, double now)
{
    SnakeBossList* snakes = &w.snakeBossList;
    for (SnakeBoss* boss = snakes->initialized != 0 ? snakes->GetFirstLinkedObject() : nullptr; boss != nullptr;
         boss = snakes->GetNextLinkedObject())
    {
        const uint16_t unit = SnakeBossList::SlotOf(boss)->listIndex;
        const uint32_t count = boss->GetNumberCollisionCircles();
        const uint32_t circle =
            mega_ball::Held(w, type, unit) ? count : mega_ball::FirstCircleInRange(w, *boss, count);
        const int32_t b = circle < count ? mega_ball::FreeBeam(w, now) : -1;
        if (b >= 0)
            mega_ball::AimBeam(w, b, now, type, unit, circle, &boss->active, &boss->body.headCentreX,
                               &boss->body.headCentreY);
    }
}

void SearchSnakeBosses(World& w, uint16_t target, double now)
{
    TakeSnakeBossTargets(w, target, now);
}

void StrikeSnakeBoss(World& w, uint16_t unit)
{
    SnakeBoss* boss = w.snakeBossList.GetClampedObject(unit);
    if (boss != nullptr &&
        boss->DamageSnakeBoss(w.megaBall.goodyMegaBallEnemyDamage, boss->body.headCentreX, boss->body.headCentreY))
        CountSpecialKill(w, boss->properties.destructionScore, boss->properties.destructionScorePerLevel,
                         kCombatSnakeBossDestroyed);
}

void SnakeBossCircle(const World& w, uint16_t unit, uint32_t circle, double* x, double* y)
{
    if (const SnakeBoss* boss = w.snakeBossList.GetClampedObject(unit))
        boss->GetCollisionCircleInformation(circle, x, y, nullptr);
}

// What the radar, the prompts, the indicator, the drones and the level
// script see of it.

using indicator_targets::Target;
using pool_walk::Walk;
using radar_points::Point;

// Snake bosses not destroyed: the head (variant 1), every body unit and the
// tail when it has one.
void RadarSnakeBosses(const World& w, RadarObjectVisitor visitor, void* context)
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

// The snake bosses the tutorial may point at: those that have arrived,
// tested by their head. The highlight goes to the middle of the first two
// points the boss offers homing weapons (its head and the part behind it)
// while both are live targets, else to the one that is, else to its head.
bool TutorialSnakeBosses(const World& w, TutorialTargetVisitor visitor, void* context)
{
    bool found = false;
    Walk(&w.snakeBossList, [&](const SnakeBoss& boss) {
        if (boss.arrived != 1)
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

// Every snake boss in its pool, by its head; the indicator keeps those alive or hit.
void IndicatorSnakeBosses(const World& w, IndicatorTargetVisitor visit, void* context)
{
    Walk(&w.snakeBossList, [&](const SnakeBoss& boss) {
        if (boss.active == 1)
        {
            IndicatorTarget target = Target(boss.body.frontX, boss.body.frontY, &boss);
            target.state = static_cast<int32_t>(boss.state);
            target.hasName = boss.properties.indicatorLabelOn == 1 ? 1 : 0;
            target.name = boss.properties.indicatorLabel;
            visit(context, target);
        }
        return false;
    });
}

// A snake boss's drone comes from its head while it is in play; its state is
// the mode (the destroyed state ends the drone).
bool SnakeBossObject(const World& w, uint32_t index, DroneSourceObject* out)
{
    const SnakeBossList* pool = &w.snakeBossList;
    if (pool->initialized == 0 || index > 0xFFFFu)
        return false;
    const SnakeBoss* boss = pool->GetObject(static_cast<uint16_t>(index));
    if (boss == nullptr)
        return false;
    const SnakeBossReference& drone = boss->properties.droneSound;
    *out = DroneSourceObject{};
    out->alive = boss->active == 1;
    out->mode = boss->state;
    out->hasDrone = drone.used == 1 && drone.index != SnakeBossLayout::kNone;
    out->droneCategory = out->hasDrone ? drone.index : SoundLoops::kNoCategory;
    out->x = boss->body.frontX;
    out->y = boss->body.frontY;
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

void ScriptSnakeBosses(LevelScriptWorld& hooks)
{
    hooks.fightingSnakeBosses = &FightingSnakeBosses;
    hooks.startSnakeBoss = &StartLevelSnakeBoss;
}

} // namespace

constinit const WorldKind world_kinds::SnakeBosses = {
    .name = "snake bosses",
    .pool = PoolOf<kSnakeBosses>,
    .lendClock = LendGenerator<kSnakeBosses>,
    .lend = Lend,
    .wire = {150, Wire},
    .prepare = {30, Prepare<kSnakeBosses>},
    .reset = {50, Clear<kSnakeBosses>},
    .empty = {50, Empty},
    .stepPhase = StepPhase::AfterPrompts,
    .step = StepSnakeBosses,
    .collisions = kSnakeBossCollisions,
    .shown = HasObjects<kSnakeBosses>,
    .glows = {DrawLayer::Air, 20, "snake boss glows", false, Glows<kSnakeBosses>},
    .bodies = {DrawLayer::Air, 21, "snake bosses", false, Bodies<kSnakeBosses>},
    .areaRank = 50,
    .bombStrike = MegaBombSnakeBosses,
    .ballSearch = SearchSnakeBosses,
    .ballStrike = StrikeSnakeBoss,
    .ballCircle = SnakeBossCircle,
    .missileSearch = {60, MissileSearch},
    .radar = {100, RadarBlipShape::Point, Radar::kBlipSnakeBody, Radar::kBlipSnakeHead},
    .radarVisit = RadarSnakeBosses,
    .prompt = {40, kTutorialSnakeBosses, kTutorialBossMargin},
    .tutorialVisit = TutorialSnakeBosses,
    .indicatorSource = kSnakeBossTargets,
    .indicatorVisit = IndicatorSnakeBosses,
    .droneType = soundSourceSnakeBoss,
    .droneCount = SlotCount<kSnakeBosses>,
    .droneObject = SnakeBossObject,
    .script = ScriptSnakeBosses,
};

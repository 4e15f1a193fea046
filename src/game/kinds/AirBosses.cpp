#include "BossList.h"
#include "CollisionMeetings.h"
#include "IndicatorTargets.h"
#include "KindRow.h"
#include "MegaBallBeams.h"
#include "MegaBomb.h"
#include "MegaBombStrikes.h"
#include "PoolWalk.h"
#include "ProjectileTargeting.h"
#include "RadarPoints.h"
#include "WorldPools.h"

using namespace kind_row;

namespace {

constexpr auto kAirBosses = [](auto& w) { return &w.bossList; };

// Its making ready, clearing and starting.

void Wire(World& w)
{
    LendTablesFieldAndGoodies(w, w.bossList);
    w.bossList.hud = &w.hud;
}

void Empty(World& w)
{
    w.bossList.EmptyPool();
}

// Air bosses by their centre, those a missile may lock on in list order.
void ConsiderAirBosses(BossList& pool, const Projectile& missile, MissileTargetChoice* choice)
{
    if (pool.initialized == 0)
        return;
    for (auto* boss = pool.firstObject; boss != nullptr; boss = boss->nextInList)
    {
        double score = 0.0;
        if (boss->targetable == 0 || !missile.IsTargetAcquireable(boss->x, boss->y, &score) ||
            !(score < choice->score))
            continue;
        choice->score = score;
        choice->alive = &boss->present;
        choice->acquireable = &boss->targetable;
        choice->x = &boss->x;
        choice->y = &boss->y;
        choice->radius = boss->boundingRadius;
    }
}

void MissileSearch(World& w, const Projectile& missile, MissileTargetChoice* choice)
{
    ConsiderAirBosses(w.bossList, missile, choice);
}

// What meets it, and the mega specials.

// The air boss named by an entry when it can be met: active, alive or hit.
Boss* LiveAirBoss(World& w, uint16_t index)
{
    BossList* pool = &w.bossList;
    if (pool->initialized == 0)
        return nullptr;
    Boss* boss = pool->GetClampedObject(index);
    return boss != nullptr && boss->CanBeHit() ? boss : nullptr;
}

// A bullet or beam of the player's side against an air boss: graded on the
// boss's bounding circle, the damage taken at the projectile's own point; the
// projectile always ends.
void ProjectileMeetsAirBoss(World& w, Projectile& projectile, uint16_t index)
{
    Boss* boss = LiveAirBoss(w, index);
    if (boss == nullptr)
        return;
    const double px = projectile.positionX, py = projectile.positionY;
    const double r = boss->boundingRadius, r2 = boss->boundingRadiusSquared;
    if (!meeting::WithinBounds(px, py, boss->x, boss->y, r, r2) || !boss->IsColliding(px, py))
        return;
    double ix = 0.0, iy = 0.0;
    const double q = ComputeImpact(boss->x, boss->y, px, py, projectile.velocityX, projectile.velocityY, &ix, &iy);
    const double damage = GradedDamage(meeting::Power(projectile), q, r2);
    if (damage > 0.0)
        DamageBoss(w, boss, damage, px, py, projectile.owner);
    projectile.Terminate(false);
}

// The controlled aircraft rammed by an air boss: the record's contact damage
// graded along the boss's line of flight, and a hard push away from it.
void ShipRammedByAirBoss(World& w, PlayerAircraft& ship, double x, double y, uint16_t index)
{
    Boss* boss = LiveAirBoss(w, index);
    const double now = meeting::Now(w);
    if (!(now > w.hitTimers.nextAirBossHitTime) || boss == nullptr)
        return;
    const double r = ship.collisionRadius, r2 = ship.collisionRadiusSquared;
    const double R = boss->boundingRadius, R2 = boss->boundingRadiusSquared;
    if (!meeting::WithinBounds(x, y, boss->x, boss->y, r + R, r2 + R2) || !boss->IsShipColliding(x, y, r2))
        return;
    double ix = 0.0, iy = 0.0;
    const double q = ComputeImpact(x, y, boss->x, boss->y, boss->velocityX, boss->velocityY, &ix, &iy);
    const double damage = GradedDamage(boss->properties.collisionDamage, q, r2 + R2);
    if (!(damage > 0.0))
        return;
    DamagePlayerAircraft(w, damage, ix, iy, true);
    ship.InitiateExtraPush(meeting::kBossRamPushShare * ship.GetVelocity(),
                           meeting::BearingOf(x - boss->x, y - boss->y));
    w.hitTimers.nextAirBossHitTime = now + kShipContactInterval;
}

void ShotAirBoss(World& w, Projectile& shot, uint16_t index)
{
    ProjectileMeetsAirBoss(w, shot, index);
}

void ShipAirBoss(World& w, PlayerAircraft& ship, double x, double y, uint16_t index)
{
    ShipRammedByAirBoss(w, ship, x, y, index);
}

constexpr KindCollision kAirBossCollisions[] = {
    {.family = kCollisionBoss, .shotMeets = ShotAirBoss, .shipMeets = ShipAirBoss}};

// The survival game's replacement of a boss the bomb destroyed: the same kind
// at a random point of the map with a random heading, arriving.
void StartReplacementAirBoss(World& w, uint32_t recordIndex)
{
    double x = 0.0, y = 0.0, heading = 0.0;
    if (!mega_bomb::ReplacementPlace(w, &x, &y, &heading))
        return;
    Boss* started = nullptr;
    if (w.bossList.StartBoss(recordIndex, x, y, heading, nullptr, &started) && started != nullptr)
        started->BeginArrival(mega_bomb::Now(w));
}

// Air bosses are struck by their centre and damaged directly: no blast, no split.
void StrikeAirBosses(World& w)
{
    BossList* pool = &w.bossList;
    if (pool->initialized == 0)
        return;
    Boss* next = nullptr;
    for (Boss* boss = pool->GetFirstLinkedObject(); boss != nullptr; boss = next)
    {
        next = BossList::SlotOf(boss)->nextInList;
        const double dx = boss->x - w.megaBomb.goodyMegaBombX, dy = boss->y - w.megaBomb.goodyMegaBombY;
        auto& struck = w.megaBombStruck.bosses;
        if (!boss->CanBeHit() || boss->slotNumber >= struck.size() || struck[boss->slotNumber] != 0 ||
            !MegaBombStrikes(dx, dy, w.megaBomb.goodyMegaBombCurrentRadius, w.megaBomb.goodyMegaBombLastRadiusSquared))
            continue;
        struck[boss->slotNumber] = 1;
        if (boss->DamageBoss(w.megaBomb.goodyMegaBombEnemyDamage, boss->x, boss->y))
        {
            CountSpecialKill(w, boss->properties.baseScore, boss->properties.scorePerLevel, kCombatAirBossDestroyed);
            if (SurvivalGame())
                StartReplacementAirBoss(w, boss->recordIndex);
        }
    }
}

void MegaBombAirBosses(World& w)
{
    StrikeAirBosses(w);
}

// Bosses by their collision circles: the first circle in range gives the
// boss a beam, which follows the boss's own position (a snake boss's head).
void TakeAirBossTargets(World& w, uint16_t type, double now)
{
    BossList* bosses = &w.bossList;
    for (Boss* boss = bosses->initialized != 0 ? bosses->GetFirstLinkedObject() : nullptr; boss != nullptr;
         boss = bosses->GetNextLinkedObject())
    {
        const uint16_t unit = BossList::SlotOf(boss)->listIndex;
        const uint32_t count = boss->properties.circleCount;
        const uint32_t circle =
            mega_ball::Held(w, type, unit) ? count : mega_ball::FirstCircleInRange(w, *boss, count);
        const int32_t b = circle < count ? mega_ball::FreeBeam(w, now) : -1;
        if (b >= 0)
            mega_ball::AimBeam(w, b, now, type, unit, circle, &boss->present, &boss->x, &boss->y);
    }
}

void SearchAirBosses(World& w, uint16_t target, double now)
{
    TakeAirBossTargets(w, target, now);
}

void StrikeAirBoss(World& w, uint16_t unit)
{
    Boss* boss = w.bossList.GetClampedObject(unit);
    if (boss != nullptr && boss->DamageBoss(w.megaBall.goodyMegaBallEnemyDamage, boss->x, boss->y))
        CountSpecialKill(w, boss->properties.baseScore, boss->properties.scorePerLevel, kCombatAirBossDestroyed);
}

void AirBossCircle(const World& w, uint16_t unit, uint32_t circle, double* x, double* y)
{
    if (const Boss* boss = w.bossList.GetClampedObject(unit))
        boss->GetCollisionCircleInformation(circle, x, y, nullptr);
}

// What the radar, the prompts, the indicator, the drones and the level
// script see of it.

using indicator_targets::Target;
using pool_walk::Walk;
using radar_points::Circle;
using radar_points::Offer;

// Every collision circle of every active air boss, with its radius.
void RadarAirBosses(const World& w, RadarObjectVisitor visitor, void* context)
{
    Walk(&w.bossList, [&](const Boss& boss) {
        if (boss.objectActive)
            for (uint32_t circle = 0; circle < BossLayout::kCircles; circle++)
                Circle(visitor, context, boss, circle);
        return false;
    });
}

// The air bosses the tutorial may point at: those that have arrived.
bool TutorialAirBosses(const World& w, TutorialTargetVisitor visitor, void* context)
{
    bool found = false;
    Walk(&w.bossList, [&](const Boss& boss) {
        found = boss.arrived == 1 && Offer(visitor, context, boss.x, boss.y, boss.boundingRadius);
        return found;
    });
    return found;
}

// Every active air boss, with its pilot's name when it has one.
void IndicatorAirBosses(const World& w, IndicatorTargetVisitor visit, void* context)
{
    Walk(&w.bossList, [&](const Boss& boss) {
        if (boss.objectActive)
        {
            IndicatorTarget target = Target(boss.x, boss.y, &boss);
            target.state = static_cast<int32_t>(boss.state);
            target.hasName = boss.pilotNamed;
            target.name = boss.pilotName;
            visit(context, target);
        }
        return false;
    });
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

void ScriptAirBosses(LevelScriptWorld& hooks)
{
    hooks.liveAirBosses = &LiveAirBosses;
    hooks.startAirBoss = &StartAirBoss;
}

} // namespace

// The bosses follow the ground families. The air bosses carry no drone.
constinit const WorldKind world_kinds::AirBosses = {
    .name = "air bosses",
    .pool = PoolOf<kAirBosses>,
    .lendClock = LendGenerator<kAirBosses>,
    .lend = LendPlayerAndEffects<kAirBosses>,
    .wire = {70, Wire},
    .prepare = {10, Prepare<kAirBosses>},
    .reset = {30, Clear<kAirBosses>},
    .empty = {130, Empty},
    .stepPhase = StepPhase::AfterPrompts,
    .step = Update<kAirBosses>,
    .collisions = kAirBossCollisions,
    .shown = HasObjects<kAirBosses>,
    .glows = {DrawLayer::Air, 30, "air boss glows", false, Glows<kAirBosses>},
    .bodies = {DrawLayer::Air, 31, "air bosses", false, Bodies<kAirBosses>},
    .areaRank = 40,
    .bombStrike = MegaBombAirBosses,
    .ballSearch = SearchAirBosses,
    .ballStrike = StrikeAirBoss,
    .ballCircle = AirBossCircle,
    .missileSearch = {40, MissileSearch},
    .radar = {80, RadarBlipShape::Circle, Radar::kBlipAirBossSmallest, Radar::kBlipAirBossLargest},
    .radarVisit = RadarAirBosses,
    .prompt = {30, kTutorialAirBosses, kTutorialBossMargin},
    .tutorialVisit = TutorialAirBosses,
    .indicatorSource = kBossTargets,
    .indicatorVisit = IndicatorAirBosses,
    .script = ScriptAirBosses,
};

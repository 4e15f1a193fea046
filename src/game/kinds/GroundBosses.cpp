#include "CollisionMeetings.h"
#include "GroundBossList.h"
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

constexpr auto kGroundBosses = [](auto& w) { return &w.groundBossList; };

// The ground bosses aim at the controlled aircraft's position with a target
// velocity of 0, then step.
void StepGroundBosses(World& w)
{
    const PlayerAircraft* aircraft = Controlled(w);
    GroundBossList& pool = w.groundBossList;
    for (GroundBossList::Slot* slot = pool.firstObject; slot != nullptr; slot = slot->nextInList)
        if (aircraft != nullptr)
        {
            slot->targetX = aircraft->x;
            slot->targetY = aircraft->y;
            slot->targetVelocityX = slot->targetVelocityY = 0.0;
        }
    pool.Update();
}

// Its making ready, clearing and starting.

void Lend(World& w)
{
    w.groundBossList.enemyAircraftList = &w.enemyAircraftList;
    // The pools a destroyed ground boss releases its air and snake bosses into.
    w.groundBossList.releases.airBosses = &w.bossList;
    w.groundBossList.releases.snakeBosses = &w.snakeBossList;
    // A ground boss that counts toward the level's goal adds its credit to
    // the game's destruction count and its kill to the statistics (the
    // pilot's, all pilots' and this game's).
    w.groundBossList.releases.countContext = &w;
    w.groundBossList.releases.countDestruction = [](void* world, uint32_t credit) {
        World& counted = *static_cast<World*>(world);
        counted.control.componentsCollected += credit;
        counted.statistics.Count(kCombatGroundBossDestroyed);
    };
    w.groundBossList.carrier = &w.carrier;
    w.groundBossList.playerAircraftList = &w.playerAircraftList;
    w.groundBossList.effects = &w.effects;
}

void Wire(World& w)
{
    LendTablesFieldAndGoodies(w, w.groundBossList);
    w.groundBossList.hud = &w.hud;
}

// Every ground boss of the pool is out of play at once; the pool's update
// then empties the active list.
void EmptyGroundBosses(GroundBossList& pool)
{
    for (uint16_t i = 0; i < pool.numberAllocated; ++i)
    {
        GroundBoss* boss = pool.GetObject(i);
        boss->state = GroundBoss::kInactive;
        boss->objectActive = false;
        boss->alive = false;
    }
    pool.Update();
}

void Empty(World& w)
{
    EmptyGroundBosses(w.groundBossList);
}

// The ground bosses a missile may lock on (alive or hit, arrived), each by
// its points in order: the active turrets of its turret slots not recorded
// as destroyed, then its collision circles. The boss is taken whole: the
// missile flies at its centre, whichever point brought it in.
void ConsiderGroundBosses(GroundBossList& pool, const Projectile& missile, MissileTargetChoice* choice)
{
    if (!pool.initialized)
        return;
    for (GroundBossList::Slot* boss = pool.firstObject; boss != nullptr; boss = boss->nextInList)
    {
        if (boss->targetable == 0)
            continue;
        bool taken = false;
        auto offer = [&](double px, double py) {
            double score = 0.0;
            if (missile.IsTargetAcquireable(px, py, &score) && score < choice->score)
            {
                choice->score = score;
                taken = true;
            }
        };
        for (uint32_t i = 0; i < GroundBossMounts::kSlots; i++)
            if (boss->turret[i].present == 1 && boss->turret[i].destroyed == 0 && boss->mounts.TurretActive(i))
                offer(boss->mounts.turrets[i].x, boss->mounts.turrets[i].y);
        for (uint32_t k = 0; k < GroundBossLayout::kCircles; k++)
        {
            double cx = 0.0, cy = 0.0;
            if (boss->GetCollisionCircleInformation(k, &cx, &cy, nullptr))
                offer(cx, cy);
        }
        if (!taken)
            continue;
        // Its targetable flag stands for its active flag too: it is set only
        // while the boss is in use.
        choice->alive = &boss->targetable;
        choice->acquireable = &boss->targetable;
        choice->x = &boss->x;
        choice->y = &boss->y;
        choice->radius = boss->boundingRadius;
    }
}

void MissileSearch(World& w, const Projectile& missile, MissileTargetChoice* choice)
{
    ConsiderGroundBosses(w.groundBossList, missile, choice);
}

// What meets it, and the mega specials.

// A bullet or beam of the player's side against a ground boss alive or hit:
// a hit inside one of its circles does the projectile's power graded by how
// near the boss's centre its line passes, at the projectile's position, and
// the projectile ends.
void ProjectileMeetsGroundBoss(World& w, Projectile& projectile, uint16_t index)
{
    GroundBossList* pool = &w.groundBossList;
    if (!pool->initialized)
        return;
    GroundBoss* boss = pool->GetClampedObject(index);
    if (boss == nullptr || !boss->alive || !boss->Hittable())
        return;
    const double px = projectile.positionX, py = projectile.positionY;
    if (!meeting::WithinBounds(px, py, boss->x, boss->y, boss->boundingRadius, boss->boundingRadiusSquared) ||
        !boss->IsColliding(px, py, 0.0))
        return;
    const double q =
        ComputeImpact(boss->x, boss->y, px, py, projectile.velocityX, projectile.velocityY, nullptr, nullptr);
    const double damage = GradedDamage(meeting::Power(projectile), q, boss->boundingRadiusSquared);
    if (damage > 0.0)
    {
        projectile.bomb.hitUnit = 1;
        DamageGroundBoss(w, boss, damage, px, py, static_cast<uint32_t>(projectile.owner));
    }
    projectile.Terminate(true);
}

// The tentacle a collision entry names: bits 12 to 15 the owner's pool (2
// the ground bosses, 3 the snake bosses), bits 4 to 11 the owner's slot
// (clamped to the pool), bits 0 to 3 the tentacle. Null unless the owner is
// alive or hit and the tentacle is present and alive, hit or parked.
Tentacle* TentacleOfEntry(World& w, uint16_t index)
{
    constexpr uint16_t kGroundBossPool = 2, kSnakeBossPool = 3;
    const uint16_t slot = static_cast<uint16_t>((index >> 4) & 0xFF);
    const uint32_t number = index & 0x0F;
    Tentacle* tentacle = nullptr;
    if ((index >> 12) == kSnakeBossPool)
    {
        SnakeBoss* boss = meeting::LiveSnakeBoss(w, slot);
        tentacle = boss != nullptr ? boss->TentacleOfNumber(number) : nullptr;
    }
    else if ((index >> 12) == kGroundBossPool)
    {
        GroundBossList* pool = &w.groundBossList;
        GroundBoss* boss = pool->initialized ? pool->GetClampedObject(slot) : nullptr;
        if (boss != nullptr && boss->alive && boss->Hittable() && number < GroundBossMounts::kSlots)
            tentacle = &boss->mounts.tentacles[number];
    }
    if (tentacle == nullptr || tentacle->active == 0 ||
        (tentacle->state != Tentacle::kActive && tentacle->state != Tentacle::kHit &&
         tentacle->state != Tentacle::kParked))
        return nullptr;
    return tentacle;
}

// The controlled aircraft struck by a tentacle whose record lets it hit the
// ship: graded on the circle struck along the ship's own line, and the ship
// is thrown off square to the segment.
void ShipStruckByTentacle(World& w, PlayerAircraft& ship, double x, double y, uint16_t index)
{
    Tentacle* tentacle = TentacleOfEntry(w, index);
    const double now = meeting::Now(w);
    if (!(now > w.hitTimers.nextTentacleHitTime) || tentacle == nullptr || tentacle->shipCollides != 1)
        return;
    // The bounding test takes the ship's radius in, so a ship grazing the
    // tip from outside the tentacle's own circle still meets it.
    const double reach = ship.collisionRadius + tentacle->boundingRadius;
    if (!meeting::WithinBounds(x, y, tentacle->boxCentreX, tentacle->boxCentreY, reach, reach * reach))
        return;
    double sx = 0.0, sy = 0.0, bearing = 0.0;
    if (!tentacle->IsShipColliding(x, y, ship.collisionRadiusSquared, &sx, &sy, &bearing))
        return;
    double ix = 0.0, iy = 0.0;
    const double q = ComputeImpact(sx, sy, x, y, ship.GetVelocityX(), ship.GetVelocityY(), &ix, &iy);
    const double r = tentacle->GetCollisionCircleR();
    const double damage = GradedDamage(Tentacle::kStrikeDamage, q, r * r);
    if (!(damage > 0.0))
        return;
    DamagePlayerAircraft(w, damage, ix, iy, true);
    ship.InitiateExtraPush(meeting::kBossRamPushShare * ship.GetVelocity(), bearing);
    w.hitTimers.nextTentacleHitTime = now + kShipContactInterval;
}

// A bullet or beam of the player's side against a tentacle: graded on the
// circle it strikes, and the projectile ends.
void ProjectileMeetsTentacle(World& w, Projectile& projectile, uint16_t index)
{
    Tentacle* tentacle = TentacleOfEntry(w, index);
    if (tentacle == nullptr)
        return;
    const double px = projectile.positionX, py = projectile.positionY;
    double cx = 0.0, cy = 0.0;
    if (!meeting::WithinBounds(px, py, tentacle->boxCentreX, tentacle->boxCentreY, tentacle->boundingRadius,
                               tentacle->boundingRadiusSquared) ||
        !tentacle->IsColliding(px, py, &cx, &cy))
        return;
    const double r = tentacle->GetCollisionCircleR();
    double ix = 0.0, iy = 0.0;
    const double q = ComputeImpact(cx, cy, px, py, projectile.velocityX, projectile.velocityY, &ix, &iy);
    const double damage = GradedDamage(meeting::Power(projectile), q, r * r);
    if (damage > 0.0)
        DamageTentacle(tentacle, damage, ix, iy);
    projectile.Terminate(true);
}

// A bomb of the player's against a ground boss entered in its sector: graded
// damage at the bomb's own position; a hit does not end the bomb.
void BombMeetsGroundBoss(World& w, Projectile& bomb, uint16_t index)
{
    GroundBossList* pool = &w.groundBossList;
    if (!pool->initialized)
        return;
    const double px = bomb.positionX, py = bomb.positionY;
    GroundBoss* boss = pool->GetClampedObject(index);
    if (boss == nullptr || !boss->alive || !boss->Hittable() ||
        !meeting::WithinBounds(px, py, boss->x, boss->y, boss->boundingRadius, boss->boundingRadiusSquared) ||
        !boss->IsColliding(px, py, 0.0))
        return;
    const double q = ComputeImpact(boss->x, boss->y, px, py, bomb.velocityX, bomb.velocityY, nullptr, nullptr);
    const double damage = GradedDamage(meeting::Power(bomb), q, boss->boundingRadiusSquared);
    if (damage > 0.0)
    {
        // It struck the boss, not the ground: no crater or splash under it.
        bomb.bomb.hitUnit = 1;
        DamageGroundBoss(w, boss, damage, px, py, static_cast<uint32_t>(bomb.owner));
    }
}

void ShotGroundBoss(World& w, Projectile& shot, uint16_t index)
{
    ProjectileMeetsGroundBoss(w, shot, index);
}

void BombGroundBoss(World& w, Projectile& bomb, uint16_t index)
{
    BombMeetsGroundBoss(w, bomb, index);
}

void ShotTentacle(World& w, Projectile& shot, uint16_t index)
{
    ProjectileMeetsTentacle(w, shot, index);
}

void ShipTentacle(World& w, PlayerAircraft& ship, double x, double y, uint16_t index)
{
    ShipStruckByTentacle(w, ship, x, y, index);
}

constexpr KindCollision kGroundBossCollisions[] = {
    {.family = kCollisionGroundBoss,
     .shotMeets = ShotGroundBoss,
     .bombMeets = BombGroundBoss},
    {.family = kCollisionTentacle,
     .shotMeets = ShotTentacle,
     .shipMeets = ShipTentacle}};

// The ground bosses the ring passes over, each struck with the bomb's damage
// at its centre; a kill counts as the specials count theirs and, in the
// survival game, brings a new boss of the kind in its arrival.
void StrikeGroundBosses(World& w)
{
    GroundBossList* pool = &w.groundBossList;
    if (!pool->initialized)
        return;
    for (GroundBossList::Slot* boss = pool->firstObject; boss != nullptr; boss = boss->nextInList)
    {
        if (!boss->Hittable())
            continue;
        if (!MegaBombStrikes(boss->x - w.megaBomb.goodyMegaBombX, boss->y - w.megaBomb.goodyMegaBombY,
                             w.megaBomb.goodyMegaBombCurrentRadius, w.megaBomb.goodyMegaBombLastRadiusSquared))
            continue;
        if (!boss->DamageGroundBoss(w.megaBomb.goodyMegaBombEnemyDamage, boss->x, boss->y))
            continue;
        CountSpecialKill(w, boss->properties.destructionScore, boss->properties.destructionScorePerLevel,
                         GroundBossKillEvent(*boss));
        double x = 0.0, y = 0.0, heading = 0.0;
        if (!SurvivalGame() || !mega_bomb::ReplacementPlace(w, &x, &y, &heading))
            continue;
        const double patternAngle = w.random.Unit() * 2.0 * mega_bomb::kPi;
        GroundBoss* started = nullptr;
        if (pool->StartGroundBoss(boss->propertiesIndex, x, y, heading, 0.0, patternAngle, &started) &&
            started != nullptr)
        {
            started->arrived = 0;
            started->arrivalStart = mega_bomb::Now(w);
            started->arrivalFactor = 1.0;
            started->shakeX = started->shakeY = 0.0;
        }
    }
}

void MegaBombGroundBosses(World& w)
{
    StrikeGroundBosses(w);
}

// A ground boss stays in its pool as a wreck: only one that can still be
// hit draws a beam (its kind's `ballGone` tells the beam when it no longer
// can).
void TakeGroundBossTargets(World& w, uint16_t type, double now)
{
    GroundBossList* grounds = &w.groundBossList;
    for (GroundBoss* boss = grounds->initialized ? grounds->GetFirstLinkedObject() : nullptr; boss != nullptr;
         boss = grounds->GetNextLinkedObject())
    {
        const uint16_t unit = GroundBossList::SlotOf(boss)->listIndex;
        const uint32_t count = boss->properties.circleCount;
        const uint32_t circle =
            !boss->Hittable() || mega_ball::Held(w, type, unit)
                ? count
                : mega_ball::FirstCircleInRange(w, *boss, count);
        const int32_t b = circle < count ? mega_ball::FreeBeam(w, now) : -1;
        if (b >= 0)
            mega_ball::AimBeam(w, b, now, type, unit, circle, nullptr, &boss->x, &boss->y);
    }
}

void SearchGroundBosses(World& w, uint16_t target, double now)
{
    TakeGroundBossTargets(w, target, now);
}

void StrikeGroundBoss(World& w, uint16_t unit)
{
    GroundBoss* boss = w.groundBossList.GetClampedObject(unit);
    if (boss != nullptr && boss->DamageGroundBoss(w.megaBall.goodyMegaBallEnemyDamage, boss->x, boss->y))
        CountSpecialKill(w, boss->properties.destructionScore, boss->properties.destructionScorePerLevel,
                         GroundBossKillEvent(*boss));
}

// A ground boss keeps no active word: its beam's target is gone when it can
// no longer be hit.
bool GroundBossGone(const World& w, uint16_t unit)
{
    const GroundBoss* boss = w.groundBossList.GetClampedObject(unit);
    return boss == nullptr || !boss->Hittable();
}

void GroundBossCircle(const World& w, uint16_t unit, uint32_t circle, double* x, double* y)
{
    if (const GroundBoss* boss = w.groundBossList.GetClampedObject(unit))
        boss->GetCollisionCircleInformation(circle, x, y, nullptr);
}

// What the radar, the prompts, the indicator, the drones and the level
// script see of it.

using indicator_targets::Target;
using pool_walk::Walk;
using radar_points::Circle;
using radar_points::Offer;

// Every collision circle of every ground boss not yet destroyed, with its
// radius, and the circles of their living tentacles.
void RadarGroundBosses(const World& w, RadarObjectVisitor visitor, void* context)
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

// The ground bosses the tutorial may point at: those that have arrived.
bool TutorialGroundBosses(const World& w, TutorialTargetVisitor visitor, void* context)
{
    bool found = false;
    Walk(&w.groundBossList, [&](const GroundBoss& boss) {
        found = boss.arrived != 0 && Offer(visitor, context, boss.x, boss.y, boss.boundingRadius);
        return found;
    });
    return found;
}

// Every ground boss in the pool with its state and name; the indicator keeps
// those alive or hit.
void IndicatorGroundBosses(const World& w, IndicatorTargetVisitor visit, void* context)
{
    Walk(&w.groundBossList, [&](const GroundBoss& boss) {
        if (boss.objectActive)
        {
            IndicatorTarget target = Target(boss.x, boss.y, &boss);
            target.state = static_cast<int32_t>(boss.state);
            target.hasName = boss.properties.indicatorLabelOn == 1 ? 1 : 0;
            target.name = boss.properties.indicatorLabel;
            visit(context, target);
        }
        return false;
    });
}

// A ground boss's drone plays while it is alive, hit or dying; its state is
// the mode (the destroyed state ends the drone).
bool GroundBossObject(const World& w, uint32_t index, DroneSourceObject* out)
{
    const GroundBossList* pool = &w.groundBossList;
    if (!pool->initialized || index > 0xFFFFu)
        return false;
    const GroundBoss* boss = pool->GetObject(static_cast<uint16_t>(index));
    if (boss == nullptr)
        return false;
    const GroundBossReference& drone = boss->properties.droneSound;
    *out = DroneSourceObject{};
    out->alive = boss->objectActive && boss->alive;
    out->mode = boss->state;
    out->hasDrone = drone.used == 1 && drone.index != GroundBoss::kNone;
    out->droneCategory = out->hasDrone ? drone.index : SoundLoops::kNoCategory;
    out->x = boss->x;
    out->y = boss->y;
    return true;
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

void ScriptGroundBosses(LevelScriptWorld& hooks)
{
    hooks.fightingGroundBosses = &FightingGroundBosses;
    hooks.startGroundBoss = &StartGroundBoss;
}

} // namespace

// Every searchlight beam lies beneath every ground boss.
constinit const WorldKind world_kinds::GroundBosses = {
    .name = "ground bosses",
    .pool = PoolOf<kGroundBosses>,
    .lendClock = LendGenerator<kGroundBosses>,
    .lend = Lend,
    .wire = {80, Wire},
    .prepare = {20, Prepare<kGroundBosses>},
    .reset = {40, Clear<kGroundBosses>},
    .empty = {140, Empty},
    .stepPhase = StepPhase::AfterPrompts,
    .step = StepGroundBosses,
    .collisions = kGroundBossCollisions,
    .shown = HasObjects<kGroundBosses>,
    .glows = {DrawLayer::Ground, 30, "ground boss glows", false, Glows<kGroundBosses>},
    .bodies = {DrawLayer::Ground, 31, "ground bosses", false, Bodies<kGroundBosses>},
    .areaRank = 60,
    .bombStrike = MegaBombGroundBosses,
    .ballSearch = SearchGroundBosses,
    .ballStrike = StrikeGroundBoss,
    .ballGone = GroundBossGone,
    .ballCircle = GroundBossCircle,
    .missileSearch = {50, MissileSearch},
    .radar = {90, RadarBlipShape::Circle, Radar::kBlipGroundBossSmallest, Radar::kBlipGroundBossLargest},
    .radarVisit = RadarGroundBosses,
    .prompt = {50, kTutorialGroundBosses, kTutorialBossMargin},
    .tutorialVisit = TutorialGroundBosses,
    .indicatorSource = kGroundBossTargets,
    .indicatorVisit = IndicatorGroundBosses,
    .droneType = soundSourceGroundBoss,
    .droneCount = SlotCount<kGroundBosses>,
    .droneObject = GroundBossObject,
    .script = ScriptGroundBosses,
};

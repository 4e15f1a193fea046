#include "KindRow.h"

#include "CollisionMeetings.h"
#include "MegaBallBeams.h"
#include "MegaBomb.h"
#include "MegaBombStrikes.h"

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
    if (!(now > w.hits.nextSnakeBossHitTime) || boss == nullptr)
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
    w.hits.nextSnakeBossHitTime = now + kShipContactInterval;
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

void TakeSnakeBossTargets(World& w, double now)
{
    SnakeBossList* snakes = &w.snakeBossList;
    for (SnakeBoss* boss = snakes->initialized != 0 ? snakes->GetFirstLinkedObject() : nullptr; boss != nullptr;
         boss = snakes->GetNextLinkedObject())
    {
        const uint16_t unit = SnakeBossList::SlotOf(boss)->listIndex;
        const uint32_t count = boss->GetNumberCollisionCircles();
        const uint32_t circle =
            mega_ball::Held(w, kMegaBallSnakeBoss, unit) ? count : mega_ball::FirstCircleInRange(w, *boss, count);
        const int32_t b = circle < count ? mega_ball::FreeBeam(w, now) : -1;
        if (b >= 0)
            mega_ball::AimBeam(w, b, now, kMegaBallSnakeBoss, unit, circle, &boss->active, &boss->body.headCentreX,
                               &boss->body.headCentreY);
    }
}

void SearchSnakeBosses(World& w, double now)
{
    TakeSnakeBossTargets(w, now);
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

} // namespace

constinit const WorldKind world_kinds::SnakeBosses = {
    .name = "snake bosses",
    .pool = PoolOf<kSnakeBosses>,
    .lendClock = LendGenerator<kSnakeBosses>,
    .lend = lend_kinds::SnakeBosses,
    .wire = {150, wire_kinds::SnakeBosses},
    .prepare = {30, Prepare<kSnakeBosses>},
    .reset = {50, Clear<kSnakeBosses>},
    .empty = {50, empty_kinds::SnakeBosses},
    .stepPhase = StepPhase::AfterPrompts,
    .step = StepSnakeBosses,
    .collisions = kSnakeBossCollisions,
    .shown = HasObjects<kSnakeBosses>,
    .glows = {DrawLayer::Air, 20, "snake boss glows", false, Glows<kSnakeBosses>},
    .bodies = {DrawLayer::Air, 21, "snake bosses", false, Bodies<kSnakeBosses>},
    .areaRank = 50,
    .bombStrike = MegaBombSnakeBosses,
    .ballTarget = kMegaBallSnakeBoss,
    .ballSearch = SearchSnakeBosses,
    .ballStrike = StrikeSnakeBoss,
    .ballCircle = SnakeBossCircle,
    .missileSearch = {60, missile_kinds::SnakeBosses},
    .radarFamily = kRadarSnakeBosses,
    .radarVisit = radar_kinds::SnakeBosses,
    .tutorialFamily = kTutorialTargetSnakeBosses,
    .tutorialVisit = tutorial_kinds::SnakeBosses,
    .indicatorSource = kSnakeBossTargets,
    .indicatorVisit = indicator_kinds::SnakeBosses,
    .droneType = soundSourceSnakeBoss,
    .droneCount = SlotCount<kSnakeBosses>,
    .droneObject = drone_kinds::SnakeBossObject,
    .script = script_kinds::SnakeBosses,
};

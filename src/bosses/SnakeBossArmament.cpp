// The turrets and tentacles a snake boss carries: their start, thresholds,
// placement on their parts, waking and sleeping with the player's distance,
// the tentacles' shield over the body, and their drawing.
#include "SnakeBossArmament.h"

#include <algorithm>
#include <cmath>

#include "SnakeBoss.h"
#include "WorldTables.h"

using namespace SnakeBossLayout;

namespace {

// Mount state lives in two layers here: the turret or tentacle object with its own active word,
// and the boss's slot tables, which record whether it started, whether it fell, where it sits and
// at what hit points it goes. StartMounts fills both from the record and the laid-out body,
// UpdateMounts then carries them along each step and recomputes the tentacle shield, and the Fell
// methods compare thresholds with remaining hit points and pass the losers to the Destroy methods.
// Initialize must come first, since it hands the mounts their services, and SetAwareness must
// precede UpdateMounts, which tests against the squared distance.
constexpr double kRadiansPerDegree = 3.14159265358979323846 / 180.0;

constexpr Projectile::ProjectileOwner kOwner = Projectile::kProjectileOwnerGroundEnemy;

// Thresholds 0, step, 2 step ... over the active slots in order (continuing
// from `next`); an inactive slot gets 0 and counts as destroyed.
void Thresholds(SnakeBossMountSlots& slots, float step, float* next)
{
    // An inactive slot does not advance the running threshold, so a gap in the slots leaves no gap
    // in the steps. With a step of 100 and slots 0, 1 and 3 active, the thresholds are 0, 100, 0
    // and 200, and slot 2 counts as destroyed.
    for (uint32_t i = 0; i < kSlots; i++)
        if (slots.active[i] != 0)
        {
            slots.threshold[i] = *next;
            slots.destroyed[i] = 0;
            *next += step;
        }
        else
        {
            slots.threshold[i] = 0;
            slots.destroyed[i] = 1;
        }
}

} // namespace

void SnakeBossArmament::Initialize(const EffectPools* effects, RandomGenerator* random, Collisions* collisions,
                                   const WorldTables* tables)
{
    for (Turret* group : {headTurrets, tailTurrets})
        for (uint32_t i = 0; i < kSlots; i++)
        {
            group[i].effects = effects;
            group[i].random = random;
            group[i].tables = tables;
            group[i].Initialize();
        }
    for (Turret(&turrets)[kSlots] : unitTurrets)
        for (Turret& turret : turrets)
        {
            turret.effects = effects;
            turret.random = random;
            turret.tables = tables;
            turret.Initialize();
        }
    // Tentacles need the collisions service as well, which the turrets above are not given.
    for (Tentacle* group : {headTentacles, tailTentacles})
        for (uint32_t i = 0; i < kSlots; i++)
        {
            group[i].effects = effects;
            group[i].random = random;
            group[i].collisions = collisions;
            group[i].tables = tables;
            group[i].Initialize();
        }
    for (SnakeBossMountSlots* slots : {&headTurretSlots, &tailTurretSlots, &headTentacleSlots, &tailTentacleSlots})
        *slots = SnakeBossMountSlots{};
    // Only the active words of the unit slots are cleared; their destroyed flags are written by
    // the first StartMounts.
    for (SnakeBossMountSlots& slots : unitTurretSlots)
        std::fill(std::begin(slots.active), std::end(slots.active), 0u);
    headTurretsAwake = tailTurretsAwake = headTentaclesAwake = tailTentaclesAwake = 0;
    std::fill(std::begin(unitTurretsAwake), std::end(unitTurretsAwake), 0u);
    // The shield starts raised and holds until UpdateMounts works it out from the tentacles
    // themselves.
    tentacleShield = 1;
}

void SnakeBossArmament::SetAwareness(const SnakeBossPropertiesResource& r, const WorldTables* tables)
{
    awarenessDistance = WorldConversions::Of(tables).Distance(r.awarenessDistance);
    // The square is kept so that UpdateMounts can compare squared distances without taking a root.
    // Both values must change together.
    awarenessDistanceSquared = awarenessDistance * awarenessDistance;
}

// Sets the flags without looking at the player's distance; the next UpdateMounts applies the
// distance and carrier tests to groups that are already awake.
void SnakeBossArmament::Wake()
{
    headTurretsAwake = tailTurretsAwake = headTentaclesAwake = tailTentaclesAwake = 1;
    std::fill(std::begin(unitTurretsAwake), std::end(unitTurretsAwake), 1u);
    tentacleShield = 1;
}

// Stores the identifiers twice, here and on the tentacles, so both copies must be set through this
// method to stay equal.
void SnakeBossArmament::SetTentacleIdentifiers(uint16_t slot)
{
    for (uint16_t j = 0; j < 8; j++)
    {
        // Pool slot 2 and tentacle 5 give 0x3000 | 0x20 | 5 = 0x3025, the second tentacle of the
        // tail. The slot has to stay below 256, or its shifted bits run into the 0x3000 part and
        // identifiers stop being distinct.
        tentacleIdentifiers[j] = static_cast<uint16_t>(0x3000 | (slot << 4) | j);
        // The number stays below 8, twice the slot count, so the lookup cannot return null here.
        Tentacle* tentacle = TentacleOfNumber(j);
        tentacle->collisionIdentifier = tentacleIdentifiers[j];
    }
}

// Number 6 is past the four head slots and becomes tail slot 6 - 4 = 2.
Tentacle* SnakeBossArmament::TentacleOfNumber(uint32_t number)
{
    if (number < kSlots)
        return &headTentacles[number];
    if (number < 2 * kSlots)
        return &tailTentacles[number - kSlots];
    return nullptr;
}

// The body must be laid out and the motion set before this runs, because mount points come from
// the part centres and bearings. A first start also reads the boss's hit points, so those must be
// known by then.
void SnakeBossArmament::StartMounts(SnakeBoss& boss, bool firstStart)
{
    const SnakeBossPropertiesResource& r = boss.properties;
    const SnakeBossBody& body = boss.body;
    const double speed = boss.motion.speed, heading = boss.motion.heading, height = boss.height;
    // The record's count is capped because the unit arrays hold kMaxUnits entries.
    const uint32_t unitCount = std::min(r.unitCount, kMaxUnits);
    // Bearings are measured from the +y axis towards +x, hence sine for x and cosine for y: a
    // heading of 90 degrees gives a velocity of (speed, 0).
    const double velocityX = speed * std::sin(heading), velocityY = speed * std::cos(heading);
    // A used slot's turret starts (again) at its mount point; a turret still
    // alive from an earlier life is put out first. An unused slot's turret
    // is put out so that it is neither drawn nor updated.
    auto startTurret = [&](Turret& turret, uint32_t used, uint32_t id, double centreX, double centreY, double bearing,
                           float mountX, float mountY, float angle) -> uint32_t {
        // This comes before the used test, so it also reaches a turret whose slot is no longer
        // used.
        if (turret.active != 0)
            turret.state = Turret::kInactive;
        if (used != 1)
        {
            turret.active = 0;
            return 0;
        }
        double x, y;
        SnakeBossBody::ToWorld(centreX, centreY, bearing, mountX, mountY, &x, &y);
        // The mount angle is in degrees and relative to the part, so a turret with angle 0 faces
        // along its part even when the body is bent.
        const double turretBearing = bearing + angle * kRadiansPerDegree;
        // A failed start leaves the slot inactive, so UpdateMounts does not drive it; on a first
        // start the slot is also counted as destroyed.
        if (!turret.StartTurret(id, x, y, velocityX, velocityY, turretBearing, turretBearing, height, kOwner))
            return 0;
        turret.Activate();
        return 1;
    };
    for (uint32_t i = 0; i < kSlots; i++)
    {
        headTurretSlots.active[i] =
            startTurret(headTurrets[i], r.headTurrets.used[i], r.headTurrets.id[i], body.headCentreX, body.headCentreY,
                        body.headBearing, r.headTurrets.x[i], r.headTurrets.y[i], r.headTurrets.angle[i]);
        tailTurretSlots.active[i] =
            startTurret(tailTurrets[i], r.tailTurrets.used[i], r.tailTurrets.id[i], body.tailCentreX, body.tailCentreY,
                        body.tailBearing, r.tailTurrets.x[i], r.tailTurrets.y[i], r.tailTurrets.angle[i]);
    }
    // Runs over all units the arrays hold, not just those the record asks for. A unit past the
    // count is passed 0 for used, which puts out turrets left from an earlier start.
    for (uint32_t k = 0; k < kMaxUnits; k++)
        for (uint32_t i = 0; i < kSlots; i++)
            unitTurretSlots[k].active[i] =
                startTurret(unitTurrets[k][i], k < unitCount ? r.unitTurrets.used[i] : 0, r.unitTurrets.id[i],
                            body.units[k].centreX, body.units[k].centreY, body.units[k].bearing, r.unitTurrets.x[i],
                            r.unitTurrets.y[i], r.unitTurrets.angle[i]);
    // Tentacles start from their mount points along the boss's heading; one
    // without hit points of its own cannot be shot down and does not shield.
    for (bool tail : {false, true})
    {
        const SnakeBossMounts& mounts = tail ? r.tailTentacles : r.headTentacles;
        SnakeBossMountSlots& slots = tail ? tailTentacleSlots : headTentacleSlots;
        Tentacle* tentacles = tail ? tailTentacles : headTentacles;
        const double centreX = tail ? body.tailCentreX : body.headCentreX;
        const double centreY = tail ? body.tailCentreY : body.headCentreY;
        const double bearing = tail ? body.tailBearing : body.headBearing;
        for (uint32_t i = 0; i < kSlots; i++)
        {
            Tentacle& tentacle = tentacles[i];
            // Done ahead of the used test for the same reason as with the turrets.
            if (tentacle.active != 0)
                tentacle.state = Tentacle::kInactive;
            // Both flags are cleared before the early exits below, so an unused slot or a failed
            // start ends up inactive and not indestructible.
            slots.active[i] = 0;
            slots.indestructible[i] = 0;
            if (mounts.used[i] != 1)
            {
                tentacle.active = 0;
                continue;
            }
            double x, y;
            SnakeBossBody::ToWorld(centreX, centreY, bearing, mounts.x[i], mounts.y[i], &x, &y);
            // The angle is added to the boss's heading, not to the part's bearing as for the
            // turrets; UpdateMounts later passes a bearing based on the part.
            if (!tentacle.StartTentacle(mounts.id[i], x, y, velocityX, velocityY,
                                        mounts.angle[i] * kRadiansPerDegree + heading, height, kOwner))
                continue;
            slots.active[i] = 1;
            tentacle.Activate();
            // The flag has two readers: UpdateMounts leaves such a tentacle out of the shield, and
            // DestroyIndestructibleTentacles picks it by this flag.
            slots.indestructible[i] = tentacle.maximumHitPoints > 0.0f ? 0 : 1;
        }
    }
    // A later start stops here, so the thresholds and destroyed flags set by the first one stay as
    // they are.
    if (!firstStart)
        return;

    // Turrets fall when their part's hit points come down to their threshold.
    const SnakeBossDamage& damage = boss.damage;
    // When this is false the step is 0 and all turret thresholds become 0, so FellTurrets takes
    // them only once the part's hit points are down to 0.
    const bool turretsFall = r.turretsDieWithDamage == 1 && damage.spreadDamage == 0;
    // A part with 300 hit points and 3 turrets gets a step of 100 and thresholds of 0, 100 and
    // 200. The test for a zero count avoids a division by zero.
    auto step = [&](uint32_t count) {
        return turretsFall && count != 0 ? damage.hitPointsPerPart / static_cast<float>(count) : 0.0f;
    };
    float next = 0;
    Thresholds(headTurretSlots, step(r.headTurrets.count), &next);
    // The tail starts from 0 again because its turrets are measured against its own hit points,
    // not the head's.
    next = 0;
    Thresholds(tailTurretSlots, step(r.tailTurrets.count), &next);
    // One table for every unit, from the slots' use; per-unit destroyed flags.
    next = 0;
    // The shared table follows the record's used flags, since whether a turret started can differ
    // from unit to unit. FellTurrets checks the active word of the unit in question before it
    // applies a threshold.
    const float unitStep = step(r.unitTurrets.count);
    for (uint32_t i = 0; i < kSlots; i++)
        if (r.unitTurrets.used[i] == 1)
        {
            unitTurretThreshold[i] = next;
            next += unitStep;
        }
        else
            unitTurretThreshold[i] = 0;
    // Units past the record's count have no active slots, so all their turrets are marked
    // destroyed here.
    for (uint32_t k = 0; k < kMaxUnits; k++)
        for (uint32_t i = 0; i < kSlots; i++)
            unitTurretSlots[k].destroyed[i] = unitTurretSlots[k].active[i] != 0 ? 0 : 1;
    // Tentacles fall when the total comes below their threshold, the count
    // running on from the head into the tail.
    const uint32_t tentacles = r.headTentacles.count + r.tailTentacles.count;
    // With 800 hit points and two tentacles on each part the step is 200: the head gets 0 and 200,
    // the tail 400 and 600. The tail's tentacles therefore fall first as the total drops. Turrets
    // use the hit points of one part instead.
    const float tentacleStep = r.tentaclesDieWithDamage == 1 && damage.spreadDamage == 0 && tentacles != 0
                                   ? boss.maxHitPoints / static_cast<float>(tentacles)
                                   : 0.0f;
    next = 0;
    // The running value is deliberately not reset between these two calls; resetting it would give
    // head and tail the same thresholds.
    Thresholds(headTentacleSlots, tentacleStep, &next);
    Thresholds(tailTentacleSlots, tentacleStep, &next);
}

// Reads the body's centres and bearings as they stand, so the chain has to be moved first in a
// step; otherwise the mounts trail one step behind their parts.
void SnakeBossArmament::UpdateMounts(SnakeBoss& boss)
{
    const SnakeBossPropertiesResource& r = boss.properties;
    const SnakeBossBody& body = boss.body;
    const double speed = boss.motion.speed, height = boss.height;
    const double playerX = boss.playerX, playerY = boss.playerY;
    const double playerVelocityX = boss.playerVelocityX, playerVelocityY = boss.playerVelocityY;
    const float shakeX = boss.shakeX, shakeY = boss.shakeY;
    // A group wakes when the player comes within the awareness distance of
    // its part (and the part is not over the carrier); its turrets then aim
    // at the player until the player leaves, when the group falls asleep and
    // its turrets are parked.
    auto drive = [&](Turret& turret, uint32_t* awake, double partX, double partY, double partBearing, double x,
                     double y, double bearing) {
        // The distance is taken from the part's centre and not from the turret, so the turrets of
        // one group get the same answer within a step.
        const double dx = partX - playerX, dy = partY - playerY;
        const double distanceSquared = dx * dx + dy * dy;
        const bool clear = !boss.OverCarrier(partX, partY);
        // Waking needs a distance strictly below the limit, while an awake group keeps its target
        // up to and including it.
        if (*awake == 0 && distanceSquared < awarenessDistanceSquared && clear)
        {
            *awake = 1;
            turret.Activate();
        }
        else if (*awake != 0)
        {
            if (distanceSquared <= awarenessDistanceSquared && clear)
                turret.SetTarget(playerX, playerY, playerVelocityX, playerVelocityY);
            else
            {
                *awake = 0;
                turret.Park();
            }
        }
        // The velocity follows the part's own bearing, so a turret on a bent unit moves with that
        // unit and not along the boss's heading. Both calls are made whether or not the group is
        // awake, which keeps a sleeping turret on its part.
        turret.UpdateProperties(x, y, speed * std::sin(partBearing), speed * std::cos(partBearing), bearing, height);
        turret.Update();
    };
    // Placement on the parts, then the turrets of each group in turn.
    auto group = [&](const SnakeBossMounts& mounts, SnakeBossMountSlots& slots, Turret* turrets, uint32_t* awake,
                     double centreX, double centreY, double bearing) {
        for (uint32_t i = 0; i < kSlots; i++)
        {
            // A destroyed turret is no longer placed, so its slot keeps the last position it had.
            if (mounts.used[i] != 1 || slots.destroyed[i] != 0)
                continue;
            SnakeBossBody::ToWorld(centreX, centreY, bearing, mounts.x[i], mounts.y[i], &slots.x[i], &slots.y[i]);
            // The shake is added after the turn into world axes; added before, it would be rotated
            // with the part.
            slots.x[i] += shakeX;
            slots.y[i] += shakeY;
            slots.bearing[i] = bearing + mounts.angle[i] * kRadiansPerDegree;
            // The slot's word says the turret was started, the turret's own word that it is still
            // alive; both are needed before it is driven.
            if (slots.active[i] != 0 && turrets[i].active != 0)
                drive(turrets[i], awake, centreX, centreY, bearing, slots.x[i], slots.y[i], slots.bearing[i]);
        }
    };
    group(r.headTurrets, headTurretSlots, headTurrets, &headTurretsAwake, body.headCentreX, body.headCentreY,
          body.headBearing);
    // Only units within the record's count are placed; the others have no mounts to move.
    const uint32_t unitCount = std::min(r.unitCount, kMaxUnits);
    for (uint32_t k = 0; k < unitCount; k++)
        group(r.unitTurrets, unitTurretSlots[k], unitTurrets[k], &unitTurretsAwake[k], body.units[k].centreX,
              body.units[k].centreY, body.units[k].bearing);
    group(r.tailTurrets, tailTurretSlots, tailTurrets, &tailTurretsAwake, body.tailCentreX, body.tailCentreY,
          body.tailBearing);
    // The tentacles: placed on their part (destroyed ones too), woken and
    // parked like the turrets (a parked tentacle's tip turret rests too); the
    // shield stands while any live one can be shot down.
    tentacleShield = 0;
    for (bool tail : {false, true})
    {
        const SnakeBossMounts& mounts = tail ? r.tailTentacles : r.headTentacles;
        SnakeBossMountSlots& slots = tail ? tailTentacleSlots : headTentacleSlots;
        Tentacle* tentacles = tail ? tailTentacles : headTentacles;
        // A reference, so that waking and sleeping below write to the member itself.
        uint32_t& awake = tail ? tailTentaclesAwake : headTentaclesAwake;
        const double centreX = tail ? body.tailCentreX : body.headCentreX;
        const double centreY = tail ? body.tailCentreY : body.headCentreY;
        const double bearing = tail ? body.tailBearing : body.headBearing;
        const double dx = centreX - playerX, dy = centreY - playerY;
        const double distanceSquared = dx * dx + dy * dy;
        // The carrier test takes the boss's front point for both head and tail, where the turrets
        // test the centre of their own part.
        const bool clear = !boss.OverCarrier(body.frontX, body.frontY);
        for (uint32_t i = 0; i < kSlots; i++)
        {
            if (mounts.used[i] != 1)
                continue;
            // Placement comes before the active test, so a used slot has a current position even
            // if its tentacle never started.
            SnakeBossBody::ToWorld(centreX, centreY, bearing, mounts.x[i], mounts.y[i], &slots.x[i], &slots.y[i]);
            slots.x[i] += shakeX;
            slots.y[i] += shakeY;
            slots.bearing[i] = bearing + mounts.angle[i] * kRadiansPerDegree;
            Tentacle& tentacle = tentacles[i];
            if (slots.active[i] == 0)
                continue;
            // Marking the slot here is what lets the shield drop in the same step in which the
            // last tentacle holding it is found dead.
            if (tentacle.active == 0)
                slots.destroyed[i] = 1; // it died on its own
            else if (slots.destroyed[i] == 0)
            {
                if (awake == 0 && distanceSquared < awarenessDistanceSquared && clear)
                {
                    awake = 1;
                    tentacle.Activate();
                }
                else if (awake != 0)
                {
                    if (distanceSquared <= awarenessDistanceSquared && clear)
                        tentacle.SetTarget(playerX, playerY, playerVelocityX, playerVelocityY);
                    else
                    {
                        awake = 0;
                        tentacle.Park();
                        if (tentacle.turret.active != 0)
                            tentacle.turret.Park();
                    }
                }
                // The awake flag plays no part in this: a sleeping tentacle that can be shot down
                // still holds the shield up.
                if (slots.indestructible[i] == 0)
                    tentacleShield = 1;
            }
            // Reached by destroyed tentacles too, since only slots that never started were skipped
            // above. They go on following the part and being stepped.
            tentacle.UpdateProperties(slots.x[i], slots.y[i], speed * std::sin(bearing), speed * std::cos(bearing),
                                      slots.bearing[i], height);
            tentacle.Update();
        }
    }
}

// Writes only the slot positions and puts the tentacles into their inactive state; neither the
// shake nor the tentacles' own placement is touched.
void SnakeBossArmament::ParkMountsForTestPose(SnakeBoss& boss)
{
    const SnakeBossBody& body = boss.body;
    for (bool tail : {false, true})
    {
        const SnakeBossMounts& mounts = tail ? boss.properties.tailTentacles : boss.properties.headTentacles;
        SnakeBossMountSlots& slots = tail ? tailTentacleSlots : headTentacleSlots;
        Tentacle* tentacles = tail ? tailTentacles : headTentacles;
        for (uint32_t i = 0; i < kSlots; i++)
        {
            if (mounts.used[i] != 1)
                continue;
            SnakeBossBody::ToWorld(tail ? body.tailCentreX : body.headCentreX,
                                   tail ? body.tailCentreY : body.headCentreY, tail ? body.tailBearing : body.headBearing,
                                   mounts.x[i], mounts.y[i], &slots.x[i], &slots.y[i]);
            // Uses the heading, as the start in StartMounts does, instead of the part's bearing
            // that UpdateMounts adds.
            slots.bearing[i] = mounts.angle[i] * kRadiansPerDegree + boss.motion.heading;
            (tail ? tailTentaclesAwake : headTentaclesAwake) = 0;
            if (tentacles[i].active != 0)
                tentacles[i].state = Tentacle::kInactive;
        }
    }
}

// The slot flag is set along with the turret's own destruction because UpdateMounts and
// FellTurrets go by the flag: it ends the placing and keeps the threshold from firing twice. A
// slot or unit out of range is ignored, and the unit number matters only for body units.
void SnakeBossArmament::DestroyTurret(SnakeBossPart part, uint32_t unit, uint32_t slot)
{
    if (slot >= kSlots)
        return;
    if (part == SnakeBossPart::kHead)
    {
        headTurrets[slot].Destroy();
        headTurretSlots.destroyed[slot] = 1;
    }
    else if (part == SnakeBossPart::kTail)
    {
        tailTurrets[slot].Destroy();
        tailTurretSlots.destroyed[slot] = 1;
    }
    else if (unit < kMaxUnits)
    {
        unitTurrets[unit][slot].Destroy();
        unitTurretSlots[unit].destroyed[slot] = 1;
    }
}

// A destroyed slot no longer counts towards the shield or takes a target, but unlike a turret it
// is still placed and updated.
void SnakeBossArmament::DestroyTentacle(bool tail, uint32_t slot)
{
    if (slot >= kSlots)
        return;
    (tail ? tailTentacles : headTentacles)[slot].Destroy();
    (tail ? tailTentacleSlots : headTentacleSlots).destroyed[slot] = 1;
}

void SnakeBossArmament::FellTurrets(SnakeBossPart part, uint32_t unit, float partHitPoints)
{
    // Must precede the choice of slot table, which would otherwise index past the unit array.
    if (part == SnakeBossPart::kUnit && unit >= kMaxUnits)
        return;
    const SnakeBossMountSlots& slots = part == SnakeBossPart::kHead   ? headTurretSlots
                                       : part == SnakeBossPart::kTail ? tailTurretSlots
                                                                      : unitTurretSlots[unit];
    for (uint32_t i = 0; i < kSlots; i++)
    {
        const float threshold = part == SnakeBossPart::kUnit ? unitTurretThreshold[i] : slots.threshold[i];
        // The comparison includes equality, so a turret with threshold 0 falls when the part
        // reaches exactly 0. With thresholds 0, 100 and 200, one hit taking the part from 300 to
        // 90 fells the last two together.
        if (slots.active[i] != 0 && slots.destroyed[i] == 0 && threshold >= partHitPoints)
            DestroyTurret(part, unit, i);
    }
}

// The comparison here is strict, unlike the turrets': a threshold of 600 holds at 600 and gives
// way just below it, and a threshold of 0 does not fire at a total of 0. The indestructible flag
// is not consulted, so those tentacles can fall by threshold too.
void SnakeBossArmament::FellTentacles(float hitPoints)
{
    for (SnakeBossMountSlots* slots : {&headTentacleSlots, &tailTentacleSlots})
        for (uint32_t i = 0; i < kSlots; i++)
            if (slots->active[i] != 0 && slots->destroyed[i] == 0 && slots->threshold[i] > hitPoints)
                DestroyTentacle(slots == &tailTentacleSlots, i);
}

// These tentacles have no hit points of their own to lose, so this gives the boss a way to remove
// them whatever their threshold.
void SnakeBossArmament::DestroyIndestructibleTentacles(const SnakeBossPropertiesResource& record)
{
    for (bool tail : {false, true})
    {
        const SnakeBossMountSlots& slots = tail ? tailTentacleSlots : headTentacleSlots;
        const SnakeBossMounts& mounts = tail ? record.tailTentacles : record.headTentacles;
        for (uint32_t i = 0; i < kSlots; i++)
            if (mounts.used[i] == 1 && slots.indestructible[i] != 0)
                DestroyTentacle(tail, i);
    }
}

// The target interface's view of a tentacle slot: its tip and alive word
// while the slot holds a started tentacle.
const double* SnakeBossArmament::TentacleTipX(bool tail, uint32_t slot) const
{
    // The pointer leads into the member tentacle, so a holder sees the tip move without asking
    // again, for as long as this armament exists. It stays non-null after the tentacle is
    // destroyed, because the slot's active word is not cleared; the alive word tells the two
    // apart.
    const SnakeBossMountSlots& slots = tail ? tailTentacleSlots : headTentacleSlots;
    return slot < kSlots && slots.active[slot] != 0 ? &(tail ? tailTentacles : headTentacles)[slot].tipX : nullptr;
}

const double* SnakeBossArmament::TentacleTipY(bool tail, uint32_t slot) const
{
    const SnakeBossMountSlots& slots = tail ? tailTentacleSlots : headTentacleSlots;
    return slot < kSlots && slots.active[slot] != 0 ? &(tail ? tailTentacles : headTentacles)[slot].tipY : nullptr;
}

// Gives the address of the same word that UpdateMounts tests to notice a death, so a watcher sees
// the change directly.
const uint32_t* SnakeBossArmament::TentacleAliveWord(bool tail, uint32_t slot) const
{
    const SnakeBossMountSlots& slots = tail ? tailTentacleSlots : headTentacleSlots;
    if (slot >= kSlots || slots.active[slot] == 0)
        return nullptr;
    // The tentacle's alive word is a signed 32-bit word read as unsigned.
    return reinterpret_cast<const uint32_t*>(&(tail ? tailTentacles : headTentacles)[slot].active);
}

// A slot without a tentacle also yields 32, so the result does not show whether there is one.
double SnakeBossArmament::TentacleTipRadius(bool tail, uint32_t slot) const
{
    const SnakeBossMountSlots& slots = tail ? tailTentacleSlots : headTentacleSlots;
    if (slot >= kSlots || slots.active[slot] == 0)
        return 32.0;
    const Tentacle& tentacle = (tail ? tailTentacles : headTentacles)[slot];
    // The tentacle's own radius counts only when its tip is bound and the radius is positive; a
    // radius of 0 would otherwise leave the tip without any size.
    return tentacle.tipBound == 1 && tentacle.collisionRadius > 0.0f ? tentacle.collisionRadius : 32.0;
}

// For a body unit the number must be below kMaxUnits, as it indexes the turret array directly; for
// head and tail it is ignored.
void SnakeBossArmament::DrawMounts(const SnakeBossPropertiesResource& r, const ViewTransform& view, SnakeBossPart part,
                                   uint32_t unit, bool faded, float fadeFactor)
{
    Turret* turrets = part == SnakeBossPart::kHead   ? headTurrets
                      : part == SnakeBossPart::kTail ? tailTurrets
                                                     : unitTurrets[unit];
    const SnakeBossMounts& mounts = part == SnakeBossPart::kHead   ? r.headTurrets
                                    : part == SnakeBossPart::kTail ? r.tailTurrets
                                                                   : r.unitTurrets;
    for (uint32_t i = 0; i < kSlots; i++)
    {
        // Goes by the turret's own active word and not by the slot's destroyed flag, so what is
        // drawn depends on the turret's state.
        if (mounts.used[i] != 1 || turrets[i].active == 0)
            continue;
        if (faded)
            turrets[i].Draw(view, PlayFieldFade, fadeFactor);
        else
            turrets[i].Draw(view);
    }
    // Units carry no tentacles, and without this return the choices below would take the tail's
    // for them.
    if (part == SnakeBossPart::kUnit)
        return;
    const SnakeBossMounts& arms = part == SnakeBossPart::kHead ? r.headTentacles : r.tailTentacles;
    Tentacle* tentacles = part == SnakeBossPart::kHead ? headTentacles : tailTentacles;
    for (uint32_t i = 0; i < kSlots; i++)
    {
        if (arms.used[i] != 1 || tentacles[i].active == 0)
            continue;
        if (faded)
            tentacles[i].Draw(view, PlayFieldFade, fadeFactor);
        else
            tentacles[i].Draw(view);
    }
}

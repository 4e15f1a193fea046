// A snake boss's hit points, damage, smoke and death.
#include "SnakeBossDamage.h"

#include <algorithm>
#include <cmath>

#include "DistortionList.h"
#include "GoodyList.h"
#include "ParticleList.h"
#include "RandomNumber.h"
#include "SnakeBoss.h"
#include "WorldTables.h"

using namespace SnakeBossLayout;

// Shares a snake boss's hit points equally over its parts, takes hits off them and carries the
// boss from damaged through dying to destroyed. ShareHitPoints and StartSmokeList fill the pools
// and smoke list that the later calls read, so they come first. Hit picks a part or spreads the
// damage, the part methods subtract it and start smoke, and the boss's total is then summed anew
// from the parts. At zero, PreDestroy either sets a clock that RunDying follows or destroys the
// boss at once. Part health lives here; the total and the state live in the boss.
void SnakeBossDamage::ShareHitPoints(SnakeBoss& boss, uint32_t headReady, uint32_t unitReady, uint32_t tailReady)
{
    const SnakeBossPropertiesResource& r = boss.properties;
    const uint32_t unitCount = std::min(r.unitCount, kMaxUnits);
    // The ready flags are added as numbers, so each must be 0 or 1: a ready head, 10 ready units
    // and a ready tail give 12 parts.
    partCount = static_cast<uint16_t>(headReady + (unitReady != 0 ? unitCount : 0) + tailReady);
    const double drawn = boss.Uniform(r.hitPointsMin, r.hitPointsMax);
    boss.hitPoints = boss.maxHitPoints = static_cast<float>(WorldConversions::Of(boss.tables).Damage(drawn));
    // With no ready part the whole amount stands as the share, which avoids a division by zero.
    // Otherwise 1200 hit points over 12 parts give 100 each.
    hitPointsPerPart = partCount != 0 ? boss.hitPoints / partCount : boss.hitPoints;
    headHitPoints = headReady != 0 ? hitPointsPerPart : 0.0f;
    headAlive = headReady;
    tailHitPoints = tailReady != 0 ? hitPointsPerPart : 0.0f;
    tailAlive = tailReady;
    // The loop runs over the full array, not just the units in use, so entries past the unit count
    // are cleared to dead with no hit points.
    for (uint32_t k = 0; k < kMaxUnits; k++)
    {
        units[k].alive = k < unitCount ? 1 : 0;
        units[k].hitPoints = k < unitCount ? hitPointsPerPart : 0.0f;
    }

    // Damage-image thresholds, the stage with the most images first.
    static const float kStages[4][4] = {
        {0.5f, -1, -1, -1}, {2.0f / 3.0f, 1.0f / 3.0f, -1, -1}, {0.75f, 0.5f, 0.25f, -1}, {0.8f, 0.6f, 0.4f, 0.2f}};
    // All four thresholds start at -1, the mark of an unused slot, because the record may name no
    // damage image at all and the loop below would then write nothing.
    std::fill(std::begin(damageThresholds), std::end(damageThresholds), -1.0f);
    for (int stage = 3; stage >= 0; stage--)
        if (r.damageImages[stage] != 0)
        {
            // Fractions become hit points of the full total, and -1 is copied as it stands rather
            // than scaled. With 900 hit points, stage 1 gives 600, 300, -1, -1.
            for (int i = 0; i < 4; i++)
                damageThresholds[i] = kStages[stage][i] < 0 ? -1.0f : kStages[stage][i] * boss.maxHitPoints;
            break;
        }
    spreadDamage = r.spreadDamage;
    pulsePhase = 0;
}

// Packs the record's smoke particles to the front of the list and resets every part's smoke.
// StartSmoke draws an index below smokeCount, so the list must have no gaps: entries 7, none, 9,
// none become 7, 9 with a count of 2.
void SnakeBossDamage::StartSmokeList(const SnakeBossPropertiesResource& r, const WorldTables* tables)
{
    smokeCount = 0;
    for (uint32_t particle : r.smokeParticleIndex)
        if (particle != kNone)
            smokeParticles[smokeCount++] = particle;
    smokeAccumulator = 0;
    smokeRate = WorldConversions::Of(tables).Rate(r.smokeRate);
    headSmoking = tailSmoking = 0;
    headSmokeParticle = tailSmokeParticle = kNone;
    headSmokeX = headSmokeY = tailSmokeX = tailSmokeY = 0;
    const uint32_t unitCount = std::min(r.unitCount, kMaxUnits);
    for (uint32_t k = 0; k < unitCount; k++)
    {
        units[k].smoking = 0;
        units[k].smokeParticle = kNone;
        units[k].smokeX = units[k].smokeY = 0;
    }
}

// Lets every smoking part give off one puff whenever a full puff has built up in the accumulator.
// It depends on StartSmoke having chosen each part's particle and place.
void SnakeBossDamage::EmitSmoke(SnakeBoss& boss, double dt)
{
    const SnakeBossBody& body = boss.body;
    // Nothing builds up while the boss is unhurt, has no smoke particles or is over the carrier,
    // so no burst of saved-up smoke follows once the condition ends.
    if (!(boss.hitPoints < boss.maxHitPoints) || smokeCount == 0 ||
        boss.OverCarrier(body.boundingCentreX, body.boundingCentreY))
        return;
    // Time times rate gives puffs due, and the fraction carries over between calls. At a rate of
    // 10 and steps of 0.03 the sum goes 0.3, 0.6, 0.9, 1.2: the fourth call puffs and keeps 0.2.
    smokeAccumulator += dt * smokeRate;
    if (smokeAccumulator < 1.0)
        return;
    // The puff is paid for before the particle list is checked, so a boss without a list does not
    // pile up puffs.
    smokeAccumulator -= 1.0;
    if (boss.particleList == nullptr)
        return;
    const double speed = boss.motion.speed;
    auto puff = [&](uint32_t particle, double centreX, double centreY, double bearing, double x, double y) {
        double wx, wy;
        SnakeBossBody::ToWorld(centreX, centreY, bearing, x, y, &wx, &wy);
        // The stored place is turned back into the world with the part's present centre and
        // bearing, so the smoke follows the part. The velocity is the boss's speed along that
        // part's bearing: at bearing 0 it is (0, speed).
        boss.particleList->StartParticle(particle, wx, wy, bearing, speed * std::sin(bearing),
                                         speed * std::cos(bearing));
    };
    if (headSmoking != 0)
        puff(headSmokeParticle, body.headCentreX, body.headCentreY, body.headBearing, headSmokeX, headSmokeY);
    const uint32_t unitCount = std::min(boss.properties.unitCount, kMaxUnits);
    for (uint32_t k = 0; k < unitCount; k++)
        if (units[k].smoking != 0)
            puff(units[k].smokeParticle, body.units[k].centreX, body.units[k].centreY, body.units[k].bearing,
                 units[k].smokeX, units[k].smokeY);
    if (tailSmoking != 0)
        puff(tailSmokeParticle, body.tailCentreX, body.tailCentreY, body.tailBearing, tailSmokeX, tailSmokeY);
}

// Advances the phase that the drawing uses to darken the parts of a damage-spreading boss in
// waves. Other bosses keep a phase of 0.
void SnakeBossDamage::Pulse(double dt)
{
    constexpr double kTwoPi = 2.0 * 3.14159265358979323846;
    if (spreadDamage == 0)
        return;
    // Two full turns pass per unit of dt. Taking off one turn is enough to bring the phase back
    // below a full turn as long as dt is at most 0.5.
    pulsePhase += dt * 2.0 * kTwoPi;
    if (pulsePhase >= kTwoPi)
        pulsePhase -= kTwoPi;
}

// Makes a part smoke from the point where it was first hit. The outputs belong to whichever part
// the caller passes, so head, units and tail share this code.
void SnakeBossDamage::StartSmoke(SnakeBoss& boss, uint32_t* smoking, uint32_t* particle, double* smokeX,
                                 double* smokeY, double centreX, double centreY, double bearing, double x, double y)
{
    // A part that already smokes keeps its particle and place, so later hits do not move the
    // smoke. The test for an empty list also protects the modulo by smokeCount below.
    if (smokeCount == 0 || *smoking != 0)
        return;
    *smoking = 1;
    *particle = smokeParticles[static_cast<uint32_t>(smokeCount * boss.random->Unit()) % smokeCount];
    // The hit point, kept in the part's own frame.
    const double dx = x - centreX, dy = y - centreY;
    // This is the inverse of SnakeBossBody::ToWorld, which EmitSmoke applies later. With a bearing
    // of a quarter turn, a hit 10 units along +x from the centre becomes (0, 10), straight ahead
    // in the part's frame.
    const double c = std::cos(bearing), s = std::sin(bearing);
    *smokeX = c * dx - s * dy;
    *smokeY = s * dx + c * dy;
}

// Takes damage off the head, stopping at zero so that excess damage is lost rather than passed on
// to other parts. DamageUnit and DamageTail follow the same steps for their own parts.
void SnakeBossDamage::DamageHead(SnakeBoss& boss, double damage, double x, double y)
{
    headHitPoints = static_cast<float>(std::max(0.0, headHitPoints - damage));
    if (headHitPoints <= 0)
        headAlive = 0;
    // The turrets are told the hit points left after the subtraction, so this must come after it.
    boss.armament.FellTurrets(SnakeBossPart::kHead, 0, headHitPoints);
    const SnakeBossBody& body = boss.body;
    StartSmoke(boss, &headSmoking, &headSmokeParticle, &headSmokeX, &headSmokeY, body.headCentreX, body.headCentreY,
               body.headBearing, x, y);
}

// Applies damage to unit k, which must be an index into the unit array. Its health here and its
// place in the body share that index.
void SnakeBossDamage::DamageUnit(SnakeBoss& boss, uint32_t k, double damage, double x, double y)
{
    SnakeBossUnitHealth& unit = units[k];
    unit.hitPoints = static_cast<float>(std::max(0.0, unit.hitPoints - damage));
    if (unit.hitPoints <= 0)
        unit.alive = 0;
    boss.armament.FellTurrets(SnakeBossPart::kUnit, k, unit.hitPoints);
    const SnakeBossLink& link = boss.body.units[k];
    StartSmoke(boss, &unit.smoking, &unit.smokeParticle, &unit.smokeX, &unit.smokeY, link.centreX, link.centreY,
               link.bearing, x, y);
}

// Applies damage to the tail. A tail already at zero stays there, so a further hit changes neither
// its hit points nor the boss's total.
void SnakeBossDamage::DamageTail(SnakeBoss& boss, double damage, double x, double y)
{
    tailHitPoints = static_cast<float>(std::max(0.0, tailHitPoints - damage));
    if (tailHitPoints <= 0)
        tailAlive = 0;
    boss.armament.FellTurrets(SnakeBossPart::kTail, 0, tailHitPoints);
    const SnakeBossBody& body = boss.body;
    StartSmoke(boss, &tailSmoking, &tailSmokeParticle, &tailSmokeX, &tailSmokeY, body.tailCentreX, body.tailCentreY,
               body.tailBearing, x, y);
}

// Damages one part or all of them, then decides from the new total whether the boss lives. A
// return of true means that this hit started the death.
bool SnakeBossDamage::Hit(SnakeBoss& boss, double damage, double x, double y)
{
    const SnakeBossPropertiesResource& r = boss.properties;
    const SnakeBossBody& body = boss.body;
    // The nearest enabled circle of any part, dead parts included; on a tie
    // the later part in the order head, units, tail.
    SnakeBossPart part = SnakeBossPart::kNone;
    uint32_t partUnit = 0;
    // Distances are compared squared, so the limit of 1e12 stands for one million map units. The
    // circle calls write cx and cy, which consider then reads, so it may run only after a call
    // that returned true.
    double best = 1e12, cx, cy;
    auto consider = [&](SnakeBossPart candidate, uint32_t unit) {
        const double d = (x - cx) * (x - cx) + (y - cy) * (y - cy);
        // Only the distance to the centre counts, not the circle's radius: a hit 5 from a small
        // circle and 6 from a large one goes to the small one.
        if (d <= best)
        {
            best = d;
            part = candidate;
            partUnit = unit;
        }
    };
    for (uint32_t i = 0; i < SnakeBossBody::CircleCount(r.headCircles); i++)
        if (body.HeadCircle(r, i, &cx, &cy))
            consider(SnakeBossPart::kHead, 0);
    const uint32_t unitCount = std::min(r.unitCount, kMaxUnits);
    for (uint32_t k = 0; k < unitCount; k++)
        for (uint32_t i = 0; i < SnakeBossBody::CircleCount(r.unitCircles); i++)
            if (body.UnitCircle(r, k, i, &cx, &cy))
                consider(SnakeBossPart::kUnit, k);
    for (uint32_t i = 0; i < SnakeBossBody::CircleCount(r.tailCircles); i++)
        if (body.TailCircle(r, i, &cx, &cy))
            consider(SnakeBossPart::kTail, 0);

    if (spreadDamage != 0)
    {
        // Each part takes an equal share: 60 damage over 12 parts is 5 each. The search above has
        // no say in this case.
        const double share = partCount != 0 ? damage / partCount : damage;
        DamageHead(boss, share, x, y);
        for (uint32_t k = 0; k < unitCount; k++)
            DamageUnit(boss, k, share, x, y);
        DamageTail(boss, share, x, y);
    }
    else if (part == SnakeBossPart::kHead)
        DamageHead(boss, damage, x, y);
    else if (part == SnakeBossPart::kUnit)
        DamageUnit(boss, partUnit, damage, x, y);
    else if (part == SnakeBossPart::kTail)
        DamageTail(boss, damage, x, y);

    // The total is summed afresh from the parts instead of having the damage subtracted, because
    // damage beyond what a part had left was dropped. A part with 30 left that takes 50 lowers the
    // total by 30.
    float total = headHitPoints + tailHitPoints;
    for (uint32_t k = 0; k < unitCount; k++)
        total += units[k].hitPoints;
    boss.hitPoints = total;
    // If no part was found in range, nothing was subtracted, yet a boss with hit points left still
    // turns damaged and shows the impact.
    if (boss.hitPoints > 0)
    {
        boss.state = SnakeBoss::kDamaged;
        StartImpactExplosion(boss, x, y);
        boss.armament.FellTentacles(boss.hitPoints);
        return false;
    }
    boss.PreDestroy();
    return true;
}

void SnakeBossDamage::StartImpactExplosion(SnakeBoss& boss, double x, double y)
{
    // The explosion gets the unit image and the head's bearing whichever part was hit, and it does
    // not move.
    boss.Explode(boss.properties.impactExplosion, boss.images.unitImage, x, y, boss.body.headBearing, 0.0, 0.0);
    boss.PlaySoundAt(boss.properties.impactSound, x, y);
}

// Starts the death. The dying state and zero hit points are set before the explosions and before a
// possible Destroy, which replaces the state with destroyed.
void SnakeBossDamage::PreDestroy(SnakeBoss& boss)
{
    boss.state = SnakeBoss::kDying;
    boss.hitPoints = 0;
    boss.StartInitialDeathExplosion();
    const SnakeBossPropertiesResource& r = boss.properties;
    // One final explosion in use on any kind of part is enough for a timed sequence.
    if (r.headFinalExplosion.used == 1 || r.unitFinalExplosion.used == 1 || r.tailFinalExplosion.used == 1)
    {
        const double now = boss.Now();
        dyingStart = now;
        dyingProgress = 0;
        dyingEnd = now + r.dyingDuration;
        // The first round of explosions comes 0.1 to 0.3 after the start. A death begun at 10 with
        // a duration of 3 runs until 13, with its first round between 10.1 and 10.3.
        nextExplosionTime = now + 0.1 + boss.Uniform(0, 0.2);
        if (boss.distortionList != nullptr)
            boss.distortionList->StartDistortion(static_cast<DistortionList::DistortionListType>(r.dyingDistortion),
                                                 boss.body.headCentreX, boss.body.headCentreY, false);
    }
    else
        boss.Destroy();
    boss.UpdatePilotInteraction();
}

void SnakeBossDamage::StartInitialDeathExplosion(SnakeBoss& boss)
{
    const SnakeBossPropertiesResource& r = boss.properties;
    const SnakeBossBody& body = boss.body;
    const SnakeBossImages& images = boss.images;
    boss.Explode(r.headInitialExplosion, images.headImage, body.headCentreX, body.headCentreY, body.headBearing, 0, 0);
    // Units explode here only when their circles carry no explosion points, while the head and
    // tail do so in either case.
    if (body.unitNoExplosionPoint != 0)
        for (uint32_t k = 0; k < std::min(r.unitCount, kMaxUnits); k++)
            boss.Explode(r.unitInitialExplosion, images.unitImage, body.units[k].centreX, body.units[k].centreY,
                         body.units[k].bearing, 0, 0);
    boss.Explode(r.tailInitialExplosion, images.tailImage, body.tailCentreX, body.tailCentreY, body.tailBearing, 0, 0);
    boss.PlaySoundNow(r.deathStartSound);
}

// Moves a dying boss along its clock and destroys it when time is up. Outside the dying state it
// does nothing, so it may be called at any time.
void SnakeBossDamage::RunDying(SnakeBoss& boss, double now)
{
    if (boss.state != SnakeBoss::kDying)
        return;
    const SnakeBossPropertiesResource& r = boss.properties;
    if (now <= dyingEnd)
    {
        // A dying sequence of no length is over at once.
        const double duration = r.dyingDuration;
        // Progress drives the red tint in the drawing. With a start of 10 and a duration of 4, a
        // time of 11 gives 0.25; the clamp holds it within 0 to 1.
        dyingProgress = duration > 0 ? std::clamp((now - dyingStart) / duration, 0.0, 1.0) : 1.0;
        if (now > nextExplosionTime)
        {
            // The next round is timed from now, not from the missed time, so a long step causes
            // one round and no catching up.
            nextExplosionTime = now + 0.1 + boss.Uniform(0, 0.2);
            ExplodeAtRandomCircle(boss, r.headDestructionExplosion, boss.images.headImage, SnakeBossPart::kHead, 0);
            const uint32_t unitCount = std::min(r.unitCount, kMaxUnits);
            for (uint32_t k = 0; k < unitCount; k++)
                ExplodeAtRandomCircle(boss, r.unitDestructionExplosion, boss.images.unitImage, SnakeBossPart::kUnit,
                                      k);
            ExplodeAtRandomCircle(boss, r.tailDestructionExplosion, boss.images.tailImage, SnakeBossPart::kTail, 0);
        }
    }
    // The second test ends a sequence of no length on the very call that set its progress to 1,
    // without waiting for a later time.
    if (now > dyingEnd || r.dyingDuration <= 0)
        boss.Destroy();
}

// Sets off an explosion on one randomly chosen circle of a part, or at the part's centre. The unit
// index is read only when the part is neither head nor tail.
void SnakeBossDamage::ExplodeAtRandomCircle(SnakeBoss& boss, const SnakeBossReference& explosion, SpriteImage* image,
                                            SnakeBossPart part, uint32_t unit)
{
    if (explosion.used != 1)
        return;
    const SnakeBossPropertiesResource& r = boss.properties;
    const SnakeBossBody& body = boss.body;
    double centreX, centreY, bearing;
    uint32_t count;
    if (part == SnakeBossPart::kHead)
    {
        centreX = body.headCentreX, centreY = body.headCentreY, bearing = body.headBearing;
        count = SnakeBossBody::CircleCount(r.headCircles);
    }
    else if (part == SnakeBossPart::kTail)
    {
        centreX = body.tailCentreX, centreY = body.tailCentreY, bearing = body.tailBearing;
        count = SnakeBossBody::CircleCount(r.tailCircles);
    }
    else
    {
        centreX = body.units[unit].centreX, centreY = body.units[unit].centreY, bearing = body.units[unit].bearing;
        count = SnakeBossBody::CircleCount(r.unitCircles);
    }
    // The centre is the starting value, so a part without circles still has a place to explode.
    double x = centreX, y = centreY;
    if (count != 0)
    {
        // A circle that is switched off gives no place: the part's centre stands in.
        const uint32_t circle = std::min(count - 1, static_cast<uint32_t>(count * boss.random->Unit()));
        const bool found = part == SnakeBossPart::kHead   ? body.HeadCircle(r, circle, &x, &y)
                           : part == SnakeBossPart::kTail ? body.TailCircle(r, circle, &x, &y)
                                                          : body.UnitCircle(r, unit, circle, &x, &y);
        // Both coordinates are set again, so the place does not depend on what the failed lookup
        // left in them.
        if (!found)
            x = centreX, y = centreY;
    }
    boss.Explode(explosion, image, x, y, bearing, 0, 0);
}

// Ends the boss: the last explosions, its remaining tentacles, the goodies and a distortion at the
// head. The state is set first, so the calls that follow already see a destroyed boss.
void SnakeBossDamage::Destroy(SnakeBoss& boss)
{
    boss.hitPoints = 0;
    boss.state = SnakeBoss::kDestroyed;
    boss.StartFinalDeathExplosion();
    // Tentacles that cannot be shot down go with the boss.
    const SnakeBossPropertiesResource& r = boss.properties;
    boss.armament.DestroyIndestructibleTentacles(r);
    if (r.goodiesEnabled == 1 && boss.goodyList != nullptr)
        for (uint32_t i = 0; i < kSlots; i++)
        {
            if (r.goodyUsed[i] != 1)
                continue;
            // The range is counted in 64 bits: a maximum of 0xFFFFFFFF with a
            // minimum of 0 must not wrap to an empty range and divide by zero.
            const uint64_t range = uint64_t(r.goodyCountMax[i]) - r.goodyCountMin[i] + 1;
            // Both ends of the range can be drawn. A minimum of 2 and maximum of 5 give a range of
            // 4; a draw of 0.6 makes 2.4, cut to 2, so 4 goodies. The modulo keeps a draw of
            // exactly 1 inside the range.
            const uint64_t n = r.goodyCountMin[i] + static_cast<uint64_t>(range * boss.random->Unit()) % range;
            for (uint64_t g = 0; g < n; g++)
                if (!boss.goodyList->StartGoody(r.goodyIndex[i], boss.body.frontX, boss.body.frontY, 32.0, false,
                                                nullptr))
                    break; // the pool is full: the rest would not start either
        }
    boss.UpdatePilotInteraction();
    if (boss.distortionList != nullptr)
        boss.distortionList->StartDistortion(static_cast<DistortionList::DistortionListType>(r.destructionDistortion),
                                             boss.body.headCentreX, boss.body.headCentreY, false);
}

// Sets off the destruction explosions of every part first, then one final explosion at each part's
// centre, and last the sound.
void SnakeBossDamage::StartFinalDeathExplosion(SnakeBoss& boss)
{
    const SnakeBossPropertiesResource& r = boss.properties;
    const SnakeBossBody& body = boss.body;
    const SnakeBossImages& images = boss.images;
    const double speed = boss.motion.speed;
    // Shared by head, units and tail. The slot count is passed in because the head's circle arrays
    // have their own length.
    auto destruction = [&](const SnakeBossReference& explosion, SpriteImage* image, uint32_t noExplosionPoint,
                           double centreX, double centreY, double bearing, const uint32_t* explosionPoint,
                           const float* cx, const float* cy, uint32_t slots) {
        if (explosion.used != 1)
            return;
        // A part without explosion points gets one still explosion at its centre. Otherwise each
        // marked circle gets its own, which keeps moving at the boss's speed along the part's
        // bearing.
        if (noExplosionPoint != 0)
        {
            boss.Explode(explosion, image, centreX, centreY, bearing, 0, 0);
            return;
        }
        for (uint32_t i = 0; i < slots; i++)
            if (explosionPoint[i] != 0)
            {
                double x, y;
                SnakeBossBody::ToWorld(centreX, centreY, bearing, cx[i], cy[i], &x, &y);
                boss.Explode(explosion, image, x, y, bearing, speed * std::sin(bearing), speed * std::cos(bearing));
            }
    };
    destruction(r.headDestructionExplosion, images.headImage, body.headNoExplosionPoint, body.headCentreX,
                body.headCentreY, body.headBearing, r.headCircles.explosionPoint, r.headCircles.x, r.headCircles.y,
                kHeadCircles);
    const uint32_t unitCount = std::min(r.unitCount, kMaxUnits);
    for (uint32_t k = 0; k < unitCount; k++)
        destruction(r.unitDestructionExplosion, images.unitImage, body.unitNoExplosionPoint, body.units[k].centreX,
                    body.units[k].centreY, body.units[k].bearing, r.unitCircles.explosionPoint, r.unitCircles.x,
                    r.unitCircles.y, kPartCircles);
    destruction(r.tailDestructionExplosion, images.tailImage, body.tailNoExplosionPoint, body.tailCentreX,
                body.tailCentreY, body.tailBearing, r.tailCircles.explosionPoint, r.tailCircles.x, r.tailCircles.y,
                kPartCircles);
    boss.Explode(r.headFinalExplosion, images.headImage, body.headCentreX, body.headCentreY, body.headBearing, 0, 0);
    for (uint32_t k = 0; k < unitCount; k++)
        boss.Explode(r.unitFinalExplosion, images.unitImage, body.units[k].centreX, body.units[k].centreY,
                     body.units[k].bearing, 0, 0);
    boss.Explode(r.tailFinalExplosion, images.tailImage, body.tailCentreX, body.tailCentreY, body.tailBearing, 0, 0);
    boss.PlaySoundNow(r.finalDeathSound);
}

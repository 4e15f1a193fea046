// How an air boss takes damage and dies: hits that cost it the turrets whose
// loss thresholds they pass and leave damage spots that smoke, the impact
// and death explosions, the dying phase and the destruction that drops its
// goodies.
#include "BossDamage.h"

#include "Boss.h"
#include "DistortionList.h"
#include "EffectPools.h"
#include "ExplosionManager.h"
#include "GoodyList.h"
#include "ParticleList.h"
#include "PlayerAircraft.h"
#include "PlayerAircraftList.h"
#include "RandomNumber.h"
#include "SoundEffects.h"

// World positions are refreshed on every call, but particles start only when the carry reaches 1,
// and then one from each spot, so spotRate counts rounds and not single particles. At rate 4 and
// frames of 0.1 seconds the third call fires a round and keeps 0.2.
void BossDamage::EmitFromSpots(Boss& boss, double dt)
{
    for (uint32_t i = 0; i < spotCount; i++)
        boss.FramePoint(spotX[i], spotY[i], &spotWorldX[i], &spotWorldY[i]);
    spotCarry += static_cast<float>(dt * spotRate);
    if (spotCarry < 1.0f)
        return;
    if (boss.particleList != nullptr)
        for (uint32_t i = 0; i < spotCount; i++)
            boss.particleList->StartParticle(spotKinds[spotKind[i]], spotWorldX[i], spotWorldY[i], boss.heading,
                                             boss.velocityX, boss.velocityY);
    spotCarry -= 1.0f;
}

void BossDamage::UpdateDying(Boss& boss, double now)
{
    if (now > dyingEnd)
    {
        Destroy(boss);
        return;
    }
    const double time = boss.properties.dyingTime;
    // A dying time of zero counts as complete, which avoids dividing by it. Two seconds into a
    // dying time of 8 the progress is 0.25.
    dyingProgress = time > 0 ? (now - dyingStart) / time : 1.0;
    if (now <= nextDyingExplosion)
        return;
    nextDyingExplosion = now + 0.1 + Uniform(*boss.random, 0.0, 0.2);
    double bx = boss.x, by = boss.y;
    if (boss.properties.circleCount != 0)
    {
        const uint32_t circle =
            static_cast<uint32_t>(Uniform(*boss.random, 0.0, static_cast<double>(boss.properties.circleCount)));
        // When the drawn circle is switched off or out of range, the call leaves bx and by at the
        // boss's centre.
        boss.GetCollisionCircleInformation(circle, &bx, &by, nullptr);
    }
    boss.Explode(boss.properties.deathExplosionIndex, bx, by);
}

// Only a boss in kAlive or kHit takes damage, so one that is already dying cannot be killed a
// second time.
bool BossDamage::DamageBoss(Boss& boss, double damage, double atX, double atY)
{
    if (!boss.CanBeHit())
        return false;
    boss.hitPoints -= static_cast<float>(damage);
    // The comparison is strict: a turret with threshold 300 survives at exactly 300 and goes at
    // 299. One heavy hit can pass several thresholds and cost several turrets.
    for (uint32_t slot = 0; slot < Boss::kTurretSlots; slot++)
        if (boss.mounts.turretStarted[slot] == 1 && boss.mounts.turretDestroyed[slot] == 0 &&
            boss.mounts.turretLossThreshold[slot] > boss.hitPoints)
        {
            boss.mounts.DestroyTurret(slot);
            boss.mounts.turretDestroyed[slot] = 1;
        }
    if (boss.hitPoints <= 0)
    {
        PreDestroy(boss);
        if (boss.properties.destructionSound.flag == 1 && boss.properties.destructionSound.index != Boss::kNone &&
            boss.properties.radio[3].index == Boss::kNone)
            boss.PlaySound(boss.properties.destructionSound.index);
        boss.alive = false;
        return true;
    }
    boss.state = Boss::kHit;
    StartImpactExplosion(boss, atX, atY);
    const double now = boss.Now();
    if (spotsEnabled == 1 && now > nextSpotTime)
    {
        if (spotCount < spotMaximum)
        {
            // The hit point in the boss frame: turned back by the heading.
            const double dx = atX - boss.x, dy = atY - boss.y;
            // This is the inverse of FramePoint, so the spot keeps its place on the boss as it
            // turns. With sine 1 and cosine 0, a hit at dx 10, dy 0 is stored as (0, 10), which
            // FramePoint brings back to (x + 10, y).
            spotX[spotCount] = dx * boss.headingCos - dy * boss.headingSin;
            spotY[spotCount] = dx * boss.headingSin + dy * boss.headingCos;
            uint32_t kind = static_cast<uint32_t>(Uniform(*boss.random, 0.0, static_cast<double>(spotKindCount)));
            // Covers a draw equal to the upper bound. spotsEnabled requires at least one kind, so
            // the subtraction cannot wrap.
            spotKind[spotCount] = kind < spotKindCount ? kind : spotKindCount - 1;
            spotCount++;
        }
        // The wait restarts even when the spot list is full.
        nextSpotTime = now + 1.0;
    }
    return false;
}

void BossDamage::StartImpactExplosion(Boss& boss, double atX, double atY)
{
    // This flag governs the impact sound as well as the explosion.
    if (boss.properties.impactExplosionFlag == 0)
        return;
    boss.Explode(boss.properties.impactExplosionIndex, atX, atY);
    if (boss.properties.impactSound.flag != 0 && boss.soundEffects != nullptr)
        boss.soundEffects->PlayLocalizedSound(boss.properties.impactSound.index, atX, atY, soundEffectsPriorityHigh,
                                              nullptr, 0.0, nullptr, false);
}

void BossDamage::StartImpactExplosion(Boss& boss)
{
    StartImpactExplosion(boss, boss.x, boss.y);
}

void BossDamage::StartInitialDeathExplosion(Boss& boss)
{
    if (boss.properties.preDeathExplosion.flag == 1)
        boss.Explode(boss.properties.preDeathExplosion.index, boss.x, boss.y);
    if (boss.properties.deathSound.flag != 0)
        boss.PlaySound(boss.properties.deathSound.index);
}

// With a dying sequence this only sets the timetable, and UpdateDying calls Destroy once the clock
// passes dyingEnd. Without one the boss is destroyed within this call.
void BossDamage::PreDestroy(Boss& boss)
{
    boss.state = Boss::kDying;
    boss.hitPoints = 0;
    boss.targetable = 0;
    StartInitialDeathExplosion(boss);
    if (boss.properties.dyingSequenceFlag == 1)
    {
        const double now = boss.Now();
        dyingStart = now;
        dyingProgress = 0;
        dyingEnd = now + boss.properties.dyingTime;
        nextDyingExplosion = now + 0.1 + Uniform(*boss.random, 0.0, 0.2);
        boss.StartDistortionAt(boss.properties.dyingDistortion, false);
    }
    else
        Destroy(boss);
    // Comes after the state change, so the radio part already finds the boss in kDying or
    // kDestroyed.
    boss.radio.UpdatePilotInteraction(boss);
}

void BossDamage::Destroy(Boss& boss)
{
    // Leaving kDying keeps UpdateDying from running the destruction again; the next Update moves
    // the boss on to kInactive.
    boss.state = Boss::kDestroyed;
    StartFinalDeathExplosion(boss);
    const BossPropertiesResource& p = boss.properties;
    if (p.goodyFlag == 1 && boss.goodyList != nullptr)
        for (uint32_t i = 0; i < BossLayout::kGoodies; i++)
        {
            if (p.goodySlotFlag[i] != 1)
                continue;
            const uint32_t low = p.goodyMinimumCount[i], high = p.goodyMaximumCount[i];
            // The added 1.0 makes the maximum reachable, since the cast drops the fraction: for 2
            // to 4 the draw runs from 0 to 3 and gives 2, 3 or 4. The maximum must not be below
            // the minimum, as the unsigned difference would wrap.
            const uint32_t count =
                low + static_cast<uint32_t>(Uniform(*boss.random, 0.0, static_cast<double>(high - low) + 1.0));
            // A full pool (or a goody that cannot start) ends the drop of the slot.
            for (uint32_t n = 0; n < count; n++)
                if (!boss.goodyList->StartGoody(p.goodyIndex[i], boss.x, boss.y, 32.0, true, nullptr))
                    break;
        }
    boss.StartDistortionAt(p.destructionDistortion, false);
}

void BossDamage::StartFinalDeathExplosion(Boss& boss)
{
    const BossPropertiesResource& p = boss.properties;
    if (p.deathExplosionFlag == 1)
    {
        if (boss.explodeAtCentre == 1)
            boss.Explode(p.deathExplosionIndex, boss.x, boss.y);
        else
            for (uint32_t i = 0; i < BossLayout::kCircles; i++)
                if (p.circleDeathFlag[i] == 1)
                {
                    double cx = 0, cy = 0;
                    boss.FramePoint(p.circleX[i], p.circleY[i], &cx, &cy);
                    boss.Explode(p.deathExplosionIndex, cx, cy);
                }
    }
    // A record with a dying sequence adds this explosion at the centre, whatever the death
    // explosion flag says.
    if (p.dyingSequenceFlag == 1)
        boss.Explode(p.secondDeathExplosionIndex, boss.x, boss.y);
    if (p.finalSound.flag == 1)
        boss.PlaySound(p.finalSound.index);
}

// Puts the boss just inside its last damage stage: thresholds 300, 200 and 100 give 99.99 hit
// points. Unlike DamageBoss it removes no turrets and leaves no damage spot.
void BossDamage::Damage(Boss& boss)
{
    boss.state = Boss::kHit;
    // Just below the lowest threshold there is (none: -1).
    float lowest = -1;
    for (float threshold : boss.damageThreshold)
        if (threshold >= 0 && (lowest < 0 || threshold < lowest))
            lowest = threshold;
    boss.hitPoints = lowest - 0.01f;
    StartImpactExplosion(boss);
}

// How a ground boss takes damage and dies: hits that cost it turrets and
// tentacles, its impact and death explosions, the dying phase (with the theft
// of the player's aircraft where its record asks for it) and, at the end,
// its wrecks, goodies, released bosses and the kill it counts.
#include "GroundBossDestruction.h"

#include <algorithm>

#include "DistortionList.h"
#include "GoodyList.h"
#include "GroundBoss.h"
#include "GroundBossList.h"
#include "HudItems.h"
#include "PlayerAircraft.h"
#include "PlayerAircraftList.h"
#include "RandomNumber.h"
#include "SoundEffects.h"

using namespace GroundBossLayout;

namespace {

constexpr double kPi = 3.14159265358979323846;
constexpr double kGoodyHeight = 32.0;

} // namespace

// False covers both a hit that was refused and one the boss survived. A shielded boss takes no
// damage at all, and a dying one cannot be killed a second time because its state is no longer
// accepted.
bool GroundBossDestruction::DamageGroundBoss(GroundBoss& boss, double damage, double hitX, double hitY)
{
    if (!boss.objectActive || (boss.state != GroundBoss::kAlive && boss.state != GroundBoss::kHit) ||
        boss.shielded != 0)
        return false;
    boss.hitPoints -= damage;
    // A part goes once the hit points fall strictly below its threshold. With a threshold of 400,
    // a hit of 60 on 450 points leaves 390 and costs the turret, while a hit of 50 leaves 400 and
    // spares it. One heavy hit can take several parts, and the killing hit strips parts too, since
    // this runs before the test for zero.
    for (uint32_t i = 0; i < GroundBossMounts::kSlots; i++)
        if (boss.turret[i].present == 1 && boss.turret[i].destroyed == 0 &&
            boss.turret[i].lossThreshold > boss.hitPoints)
        {
            boss.mounts.DestroyTurret(i);
            boss.turret[i].destroyed = 1;
        }
    for (uint32_t i = 0; i < GroundBossMounts::kSlots; i++)
        if (boss.tentacle[i].present == 1 && boss.tentacle[i].destroyed == 0 &&
            boss.tentacle[i].lossThreshold > boss.hitPoints)
        {
            boss.mounts.DestroyTentacle(i);
            boss.tentacle[i].destroyed = 1;
        }
    if (boss.hitPoints <= 0.0)
    {
        // The killing hit returns here, so it plays no impact explosion and does not put the state
        // back to kHit.
        PreDestroy(boss);
        return true;
    }
    boss.state = GroundBoss::kHit;
    StartImpactExplosion(boss, hitX, hitY);
    return false;
}

// The explosion's flag gates the sound as well: a record without an impact explosion is silent on
// impact even if it names a sound.
void GroundBossDestruction::StartImpactExplosion(GroundBoss& boss, double atX, double atY)
{
    if (boss.properties.impactExplosion.used == 0)
        return;
    boss.Explode(boss.properties.impactExplosion.index, atX, atY);
    boss.PlayAt(boss.properties.impactSound.used, boss.properties.impactSound.index, atX, atY);
}

void GroundBossDestruction::StartImpactExplosion(GroundBoss& boss)
{
    StartImpactExplosion(boss, boss.x, boss.y);
}

// Sets the points directly, 0.01 under the fourth smoke threshold: a threshold of 100 gives 99.99.
// The shield is not asked and no part is lost here; parts whose thresholds were passed go with the
// next hit that DamageGroundBoss accepts.
void GroundBossDestruction::Damage(GroundBoss& boss)
{
    boss.state = GroundBoss::kHit;
    boss.hitPoints = boss.smokeThreshold[3] - 0.01;
    StartImpactExplosion(boss);
}

void GroundBossDestruction::StartInitialDeathExplosion(GroundBoss& boss)
{
    if (boss.properties.initialExplosion.used == 1)
        boss.Explode(boss.properties.initialExplosion.index, boss.x, boss.y);
    if (boss.properties.deathStartSound.used != 0 && boss.soundEffects != nullptr)
        boss.soundEffects->PlaySound(boss.properties.deathStartSound.index, soundEffectsPriorityHigh, nullptr, 0.0,
                                     nullptr, false);
}

// The record's final explosion decides the course: with one, the boss spends dyingDuration in
// kDying and DyingStep finishes it; without one, Destroy runs at once. The state changes first, so
// further hits are refused from here on. The targetable flag is cleared by hand because Update
// would only recompute it in the next step.
void GroundBossDestruction::PreDestroy(GroundBoss& boss)
{
    const GroundBossPropertiesResource& r = boss.properties;
    boss.hitPoints = 0.0;
    boss.state = GroundBoss::kDying;
    boss.targetable = 0;
    StartInitialDeathExplosion(boss);
    if (r.finalExplosion.used == 1)
    {
        const double now = boss.Now();
        if (r.stealsAircraft == 1)
        {
            double wait = 0.0;
            PlayerAircraft* aircraft =
                boss.playerAircraftList != nullptr ? boss.playerAircraftList->controlledAircraft : nullptr;
            if (aircraft != nullptr)
                aircraft->StealAircraft(boss.x, boss.y, r.dyingDuration);
            if (r.stealSound.used == 1 && r.stealSound.index != GroundBoss::kNone && boss.soundEffects != nullptr)
                boss.soundEffects->PlaySound(r.stealSound.index, soundEffectsPriorityHigh, nullptr, 0.0, nullptr,
                                             false);
            if (boss.radio.HudAccepts(boss) && r.messageSteal.used == 1 && r.messageSteal.index != GroundBoss::kNone)
                boss.hudItems->StartEnemyEntry(r.pilotType, r.messageSteal.index, &wait, 1.0, nullptr, true);
            // The next radio message is pushed back behind the steal message. At time 100, with a
            // wait of 3 and a drawn interval of 5, it is due at 108; when no steal message was
            // started the wait stays 0 and it is due at 105.
            boss.radio.nextMessageTime = now + wait + Uniform(*boss.random, r.messageIntervalMin, r.messageIntervalMax);
        }
        dyingStart = now;
        dyingEnd = now + r.dyingDuration;
        dyingProgress = 0.0;
        // The first small explosion follows 0.1 to 0.3 after the start, for a draw between 0 and
        // 1. DyingStep draws the later gaps the same way.
        nextDyingExplosion = now + 0.1 + 0.2 * boss.random->Unit();
        if (boss.distortionList != nullptr)
            boss.distortionList->StartDistortion(static_cast<int32_t>(r.dyingDistortion), boss.x, boss.y, true);
    }
    else
        Destroy(boss);
    boss.radio.UpdatePilotInteraction(boss);
}

// Goes off either once at the centre or at each circle marked as an explosion point. The circle
// offsets are turned by the hull's sine and cosine from the latest Update, so the blasts sit on
// the hull as it was last drawn up. The final explosion comes on top of these.
void GroundBossDestruction::StartFinalDeathExplosion(GroundBoss& boss)
{
    const GroundBossPropertiesResource& r = boss.properties;
    if (r.destructionExplosion.used == 1)
    {
        if (boss.explodeAtCentre == 1)
            boss.Explode(r.destructionExplosion.index, boss.x, boss.y);
        else
            for (uint32_t k = 0; k < kCircles; k++)
                if (r.circleExplosionPoint[k] == 1)
                {
                    double cx = 0, cy = 0;
                    GroundBoss::Place(boss.x, boss.y, boss.hullSin, boss.hullCos, r.circleX[k], r.circleY[k], &cx, &cy);
                    boss.Explode(r.destructionExplosion.index, cx, cy);
                }
    }
    if (r.finalExplosion.used == 1)
        boss.Explode(r.finalExplosion.index, boss.x, boss.y);
    if (r.finalDeathSound.used != 0 && boss.soundEffects != nullptr)
        boss.soundEffects->PlaySound(r.finalDeathSound.index, soundEffectsPriorityHigh, nullptr, 0.0, nullptr, false);
}

// The end of the boss, reached from PreDestroy directly or from DyingStep when the time is up. The
// state is set first, and from the next step Update only animates the wrecks.
void GroundBossDestruction::Destroy(GroundBoss& boss)
{
    const GroundBossPropertiesResource& r = boss.properties;
    boss.state = GroundBoss::kDestroyed;
    boss.hitPoints = 0.0;
    StartFinalDeathExplosion(boss);
    // Shielding tentacles normally have to be gone before the boss can be hurt, so those that may
    // still be standing are the ones that do not shield.
    for (uint32_t i = 0; i < GroundBossMounts::kSlots; i++)
        if (r.tentacleUsed[i] == 1 && boss.tentacleDoesNotShield[i] == 1)
            boss.mounts.DestroyTentacle(i);
    // The wrecks take over the last pose, the top with its own position and heading. Nothing moves
    // them afterwards, so this must happen before the boss is given up.
    boss.hullWreck.x = boss.x;
    boss.hullWreck.y = boss.y;
    boss.hullWreck.angle = boss.hullHeading;
    boss.topWreck.x = boss.topX;
    boss.topWreck.y = boss.topY;
    boss.topWreck.angle = boss.topHeading;
    if (r.goodiesEnabled == 1 && boss.goodyList != nullptr)
        for (uint32_t i = 0; i < kGoodySlots; i++)
        {
            if (r.goodyUsed[i] != 1)
                continue;
            // The spread of counts in 16-bit arithmetic, as the count is drawn.
            const uint32_t spread = (r.goodyCountMax[i] - r.goodyCountMin[i] + 1) & 0xFFFF;
            uint32_t extra = 0;
            // With a minimum of 2 and a maximum of 5 the spread is 4; a draw of 0.6 gives 2.4, cut
            // to 2, so 4 goodies. The modulo keeps a draw of exactly 1 in range, and the test for
            // zero avoids dividing by zero when the maximum is one below the minimum, leaving just
            // the minimum.
            if (spread != 0)
                extra = static_cast<uint32_t>(boss.random->Unit() * spread) % spread;
            const uint32_t count = r.goodyCountMin[i] + extra;
            for (uint32_t n = 0; n < count; n++)
                if (!boss.goodyList->StartGoody(r.goodyIndex[i], boss.x, boss.y, kGoodyHeight, true, nullptr))
                    break; // the pool is full: the rest would not start either
        }
    // Each named boss starts at this boss's position with a random heading over the full circle.
    // The results are ignored, so a pool with no room simply releases fewer.
    if (boss.releases != nullptr)
    {
        if (r.releaseBossesEnabled == 1 && boss.releases->airBosses != nullptr)
            for (uint32_t index : r.releaseBossIndex)
                if (index != GroundBoss::kNone)
                    StartReleasedAirBoss(*boss.releases->airBosses, index, boss.x, boss.y,
                                         boss.random->Unit() * 2.0 * kPi);
        if (r.releaseSnakeBossesEnabled == 1 && boss.releases->snakeBosses != nullptr)
            for (uint32_t index : r.releaseSnakeBossIndex)
                if (index != GroundBoss::kNone)
                    StartReleasedSnakeBoss(*boss.releases->snakeBosses, index, boss.x, boss.y,
                                           boss.random->Unit() * 2.0 * kPi);
        if (r.countsAsBossKill == 1 && boss.releases->countDestruction != nullptr)
            boss.releases->countDestruction(boss.releases->countContext, r.bossKillCredit);
    }
    boss.radio.UpdatePilotInteraction(boss);
    if (boss.distortionList != nullptr)
        boss.distortionList->StartDistortion(static_cast<int32_t>(r.destructionDistortion), boss.x, boss.y, true);
}

void GroundBossDestruction::DyingStep(GroundBoss& boss, double now)
{
    const GroundBossPropertiesResource& r = boss.properties;
    if (now <= dyingEnd)
    {
        // Progress runs from 0 to 1: a phase from 100 to 104 stands at 0.25 at time 101. A phase
        // of no length reads 1 instead of dividing by zero.
        dyingProgress = dyingEnd > dyingStart ? (now - dyingStart) / (dyingEnd - dyingStart) : 1.0;
        if (now > nextDyingExplosion)
        {
            nextDyingExplosion = now + 0.1 + 0.2 * boss.random->Unit();
            double px = boss.x, py = boss.y;
            // The record's count is capped at the size of the circle arrays, so the index drawn
            // below cannot leave them.
            const uint32_t count = std::min(r.circleCount, kCircles);
            if (count > 0)
            {
                const uint32_t k = (static_cast<uint32_t>(boss.random->Unit() * count) & 0xFFFF) % count;
                // An unused circle leaves the explosion at the boss's centre, the default set
                // above.
                if (r.circleUsed[k] == 1)
                    GroundBoss::Place(boss.x, boss.y, boss.hullSin, boss.hullCos, r.circleX[k], r.circleY[k], &px, &py);
            }
            boss.Explode(r.destructionExplosion.index, px, py);
        }
    }
    else
        Destroy(boss);
}

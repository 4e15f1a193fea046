/*
 * Turns an emitter record into shots, either in timed bursts through Update or one at a time
 * through FireEmitter. Initialize binds the clock, pools and record manager and has to come before
 * StartEmitter, which copies the record into members; both firing paths then work from that copy
 * and from the position last given. Update steps a cycle of armed, delay, firing, interval and
 * done. StartEmitter leaves the state idle and Update never leaves idle, so the armed state must
 * be set separately before a burst can begin.
 */
#include "Emitter.h"

#include <algorithm>

#include "EmitterManager.h"
#include "Logger.h"
#include "MResource.h"
#include "ParticleList.h"
#include "ProjectileList.h"
#include "ProjectileManager.h"
#include "RandomNumber.h"
#include "SoundEffects.h"
#include "VideoTimer.h"
#include "WorldTables.h"

namespace {

// The player's shots are scaled by the damage cheat; the enemies' by the difficulty.
float DamageForOwner(const WorldTables* tables, Projectile::ProjectileOwner owner, float stored)
{
    if (owner == Projectile::kProjectileOwnerPlayer)
    {
        switch (WorldTables::Cheat(tables != nullptr ? tables->cheats.weaponDamage : nullptr))
        {
        case WorldCheats::kDoubleDamage:
            return stored * 2.0f;
        case WorldCheats::kOverwhelmingDamage:
            return 1.0e30f; // enough to destroy anything hit
        default:
            return stored;
        }
    }
    // Relies on the order of the owner enum: values from kProjectileOwnerAirEnemy upward are
    // scaled as enemies, and any other owner that is not the player keeps the stored damage.
    if (owner >= Projectile::kProjectileOwnerAirEnemy)
        return static_cast<float>(WorldConversions::Of(tables).Damage(stored));
    return stored;
}

} // namespace

double Emitter::Now() const
{
    return videoTimer != nullptr ? videoTimer->clock : 0.0;
}

// The effects table must be lent before this call, since the clock and the pools come from it. The
// flags are cleared first, so a failed call leaves Update refusing to run. Missing projectile or
// particle pools do not fail it; the emitter then runs without shots or without muzzle particles.
bool Emitter::Initialize(const WorldTables* given)
{
    started = initialized = loaded = 0;
    tables = given;
    emitterManager = WorldTables::Records(tables, &WorldRecords::emitters);
    if (emitterManager == nullptr)
        return false;
    videoTimer = effects != nullptr ? effects->timer : nullptr;
    if (videoTimer == nullptr || SoundEffects::soundEffects == nullptr)
        return false;
    projectileList = effects != nullptr ? effects->projectiles : nullptr;
    particleList = effects != nullptr ? effects->particles : nullptr;
    soundEffects = EffectSounds(effects);
    initialized = 1;
    return true;
}

// Picks a whole number from low to high, both included, from r in 0 to 1. For 2 to 5 with r = 0.6,
// n is 4, 2.4 is cut to 2 and the result is 4. The remainder keeps r = 1.0 in range by wrapping it
// to low. The count is 64-bit because the range 0 to 4294967295 has 2^32 values, which would
// become 0 in 32 bits and break the remainder.
uint32_t Emitter::DrawBurst(uint32_t low, uint32_t high, double r)
{
    if (high < low)
        std::swap(low, high);
    const uint64_t n = static_cast<uint64_t>(high) - low + 1;
    const uint64_t k = static_cast<uint64_t>(static_cast<double>(n) * r) % n;
    return low + static_cast<uint32_t>(k);
}

// The owner must be set before this runs, because the damage is scaled for it here. The scaled
// value is kept, so a change of cheat or difficulty reaches this emitter at its next start.
void Emitter::LoadRecord(const EmitterPropertiesResource& r)
{
    projectileID = r.projectileID;
    projectileIndex = r.projectileIndex;
    delayMin = r.delayMin;
    delayMax = r.delayMax;
    intervalMin = r.intervalMin;
    intervalMax = r.intervalMax;
    burstMin = r.burstMin;
    burstMax = r.burstMax;
    damage = DamageForOwner(tables, owner, r.damage);
    hasMuzzleParticles = r.hasMuzzleParticles == 1;
    muzzleParticleID = r.muzzleParticleID;
    muzzleParticleIndex = r.muzzleParticleIndex;
    muzzleParticleCount = r.muzzleParticleCount;
    hasFireSound = r.hasFireSound == 1;
    fireSoundID = r.fireSoundID;
    fireSoundIndex = r.fireSoundIndex;

    bombReach = 0;
    dropsBombs = 0;
    const ProjectileManager* projectiles = emitterManager->projectileManager;
    const ProjectilePropertiesResource* shot =
        projectiles != nullptr ? projectiles->GetProjectile(projectileIndex) : nullptr;
    if (shot != nullptr)
    {
        // Mean speed times fall time: speeds of 100 and 50 over 2 seconds give a reach of 150.
        // Both bomb fields were reset above, so a shot that is not found leaves no reach from an
        // earlier record.
        bombReach = (shot->bombStartSpeed + shot->bombEndSpeed) / 2.0f * shot->bombFallTime;
        dropsBombs = shot->projectileType == ProjectilePropertiesResource::kBomb;
    }
    particlesAlongShot = r.particlesAlongShot == 1;
    // Stored percentages become fractions, 50 becoming 0.5.
    particleSpeedMin = r.particleSpeedMin * 0.01f;
    particleSpeedMax = r.particleSpeedMax * 0.01f;
    // Each successful load resets the scale, so a different one has to be set after StartEmitter.
    scale = 1.0;
}

// On failure started stays 1, so Update can still step through its states, but with loaded at 0 it
// launches nothing.
bool Emitter::StartEmitter(uint32_t id, Projectile::ProjectileOwner side, EmitterAim aimMode, double px, double py,
                           double vx, double vy, double shotBearing, double carrierHeight, double tx, double ty,
                           double tvx, double tvy)
{
    started = 1;
    state = kEmitterStateIdle;
    nextTime = 0;
    owner = side;
    aim = aimMode;
    UpdateProperties(px, py, vx, vy, shotBearing, carrierHeight, tx, ty, tvx, tvy);
    emitterID = id;
    // A failed start leaves the emitter silent rather than firing what an
    // earlier start loaded.
    loaded = 0;
    if (emitterManager == nullptr || !emitterManager->GetResourceIndex(id, &emitterIndex))
    {
        emitterIndex = kNone;
        LOG_FORMAT("Could not get emitter resource index from resource %d.", static_cast<int>(id));
        return false;
    }
    const MResource* resource = emitterManager->GetResource(emitterIndex);
    if (resource == nullptr)
    {
        LOG_MESSAGE("The resource pointer was NULL.");
        return false;
    }
    const EmitterPropertiesResource* record = emitterManager->GetEmitter(emitterIndex);
    if (record == nullptr)
    {
        LOG_MESSAGE("The resource data pointer was NULL.");
        return false;
    }
    LoadRecord(*record);
    loaded = 1;
    return true;
}

// Leaves the state, timer and shot count alone, so the carrier can move or turn in the middle of a
// burst without restarting it.
bool Emitter::UpdateProperties(double px, double py, double vx, double vy, double shotBearing, double carrierHeight,
                               double tx, double ty, double tvx, double tvy)
{
    x = static_cast<float>(px);
    y = static_cast<float>(py);
    velocityX = static_cast<float>(vx);
    velocityY = static_cast<float>(vy);
    bearing = static_cast<float>(shotBearing);
    height = static_cast<float>(carrierHeight);
    targetX = static_cast<float>(tx);
    targetY = static_cast<float>(ty);
    targetVelocityX = static_cast<float>(tvx);
    targetVelocityY = static_cast<float>(tvy);
    return true;
}

// Called after the launch because the second way needs the shot's velocity; the first throws one
// cluster with the carrier's motion alone.
void Emitter::StartMuzzleParticles(const Projectile* shot)
{
    if (hasMuzzleParticles != 1 || particleList == nullptr)
        return;
    if (particlesAlongShot != 1)
    {
        particleList->StartParticleCluster(muzzleParticleIndex, muzzleParticleCount, x, y, bearing, velocityX,
                                           velocityY);
        return;
    }
    // One by one along the shot, at a random fraction of its speed on top of the carrier's motion.
    const double shotVX = shot != nullptr ? shot->velocityX : 0.0;
    // A missing shot counts as motionless, which leaves the carrier's velocity. With a carrier at
    // 100, a shot at 400 and a fraction of 0.5, the particle gets 300.
    const double shotVY = shot != nullptr ? shot->velocityY : 0.0;
    for (uint32_t i = 0; i < muzzleParticleCount; i++)
    {
        const double f = Uniform(EffectDraws(effects, ownDraws), particleSpeedMin, particleSpeedMax);
        const uint16_t before = particleList->numberObjects;
        particleList->StartParticle(muzzleParticleIndex, x, y, bearing, velocityX + f * shotVX,
                                    velocityY + f * shotVY);
        // Nothing frees a particle during the loop: once one cannot start
        // (the pool is full, the kind is missing) none of the rest can, and a
        // stored count in the millions must not spin here.
        if (particleList->numberObjects == before)
            break;
    }
}

// Makes at most one launch per call and returns true just for a call that made one. Waiting states
// only move on to firing, and the shot leaves on a later call, so even with an interval of zero
// two shots are at least two calls apart.
bool Emitter::Update()
{
    if (initialized == 0 || started == 0)
        return false;
    const double now = Now();
    switch (state)
    {
    case kEmitterStateArmed:
        state = kEmitterStateDelay;
        nextTime = static_cast<float>(now + Uniform(EffectDraws(effects, ownDraws), delayMin, delayMax));
        return false;
    case kEmitterStateDelay:
        if (now > nextTime)
        {
            state = kEmitterStateFiring;
            shotsLeft = DrawBurst(burstMin, burstMax, EffectDraws(effects, ownDraws).Unit());
        }
        return false;
    case kEmitterStateFiring:
    {
        // A burst can be drawn as zero; without this test a shot would leave and the count would
        // be taken below zero.
        if (shotsLeft == 0)
        {
            state = kEmitterStateDone;
            return false;
        }
        bool launched = false;
        Projectile* shot = nullptr;
        const double shotDamage = damage * scale;
        // With no loaded record or no pool the shot is skipped but still counted below.
        if (loaded == 1 && projectileList != nullptr)
        {
            switch (aim)
            {
            case kEmitterAimStraight:
                launched = projectileList->StartProjectile(projectileIndex, x, y, bearing, height, shotDamage,
                                                           velocityX, velocityY, &shot, owner, false, 1.0, -1);
                break;
            case kEmitterAimTarget:
                launched = projectileList->StartAimedProjectile(projectileIndex, x, y, targetX, targetY, height,
                                                                shotDamage, velocityX, velocityY, &shot, owner,
                                                                false, 1.0);
                break;
            case kEmitterAimPredictive:
                launched = projectileList->StartPredictiveProjectile(
                    projectileIndex, x, y, targetX, targetY, targetVelocityX, targetVelocityY, height, shotDamage,
                    velocityX, velocityY, &shot, owner, false, 1.0);
                break;
            default:
                break; // the shot is counted, nothing leaves
            }
        }
        if (launched)
        {
            StartMuzzleParticles(shot);
            if (hasFireSound == 1 && soundEffects != nullptr)
                soundEffects->PlayLocalizedSound(fireSoundIndex, x, y, soundEffectsPriorityHigh, nullptr, 0.0,
                                                 nullptr, false);
        }
        // The shot is spent whether or not it launched, so a full pool shortens a burst instead of
        // holding it up.
        shotsLeft--;
        if (shotsLeft == 0)
            state = kEmitterStateDone;
        else
        {
            state = kEmitterStateInterval;
            nextTime = static_cast<float>(now + Uniform(EffectDraws(effects, ownDraws), intervalMin, intervalMax));
        }
        return launched;
    }
    case kEmitterStateInterval:
        if (now > nextTime)
            state = kEmitterStateFiring;
        return false;
    case kEmitterStateDone:
        // The cycle repeats by itself: the next call draws a new delay, and a new burst length
        // follows when that delay ends.
        state = kEmitterStateArmed;
        return false;
    case kEmitterStateIdle:
    default:
        return false;
    }
}

// Fires one shot straight along the bearing at once, without looking at the state, timer or aim.
// It needs a loaded record, plays no fire sound and does not use up a shot of a running burst. A
// charge below 1 is raised to 1, so 0.4 fires as 1.0 while 2.5 is passed on unchanged.
bool Emitter::FireEmitter(double px, double py, double vx, double vy, double shotBearing, double carrierHeight,
                          bool showChargeGlow, double charge)
{
    x = static_cast<float>(px);
    y = static_cast<float>(py);
    velocityX = static_cast<float>(vx);
    velocityY = static_cast<float>(vy);
    bearing = static_cast<float>(shotBearing);
    height = static_cast<float>(carrierHeight);
    if (loaded != 1 || projectileList == nullptr)
        return false;
    Projectile* shot = nullptr;
    if (!projectileList->StartProjectile(projectileIndex, x, y, bearing, height, damage * scale, velocityX,
                                         velocityY, &shot, owner, showChargeGlow, std::max(1.0, charge), -1))
        return false;
    // The scale that multiplied the damage is also applied to the shot's drawing, which Update
    // does not do for its shots.
    if (shot != nullptr)
        shot->drawScale = scale;
    StartMuzzleParticles(shot);
    return true;
}

// What happens to a rogue when it is hit and when it dies, and how it is
// drawn: the hit response, the death choice (an explosion or a spiral crash,
// each half the time, the pilot bailing out), the damage smoke, the hit test
// and the body, glow and shadow draws.
#include <algorithm>
#include <cmath>

#include "EnemyCraftDamage.h"
#include "EnemyRogue.h"
#include "RandomNumber.h"
#include "Trigonometry.h"
#include "VideoTimer.h"

template class EnemyKindSteps<EnemyRogue>;

using enemy_craft::BodyFrame;
using enemy_craft::BodyInView;
using enemy_craft::BodyScale;
using enemy_craft::kNone;
using enemy_craft::kPi;
using enemy_craft::ScreenPoint;

namespace {

// The start of each of a rogue's draws: the pilot's parachute first (while
// the rogue is active), then where the body is drawn within `radius`, when
// it is.
std::optional<ScreenPoint> ParachuteThenBody(EnemyRogue& rogue, const ViewTransform& view,
                                             void (Parachute::*drawParachute)(const ViewTransform&), double radius)
{
    if (rogue.active == 1 && rogue.parachuteReady == 1)
        (rogue.parachute.*drawParachute)(view);
    return BodyInView(rogue, view, radius);
}

} // namespace

bool EnemyRogue::DamageRogue(double damage, double hitX, double hitY)
{
    if (!LethalHit(damage, hitX, hitY))
        return false;
    if (escapes == 1)
    {
        StartEscape(hitX, hitY);
        return true;
    }
    DeactivateWeapons();
    StopFiring();
    if ((random->Crank() & 0x10000u) == 0)
        Explode(Now());
    else
    {
        hitPoints = 0;
        StartImpactExplosion(hitX, hitY);
        fallSpeed = 0;
        crashRollRate = SpiralRollRate(properties.hasRollingImage == 1,
                                       properties.hasFullRollImage == 1 ? 180.0 : maxBank);
        mode = kRogueSpiralCrash;
        PlaySoundHere(properties.hasCrashSound, properties.crashSoundIndex, false);
    }
    targetable = 0;
    BailOut();
    UpdatePilotInteraction();
    StartDistortionHere(properties.destructionDistortion, false);
    return true;
}

void EnemyRogue::DeathExplosionStep(double /*dt*/, double now)
{
    const double fade = properties.deathFadeTime;
    const bool pilotDown = parachuteReady == 0 || parachute.active == 0;
    if (now > deathTime + fade && pilotDown)
        mode = kRogueInactive;
    else
        deathFraction = fade > 0.0 ? (now - deathTime) / fade : 1.0;
    UpdateParachute();
}

// The spiral fall, or the escape, the rogue's other way out.
void EnemyRogue::CrashStep(double dt, double now)
{
    if (mode == kRogueEscaping)
    {
        EscapeStep(dt, now);
        return;
    }
    double drop = 0;
    if (Falls(dt, now, drop))
    {
        roll += drop * crashRollRate;
        SetRollingImage();
    }
    bearing += (crashRollRate > 0.0 ? 1.0 : -1.0) * dt * kPi / 4.0;
    bearing = std::fmod(bearing, 2.0 * kPi);
    if (bearing < 0.0)
        bearing += 2.0 * kPi;
    TakeBearing();
    x += dt * speed * bearingSin;
    y += dt * speed * bearingCos;
    UpdateParachute();
}

// The roll's cosine is taken afresh for each cluster: a falling rogue rolls
// on between the steps that take its attitude.
void EnemyRogue::EmitAtSmokePoint(uint32_t particleIndex, uint32_t count, float px, float py)
{
    if (particleList == nullptr || particleIndex == kNone)
        return;
    rollCos = Trigonometry::Cos(roll * kPi / 180.0);
    enemy_craft::EmitAtPoint(*this, particleIndex, count, px, py, bearingSin, bearingCos, loopCos);
}

void EnemyRogue::EmitDamageSmoke(double dt)
{
    const EnemyRoguePropertiesResource& p = properties;
    if (!(hitPoints < maxHitPoints) || p.hasDamageSmoke != 1)
        return;
    // The owed particles are capped before they are counted: a rate set
    // absurdly high starts a full cluster a step and owes nothing after it.
    smokeAccumulator = std::min(smokeAccumulator + dt * smokeRate, 1024.0);
    const uint32_t n = smokeAccumulator >= 1.0 ? static_cast<uint32_t>(smokeAccumulator) : 0;
    if (n == 0)
        return;
    if (particleList != nullptr && p.damageSmokeParticleIndex != kNone)
        rollCos = Trigonometry::Cos(roll * kPi / 180.0);
    enemy_craft::EmitAtSmokePoints(*this, p, n, bearingSin, bearingCos, loopCos);
    smokeAccumulator -= n;
}

void EnemyRogue::Draw(const ViewTransform& view)
{
    const std::optional<ScreenPoint> at = ParachuteThenBody(*this, view, &Parachute::Draw, bodyRadius);
    if (!at)
        return;
    const double scale = BodyScale(*this);
    const unsigned short frame = BodyFrame(*this);
    const double jx = at->x + jitterX, jy = at->y + jitterY;
    switch (mode)
    {
    case kRogueFlying:
    case kRogueSpiralCrash:
        if (arrived == 1)
            currentImage->Draw(at->x, at->y, frame, bearing, scale, PlayFieldColorFade, 0.0);
        else
            currentImage->Draw(jx, jy, frame, bearing, scale, PlayFieldColorFade, arrivalFade);
        break;
    case kRogueExploding:
        currentImage->Draw(at->x, at->y, frame, bearing, scale, PlayFieldColorFade, deathFraction);
        break;
    case kRogueEscaping:
        if (escapeFlicker == 0)
            currentImage->Draw(jx, jy, frame, bearing, scale, PlayFieldColorFade, escapeFraction);
        else
            currentImage->Draw(jx, jy, frame, bearing, scale, PlayFieldColorGlow, 1.0 - escapeFraction);
        break;
    default: break;
    }
}

void EnemyRogue::DrawShadow(const ViewTransform& view)
{
    const std::optional<ScreenPoint> at = ParachuteThenBody(*this, view, &Parachute::DrawShadow, shadowRadius);
    if (!at)
        return;
    const double scale = 1.0 - startAltitude / 128.0;
    const unsigned short frame = BodyFrame(*this);
    double intensity = 0.5;
    double sx = at->x, sy = at->y;
    if (mode == kRogueExploding)
        intensity = 0.5 * (1.0 - deathFraction);
    else if (mode == kRogueEscaping)
    {
        intensity = 0.5 * (1.0 - escapeFraction);
        sx += jitterX;
        sy += jitterY;
    }
    else if (arrived == 0)
    {
        intensity = 0.5 * (1.0 - arrivalFade);
        sx += jitterX;
        sy += jitterY;
    }
    currentImage->Draw(sx + altitude, sy - altitude, frame, bearing, scale, PlayFieldShadow, intensity);
}

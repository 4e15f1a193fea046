// What happens to a rogue when it is hit and when it dies, and how it is
// drawn: the hit response, the death choice (an explosion or a spiral crash,
// each half the time, the pilot bailing out), the damage smoke, the hit test
// and the body, glow and shadow draws.
#include <GL/gl.h>

#include <algorithm>
#include <cmath>

#include "DistortionList.h"
#include "EnemyRogue.h"
#include "ExplosionManager.h"
#include "ParticleList.h"
#include "RandomNumber.h"
#include "SoundEffects.h"
#include "SpriteImage.h"
#include "ViewTransform.h"
#include "Trigonometry.h"
#include "VideoTimer.h"

namespace {

constexpr double kPi = 3.14159265358979323846;
constexpr uint32_t kNone = EnemyRogueLayout::kNone;

struct ScreenPoint
{
    const ViewTransform& view;
    double x, y;
    bool Visible(double r) const
    {
        return view.visibleAreaLeft < x + r && x - r < view.visibleAreaRight && view.visibleAreaBottom < y + r &&
               y - r < view.visibleAreaTop;
    }
};

ScreenPoint OnScreen(const ViewTransform& view, double worldX, double worldY)
{
    return {view, worldX + view.shipTargetDisplayX - view.shipTargetX,
        worldY + view.shipTargetDisplayY - view.shipTargetY};
}

} // namespace

bool EnemyRogue::DamageRogue(double damage, double hitX, double hitY)
{
    if (active != 1 || mode != kRogueFlying || EnemyRogue::Acrobatic(maneuver))
        return false;
    hitPoints -= damage;
    if (hitPoints > 0.0)
    {
        StartImpactExplosion(hitX, hitY);
        return false;
    }
    if (escapes == 1)
    {
        StartEscape(hitX, hitY);
        return true;
    }
    DeactivateWeapons();
    primaryWeaponsFiring = 0;
    if ((random->Crank() & 0x10000u) == 0)
    {
        StartDeathExplosion();
        deathFraction = 0;
        mode = kRogueExploding;
        deathTime = Now();
    }
    else
    {
        hitPoints = 0;
        StartImpactExplosion(hitX, hitY);
        fallSpeed = 0;
        bool negativeSide = roll < 0.0;
        if (roll == 0.0)
            negativeSide = (random->Crank() & 0x10000u) == 0;
        const double side = negativeSide ? -1.0 : 1.0;
        const double limit = properties.hasFullRollImage == 1 ? 180.0 : maxBank;
        // Degrees per unit of height lost: the roll reaches its limit at the ground.
        crashRollRate = properties.hasRollingImage == 1 && startAltitude > 0.0
                            ? (side * limit - roll) / startAltitude
                            : 0.0;
        mode = kRogueSpiralCrash;
        PlaySoundHere(properties.hasCrashSound, properties.crashSoundIndex, false);
    }
    targetable = 0;
    BailOut();
    UpdatePilotInteraction();
    if (distortionList != nullptr && properties.destructionDistortion != 0)
        distortionList->StartDistortion(
            static_cast<DistortionList::DistortionListType>(properties.destructionDistortion), x, y, false, nullptr,
            nullptr, nullptr);
    return true;
}

void EnemyRogue::StartDeathExplosion()
{
    const EnemyRoguePropertiesResource& p = properties;
    if (p.hasDeathExplosion != 1)
        return;
    if (explosionManager != nullptr && p.deathExplosionIndex != kNone)
    {
        const double vx = speed * bearingSin, vy = speed * bearingCos;
        if (centreDeathExplosion == 1)
            explosionManager->StartExplosion(p.deathExplosionIndex, currentImage, x, y, startAltitude, bearing, vx,
                                             vy);
        else
            for (uint32_t i = 0; i < EnemyAircraftLayout::kExplodingCircles; i++)
                if (p.collisionCircleExplodes[i] == 1)
                {
                    const double cx = p.collisionCircleX[i], cy = p.collisionCircleY[i];
                    explosionManager->StartExplosion(p.deathExplosionIndex, currentImage,
                                                     x + cx * bearingCos + cy * bearingSin,
                                                     y - cx * bearingSin + cy * bearingCos, startAltitude, bearing,
                                                     vx, vy);
                }
    }
    PlaySoundHere(p.hasDeathSound, p.deathSoundIndex, false);
}

void EnemyRogue::StartImpactExplosion(double atX, double atY)
{
    const EnemyRoguePropertiesResource& p = properties;
    if (p.hasImpactExplosion != 1)
        return;
    if (explosionManager != nullptr && p.impactExplosionIndex != kNone)
        explosionManager->StartExplosion(p.impactExplosionIndex, currentImage, atX, atY, startAltitude, bearing,
                                         speed * bearingSin, speed * bearingCos);
    if (p.hasImpactSound == 1 && soundEffects != nullptr && p.impactSoundIndex != kNone)
        soundEffects->PlayLocalizedSound(p.impactSoundIndex, atX, atY, soundEffectsPriorityHigh, nullptr, 0.0,
                                         nullptr, true);
}

void EnemyRogue::StartImpactExplosion()
{
    StartImpactExplosion(x, y);
}

void EnemyRogue::DeathExplosionStep(double now)
{
    const double fade = properties.deathFadeTime;
    const bool pilotDown = parachuteReady == 0 || parachute.active == 0;
    if (now > deathTime + fade && pilotDown)
        mode = kRogueInactive;
    else
        deathFraction = fade > 0.0 ? (now - deathTime) / fade : 1.0;
    UpdateParachute();
}

void EnemyRogue::CrashStep(double dt, double now)
{
    fallSpeed += 64.0 * dt;
    const double drop = dt * fallSpeed;
    altitude -= drop;
    if (altitude >= 0.0)
    {
        roll += drop * crashRollRate;
        SetRollingImage();
    }
    else
    {
        StartDeathExplosion();
        altitude = 0;
        mode = kRogueExploding;
        deathFraction = 0;
        deathTime = now;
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

void EnemyRogue::EmitAtSmokePoint(uint32_t particleIndex, uint32_t count, float px, float py)
{
    if (particleList == nullptr || particleIndex == kNone)
        return;
    rollCos = Trigonometry::Cos(roll * kPi / 180.0);
    particleList->StartParticleCluster(particleIndex, count, x + rollCos * bearingCos * px + loopCos * bearingSin * py,
                                       y - rollCos * bearingSin * px + loopCos * bearingCos * py, bearing,
                                       speed * bearingSin, speed * bearingCos);
}

void EnemyRogue::EmitDamageSmoke(double dt)
{
    const EnemyRoguePropertiesResource& p = properties;
    if (!(hitPoints < maxHitPoints) || p.hasDamageSmoke != 1)
        return;
    smokeAccumulator = std::min(smokeAccumulator + dt * smokeRate, 1024.0);
    const uint32_t n = smokeAccumulator >= 1.0 ? static_cast<uint32_t>(smokeAccumulator) : 0;
    if (n == 0)
        return;
    EmitAtSmokePoint(p.damageSmokeParticleIndex, n, p.smokePoint1X, p.smokePoint1Y);
    if (p.hasSecondSmokePoint == 1 && hitPoints <= secondSmokeThreshold)
    {
        EmitAtSmokePoint(p.damageSmokeParticleIndex, n, p.smokePoint2X, p.smokePoint2Y);
        if (p.hasThirdSmokePoint == 1 && hitPoints <= thirdSmokeThreshold)
            EmitAtSmokePoint(p.damageSmokeParticleIndex, n, p.smokePoint3X, p.smokePoint3Y);
    }
    smokeAccumulator -= n;
}

bool EnemyRogue::IsColliding(double px, double py) const
{
    if (active != 1 || mode != kRogueFlying || EnemyRogue::Acrobatic(maneuver))
        return false;
    const EnemyRoguePropertiesResource& p = properties;
    const uint32_t count = std::min(p.collisionCircleCount, EnemyAircraftLayout::kUsedCollisionCircles);
    for (uint32_t i = 0; i < count; i++)
    {
        if (p.collisionCircleEnabled[i] != 1)
            continue;
        const double cx = p.collisionCircleX[i], cy = p.collisionCircleY[i], r = p.collisionCircleRadius[i];
        const double dx = px - (x + cx * bearingCos + cy * bearingSin);
        const double dy = py - (y - cx * bearingSin + cy * bearingCos);
        if (dx * dx + dy * dy <= r * r)
            return true;
    }
    return false;
}

void EnemyRogue::Draw(const ViewTransform& view)
{
    if (active != 1)
        return;
    if (parachuteReady == 1)
        parachute.Draw(view);
    const ScreenPoint at = OnScreen(view, x, y);
    if (currentImage == nullptr || !at.Visible(bodyRadius))
        return;
    const double scale = 1.0 + (altitude - startAltitude) / 128.0;
    const unsigned short frame = static_cast<unsigned short>(currentFrame & 0xffff);
    const double jx = at.x + jitterX, jy = at.y + jitterY;
    switch (mode)
    {
    case kRogueFlying:
    case kRogueSpiralCrash:
        if (arrived == 1)
            currentImage->Draw(at.x, at.y, frame, bearing, scale, PlayFieldColorFade, 0.0);
        else
            currentImage->Draw(jx, jy, frame, bearing, scale, PlayFieldColorFade, arrivalFade);
        break;
    case kRogueExploding:
        currentImage->Draw(at.x, at.y, frame, bearing, scale, PlayFieldColorFade, deathFraction);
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

void EnemyRogue::DrawGlow(const ViewTransform& view)
{
    const EnemyRoguePropertiesResource& p = properties;
    if (active != 1 || p.hasGlow != 1 || images.glowImage == nullptr || initialized != 1)
        return;
    double alpha = 0;
    if (mode == kRogueFlying || mode == kRogueSpiralCrash)
        alpha = 1.0;
    else if (mode == kRogueExploding)
        alpha = 1.0 - deathFraction;
    else if (mode == kRogueEscaping)
        alpha = 1.0 - escapeFraction;
    else
        return;
    const ScreenPoint at = OnScreen(view, x, y);
    if (!at.Visible(glowRadius))
        return;
    glTexEnvf(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_MODULATE);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE);
    glColor4d(p.glowRed, p.glowGreen, p.glowBlue, alpha);
    glEnable(GL_BLEND);
    const double gx = p.glowOffsetX, gy = p.glowOffsetY;
    images.glowImage->RenderImage(at.x + gx * bearingCos + gy * loopCos * bearingSin,
                                  at.y - gx * bearingSin + gy * loopCos * bearingCos, 0, bearing, 1.0, 1.0);
}

void EnemyRogue::DrawShadow(const ViewTransform& view)
{
    if (active != 1)
        return;
    if (parachuteReady == 1)
        parachute.DrawShadow(view);
    const ScreenPoint at = OnScreen(view, x, y);
    if (currentImage == nullptr || !at.Visible(shadowRadius))
        return;
    const double scale = 1.0 - startAltitude / 128.0;
    const unsigned short frame = static_cast<unsigned short>(currentFrame & 0xffff);
    double intensity = 0.5;
    double sx = at.x, sy = at.y;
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

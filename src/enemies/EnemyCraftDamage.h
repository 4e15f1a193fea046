// What the enemy craft do alike when they are hit and die and when they are
// drawn, member for member (as EnemyAcrobatics.h does for their maneuvers):
// the impact and death explosions, the hit test on the record's collision
// circles, the damage smoke at the record's smoke points, and the glow. Each
// kind says which of its record's flags switch them on and keeps its own
// deaths, falls and body draws.
#pragma once

#include <GL/gl.h>

#include <algorithm>
#include <cstdint>
#include <optional>

#include "EnemyCraft.h"
#include "EnemyCraftSteps.h"
#include "EnemyKindSteps.h"
#include "ExplosionManager.h"
#include "ParticleList.h"
#include "SoundEffects.h"
#include "SpriteImage.h"
#include "ViewTransform.h"

namespace enemy_craft {

// Where a world point is drawn, and whether a radius about it is in view.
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

inline ScreenPoint OnScreen(const ViewTransform& view, double worldX, double worldY)
{
    return {view, worldX + view.shipTargetDisplayX - view.shipTargetX,
            worldY + view.shipTargetDisplayY - view.shipTargetY};
}

// Where a craft's body is drawn, when it is drawn at all: active, with an
// image, and within `radius` of the view.
template <class C>
std::optional<ScreenPoint> BodyInView(const C& c, const ViewTransform& view, double radius)
{
    if (c.active != 1 || c.currentImage == nullptr)
        return std::nullopt;
    const ScreenPoint at = OnScreen(view, c.x, c.y);
    if (!at.Visible(radius))
        return std::nullopt;
    return at;
}

// The drawn scale of a body at its altitude, and its frame.
template <class C>
double BodyScale(const C& c)
{
    return 1.0 + (c.altitude - c.startAltitude) / 128.0;
}

template <class C>
unsigned short BodyFrame(const C& c)
{
    return static_cast<unsigned short>(c.currentFrame & 0xffff);
}

// The death explosion (`on`: the record has one): at the centre, or at each
// of the first `circles` collision circles that explode, turned with the
// bearing; then the death sound.
template <class C, class R>
void StartDeathExplosion(C& c, const R& p, uint32_t circles, bool on)
{
    if (!on)
        return;
    if (c.explosionManager != nullptr && p.deathExplosionIndex != kNone)
    {
        const double vx = c.speed * c.bearingSin, vy = c.speed * c.bearingCos;
        if (c.centreDeathExplosion == 1)
            c.explosionManager->StartExplosion(c.effects, p.deathExplosionIndex, c.currentImage, c.x, c.y,
                                               c.startAltitude, c.bearing, vx, vy);
        else
            for (uint32_t i = 0; i < circles; i++)
            {
                if (p.collisionCircleExplodes[i] != 1)
                    continue;
                const double cx = p.collisionCircleX[i], cy = p.collisionCircleY[i];
                c.explosionManager->StartExplosion(c.effects, p.deathExplosionIndex, c.currentImage,
                                                   c.x + cx * c.bearingCos + cy * c.bearingSin,
                                                   c.y - cx * c.bearingSin + cy * c.bearingCos, c.startAltitude,
                                                   c.bearing, vx, vy);
            }
    }
    c.PlaySoundHere(p.hasDeathSound, p.deathSoundIndex, false);
}

// The impact explosion at a hit (`on`: the record has one), and with it the
// impact sound (`soundOn`), forced past the repeat guard.
template <class C, class R>
void StartImpactExplosion(C& c, const R& p, double atX, double atY, bool on, bool soundOn)
{
    if (!on)
        return;
    if (c.explosionManager != nullptr && p.impactExplosionIndex != kNone)
        c.explosionManager->StartExplosion(c.effects, p.impactExplosionIndex, c.currentImage, atX, atY, c.startAltitude,
                                           c.bearing, c.speed * c.bearingSin, c.speed * c.bearingCos);
    if (soundOn && c.soundEffects != nullptr && p.impactSoundIndex != kNone)
        c.soundEffects->PlayLocalizedSound(p.impactSoundIndex, atX, atY, soundEffectsPriorityHigh, nullptr, 0.0,
                                           nullptr, true);
}

// Whether a point lies in or on one of the first `usedCircles` enabled
// collision circles, which turn with the bearing.
template <class C, class R>
bool InCollisionCircles(const C& c, const R& p, uint32_t usedCircles, double px, double py)
{
    const uint32_t count = std::min(p.collisionCircleCount, usedCircles);
    for (uint32_t i = 0; i < count; i++)
    {
        if (p.collisionCircleEnabled[i] != 1)
            continue;
        const double cx = p.collisionCircleX[i], cy = p.collisionCircleY[i], r = p.collisionCircleRadius[i];
        const double dx = px - (c.x + cx * c.bearingCos + cy * c.bearingSin);
        const double dy = py - (c.y - cx * c.bearingSin + cy * c.bearingCos);
        if (dx * dx + dy * dy <= r * r)
            return true;
    }
    return false;
}

// A particle cluster at a point of the craft's frame (across, along) with
// the heading's sine and cosine (fs, fc): the across part shortens with the
// roll's cosine, the along part with `alongCos` (the loop's or the pitch's).
template <class C>
void EmitAtPoint(const C& c, uint32_t particleIndex, uint32_t n, float sx, float sy, double fs, double fc,
                 double alongCos)
{
    if (c.particleList == nullptr || particleIndex == kNone)
        return;
    c.particleList->StartParticleCluster(particleIndex, n, c.x + fc * c.rollCos * sx + fs * alongCos * sy,
                                         c.y - fs * c.rollCos * sx + fc * alongCos * sy, c.bearing, c.speed * fs,
                                         c.speed * fc);
}

// n smoke particles at the first smoke point, at the second once the hit
// points are down to its threshold, and then at the third.
template <class C, class R>
void EmitAtSmokePoints(const C& c, const R& p, uint32_t n, double fs, double fc, double alongCos)
{
    EmitAtPoint(c, p.damageSmokeParticleIndex, n, p.smokePoint1X, p.smokePoint1Y, fs, fc, alongCos);
    if (p.hasSecondSmokePoint == 1 && c.hitPoints <= c.secondSmokeThreshold)
    {
        EmitAtPoint(c, p.damageSmokeParticleIndex, n, p.smokePoint2X, p.smokePoint2Y, fs, fc, alongCos);
        if (p.hasThirdSmokePoint == 1 && c.hitPoints <= c.thirdSmokeThreshold)
            EmitAtPoint(c, p.damageSmokeParticleIndex, n, p.smokePoint3X, p.smokePoint3Y, fs, fc, alongCos);
    }
}

// The damage smoke of a damaged craft: its rate's particles accumulate and
// the whole ones start (at most a full cluster a step, however high the
// rate is set).
template <class C, class R>
void EmitDamageSmoke(C& c, const R& p, double dt, double fs, double fc, double alongCos)
{
    if (!(c.hitPoints < c.maxHitPoints) || p.hasDamageSmoke != 1)
        return;
    c.smokeAccumulator += dt * c.smokeRate;
    const double owed = std::min(c.smokeAccumulator, 1024.0);
    const uint32_t n = owed >= 1.0 ? static_cast<uint32_t>(owed) : 0;
    if (n == 0)
        return;
    EmitAtSmokePoints(c, p, n, fs, fc, alongCos);
    c.smokeAccumulator = std::min(c.smokeAccumulator - n, 1024.0);
}

// The glow image, additive, tinted by the record and faded by `alpha`, at
// the glow offset (its along part shortened by `alongCos`).
template <class C, class R>
void DrawGlow(const C& c, const R& p, const ViewTransform& view, double alpha, double alongCos)
{
    const ScreenPoint at = OnScreen(view, c.x, c.y);
    if (!at.Visible(c.glowRadius))
        return;
    glTexEnvf(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_MODULATE);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE);
    glColor4d(p.glowRed, p.glowGreen, p.glowBlue, alpha);
    glEnable(GL_BLEND);
    const double gx = p.glowOffsetX, gy = p.glowOffsetY;
    c.images.glowImage->RenderGlow(at.x + gx * c.bearingCos + gy * alongCos * c.bearingSin,
                                   at.y - gx * c.bearingSin + gy * alongCos * c.bearingCos, 0, c.bearing, 1.0, 1.0,
                                   p.glowRed, p.glowGreen, p.glowBlue, alpha);
}

} // namespace enemy_craft

template <class Kind>
bool EnemyKindSteps<Kind>::FlightStepBegins(double& now, double& dt, bool& frozen, double& desired)
{
    Kind& k = Self();
    if (k.active == 0)
        return false;
    now = k.Now();
    dt = k.FrameTime();
    frozen = EnemiesFrozen(k.effects);
    if (k.mode == EnemyCraft::kModeInactive)
    {
        k.targetable = 0;
        k.active = 0;
        k.objectActive = false;
        k.DeactivateWeapons();
        return false;
    }
    if (DyingStep(dt, now, frozen))
        return false;
    desired = k.StepManeuver(frozen);
    k.BringBackIntoField();
    return true;
}

template <class Kind>
void EnemyKindSteps<Kind>::TakeOff()
{
    Kind& k = Self();
    k.DeactivateWeapons();
    k.StopFiring();
    k.BeginFlight();
    k.ReadyForFlight();
    k.EnterMode(EnemyCraft::kModeFlying);
}

template <class Kind>
void EnemyKindSteps<Kind>::SetMode(uint32_t newMode)
{
    if (newMode == EnemyCraft::kModeFlying)
    {
        TakeOff();
        return;
    }
    Kind& k = Self();
    k.DeactivateWeapons();
    k.EnterMode(newMode);
}

template <class Kind>
bool EnemyKindSteps<Kind>::DyingStep(double dt, double now, bool frozen)
{
    Kind& k = Self();
    if (k.mode == EnemyCraft::kModeFlying)
        return false;
    if (k.mode == EnemyCraft::kModeExploding)
        k.DeathExplosionStep(dt, now);
    else
        k.CrashStep(dt, now);
    if (!frozen && k.mode != EnemyCraft::kModeInactive)
        k.EmitDamageSmoke(dt);
    return true;
}

template <class Kind>
void EnemyKindSteps<Kind>::Explode(double now)
{
    Kind& k = Self();
    StartDeathExplosion();
    k.mode = EnemyCraft::kModeExploding;
    k.deathTime = now;
    k.deathFraction = 0;
}

template <class Kind>
bool EnemyKindSteps<Kind>::Falls(double dt, double now, double& drop)
{
    Kind& k = Self();
    k.fallSpeed += 64.0 * dt;
    drop = dt * k.fallSpeed;
    k.altitude -= drop;
    if (k.altitude >= 0.0)
        return true;
    k.altitude = 0;
    Explode(now);
    return false;
}

template <class Kind>
bool EnemyKindSteps<Kind>::LethalHit(double damage, double hitX, double hitY)
{
    Kind& k = Self();
    if (k.active != 1 || k.mode != EnemyCraft::kModeFlying || Kind::Untouchable(k.maneuver))
        return false;
    k.hitPoints -= damage;
    if (k.hitPoints > 0.0)
    {
        StartImpactExplosion(hitX, hitY);
        k.StartDistortionHere(k.HitDistortion(), false);
        return false;
    }
    return true;
}

template <class Kind>
void EnemyKindSteps<Kind>::StartDeathExplosion()
{
    Kind& k = Self();
    enemy_craft::StartDeathExplosion(k, k.properties, Kind::kExplodingCircles, Kind::On(k.properties.hasDeathExplosion));
}

template <class Kind>
void EnemyKindSteps<Kind>::StartImpactExplosion(double atX, double atY)
{
    Kind& k = Self();
    enemy_craft::StartImpactExplosion(k, k.properties, atX, atY, Kind::On(k.properties.hasImpactExplosion),
                                      Kind::On(k.properties.hasImpactSound));
}

template <class Kind>
void EnemyKindSteps<Kind>::StartImpactExplosion()
{
    StartImpactExplosion(Self().x, Self().y);
}

template <class Kind>
bool EnemyKindSteps<Kind>::IsColliding(double px, double py) const
{
    const Kind& k = Self();
    if (k.active != 1 || k.mode != EnemyCraft::kModeFlying || Kind::Untouchable(k.maneuver))
        return false;
    return enemy_craft::InCollisionCircles(k, k.properties, Kind::kUsedCollisionCircles, px, py);
}

template <class Kind>
void EnemyKindSteps<Kind>::DrawGlow(const ViewTransform& view)
{
    const Kind& k = Self();
    if (k.active != 1 || !Kind::On(k.properties.hasGlow) || k.images.glowImage == nullptr || k.initialized != 1)
        return;
    double alpha = k.OwnGlowAlpha();
    if (k.mode == EnemyCraft::kModeFlying || k.mode == EnemyCraft::kModeSpiralCrash)
        alpha = 1.0;
    else if (k.mode == EnemyCraft::kModeExploding)
        alpha = 1.0 - k.deathFraction;
    if (alpha >= 0.0)
        enemy_craft::DrawGlow(k, k.properties, view, alpha, k.GlowAlong());
}

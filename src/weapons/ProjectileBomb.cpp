/*
 * Carries a dropped shot along its bearing and down to the ground, and starts what its impact
 * shows and sounds. Start derives the speed change, the fall and the landing point from the
 * record, Update applies them step by step until it marks the shot landed, and Burst chooses
 * between the land and the water effects. Position, velocity and height live in the Projectile
 * passed in; timings, sight and effect choices are kept here, so Start must run before the others.
 */
#include "ProjectileBomb.h"

#include <algorithm>

#include "DoodadList.h"
#include "ParticleList.h"
#include "Projectile.h"
#include "SoundEffects.h"
#include "SpriteImage.h"
#include "TypeLayer.h"

namespace {

constexpr double kPi = 3.141592653589793;
constexpr double kTwoPi = 2.0 * kPi;

} // namespace

void ProjectileBomb::Start(Projectile& shot, const ProjectileProperties& p, double x, double y, double height,
                           double now)
{
    // The varied time sets the landing time and the pace of the animation; the speeds, the fall
    // and the sight's point are worked out from the nominal one.
    fallTime = p.bombFallTime > 0.0 ? shot.VariedTime(p.bombFallTime, p.lifetimeVariation) : 0.0;
    shot.startTime = now;
    landingTime = now + fallTime;
    startSpeed = p.bombStartSpeed;
    endSpeed = p.bombEndSpeed;
    shot.velocityX = startSpeed * shot.bearingSin;
    shot.velocityY = startSpeed * shot.bearingCos;
    nominalFallTime = p.bombFallTime;
    verticalSpeed = 0;
    // A bomb with no fall time lands at once: it has no speed change and no fall to spread over time.
    if (nominalFallTime > 0.0)
    {
        // A fall of 2 from height 100 with speeds 200 and 100 gives -50 here and -50 for the
        // vertical acceleration: half of 50 times 2 squared is the 100 to lose.
        deceleration = (endSpeed - startSpeed) / nominalFallTime;
        verticalAcceleration = -2.0 * height / (nominalFallTime * nominalFallTime);
        // Update relies on this sign to bring the bomb down, so a negative height must not turn
        // it.
        if (verticalAcceleration > 0.0)
            verticalAcceleration = -verticalAcceleration;
    }
    else
        deceleration = verticalAcceleration = 0.0;
    bombAnimation = p.bombAnimation;
    if (bombAnimation == 1)
        shot.animating = 0;
    // Mean speed times time: 200 slowing to 100 over 2 covers 300. With no fall time it is 0, and
    // the sight stays over the drop point.
    const double travel = (startSpeed + endSpeed) / 2.0 * nominalFallTime;
    bombImpactX = x + travel * shot.bearingSin;
    bombImpactY = y + travel * shot.bearingCos;
    bombSightFrame = bombSightAngle = 0;
    shot.angle = shot.bearing;
    blastRadius = p.bombBlastRadius;
    // Adds to the radius the shot already has, so that must be set afresh before each Start.
    shot.collisionRadius += blastRadius;
    useCraterImage = p.useCraterImage;
    craterImage = p.craterImage;
    useWaterSplashImage = p.useWaterSplashImage;
    waterSplashImage = p.waterSplashImage;
    useWaterSound = p.useWaterSound;
    waterSoundIndex = p.waterSoundIndex;
    useWaterSploosh = p.useWaterSplooshParticles;
    waterSplooshIndex = p.waterSplooshParticleIndex;
    waterSplooshCount = p.waterSplooshParticleCount;
    // A reused slot may still hold the last bomb's hit, which would keep this one from leaving a
    // crater or splash.
    hitUnit = 0;
}

bool ProjectileBomb::Update(Projectile& shot, double now, double dt)
{
    if (now < shot.startTime)
        return false;
    if (shot.state == Projectile::kProjectileLanded)
        return false;
    if (now >= landingTime)
    {
        shot.state = Projectile::kProjectileLanded;
        shot.ComputeGridCell();
        return false;
    }
    shot.velocityX += dt * deceleration * shot.bearingSin;
    shot.velocityY += dt * deceleration * shot.bearingCos;
    // The acceleration is never positive, so verticalSpeed grows as a downward speed, which the
    // next line takes off the height.
    verticalSpeed -= dt * verticalAcceleration;
    shot.height -= dt * verticalSpeed;
    // Touching the ground early moves the landing time to now, so the next step lands the shot.
    if (shot.height < 0.0)
    {
        shot.height = 0.0;
        landingTime = now;
    }
    shot.positionX += dt * shot.velocityX;
    shot.positionY += dt * shot.velocityY;
    shot.x = shot.positionX;
    shot.y = shot.positionY;
    const SpriteImage* image = shot.spriteImage;
    if (bombAnimation == 1 && image != nullptr && fallTime > 0.0)
    {
        const double frames = image->frameCount;
        // With 8 frames, 0.5 into a fall of 2 shows frame 2; the cap holds the last frame, 7.
        shot.framePosition = std::max(0.0, std::min(frames * (now - shot.startTime) / fallTime, frames - 1.0));
        shot.currentFrame = static_cast<uint16_t>(shot.framePosition);
    }
    if (const SpriteImage* sight = shot.bombSightImage; sight != nullptr)
    {
        bombSightFrame += dt * sight->frameRate;
        if (bombSightFrame > sight->frameCount)
            bombSightFrame -= sight->frameCount;
        bombSightAngle += dt * kPi;
        if (bombSightAngle >= kTwoPi)
            bombSightAngle -= kTwoPi;
    }
    return true;
}

void ProjectileBomb::Burst(Projectile& shot) const
{
    const double x = shot.positionX, y = shot.positionY;
    // Over water, a bomb that hit a unit still takes the land branch, as does one without a type
    // layer.
    const bool water = hitUnit == 0 && shot.typeLayer != nullptr && shot.typeLayer->IsWaterLocation(x, y);
    if (!water)
    {
        shot.StartImpactClusters(shot.x, shot.y, shot.angle);
        shot.PlayDeathSound();
        if (hitUnit == 0 && useCraterImage && shot.doodadList != nullptr)
            shot.doodadList->StartDoodad(craterImage, x, y, true, 30.0, nullptr);
        return;
    }
    // Particles and sound are chosen separately: a record without one of the water effects falls
    // back to the ordinary one.
    if (useWaterSploosh)
    {
        if (shot.particleList != nullptr)
            shot.particleList->StartParticleCluster(waterSplooshIndex, waterSplooshCount, shot.x, shot.y, shot.angle,
                                                    shot.velocityX, shot.velocityY);
    }
    else
        shot.StartImpactClusters(shot.x, shot.y, shot.angle);
    if (useWaterSound)
    {
        if (shot.soundEffects != nullptr)
            shot.soundEffects->PlayLocalizedSound(waterSoundIndex, x, y, soundEffectsPriorityHigh, nullptr, 0.0,
                                                  nullptr, false);
    }
    else
        shot.PlayDeathSound();
    if (useWaterSplashImage && shot.doodadList != nullptr)
        shot.doodadList->StartDoodad(waterSplashImage, x, y, false, 0.5, nullptr);
}

void ProjectileBomb::DrawSight(const Projectile& shot, const ViewTransform& view, double scale) const
{
    SpriteImage* sight = shot.bombSightImage;
    if (sight == nullptr)
        return;
    const double sx = bombImpactX + view.shipTargetDisplayX - view.shipTargetX;
    const double sy = bombImpactY + view.shipTargetDisplayY - view.shipTargetY;
    if (shot.IsVisible(view, sx, sy, sight->radius))
        sight->Draw(sx, sy, static_cast<unsigned short>(bombSightFrame), bombSightAngle, scale);
}

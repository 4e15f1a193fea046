// What happens to an enemy aircraft when it is hit and when it dies, and how
// it is drawn: the hit response, the knock-back push, the death explosion and
// the five crash falls, the damage smoke, the hit test and the body, glow and
// shadow draws.
#include <GL/gl.h>

#include <cmath>

#include "DistortionList.h"
#include "EnemyAircraft.h"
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

double Uniform(RandomGenerator& random, double low, double high)
{
    return low + (high - low) * random.Unit();
}

bool Acrobatic(uint32_t maneuver)
{
    return maneuver >= EnemyAircraft::kManeuverRollNegative && maneuver <= EnemyAircraft::kManeuverBankPositive;
}

// Where the world point is drawn, and whether a radius about it is in view.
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

bool EnemyAircraft::DamageAircraft(double damage, double hitX, double hitY)
{
    // No damage during an acrobatic maneuver, nor to a dying aircraft.
    if (active != 1 || mode != kAircraftFlying || Acrobatic(maneuver))
        return false;
    hitPoints -= damage;
    if (hitPoints > 0.0)
    {
        StartImpactExplosion(hitX, hitY);
        if (distortionList != nullptr && properties.hitDistortion != 0)
            distortionList->StartDistortion(static_cast<DistortionList::DistortionListType>(properties.hitDistortion),
                                            x, y, false, nullptr, nullptr, nullptr);
        return false;
    }
    const double now = Now();
    DeactivateWeapons();
    primaryWeaponFiring = 0;
    // Its formation closes up behind it, or (one time in ten) breaks.
    if (inFormation != 0 || isFormationLeader != 0)
        BreakFormationLeader(false);
    const uint16_t k = static_cast<uint16_t>(static_cast<uint32_t>(7.0 * random->Unit()));
    if (k % 7 != 0)
    {
        StartDeathExplosion();
        mode = kAircraftExploding;
        deathTime = now;
        deathFraction = 0;
    }
    else
    {
        StartImpactExplosion(hitX, hitY);
        const bool bothRollImages = properties.hasRollingImage == 1 && properties.hasFullRollImage == 1;
        static constexpr uint32_t kAllFalls[5] = {kAircraftSpiralCrash, kAircraftRollCrash, kAircraftLoopCrash,
                                                  kAircraftFlickerCrash, kAircraftSpinCrash};
        static constexpr uint32_t kFlatFalls[3] = {kAircraftSpiralCrash, kAircraftFlickerCrash, kAircraftSpinCrash};
        const uint32_t choices = bothRollImages ? 5 : 3;
        const uint16_t m =
            static_cast<uint16_t>(static_cast<uint32_t>(choices * random->Unit())) % choices;
        mode = bothRollImages ? kAllFalls[m] : kFlatFalls[m];
        crashTime = now;
        fallSpeed = 0;
        switch (mode)
        {
        case kAircraftSpiralCrash:
        {
            bool negativeSide = roll < 0.0;
            if (roll == 0.0)
                negativeSide = (random->Crank() & 0x10000u) == 0;
            const double side = negativeSide ? -1.0 : 1.0;
            double limit = 0.0;
            if (bothRollImages)
                limit = 180.0;
            else if (properties.hasRollingImage == 1)
                limit = maxBank;
            // Degrees per unit of height lost: the roll reaches its limit at the ground.
            crashRollRate =
                limit > 0.0 && startAltitude > 0.0 ? (side * limit - roll) / startAltitude : 0.0;
            break;
        }
        case kAircraftRollCrash:
            random->Unit();
            crashRollRate = 540.0;
            break;
        case kAircraftLoopCrash:
            roll = 0;
            crashLoopRate = 360.0;
            break;
        case kAircraftFlickerCrash:
            flickerStart = now;
            flickerEnd = now + Uniform(*random, 0.03, 0.09);
            break;
        default:
            spinRate = 3.0 * kPi;
            if ((random->Crank() & 0x10000u) == 0)
                spinRate = -spinRate;
            spinAngle = bearing;
            break;
        }
        PlaySoundHere(properties.hasCrashSound, properties.crashSoundIndex, false);
    }
    targetable = 0;
    if (distortionList != nullptr && properties.destructionDistortion != 0)
        distortionList->StartDistortion(
            static_cast<DistortionList::DistortionListType>(properties.destructionDistortion), x, y, false, nullptr,
            nullptr, nullptr);
    return true;
}

void EnemyAircraft::StartDeathExplosion()
{
    const EnemyAircraftPropertiesResource& p = properties;
    if (p.hasDeathExplosion == 0)
        return;
    if (explosionManager != nullptr && p.deathExplosionIndex != EnemyAircraftLayout::kNone)
    {
        const double vx = speed * bearingSin, vy = speed * bearingCos;
        if (centreDeathExplosion == 1)
            explosionManager->StartExplosion(p.deathExplosionIndex, currentImage, x, y, startAltitude, bearing, vx,
                                             vy);
        else
            for (uint32_t i = 0; i < EnemyAircraftLayout::kExplodingCircles; i++)
            {
                if (p.collisionCircleExplodes[i] != 1)
                    continue;
                const double cx = p.collisionCircleX[i], cy = p.collisionCircleY[i];
                explosionManager->StartExplosion(p.deathExplosionIndex, currentImage,
                                                 x + cx * bearingCos + cy * bearingSin,
                                                 y - cx * bearingSin + cy * bearingCos, startAltitude, bearing, vx, vy);
            }
    }
    PlaySoundHere(p.hasDeathSound, p.deathSoundIndex, false);
}

void EnemyAircraft::StartImpactExplosion(double atX, double atY)
{
    const EnemyAircraftPropertiesResource& p = properties;
    if (p.hasImpactExplosion == 0)
        return;
    if (explosionManager != nullptr && p.impactExplosionIndex != EnemyAircraftLayout::kNone)
        explosionManager->StartExplosion(p.impactExplosionIndex, currentImage, atX, atY, startAltitude, bearing,
                                         speed * bearingSin, speed * bearingCos);
    if (p.hasImpactSound != 0 && soundEffects != nullptr && p.impactSoundIndex != EnemyAircraftLayout::kNone)
        soundEffects->PlayLocalizedSound(p.impactSoundIndex, atX, atY, soundEffectsPriorityHigh, nullptr, 0.0,
                                         nullptr, true);
}

void EnemyAircraft::StartImpactExplosion()
{
    StartImpactExplosion(x, y);
}

void EnemyAircraft::DeathExplosionStep(double dt, double now)
{
    const double fade = properties.deathFadeTime;
    if (now <= deathTime + fade && fade > 0.0)
    {
        deathFraction = (now - deathTime) / fade;
        double px = 0, py = 0;
        PushStep(dt, 1, &px, &py);
        x += px;
        y += py;
    }
    else
        mode = kAircraftInactive;
}

void EnemyAircraft::CrashStep(double dt, double now)
{
    fallSpeed += dt * 64.0;
    const double dz = dt * fallSpeed;
    altitude -= dz;
    if (altitude >= 0.0)
    {
        switch (mode)
        {
        case kAircraftSpiralCrash:
            roll += dz * crashRollRate;
            SetRollingImage();
            bearing += (crashRollRate <= 0.0 ? -1.0 : 1.0) * dt * kPi / 4.0;
            break;
        case kAircraftRollCrash:
            roll += dt * crashRollRate;
            SetRollingImage();
            break;
        case kAircraftLoopCrash:
            loop += dt * crashLoopRate;
            if (loop >= 360.0)
                loop -= 360.0;
            SetLoopingImage();
            break;
        case kAircraftFlickerCrash:
            if (now >= flickerEnd)
            {
                flickerStart = now + Uniform(*random, 0.1, 0.2);
                flickerEnd = flickerStart + Uniform(*random, 0.03, 0.09);
            }
            SetRollingImage();
            break;
        default:
            spinAngle += dt * spinRate;
            SetRollingImage();
            break;
        }
    }
    else
    {
        StartDeathExplosion();
        altitude = 0;
        mode = kAircraftExploding;
        deathFraction = 0;
        deathTime = now;
    }
    bearing = std::fmod(bearing, 2.0 * kPi);
    if (bearing < 0.0)
        bearing += 2.0 * kPi;
    TakeBearing();
    enemy_acrobatics::TakeAttitude(*this);
    // During a crash a push dies out twice as fast as in flight.
    double px = 0, py = 0;
    PushStep(dt, 2, &px, &py);
    x += dt * speed * bearingSin + px;
    y += dt * speed * bearingCos + py;
}

void EnemyAircraft::EmitDamageSmoke(double dt)
{
    const EnemyAircraftPropertiesResource& p = properties;
    if (!(hitPoints < maxHitPoints) || p.hasDamageSmoke != 1)
        return;
    const double fs = mode == kAircraftSpinCrash ? std::sin(spinAngle) : bearingSin;
    const double fc = mode == kAircraftSpinCrash ? std::cos(spinAngle) : bearingCos;
    smokeAccumulator += dt * smokeRate;
    // A rate set absurdly high starts no more than a full cluster a step.
    const double owed = std::min(smokeAccumulator, 1024.0);
    const uint32_t n = owed >= 1.0 ? static_cast<uint32_t>(owed) : 0;
    if (n == 0)
        return;
    auto emit = [&](float sx, float sy) {
        if (particleList == nullptr || p.damageSmokeParticleIndex == EnemyAircraftLayout::kNone)
            return;
        particleList->StartParticleCluster(p.damageSmokeParticleIndex, n,
                                           x + fc * rollCos * sx + fs * loopCos * sy,
                                           y - fs * rollCos * sx + fc * loopCos * sy, bearing, speed * fs,
                                           speed * fc);
    };
    emit(p.smokePoint1X, p.smokePoint1Y);
    if (p.hasSecondSmokePoint == 1 && hitPoints <= secondSmokeThreshold)
    {
        emit(p.smokePoint2X, p.smokePoint2Y);
        if (p.hasThirdSmokePoint == 1 && hitPoints <= thirdSmokeThreshold)
            emit(p.smokePoint3X, p.smokePoint3Y);
    }
    smokeAccumulator = std::min(smokeAccumulator - n, 1024.0);
}

bool EnemyAircraft::IsColliding(double px, double py) const
{
    if (active != 1 || mode != kAircraftFlying || Acrobatic(maneuver))
        return false;
    const EnemyAircraftPropertiesResource& p = properties;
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

void EnemyAircraft::Draw(const ViewTransform& view)
{
    if (active != 1 || currentImage == nullptr || mode == kAircraftInactive)
        return;
    const ScreenPoint at = OnScreen(view, x, y);
    if (!at.Visible(bodyRadius))
        return;
    const double scale = 1.0 + (altitude - startAltitude) / 128.0;
    const unsigned short frame = static_cast<unsigned short>(currentFrame & 0xffff);
    currentImage->colorRed = tintRed;
    currentImage->colorGreen = tintGreen;
    currentImage->colorBlue = tintBlue;
    const double jx = at.x + arrivalJitterX, jy = at.y + arrivalJitterY;
    switch (mode)
    {
    case kAircraftFlickerCrash:
        if (Now() > flickerStart)
            currentImage->Draw(jx, jy, frame, bearing, scale, PlayFieldColorGlow, 1.0);
        else
            currentImage->Draw(jx, jy, frame, bearing, scale, PlayFieldColorFade, 0.0);
        break;
    case kAircraftSpinCrash: currentImage->Draw(jx, jy, frame, spinAngle, scale, PlayFieldColorFade, 0.0); break;
    case kAircraftExploding:
        currentImage->Draw(at.x, at.y, frame, bearing, scale, PlayFieldColorFade, deathFraction);
        break;
    default:
        if (arrived == 1)
            currentImage->Draw(at.x, at.y, frame, bearing, scale, PlayFieldColorFade, 0.0);
        else
            currentImage->Draw(jx, jy, frame, bearing, scale, PlayFieldColorFade, arrivalFade);
        break;
    }
}

void EnemyAircraft::DrawGlow(const ViewTransform& view)
{
    const EnemyAircraftPropertiesResource& p = properties;
    if (active != 1 || p.hasGlow == 0 || images.glowImage == nullptr || initialized != 1)
        return;
    double alpha = 0;
    if (mode == kAircraftFlying || mode == kAircraftSpiralCrash)
        alpha = 1.0;
    else if (mode == kAircraftExploding)
        alpha = 1.0 - deathFraction;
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

void EnemyAircraft::DrawShadow(const ViewTransform& view)
{
    if (active != 1 || currentImage == nullptr)
        return;
    const ScreenPoint at = OnScreen(view, x, y);
    if (!at.Visible(shadowRadius))
        return;
    const double scale = 1.0 + (altitude - startAltitude) / 128.0;
    const unsigned short frame = static_cast<unsigned short>(currentFrame & 0xffff);
    if (mode == kAircraftFlying || mode == kAircraftSpiralCrash)
    {
        if (arrived == 1)
            currentImage->Draw(at.x + altitude, at.y - altitude, frame, bearing, scale, PlayFieldShadow, 0.5);
        else
            currentImage->Draw(at.x + arrivalJitterX + altitude, at.y + arrivalJitterY - altitude, frame, bearing,
                               scale, PlayFieldShadow, 0.5 * (1.0 - arrivalFade));
    }
    else if (mode == kAircraftExploding)
        currentImage->Draw(at.x + altitude, at.y - altitude, frame, bearing, scale, PlayFieldShadow,
                           0.5 * (1.0 - deathFraction));
}

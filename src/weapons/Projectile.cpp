/*
 * Runs one pooled shot, which may be a bullet, missile, beam or bomb, from launch to its end.
 * Initialize ties the slot to the game's services and clock and has to succeed before a start
 * method is used. The aimed and predictive starts work out a bearing and hand over to
 * StartProjectile, which copies the properties into the slot. Update then runs once a frame:
 * AdvanceLife moves timed shots from flying to ending to idle, a step for the kind moves them, and
 * UpdateCommon adds particles, registration and the trail. Missile steering and bomb behaviour are
 * delegated to the missile and bomb members.
 */
#include "Projectile.h"

#include <GL/gl.h>

#include <algorithm>
#include <cmath>

#include "Logger.h"
#include "ParticleList.h"
#include "RandomNumber.h"
#include "SoundEffects.h"
#include "SpriteImage.h"
#include "Trigonometry.h"
#include "VideoTimer.h"

namespace {

constexpr double kPi = 3.141592653589793;
constexpr double kTwoPi = 2.0 * kPi;
constexpr double kRadiansPerDegree = kPi / 180.0;
constexpr uint32_t kNone = ProjectileProperties::kNone;
// The smallest share of its nominal length a varied life keeps: a variation
// of 100 percent would otherwise give a shot no life at all.
constexpr double kShortestLifeFactor = 0.01;

using Kind = ProjectilePropertiesResource::Kind;

// A value as a whole number for a log line; one that is not a number or lies
// beyond the range of one logs as 0 or the nearest bound.
int WholeForLog(double value)
{
    if (std::isnan(value))
        return 0;
    return static_cast<int>(std::clamp(value, -2.0e9, 2.0e9));
}

} // namespace

// Bearings are measured from the positive y axis towards the positive x axis, so (0, 1) gives 0
// and (1, 0) gives a quarter turn. That is why velocities below use sine for x and cosine for y.
// The result runs from -pi/2 to 3pi/2 and is not wrapped.
double Projectile::BearingOf(double dx, double dy)
{
    return kPi / 2.0 - std::atan2(dy, dx);
}

// Brings an angle into the range from 0 up to but not including a full turn. An infinite or NaN
// angle becomes 0, so it cannot spread into later positions.
double Projectile::WrapAngle(double angle)
{
    if (!std::isfinite(angle))
        return 0.0;
    if (angle >= kTwoPi || angle < 0.0)
    {
        angle = std::fmod(angle, kTwoPi);
        if (angle < 0.0)
            angle += kTwoPi;
        // Adding a full turn to a tiny negative remainder such as -1e-20 rounds to exactly a full
        // turn, which lies outside the range.
        if (angle >= kTwoPi)
            angle = 0.0;
    }
    return angle;
}

// Puts the slot in a neutral state without touching what the pointers refer to. With initialized
// and active both 0, Update returns at once.
void Projectile::ResetSlot()
{
    generation = 0;
    services = nullptr;
    particleList = nullptr;
    soundEffects = nullptr;
    doodadList = nullptr;
    videoTimer = nullptr;
    state = kProjectileIdle;
    initialized = 0;
    active = 0;
    lockRingImage = bombSightImage = lockWarningImage = nullptr;
    splitPending = 0;
}

// Needs both the services and a timer. On failure initialized stays 0, which keeps Update from
// reaching the clock through a null pointer. Particles and doodads may be absent without failing
// the call. The slot is left inactive until a shot is started.
bool Projectile::Initialize(const ProjectileServices* given)
{
    initialized = 0;
    active = 0;
    services = given;
    videoTimer = given != nullptr && given->effects != nullptr ? given->effects->timer : nullptr;
    particleList = given != nullptr && given->effects != nullptr ? given->effects->particles : nullptr;
    doodadList = given != nullptr && given->effects != nullptr ? given->effects->doodads : nullptr;
    // Sounds are optional: a game without an audio device still shoots.
    soundEffects = EffectSounds(given != nullptr ? given->effects : nullptr);
    if (services == nullptr || videoTimer == nullptr)
        return false;
    initialized = 1;
    poolIndex = 0;
    streakAvailable = 0;
    drawScale = 1.0;
    return true;
}

double Projectile::Now() const
{
    return videoTimer->clock;
}

double Projectile::Step() const
{
    return videoTimer->FrameDuration();
}

double Projectile::VariedTime(double nominal, double variation)
{
    const double factor = 1.0 + (2.0 * Draws().Unit() - 1.0) * 0.01 * variation;
    return nominal * std::max(factor, kShortestLifeFactor);
}

// The grid repeats every 128 cells, so the mask keeps the low seven bits. Adding 128 leaves the
// cell unchanged but lifts slightly negative values above zero before the cast, which cuts towards
// zero: -0.5 becomes 127.5 and lands in cell 127 instead of sharing cell 0 with 0.5. A value that
// is not finite counts as 0, because casting it would be undefined.
void Projectile::ComputeGridCell()
{
    const double column = (positionX - services->gridOriginX) * services->gridScale + 128.0;
    const double row = (positionY - services->gridOriginY) * services->gridScale + 128.0;
    gridColumn = static_cast<uint16_t>(static_cast<int64_t>(std::isfinite(column) ? column : 0.0) & 127);
    gridRow = static_cast<uint16_t>(static_cast<int64_t>(std::isfinite(row) ? row : 0.0) & 127);
}

// Makes the shot known for this frame at its current position. Enemy shots other than bombs go to
// the large-unit callback, if there is one; the rest just store their grid cell. Owner, kind,
// position and collision radius must be set beforehand.
void Projectile::Register()
{
    if (IsEnemy() && projectileType != Kind::kBomb)
    {
        if (services->addLargeUnit != nullptr)
            services->addLargeUnit(services->field, positionX, positionY, collisionRadius, poolIndex,
                                   kEnemyProjectileBits);
    }
    else
        ComputeGridCell();
}

// Stores the target as standing still and fires straight at where it is now.
bool Projectile::StartAimedProjectile(SpriteImage* image, const ProjectileProperties* properties, double x,
                                      double y, double targetX_, double targetY_, double height_, double damage_,
                                      ProjectileOwner owner_, bool showChargeGlow_, double charge_, long generation_)
{
    aimTargetX = targetX_;
    aimTargetY = targetY_;
    aimTargetVelocityX = aimTargetVelocityY = 0;
    return StartProjectile(image, properties, x, y, BearingOf(targetX_ - x, targetY_ - y), height_, damage_, owner_,
                           showChargeGlow_, charge_, generation_);
}

// Leads a moving target. When no intercept exists, or the kind has no speed to predict with, the
// shot goes at the target's present position instead of being refused.
bool Projectile::StartPredictiveProjectile(SpriteImage* image, const ProjectileProperties* properties, double x,
                                           double y, double targetX_, double targetY_, double targetVelocityX,
                                           double targetVelocityY, double height_, double damage_,
                                           ProjectileOwner owner_, bool showChargeGlow_, double charge_,
                                           long generation_)
{
    aimTargetX = targetX_;
    aimTargetY = targetY_;
    aimTargetVelocityX = targetVelocityX;
    aimTargetVelocityY = targetVelocityY;
    double aim = 0;
    if (!ComputePredictiveFiringSolution(properties, x, y, &aim))
        aim = BearingOf(targetX_ - x, targetY_ - y);
    return StartProjectile(image, properties, x, y, aim, height_, damage_, owner_, showChargeGlow_, charge_,
                           generation_);
}

// Finds the time t at which a shot of constant speed s reaches the moving target, from a*t*t +
// 2*b*t - distance squared = 0. For a target at (100, 0) moving at (0, 30) and s = 50, a is 1600,
// b is 0 and t is 4000 / 1600 = 2.5. The aim point is (100, 75), which is 125 away, just what the
// shot covers in 2.5. Acceleration is not part of the calculation, and *out is written on success
// alone.
bool Projectile::ComputePredictiveFiringSolution(const ProjectileProperties* properties, double x, double y,
                                                 double* out) const
{
    if (properties == nullptr || out == nullptr)
        return false;
    double s = 0;
    if (properties->projectileType == Kind::kBullet)
        s = properties->bulletSpeed;
    else if (properties->projectileType == Kind::kBeam)
        s = properties->beamMinSpeed;
    else
        return false;
    const double dx = aimTargetX - x, dy = aimTargetY - y;
    const double vx = aimTargetVelocityX, vy = aimTargetVelocityY;
    const double a = s * s - (vx * vx + vy * vy);
    const double b = -(dx * vx + dy * vy);
    const double disc = b * b + a * (dx * dx + dy * dy);
    // A shot exactly as fast as the target has no quadratic term; an
    // intercept before the shot leaves is behind the gun. Neither is a solution.
    if (!(disc >= 0.0) || a == 0.0)
        return false;
    const double t = (std::sqrt(disc) - b) / a;
    // Written as a negated comparison so that a NaN is rejected along with a negative time.
    if (!(t >= 0.0) || !std::isfinite(t))
        return false;
    *out = WrapAngle(BearingOf(aimTargetX + vx * t - x, aimTargetY + vy * t - y));
    return true;
}

// Fills the slot from the properties and returns false if the shot may not or cannot start. The
// given generation is the parent's, and the new shot is one deeper: with maxSplitDepth 2, passing
// 1 starts a shot of generation 2, while passing 2 is refused. That limit ends chains of splitting
// shots. The slot is reused, so state left from an earlier shot has to be overwritten here.
bool Projectile::StartProjectile(SpriteImage* image, const ProjectileProperties* p, double x, double y,
                                 double startBearing, double height_, double damage_, ProjectileOwner owner_,
                                 bool showChargeGlow_, double charge_, long generation_)
{
    generation = static_cast<int32_t>(generation_ + 1);
    if (p == nullptr || generation > static_cast<int64_t>(p->maxSplitDepth))
        return false;
    bodyImage = image;
    if (!BaseSprite::Initialize(image, height_, 0.0, videoTimer))
    {
        LOG_MESSAGE("Could not initialize base sprite.");
        active = 0;
        return false;
    }
    positionX = startX = x;
    positionY = startY = y;
    damage = damage_;
    active = 1;
    owner = owner_;
    if (charge_ > 1.0)
    {
        charged = 1;
        charge = charge_;
        // Maps charge to trail strength: a charge of 2.5 gives 0.5 and a charge of 4 gives 1. A
        // charge of 1 or less counts as uncharged.
        trailIntensity = (charge_ - 1.0) / 3.0;
    }
    else
    {
        charged = 0;
        charge = 1.0;
        trailIntensity = 0.0;
    }
    // Has to come before Register, which passes the radius on for enemy shots. The larger half
    // extent makes the circle reach the longer side of the frame.
    collisionRadius = std::max(image->halfScaledFrameWidth, image->halfScaledFrameHeight);
    projectileType = p->projectileType;
    Register();
    LOG_FORMAT("Projectile starting at x = %d", WholeForLog(x));
    LOG_FORMAT("           starting at y = %d", WholeForLog(y));
    LOG_FORMAT("           starting at b = %d", WholeForLog(startBearing / kRadiansPerDegree));

    // The spread is in degrees to either side: with a spread of 10, a draw of 0.75 turns the shot
    // by +5 degrees. The correction below adds or removes a single turn, which is enough for
    // bearings from BearingOf with an ordinary spread.
    double finalBearing = startBearing + (2.0 * Draws().Unit() - 1.0) * p->bearingSpread * kRadiansPerDegree;
    if (finalBearing < 0.0)
        finalBearing += kTwoPi;
    else if (finalBearing >= kTwoPi)
        finalBearing -= kTwoPi;
    BaseSprite::x = x;
    BaseSprite::y = y;
    angle = finalBearing;
    state = kProjectileFlying;
    animating = image->frameCount > 1 ? 1 : 0;
    missile.Clear();

    const double now = Now();
    // Sets the clock marks that AdvanceLife reads, for every kind except bombs. The life is varied
    // but the fade is not: starting at 10 with a varied life of 2 and a fade of 0.5, the life ends
    // at 12 and the fade at 12.5.
    auto timedLife = [&](double nominal, double fade) {
        fadeTime = fade;
        lifetime = VariedTime(nominal, p->lifetimeVariation);
        startTime = now;
        endTime = now + lifetime;
        fadeEndTime = endTime + fadeTime;
        fadeProgress = 0;
    };
    switch (projectileType)
    {
    case Kind::kMissile:
        timedLife(p->missileLifetime, p->missileFadeTime);
        // Enemy speeds pass through the services' scaling, while other owners use the property as
        // it stands. The same rule holds for beams and bullets below.
        minSpeed = IsEnemy() ? services->Velocity(p->missileMinSpeed) : p->missileMinSpeed;
        maxSpeed = IsEnemy() ? services->Velocity(p->missileMaxSpeed) : p->missileMaxSpeed;
        speed = minSpeed;
        heading = finalBearing;
        headingSin = std::sin(heading);
        headingCos = std::cos(heading);
        velocityX = speed * headingSin;
        velocityY = speed * headingCos;
        acceleration = p->missileAcceleration;
        missile.Start(*this, *p);
        angle = heading;
        break;
    case Kind::kBeam:
        timedLife(p->beamLifetime, p->beamFadeTime);
        alpha = 1.0;
        minSpeed = IsEnemy() ? services->Velocity(p->beamMinSpeed) : p->beamMinSpeed;
        maxSpeed = IsEnemy() ? services->Velocity(p->beamMaxSpeed) : p->beamMaxSpeed;
        speed = minSpeed;
        acceleration = p->beamAcceleration;
        maxLength = p->beamMaxLength;
        length = 0;
        bearing = finalBearing;
        bearingSin = std::sin(bearing);
        bearingCos = std::cos(bearing);
        velocityX = speed * bearingSin;
        velocityY = speed * bearingCos;
        // Head, tail and middle begin at the same point, so the beam grows out of its starting
        // place from length 0.
        tailX = middleX = x;
        tailY = middleY = y;
        // UpdateBeam divides by this length, so an image without height is given 1.
        imageLength = image->scaledFrameHeight > 0 ? image->scaledFrameHeight : 1.0;
        lengthScale = 0;
        break;
    case Kind::kBomb:
        bearing = finalBearing;
        bearingSin = std::sin(bearing);
        bearingCos = std::cos(bearing);
        bomb.Start(*this, *p, x, y, height_, now);
        break;
    default:
        timedLife(p->bulletLifetime, p->bulletFadeTime);
        heading = finalBearing;
        headingSin = Trigonometry::Sin(heading);
        headingCos = Trigonometry::Cos(heading);
        speed = IsEnemy() ? services->Velocity(p->bulletSpeed) : p->bulletSpeed;
        velocityX = speed * headingSin;
        velocityY = speed * headingCos;
        acceleration = p->bulletAcceleration;
        sideAcceleration = p->bulletSideAcceleration;
        forwardWaveFrequency = p->forwardWaveFrequency;
        forwardWaveAmplitude = p->forwardWaveAmplitude;
        forwardWavePhase = p->forwardWavePhase * kRadiansPerDegree;
        sideWaveFrequency = p->sideWaveFrequency;
        sideWaveAmplitude = p->sideWaveAmplitude;
        sideWavePhase = p->sideWavePhase * kRadiansPerDegree;
        waveRampEndTime = startTime + p->waveRampTime;
        jitterEnabled = p->jitterEnabled ? 1 : 0;
        jitterAngle = p->jitterAngle;
        jitterInterval = p->jitterInterval;
        nextJitterTime = startTime + jitterInterval;
        spinRate = p->spinRate;
        // A spinning bullet starts at a random orientation, which keeps shots fired together from
        // turning in step. One without spin faces along its bearing.
        spinAngle = spinRate == 0.0 ? finalBearing : finalBearing + Draws().Unit() * kTwoPi;
        angle = spinAngle;
        break;
    }

    height = height_;
    usePrimaryParticles = p->usePrimaryParticles;
    primaryParticleIndex = p->primaryParticleIndex;
    // A negative quantity turned into an unsigned count would become enormous, so it is held at 0
    // first.
    primaryParticleCount = static_cast<uint32_t>(std::max(0L, services->Quantity(p->primaryParticleCount)));
    useSecondaryParticles = p->useSecondaryParticles;
    secondaryParticleIndex = p->secondaryParticleIndex;
    secondaryParticleCount = static_cast<uint32_t>(std::max(0L, services->Quantity(p->secondaryParticleCount)));
    useFlightParticles = p->useFlightParticles;
    flightParticleIndex = p->flightParticleIndex;
    flightParticleRate = services->Rate(p->flightParticleRate);
    flightParticleAccumulator = 0;
    useGlowImage = p->useGlowImage;
    glowImage = p->glowImage;
    glowRed = p->glowRed;
    glowGreen = p->glowGreen;
    glowBlue = p->glowBlue;
    drawAdditive = p->drawAdditive;
    deathSoundIndex = p->deathSoundIndex;
    useDeathSound = p->useDeathSound && deathSoundIndex != kNone;
    continuesAfterHit = p->continuesAfterHit;
    animateOverLifetime = p->animateOverLifetime;
    piercedOnce = spent = passingThrough = 0;
    lifeFraction = 0;
    drawScale = 1.0;
    showChargeGlow = showChargeGlow_ ? 1 : 0;
    // Points left by the slot's previous shot would otherwise be joined to the new trail.
    for (int i = 0; i < kTrailPoints; i++)
    {
        trailValid[i] = 0;
        trailX[i] = trailY[i] = 0;
    }
    splitPending = 0;
    splits = p->splits ? 1 : 0;
    splitProjectileIndex = p->splitProjectileIndex;
    splitCount = p->splitCount;
    splitSpread = p->splitSpread;
    splitBearingOffset = p->splitBearingOffset;
    maxSplitDepth = p->maxSplitDepth;
    splitBearingRandomness = p->splitBearingRandomness;
    return true;
}

// The clusters receive the shot's velocity as well as the angle. Does nothing without a particle
// list, so callers need not check.
void Projectile::StartImpactClusters(double x_, double y_, double angle_)
{
    if (particleList == nullptr)
        return;
    if (usePrimaryParticles)
        particleList->StartParticleCluster(primaryParticleIndex, primaryParticleCount, x_, y_, angle_, velocityX,
                                           velocityY);
    if (useSecondaryParticles)
        particleList->StartParticleCluster(secondaryParticleIndex, secondaryParticleCount, x_, y_, angle_,
                                           velocityX, velocityY);
}

void Projectile::PlayDeathSound()
{
    if (useDeathSound && soundEffects != nullptr)
        soundEffects->PlayLocalizedSound(deathSoundIndex, positionX, positionY, soundEffectsPriorityHigh, nullptr, 0.0,
                                         nullptr, false);
}

// Frees the slot before playing the sound, which is placed at the shot's last position.
void Projectile::EndLife()
{
    state = kProjectileIdle;
    active = 0;
    PlayDeathSound();
}

// Returns true while the caller should go on moving the shot, and false before its start or once
// it has ended. The first update past endTime enters the ending state, starts the impact clusters
// and flags a split. The final end requires that state, so even one long frame that jumps past the
// whole fade cannot skip those effects.
bool Projectile::AdvanceLife(double now)
{
    if (now < startTime)
        return false;
    if (now > fadeEndTime && state == kProjectileEnding)
    {
        EndLife();
        return false;
    }
    if (now > endTime)
    {
        if (state == kProjectileEnding)
        {
            // With an end at 12 and a fade of 0.5, a time of 12.25 gives 0.5. A fade of 0 counts
            // as complete, which avoids dividing by zero.
            fadeProgress = fadeTime > 0.0 ? (now - endTime) / fadeTime : 1.0;
            if (projectileType == Kind::kBeam)
                alpha = 1.0 - fadeProgress;
        }
        else
        {
            state = kProjectileEnding;
            if (splits)
                splitPending = 1;
            if (projectileType == Kind::kBeam)
            {
                alpha = 1.0;
                // A beam's sprite is centred on its middle, so the burst is placed at the head
                // instead. Other kinds burst where they are drawn.
                StartImpactClusters(positionX, positionY, bearing);
            }
            else
                StartImpactClusters(BaseSprite::x, BaseSprite::y, angle);
            fadeProgress = 0;
        }
    }
    return true;
}

// Spreads the frames over the life in place of the image's own timing: with 8 frames, half a life
// shows frame 4. The fraction passes 1 during the fade, so the frame is held at the last one, 7.
void Projectile::AnimateOverLife()
{
    lifeFraction = lifetime > 0.0 ? (Now() - startTime) / lifetime : 1.0;
    if (!animateOverLifetime || spriteImage == nullptr)
        return;
    const double frames = spriteImage->frameCount;
    const double frame = std::min(frames * lifeFraction, frames - 1.0);
    framePosition = std::max(frame, 0.0);
    currentFrame = static_cast<uint16_t>(framePosition);
}

// Moves a bullet along its path and then offsets the sprite by the waves. The heading is taken
// afresh from the velocity each time, so sideways acceleration bends the path and later pushes
// follow the bend. Forward is (sin, cos) of the heading and sideways is (cos, -sin).
void Projectile::UpdateBullet(double now, double dt)
{
    heading = BearingOf(velocityX, velocityY);
    if (jitterEnabled && now >= nextJitterTime)
    {
        // Advancing from the planned time rather than from now keeps the average rate steady when
        // frames are late. One update makes at most one turn.
        nextJitterTime += jitterInterval;
        heading += jitterAngle * (2.0 * Draws().Unit() - 1.0);
        // The speed is measured before the turn so that jitter changes direction without changing
        // speed.
        const double s = std::hypot(velocityX, velocityY);
        headingSin = Trigonometry::Sin(heading);
        headingCos = Trigonometry::Cos(heading);
        velocityX = s * headingSin;
        velocityY = s * headingCos;
    }
    else
    {
        headingSin = Trigonometry::Sin(heading);
        headingCos = Trigonometry::Cos(heading);
    }
    if (acceleration != 0.0)
    {
        velocityX += dt * acceleration * headingSin;
        velocityY += dt * acceleration * headingCos;
    }
    if (sideAcceleration != 0.0)
    {
        velocityX += dt * sideAcceleration * headingCos;
        velocityY -= dt * sideAcceleration * headingSin;
    }
    double ramp = 1.0;
    // The waves grow in gradually: with a start at 10 and a ramp ending at 14, a time of 11 gives
    // a quarter of the amplitude. The second test rules out a ramp of no length.
    if (now < waveRampEndTime && waveRampEndTime > startTime)
        ramp = 1.0 - (waveRampEndTime - now) / (waveRampEndTime - startTime);
    double forward = 0, side = 0;
    if (forwardWaveAmplitude != 0.0)
    {
        // The frequency counts whole cycles per unit of time. Keeping a running phase, wrapped by
        // one turn at a time, stops it from growing over a long life.
        forwardWavePhase += dt * forwardWaveFrequency * kTwoPi;
        if (forwardWavePhase >= kTwoPi)
            forwardWavePhase -= kTwoPi;
        forward = ramp * forwardWaveAmplitude * std::sin(forwardWavePhase);
    }
    if (sideWaveAmplitude != 0.0)
    {
        sideWavePhase += dt * sideWaveFrequency * kTwoPi;
        if (sideWavePhase >= kTwoPi)
            sideWavePhase -= kTwoPi;
        side = ramp * sideWaveAmplitude * std::sin(sideWavePhase);
    }
    positionX += dt * velocityX;
    positionY += dt * velocityY;
    spinAngle += dt * spinRate;
    if (spinAngle >= kTwoPi)
        spinAngle -= kTwoPi;
    else if (spinAngle < 0.0)
        spinAngle += kTwoPi;
    angle = spinAngle;
    // The waves shift the sprite and are not added to positionX and positionY, so the offset does
    // not build up from frame to frame.
    BaseSprite::x = positionX + forward * headingSin + side * headingCos;
    BaseSprite::y = positionY + forward * headingCos - side * headingSin;
    AnimateOverLife();
}

// In flight the head advances and the tail stays put until the beam reaches its maximum length,
// after which the tail is drawn along. While ending, the head stands still and the tail runs up to
// it, so the beam shrinks into its end point.
void Projectile::UpdateBeam(double now, double dt)
{
    (void)now;
    if (acceleration != 0.0 && speed < maxSpeed)
    {
        speed = std::min(speed + dt * acceleration, maxSpeed);
        velocityX = speed * bearingSin;
        velocityY = speed * bearingCos;
    }
    double drawnLength = length;
    if (state == kProjectileFlying)
    {
        positionX += dt * velocityX;
        positionY += dt * velocityY;
        length = std::hypot(positionX - tailX, positionY - tailY);
        drawnLength = length;
        if (length > maxLength)
        {
            // Places the tail exactly the maximum length behind the head, measured along the
            // bearing.
            tailX = positionX - maxLength * bearingSin;
            tailY = positionY - maxLength * bearingCos;
            drawnLength = maxLength;
        }
    }
    else
    {
        tailX += dt * velocityX;
        tailY += dt * velocityY;
        const double newLength = std::hypot(positionX - tailX, positionY - tailY);
        // The gap shrinks until the tail passes the head and then widens again, and the widening
        // marks the end. From length 5 in steps of 3 the gap goes 2, 1, 4, and the beam stops at
        // 4. Returning here leaves the last sprite placement untouched.
        if (newLength > length)
        {
            active = 0;
            state = kProjectileIdle;
            return;
        }
        length = drawnLength = newLength;
    }
    middleX = (tailX + positionX) / 2.0;
    middleY = (tailY + positionY) / 2.0;
    BaseSprite::x = middleX;
    BaseSprite::y = middleY;
    angle = bearing;
    // Stretches the image to the beam: a drawn length of 60 with an image 20 high gives 3.
    lengthScale = drawnLength / imageLength;
    AnimateOverLife();
}

// Handles what the kinds share after they have moved, so that particles, registration and trail
// use this frame's position.
void Projectile::UpdateCommon(double now, double dt)
{
    if (useFlightParticles && state == kProjectileFlying)
    {
        // Carries fractions between frames: at 0.4 per update the sum goes 0.4, 0.8, 1.2, one
        // particle starts, and 0.2 is kept. An update starts at most one.
        flightParticleAccumulator += dt * flightParticleRate;
        if (flightParticleAccumulator >= 1.0)
        {
            if (particleList != nullptr && projectileType == Kind::kBeam)
                particleList->StartParticle(flightParticleIndex, positionX, positionY, bearing, velocityX, velocityY,
                                            -1);
            else if (particleList != nullptr)
                particleList->StartParticle(flightParticleIndex, BaseSprite::x, BaseSprite::y, angle, velocityX,
                                            velocityY, -1);
            flightParticleAccumulator -= 1.0;
        }
    }
    // Ending shots are no longer registered; they are left to fade.
    if (state == kProjectileFlying)
        Register();
    if (passingThrough && now >= passThroughEndTime)
        passingThrough = 0;
    if (charged)
    {
        // A new trail point is stored once the sprite has moved more than four times the charge on
        // either axis, so point spacing depends on distance and not on frame rate. Index 0 is the
        // newest point.
        const double reach = 4.0 * charge;
        if (!trailValid[0] || std::fabs(BaseSprite::x - trailX[0]) > reach ||
            std::fabs(BaseSprite::y - trailY[0]) > reach)
        {
            // Shifts from the oldest end down, since going the other way would copy the newest
            // point over all the others.
            for (int i = kTrailPoints - 1; i > 0; i--)
            {
                trailValid[i] = trailValid[i - 1];
                trailX[i] = trailX[i - 1];
                trailY[i] = trailY[i - 1];
            }
            trailValid[0] = 1;
            trailX[0] = BaseSprite::x;
            trailY[0] = BaseSprite::y;
        }
    }
}

// The base sprite is updated first so that a frame chosen by AnimateOverLife is written after it.
// Each kind can end the shot part way through; the early returns then keep UpdateCommon from
// adding particles or trail points to a finished shot.
void Projectile::Update()
{
    if (!active || initialized == 0)
        return;
    BaseSprite::Update();
    const double now = Now();
    const double dt = Step();
    switch (projectileType)
    {
    case Kind::kBomb:
        if (!bomb.Update(*this, now, dt))
            return;
        break;
    case Kind::kMissile:
        if (!AdvanceLife(now))
            return;
        missile.Steer(*this, dt);
        AnimateOverLife();
        break;
    case Kind::kBeam:
        if (!AdvanceLife(now))
            return;
        UpdateBeam(now, dt);
        if (!active)
            return;
        break;
    default:
        if (!AdvanceLife(now))
            return;
        UpdateBullet(now, dt);
        break;
    }
    UpdateCommon(now, dt);
}

// True for a live missile in flight without a target, which tells the caller to look for one.
// Ending missiles do not ask again.
bool Projectile::IsNewTargetNeeded() const
{
    return initialized && active && state == kProjectileFlying && projectileType == Kind::kMissile &&
           !missile.hasTarget;
}

// The missile member makes the actual judgement; other kinds and shots not in flight are refused
// before distanceSquared is written.
bool Projectile::IsTargetAcquireable(double x_, double y_, double* distanceSquared) const
{
    if (!active || projectileType != Kind::kMissile || state != kProjectileFlying)
        return false;
    return missile.IsTargetAcquireable(*this, x_, y_, distanceSquared);
}

void Projectile::NewTargetAcquired(MissileTargetType type, const uint32_t* alive, const uint32_t* acquireable,
                                   const double* x_, const double* y_, double radius)
{
    missile.NewTargetAcquired(type, alive, acquireable, x_, y_, radius);
}

// Turns a shot without changing its speed. Beams rebuild their velocity from the stored speed,
// while bombs and bullets measure it from the velocity itself. For a missile just the heading and
// the drawn angle change here, and its velocity is left as it was. The bearing is in radians.
void Projectile::SetBearing(float newBearing)
{
    const double b = newBearing;
    switch (projectileType)
    {
    case Kind::kMissile:
        heading = b;
        break;
    case Kind::kBeam:
        bearing = b;
        bearingSin = Trigonometry::Sin(b);
        bearingCos = Trigonometry::Cos(b);
        velocityX = speed * bearingSin;
        velocityY = speed * bearingCos;
        break;
    case Kind::kBomb:
    {
        const double s = std::hypot(velocityX, velocityY);
        bearing = b;
        bearingSin = Trigonometry::Sin(b);
        bearingCos = Trigonometry::Cos(b);
        velocityX = s * bearingSin;
        velocityY = s * bearingCos;
        break;
    }
    default:
    {
        const double s = std::hypot(velocityX, velocityY);
        heading = b;
        headingSin = Trigonometry::Sin(b);
        headingCos = Trigonometry::Cos(b);
        velocityX = s * headingSin;
        velocityY = s * headingCos;
        break;
    }
    }
    angle = b;
}

// Deals with a hit or a forced end. When piercing is allowed and the charge is high enough, the
// first hit opens a pass-through period, further hits within it are ignored, and a hit after it
// ends the shot. Otherwise a shot that continues after hits is marked spent but stays active, and
// the rest become inactive.
void Projectile::Terminate(bool allowPierce)
{
    if (allowPierce && charge >= kPierceCharge)
    {
        if (passingThrough)
            return;
        if (piercedOnce)
        {
            active = 0;
            return;
        }
        piercedOnce = 1;
        passingThrough = 1;
        // A shot at rest travels nowhere: its pass ends at once rather than never.
        const double s = std::hypot(velocityX, velocityY);
        // Turns the pass-through distance into a time at the current speed, so fast and slow shots
        // get about the same distance. UpdateCommon clears passingThrough when that time comes.
        passThroughEndTime = Now() + (s > 0.0 ? kPassThroughDistance / s : 0.0);
        return;
    }
    if (continuesAfterHit)
    {
        spent = 1;
        return;
    }
    active = 0;
    if (projectileType != Kind::kBomb)
        return;
    // Bombs alone have a further step on ending. The slot is already marked inactive when Burst is
    // called, so that call has the last word on the bomb's state.
    bomb.Burst(*this);
}

/*
 * Moves a canopy from its launch to the ground and starts particle clusters at both ends.
 * Initialize binds the clock and must succeed before a start; StartParachute sets the motion and
 * raises active; Update then steps drift, height and push until the height reaches 0, where it
 * clears active and starts the landing cluster. The sprite is a follower: it gets its position
 * from here and is used for frames and drawing.
 */
#include "Parachute.h"

#include <cmath>

#include "ParticleList.h"
#include "RandomNumber.h"
#include "SpriteImage.h"
#include "Trigonometry.h"
#include "VideoTimer.h"

namespace {

constexpr double kPi = 3.14159265358979323846;
constexpr double kLaunchSpeed = 250.0;
// Both drift components ease towards this value, so the canopy ends up moving equally along x and
// y whatever its launch bearing.
constexpr double kSteadyDrift = 60.0;
constexpr double kSinkAcceleration = 48.0;
constexpr double kSinkRate = -16.0;

} // namespace

bool Parachute::Initialize()
{
    initialized = active = 0;
    starts = 0;
    videoTimer = effects != nullptr ? effects->timer : nullptr;
    particleList = effects != nullptr ? effects->particles : nullptr;
    // The clock is required; a missing particle pool is accepted, and the clusters are then
    // skipped.
    if (videoTimer == nullptr)
        return false;
    initialized = 1;
    return true;
}

void Parachute::StartParachute(SpriteImage* startImage, bool startCluster, uint32_t startIndex, uint32_t startCount,
                               bool landingCluster, uint32_t landingIndex, uint32_t landingCount, double startX,
                               double startY, double startHeight, bool registers, double radius)
{
    image = startImage;
    startParticlesUsed = startCluster ? 1 : 0;
    startParticleIndex = startIndex;
    startParticleCount = startCount;
    landingParticlesUsed = landingCluster ? 1 : 0;
    landingParticleIndex = landingIndex;
    landingParticleCount = landingCount;
    x = startX;
    y = startY;
    height = startHeight;
    registersCollision = registers ? 1 : 0;
    collisionRadius = radius;
    collisionRadiusSquared = radius * radius;
    RandomGenerator& random = EffectDraws(effects, ownDraws);
    // Away from the aircraft, between -y and -x, then up and over.
    driftBearing = kPi + random.Unit() * kPi / 2.0;
    driftX = kLaunchSpeed * Trigonometry::Sin(driftBearing);
    driftY = kLaunchSpeed * Trigonometry::Cos(driftBearing);
    // The climb starts at about 73.9 (250 * sin 0.3) when the canopy registers collisions and
    // about 49.7 otherwise. Losing 48 a second, the first case tops out after roughly 1.5 seconds.
    climbRate = kLaunchSpeed * std::sin(registers ? 0.3 : 0.2);
    if (climbRate == 0.0)
        climbRate = 0.01;
    // Without a canopy image it still drifts and lands; it is only not drawn.
    if (image != nullptr && sprite.Initialize(image, height, -climbRate, videoTimer))
        sprite.animating = image->lastFrame > image->firstFrame ? 1 : 0;
    sprite.x = x;
    sprite.y = y;
    sprite.angle = random.Unit() * 2.0 * kPi;
    active = 1;
    starts++;
    if (startParticlesUsed == 1 && particleList != nullptr)
        particleList->StartParticleCluster(startParticleIndex, startParticleCount, x, y, driftBearing, driftX, driftY);
    pushActive = 0;
    pushSpeed = pushBearing = pushCos = pushSin = pushDecay = 0;
}

void Parachute::Update()
{
    if (active == 0)
        return;
    const double dt = videoTimer != nullptr ? videoTimer->FrameDuration() : VideoTimer::kStandardStep;
    // Closes a fraction dt of the gap to the steady drift. From -250 with dt 0.1 the gap is 310,
    // so the drift becomes -219.
    driftX += dt * (kSteadyDrift - driftX);
    driftY += dt * (kSteadyDrift - driftY);
    climbRate -= kSinkAcceleration * dt;
    if (climbRate < kSinkRate)
        climbRate = kSinkRate;
    x += dt * driftX;
    y += dt * driftY;
    height += dt * climbRate;
    if (pushActive == 1)
    {
        pushSpeed -= dt * pushDecay;
        if (pushSpeed > 0.0)
        {
            x += dt * pushSpeed * pushSin;
            y += dt * pushSpeed * pushCos;
        }
        else
            pushActive = 0;
    }
    // Still in the air: the sprite is updated and the function returns. The step that brings the
    // height to 0 or below falls through to the landing, which runs once because active is
    // cleared.
    if (height > 0.0)
    {
        // The parachute moves the height itself; the sprite only runs its frames.
        sprite.x = x;
        sprite.y = y;
        sprite.height = height;
        sprite.falling = 0;
        sprite.Update();
        return;
    }
    active = 0;
    if (landingParticlesUsed == 1 && particleList != nullptr)
        particleList->StartParticleCluster(landingParticleIndex, landingParticleCount, x, y, driftBearing, driftX,
                                           driftY);
}

void Parachute::InitiateExtraPush(double speed, double bearing)
{
    pushSpeed = std::fabs(speed);
    pushBearing = bearing;
    // Losing half its starting speed a second, a push of 40 slows by 20 a second. pushSpeed must
    // be set before this line.
    pushDecay = 0.5 * pushSpeed;
    pushCos = std::cos(bearing);
    pushSin = std::sin(bearing);
    pushActive = 1;
}

void Parachute::Draw(const ViewTransform& view)
{
    if (active == 1 && image != nullptr && sprite.spriteImage != nullptr)
        sprite.Draw(view);
}

void Parachute::DrawShadow(const ViewTransform& view)
{
    if (active == 1 && image != nullptr && sprite.spriteImage != nullptr)
        sprite.DrawShadow(view);
}

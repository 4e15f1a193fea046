/*
 * Sets up, moves, arms, draws and destroys one teleporter. Initialize binds the lent services,
 * then StartTeleporter stores the position and lets ReloadTeleporterProperties copy the record and
 * make the random draws. Update wanders, moves, reflects off the edges, places the sprites, arms
 * and sheds damage particles in that order, so the later steps work with the position just
 * reached. The draw methods show what Update left behind. Hits and the test methods change state
 * and hitPoints, and the next Update acts on them.
 */
#include "Teleporter.h"

#include <GL/gl.h>
#include <cmath>
#include <cstring>

#include "Collisions.h"
#include "DistortionList.h"
#include "EffectPools.h"
#include "ExplosionManager.h"
#include "GraphicalComplexity.h"
#include "ParticleList.h"
#include "PlayerAircraft.h"
#include "PlayerAircraftList.h"
#include "RandomNumber.h"
#include "SoundEffects.h"
#include "SpriteImage.h"
#include "ViewTransform.h"
#include "VideoTimer.h"
#include "WorldTables.h"

namespace {

constexpr double kPi = 3.14159265358979323846;
constexpr double kTwoPi = 2.0 * kPi;
// Turns the degrees of the record into the radians used for every heading and spin here.
constexpr double kDegrees = kPi / 180.0;
// No step starts more damage particles per stage than the particle pool holds.
constexpr double kMostParticlesPerStep = ParticleList::kCapacity;

// An angle brought into [0, 2π) by one turn either way.
float OneTurnInto(double angle)
{
    // One correction is enough only for angles from -2π to below 4π: 6.5 becomes about 0.217, and
    // -1 becomes about 5.283.
    if (angle >= kTwoPi)
        angle -= kTwoPi;
    else if (angle < 0.0)
        angle += kTwoPi;
    return static_cast<float>(angle);
}

// A sprite ready from its image flag and loaded image, placed at its height.
uint32_t ReadySprite(BaseSprite& sprite, uint32_t flag, SpriteImage* image, double height, const VideoTimer* clock)
{
    // A zero result is stored in the ready fields, and the sprite is then neither updated nor
    // drawn.
    if (flag != 1 || image == nullptr || !sprite.Initialize(image, height, 0.0, clock))
        return 0;
    // An image with a single frame has nothing to animate.
    sprite.animating = image->firstFrame < image->lastFrame ? 1 : 0;
    return 1;
}

void Place(BaseSprite& sprite, double x, double y, double angle)
{
    sprite.x = x;
    sprite.y = y;
    sprite.angle = angle;
}

} // namespace

double Teleporter::Now() const
{
    return videoTimer != nullptr ? videoTimer->clock : 0.0;
}

double Teleporter::FrameTime() const
{
    return videoTimer != nullptr ? videoTimer->FrameDuration() : 0.0;
}

// The effects, tables, collisions and player list must be lent before this call. Particles and
// distortions may be missing, so their users test for null; the services checked below are
// required, and without one of them initialized stays 0.
bool Teleporter::Initialize()
{
    initialized = 0;
    objectActive = false;
    videoTimer = effects != nullptr ? effects->timer : nullptr;
    explosionManager = WorldTables::Records(tables, &WorldRecords::explosions);
    particleList = effects != nullptr ? effects->particles : nullptr;
    soundEffects = EffectSounds(effects);
    distortionList = effects != nullptr ? effects->distortions : nullptr;
    if (videoTimer == nullptr || explosionManager == nullptr ||
        soundEffects == nullptr || collisions == nullptr || playerAircraftList == nullptr)
        return false;
    initialized = 1;
    return true;
}

// Position, heading and height are stored before the reload because it creates the sprites at that
// height, places them at x and y, and takes targetHeading from heading. The reload's result is not
// passed on, so this returns true even for a null record.
bool Teleporter::StartTeleporter(const TeleporterPropertiesResource* record, const TeleporterImages* loaded,
                                 uint32_t number, double startX, double startY, double startHeading,
                                 double startHeight)
{
    speed = 0;
    objectActive = true;
    state = kReady;
    teleporterNumber = number;
    x = static_cast<float>(startX);
    y = static_cast<float>(startY);
    heading = static_cast<float>(startHeading);
    height = static_cast<float>(startHeight);
    ReloadTeleporterProperties(record, loaded);
    state = kReady;
    hitPoints = startingHitPoints;
    return true;
}

// Can be called on a running teleporter: it keeps the position and heading but draws new hit
// points, speed and spins, and arms it again. A null record changes nothing.
bool Teleporter::ReloadTeleporterProperties(const TeleporterPropertiesResource* record,
                                            const TeleporterImages* loaded)
{
    if (record == nullptr)
        return false;
    // The teleporter works from its own copy, so the caller's record is not needed after this
    // call.
    std::memcpy(&properties, record, sizeof properties);
    images = loaded != nullptr ? *loaded : TeleporterImages{};
    const TeleporterPropertiesResource& p = properties;

    bodyReady = ReadySprite(body, p.bodyImageFlag, images.body, height, videoTimer);
    secondReady = ReadySprite(second, p.secondImageFlag, images.second, height, videoTimer);
    disarmedReady = ReadySprite(disarmed, p.disarmedImageFlag, images.disarmed, height, videoTimer);

    startingHitPoints = static_cast<float>(Uniform(Draws(), p.minimumHitPoints, p.maximumHitPoints));
    hitPoints = startingHitPoints;
    // The highest stage in use decides how the hit points are divided.
    static constexpr float kShares[4][4] = {
        {0.5f, -1, -1, -1}, {2.0f / 3.0f, 1.0f / 3.0f, -1, -1}, {0.75f, 0.5f, 0.25f, -1}, {0.8f, 0.6f, 0.4f, 0.2f}};
    // The search runs downwards and stops at the first stage in use, so a lower stage never
    // overrides the division chosen by a higher one.
    for (int stage = 3; stage >= 0; stage--)
        if (p.damageStageFlag[stage] == 1)
        {
            // With the second stage the highest in use and 90 starting hit points, the thresholds
            // become 60, 30, -1 and -1. A threshold of -1 cannot lie above hit points of zero or
            // more, so it marks a stage that is not reached.
            for (int i = 0; i < 4; i++)
                damageThreshold[i] = kShares[stage][i] < 0 ? -1.0f : kShares[stage][i] * startingHitPoints;
            break;
        }

    // Equal headings mean no turn is under way. Together with the zero nextTurnTime this lets
    // Wander pick its first turn on its first step.
    targetHeading = heading;
    headingSin = static_cast<float>(std::sin(heading));
    headingCos = static_cast<float>(std::cos(heading));
    collisionRadius = p.collisionRadius;
    collisionRadiusSquared = collisionRadius * collisionRadius;
    captureRadius = p.captureRadius;
    captureRadiusSquared = captureRadius * captureRadius;
    turnRate = 0;
    nextTurnTime = 0;
    speed = p.wanders == 1 ? static_cast<float>(Uniform(Draws(), p.minimumSpeed, p.maximumSpeed)) : 0.0f;

    RandomGenerator& random = Draws();
    // Sets one sprite's starting angle and spin rate. Without spin both are zero; otherwise the
    // angle is random, and the rate is drawn in degrees per second, stored in radians and, where
    // either way is allowed, reversed on a draw below 0.5.
    auto spin = [&random](uint32_t spins, float low, float high, uint32_t eitherWay, float& angle, float& rate) {
        angle = rate = 0;
        if (spins != 1)
            return;
        angle = static_cast<float>(random.Unit() * kTwoPi);
        double r = Uniform(random, low, high) * kDegrees;
        if (eitherWay == 1 && random.Unit() < 0.5)
            r = -r;
        rate = static_cast<float>(r);
    };
    spin(p.bodySpins, p.minimumBodySpin, p.maximumBodySpin, p.bodySpinEitherWay, bodyAngle, bodySpin);
    spin(p.secondSpins, p.minimumSecondSpin, p.maximumSecondSpin, p.secondSpinEitherWay, secondAngle, secondSpin);

    armed = 1;
    lastTeleportTime = 0;
    shipInside = 0;
    Place(body, x, y, bodyAngle);
    Place(second, x, y, secondAngle);
    Place(disarmed, x, y, 0.0);

    // The record holds a percentage: 50 becomes a factor of 0.5.
    secondScale = p.secondScale / 100.0f;
    secondBeneath = p.secondBeneath == 1 ? 1 : 0;
    // The rate and the burst counts are scaled once here, so a change of the complexity settings
    // shows only after the next reload.
    particleRate = static_cast<float>(ScaledRate(complexity, p.damageParticleRate));
    burst1On = p.emergenceParticleFlag == 1 ? 1 : 0;
    burst1Count = ScaledCount(complexity, p.emergenceParticleCount);
    burst2On = p.secondEmergenceParticleFlag == 1 ? 1 : 0;
    burst2Count = ScaledCount(complexity, p.secondEmergenceParticleCount);
    return true;
}

// Alternates between turning and going straight. While heading differs from targetHeading it turns
// towards it; once they are equal it holds course until nextTurnTime, then draws a new target and
// turn rate.
void Teleporter::Wander(double dt, double now)
{
    const TeleporterPropertiesResource& p = properties;
    auto goStraight = [&] {
        // Setting the heading to exactly the target removes the overshoot of the last step and
        // makes the two compare equal, which is how the straight stretch is recognised. At 1.00
        // with a target of 1.05 and a step of 0.10, the heading reaches 1.10 and is set back to
        // 1.05.
        heading = targetHeading;
        nextTurnTime = static_cast<float>(now + Uniform(Draws(), p.minimumStraightTime, p.maximumStraightTime));
    };
    if (targetHeading > heading)
    {
        heading = static_cast<float>(heading + dt * turnRate);
        if (heading >= targetHeading)
            goStraight();
    }
    else if (targetHeading < heading)
    {
        heading = static_cast<float>(heading - dt * turnRate);
        if (heading <= targetHeading)
            goStraight();
    }
    else if (now >= nextTurnTime)
    {
        // Normalised before the new target is formed, not after: the target may lie outside one
        // turn so that a plain comparison gives the direction. From 6.2 with a change of +30
        // degrees it is about 6.72, and the heading simply counts up past 2π.
        heading = OneTurnInto(heading);
        const double sign = Draws().Unit() < 0.5 ? -1.0 : 1.0;
        targetHeading = static_cast<float>(
            heading + sign * Uniform(Draws(), p.minimumHeadingChange, p.maximumHeadingChange) * kDegrees);
        turnRate = static_cast<float>(Uniform(Draws(), p.minimumTurnRate, p.maximumTurnRate) * kDegrees);
    }
}

// Turns the heading back at the borders of the edge zone. It acts only when the teleporter is
// outside and still moving outwards, so one that needs several steps to get back in is not flipped
// again on each of them.
void Teleporter::ReflectOffEdges()
{
    if (collisions == nullptr)
        return;
    const CollisionZone& zone = collisions->edgeZone;
    // Both tests use the direction of before the step's reflections.
    const float s = headingSin, c = headingCos;
    // 2π - heading reverses the sine and keeps the cosine, so only the x movement turns round: π/2
    // becomes 3π/2. The target is set as well, or Wander would steer back towards the old one.
    if ((x > zone.maxX && s > 0) || (x < zone.minX && s < 0))
        heading = targetHeading = static_cast<float>(kTwoPi - heading);
    // π - heading reverses the cosine and keeps the sine, so only the y movement turns round. In a
    // corner both apply: π/4 ends at -3π/4, straight back.
    if ((y > zone.maxY && c > 0) || (y < zone.minY && c < 0))
        heading = targetHeading = static_cast<float>(kPi - heading);
}

// Takes one branch per step. An armed teleporter enters itself in the collision grid; a disarmed
// one first waits for the ship to leave, then for the re-arm delay if the record has one. Leaving
// and arming therefore fall in different steps, and the grid entry follows one step after arming.
void Teleporter::UpdateArming(double now)
{
    if (armed == 1)
    {
        if (collisions != nullptr)
            collisions->AddLargeUnit(x, y, collisionRadius, static_cast<uint16_t>(slotNumber & 0xffff),
                                     kCollisionTeleporter);
    }
    else if (shipInside == 1)
    {
        const PlayerAircraft* ship = playerAircraftList != nullptr ? playerAircraftList->controlledAircraft : nullptr;
        const double dx = (ship != nullptr ? ship->x : 0.0) - x, dy = (ship != nullptr ? ship->y : 0.0) - y;
        // Squared distances are compared, which saves a square root.
        if (dx * dx + dy * dy > captureRadiusSquared)
            shipInside = 0;
    }
    else if (properties.rearmDelayFlag != 1 || now > lastTeleportTime + properties.rearmDelay)
        armed = 1;
}

// Sheds particles from a teleporter whose hit points are below the record's minimum, once for each
// stage whose threshold lies above them. The first stage must be in use for any to appear.
void Teleporter::DamageParticles(double dt)
{
    const TeleporterPropertiesResource& p = properties;
    if (!(hitPoints < p.minimumHitPoints) || p.damageStageFlag[0] != 1)
        return;
    // Fractions are carried between steps so that low rates still come out right: 30 a second at
    // 60 steps a second adds 0.5 each time and starts one particle every second step.
    particleCarry = static_cast<float>(particleCarry + dt * particleRate);
    double n = std::floor(particleCarry);
    if (!(n > 0.0))
        return;
    // A rate beyond what the particle pool can hold in a step is cut there,
    // and the debt beyond it dropped: it could never be paid.
    const bool excessive = !(n <= kMostParticlesPerStep);
    // The limit also keeps the conversion of n to an integer below within range.
    if (excessive)
        n = kMostParticlesPerStep;
    // Taken afresh because ReflectOffEdges may have changed the heading after headingSin and
    // headingCos were computed.
    const double c = std::cos(heading), s = std::sin(heading);
    for (uint32_t stage = 0; stage < TeleporterLayout::kStages; stage++)
    {
        if (p.damageStageFlag[stage] != 1 || !(damageThreshold[stage] > hitPoints) || particleList == nullptr)
            continue;
        // The offset turns with the teleporter, its y part pointing along the heading. At heading
        // 0 it is added as (ox, oy), at π/2 as (oy, -ox).
        const double ox = p.damageStageOffsetX[stage], oy = p.damageStageOffsetY[stage];
        particleList->StartParticleCluster(p.damageStageParticleIndex[stage], static_cast<uint32_t>(n),
                                           x + ox * c + oy * s, y - ox * s + oy * c, heading, speed * headingSin,
                                           speed * headingCos);
    }
    // Only the whole particles are paid off: 2.7 starts 2 and leaves 0.7 for the next step.
    particleCarry = excessive ? 0.0f : static_cast<float>(particleCarry - n);
}

void Teleporter::Update()
{
    if (!objectActive)
        return;
    // A destroyed teleporter stays active until this point, so objectActive falls at the Update
    // after the destruction, not at the moment of it.
    if (state == kInactive || state == kDestroyed)
    {
        state = kInactive;
        objectActive = false;
        return;
    }
    if (state != kReady && state != kHit && state != kTestPose)
        return;
    const double dt = FrameTime(), now = Now();
    if (bodyReady == 1)
        body.Update();
    if (secondReady == 1)
        second.Update();
    // The test pose holds the teleporter at the origin without moving, spinning or arming, and
    // enters it in the collision grid whether armed or not.
    if (state == kTestPose)
    {
        x = y = heading = 0;
        Place(body, 0, 0, bodyAngle);
        Place(second, 0, 0, secondAngle);
        if (collisions != nullptr)
            collisions->AddLargeUnit(x, y, collisionRadius, static_cast<uint16_t>(slotNumber & 0xffff),
                                     kCollisionTeleporter);
        return;
    }
    if (properties.wanders == 1)
        Wander(dt, now);
    // Must follow Wander and precede the move, so that the step goes along the new heading.
    // ReflectOffEdges tests this same pair.
    headingSin = static_cast<float>(std::sin(heading));
    headingCos = static_cast<float>(std::cos(heading));
    x = static_cast<float>(x + dt * headingSin * speed);
    y = static_cast<float>(y + dt * headingCos * speed);
    ReflectOffEdges();

    if (properties.bodySpins == 1)
        bodyAngle = OneTurnInto(bodyAngle + dt * bodySpin);
    if (properties.secondSpins == 1)
        secondAngle = OneTurnInto(secondAngle + dt * secondSpin);
    Place(body, x, y, bodyAngle);
    Place(second, x, y, secondAngle);
    if (disarmedReady == 1)
    {
        // The disarmed overlay stays upright while the body and second image spin.
        Place(disarmed, x, y, 0.0);
        disarmed.Update();
    }
    UpdateArming(now);
    DamageParticles(dt);
}

// A scale of exactly 1 takes the unscaled draw; additive sprites use the PlayFieldGlow mode on
// either path.
void Teleporter::DrawSprite(const ViewTransform& view, BaseSprite& sprite, uint32_t additive, double scale)
{
    if (scale == 1.0)
    {
        if (additive == 1)
            sprite.Draw(view, PlayFieldGlow, 1.0);
        else
            sprite.Draw(view);
    }
    else if (additive == 1)
        sprite.DrawScaled(view, scale, scale, PlayFieldGlow, 1.0);
    else
        sprite.DrawScaled(view, scale, scale);
}

// Draws from back to front: secondBeneath decides which of body and second image comes first, and
// the disarmed overlay always goes on top.
void Teleporter::Draw(const ViewTransform& view)
{
    if (!objectActive || (state != kReady && state != kHit && state != kTestPose))
        return;
    const TeleporterPropertiesResource& p = properties;
    auto drawBody = [&] {
        if (bodyReady == 1)
            DrawSprite(view, body, p.bodyAdditive, 1.0);
    };
    auto drawSecond = [&] {
        if (secondReady == 1)
        {
            if (p.secondAdditive == 1)
                second.DrawScaled(view, secondScale, secondScale, PlayFieldGlow, 1.0);
            else
                second.DrawScaled(view, secondScale, secondScale);
        }
    };
    if (secondBeneath == 0)
    {
        drawBody();
        drawSecond();
    }
    else
    {
        drawSecond();
        drawBody();
    }
    if (armed == 0 && disarmedReady == 1)
        DrawSprite(view, disarmed, p.disarmedAdditive, 1.0);
}

void Teleporter::DrawGlow(const ViewTransform& view)
{
    const TeleporterPropertiesResource& p = properties;
    if (!objectActive || p.glowImageFlag == 0 || images.glow == nullptr)
        return;
    // Shifts a map position to the display by way of the ship target: with the target at 1000
    // shown at 400, a teleporter at 1100 lands at 500.
    const double sx = x + view.shipTargetDisplayX - view.shipTargetX;
    const double sy = y + view.shipTargetDisplayY - view.shipTargetY;
    if (!BaseSprite::IsVisible(view, sx, sy, images.glow->radius))
        return;
    glTexEnvf(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_MODULATE);
    // Adds the glow to what is already there, so it can only brighten the picture. The method does
    // not restore these settings itself.
    glBlendFunc(GL_SRC_ALPHA, GL_ONE);
    glColor4d(p.glowRed, p.glowGreen, p.glowBlue, 1.0);
    glEnable(GL_BLEND);
    images.glow->RenderGlow(sx, sy, 0, heading, 1.0, 1.0, p.glowRed, p.glowGreen, p.glowBlue, 1.0);
}

void Teleporter::DrawShadow(const ViewTransform& view)
{
    if (!objectActive || (state != kReady && state != kHit && state != kTestPose))
        return;
    const TeleporterPropertiesResource& p = properties;
    if (bodyReady == 1 && p.bodyShadow == 1)
        body.DrawShadow(view);
    if (secondReady == 1 && p.secondShadow == 1)
        second.DrawShadow(view);
    if (armed == 0 && disarmedReady == 1 && p.disarmedShadow == 1)
        disarmed.DrawShadow(view);
}

// Any flag but zero plays the sound; callers that accept only 1 must compare first.
void Teleporter::PlayAt(uint32_t flag, uint32_t sound, double atX, double atY) const
{
    if (flag != 0 && soundEffects != nullptr)
        soundEffects->PlayLocalizedSound(sound, atX, atY, soundEffectsPriorityHigh, nullptr, 0.0, nullptr, false);
}

// Shared by impact and death. The explosion is given the teleporter's heading and velocity, so it
// can move along with it. A missing explosion manager does not silence the sound.
void Teleporter::Explode(uint32_t flag, uint32_t explosion, uint32_t soundFlag, uint32_t sound, double atX,
                         double atY)
{
    // The sound goes with the explosion: without one, none plays.
    if (flag == 0)
        return;
    if (explosionManager != nullptr)
        explosionManager->StartExplosion(effects, explosion, images.body, atX, atY, 0.0, heading, speed * headingSin,
                                         speed * headingCos);
    PlayAt(soundFlag, sound, atX, atY);
}

// Hits count only in the ready and hit states, so further hits on a destroyed teleporter are
// ignored and the death explosion is not started twice. False covers both an ignored hit and a
// survived one.
bool Teleporter::DamageTeleporter(double damage, double hitX, double hitY)
{
    const TeleporterPropertiesResource& p = properties;
    if (p.damageable == 0 || !objectActive || (state != kReady && state != kHit))
        return false;
    hitPoints = static_cast<float>(hitPoints - damage);
    // Exactly zero destroys: 30 hit points less 30 damage goes on to Destroy, which starts the
    // death explosion in place of the impact one.
    if (hitPoints > 0)
    {
        state = kHit;
        StartImpactExplosion(hitX, hitY);
        return false;
    }
    Destroy();
    return true;
}

void Teleporter::ShipEmerged()
{
    // Without disarming and marking the ship as inside, the teleporter could take the ship in
    // again at once. Both are set before the particle test, so they hold without a particle list
    // too.
    armed = 0;
    shipInside = 1;
    // The delay counts from emergence, not from the ship's leaving: with a delay of 5 seconds and
    // a ship that lingers for 8, only the step after its leaving is waited for.
    lastTeleportTime = static_cast<float>(Now());
    if (particleList == nullptr)
        return;
    if (burst1On == 1)
        particleList->StartParticleCluster(properties.emergenceParticleIndex, burst1Count, x, y, heading, 0, 0);
    if (burst2On == 1)
        particleList->StartParticleCluster(properties.secondEmergenceParticleIndex, burst2Count, x, y, heading, 0,
                                           0);
}

// Restores the state and hit points only; objectActive and armed stay as they are.
void Teleporter::Activate()
{
    state = kReady;
    hitPoints = startingHitPoints;
}

void Teleporter::TestCollision()
{
    state = kTestPose;
}

void Teleporter::Damage()
{
    state = kHit;
    // Just under the last threshold, so that every stage shows: with four stages and 100 starting
    // hit points that threshold is 20, and 19.99 lies below all four.
    hitPoints = damageThreshold[3] - 0.01f;
    StartImpactExplosion();
}

// Also the end of a fatal hit in DamageTeleporter. Only the state is set here; the next Update
// takes the teleporter out of play.
void Teleporter::Destroy()
{
    state = kDestroyed;
    hitPoints = 0;
    StartDeathExplosion();
}

void Teleporter::StartDeathExplosion()
{
    const TeleporterPropertiesResource& p = properties;
    Explode(p.deathExplosionFlag, p.deathExplosionIndex, p.deathSoundFlag, p.deathSoundIndex, x, y);
}

void Teleporter::StartImpactExplosion()
{
    StartImpactExplosion(x, y);
}

void Teleporter::StartImpactExplosion(double atX, double atY)
{
    const TeleporterPropertiesResource& p = properties;
    Explode(p.impactExplosionFlag, p.impactExplosionIndex, p.impactSoundFlag, p.impactSoundIndex, atX, atY);
}

// Unlike ShipEmerged, this disarms only when the record has a re-arm delay and leaves shipInside
// alone, so with no ship inside the delay by itself arms it again.
void Teleporter::TestTeleportation()
{
    const TeleporterPropertiesResource& p = properties;
    if (p.rearmDelayFlag == 1)
        armed = 0;
    lastTeleportTime = static_cast<float>(Now());
    // The comparison narrows the flag to exactly 1, where PlayAt alone would accept any value but
    // zero.
    PlayAt(p.teleportSoundFlag == 1, p.teleportSoundIndex, x, y);
    PlayAt(p.secondTeleportSoundFlag == 1, p.secondTeleportSoundIndex, x, y);
}

// Adds the record's distortion at the teleporter's centre to the sounds and disarming of
// TestTeleportation; without a distortion list only those happen.
void Teleporter::TeleporterActivated()
{
    TestTeleportation();
    if (distortionList != nullptr)
        distortionList->StartDistortion(static_cast<DistortionList::DistortionListType>(properties.distortionPreset),
                                        x, y, true);
}

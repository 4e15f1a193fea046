// The ground boss's world step: its motion, top, weapons, radio and dying
// phase each stepped by its part, waking and parking its turrets and
// tentacles, the arrival shake and the trail emitters.
#include <algorithm>
#include <cmath>

#include "Carrier.h"
#include "Collisions.h"
#include "ExplosionManager.h"
#include "GroundBoss.h"
#include "ParticleList.h"
#include "RandomNumber.h"
#include "Trigonometry.h"
#include "WorldTables.h"

using namespace GroundBossLayout;

// The range tests work on squared distances, so no root is taken: an awareness of 500 is held as
// 250000. Waking asks for a strictly smaller distance while staying awake also accepts an equal
// one, so at exactly the limit the turrets keep the state they had. The carrier's safe zone counts
// as out of range.
void GroundBoss::TurretStep(double distanceSquared, bool safe)
{
    const GroundBossPropertiesResource& r = properties;
    for (uint32_t i = 0; i < GroundBossMounts::kSlots; i++)
    {
        if (r.turretUsed[i] != 1 || turret[i].destroyed != 0)
            continue;
        if (turretsAwake == 0)
        {
            if (distanceSquared < awarenessSquared && !safe)
            {
                turretsAwake = 1;
                mounts.ActivateTurret(i);
            }
        }
        else if (distanceSquared <= awarenessSquared && !safe)
            mounts.AimTurret(i, targetX, targetY, targetVelocityX, targetVelocityY);
        else
        {
            turretsAwake = 0;
            mounts.ParkTurret(i);
        }
    }
    // Stepping is a second pass over each used slot, destroyed ones included, so a mount follows
    // the hull whatever the loop above decided about aiming. It needs the positions PlaceParts
    // worked out earlier in the same Update.
    for (uint32_t i = 0; i < GroundBossMounts::kSlots; i++)
        if (r.turretUsed[i] == 1)
            mounts.StepTurret(i, turret[i].x, turret[i].y, velocityX, velocityY, turret[i].angle, r.turretHeight);
}

// Besides waking and parking, this rebuilds the shield: Update clears the flag just before the
// call, and one live shielding tentacle is enough to set it again.
void GroundBoss::TentacleStep(double distanceSquared, bool safe)
{
    const GroundBossPropertiesResource& r = properties;
    for (uint32_t i = 0; i < GroundBossMounts::kSlots; i++)
    {
        if (r.tentacleUsed[i] != 1 || tentacle[i].destroyed != 0)
            continue;
        // A tentacle the mounts report as gone is marked here and skipped, so it no longer shields
        // the boss from this step on.
        if (!mounts.TentacleActive(i))
        {
            tentacle[i].destroyed = 1; // it died on its own
            continue;
        }
        if (tentaclesAwake == 0)
        {
            if (distanceSquared < awarenessSquared && !safe)
            {
                tentaclesAwake = 1;
                mounts.ActivateTentacle(i);
            }
        }
        else if (distanceSquared <= awarenessSquared && !safe)
            mounts.AimTentacle(i, targetX, targetY, targetVelocityX, targetVelocityY);
        else
        {
            tentaclesAwake = 0;
            mounts.ParkTentacle(i);
        }
        // Reached for sleeping and parked tentacles too: a live one shields whether or not the
        // player is in range.
        if (tentacleDoesNotShield[i] == 0)
            shielded = 1;
    }
    for (uint32_t i = 0; i < GroundBossMounts::kSlots; i++)
        if (r.tentacleUsed[i] == 1)
            mounts.StepTentacle(i, tentacle[i].x, tentacle[i].y, velocityX, velocityY, tentacle[i].angle,
                                r.topHeight);
}

// The shake fades linearly to nothing over four units of the clock. One unit after the start the
// factor is 1 - 0.25 = 0.75, so with a draw between 0 and 1 each offset lies within 24 of the true
// position. Update places the parts before this runs, so a new offset shows in the next step.
void GroundBoss::ArrivalStep(double now)
{
    if (arrived != 0)
        return;
    arrivalFactor = 1.0 - 0.25 * (now - arrivalStart);
    if (arrivalFactor >= 0.0)
    {
        shakeX = arrivalFactor * (random->Unit() * 64.0 - 32.0);
        shakeY = arrivalFactor * (random->Unit() * 64.0 - 32.0);
    }
    else
    {
        // From the next Update on, the boss is targetable and registers for collisions. The
        // offsets are zeroed because PlaceParts goes on reading them.
        arrived = 1;
        arrivalFactor = shakeX = shakeY = 0.0;
    }
}

void GroundBoss::TrailStep(double dt)
{
    const GroundBossPropertiesResource& r = properties;
    for (uint32_t i = 0; i < kTrails; i++)
    {
        if (trailActive[i] == 0)
            continue;
        // Fractions of a particle carry over between steps. With dt 0.02 and a rate of 30 each
        // step adds 0.6: the second reaches 1.2, starts one particle and keeps 0.2. At most one
        // starts per trail and step.
        trailAccumulator[i] += static_cast<float>(dt * r.trailRate[i]);
        if (trailAccumulator[i] >= 1.0f)
        {
            double px = 0, py = 0;
            Place(x, y, hullSin, hullCos, r.trailX[i], r.trailY[i], &px, &py);
            if (particleList != nullptr)
                particleList->StartParticle(r.trailParticleIndex[i], px, py, hullHeading, velocityX, velocityY, -1);
            trailAccumulator[i] -= 1.0f;
        }
    }
}

// Pins the boss to its start point facing heading zero. The sines and cosines are written directly
// to match that heading, and must be set before PlaceParts turns the parts by them.
void GroundBoss::TestPoseStep()
{
    if (hullReady == 1)
        hull.Update();
    if (topReady == 1)
        top.Update();
    x = startX;
    y = startY;
    hullHeading = topHeading = 0.0;
    hullSin = topSin = 0.0;
    hullCos = topCos = 1.0;
    if (collisions != nullptr)
        collisions->AddLargeUnit(x, y, boundingRadius, static_cast<uint16_t>(slotNumber), kCollisionKind);
    PlaceParts(0.0, 0.0);
    for (uint32_t i = 0; i < GroundBossMounts::kSlots; i++)
    {
        if (properties.turretUsed[i] == 1)
            mounts.StopTurret(i);
        if (properties.tentacleUsed[i] == 1)
            mounts.StopTentacle(i);
    }
    // With the flags cleared, a boss that leaves the pose has its weapons woken through activation
    // again rather than aimed straight away.
    turretsAwake = tentaclesAwake = 0;
}

void GroundBoss::Update()
{
    if (!objectActive)
        return;
    // A range test, so it relies on the fighting states being numbered without a foreign state
    // between kAlive and kDying.
    alive = state >= kAlive && state <= kDying;
    targetable = (state == kAlive || state == kHit) && arrived != 0 ? 1 : 0;
    switch (state)
    {
    case kInactive:
        objectActive = false;
        alive = false;
        return;
    case kDestroyed:
        if (hullWreckReady == 1)
            hullWreck.Update();
        if (topWreckReady == 1)
            topWreck.Update();
        return;
    case kTestPose: TestPoseStep(); return;
    case kAlive:
    case kHit:
    case kDying: break;
    default: return;
    }
    const double dt = FrameTime(), now = Now();
    // Freezing stops animation, motion, turrets and weapons, but placement, tentacles, arrival,
    // dying, trails and radio still run.
    const bool frozen = EnemiesFrozen(effects);
    // 3. Animation, motion and the top.
    if (!frozen)
    {
        if (hullReady == 1)
            hull.Update();
        if (topReady == 1)
            top.Update();
        for (uint32_t i = 0; i < kDetails; i++)
            if (detailReady[i] == 1)
                detail[i].Update();
        motion.MotionStep(*this, dt, now);
        motion.TopStep(*this, dt);
    }
    // 4 to 6. Headings, registration and the placement of every part.
    topSin = Trigonometry::Sin(topHeading);
    topCos = Trigonometry::Cos(topHeading);
    // Registered anew in each step, after the motion, so collisions see this step's position.
    // Arriving and dying bosses are left out.
    if (state != kDying && arrived != 0 && collisions != nullptr)
        collisions->AddLargeUnit(x, y, boundingRadius, static_cast<uint16_t>(slotNumber), kCollisionKind);
    hullSin = Trigonometry::Sin(hullHeading);
    hullCos = Trigonometry::Cos(hullHeading);
    PlaceParts(shakeX, shakeY);
    // 7 to 10.
    const double distanceSquared = (targetX - x) * (targetX - x) + (targetY - y) * (targetY - y);
    const bool safe = InCarrierSafeZone();
    if (!frozen)
        TurretStep(distanceSquared, safe);
    // The flag holds its value between steps for DamageGroundBoss to read. TentacleStep must
    // follow even while enemies are frozen, or a frozen boss would lose its shield.
    shielded = 0;
    TentacleStep(distanceSquared, safe);
    if (!frozen)
    {
        weapons.SmokeStep(*this, dt, safe);
        weapons.LaunchBayStep(*this, now);
        weapons.FlakStep(*this, dt, now, distanceSquared);
        weapons.SearchlightStep(*this, now, distanceSquared, safe);
    }
    // 11 to 14.
    ArrivalStep(now);
    // This may end in Destroy and change the state; the trails and the radio still get their turn
    // in that step.
    if (state == kDying)
        destruction.DyingStep(*this, now);
    TrailStep(dt);
    radio.UpdatePilotInteraction(*this);
}

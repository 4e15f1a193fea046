// The air barrier's step: spin and drift, the top's turn (its
// AirBarrierTopMotion), waking and parking the turrets, damage smoke, the
// launch bays (AirBarrierLaunchBays) and the fade-in of a respawned barrier.
// The layout and both sines and cosines are worked out once per step and
// shared by the sprites, the turrets, the collision entry and the drawing.
#include <algorithm>
#include <cmath>
#include <utility>

#include "AirBarrier.h"
#include "Collisions.h"
#include "ParticleList.h"
#include "RandomNumber.h"

using namespace AirBarrierLayout;

namespace {

// Radians per degree, rounded to float and then widened, so mount angles differ very slightly from
// ones worked out wholly in double.
constexpr double kMountDegrees = static_cast<double>(0.017453292f);

} // namespace

void AirBarrier::Update()
{
    if (active != 1)
        return;
    if (state == kInactive)
    {
        acquireable = active = 0;
        objectActive = false;
        return;
    }
    // A destroyed barrier is retired by the first step that finds it: its flags drop and its state
    // becomes kInactive, so later calls end at the test of `active`.
    if (state == kDestroyed)
    {
        acquireable = active = 0;
        objectActive = false;
        state = kInactive;
        return;
    }
    if (state == kTestPose)
    {
        UpdateTestPose();
        return;
    }
    if (state != kActive && state != kHit)
        return;

    acquireable = (record.circlesDamageable != 0 || record.beamDamageable != 0) && record.solidFlag != 0 ? 1 : 0;
    const bool frozen = EnemiesFrozen(effects);
    const double dt = FrameTime();
    const double now = Now();
    // A freeze stops the animation, spin and drift here and the smoke and launches below. Layout,
    // collision entry, top and turrets still run.
    if (!frozen)
    {
        for (auto [bound, sprite] : {std::pair{bodyBound, &body}, std::pair{topBound, &top},
                                     std::pair{segmentBound, &segment}, std::pair{frontPostBound, &frontPost},
                                     std::pair{rearPostBound, &rearPost}})
            if (bound == 1)
                sprite->Update();
        // One wrap is enough while a step turns less than a full circle: 6.2 plus 0.2 gives 6.4,
        // which comes back as about 0.117.
        if (record.spinFlag == 1)
            heading = AirBarrierTopMotion::WrapOnce(heading + dt * spinRate);
        if (record.driftFlag == 1)
        {
            anchorX += dt * driftVX;
            anchorY += dt * driftVY;
            if (collisions != nullptr)
            {
                const CollisionZone& zone = collisions->edgeZone;
                // The drift is reversed only while it still points outward. Past maxX with a drift
                // of 5 it becomes -5, and if the next step is still past the edge, -5 is left
                // alone; without the sign test it would flip back and forth there.
                if ((anchorX > zone.maxX && driftVX > 0.0) || (anchorX < zone.minX && driftVX < 0.0))
                    driftVX = -driftVX;
                if ((anchorY > zone.maxY && driftVY > 0.0) || (anchorY < zone.minY && driftVY < 0.0))
                    driftVY = -driftVY;
            }
        }
    }
    // Taken after the spin and before the turret slots and the smoke, which turn their offsets by
    // these two values.
    headingSin = std::sin(heading);
    headingCos = std::cos(heading);
    ComputeLayout();
    PlaceSprites();
    if (collisions != nullptr)
        collisions->AddLargeUnit(midX, midY, collisionRadius, static_cast<uint16_t>(slotNumber & 0xffff),
                                 kCollisionAirBarrier);
    // The top turns before UpdateTurrets, because slots that are not on the body take their place
    // and heading from it.
    topMotion.Update(record.topMode, frozen, dt, heading, topPointX, topPointY, targetX, targetY, *random);
    top.angle = topMotion.heading;
    UpdateTurrets();
    if (!frozen)
    {
        UpdateSmoke(dt);
        if (record.launchFlag == 1)
            launchBays.Update(*this, now);
    }
    if (appeared == 0)
    {
        // The fade falls by 0.5 per unit of clock time: 1 at the start, 0.5 after one unit, 0
        // after two. Only a value below 0 ends it, and it is then set back to exactly 0.
        appearanceFade = 1.0 - 0.5 * (now - appearanceStart);
        if (appearanceFade < 0.0)
        {
            appeared = 1;
            appearanceFade = 0;
        }
    }
}

void AirBarrier::PlaceTurretSlots()
{
    for (uint32_t i = 0; i < kTurrets; i++)
    {
        AirBarrierTurretMount::Slot& slot = turrets.slots[i];
        const double ox = record.turretX[i], oy = record.turretY[i];
        const double angle = record.turretAngles[i] * kMountDegrees;
        if (record.turretOnBody[i] == 1)
        {
            // The offset is turned by the heading, with positive angles going from +y toward +x:
            // at a quarter turn (sine 1, cosine 0) an offset of (0, 10) lands at (10, 0) from the
            // body.
            slot.x = bodyX + ox * headingCos + oy * headingSin;
            slot.y = bodyY - ox * headingSin + oy * headingCos;
            slot.heading = heading + angle;
        }
        else
        {
            slot.x = topPointX + ox * topMotion.headingCos + oy * topMotion.headingSin;
            slot.y = topPointY - ox * topMotion.headingSin + oy * topMotion.headingCos;
            slot.heading = topMotion.heading + angle;
        }
    }
}

void AirBarrier::UpdateTurrets()
{
    PlaceTurretSlots();
    // The override sets the distance to 0, so the target counts as near wherever it is; the
    // carrier's safe zone still applies.
    const double d2 = awarenessOverride != 0 ? 0.0
                                             : (targetX - bodyX) * (targetX - bodyX) + (targetY - bodyY) * (targetY - bodyY);
    const bool outsideSafe = !InsideCarrierSafeZone();
    // Every slot is judged by the flag as the step found it: the first slot
    // to wake or park must not send the others down the other branch, or
    // only it would wake or park.
    const bool wereAwake = turretsAwake != 0;
    for (uint32_t i = 0; i < kTurrets; i++)
    {
        if (record.turretFlags[i] != 1 || turrets.slots[i].destroyed != 0)
            continue;
        // Waking needs a distance strictly inside the awareness radius, while staying awake allows
        // the radius itself, so a target exactly on it changes nothing.
        if (!wereAwake)
        {
            if (d2 < awarenessDistanceSquared && outsideSafe)
            {
                turretsAwake = 1;
                turrets.Activate(i);
            }
        }
        else if (d2 <= awarenessDistanceSquared && outsideSafe)
            turrets.Aim(i, targetX, targetY, targetVX, targetVY);
        else
        {
            turretsAwake = 0;
            turrets.Park(i);
        }
    }
    // Placing comes after the orders above, and takes in slots marked destroyed, so their turrets
    // still move with the barrier.
    for (uint32_t i = 0; i < kTurrets; i++)
        if (record.turretFlags[i] == 1)
            turrets.Place(i, driftVX, driftVY, altitude);
}

void AirBarrier::UpdateSmoke(double dt)
{
    if (!(hitPoints < record.hitPointsMinimum) || record.damageStageFlags[0] != 1 || InsideCarrierSafeZone())
        return;
    smokeAccumulator += dt * smokeRate;
    double n = std::floor(smokeAccumulator);
    if (!(n > 0.0))
        return;
    bool started = false;
    for (uint32_t s = 0; s < kDamageStages; s++)
    {
        if (record.damageStageFlags[s] != 1 || !(damageThresholds[s] > hitPoints))
            continue;
        if (particleList != nullptr)
            particleList->StartParticle(record.smokeParticleIndexes[s],
                                        bodyX + record.smokeX[s] * headingCos + record.smokeY[s] * headingSin,
                                        bodyY - record.smokeX[s] * headingSin + record.smokeY[s] * headingCos, heading,
                                        driftVX, driftVY, -1);
        started = true;
    }
    // When a stage has smoked, only one puff is paid for: 3.4 leaves 2.4, and the following steps
    // go on smoking. When none did, the whole part is dropped and 0.4 is left.
    if (started)
        n = 1.0;
    smokeAccumulator -= n;
}

// Holds the barrier still for the test pose: no spin, drift or turn of the top. The collision
// entry is centred on the body here, not on the midpoint used in play, and the flagged turrets are
// placed and then stopped.
void AirBarrier::UpdateTestPose()
{
    if (bodyBound == 1)
        body.Update();
    if (topBound == 1)
        top.Update();
    headingSin = std::sin(heading);
    headingCos = std::cos(heading);
    ComputeLayout();
    PlaceSprites();
    if (collisions != nullptr)
        collisions->AddLargeUnit(bodyX, bodyY, collisionRadius, static_cast<uint16_t>(slotNumber & 0xffff),
                                 kCollisionAirBarrier);
    PlaceTurretSlots();
    for (uint32_t i = 0; i < kTurrets; i++)
        if (record.turretFlags[i] == 1)
        {
            turretsAwake = 0;
            turrets.Stop(i);
        }
}

// What the enemy craft do alike: their clocks and the player's state, their
// start in the world, the return into the field, the collision field, the
// arrival and the push.
#include "EnemyCraft.h"

#include <algorithm>
#include <cmath>

#include "DistortionList.h"
#include "EffectPools.h"
#include "EnemyAircraftRecord.h"
#include "EnemyCarrierRuns.h"
#include "EnemyCraftSteps.h"
#include "EnemyCraftWeapons.h"
#include "EnemyHelicopterRecord.h"
#include "EnemyRogueRecord.h"
#include "PlayerAircraftList.h"
#include "RandomNumber.h"
#include "SoundEffects.h"
#include "TextRenderer.h"
#include "Trigonometry.h"
#include "VideoTimer.h"
#include "WorldTables.h"

using enemy_craft::Uniform;

// Code shared by the kinds, such as PlaySoundHere, tests a record's index against
// enemy_craft::kNone alone, so each record layout has to use the same value for "no entry".
static_assert(EnemyAircraftLayout::kNone == enemy_craft::kNone && EnemyHelicopterLayout::kNone == enemy_craft::kNone &&
              EnemyRogueLayout::kNone == enemy_craft::kNone);

double EnemyCraft::Now() const
{
    return videoTimer != nullptr ? videoTimer->clock : 0.0;
}

double EnemyCraft::FrameTime() const
{
    return videoTimer != nullptr ? videoTimer->FrameDuration() : VideoTimer::kStandardStep;
}

int32_t EnemyCraft::LevelPhase() const
{
    return tables != nullptr ? tables->LevelStage() : 0;
}

// The first three outputs are written unconditionally and must not be null; a caller that needs no
// velocity passes null for the last two.
void EnemyCraft::PlayerState(double* px, double* py, double* pb, double* pvx, double* pvy) const
{
    const PlayerAircraft* player = playerAircraftList != nullptr ? playerAircraftList->controlledAircraft : nullptr;
    *px = player != nullptr ? player->x : 0.0;
    *py = player != nullptr ? player->y : 0.0;
    *pb = player != nullptr ? player->heading : 0.0;
    if (pvx != nullptr)
        *pvx = player != nullptr ? player->GetVelocityX() : 0.0;
    if (pvy != nullptr)
        *pvy = player != nullptr ? player->GetVelocityY() : 0.0;
}

double EnemyCraft::BearingToward(double tx, double ty) const
{
    // atan2 counts from +x toward +y, a bearing from +y toward +x, hence the subtraction from a
    // quarter turn. The difference is never below -pi/2, so one added turn is enough: a point
    // straight toward -x gives pi/2 - pi = -pi/2, which becomes 3 pi/2.
    double b = enemy_craft::kPi / 2.0 - std::atan2(ty - y, tx - x);
    if (b < 0.0)
        b += enemy_craft::kTwoPi;
    return b;
}

void EnemyCraft::PlaySoundHere(uint32_t flag, uint32_t index, bool skipRepeatGuard) const
{
    if (flag != 0 && soundEffects != nullptr && index != enemy_craft::kNone)
        soundEffects->PlayLocalizedSound(index, x, y, soundEffectsPriorityHigh, nullptr, 0.0, nullptr,
                                         skipRepeatGuard);
}

void EnemyCraft::FindNewCarrierAimPoint()
{
    enemy_carrier_run::FindNewAimPoint(*this);
}

EnemyWeaponAim EnemyCraft::WeaponAim(bool atPlayer) const
{
    EnemyWeaponAim aim;
    aim.x = x;
    aim.y = y;
    aim.velocityX = speed * bearingSin;
    aim.velocityY = speed * bearingCos;
    aim.bearing = bearing;
    aim.altitude = altitude;
    if (atPlayer)
    {
        // PlayerState needs somewhere to write the heading; the aim has no use for it.
        double heading = 0;
        PlayerState(&aim.targetX, &aim.targetY, &heading, &aim.targetVelocityX, &aim.targetVelocityY);
    }
    return aim;
}

bool EnemyCraft::BindWorld()
{
    // Cleared before anything is looked up, so a craft whose binding fails is left neither ready
    // nor active.
    initialized = active = 0;
    objectActive = false;
    videoTimer = effects != nullptr ? effects->timer : nullptr;
    weaponManager = WorldTables::Records(tables, &WorldRecords::weapons);
    explosionManager = WorldTables::Records(tables, &WorldRecords::explosions);
    particleList = effects != nullptr ? effects->particles : nullptr;
    soundEffects = EffectSounds(effects);
    distortionList = effects != nullptr ? effects->distortions : nullptr;
    // The particle and distortion lists are left out of the test: their users check for null and
    // simply start no effect.
    return videoTimer != nullptr && weaponManager != nullptr && explosionManager != nullptr &&
           soundEffects != nullptr && playerAircraftList != nullptr && random != nullptr;
}

void EnemyCraft::Place(const EnemyCraftStart& at)
{
    // Only the bearing itself is set here; its sine and cosine keep their old values until
    // TakeBearing runs.
    x = at.x;
    y = at.y;
    active = 1;
    objectActive = true;
    bearing = at.bearing;
    startAltitude = altitude = at.altitude;
    // The carrier is kept as pointers, so later steps see it move, turn or vanish. What they point
    // to must outlive their use by the craft.
    carrierPresent = at.carrierPresent;
    carrierX = at.carrierX;
    carrierY = at.carrierY;
    carrierBearing = at.carrierBearing;
    carrierAimXMin = at.aimXMin;
    carrierAimXMax = at.aimXMax;
    carrierAimYMin = at.aimYMin;
    carrierAimYMax = at.aimYMax;
    centringTargetX = centringTargetY = 0;
    targetable = 0;
}

void EnemyCraft::StartDistortionHere(uint32_t preset, bool follow)
{
    if (distortionList == nullptr || preset == 0)
        return;
    distortionList->StartDistortion(static_cast<DistortionList::DistortionListType>(preset), x, y, false,
                                    follow ? &objectActive : nullptr, follow ? &x : nullptr,
                                    follow ? &y : nullptr);
}

double EnemyCraft::SpiralRollRate(bool rolls, double limit)
{
    bool negativeSide = roll < 0.0;
    // Only an exactly level craft draws a side, so a banked one leaves the random sequence
    // untouched.
    if (roll == 0.0)
        negativeSide = (random->Crank() & 0x10000u) == 0;
    const double side = negativeSide ? -1.0 : 1.0;
    // Spread over the whole starting height: a roll of 30 with limit 90 and height 120 gives (90 -
    // 30) / 120 = 0.5 degrees per unit lost. The height test also keeps the division from a zero
    // height.
    return rolls && startAltitude > 0.0 ? (side * limit - roll) / startAltitude : 0.0;
}

void EnemyCraft::BeginFlight()
{
    // The speed range and maxHitPoints must already be filled in from the record.
    speed = Uniform(*random, minSpeed, maxSpeed);
    roll = 0;
    hitPoints = maxHitPoints;
}

void EnemyCraft::LoadBombLauncher(uint32_t weaponID)
{
    enemy_weapons::StartAt(bombWeapon, weaponID, Emitter::kEmitterAimStraight, WeaponAim(false));
    bombWeapon.Activate();
    // OverAimPoint compares this with the distance on each axis, so it has to be taken again
    // whenever another bomb weapon is loaded.
    bombTolerance = bombWeapon.bombReach;
}

void EnemyCraft::EnterMode(uint32_t newMode)
{
    mode = newMode;
    // carrierRunActive is left alone: if it is still 1, the next SteerRun begins the run afresh
    // with a new aim point.
    maneuver = kManeuverCruise;
    turnRate = 0;
}

void EnemyCraft::TakeBearing()
{
    bearingSin = Trigonometry::Sin(bearing);
    bearingCos = Trigonometry::Cos(bearing);
}

void EnemyCraft::BringBackIntoField()
{
    if (field == nullptr || !field->set)
        return;
    const double r = collisionRadius;
    if (!(x < field->minX - r || x > field->maxX + r || y < field->minY - r || y > field->maxY + r))
        return;
    // The limit lies one radius outside the map, and a craft exactly on it no longer counts as
    // beyond. With minX 0 and radius 20, an x of -25 becomes -20 and the next test lets it pass.
    x = std::clamp(x, field->minX - r, field->maxX + r);
    y = std::clamp(y, field->minY - r, field->maxY + r);
    centringTargetX = Uniform(*random, field->centring.minX, field->centring.maxX);
    centringTargetY = Uniform(*random, field->centring.minY, field->centring.maxY);
    // The craft faces inward at once instead of turning at its turn rate, so it does not keep
    // flying outward.
    bearing = targetBearing = BearingToward(centringTargetX, centringTargetY);
    maneuver = kManeuverReentry;
}

void EnemyCraft::SteerReentry(uint32_t inside)
{
    if (maneuver != kManeuverReentry || field == nullptr || !field->set)
        return;
    const bool insideX = x >= field->reentry.minX && x <= field->reentry.maxX;
    const bool insideY = y >= field->reentry.minY && y <= field->reentry.maxY;
    // A craft outside on both axes matches neither branch and keeps the target bearing it already
    // has.
    if (insideX && insideY)
        maneuver = inside;
    else if (insideX != insideY)
        targetBearing = BearingToward(centringTargetX, centringTargetY);
}

void EnemyCraft::RegisterInField(uint32_t kindBits) const
{
    if (arrived == 1 && field != nullptr && field->set && field->addLargeUnit != nullptr)
        field->addLargeUnit(field->owner, x, y, collisionRadius, static_cast<uint16_t>(slotIndex), kindBits);
}

void EnemyCraft::FadeIn(double now, double& jitterX, double& jitterY)
{
    if (arrived != 0)
        return;
    // The fade falls from 1 to 0 in two seconds: after one second it is 0.5 and the jitter at most
    // 8 units either way. At exactly 0 the craft has still not arrived; the next later step ends
    // it and clears the jitter.
    arrivalFade = 1.0 - 0.5 * (now - arrivalTime);
    if (arrivalFade >= 0.0)
    {
        jitterX = arrivalFade * Uniform(*random, -16.0, 16.0);
        jitterY = arrivalFade * Uniform(*random, -16.0, 16.0);
    }
    else
    {
        arrived = 1;
        arrivalFade = jitterX = jitterY = 0;
    }
}

bool EnemyPushedCraft::Initialize()
{
    const bool bound = BindWorld();
    textRenderer = TextRenderer::textRenderer;
    if (!bound || textRenderer == nullptr)
        return false;
    // A weapon that cannot initialize stays silent; the craft flies on.
    primaryWeapon.effects = bombWeapon.effects = effects;
    primaryWeapon.Initialize(tables);
    bombWeapon.Initialize(tables);
    DeactivateWeapons();
    // Set last, so each earlier return leaves the 0 that BindWorld wrote.
    initialized = 1;
    primaryWeaponFiring = 0;
    return true;
}

void EnemyPushedCraft::DeactivateWeapons()
{
    primaryWeapon.Deactivate();
    bombWeapon.Deactivate();
}

void EnemyPushedCraft::InitiateExtraPush(double pushBy, double angle)
{
    // A push still running is neither replaced nor added to; further hits are ignored until it has
    // ended.
    if (pushActive != 0)
        return;
    pushSpeed = std::fabs(pushBy);
    pushAngle = angle;
    // Losing half the starting speed per second, a push of 80 slows by 40 a second and ends after
    // two seconds when PushStep gets one reduction a step; two reductions halve that time.
    pushDecay = pushSpeed / 2.0;
    pushCos = Trigonometry::Cos(angle);
    pushSin = Trigonometry::Sin(angle);
    pushActive = 1;
}

void EnemyPushedCraft::BeginCenteringBearingMode()
{
    maneuver = kManeuverReentry;
    if (field != nullptr)
    {
        targetX = Uniform(*random, field->centring.minX, field->centring.maxX);
        targetY = Uniform(*random, field->centring.minY, field->centring.maxY);
    }
    // SteerReentry aims at the centring point, so it must match the target chosen here. Without a
    // field both are the previous target.
    centringTargetX = targetX;
    centringTargetY = targetY;
    targetBearing = BearingToward(targetX, targetY);
}

void EnemyPushedCraft::PushStep(double dt, int reductions, double* px, double* py)
{
    *px = *py = 0;
    if (pushActive == 0)
        return;
    for (int i = 0; i < reductions && pushActive != 0; i++)
    {
        // Slowing comes before the displacement, so the step that ends the push moves nothing, and
        // zero reductions move the craft at unchanged speed.
        pushSpeed -= dt * pushDecay;
        if (pushSpeed <= 0.0)
            pushActive = 0;
    }
    if (pushActive == 0)
        return;
    *px = dt * pushSpeed * pushSin;
    *py = dt * pushSpeed * pushCos;
}

void EnemyPushedCraft::UpdateCells()
{
    if (field == nullptr || !field->set)
        return;
    const double r = collisionRadius, s = field->gridScale;
    // Cells wrap at 128, so a minimum can exceed its maximum: with origin 0 and scale 1/128, a
    // square from -10 to 30 covers cells 127 to 0.
    cellMinX = enemy_craft::Cell(x - r, field->gridOriginX, s);
    cellMinY = enemy_craft::Cell(y - r, field->gridOriginY, s);
    cellMaxX = enemy_craft::Cell(x + r, field->gridOriginX, s);
    cellMaxY = enemy_craft::Cell(y + r, field->gridOriginY, s);
}

void EnemyPushedCraft::ResetPushAndArrival()
{
    // Zero lets the first bomb of a run fall without waiting.
    nextBombTime = 0;
    // The craft counts as arrived, so FadeIn does nothing unless arrived is set to 0 after this
    // call.
    arrived = 1;
    arrivalTime = Now();
    arrivalFade = arrivalJitterX = arrivalJitterY = 0;
    pushActive = 0;
    pushSpeed = pushAngle = pushCos = pushSin = pushDecay = 0;
}

// An enemy aircraft's start and its world step.
#include "EnemyAircraft.h"

#include <algorithm>
#include <cmath>

#include "AircraftImageChoice.h"
#include "DistortionList.h"
#include "EffectPools.h"
#include "EnemyCarrierRuns.h"
#include "EnemyCraftSteps.h"
#include "ExplosionManager.h"
#include "Logger.h"
#include "ParticleList.h"
#include "PlayerAircraftList.h"
#include "RandomNumber.h"
#include "SoundEffects.h"
#include "SpriteImage.h"
#include "TextRenderer.h"
#include "Trigonometry.h"
#include "VideoTimer.h"
#include "WeaponManager.h"
#include "WorldTables.h"

uint32_t EnemyAircraft::enemyUnitsFrozen = 0;
uint32_t EnemyAircraft::canHuntPlayer = 1;

using enemy_craft::Cell;
using enemy_craft::HalfDiagonal;
using enemy_craft::Uniform;

namespace {

constexpr double kPi = 3.14159265358979323846;
constexpr double kRadiansPerDegree = kPi / 180.0;

} // namespace

void EnemyAircraft::ResetFields()
{
    // Every field back to its declared value; the object holds no resource of
    // its own, so assigning a fresh object is the whole reset.
    *this = EnemyAircraft();
}

double EnemyAircraft::Now() const
{
    return enemy_craft::Now(*this);
}

double EnemyAircraft::FrameTime() const
{
    return enemy_craft::FrameTime(*this);
}

int32_t EnemyAircraft::LevelPhase() const
{
    return tables != nullptr ? tables->LevelStage() : 0;
}

void EnemyAircraft::PlayerState(double* px, double* py, double* pb, double* pvx, double* pvy) const
{
    enemy_craft::PlayerState(*this, px, py, pb, pvx, pvy);
}

double EnemyAircraft::BearingToward(double tx, double ty) const
{
    return enemy_craft::BearingToward(*this, tx, ty);
}

void EnemyAircraft::PlaySoundHere(uint32_t flag, uint32_t index, bool skipRepeatGuard) const
{
    if (flag != 0 && soundEffects != nullptr && index != EnemyAircraftLayout::kNone)
        soundEffects->PlayLocalizedSound(index, x, y, soundEffectsPriorityHigh, nullptr, 0.0, nullptr,
                                         skipRepeatGuard);
}

bool EnemyAircraft::Initialize()
{
    initialized = active = 0;
    objectActive = false;
    videoTimer = effects != nullptr ? effects->timer : nullptr;
    weaponManager = WorldTables::Records(tables, &WorldRecords::weapons);
    explosionManager = WorldTables::Records(tables, &WorldRecords::explosions);
    particleList = effects != nullptr ? effects->particles : nullptr;
    soundEffects = SoundEffects::soundEffects;
    textRenderer = TextRenderer::textRenderer;
    distortionList = effects != nullptr ? effects->distortions : nullptr;
    if (videoTimer == nullptr || weaponManager == nullptr || explosionManager == nullptr ||
        soundEffects == nullptr || playerAircraftList == nullptr || textRenderer == nullptr || random == nullptr)
        return false;
    // A weapon that cannot initialize stays silent; the aircraft flies on.
    primaryWeapon.effects = bombWeapon.effects = effects;
    primaryWeapon.Initialize(tables);
    bombWeapon.Initialize(tables);
    DeactivateWeapons();
    initialized = 1;
    primaryWeaponFiring = 0;
    return true;
}

bool EnemyAircraft::StartEnemyAircraft(const EnemyAircraftPropertiesResource* record,
                                       const EnemyAircraftImages* recordImages, uint32_t recordIndex, double startX,
                                       double startY, double startBearing, double startHeight, bool* present,
                                       double* atX, double* atY, double* atBearing, double value, double aimXMin,
                                       double aimXMax, double aimYMin, double aimYMax)
{
    TRACE_FUNCTION();
    x = startX;
    y = startY;
    active = 1;
    objectActive = true;
    bearing = startBearing;
    startAltitude = altitude = startHeight;
    carrierPresent = present;
    carrierX = atX;
    carrierY = atY;
    carrierBearing = atBearing;
    carrierValue = value;
    carrierAimXMin = aimXMin;
    carrierAimXMax = aimXMax;
    carrierAimYMin = aimYMin;
    carrierAimYMax = aimYMax;
    centringTargetX = centringTargetY = 0;
    resourceIndex = recordIndex;
    targetable = 0;
    ReloadAircraftProperties(record, recordImages);
    SetMode(kAircraftFlying);
    if (distortionList != nullptr && properties.startDistortion != 0)
        distortionList->StartDistortion(static_cast<DistortionList::DistortionListType>(properties.startDistortion),
                                        x, y, false, &objectActive, &x, &y);
    return true;
}

void EnemyAircraft::ChooseCarrierRunShare()
{
    const int32_t phase = LevelPhase();
    levelPhaseSeen = phase;
    const float chance = phase == 2   ? properties.bombChancePhase2
                         : phase == 3 ? properties.bombChancePhase3
                                      : properties.bombChancePhase1;
    carrierRunShare = 0.01 * chance;
}

bool EnemyAircraft::ReloadAircraftProperties(const EnemyAircraftPropertiesResource* record,
                                             const EnemyAircraftImages* recordImages)
{
    if (record == nullptr)
        return false;
    properties = *record;
    images = recordImages != nullptr ? *recordImages : EnemyAircraftImages{};
    const EnemyAircraftPropertiesResource& p = properties;

    // 1. The level image's animation, from a random frame.
    SpriteImage* normal = p.hasNormalImage == 1 ? images.normalImage : nullptr;
    if (normal != nullptr)
    {
        animated = 1;
        animationRate = normal->frameRate;
        animationFrameCount = normal->frameCount;
        animationFrame = animationFrameCount * random->Unit();
    }
    else
    {
        animated = 0;
        animationRate = 0;
        animationFrameCount = 1;
        animationFrame = 0;
    }
    // 2-4. The angle steps of the roll and loop frames.
    if (p.hasRollingImage == 1)
    {
        const double rest = p.hasFullRollImage == 1 ? p.fullRollFrameCount : 16.0;
        rollStep = 360.0 / (p.rollingFrameCount + 1.0 + rest);
        rollHalfStep = rollStep / 2.0;
    }
    else
        rollStep = rollHalfStep = 0;
    if (p.hasLoopingImage == 1)
    {
        loopStep = 360.0 / (p.loopingFrameCount + 1.0);
        loopHalfStep = loopStep / 2.0;
    }
    else
        loopStep = loopHalfStep = 0;
    maxBank = (p.rollingFrameCount + 1.0) * rollHalfStep;

    // 5. Hit points and the smoke thresholds.
    enemy_craft::SetHitPoints(*this, p,
                              WorldConversions::Of(tables).Damage(Uniform(*random, p.minHitPoints, p.maxHitPoints)));
    // 6-9. Attitude and the radii.
    bearingSin = Trigonometry::Sin(bearing);
    bearingCos = Trigonometry::Cos(bearing);
    centreDeathExplosion = 1;
    collisionRadius = 0;
    const uint32_t circles = std::min(p.collisionCircleCount, EnemyAircraftLayout::kUsedCollisionCircles);
    for (uint32_t i = 0; i < circles; i++)
    {
        const double reach = std::sqrt(double(p.collisionCircleX[i]) * p.collisionCircleX[i] +
                                       double(p.collisionCircleY[i]) * p.collisionCircleY[i]) +
                             p.collisionCircleRadius[i];
        collisionRadius = std::max(collisionRadius, reach);
        if (p.collisionCircleExplodes[i] == 1)
            centreDeathExplosion = 0;
    }
    enemy_craft::SetImageRadii(*this, p, normal, images.glowImage);
    collisionRadiusSquared = collisionRadius * collisionRadius;

    // 10-11. Speeds and turning. A turn rate of 0 never turns; an acceleration
    // of 0 turns at the full rate at once (no ramp, no braking distance).
    const WorldConversions& conversions = WorldConversions::Of(tables);
    minSpeed = conversions.Velocity(p.minSpeed);
    maxSpeed = conversions.Velocity(p.maxSpeed);
    maxTurnRate = conversions.Velocity(p.turnRate) * kRadiansPerDegree;
    turnAcceleration = conversions.Velocity(p.turnAcceleration) * kRadiansPerDegree;
    turnRampTime = turnAcceleration > 0.0 ? maxTurnRate / turnAcceleration : 0.0;
    brakeAngle = turnRampTime * turnAcceleration * 0.5 * turnRampTime;
    bankRate = p.hasRollingImage == 1 && maxTurnRate > 0.0 ? maxBank * turnAcceleration / maxTurnRate : 0.0;

    // 12-13. Decisions, maneuvers and carrier runs.
    maneuverTime = 0;
    aimMode = p.aimMode;
    nextDecisionTime = wanderTime = 0;
    programmedLeg = programmedLegCount = 0;
    carrierRunsEnabled = p.hasBombWeapon == 1 && p.bombWeaponIndex != EnemyAircraftLayout::kNone &&
                                 (p.bombChancePhase1 > 0.0f || p.bombChancePhase2 > 0.0f || p.bombChancePhase3 > 0.0f)
                             ? 1
                             : 0;
    carrierRunActive = 0;
    lifeTime = 0.1;
    runTime = 0;
    ChooseCarrierRunShare();
    carrierRunFraction = 0;
    nextBombTime = 0;
    carrierAimOffsetX = carrierAimOffsetY = 0;

    // 14. Effect rate and awareness.
    smokeRate = WorldConversions::Of(tables).Rate(p.damageSmokeRate);
    awarenessDistance = WorldConversions::Of(tables).Distance(p.awarenessDistance);
    awarenessDistanceSquared = awarenessDistance * awarenessDistance;

    // 15. Arrived, the push at rest.
    arrived = 1;
    arrivalTime = Now();
    arrivalFade = arrivalJitterX = arrivalJitterY = 0;
    pushActive = 0;
    pushSpeed = pushAngle = pushCos = pushSin = pushDecay = 0;
    isFormationLeader = inFormation = followsLeader = 0;
    formationShape = nextFormationSlot = formationFull = 0;
    previousAircraft = nextAircraft = lastAircraft = formationLeader = nullptr;
    ClearFormationValues();

    // 16. Each kind its own slight colour cast, each aircraft its strength.
    const double r = 0.05 * random->Unit();
    const double casts[7][3] = {{0, r, 2 * r},     {0, 2 * r, r},     {r, 0, 2 * r},    {2 * r, 0, r},
                                {2 * r, r, 0},     {r, 2 * r, 0},     {2 * r, 2 * r, 2 * r}};
    const double* cast = casts[resourceIndex % 7];
    tintRed = 1.0 - cast[0];
    tintGreen = 1.0 - cast[1];
    tintBlue = 1.0 - cast[2];
    return true;
}

void EnemyAircraft::SetMode(EnemyAircraftMode newMode)
{
    DeactivateWeapons();
    if (newMode == kAircraftFlying)
    {
        primaryWeaponFiring = 0;
        speed = Uniform(*random, minSpeed, maxSpeed);
        roll = loop = 0;
        hitPoints = maxHitPoints;
        StartWeapons();
    }
    mode = newMode;
    maneuver = kManeuverCruise;
    turnRate = 0;
}

void EnemyAircraft::PushStep(double dt, int reductions, double* px, double* py)
{
    *px = *py = 0;
    if (pushActive == 0)
        return;
    for (int i = 0; i < reductions && pushActive != 0; i++)
    {
        pushSpeed -= dt * pushDecay;
        if (pushSpeed <= 0.0)
            pushActive = 0;
    }
    if (pushActive == 0)
        return;
    *px = dt * pushSpeed * pushSin;
    *py = dt * pushSpeed * pushCos;
}

void EnemyAircraft::Update()
{
    if (active == 0)
        return;
    const double now = Now();
    const double dt = FrameTime();
    const bool frozen = enemyUnitsFrozen != 0;

    if (mode == kAircraftInactive)
    {
        targetable = 0;
        active = 0;
        objectActive = false;
        DeactivateWeapons();
        return;
    }
    if (mode == kAircraftExploding || mode > kAircraftFlying)
    {
        if (mode == kAircraftExploding)
            DeathExplosionStep(dt, now);
        else
            CrashStep(dt, now);
        if (!frozen && mode != kAircraftInactive)
            EmitDamageSmoke(dt);
        return;
    }

    // 3. The running maneuver's own step.
    double desired = 0;
    switch (maneuver)
    {
    case kManeuverRollNegative:
    case kManeuverRollPositive: UpdateRollingManeuver(); break;
    case kManeuverLoop: UpdateLoopingManeuver(); break;
    case kManeuverInvertedNegative:
    case kManeuverInvertedPositive: UpdateInvertedManeuver(); break;
    case kManeuverBankNegative:
    case kManeuverBankPositive: UpdateBankedManeuver(); break;
    case kManeuverEdgeLoop: UpdateEdgeAvoidanceLoopingManeuver(); break;
    case kManeuverTurns1to2:
    case kManeuverTurns3to4:
    case kManeuverTurns5to6:
    case kManeuverTurns7to8:
        if (!frozen)
            desired = UpdateSpecialManeuver();
        break;
    default: break;
    }

    // 4. An aircraft pushed beyond the map by more than its reach comes back
    // onto the limit, facing a random point of the centring rectangle.
    if (field != nullptr && field->set)
    {
        const double r = collisionRadius;
        if (x < field->minX - r || x > field->maxX + r || y < field->minY - r || y > field->maxY + r)
        {
            x = std::clamp(x, field->minX - r, field->maxX + r);
            y = std::clamp(y, field->minY - r, field->maxY + r);
            centringTargetX = Uniform(*random, field->centring.minX, field->centring.maxX);
            centringTargetY = Uniform(*random, field->centring.minY, field->centring.maxY);
            bearing = targetBearing = BearingToward(centringTargetX, centringTargetY);
            maneuver = kManeuverReentry;
        }
    }

    // 5-6. Maneuver choice and targets, then the steering toward them.
    if (maneuver == kManeuverCruise || (maneuver >= kManeuverHuntBehind && maneuver <= kManeuverFlee) ||
        maneuver == kManeuverCarrierRun)
        ChooseManeuverAndTarget(now);
    else if (maneuver == kManeuverFormation)
        SteerToFormationSlot(dt);
    else if (maneuver == kManeuverReentry && field != nullptr && field->set)
    {
        const bool insideX = x >= field->reentry.minX && x <= field->reentry.maxX;
        const bool insideY = y >= field->reentry.minY && y <= field->reentry.maxY;
        // A member back in the field takes up its slot again.
        if (insideX && insideY)
            maneuver = inFormation != 0 && isFormationLeader == 0 ? kManeuverFormation : kManeuverCruise;
        else if (insideX != insideY)
            targetBearing = BearingToward(centringTargetX, centringTargetY);
    }
    if ((maneuver >= kManeuverReentry && maneuver <= kManeuverFlee) || maneuver == kManeuverCarrierRun)
        desired = SteeringTurnRate();
    else if (maneuver == kManeuverFormation)
        desired = FormationTurnRate();

    // 7. The turn rate follows the desired one at the turn acceleration (at
    // once when the record gives none); a member turns as its leader does.
    const bool steered = maneuver <= kManeuverFlee || (maneuver >= kManeuverTurns1to2 && maneuver <= kManeuverFormation);
    if (maneuver == kManeuverFormation)
        turnRate = enemy_craft::FollowedTurnRate(turnRate, desired, formationTurnAcceleration, dt);
    else if (steered)
        enemy_craft::FollowTurnRate(*this, desired, dt);

    // 8. The bearing; a programmed turn's target moves with a wrap.
    if (!frozen)
        enemy_craft::TurnBearing(*this, dt, maneuver >= kManeuverTurns1to2 && maneuver <= kManeuverTurns7to8);
    // 9-11. Attitude, push and the move along the ground track.
    bearingSin = Trigonometry::Sin(bearing);
    bearingCos = Trigonometry::Cos(bearing);
    rollCos = std::cos(roll * kRadiansPerDegree);
    loopCos = std::cos(loop * kRadiansPerDegree);
    double px = 0, py = 0;
    PushStep(dt, 1, &px, &py);
    if (!frozen)
    {
        const double v = maneuver == kManeuverFormation ? formationSpeed : speed;
        x += dt * v * loopCos * bearingSin + px;
        y += dt * v * loopCos * bearingCos + py;
    }
    else
    {
        x += px;
        y += py;
    }
    // 12. The leader's state goes down the chain.
    HandOverFormationState();

    // 13. Bank with the turn, and the level image's animation.
    if (!frozen)
    {
        if (steered)
            roll = maxTurnRate > 0.0 ? maxBank * turnRate / maxTurnRate : 0.0;
        if (animated != 0)
        {
            animationFrame += dt * animationRate;
            if (animationFrame >= animationFrameCount)
                animationFrame -= animationFrameCount;
            currentFrame = aircraft_images::FrameIndex(animationFrame);
        }
        else
            currentFrame = 0;
    }
    // 14. The image for the attitude.
    rollCos = std::cos(roll * kRadiansPerDegree);
    loopCos = std::cos(loop * kRadiansPerDegree);
    if (loop == 0.0)
        SetRollingImage();
    else
        SetLoopingImage();

    // 15-16. The collision field: registered once arrived; the sectors covered.
    if (field != nullptr && field->set)
    {
        if (arrived == 1 && field->addLargeUnit != nullptr)
            field->addLargeUnit(field->owner, x, y, collisionRadius, static_cast<uint16_t>(slotIndex), 2);
        const double r = collisionRadius, s = field->gridScale;
        cellMinX = Cell(x - r, field->gridOriginX, s);
        cellMinY = Cell(y - r, field->gridOriginY, s);
        cellMaxX = Cell(x + r, field->gridOriginX, s);
        cellMaxY = Cell(y + r, field->gridOriginY, s);
    }

    // 17. The primary weapon.
    if (!frozen)
        UpdatePrimaryWeapon();
    // 18. Age.
    lifeTime += dt;
    // 19. Carrier runs take about their share of the flight time.
    if (!frozen && carrierRunsEnabled == 1)
    {
        if (LevelPhase() != levelPhaseSeen)
            ChooseCarrierRunShare();
        enemy_carrier_run::CountRunTime(*this, dt);
    }
    // 20. Bombing over the aim point.
    if (!frozen && maneuver == kManeuverCarrierRun && now >= nextBombTime &&
        enemy_carrier_run::OverAimPoint(*this))
    {
        DropBomb();
        nextBombTime = now + 1.0;
        FindNewCarrierAimPoint();
        enemy_carrier_run::AimAtCarrier(*this);
        if (carrierRunFraction > carrierRunShare)
        {
            carrierRunActive = 0;
            maneuver = kManeuverCruise;
        }
    }
    // 21. No homing missile locks on during an acrobatic maneuver.
    targetable = maneuver >= kManeuverRollNegative && maneuver <= kManeuverBankPositive ? 0 : 1;
    // 22. The arrival: two seconds fading in with a shrinking jitter.
    if (arrived == 0)
    {
        arrivalFade = 1.0 - 0.5 * (now - arrivalTime);
        if (arrivalFade >= 0.0)
        {
            arrivalJitterX = arrivalFade * Uniform(*random, -16.0, 16.0);
            arrivalJitterY = arrivalFade * Uniform(*random, -16.0, 16.0);
        }
        else
        {
            arrived = 1;
            arrivalFade = arrivalJitterX = arrivalJitterY = 0;
        }
    }
    // 24. Damage smoke.
    if (!frozen)
        EmitDamageSmoke(dt);
}

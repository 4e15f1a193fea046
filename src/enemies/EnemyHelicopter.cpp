// An enemy helicopter's start, its world step and the use of its weapons.
#include "EnemyHelicopter.h"

#include <algorithm>
#include <cmath>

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

uint32_t EnemyHelicopter::enemyUnitsFrozen = 0;
uint32_t EnemyHelicopter::canHuntPlayer = 1;

using enemy_craft::Cell;
using enemy_craft::HalfDiagonal;
using enemy_craft::Uniform;

namespace {

constexpr double kPi = 3.14159265358979323846;
constexpr double kRadiansPerDegree = kPi / 180.0;
constexpr Projectile::ProjectileOwner kOwner = Projectile::kProjectileOwnerAirEnemy;

// Degrees per image frame of a tilt image: the tilt limit over half the
// frames; none without the image or without frames.
double TiltPerFrame(uint32_t hasImage, double limit, uint32_t frameCount)
{
    return hasImage == 1 && frameCount > 0 ? limit / (frameCount * 0.5) : 0.0;
}

Emitter::EmitterAim AimOf(uint32_t recordAim)
{
    switch (recordAim)
    {
    case Emitter::kEmitterAimTarget: return Emitter::kEmitterAimTarget;
    case Emitter::kEmitterAimPredictive: return Emitter::kEmitterAimPredictive;
    default: return Emitter::kEmitterAimStraight;
    }
}

bool StartAt(Weapon& weapon, uint32_t weaponID, Emitter::EmitterAim aim, const EnemyWeaponAim& where)
{
    return weapon.StartWeapon(weaponID, kOwner, aim, where.x, where.y, where.velocityX, where.velocityY,
                              where.bearing, where.altitude, where.targetX, where.targetY, where.targetVelocityX,
                              where.targetVelocityY);
}

} // namespace

void EnemyHelicopter::ResetFields()
{
    *this = EnemyHelicopter();
}

double EnemyHelicopter::Now() const
{
    return enemy_craft::Now(*this);
}

double EnemyHelicopter::FrameTime() const
{
    return enemy_craft::FrameTime(*this);
}

int32_t EnemyHelicopter::LevelPhase() const
{
    return tables != nullptr ? tables->LevelStage() : 0;
}

void EnemyHelicopter::PlayerState(double* px, double* py, double* pb, double* pvx, double* pvy) const
{
    enemy_craft::PlayerState(*this, px, py, pb, pvx, pvy);
}

double EnemyHelicopter::BearingToward(double tx, double ty) const
{
    return enemy_craft::BearingToward(*this, tx, ty);
}

void EnemyHelicopter::PlaySoundHere(uint32_t flag, uint32_t index, bool skipRepeatGuard) const
{
    if (flag != 0 && soundEffects != nullptr && index != EnemyHelicopterLayout::kNone)
        soundEffects->PlayLocalizedSound(index, x, y, soundEffectsPriorityHigh, nullptr, 0.0, nullptr,
                                         skipRepeatGuard);
}

bool EnemyHelicopter::Initialize()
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
    // A weapon that cannot initialize stays silent; the helicopter flies on.
    primaryWeapon.effects = bombWeapon.effects = effects;
    primaryWeapon.Initialize(tables);
    bombWeapon.Initialize(tables);
    primaryWeapon.Deactivate();
    bombWeapon.Deactivate();
    initialized = 1;
    primaryWeaponFiring = 0;
    return true;
}

bool EnemyHelicopter::StartEnemyHelicopter(const EnemyHelicopterPropertiesResource* record,
                                           const EnemyHelicopterImages* recordImages, uint32_t recordIndex,
                                           double startX, double startY, double startBearing, double startHeight,
                                           bool* present, double* atX, double* atY, double* atBearing,
                                           double /*carrierValue*/, double aimXMin, double aimXMax, double aimYMin,
                                           double aimYMax)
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
    carrierAimXMin = aimXMin;
    carrierAimXMax = aimXMax;
    carrierAimYMin = aimYMin;
    carrierAimYMax = aimYMax;
    centringTargetX = centringTargetY = 0;
    resourceIndex = recordIndex;
    targetable = 0;
    ReloadHelicopterProperties(record, recordImages);
    SetMode(kHelicopterFlying);
    if (distortionList != nullptr && properties.startDistortion != 0)
        distortionList->StartDistortion(static_cast<DistortionList::DistortionListType>(properties.startDistortion),
                                        x, y, false, &objectActive, &x, &y);
    return true;
}

void EnemyHelicopter::ChooseCarrierRunShare()
{
    const int32_t phase = LevelPhase();
    levelPhaseSeen = phase;
    const float chance = phase == 2   ? properties.bombChancePhase2
                         : phase == 3 ? properties.bombChancePhase3
                                      : properties.bombChancePhase1;
    carrierRunShare = 0.01 * chance;
}

bool EnemyHelicopter::ReloadHelicopterProperties(const EnemyHelicopterPropertiesResource* record,
                                                 const EnemyHelicopterImages* recordImages)
{
    if (record == nullptr)
        return false;
    properties = *record;
    images = recordImages != nullptr ? *recordImages : EnemyHelicopterImages{};
    const EnemyHelicopterPropertiesResource& p = properties;

    // The tilt steps of the banked and pitched frames.
    maxRoll = p.maxRollAngle;
    rollPerFrame = TiltPerFrame(p.hasRollingImage, maxRoll, p.rollingFrameCount);
    rollDeadZone = rollPerFrame * 0.5;
    maxPitch = p.maxPitchAngle;
    pitchPerFrame = TiltPerFrame(p.hasPitchingImage, maxPitch, p.pitchingFrameCount);
    pitchDeadZone = pitchPerFrame * 0.5;

    // The rotors turn and show only with their image and their own flag.
    auto setRotor = [](Rotor& r, uint32_t hasImage, SpriteImage* image, uint32_t on, float rate) {
        const bool drawn = hasImage == 1 && image != nullptr && on == 1;
        r = Rotor{};
        r.drawn = drawn ? 1 : 0;
        r.sprite = drawn ? image : nullptr;
        r.spin = rate * kRadiansPerDegree;
    };
    setRotor(rotor, p.hasRotorImage, images.rotorImage, p.hasRotor, p.rotorSpinRate);
    setRotor(secondRotor, p.hasSecondRotorImage, images.secondRotorImage, p.hasSecondRotor, p.secondRotorSpinRate);

    // The helicopter moves need the pitching image. They are timed by the
    // evasive maneuver time, which has no floor in the record: without a
    // positive time they would never end, so none is flown then.
    const bool pitched = p.hasPitchingImage == 1 && images.pitchingImage != nullptr && p.evasiveManeuverTime > 0.0f;
    hoverEnabled = pitched && p.canHover != 0 ? 1 : 0;
    slideTurnEnabled = pitched && p.canSlideTurn != 0 ? 1 : 0;
    backtrackEnabled = pitched && p.canBacktrack != 0 ? 1 : 0;
    quickTurnEnabled = pitched && p.canQuickTurn != 0 ? 1 : 0;

    // Hit points and the smoke thresholds.
    enemy_craft::SetHitPoints(*this, p,
                              WorldConversions::Of(tables).Damage(Uniform(*random, p.minHitPoints, p.maxHitPoints)));
    bearingSin = Trigonometry::Sin(bearing);
    bearingCos = Trigonometry::Cos(bearing);

    // The radii.
    enemy_craft::SetCollisionRadius(*this, p, EnemyHelicopterLayout::kUsedCollisionCircles);
    SpriteImage* normal = p.hasNormalImage == 1 ? images.normalImage : nullptr;
    enemy_craft::SetImageRadii(*this, p, normal, images.glowImage);

    // Speeds and turning; the braking angle is that of a full-rate turn.
    const WorldConversions& conversions = WorldConversions::Of(tables);
    minSpeed = conversions.Velocity(p.minSpeed);
    maxSpeed = conversions.Velocity(p.maxSpeed);
    maxTurnRate = conversions.Velocity(p.turnRate) * kRadiansPerDegree;
    turnAcceleration = conversions.Velocity(p.turnAcceleration) * kRadiansPerDegree;
    const double ramp = turnAcceleration > 0.0 ? maxTurnRate / turnAcceleration : 0.0;
    brakeAngle = ramp * ramp * turnAcceleration * 0.5;

    // Decisions and carrier runs.
    maneuverTime = 0;
    aimMode = p.aimMode;
    nextDecisionTime = wanderTime = 0;
    programmedLeg = programmedLegCount = 0;
    carrierRunsEnabled = p.hasBombWeapon == 1 && p.bombWeaponIndex != EnemyHelicopterLayout::kNone &&
                                 (p.bombChancePhase1 > 0.0f || p.bombChancePhase2 > 0.0f || p.bombChancePhase3 > 0.0f)
                             ? 1
                             : 0;
    carrierRunActive = 0;
    runTime = 0;
    lifeTime = 0.1;
    ChooseCarrierRunShare();
    carrierRunFraction = 0;
    nextBombTime = 0;
    carrierAimOffsetX = carrierAimOffsetY = 0;

    smokeRate = WorldConversions::Of(tables).Rate(p.damageSmokeRate);
    awarenessDistance = WorldConversions::Of(tables).Distance(p.awarenessDistance);
    awarenessDistanceSquared = awarenessDistance * awarenessDistance;

    arrived = 1;
    arrivalTime = Now();
    arrivalFade = arrivalJitterX = arrivalJitterY = 0;
    pushActive = 0;
    pushSpeed = pushAngle = pushCos = pushSin = pushDecay = 0;
    return true;
}

void EnemyHelicopter::SetMode(EnemyHelicopterMode newMode)
{
    primaryWeapon.Deactivate();
    bombWeapon.Deactivate();
    if (newMode == kHelicopterFlying)
    {
        primaryWeaponFiring = 0;
        speed = Uniform(*random, minSpeed, maxSpeed);
        roll = pitch = 0;
        hitPoints = maxHitPoints;
        StartAt(bombWeapon, properties.bombWeaponID, Emitter::kEmitterAimStraight, WeaponAim(false));
        bombWeapon.Activate();
        bombTolerance = bombWeapon.bombReach;
    }
    rollSin = std::sin(roll * kRadiansPerDegree);
    rollCos = std::cos(roll * kRadiansPerDegree);
    pitchSin = std::sin(pitch * kRadiansPerDegree);
    pitchCos = std::cos(pitch * kRadiansPerDegree);
    maneuver = kManeuverCruise;
    turnRate = 0;
    mode = newMode;
}

EnemyWeaponAim EnemyHelicopter::WeaponAim(bool atPlayer) const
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
        double heading = 0;
        PlayerState(&aim.targetX, &aim.targetY, &heading, &aim.targetVelocityX, &aim.targetVelocityY);
    }
    return aim;
}

void EnemyHelicopter::UpdatePrimaryWeapon()
{
    const EnemyWeaponAim aim = WeaponAim(true);
    const double dx = aim.targetX - x, dy = aim.targetY - y;
    switch (DecidePrimaryWeapon(primaryWeaponFiring != 0, dx * dx + dy * dy, awarenessDistanceSquared))
    {
    case EnemyWeaponDecision::kStart:
        primaryWeaponFiring = 1;
        StartAt(primaryWeapon, properties.primaryWeaponID, AimOf(aimMode), aim);
        primaryWeapon.Activate();
        break;
    case EnemyWeaponDecision::kKeepFiring:
        primaryWeapon.UpdateProperties(aim.x, aim.y, aim.velocityX, aim.velocityY, aim.bearing, aim.altitude,
                                       aim.targetX, aim.targetY, aim.targetVelocityX, aim.targetVelocityY);
        primaryWeapon.Update();
        break;
    case EnemyWeaponDecision::kStop:
        primaryWeaponFiring = 0;
        primaryWeapon.Deactivate();
        break;
    case EnemyWeaponDecision::kRest: break;
    }
}

void EnemyHelicopter::PushStep(double dt, double* px, double* py)
{
    *px = *py = 0;
    if (pushActive == 0)
        return;
    pushSpeed -= dt * pushDecay;
    if (pushSpeed <= 0.0)
    {
        pushActive = 0;
        return;
    }
    *px = dt * pushSpeed * pushSin;
    *py = dt * pushSpeed * pushCos;
}

void EnemyHelicopter::Update()
{
    if (active == 0)
        return;
    const double now = Now();
    const double dt = FrameTime();
    const bool frozen = enemyUnitsFrozen != 0;

    if (mode == kHelicopterInactive)
    {
        targetable = 0;
        active = 0;
        objectActive = false;
        primaryWeapon.Deactivate();
        bombWeapon.Deactivate();
        return;
    }
    if (mode == kHelicopterExploding || mode == kHelicopterSpiralCrash)
    {
        if (mode == kHelicopterExploding)
            DeathExplosionStep(dt, now);
        else
            CrashStep(dt, now);
        if (!frozen && mode != kHelicopterInactive)
            EmitDamageSmoke(dt);
        return;
    }

    // The running maneuver's own step.
    double desired = 0;
    switch (maneuver)
    {
    case kManeuverHover: UpdateHoverManeuver(); break;
    case kManeuverSlideTurn: UpdateSlideTurnManeuver(); break;
    case kManeuverBacktrack: UpdateBacktrackManeuver(); break;
    case kManeuverQuickTurn: UpdateQuickTurnManeuver(); break;
    case kManeuverTurns1to2:
    case kManeuverTurns1to2 + 1:
    case kManeuverTurns3to4:
    case kManeuverTurns5to6:
    case kManeuverTurns7to8: desired = UpdateSpecialManeuver(); break;
    default: break;
    }

    // A helicopter pushed beyond the map by more than its reach comes back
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

    // Maneuver choice and targets, then the steering toward them.
    const bool decided = maneuver == kManeuverCruise ||
                         (maneuver >= kManeuverHuntBehind && maneuver <= kManeuverFlee) ||
                         maneuver == kManeuverCarrierRun;
    if (decided)
        ChooseManeuverAndTarget(now);
    else if (maneuver == kManeuverReentry && field != nullptr && field->set)
    {
        const bool insideX = x >= field->reentry.minX && x <= field->reentry.maxX;
        const bool insideY = y >= field->reentry.minY && y <= field->reentry.maxY;
        if (insideX && insideY)
            maneuver = kManeuverCruise;
        else if (insideX != insideY)
            targetBearing = BearingToward(centringTargetX, centringTargetY);
    }
    if ((maneuver >= kManeuverReentry && maneuver <= kManeuverFlee) || maneuver == kManeuverCarrierRun)
        desired = SteeringTurnRate();

    // The turn rate follows the desired one at the turn acceleration, except
    // in the helicopter moves, which set the bearing themselves.
    const bool helicopterMove = maneuver >= kManeuverHover && maneuver <= kManeuverQuickTurn;
    if (!helicopterMove)
        enemy_craft::FollowTurnRate(*this, desired, dt);

    // The sectors covered.
    if (field != nullptr && field->set)
    {
        const double r = collisionRadius, s = field->gridScale;
        cellMinX = Cell(x - r, field->gridOriginX, s);
        cellMinY = Cell(y - r, field->gridOriginY, s);
        cellMaxX = Cell(x + r, field->gridOriginX, s);
        cellMaxY = Cell(y + r, field->gridOriginY, s);
    }

    // The bearing; a programmed turn's target moves with a wrap.
    if (!frozen)
        enemy_craft::TurnBearing(*this, dt, maneuver >= kManeuverTurns1to2 && maneuver <= kManeuverTurns7to8);
    bearingSin = Trigonometry::Sin(bearing);
    bearingCos = Trigonometry::Cos(bearing);
    rollSin = std::sin(roll * kRadiansPerDegree);
    rollCos = std::cos(roll * kRadiansPerDegree);
    pitchSin = std::sin(pitch * kRadiansPerDegree);
    pitchCos = std::cos(pitch * kRadiansPerDegree);

    // The push and the move: the hover along the body, the other helicopter
    // moves along their own travel direction, the rest along the bearing.
    double px = 0, py = 0;
    PushStep(dt, &px, &py);
    if (!frozen)
    {
        if (maneuver == kManeuverHover)
        {
            x += dt * maneuverSpeed * bearingSin;
            y += dt * maneuverSpeed * bearingCos;
        }
        else if (helicopterMove)
        {
            x += dt * maneuverSpeed * std::sin(maneuverHeading);
            y += dt * maneuverSpeed * std::cos(maneuverHeading);
        }
        else
        {
            x += dt * speed * bearingSin;
            y += dt * speed * bearingCos;
        }
        x += px;
        y += py;
        // The bank follows the turn rate.
        if (!helicopterMove)
            roll = maxTurnRate > 0.0 ? maxRoll * turnRate / maxTurnRate : 0.0;
    }

    UpdateBlades();
    rollSin = std::sin(roll * kRadiansPerDegree);
    rollCos = std::cos(roll * kRadiansPerDegree);
    pitchSin = std::sin(pitch * kRadiansPerDegree);
    pitchCos = std::cos(pitch * kRadiansPerDegree);
    ChooseBodyImage();

    // Registered in the collision field once arrived.
    if (arrived == 1 && field != nullptr && field->set && field->addLargeUnit != nullptr)
        field->addLargeUnit(field->owner, x, y, collisionRadius, static_cast<uint16_t>(slotIndex), 0x4000);

    if (!frozen)
        UpdatePrimaryWeapon();
    lifeTime += dt;
    // Carrier runs take about their share of the flight time.
    if (!frozen && carrierRunsEnabled == 1)
    {
        if (LevelPhase() != levelPhaseSeen)
            ChooseCarrierRunShare();
        enemy_carrier_run::CountRunTime(*this, dt);
    }
    // Bombing over the aim point.
    if (!frozen && maneuver == kManeuverCarrierRun && now >= nextBombTime &&
        enemy_carrier_run::OverAimPoint(*this))
    {
        bombWeapon.FireWeapon(x, y, speed * bearingSin, speed * bearingCos, bearing, altitude);
        nextBombTime = now + 1.0;
        FindNewCarrierAimPoint();
        enemy_carrier_run::AimAtCarrier(*this);
        if (carrierRunFraction > carrierRunShare)
        {
            maneuver = kManeuverCruise;
            carrierRunActive = 0;
        }
    }
    targetable = 1;
    // The arrival: two seconds fading in with a shrinking jitter.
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
    if (!frozen)
        EmitDamageSmoke(dt);
}

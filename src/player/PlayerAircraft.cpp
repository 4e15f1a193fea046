#include "PlayerAircraft.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "AircraftImageChoice.h"
#include "DistortionList.h"
#include "EffectPools.h"
#include "ExplosionManager.h"
#include "Logger.h"
#include "MessageList.h"
#include "ParticleList.h"
#include "RandomNumber.h"
#include "SingletonLookup.h"
#include "SoundEffects.h"
#include "SpriteImage.h"
#include "SpriteManager.h"
#include "TextRenderer.h"
#include "Trigonometry.h"
#include "VideoTimer.h"
#include "WeaponManager.h"
#include "WorldTables.h"

using namespace PlayerAircraftLayout;

namespace {

constexpr double kPi = 3.14159265358979323846;
constexpr double kTwoPi = 2.0 * kPi;
constexpr double kRadiansPerDegree = kPi / 180.0;
constexpr double kWobble = 0.08726646259971647; // 5 degrees

// Moves `value` toward 0 by `step` without passing it.
float TowardZero(float value, double step)
{
    if (value > 0.0f)
        return static_cast<float>(std::max(0.0, value - step));
    if (value < 0.0f)
        return static_cast<float>(std::min(0.0, value + step));
    return 0.0f;
}

// Frame numbers from running positions, shared with the enemy aircraft.
using aircraft_images::FrameIndex;

// An angle brought into [0, 2 pi): one turn added or taken away, as a step
// ever moves it; a remainder for an angle further out (a record whose turn
// rates are absurdly large); NaN stays NaN.
double WrapAngle(double angle)
{
    if (angle >= kTwoPi)
        angle -= kTwoPi;
    else if (angle < 0.0)
        angle += kTwoPi;
    if (angle >= kTwoPi || angle < 0.0)
    {
        angle = std::fmod(angle, kTwoPi);
        if (angle < 0.0)
            angle += kTwoPi;
        if (angle >= kTwoPi)
            angle = 0.0;
    }
    return angle;
}

} // namespace

void PlayerAircraft::ResetFields()
{
    // Every field back to its declared value; the object holds no resource of
    // its own, so assigning a fresh object is the whole reset.
    *this = PlayerAircraft();
}

double PlayerAircraft::Now() const
{
    return videoTimer != nullptr ? videoTimer->clock : 0.0;
}

double PlayerAircraft::FrameTime() const
{
    return videoTimer != nullptr ? videoTimer->FrameDuration() : VideoTimer::kStandardStep;
}

bool PlayerAircraft::Initialize()
{
    stealInProgress = initialized = active = destroyed = controlled = 0;
    objectActive = false;
    messageList = effects != nullptr ? effects->messages : nullptr;
    distortionList = effects != nullptr ? effects->distortions : nullptr;
    if (!ObtainSingleton(videoTimer, effects != nullptr ? effects->timer : nullptr,
                         "No clock was lent to the player's aircraft.") ||
        !ObtainSingleton(spriteManager, SpriteManager::spriteManager,
                         "The SpriteManager singleton pointer could not be obtained.") ||
        !ObtainSingleton(weaponManager, WorldTables::Records(tables, &WorldRecords::weapons),
                         "The WeaponManager singleton pointer could not be obtained.") ||
        !ObtainSingleton(explosionManager, WorldTables::Records(tables, &WorldRecords::explosions),
                         "The ExplosionManager singleton pointer could not be obtained.") ||
        !ObtainSingleton(soundEffects, SoundEffects::soundEffects,
                         "The SoundEffects singleton pointer could not be obtained.") ||
        !ObtainSingleton(textRenderer, TextRenderer::textRenderer,
                         "The TextRenderer singleton pointer could not be obtained."))
        return false;
    if (random == nullptr)
    {
        LOG_MESSAGE("No generator was lent to the player's aircraft.");
        return false;
    }
    particleList = effects != nullptr ? effects->particles : nullptr;
    CopyWarningTexts();
    parachute.effects = effects;
    parachuteReady = parachute.Initialize() ? 1 : 0;
    // The flight model's velocity and push directions read the shared tables.
    Trigonometry tables;
    tables.Initialize();
    // A weapon that cannot be prepared stays silent; the aircraft still flies.
    for (Weapon* weapon : {&primaryWeapon, &secondaryWeapon, &tertiaryWeapon})
    {
        weapon->effects = effects;
        weapon->Initialize(this->tables);
    }
    initialized = 1;
    return true;
}

bool PlayerAircraft::StartPlayerAircraft(uint32_t number, uint32_t resourceID,
                                         const PlayerAircraftPropertiesResource* record,
                                         const PlayerAircraftImages* loadedImages, double startX, double startY,
                                         double startHeading, double startHeight)
{
    owned = 1;
    active = 1;
    objectActive = true;
    aircraftNumber = number;
    recordID = resourceID;
    cruiseHeight = height = static_cast<float>(startHeight);
    destroyed = controlled = sold = stealInProgress = 0;
    hitShakeActive = 0;
    hitShakeAmplitude = hitShakeCurrent = hitShakeX = hitShakeY = 0;
    // The game keeps passing commands to a lost aircraft that no flying step
    // consumes: none of them reaches the next start.
    turnInput = afterburnerInput = 0;
    loopHeld = aerobrakeHeld = strafeRequested = 0;
    for (uint32_t& used : stealTrailUsed)
        used = 0;
    parachute.active = 0;
    escortActive = escortLeaving = 0;
    // Nor does the invincibility of the aircraft that flew the slot before
    // (a goody's or a warp's, still running when its game ended): its times
    // are on that game's clock.
    invincible = 0;
    invincibleEndTime = invincibleFadeEndTime = 0;
    invincibilityPulsePhase = invincibilityImageAngle = invincibilityPulse = invincibilityFade = 0;
    ReloadAircraftProperties(record, loadedImages);

    x = startX;
    y = startY;
    heading = startHeading;
    trackHeading = static_cast<float>(startHeading);
    speed = properties.cruiseSpeed;
    velocityX = static_cast<float>(speed * std::sin(heading));
    velocityY = static_cast<float>(speed * std::cos(heading));
    exhaustAccumulator = smokeAccumulator = 0;
    turnRate = bank = pitch = 0;
    throttle = 1;

    const int32_t levelCheat = Cheat(&WorldCheats::weaponLevel);
    const uint32_t level = levelCheat >= 1 && levelCheat <= 7 ? static_cast<uint32_t>(levelCheat) : 0;
    primaryLevel = secondaryLevel = tertiaryLevel = level;
    const int32_t modeCheat = Cheat(&WorldCheats::weaponMode);
    const uint32_t trigger = modeCheat >= 0 && modeCheat <= 2 ? static_cast<uint32_t>(modeCheat) : 0;
    primaryTriggerMode = secondaryTriggerMode = tertiaryTriggerMode = trigger;
    if (properties.primaryMachineGun == 1)
        primaryTriggerMode = 1;
    if (properties.secondaryPowerCharge == 1)
        secondaryTriggerMode = 2;

    carrierFade = 0;
    SetMode(Parked);
    return true;
}

bool PlayerAircraft::ReloadAircraftProperties(const PlayerAircraftPropertiesResource* record,
                                              const PlayerAircraftImages* loadedImages)
{
    if (record == nullptr)
        return false;
    std::memcpy(&properties, record, sizeof(properties));
    images = loadedImages != nullptr ? *loadedImages : PlayerAircraftImages{};
    const PlayerAircraftPropertiesResource& p = properties;

    if (p.normalImageEnabled == 1 && images.normalImage != nullptr)
    {
        normalAnimated = 1;
        normalFrameRate = static_cast<float>(images.normalImage->frameRate);
        normalFrameCount = images.normalImage->frameCount;
        normalFramePosition = static_cast<float>(normalFrameCount * random->Unit());
    }
    else
    {
        normalAnimated = 0;
        normalFrameRate = 0;
        normalFrameCount = 1;
        normalFramePosition = 0;
    }

    if (p.rollImageEnabled == 1)
    {
        const uint32_t extra = p.fullRollImageEnabled == 1 ? p.fullRollFrameCount : 16;
        rollFrameStep = static_cast<float>(360.0 / (static_cast<double>(p.rollFrameCount) + 1.0 + extra));
        rollFrameHalfStep = rollFrameStep * 0.5f;
    }
    else
        rollFrameStep = rollFrameHalfStep = 0;
    if (p.loopImageEnabled == 1)
    {
        loopFrameStep = static_cast<float>(360.0 / (static_cast<double>(p.loopFrameCount) + 1.0));
        loopFrameHalfStep = loopFrameStep * 0.5f;
        loopLimit = static_cast<float>(loopFrameStep * 0.16667 * p.loopFrameCount);
    }
    else
        loopFrameStep = loopFrameHalfStep = loopLimit = 0;

    maxShield = p.shieldCapacity;
    if (Cheat(&WorldCheats::shield) == 1)
        maxShield *= 2.0f;
    shield = maxShield;
    maxBank = static_cast<float>(p.rollFrameCount) * rollFrameHalfStep + rollFrameHalfStep;

    const float boostRange = p.maximumSpeed - p.cruiseSpeed;
    throttleRate = p.accelerationTime > 0.0f ? boostRange / p.accelerationTime : 0.0f;
    // A cruise speed of 0 (or no boost range) has no reciprocal: 0 stands for it.
    inverseCruiseSpeed = p.cruiseSpeed > 0.0f ? 1.0f / p.cruiseSpeed : 0.0f;
    inverseBoostRange = boostRange > 0.0f ? 1.0f / boostRange : 0.0f;
    boostFraction = p.cruiseSpeed > 0.0f ? boostRange / p.cruiseSpeed : 0.0f;
    headingSin = static_cast<float>(std::sin(heading));
    headingCos = static_cast<float>(std::cos(heading));

    float radius = 0;
    for (uint32_t i = 0; i < std::min(p.collisionCircleCount, kCollisionCircles); i++)
        radius = std::max(radius, std::hypot(p.collisionCircleX[i], p.collisionCircleY[i]) + p.collisionCircleRadius[i]);
    collisionRadius = radius;
    collisionRadiusSquared = radius * radius;
    imageHalfWidth = imageHalfHeight = 0;
    if (p.normalImageEnabled == 1 && images.normalImage != nullptr)
    {
        imageHalfWidth = static_cast<float>(images.normalImage->halfScaledFrameWidth);
        imageHalfHeight = static_cast<float>(images.normalImage->halfScaledFrameHeight);
        imageRadius = std::hypot(imageHalfWidth, imageHalfHeight);
    }
    else
        imageRadius = collisionRadius;
    if (p.glowImageEnabled != 1)
        glowRadius = imageRadius;
    else
    {
        const float glowHalfDiagonal =
            images.glowImage != nullptr ? static_cast<float>(std::hypot(images.glowImage->halfScaledFrameWidth,
                                                                        images.glowImage->halfScaledFrameHeight))
                                        : imageRadius;
        glowRadius = glowHalfDiagonal + std::hypot(p.glowOffset[0], p.glowOffset[1]);
    }
    imageRadiusWithHeight = imageRadius + cruiseHeight;

    const int32_t fuelCheat = Cheat(&WorldCheats::fuel);
    maxFuel = p.fuelCapacity * (fuelCheat == 1 ? 2.0f : 1.0f);
    fuel = maxFuel;
    burnRate = fuelCheat == 2 ? 0.0f : p.fuelBurnRate;
    extraShield = extraFuel = 0;
    afterburnerBurnFactor = p.afterburnerFuelFactor;
    afterburnerSoundAvailable = p.afterburnerSound.enabled == 1 && p.afterburnerSound.index != kNone;

    afterburnerInput = afterburnerLevel = 0;
    afterburnerSoundTime = 0;
    UpdateFuelAndShield();
    lostTime = 0;
    warpSpin = onCarrier = carrierControlled = 0;

    strafeForwardFactor = p.strafeForwardPercent * 0.01f;
    strafeSideFactor = p.strafeSidePercent * 0.01f;
    strafeRequested = 0;
    aerobrakeTurnFactor = p.aerobrakeTurnPercent * 0.01f;
    aerobrakeFactor = static_cast<float>(p.aerobrakeSpeedPercent * 0.01 / std::cos(loopLimit * kRadiansPerDegree));

    auto convert = [this](float rate) {
        return static_cast<float>(WorldConversions::Of(tables).Rate(rate));
    };
    damageSmokeRate = convert(p.damageSmokeRate);
    exhaustRate = convert(p.exhaustRate);
    invincibilityPulseDepth = p.invincibilityPulseDepth * 0.005f;
    invincibilitySpinRate = static_cast<float>(p.invincibilitySpinRate * kRadiansPerDegree);

    for (ContrailRecord& record : contrails)
        record = ContrailRecord{};
    for (SwooshRecord& record : swooshes)
        record = SwooshRecord{};
    contrailEmpty = swooshEmpty = 1;
    contrailHead = swooshHead = 0;
    contrailLaying = swooshLaying = 0;
    // The ribbons' times are on the clock of the aircraft that flew the slot
    // before: kept, they would lay (or not) this aircraft's first ribbons.
    contrailNextTime = contrailKeepAliveTime = swooshNextTime = swooshKeepAliveTime = 0.0f;
    contrailImage = spriteManager != nullptr ? spriteManager->GetSpriteFromResourceID(contrailSpriteID) : nullptr;
    swooshImage = spriteManager != nullptr ? spriteManager->GetSpriteFromResourceID(swooshSpriteID) : nullptr;
    // The ribbons are laid by the record alone, drawn only with their image:
    // their drift draws on the world's numbers, which must not follow
    // whether the sprites' images happen to be loaded (a run without a
    // drawing context, or one after a drawn run, would play another game).
    contrailActive = p.contrailEnabled == 1;
    swooshActive = p.swooshEnabled == 1;
    swooshNarrowing = p.swooshWidth != 0.0f ? (p.swooshWidth - p.swooshEndWidth) / p.swooshWidth : 0.0f;
    teleported = 0;
    bombSightImage = spriteManager != nullptr ? spriteManager->GetSpriteFromResourceID(bombSightSpriteID) : nullptr;
    bombSightFrame = bombSightAngle = 0;
    bombSightsShown = 0;
    pushActive = 0;
    pushMagnitude = 0;

    ComposePlayerAircraftNames(p, name, displayLine1, displayLine2, sizeof(name));
    nextWarningTime = 0;
    mechaActive = piecesMoving = 0;
    shipOpacity = 1;
    mechaImageActive = p.mechaImageEnabled == 1 && images.mechaImage != nullptr;
    bombSightScale = 1;
    ReloadChargeEffects();
    return true;
}

void PlayerAircraft::SetMode(PlayerAircraftMode newMode)
{
    RestartWeapons();
    if (newMode == Flying || newMode == Parked)
    {
        speed = properties.cruiseSpeed;
        throttle = 1;
        x = y = heading = 0;
        trackHeading = turnRate = bank = pitch = 0;
        smokeAccumulator = exhaustAccumulator = 0;
    }
    maneuver = kNoManeuver;
    // Only a flying aircraft can be held by a carrier's run.
    if (newMode != Flying)
        carrierControlled = 0;
    headingSin = static_cast<float>(std::sin(heading));
    headingCos = static_cast<float>(std::cos(heading));
    mode = newMode;
    // A new mode starts its warnings and impacts afresh.
    lowFuelGiven = criticalFuelGiven = lowShieldGiven = criticalShieldGiven = bingoGiven = 0;
    nextWarningTime = 0;
    nextImpactTime = 0;
    ClearDoubleTap();
    aerobrakeWobble = 0;
    pushActive = 0;
    pushMagnitude = pushBearing = pushBearingCos = pushBearingSin = pushDecay = pushHeading = 0;
    velocityX = speed * headingSin;
    velocityY = speed * headingCos;
}

bool PlayerAircraft::IsColliding(double px, double py) const
{
    if (active == 0 || mode != Flying || invincible != 0 || warpSpin != 0 ||
        (maneuver != kNoManeuver && maneuver != kStrafe))
        return false;
    for (uint32_t i = 0; i < std::min(properties.collisionCircleCount, kCollisionCircles); i++)
    {
        if (properties.collisionCircleUsed[i] != 1)
            continue;
        const double cx = properties.collisionCircleX[i];
        const double cy = properties.collisionCircleY[i];
        const double r = properties.collisionCircleRadius[i];
        const double centreX = x + cx * headingCos + cy * headingSin;
        const double centreY = y - cx * headingSin + cy * headingCos;
        const double dx = px - centreX, dy = py - centreY;
        if (dx * dx + dy * dy <= r * r)
            return true;
    }
    return false;
}

// ---- Per-step inputs -------------------------------------------------------

void PlayerAircraft::ClearDoubleTap()
{
    tapFirst = tapCount = tapLast = 0;
    tapTime = 0;
}

void PlayerAircraft::TurnAircraft(double input)
{
    if (warpSpin != 0 || carrierControlled != 0)
        return;
    turnInput = static_cast<float>(input);
    if (maneuver != kStrafe)
    {
        ClearDoubleTap();
        return;
    }
    const int32_t d = input < -0.5 ? -1 : input > 0.5 ? 1 : 0;
    const double now = Now();
    if (tapFirst == 0)
    {
        if (d != 0)
        {
            tapFirst = d;
            tapCount = 0;
            tapLast = 0;
            tapTime = static_cast<float>(now);
        }
        return;
    }
    if (now > tapTime + 0.25)
    {
        ClearDoubleTap();
        return;
    }
    if (tapLast != d)
    {
        if ((tapLast == 0 && d == tapFirst) || (tapLast == tapFirst && d == 0))
        {
            tapCount++;
            tapTime = static_cast<float>(now);
        }
        else
        {
            ClearDoubleTap();
            return;
        }
    }
    tapLast = d;
    if (tapCount > 2 && maneuver == kStrafe)
    {
        const bool negative = tapFirst < 0;
        maneuver = kNoManeuver;
        strafeRequested = 0;
        ClearDoubleTap();
        StartRollManeuver(negative);
    }
}

void PlayerAircraft::ActivateAfterburner(double level)
{
    if (warpSpin != 0 || carrierControlled != 0)
        return;
    if (level < afterburnerLevel)
        afterburnerLevel = static_cast<float>(level);
    else if (level > afterburnerLevel + 0.1)
    {
        const double now = Now();
        if (afterburnerSoundAvailable != 0 && now - afterburnerSoundTime > 0.5 && soundEffects != nullptr)
        {
            soundEffects->PlaySound(properties.afterburnerSound.index, soundEffectsPriorityHigh, nullptr, 0.0, nullptr,
                                    false);
            afterburnerSoundTime = now;
        }
        afterburnerLevel = static_cast<float>(level);
    }
    afterburnerInput = static_cast<float>(level);
}

void PlayerAircraft::SetStrafing()
{
    if (warpSpin != 0 || carrierControlled != 0 || properties.strafingEnabled == 0 ||
        (maneuver != kNoManeuver && maneuver != kStrafe))
        return;
    strafeRequested = 1;
}

bool PlayerAircraft::ManeuverAllowed(uint32_t recordFlags) const
{
    const bool cooledDown = Now() > maneuverTime + properties.maneuverRepeatDelay ||
                            (Cheat(&WorldCheats::specialMoves) != 0);
    return maneuver == kNoManeuver && cooledDown && mode == Flying && recordFlags != 0 && warpSpin == 0 &&
           carrierControlled == 0 && mechaActive == 0;
}

void PlayerAircraft::PlayManeuverSound(uint32_t enabled, uint32_t index)
{
    if (enabled == 1 && index != kNone && soundEffects != nullptr)
        soundEffects->PlayLocalizedSound(index, x, y, soundEffectsPriorityHigh, nullptr, 0.0, nullptr, false);
}

void PlayerAircraft::StartRollManeuver(bool towardNegativeBank)
{
    if (!ManeuverAllowed(properties.fullRollEnabled | properties.knifeEdgeEnabled))
        return;
    maneuver = towardNegativeBank ? kRollNegative : kRollPositive;
    turnRate = 0;
    pitch = 0;
    height = cruiseHeight;
    maneuverPhase = 0;
    maneuverTime = static_cast<float>(Now());
    PlayManeuverSound(properties.soundEnabled[kRollSound], properties.soundIndex[kRollSound]);
}

void PlayerAircraft::StartLoopManeuver()
{
    if (maneuver != kNoManeuver)
    {
        loopHeld = 1;
        return;
    }
    if (!ManeuverAllowed(properties.fullLoopEnabled | properties.halfLoopEnabled))
        return;
    maneuver = kLoop;
    turnRate = 0;
    pitch = 0;
    height = cruiseHeight;
    maneuverPhase = 0;
    maneuverTime = static_cast<float>(Now());
    PlayManeuverSound(properties.soundEnabled[kLoopSound], properties.soundIndex[kLoopSound]);
}

void PlayerAircraft::StartAerobrakeManeuver()
{
    if (maneuver != kNoManeuver)
    {
        aerobrakeHeld = 1;
        return;
    }
    if (!ManeuverAllowed(properties.aerobrakeEnabled))
        return;
    maneuver = kAerobrake;
    aerobrakeHeld = 1;
    turnRate = 0;
    pitch = 0;
    height = cruiseHeight;
    maneuverPhase = 0;
    maneuverTime = static_cast<float>(Now());
    CountManeuver(kAerobrakes);
    PlayManeuverSound(properties.aerobrakeSound.enabled, properties.aerobrakeSound.index);
}

void PlayerAircraft::StartSpecialLoopManeuver(double targetHeading)
{
    if (maneuver == kSpecialLoop || maneuver == kSpecialLoopRollOut || mode != Flying ||
        (properties.fullLoopEnabled | properties.halfLoopEnabled) == 0 || warpSpin != 0 || carrierControlled != 0)
        return;
    double change = static_cast<float>(targetHeading) - heading;
    if (change > kPi)
        change -= kTwoPi;
    else if (change < -kPi)
        change += kTwoPi;
    const double now = Now();
    specialTurnRate = static_cast<float>(change / properties.loopDuration);
    specialEndTime = static_cast<float>(now + properties.loopDuration);
    maneuver = kSpecialLoop;
    turnRate = 0;
    height = cruiseHeight;
    pitch = 0;
    maneuverPhase = 0;
    maneuverTime = static_cast<float>(now);
    PlayManeuverSound(properties.soundEnabled[kLoopSound], properties.soundIndex[kLoopSound]);
}

void PlayerAircraft::InitiateExtraPush(double magnitude, double bearing)
{
    pushMagnitude = static_cast<float>(std::fabs(magnitude));
    pushBearing = static_cast<float>(bearing);
    pushDecay = pushMagnitude * 0.5f;
    pushBearingCos = static_cast<float>(Trigonometry::Cos(bearing));
    pushBearingSin = static_cast<float>(Trigonometry::Sin(bearing));
    pushHeading = static_cast<float>(heading);
    pushActive = 1;
}

double PlayerAircraft::GetVelocity() const
{
    const double push =
        pushActive != 0 ? pushMagnitude * (0.5 * Trigonometry::Cos(heading - pushHeading) + 0.5) : 0.0;
    return throttle * speed + push;
}

// velocityX and velocityY already carry the throttle: it enters once, so that
// these agree with the aircraft's motion and with GetVelocity.
double PlayerAircraft::GetVelocityX() const
{
    const double push =
        pushActive != 0 ? pushMagnitude * (0.5 * Trigonometry::Cos(heading - pushHeading) + 0.5) : 0.0;
    return velocityX + push * pushBearingSin;
}

double PlayerAircraft::GetVelocityY() const
{
    const double push =
        pushActive != 0 ? pushMagnitude * (0.5 * Trigonometry::Cos(heading - pushHeading) + 0.5) : 0.0;
    return velocityY + push * pushBearingCos;
}

// ---- The world step --------------------------------------------------------

void PlayerAircraft::Update()
{
    if (active != 1 || destroyed == 1)
        return;
    if (mode == Inactive)
    {
        active = 0;
        objectActive = false;
        return;
    }
    if (mode == Parked)
    {
        UpdateParkedSupplies();
        return;
    }
    const double dt = FrameTime();
    const double now = Now();
    if (mode == Flying)
    {
        const bool held = carrierControlled != 0;
        if (!held)
        {
            RunManeuver(dt, now);                                   // 1
            if (strafeRequested == 1 && maneuver != kStrafe)        // 2
            {
                maneuver = kStrafe;
                CountManeuver(kStrafes);
            }
            else if (strafeRequested == 0 && maneuver == kStrafe)
                maneuver = kNoManeuver;
        }
        bankCos = static_cast<float>(std::cos(bank * kRadiansPerDegree)); // 3
        pitchCos = static_cast<float>(std::cos(pitch * kRadiansPerDegree));
        if (!held)
        {
            UpdateThrottle(dt);                                     // 4
            IntegrateHeading(dt);                                   // 5
            UpdateVelocityAndPosition(dt);                          // 6
        }
        else
            HoldForCarrier();
        StartContrailsAndSwooshes(now);                             // 7
        EmitExhaust(dt);                                            // 8
        UpdateInvincibility();                                      // 9
        SelectImage(dt);                                            // 10
        if (contrailActive != 0)                                    // 11
            UpdateContrail();
        if (swooshActive != 0)
            UpdateSwoosh();
        UpdateFuelBurn();                                           // 12
        UpdateShieldRegeneration();                                 // 13
        UpdateFuelWarnings();                                       // 14
        UpdateHitShake();                                           // 15
        if (soundEffects != nullptr)                                // 16
        {
            soundEffects->listenerX = x;
            soundEffects->listenerY = y;
        }
        turnInput = afterburnerInput = 0;                           // 17
        loopHeld = aerobrakeHeld = strafeRequested = 0;
        if (bombSightImage != nullptr && bombSightImage->frameCount > 0) // 18
        {
            bombSightFrame += static_cast<float>(dt * bombSightImage->frameRate);
            if (bombSightFrame > bombSightImage->frameCount)
                bombSightFrame -= bombSightImage->frameCount;
        }
        bombSightAngle = static_cast<float>(heading);
        if (mechaActive != 0 || piecesMoving != 0)                  // 19
            UpdateMechaMode();
        UpdateChargeEffects();                                      // 20
        if (escortActive != 0)                                      // 21
            UpdateEscortMode();
    }
    else
    {
        UpdateLossModes();
        if (contrailActive != 0)
            UpdateContrail();
        if (swooshActive != 0)
            UpdateSwoosh();
    }
    if (mode == Flying || mode == Wrecked || mode == DeathFall)
    {
        ClampPosition();
        EmitDamageSmoke();
    }
}

// A carrier's run places, turns and throttles the aircraft itself: the
// aircraft only faces where it was turned and flies no way of its own.
void PlayerAircraft::HoldForCarrier()
{
    trackHeading = static_cast<float>(heading);
    headingSin = static_cast<float>(std::sin(heading));
    headingCos = static_cast<float>(std::cos(heading));
    turnRate = 0;
    bank = 0;
    velocityX = velocityY = 0;
}

void PlayerAircraft::TurnAndBank(double dt, double rateFactor)
{
    const double u = turnInput;
    const double acceleration = dt * properties.turnAcceleration * kRadiansPerDegree;
    const double limit = properties.maximumTurnRate * kRadiansPerDegree * rateFactor;
    const bool bankFollows = maneuver != kAerobrake;
    const double topBank = 0.99 * maxBank;
    if (u > 0.0 && u <= 1.0)
    {
        turnRate = static_cast<float>(std::min(turnRate + acceleration, u * limit));
        if (bankFollows)
        {
            const double target = u * topBank, step = u * properties.bankRate;
            if (bank >= target)
                bank = static_cast<float>(bank - dt * step);
            else
                bank = static_cast<float>(std::min(bank + dt * step, topBank));
        }
    }
    else if (u < 0.0 && u >= -1.0)
    {
        turnRate = static_cast<float>(std::max(turnRate - acceleration, u * limit));
        if (bankFollows)
        {
            const double target = u * topBank, step = u * properties.bankRate;
            if (bank > target)
                bank = static_cast<float>(std::max(bank + dt * step, -topBank));
            else
                bank = static_cast<float>(bank - dt * step);
        }
    }
    else
    {
        turnRate = TowardZero(turnRate, acceleration);
        if (bankFollows)
            bank = TowardZero(bank, dt * properties.bankRate);
    }
}

void PlayerAircraft::RunManeuver(double dt, double now)
{
    const PlayerAircraftPropertiesResource& p = properties;
    const double rollSpeed = 180.0 / p.rollDuration;
    const float nowF = static_cast<float>(now);
    auto end = [&](bool noCoolDown) {
        maneuver = kNoManeuver;
        maneuverTime = noCoolDown ? 0.0f : nowF;
    };
    auto nextPhase = [&](uint32_t phase) {
        maneuverPhase = phase;
        maneuverTime = nowF;
    };
    auto rollHeight = [&] {
        height = static_cast<float>(cruiseHeight * (1.5 - 0.5 * std::cos(bank * kRadiansPerDegree)));
    };

    switch (maneuver)
    {
    case kNoManeuver:
    case kStrafe:
        TurnAndBank(dt, 1.0);
        break;
    case kRollNegative:
    case kRollPositive:
    {
        const double sign = maneuver == kRollNegative ? -1.0 : 1.0;
        const double step = sign * dt * rollSpeed;
        switch (maneuverPhase)
        {
        case 0:
            bank = static_cast<float>(bank + step);
            if (sign * bank >= 90.0)
            {
                const bool heldTowardRoll = sign < 0 ? (turnInput >= -1.0f && turnInput < 0.0f)
                                                     : (turnInput > 0.0f && turnInput <= 1.0f);
                if ((heldTowardRoll && p.fullRollEnabled == 1) || p.knifeEdgeEnabled == 0)
                {
                    maneuverPhase = 1;
                    CountManeuver(kFullRolls);
                }
                else
                {
                    maneuver = sign < 0 ? kKnifeEdgeNegative : kKnifeEdgePositive;
                    nextPhase(0);
                    CountManeuver(kKnifeEdgePasses);
                }
            }
            break;
        case 1:
            bank = static_cast<float>(bank + step);
            if (sign * bank >= 180.0)
            {
                bank = static_cast<float>(-sign * 180.0);
                nextPhase(2);
            }
            break;
        case 2:
            if (now >= maneuverTime + p.rollHoldTime)
                nextPhase(3);
            break;
        default:
            bank = static_cast<float>(bank + step);
            if (sign * bank >= 0.0)
            {
                bank = 0;
                end(false);
            }
            break;
        }
        rollHeight();
        break;
    }
    case kKnifeEdgeNegative:
    case kKnifeEdgePositive:
        if (maneuverPhase == 0)
        {
            if (now >= maneuverTime + p.knifeEdgeHoldTime)
                nextPhase(1);
        }
        else
        {
            // Back toward level: up from -90, down from +90.
            const double sign = maneuver == kKnifeEdgeNegative ? 1.0 : -1.0;
            bank = static_cast<float>(bank + sign * dt * rollSpeed);
            if (sign * bank >= 0.0)
            {
                bank = 0;
                end(false);
            }
        }
        rollHeight();
        break;
    case kLoop:
    case kSpecialLoop:
    {
        const bool special = maneuver == kSpecialLoop;
        if (special && now < specialEndTime)
            heading += dt * specialTurnRate;
        const double pitchSpeed = p.loopDuration > 0.0f ? 180.0 / p.loopDuration : 0.0;
        switch (maneuverPhase)
        {
        case 0:
            bank = TowardZero(bank, dt * p.bankRate);
            if (bank == 0.0f)
                nextPhase(1);
            break;
        case 1:
            pitch = p.loopDuration > 0.0f ? static_cast<float>(pitch + dt * pitchSpeed) : 180.0f;
            if (pitch >= 180.0f)
            {
                pitch = 180.0f;
                nextPhase(2);
            }
            break;
        case 2:
            if ((loopHeld == 1 && p.fullLoopEnabled == 1 && !special) || p.halfLoopEnabled == 0)
            {
                maneuverPhase = 3;
                CountManeuver(kFullLoops);
            }
            else
            {
                maneuver = special ? kSpecialLoopRollOut : kLoopRollOut;
                nextPhase(0);
                CountManeuver(kHalfLoops);
            }
            break;
        case 3:
            if (now >= maneuverTime + p.loopHoldTime)
                nextPhase(4);
            break;
        default:
            pitch = p.loopDuration > 0.0f ? static_cast<float>(pitch + dt * pitchSpeed) : 360.0f;
            if (pitch >= 360.0f)
            {
                pitch = 0;
                end(false);
            }
            break;
        }
        height = static_cast<float>(cruiseHeight * (1.5 - 0.5 * std::cos(pitch * kRadiansPerDegree)));
        break;
    }
    case kLoopRollOut:
    case kSpecialLoopRollOut:
        if (maneuverPhase == 0)
        {
            if (now >= maneuverTime + p.halfLoopHoldTime)
            {
                maneuverPhase = 1;
                bank = 180.0f;
                pitch = 0;
                heading += heading < kPi ? kPi : -kPi;
                trackHeading = static_cast<float>(trackHeading + (trackHeading < kPi ? kPi : -kPi));
                // The escorts come out of the loop reversed with the aircraft.
                if (escortActive != 0)
                    for (float* escortHeading : {&escort1Heading, &escort2Heading})
                        *escortHeading += *escortHeading < kPi ? kPi : -kPi;
                maneuverTime = nowF;
            }
        }
        else
        {
            bank = static_cast<float>(bank - dt * 180.0 / p.rollOutDuration);
            if (bank <= 0.0f)
            {
                bank = 0;
                end(maneuver == kSpecialLoopRollOut);
            }
        }
        rollHeight();
        break;
    case kAerobrake:
    {
        TurnAndBank(dt, aerobrakeTurnFactor);
        // A pitch time of 0 pitches at once.
        const double pitchSpeed = p.aerobrakePitchTime > 0.0f ? loopLimit / p.aerobrakePitchTime : 1e9;
        switch (maneuverPhase)
        {
        case 0:
            bank = TowardZero(bank, dt * p.bankRate);
            if (bank == 0.0f)
                nextPhase(1);
            break;
        case 1:
            pitch = static_cast<float>(std::min<double>(pitch + dt * pitchSpeed, 1e6));
            if (aerobrakeHeld == 0)
                nextPhase(3);
            else if (pitch >= loopLimit)
            {
                pitch = loopLimit;
                aerobrakeWobble = 0;
                nextPhase(2);
            }
            break;
        case 2:
        {
            const double before = Trigonometry::Sin(aerobrakeWobble) * kWobble;
            aerobrakeWobble = static_cast<float>(aerobrakeWobble + dt * 4.0 * kTwoPi);
            if (aerobrakeWobble >= kTwoPi)
                aerobrakeWobble = static_cast<float>(aerobrakeWobble - kTwoPi);
            const double after = Trigonometry::Sin(aerobrakeWobble) * kWobble;
            heading += after - before;
            trackHeading = static_cast<float>(trackHeading + after - before);
            if (aerobrakeHeld == 0 || now >= maneuverTime + p.aerobrakeHoldTime)
                nextPhase(3);
            break;
        }
        default:
            pitch = static_cast<float>(pitch - dt * std::min(pitchSpeed, 1e6));
            if (pitch <= 0.0f)
            {
                pitch = 0;
                end(false);
            }
            break;
        }
        height = static_cast<float>(cruiseHeight * (1.5 - 0.5 * std::cos(1.5 * pitch * kRadiansPerDegree)));
        break;
    }
    default:
        maneuver = kNoManeuver;
        break;
    }
}

void PlayerAircraft::UpdateThrottle(double dt)
{
    const double a = afterburnerInput;
    const double target = a > 0.0 && a <= 1.0 ? 1.0 + a * boostFraction : 1.0;
    if (properties.accelerationTime <= 0.0f)
        throttle = static_cast<float>(target); // no acceleration time: at once
    else
    {
        const double step = dt * throttleRate * inverseCruiseSpeed;
        if (throttle < target)
            throttle = static_cast<float>(std::min(throttle + step, target));
        else
            throttle = static_cast<float>(std::max(throttle - step, target));
    }
    overspeed = (throttle * speed - properties.cruiseSpeed) * inverseBoostRange;
}

void PlayerAircraft::IntegrateHeading(double dt)
{
    if (warpSpin != 1 && maneuver != kStrafe)
    {
        heading += dt * turnRate / throttle;
        // The gap between nose and track, wrapped into (-pi, pi]; a remainder
        // rather than repeated steps, so that no value can keep it turning.
        double delta = std::remainder(heading - trackHeading, kTwoPi);
        if (delta <= -kPi)
            delta += kTwoPi;
        const double proportional = dt * delta * 4.0;
        const double slew = std::min(std::fabs(delta) - std::fabs(proportional), dt * kPi / 2.0);
        trackHeading = static_cast<float>(trackHeading + proportional + std::copysign(slew, proportional));
        heading = WrapAngle(heading);
        trackHeading = static_cast<float>(WrapAngle(trackHeading));
    }
    headingSin = static_cast<float>(std::sin(heading));
    headingCos = static_cast<float>(std::cos(heading));
}

void PlayerAircraft::UpdateVelocityAndPosition(double dt)
{
    if (warpSpin == 1)
    {
        velocityX = velocityY = 0;
        return;
    }
    if (maneuver == kAerobrake)
    {
        const double v = aerobrakeFactor * Trigonometry::Cos(pitch * kRadiansPerDegree) * throttle * speed;
        velocityX = static_cast<float>(v * headingSin);
        velocityY = static_cast<float>(v * headingCos);
    }
    else if (maneuver == kStrafe)
    {
        // Without roll images the bank has no range: no sideways slide.
        const double alpha = maxBank > 0.0f ? bank * (kPi / 2.0) / maxBank : 0.0;
        const double forward =
            (Trigonometry::Cos(alpha) * strafeForwardFactor + strafeForwardFactor) * throttle * speed;
        const double side = strafeSideFactor * speed * Trigonometry::Sin(alpha);
        velocityX = static_cast<float>(forward * headingSin + side * headingCos);
        velocityY = static_cast<float>(forward * headingCos - side * headingSin);
    }
    else
    {
        const double v = throttle * Trigonometry::Cos(pitch * kRadiansPerDegree) * speed;
        velocityX = static_cast<float>(v * Trigonometry::Sin(trackHeading));
        velocityY = static_cast<float>(v * Trigonometry::Cos(trackHeading));
    }
    x += dt * velocityX;
    y += dt * velocityY;
    if (pushActive != 0)
    {
        pushMagnitude = static_cast<float>(pushMagnitude - dt * pushDecay);
        if (pushMagnitude <= 0.0f)
            pushActive = 0;
        else
        {
            const double g = 0.5 * Trigonometry::Cos(heading - pushHeading) + 0.5;
            x += dt * pushMagnitude * pushBearingSin * g;
            y += dt * pushMagnitude * pushBearingCos * g;
        }
    }
}

void PlayerAircraft::StartContrailsAndSwooshes(double now)
{
    if (warpSpin == 1)
        return;
    const bool contrailOn = maneuver != kNoManeuver || throttle >= 1.5f || now < contrailKeepAliveTime;
    const bool swooshOn = throttle > 1.05f || now < swooshKeepAliveTime;
    if (contrailOn && contrailActive != 0 && teleported == 0)
        ActivateContrail();
    else
        contrailLaying = 0;
    if (swooshOn && swooshActive != 0 && teleported == 0)
        ActivateSwoosh();
    else
        swooshLaying = 0;
    teleported = 0;
}

void PlayerAircraft::PlaceOnAircraft(float px, float py, float* outX, float* outY) const
{
    *outX = static_cast<float>(x + bankCos * headingCos * px + pitchCos * headingSin * py);
    *outY = static_cast<float>(y - bankCos * headingSin * px + pitchCos * headingCos * py);
}

void PlayerAircraft::EmitExhaust(double dt)
{
    const PlayerAircraftPropertiesResource& p = properties;
    if (p.exhaustEnabled != 1 || !(throttle > 1.0f || maneuver == kAerobrake))
        return;
    exhaustAccumulator = static_cast<float>(exhaustAccumulator + dt * exhaustRate);
    if (exhaustAccumulator <= 0.0f)
        return;
    // A rate the record sets absurdly high starts no more than a full cluster.
    const int32_t count = exhaustAccumulator >= 1024.0f ? 1024 : static_cast<int32_t>(exhaustAccumulator);
    if (count <= 0)
        return;
    const float* points[3] = {p.exhaustOffset1, p.exhaustSecondEmitter == 1 ? p.exhaustOffset2 : nullptr,
                              p.exhaustSecondEmitter == 1 && p.exhaustThirdEmitter == 1 ? p.exhaustOffset3 : nullptr};
    for (const float* point : points)
    {
        if (point == nullptr || particleList == nullptr || p.exhaustParticleIndex == kNone)
            continue;
        float px = 0, py = 0;
        PlaceOnAircraft(point[0], point[1], &px, &py);
        particleList->StartParticleCluster(static_cast<int32_t>(p.exhaustParticleIndex), count, px, py, heading,
                                           velocityX, velocityY);
    }
    exhaustAccumulator = std::min(exhaustAccumulator - static_cast<float>(count), 1024.0f);
}

void PlayerAircraft::SelectImage(double dt)
{
    uint32_t frame = 0;
    if (normalAnimated != 0)
    {
        normalFramePosition = static_cast<float>(normalFramePosition + dt * normalFrameRate);
        if (normalFramePosition >= static_cast<float>(normalFrameCount))
            normalFramePosition -= static_cast<float>(normalFrameCount);
        frame = FrameIndex(normalFramePosition);
    }
    currentFrame = frame;
    if (pitch == 0.0f)
        SetRollingImage();
    else
        SetLoopingImage();
}

void PlayerAircraft::SetRollingImage()
{
    const PlayerAircraftPropertiesResource& p = properties;
    const bool fullRoll = p.fullRollImageEnabled == 1;
    if (!fullRoll)
        bank = static_cast<float>(std::clamp<double>(bank, -maxBank, maxBank));
    const aircraft_images::Choice choice = aircraft_images::ChooseRollImage(
        bank, maxBank, rollFrameStep, rollFrameHalfStep, p.rollFrameCount, fullRoll);
    currentFrame = choice.frame;
    switch (choice.set)
    {
    case aircraft_images::kImageSetFullRoll: currentImage = images.fullRollImage; break;
    case aircraft_images::kImageSetRolling: currentImage = images.rollImage; break;
    default:
        currentImage = p.normalImageEnabled == 1 ? images.normalImage : nullptr;
        currentFrame = normalAnimated != 0 ? FrameIndex(normalFramePosition) : 0;
        break;
    }
    if (currentImage == nullptr)
        currentFrame = 0;
}

void PlayerAircraft::SetLoopingImage()
{
    const PlayerAircraftPropertiesResource& p = properties;
    const aircraft_images::Choice choice =
        aircraft_images::ChooseLoopImage(pitch, loopFrameStep, loopFrameHalfStep, p.loopImageEnabled == 1);
    SpriteImage* normal = p.normalImageEnabled == 1 ? images.normalImage : nullptr;
    currentImage = choice.set == aircraft_images::kImageSetLooping ? images.loopImage : normal;
    currentFrame = currentImage != nullptr ? choice.frame : 0;
}

void PlayerAircraft::ClampPosition()
{
    if (bounds == nullptr || !bounds->set || bounds->lowX > bounds->highX || bounds->lowY > bounds->highY)
        return;
    x = std::clamp(x, bounds->lowX - 512.0, bounds->highX + 512.0);
    y = std::clamp(y, bounds->lowY - 512.0, bounds->highY + 512.0);
}

void PlayerAircraft::CountManeuver(ManeuverCount counted)
{
    maneuverCounts[counted]++;
    if (tables != nullptr && tables->statistics.countManeuver != nullptr)
        tables->statistics.countManeuver(counted);
}

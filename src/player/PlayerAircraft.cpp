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
constexpr double kRadiansPerDegree = kPi / 180.0;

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
            soundEffects->memory->listenerX = x;
            soundEffects->memory->listenerY = y;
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

/*
 * Carries a player's aircraft from its start through flight to its loss. Initialize collects the
 * shared services, StartPlayerAircraft loads a record and leaves the aircraft parked, SetMode
 * changes the mode, and Update advances the aircraft by one frame according to that mode. The
 * detailed work lies in parts such as flight, weapons, damage and supplies, which are handed the
 * aircraft itself. The sine and cosine of the heading and the cosines of bank and pitch are
 * cached, and IsColliding and PlaceOnAircraft rely on them being refreshed.
 */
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
// Bank and pitch are kept in degrees and need this factor; the heading is in radians and goes to
// sin and cos as it is.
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
    // The chain stops at the first service that cannot be obtained and returns with initialized
    // still 0. The message, distortion and particle lists are not part of it: they may be null
    // without failing the call.
    if (!ObtainSingleton(videoTimer, effects != nullptr ? effects->timer : nullptr,
                         "No clock was lent to the player's aircraft.") ||
        !ObtainSingleton(spriteManager, SpriteManager::spriteManager,
                         "The SpriteManager singleton pointer could not be obtained.") ||
        !ObtainSingleton(weaponManager, WorldTables::Records(tables, &WorldRecords::weapons),
                         "The WeaponManager singleton pointer could not be obtained.") ||
        !ObtainSingleton(explosionManager, WorldTables::Records(tables, &WorldRecords::explosions),
                         "The ExplosionManager singleton pointer could not be obtained.") ||
        !ObtainSingleton(soundEffects, EffectSounds(effects),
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
    supplies.CopyWarningTexts();
    damage.Initialize(*this);
    // The flight model's velocity and push directions read the shared tables.
    Trigonometry trigonometry;
    trigonometry.Initialize();
    weapons.Initialize(*this);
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
    // Set before the reload, which adds cruiseHeight to the image radius.
    cruiseHeight = height = static_cast<float>(startHeight);
    destroyed = controlled = sold = stealInProgress = 0;
    damage.ResetForStart();
    // The game keeps passing commands to a lost aircraft that no flying step
    // consumes: none of them reaches the next start.
    flight.ClearCommands();
    escorts.escortActive = escorts.escortLeaving = 0;
    // Nor does the invincibility of the aircraft that flew the slot before
    // (a goody's or a warp's, still running when its game ended): its times
    // are on that game's clock.
    supplies.EndInvincibility();
    ReloadAircraftProperties(record, loadedImages);

    x = startX;
    y = startY;
    heading = startHeading;
    trackHeading = static_cast<float>(startHeading);
    speed = properties.cruiseSpeed;
    velocityX = static_cast<float>(speed * std::sin(heading));
    velocityY = static_cast<float>(speed * std::cos(heading));
    trails.exhaustAccumulator = damage.smokeAccumulator = 0;
    flight.turnRate = bank = pitch = 0;
    throttle = 1;
    weapons.StartLevels(*this);
    look.carrierFade = 0;
    SetMode(Parked);
    return true;
}

// A null record changes nothing and returns false. Null images are accepted and leave an empty
// set, in which case the image radius falls back on the collision circles.
bool PlayerAircraft::ReloadAircraftProperties(const PlayerAircraftPropertiesResource* record,
                                              const PlayerAircraftImages* loadedImages)
{
    if (record == nullptr)
        return false;
    std::memcpy(&properties, record, sizeof(properties));
    images = loadedImages != nullptr ? *loadedImages : PlayerAircraftImages{};
    const PlayerAircraftPropertiesResource& p = properties;

    look.Reload(*this);
    // A sixth of the looping image's whole sweep: 36 frames of 10 degrees give 360 * 0.16667,
    // about 60. This limit and the next read look's frame steps and so come after look.Reload.
    loopLimit = p.loopImageEnabled == 1 ? static_cast<float>(look.loopFrameStep * 0.16667 * p.loopFrameCount) : 0.0f;
    // The largest roll the banked frames cover. Half of them serve each side and the level image
    // takes one half step: 8 frames with a half step of 5 degrees reach 8 * 5 + 5 = 45.
    maxBank = static_cast<float>(p.rollFrameCount) * look.rollFrameHalfStep + look.rollFrameHalfStep;
    headingSin = static_cast<float>(std::sin(heading));
    headingCos = static_cast<float>(std::cos(heading));

    // Radius of a circle about the aircraft's centre that encloses the listed collision circles:
    // one at (3, 4) with radius 2 reaches 5 + 2 = 7. The count is capped so that too large a
    // number in the record does not read past the arrays.
    float radius = 0;
    for (uint32_t i = 0; i < std::min(p.collisionCircleCount, kCollisionCircles); i++)
        radius =
            std::max(radius, std::hypot(p.collisionCircleX[i], p.collisionCircleY[i]) + p.collisionCircleRadius[i]);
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
    // The glow may sit off centre, so its offset is added to its half diagonal: half sizes 30 and
    // 40 give 50, and an offset of (6, 8) makes it 60. Without a loaded glow image, imageRadius
    // replaces the half diagonal.
    if (p.glowImageEnabled != 1)
        glowRadius = imageRadius;
    else
    {
        const float glowHalfDiagonal = images.glowImage != nullptr
                                           ? static_cast<float>(std::hypot(images.glowImage->halfScaledFrameWidth,
                                                                           images.glowImage->halfScaledFrameHeight))
                                           : imageRadius;
        glowRadius = glowHalfDiagonal + std::hypot(p.glowOffset[0], p.glowOffset[1]);
    }
    imageRadiusWithHeight = imageRadius + cruiseHeight;
    warpSpin = onCarrier = carrierControlled = 0;

    flight.Reload(*this);
    supplies.Reload(*this);
    damage.Reload(*this);
    trails.Reload(*this, spriteManager);
    look.ReloadBombSight(spriteManager);
    ComposePlayerAircraftNames(p, name, displayLine1, displayLine2, sizeof(name));
    mecha.Reload(*this);
    weapons.ReloadChargeEffects(*this);
    return true;
}

// Flying and Parked begin afresh at the origin with heading 0 and cruise speed. Other modes keep
// position, heading and speed, so a lost aircraft goes on from where it was.
void PlayerAircraft::SetMode(PlayerAircraftMode newMode)
{
    weapons.RestartWeapons(*this);
    if (newMode == Flying || newMode == Parked)
    {
        speed = properties.cruiseSpeed;
        throttle = 1;
        x = y = heading = 0;
        trackHeading = flight.turnRate = bank = pitch = 0;
        damage.smokeAccumulator = trails.exhaustAccumulator = 0;
    }
    maneuver = kNoManeuver;
    // Only a flying aircraft can be held by a carrier's run.
    if (newMode != Flying)
        carrierControlled = 0;
    // Taken after the heading may have been reset and before the velocity at the end, which is
    // built from them: heading 0 gives (0, speed).
    headingSin = static_cast<float>(std::sin(heading));
    headingCos = static_cast<float>(std::cos(heading));
    mode = newMode;
    // A new mode starts its warnings and impacts afresh.
    supplies.ClearWarnings();
    damage.nextImpactTime = 0;
    flight.ResetForMode();
    velocityX = speed * headingSin;
    velocityY = speed * headingCos;
}

// Tells whether a point hits the aircraft, edge included. Strafing is the one maneuver during
// which it can be hit; invincibility, a warp spin and modes other than Flying rule a hit out.
bool PlayerAircraft::IsColliding(double px, double py) const
{
    if (active == 0 || mode != Flying || supplies.invincible != 0 || warpSpin != 0 ||
        (maneuver != kNoManeuver && maneuver != kStrafe))
        return false;
    for (uint32_t i = 0; i < std::min(properties.collisionCircleCount, kCollisionCircles); i++)
    {
        if (properties.collisionCircleUsed[i] != 1)
            continue;
        const double cx = properties.collisionCircleX[i];
        const double cy = properties.collisionCircleY[i];
        const double r = properties.collisionCircleRadius[i];
        // Turns the circle's offset with the heading. At a quarter turn the sine is 1 and the
        // cosine 0, so a circle 10 ahead, at (0, 10), lands at (x + 10, y), the way the velocity
        // points too.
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
        supplies.UpdateParkedSupplies(*this);
        return;
    }
    const double dt = FrameTime();
    const double now = Now();
    if (mode == Flying)
    {
        // Read once, so that both tests in this step agree even if a call between them changes
        // carrierControlled.
        const bool held = carrierControlled != 0;
        if (!held)
        {
            flight.RunManeuver(*this, dt, now);                     // 1
            // A strafe request replaces whatever maneuver is running, and it is counted on entry
            // alone, not on each step it lasts.
            if (flight.strafeRequested == 1 && maneuver != kStrafe) // 2
            {
                maneuver = kStrafe;
                flight.CountManeuver(*this, kStrafes);
            }
            else if (flight.strafeRequested == 0 && maneuver == kStrafe)
                maneuver = kNoManeuver;
        }
        // Comes after the maneuver step and before the velocity step. PlaceOnAircraft works with
        // these values until the next flying step; a bank of 60 degrees gives 0.5.
        bankCos = static_cast<float>(std::cos(bank * kRadiansPerDegree)); // 3
        pitchCos = static_cast<float>(std::cos(pitch * kRadiansPerDegree));
        if (!held)
        {
            flight.UpdateThrottle(*this, dt);            // 4
            flight.IntegrateHeading(*this, dt);          // 5
            flight.UpdateVelocityAndPosition(*this, dt); // 6
        }
        else
            flight.HoldForCarrier(*this);
        trails.StartContrailsAndSwooshes(*this, now); // 7
        trails.EmitExhaust(*this, dt);                // 8
        supplies.UpdateInvincibility(*this);          // 9
        look.SelectImage(*this, dt);                  // 10
        trails.UpdateRibbons(*this);                  // 11
        supplies.UpdateFuelBurn(*this);               // 12
        supplies.UpdateShieldRegeneration(*this);     // 13
        supplies.UpdateFuelWarnings(*this);           // 14
        damage.UpdateHitShake(*this);                 // 15
        if (soundEffects != nullptr)                  // 16
        {
            soundEffects->memory->listenerX = x;
            soundEffects->memory->listenerY = y;
        }
        // Cleared only after the steps above have had the commands, so that none carries over into
        // the next frame.
        flight.ClearCommands();          // 17
        look.UpdateBombSight(*this, dt); // 18
        if (mecha.Running())             // 19
            mecha.UpdateMechaMode(*this);
        weapons.UpdateChargeEffects(*this); // 20
        if (escorts.escortActive != 0)      // 21
            escorts.UpdateEscortMode(*this);
    }
    else
    {
        damage.UpdateLossModes(*this);
        trails.UpdateRibbons(*this);
    }
    // The mode is tested again in case the steps above changed it. The position is clamped first,
    // so the smoke step finds the aircraft within its limits.
    if (mode == Flying || mode == Wrecked || mode == DeathFall)
    {
        flight.ClampPosition(*this);
        damage.EmitDamageSmoke(*this);
    }
}

// px runs across the aircraft and py along it. Bank narrows the one and pitch shortens the other:
// at heading 0 and a bank of 60 degrees, px = 10 puts the point 5 to the side of x.
void PlayerAircraft::PlaceOnAircraft(float px, float py, float* outX, float* outY) const
{
    *outX = static_cast<float>(x + bankCos * headingCos * px + pitchCos * headingSin * py);
    *outY = static_cast<float>(y - bankCos * headingSin * px + pitchCos * headingCos * py);
}

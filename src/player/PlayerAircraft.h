// One aircraft of the player: a private copy of its 'SHIP' record and all its
// run-time state (position and attitude, maneuvers, image choice, contrails
// and swooshes). The pool (PlayerAircraftList) holds them all; exactly one is
// the controlled aircraft that flies under the player's commands, the others
// wait parked.
//
// Units: positions in map units, speeds in map units per second; `heading`,
// `trackHeading` and `turnRate` in radians (a heading h moves x by sin h and y
// by cos h); `bank`, `pitch` and the record's turn and bank rates in degrees.
// Every time is the video timer's game time; one world step is its frame time.
//
// The work is split over one file per job, and the members below are grouped
// the same way, each job's functions beside the state it keeps: the aircraft
// as a whole (PlayerAircraft.cpp), flight (PlayerAircraftFlight.cpp), drawing
// (PlayerAircraftDrawing.cpp), weapons (PlayerAircraftWeapons.cpp), fuel,
// shield and invincibility (PlayerAircraftFuel.cpp), damage and loss
// (PlayerAircraftDamage.cpp), escorts and mecha mode (PlayerAircraftEscorts.cpp).
//
// Nothing here allocates: every table is a fixed array in the object.
#pragma once

#include <cstdint>

#include "EffectPools.h"
#include "Parachute.h"
#include "PlayerAircraftRecord.h"
#include "Weapon.h"
#include "WorldTables.h"

struct RandomGenerator;
class DistortionList;
struct EffectPools;
class ExplosionManager;
class HudItems;
class MessageList;
class ParticleList;
class SoundEffects;
class SpriteImage;
class SpriteManager;
class TextRenderer;
class VideoTimer;
class WeaponManager;

// The map bounds the game gave the collision field, for the position clamp.
struct PlayerAircraftBounds
{
    bool set = false;
    double lowX = 0, lowY = 0, highX = 0, highY = 0;
};

// One record of a contrail ring.
struct ContrailRecord
{
    uint32_t state = 0; // 0 free, 1 live, 2 fading, 3 dead
    float point1X = 0, point1Y = 0;
    float edge1aX = 0, edge1aY = 0, edge1bX = 0, edge1bY = 0;
    float point2X = 0, point2Y = 0;
    float edge2aX = 0, edge2aY = 0, edge2bX = 0, edge2bY = 0;
    float driftSpeed1 = 0, driftAngle1 = 0, driftSpeed2 = 0, driftAngle2 = 0;
    float drift1X = 0, drift1Y = 0, drift2X = 0, drift2Y = 0;
    float laidTime = 0;
    float expiryTime = 0;
    float fade = 0;
};

// One record of a swoosh ring.
struct SwooshRecord
{
    uint32_t state = 0;
    float halfWidth = 0;
    float point1X = 0, point1Y = 0;
    float edge1aX = 0, edge1aY = 0, edge1bX = 0, edge1bY = 0;
    float point2X = 0, point2Y = 0;
    float edge2aX = 0, edge2aY = 0, edge2bX = 0, edge2bY = 0;
    float laidTime = 0;
    float fadeStartTime = 0;
    float fadeDuration = 0;
    float fade = 0;
};

class PlayerAircraft
{
public:
    enum PlayerAircraftMode : uint32_t
    {
        Inactive = 0,
        Flying = 1,
        Parked = 2,
        Wrecked = 3,
        DeathFall = 4,
        Stolen = 5,
        Lost = 6,
        Destroyed = 7
    };

    // The maneuver values.
    enum Maneuver : uint32_t
    {
        kNoManeuver = 0,
        kRollNegative = 1,
        kRollPositive = 2,
        kLoop = 3,
        kLoopRollOut = 4,
        kKnifeEdgeNegative = 5,
        kKnifeEdgePositive = 6,
        kAerobrake = 7,
        kStrafe = 8,
        kSpecialLoop = 9,
        kSpecialLoopRollOut = 10
    };

    // The maneuvers counted for the statistics.
    enum ManeuverCount : uint32_t
    {
        kFullRolls = 0,
        kKnifeEdgePasses,
        kFullLoops,
        kHalfLoops,
        kAerobrakes,
        kStrafes,
        kManeuverCounts
    };

    static constexpr int kContrailRecords = 128;
    static constexpr int kSwooshRecords = 32;

    PlayerAircraft() = default;

    // ---- The aircraft as a whole (PlayerAircraft.cpp): the pool's protocol,
    // its start from the record, its mode and the world step that runs every
    // job's step in turn.
    void ResetFields();
    bool objectActive = false;
    bool Initialize();
    bool StartPlayerAircraft(uint32_t number, uint32_t resourceID, const PlayerAircraftPropertiesResource* record,
                             const PlayerAircraftImages* images, double startX, double startY, double startHeading,
                             double startHeight);
    bool ReloadAircraftProperties(const PlayerAircraftPropertiesResource* record, const PlayerAircraftImages* images);
    void SetMode(PlayerAircraftMode newMode);
    void Update();
    bool IsColliding(double px, double py) const;
    void ShipWasTeleported() { teleported = 1; }

    // Bound services.
    // The world's clock, taken from the effects it is lent by Initialize
    // (none: the object is not made ready).
    const VideoTimer* videoTimer = nullptr;
    SpriteManager* spriteManager = nullptr;
    WeaponManager* weaponManager = nullptr;
    ExplosionManager* explosionManager = nullptr;
    ParticleList* particleList = nullptr;
    // The world's effects, lent by the pool before Initialize, which takes its
    // particles, debris, messages and distortions from it; a missing entry
    // starts nothing of that effect.
    const EffectPools* effects = nullptr;
    // The generator of the world it plays in, lent before Initialize, which
    // refuses to make the object ready without one; every draw steps it.
    RandomGenerator* random = nullptr;
    SoundEffects* soundEffects = nullptr;
    TextRenderer* textRenderer = nullptr;
    MessageList* messageList = nullptr;
    HudItems* hudItems = nullptr;
    DistortionList* distortionList = nullptr;
    // The world's read-only table, lent by the pool (none: values as stored,
    // no cheat, difficulty 0, nothing counted beyond the aircraft).
    const WorldTables* tables = nullptr;
    const PlayerAircraftBounds* bounds = nullptr;

    // Status words.
    uint32_t initialized = 0;
    uint32_t active = 0;
    uint32_t destroyed = 0;
    uint32_t owned = 0;
    uint32_t sold = 0;
    uint32_t controlled = 0;
    uint32_t stealInProgress = 0;
    uint32_t aircraftNumber = 0;
    uint32_t recordID = 0;
    PlayerAircraftMode mode = Inactive;

    PlayerAircraftPropertiesResource properties{};
    PlayerAircraftImages images{};

    // Names.
    char name[256] = {};
    char displayLine1[256] = {};
    char displayLine2[256] = {};

    // Geometry.
    float collisionRadius = 0, collisionRadiusSquared = 0, imageRadius = 0, imageRadiusWithHeight = 0;
    float glowRadius = 0, imageHalfWidth = 0, imageHalfHeight = 0;

    // ---- Flight (PlayerAircraftFlight.cpp): the pilot's commands, the
    // maneuvers, throttle, heading, speed and position, and the extra push.
    void TurnAircraft(double input);
    void ActivateAfterburner(double level);
    void SetStrafing();
    void StartRollManeuver(bool towardNegativeBank);
    void StartLoopManeuver();
    void StartAerobrakeManeuver();
    // Counts a maneuver flown on the aircraft and in the pilots' statistics.
    void CountManeuver(ManeuverCount counted);
    void StartSpecialLoopManeuver(double targetHeading);
    void InitiateExtraPush(double magnitude, double bearing);
    double GetVelocity() const;
    double GetVelocityX() const;
    double GetVelocityY() const;

    // Kinematics.
    double x = 0, y = 0, heading = 0;
    float headingSin = 0, headingCos = 1;
    float height = 0, cruiseHeight = 0;
    float trackHeading = 0;
    float speed = 0;
    float velocityX = 0, velocityY = 0;
    float turnRate = 0;
    float throttle = 1, throttleRate = 0, overspeed = 0;
    float aerobrakeFactor = 0, boostFraction = 0;
    float inverseBoostRange = 0, inverseCruiseSpeed = 0;
    float turnInput = 0;
    uint32_t loopHeld = 0, aerobrakeHeld = 0;
    float afterburnerInput = 0, afterburnerLevel = 0;

    // Attitude.
    float bank = 0, pitch = 0, bankCos = 1, pitchCos = 1;
    float maxBank = 0, rollFrameStep = 0, rollFrameHalfStep = 0, loopFrameStep = 0, loopFrameHalfStep = 0;
    float loopLimit = 0;

    // Maneuver state.
    Maneuver maneuver = kNoManeuver;
    uint32_t maneuverPhase = 0;
    float maneuverTime = 0;
    uint32_t strafeRequested = 0;
    int32_t tapFirst = 0, tapCount = 0, tapLast = 0;
    float tapTime = 0;
    uint32_t maneuverCounts[kManeuverCounts] = {};

    // Blocking flags.
    uint32_t warpSpin = 0, onCarrier = 0, mechaActive = 0;
    // Set while a carrier's takeoff or landing run holds the aircraft: the
    // carrier places and turns it, and the pilot's commands wait.
    uint32_t carrierControlled = 0;

    // Afterburner sound.
    uint32_t afterburnerSoundAvailable = 0;
    double afterburnerSoundTime = 0;

    // Strafe and aerobrake factors.
    float strafeForwardFactor = 0, strafeSideFactor = 0, aerobrakeWobble = 0, aerobrakeTurnFactor = 0;

    // Extra push.
    uint32_t pushActive = 0;
    float pushMagnitude = 0, pushBearing = 0, pushBearingCos = 0, pushBearingSin = 0, pushDecay = 0,
          pushHeading = 0;

    // Special loop.
    float specialTurnRate = 0, specialEndTime = 0;

    // ---- Drawing (PlayerAircraftDrawing.cpp): the image by attitude, the
    // aircraft with its glow, shadow and bomb sights, the contrails, swooshes
    // and exhaust, and the pictures of the other jobs' states.
    void Draw(const ViewTransform& view);
    void DrawGlow(const ViewTransform& view);
    void DrawShadow(const ViewTransform& view);
    // Where each weapon's bombs would land, while a ground target is near.
    void DrawBombSights(double sx, double sy);
    void DrawInvincibility(double sx, double sy);
    void DrawEscorts(double sx, double sy, double scale);
    void DrawMechaMode(const ViewTransform& view);
    void DrawStolenAircraft(const ViewTransform& view, double sx, double sy, double scale);
    void ActivateContrail();
    void UpdateContrail();
    void ActivateSwoosh();
    void UpdateSwoosh();
    void SetRollingImage();
    void SetLoopingImage();
    void SetBombSightScaling(double zoom) { bombSightScale = zoom == 0.0 ? 1.0f : static_cast<float>(1.0 / zoom); }

    // Image state.
    SpriteImage* currentImage = nullptr;
    uint32_t currentFrame = 0;
    uint32_t normalAnimated = 0;
    float normalFramePosition = 0, normalFrameRate = 0;
    uint32_t normalFrameCount = 1;
    // The fade a carrier's run draws the aircraft with (0: drawn plainly).
    float carrierFade = 0;

    // Exhaust.
    float exhaustAccumulator = 0;
    float exhaustRate = 0;

    // Contrails.
    ContrailRecord contrails[kContrailRecords];
    uint32_t contrailActive = 0, contrailLaying = 0, contrailEmpty = 1, contrailHead = 0;
    float contrailNextTime = 0, contrailKeepAliveTime = 0;
    SpriteImage* contrailImage = nullptr;
    uint32_t contrailSpriteID = PlayerAircraftLayout::kNone;
    // Swooshes.
    SwooshRecord swooshes[kSwooshRecords];
    uint32_t swooshActive = 0, swooshLaying = 0, swooshEmpty = 1, swooshHead = 0;
    float swooshNextTime = 0, swooshKeepAliveTime = 0, swooshNarrowing = 0;
    SpriteImage* swooshImage = nullptr;
    uint32_t swooshSpriteID = PlayerAircraftLayout::kNone;
    uint32_t teleported = 0;

    // Bomb sight.
    uint32_t bombSightSpriteID = PlayerAircraftLayout::kNone;
    SpriteImage* bombSightImage = nullptr;
    float bombSightFrame = 0, bombSightAngle = 0;
    uint32_t bombSightsShown = 0;
    float bombSightScale = 1;

    // ---- Weapons (PlayerAircraftWeapons.cpp): the three slots, the volleys
    // each fired (for the statistics) and the effects of a power-charge
    // secondary.
    enum WeaponSlot : uint32_t
    {
        kPrimarySlot = 0,
        kSecondarySlot = 1,
        kTertiarySlot = 2,
        kWeaponSlots = 3
    };
    void FirePrimaryWeapon(bool triggerDown);
    void FireSecondaryWeapon(bool triggerDown);
    void FireTertiaryWeapon(bool triggerDown);
    bool UpgradePrimaryWeapon(uint32_t goodyID);
    bool UpgradeSecondaryWeapon(uint32_t goodyID);
    bool UpgradeTertiaryWeapon(uint32_t goodyID);
    bool UpgradeMachineGunMode(uint32_t goodyID);
    bool UpgradePowerChargeMode(uint32_t goodyID);
    // The charge effects' values from the record (ReloadAircraftProperties runs it).
    void ReloadChargeEffects();
    void RestartWeapons();
    void UpdateChargeEffects();

    // Weapon levels and trigger modes.
    uint32_t primaryLevel = 0, secondaryLevel = 0, tertiaryLevel = 0;
    uint32_t primaryTriggerMode = 0, secondaryTriggerMode = 0, tertiaryTriggerMode = 0;
    Weapon primaryWeapon, secondaryWeapon, tertiaryWeapon;
    uint32_t shotCounts[kWeaponSlots] = {};
    uint32_t chargeGlowActive = 0, chargeGlowVisible = 0;
    float chargeGlowFrame = 0, chargeGlowIntensity = 0, chargeGlowX = 0, chargeGlowY = 0;
    uint32_t chargeParticle1Active = 0, chargeParticle2Active = 0;
    float chargeParticle1MinRate = 0, chargeParticle1MaxRate = 0, chargeParticle2MinRate = 0,
          chargeParticle2MaxRate = 0;
    float chargeParticle1CurrentRate = 0, chargeParticle2CurrentRate = 0;
    float chargeParticle1Accumulator = 0, chargeParticle2Accumulator = 0;
    float chargePoint1[2] = {}, chargePoint2[2] = {};
    uint32_t chargePoint2Active = 0, chargeDistortionActive = 0;

    // ---- Fuel, shield and invincibility (PlayerAircraftFuel.cpp).
    void UpdateFuelAndShield();
    void UpdateParkedSupplies();
    void UpdateFuelBurn();
    void UpdateShieldRegeneration();
    void UpdateFuelWarnings();
    void StartInvincibility(double duration, bool force);
    void UpdateInvincibility();

    // Shield and fuel.
    float shield = 0, maxShield = 0, extraShield = 0;
    float fuel = 0, maxFuel = 0, burnRate = 0, afterburnerBurnFactor = 1, extraFuel = 0;
    float smokeThreshold2 = -1, smokeThreshold3 = -1, shieldRegenRate = 0, inverseMaxShield = 0;
    float refuelRate = 0, inverseMaxFuel = 0, rangeFactor = 0, range = 0;

    // Warnings: each threshold with its flag that the warning was given.
    enum WarningText : uint32_t
    {
        kFuelLowText = 0,
        kFuelCriticalText,
        kOutOfFuelText,
        kShieldLowText,
        kShieldCriticalText,
        kBingoFuelText,
        kDestroyedText,
        kWarningTexts
    };
    float lowFuelThreshold = 0, criticalFuelThreshold = 0, lowShieldThreshold = 0, criticalShieldThreshold = 0,
          bingoThreshold = 0;
    uint32_t lowFuelGiven = 0, criticalFuelGiven = 0, lowShieldGiven = 0, criticalShieldGiven = 0, bingoGiven = 0;
    double nextWarningTime = 0;
    char warningTexts[kWarningTexts][128] = {};

    // Invincibility, its timing and its pulsing for the drawing.
    uint32_t invincible = 0;
    float invincibilityPulseDepth = 0, invincibilitySpinRate = 0;
    double invincibleEndTime = 0, invincibleFadeEndTime = 0;
    float invincibilityPulsePhase = 0, invincibilityImageAngle = 0, invincibilityPulse = 0, invincibilityFade = 0;

    // ---- Damage, death and the stolen aircraft (PlayerAircraftDamage.cpp).
    bool DamageAircraft(double damage, double hitX, double hitY, bool showImpact);
    void StartImpactExplosion(double hitX, double hitY);
    void StartImpactExplosion();
    void StartDeathExplosion();
    void InitiateDeathFall();
    bool StealAircraft(double thiefX, double thiefY, double duration);
    void UpdateHitShake();
    void UpdateLossModes();
    void EmitDamageSmoke();

    // Statistics of this aircraft's pilot that the shell collects.
    uint32_t aircraftLostCount = 0;

    // Damage smoke.
    float smokeAccumulator = 0;
    float damageSmokeRate = 0;

    // Hit shake, impacts, death fall.
    uint32_t hitShakeActive = 0;
    float hitShakeAmplitude = 0, hitShakeCurrent = 0, hitShakeDuration = 0, hitShakeDecay = 0;
    double hitShakeEndTime = 0;
    float hitShakeX = 0, hitShakeY = 0;
    double nextImpactTime = 0, deathFallStartTime = 0;
    float fallSpeed = 0, spinRate = 0;

    // The pilot's parachute.
    Parachute parachute;
    uint32_t parachuteReady = 0;

    // The stolen aircraft.
    static constexpr int kStealTrailPoints = 10;
    float thiefX = 0, thiefY = 0, stealVelocityX = 0, stealVelocityY = 0;
    float stealPull = 0, stealDrag = 0, stealSpinRate = 0;
    double stealStartTime = 0, stealEndTime = 0;
    float stealProgress = 0, stealFade = 0, stealJitterX = 0, stealJitterY = 0;
    uint32_t stealTrailUsed[kStealTrailPoints] = {};
    float stealTrailX[kStealTrailPoints] = {}, stealTrailY[kStealTrailPoints] = {};

    // Loss.
    float crashTime = 0, crashFraction = 0, lostTime = 0;

    // ---- Escorts and mecha mode (PlayerAircraftEscorts.cpp).
    void StartEscortMode(double duration);
    // Escorts end by their own time only; the special's end changes nothing.
    void EndEscortMode() {}
    // The escorts' share of a pull of the slot's trigger (0 primary, 1
    // secondary, 2 tertiary): their copies of the slot's weapon fire with
    // the same trigger; true when one of them fired.
    bool FireEscortWeapons(uint32_t slot, bool triggerHeld);
    void UpdateEscortMode();
    void InitializeMechaMode(double duration);
    void UpdateMechaMode();

    // Escort wingmen: escort 1 keeps the left slot, escort 2 the right one.
    uint32_t escortActive = 0, escortLeaving = 0;
    double escortEndTime = 0, escortGoneTime = 0;
    float escortLeaveFraction = 0, escortGlow = 0, escortSideOffset = 0, escortBackOffset = 0;
    float escort1X = 0, escort1Y = 0, escort2X = 0, escort2Y = 0;
    float escortSlot1X = 0, escortSlot1Y = 0, escortSlot2X = 0, escortSlot2Y = 0;
    float escort1VelocityX = 0, escort1VelocityY = 0, escort2VelocityX = 0, escort2VelocityY = 0;
    float escortSpring = 0, escortDamping = 0;
    float escort1Heading = 0, escort2Heading = 0, escort1TurnRate = 0, escort2TurnRate = 0;
    float escortTurnSpring = 0, escortTurnDamping = 0;
    // The escorts' copies of the three slot weapons, started with the mode;
    // later upgrades of the aircraft do not reach them.
    Weapon escort1Weapons[kWeaponSlots], escort2Weapons[kWeaponSlots];

    // Mecha mode: the aircraft's image cut into 16 x 16 pieces on springs.
    static constexpr int kMechaPieces = 256;
    uint32_t mechaImageActive = 0;
    double mechaStartTime = 0, mechaEndTime = 0, assembleEndTime = 0, dissolveStartTime = 0;
    float mechaTransitionTime = 0, shipOpacity = 1;
    uint32_t piecesMoving = 0, dissolveScheduled = 0;
    SpriteImage* mechaSourceImage = nullptr;
    uint32_t mechaTexture = 1;
    float pieceWidth = 4, pieceHeight = 4, pieceUStep = 0, pieceVStep = 0, mechaScale = 1;
    uint8_t pieceStarted[kMechaPieces] = {}, pieceDone[kMechaPieces] = {}, pieceAssembling[kMechaPieces] = {},
            pieceLeaving[kMechaPieces] = {};
    double pieceStartTime[kMechaPieces] = {}, assembledTime[kMechaPieces] = {}, leaveTime[kMechaPieces] = {},
           goneTime[kMechaPieces] = {};
    float pieceAlpha[kMechaPieces] = {}, slotX[kMechaPieces] = {}, slotY[kMechaPieces] = {};
    float pieceX[kMechaPieces] = {}, pieceY[kMechaPieces] = {}, pieceAngle[kMechaPieces] = {};
    float pieceVelocityX[kMechaPieces] = {}, pieceVelocityY[kMechaPieces] = {}, pieceSpin[kMechaPieces] = {};
    float pieceMass[kMechaPieces] = {}, pieceSpring[kMechaPieces] = {}, pieceDamping[kMechaPieces] = {};
    float pieceInertia[kMechaPieces] = {}, pieceTurnSpring[kMechaPieces] = {}, pieceTurnDamping[kMechaPieces] = {};
    float pieceU[kMechaPieces] = {}, pieceV[kMechaPieces] = {};

private:
    // The aircraft as a whole.
    // A cheat setting of the table (0 without one).
    int32_t Cheat(const int32_t* WorldCheats::*cheat) const
    {
        return tables != nullptr ? WorldTables::Cheat(tables->cheats.*cheat) : 0;
    }
    double Now() const;
    double FrameTime() const;

    // Flight.
    void PlayManeuverSound(uint32_t enabled, uint32_t index);
    void BeginManeuver(Maneuver started);
    void TurnAndBank(double dt, double rateFactor);
    void HoldForCarrier();
    void RunManeuver(double dt, double now);
    void UpdateThrottle(double dt);
    void IntegrateHeading(double dt);
    void UpdateVelocityAndPosition(double dt);
    void ClampPosition();
    void ClearDoubleTap();
    bool ManeuverAllowed(uint32_t recordFlags) const;

    // Drawing.
    void StartContrailsAndSwooshes(double now);
    void EmitExhaust(double dt);
    void SelectImage(double dt);
    // A point of the aircraft's image (pixels from its centre) in the world.
    void PlaceOnAircraft(float px, float py, float* outX, float* outY) const;

    // Weapons.
    bool MayFire() const;
    bool FireSlot(WeaponSlot slot, bool triggerDown);
    bool UpgradeLevel(uint32_t& level, const PlayerAircraftWeaponSlot& slot);
    void StartSlotWeapon(Weapon& weapon, const PlayerAircraftWeaponSlot& slot, uint32_t level, uint32_t mode);
    void EmitChargeParticles(uint32_t active, float minRate, float maxRate, float& rate, float& accumulator,
                             uint32_t particleIndex, double fraction, double dt);

    // Fuel, shield and their warnings.
    void CopyWarningTexts();
    bool HudIdle() const;
    bool StartSpeech(const PlayerAircraftSound& speech, uint32_t kind, double* length);
    void StartWarningMessage(WarningText text, int32_t type, double angle);

    // Damage and loss.
    void StartEjection();
    void SettleThrottle(double dt);
    void UpdateDeathFall(double dt, double now);
    void UpdateWreck(double now);
    void UpdateSteal(double dt, double now);
    void UpdateLostTimer(double now);

    // Escorts and mecha mode.
    void SetWeaponScale(double scale);
};

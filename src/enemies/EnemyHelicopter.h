// One enemy helicopter: a pooled object started from an 'EHEL' record (of
// which it keeps a private copy, with the record's loaded sprites), flying
// decision-driven maneuvers over the play field, firing its primary weapon at
// the player inside its awareness distance, bombing around the carrier,
// dodging with helicopter moves (hover, slide turn, backtrack, quick turn),
// and, once shot down, exploding at once or, one time in ten, falling in a
// spin.
//
// Units: positions in map units, speeds in map units per second; `bearing`
// and turn rates in radians (a bearing b moves x by sin b and y by cos b, so
// 0 is +y); `roll` and `pitch` in degrees. Every time is the video timer's
// game clock; one world step is its frame time.
//
// The work of a step is split over three files: the start, the step and the
// weapons (EnemyHelicopter.cpp), the maneuvers (EnemyHelicopterManeuvers.cpp)
// and damage, death, rotors and drawing (EnemyHelicopterDamage.cpp). Nothing
// here allocates.
#pragma once

#include <cstdint>

#include "EffectPools.h"
#include "EnemyAircraftServices.h"
#include "EnemyHelicopterRecord.h"
#include "Weapon.h"

struct RandomGenerator;
class DistortionList;
struct EffectPools;
class ExplosionManager;
class ParticleList;
class PlayerAircraftList;
class SoundEffects;
class SpriteImage;
class TextRenderer;
class VideoTimer;
class WeaponManager;
struct WorldTables;

class EnemyHelicopter
{
public:
    enum EnemyHelicopterMode : uint32_t
    {
        kHelicopterInactive = 0,
        kHelicopterFlying = 1,
        kHelicopterExploding = 2,
        kHelicopterSpiralCrash = 3
    };

    enum EnemyHelicopterManeuver : uint32_t
    {
        kManeuverCruise = 0,
        kManeuverReentry = 1,
        kManeuverHuntBehind = 2,
        kManeuverHuntDirect = 3,
        kManeuverWander = 4,
        kManeuverFlee = 5,
        kManeuverHover = 6,
        kManeuverSlideTurn = 7,
        kManeuverBacktrack = 8,
        kManeuverQuickTurn = 9,
        kManeuverTurns1to2 = 10,
        kManeuverTurns3to4 = 12,
        kManeuverTurns5to6 = 13,
        kManeuverTurns7to8 = 14,
        kManeuverCarrierRun = 15
    };

    enum EnemyHelicopterImageSet : uint32_t
    {
        kImageSetNone = 0,
        kImageSetNormal = 1,
        kImageSetRolling = 2,
        kImageSetPitching = 3
    };

    // Set by the game loop while the time stop runs.
    static uint32_t enemyUnitsFrozen;
    // Cleared by the pool while more than three helicopters hunt the player.
    static uint32_t canHuntPlayer;

    EnemyHelicopter() = default;

    // The pool's protocol (LinkedObjectList).
    void ResetFields();
    bool objectActive = false;

    // Life cycle.
    bool Initialize();
    bool StartEnemyHelicopter(const EnemyHelicopterPropertiesResource* record, const EnemyHelicopterImages* images,
                              uint32_t resourceIndex, double x, double y, double bearing, double altitude,
                              bool* carrierPresent, double* carrierX, double* carrierY, double* carrierBearing,
                              double carrierValue, double aimXMin, double aimXMax, double aimYMin, double aimYMax);
    bool ReloadHelicopterProperties(const EnemyHelicopterPropertiesResource* record,
                                    const EnemyHelicopterImages* images);
    void SetMode(EnemyHelicopterMode newMode);
    void Update();

    // Maneuvers (EnemyHelicopterManeuvers.cpp).
    void StartOtherManeuver();
    bool EvasiveManeuverNeeded() const;
    void StartEvasiveManeuver();
    void StartHoverManeuver();
    void StartSlideTurnManeuver();
    void StartBacktrackManeuver();
    void StartQuickTurnManeuver();
    void UpdateHoverManeuver();
    void UpdateSlideTurnManeuver();
    void UpdateBacktrackManeuver();
    void UpdateQuickTurnManeuver();
    void StartProgrammedManeuver(uint32_t legs);
    double UpdateSpecialManeuver();
    void BeginCenteringBearingMode();
    void FindNewCarrierAimPoint();
    // The desired turn rate toward `targetBearing` (steered maneuvers).
    double SteeringTurnRate() const;

    // Damage, death, rotors and drawing (EnemyHelicopterDamage.cpp).
    bool DamageHelicopter(double damage, double hitX, double hitY);
    void InitiateExtraPush(double speed, double angle);
    void StartDeathExplosion();
    void StartImpactExplosion(double atX, double atY);
    void StartImpactExplosion();
    bool IsColliding(double px, double py) const;
    void UpdateBlades();
    void SetRollingImage();
    void SetPitchingImage();
    void Draw(const ViewTransform& view);
    void DrawGlow(const ViewTransform& view);
    void DrawShadow(const ViewTransform& view);

    // Bound services.
    // The world's clock, taken from the effects' table the pool lends (none:
    // not made ready).
    const VideoTimer* videoTimer = nullptr;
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
    PlayerAircraftList* playerAircraftList = nullptr;
    TextRenderer* textRenderer = nullptr;
    DistortionList* distortionList = nullptr;
    const WorldTables* tables = nullptr;
    const EnemyFlightField* field = nullptr;

    uint32_t initialized = 0;
    uint32_t active = 0;
    uint32_t targetable = 0;
    uint32_t mode = kHelicopterInactive;
    uint32_t maneuver = kManeuverCruise;
    uint32_t maneuverPhase = 0;
    double maneuverTime = 0;
    double maneuverSpeed = 0;
    double maneuverHeading = 0;
    double maneuverTurnAngle = 0;
    double maneuverStartBearing = 0;
    double maneuverTurnTime = 0;
    double oldVelocityX = 0, oldVelocityY = 0, newVelocityX = 0, newVelocityY = 0;
    uint32_t hoverEnabled = 0, slideTurnEnabled = 0, backtrackEnabled = 0, quickTurnEnabled = 0;

    EnemyHelicopterPropertiesResource properties{};
    EnemyHelicopterImages images{};

    // The weapon fired at the player and the bomb launcher of carrier runs.
    Weapon primaryWeapon, bombWeapon;

    double x = 0, y = 0;
    double bearing = 0, bearingSin = 0, bearingCos = 1;
    double altitude = 0, startAltitude = 0;
    double speed = 0;
    double turnRate = 0;
    double brakeAngle = 0;

    uint32_t imageSet = kImageSetNone;
    SpriteImage* currentImage = nullptr;
    uint32_t currentFrame = 0;
    double roll = 0, pitch = 0;
    double rollSin = 0, rollCos = 1, pitchSin = 0, pitchCos = 1;
    double maxRoll = 0, rollPerFrame = 0, rollDeadZone = 0;
    double maxPitch = 0, pitchPerFrame = 0, pitchDeadZone = 0;

    // One spinning rotor: its sheet, hub in the world, angle, rate and the
    // foreshortening of its disc by the bank or the pitch.
    struct Rotor
    {
        uint32_t drawn = 0;
        SpriteImage* sprite = nullptr;
        double worldX = 0, worldY = 0;
        double angle = 0, spin = 0;
        double scaleX = 1, scaleY = 1;
    };
    Rotor rotor, secondRotor;

    double smokeAccumulator = 0;
    double hitPoints = 0, maxHitPoints = 0;
    double secondSmokeThreshold = -1, thirdSmokeThreshold = -1;
    double deathTime = 0, deathFraction = 0;
    double fallSpeed = 0, crashRollRate = 0;
    double collisionRadius = 0, collisionRadiusSquared = 0;
    double bodyRadius = 0, shadowRadius = 0, glowRadius = 0;
    uint32_t centreDeathExplosion = 1;
    uint32_t slotIndex = 0;

    double targetBearing = 0;
    double targetX = 0, targetY = 0;
    double centringTargetX = 0, centringTargetY = 0;
    double nextDecisionTime = 0, wanderTime = 0;
    uint32_t programmedLeg = 0, programmedLegCount = 0;
    double programmedTurns[8] = {};

    uint32_t primaryWeaponFiring = 0;
    uint32_t aimMode = 2;
    uint32_t carrierRunsEnabled = 0, carrierRunActive = 0;
    double runTime = 0, lifeTime = 0;
    double carrierRunShare = 0, carrierRunFraction = 0;
    int32_t levelPhaseSeen = 0;
    double nextBombTime = 0;
    double carrierAimOffsetX = 0, carrierAimOffsetY = 0;
    bool* carrierPresent = nullptr;
    double* carrierX = nullptr;
    double* carrierY = nullptr;
    double* carrierBearing = nullptr;
    double carrierAimXMin = 0, carrierAimXMax = 0, carrierAimYMin = 0, carrierAimYMax = 0;
    double bombTolerance = 0;
    double smokeRate = 0;
    double awarenessDistance = 0, awarenessDistanceSquared = 0;
    double minSpeed = 0, maxSpeed = 0, maxTurnRate = 0, turnAcceleration = 0;

    uint32_t arrived = 1;
    double arrivalTime = 0, arrivalFade = 0;
    double arrivalJitterX = 0, arrivalJitterY = 0;

    uint32_t pushActive = 0;
    double pushSpeed = 0, pushAngle = 0, pushCos = 0, pushSin = 0, pushDecay = 0;

    uint16_t cellMinX = 0, cellMinY = 0, cellMaxX = 0, cellMaxY = 0;
    uint32_t resourceIndex = 0;

private:
    double Now() const;
    double FrameTime() const;
    int32_t LevelPhase() const;
    // The current player aircraft's position, bearing and velocity (0 without one).
    void PlayerState(double* px, double* py, double* pb, double* pvx, double* pvy) const;
    double BearingToward(double tx, double ty) const;
    void ChooseCarrierRunShare();
    void PlaySoundHere(uint32_t flag, uint32_t index, bool skipRepeatGuard) const;
    void ChooseManeuverAndTarget(double now);
    // The start shared by the four helicopter maneuvers; false when it may not start.
    bool BeginHelicopterManeuver(uint32_t newManeuver, uint32_t enabled, double turnAngle);
    double EasedTurnFraction(double now) const;
    void BlendVelocity(double now);
    bool PitchUp(double dt, double limit);
    bool PitchDown(double dt, double limit);
    void PushStep(double dt, double* px, double* py);
    void DeathExplosionStep(double dt, double now);
    void CrashStep(double dt, double now);
    void EmitDamageSmoke(double dt);
    void ChooseBodyImage();
    void UpdatePrimaryWeapon();
    EnemyWeaponAim WeaponAim(bool atPlayer) const;
};

// One enemy fixed-wing aircraft: a pooled object started from an 'EAIR'
// record (of which it keeps a private copy, with the record's loaded
// sprites), flying decision-driven maneuvers over the play field, firing its
// primary weapon at the player inside its awareness distance, bombing around
// the carrier, and, once shot down, exploding at once or crashing in one of
// five falls.
//
// Units: positions in map units, speeds in map units per second; `bearing`
// and turn rates in radians (a bearing b moves x by sin b and y by cos b, so
// 0 is +y); `roll` and `loop` in degrees. Every time is the video timer's
// game clock; one world step is its frame time.
//
// The work of a step is split over four files: the start and the step
// (EnemyAircraft.cpp), the maneuvers and the image choice
// (EnemyAircraftManeuvers.cpp), damage, death and drawing
// (EnemyAircraftDamage.cpp), the use of the weapons
// (EnemyAircraftWeapons.cpp) and formation flight
// (EnemyAircraftFormations.cpp). Nothing here allocates.
#pragma once

#include <cstdint>

#include "EffectPools.h"
#include "EnemyAircraftRecord.h"
#include "EnemyAircraftServices.h"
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

class EnemyAircraft
{
public:
    enum EnemyAircraftMode : uint32_t
    {
        kAircraftInactive = 0,
        kAircraftFlying = 1,
        kAircraftExploding = 2,
        kAircraftSpiralCrash = 3,
        kAircraftRollCrash = 4,
        kAircraftLoopCrash = 5,
        kAircraftFlickerCrash = 6,
        kAircraftSpinCrash = 7
    };

    enum EnemyAircraftManeuver : uint32_t
    {
        kManeuverCruise = 0,
        kManeuverReentry = 1,
        kManeuverHuntBehind = 2,
        kManeuverHuntDirect = 3,
        kManeuverWander = 4,
        kManeuverFlee = 5,
        kManeuverRollNegative = 6,
        kManeuverRollPositive = 7,
        kManeuverLoop = 8,
        kManeuverInvertedNegative = 9,
        kManeuverInvertedPositive = 10,
        kManeuverBankNegative = 11,
        kManeuverBankPositive = 12,
        kManeuverTurns1to2 = 13,
        kManeuverTurns3to4 = 15,
        kManeuverTurns5to6 = 16,
        kManeuverTurns7to8 = 17,
        kManeuverCarrierRun = 18,
        kManeuverFormation = 19,
        kManeuverEdgeLoop = 20
    };

    // Set by the game loop while the time stop runs.
    static uint32_t enemyUnitsFrozen;
    // Cleared by the pool while more than three aircraft hunt the player.
    static uint32_t canHuntPlayer;

    EnemyAircraft() = default;

    // The pool's protocol (LinkedObjectList).
    void ResetFields();
    bool objectActive = false;

    // Life cycle.
    bool Initialize();
    bool StartEnemyAircraft(const EnemyAircraftPropertiesResource* record, const EnemyAircraftImages* images,
                            uint32_t resourceIndex, double x, double y, double bearing, double altitude,
                            bool* carrierPresent, double* carrierX, double* carrierY, double* carrierBearing,
                            double carrierValue, double aimXMin, double aimXMax, double aimYMin, double aimYMax);
    bool ReloadAircraftProperties(const EnemyAircraftPropertiesResource* record, const EnemyAircraftImages* images);
    void SetMode(EnemyAircraftMode newMode);
    void Update();

    // Maneuvers (EnemyAircraftManeuvers.cpp).
    void StartOtherManeuver();
    bool EvasiveManeuverNeeded() const;
    void StartEvasiveManeuver();
    void StartRollManeuver();
    void StartLoopManeuver();
    void StartInvertedManeuver();
    void StartBankManeuver();
    void UpdateRollingManeuver();
    void UpdateLoopingManeuver();
    void UpdateInvertedManeuver();
    void UpdateBankedManeuver();
    void UpdateEdgeAvoidanceLoopingManeuver();
    void StartProgrammedManeuver(uint32_t kind);
    double UpdateSpecialManeuver();
    void BeginCenteringBearingMode();
    void SetUpEdgeAvoidanceLoopingManeuver();
    void FindNewCarrierAimPoint();
    void SetRollingImage();
    void SetLoopingImage();
    // The desired turn rate toward `targetBearing` (steered maneuvers).
    double SteeringTurnRate() const;

    // Damage, death and drawing (EnemyAircraftDamage.cpp).
    bool DamageAircraft(double damage, double hitX, double hitY);
    void InitiateExtraPush(double speed, double angle);
    void StartDeathExplosion();
    void StartImpactExplosion(double atX, double atY);
    void StartImpactExplosion();
    bool IsColliding(double px, double py) const;
    void Draw(const ViewTransform& view);
    void DrawGlow(const ViewTransform& view);
    void DrawShadow(const ViewTransform& view);

    // Formations (EnemyAircraftFormations.cpp). A leader flies its own
    // maneuvers; up to eight followers hold slots of its shape, linked in a
    // chain (leader, then members in joining order) down which the leader's
    // state is handed every step.
    void SetFormationLeader();
    void AddAircraftToFormation(EnemyAircraft* member);
    bool IsFormationLeader() const { return isFormationLeader != 0; }
    bool IsFormationFull() const { return isFormationLeader == 0 || formationFull != 0; }
    void BreakFormation();
    void BreakFormationLeader(bool breakWhole);
    void SetNewFormationLeader();
    void SetLeadAircraft(EnemyAircraft* chainStart, EnemyAircraft* leader);
    void SetLastAircraft(EnemyAircraft* chainStart, EnemyAircraft* last);
    void SetIsLastInFormation();
    void SetFormationElement(EnemyAircraft* leader);
    void SetPrevAircraft(EnemyAircraft* aircraft) { previousAircraft = aircraft; }
    void SetNextAircraft(EnemyAircraft* aircraft) { nextAircraft = aircraft; }
    double GetLeaderDeltaX() const { return slotOffsetX; }
    double GetLeaderDeltaY() const { return slotOffsetY; }
    void SetFormationPosition(double offsetX, double offsetY)
    {
        slotOffsetX = offsetX;
        slotOffsetY = offsetY;
    }
    // The leader's state (x, y, speed, bearing, maxTurnRate, turnAcceleration,
    // turnRampTime, brakeAngle), then that of the aircraft ahead (unused).
    void UpdateFormationProperties(const double leaderValues[8], const double aheadValues[8]);
    // One step of slot keeping (maneuver 19): the slot point, the target
    // bearing and the speed toward it.
    void SteerToFormationSlot(double dt);
    // The desired turn rate toward `targetBearing` with the leader's turning.
    double FormationTurnRate() const;
    // The desired turn rate toward `targetBearing` at most `fullRate`,
    // scaled down within `brake` of it.
    double TurnRateToward(double fullRate, double brake) const;
    // The leader's state handed to the aircraft behind this one.
    void HandOverFormationState();

    // Weapons (EnemyAircraftWeapons.cpp).
    void StartWeapons();
    void DeactivateWeapons();
    void UpdatePrimaryWeapon();
    void DropBomb();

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
    uint32_t mode = kAircraftInactive;
    uint32_t maneuver = kManeuverCruise;
    uint32_t maneuverPhase = 0;
    double maneuverTime = 0;

    EnemyAircraftPropertiesResource properties{};
    EnemyAircraftImages images{};

    // The weapon fired at the player and the bomb launcher of carrier runs,
    // and whether each holds a started weapon.
    Weapon primaryWeapon, bombWeapon;
    uint32_t primaryWeaponStarted = 0, bombWeaponStarted = 0;

    double x = 0, y = 0;
    double bearing = 0, bearingSin = 0, bearingCos = 1;
    double altitude = 0, startAltitude = 0;
    double speed = 0;
    double turnRate = 0;
    double bankRate = 0;
    double turnRampTime = 0;
    double brakeAngle = 0;

    uint32_t imageSet = 0;
    SpriteImage* currentImage = nullptr;
    uint32_t currentFrame = 0;
    uint32_t animated = 0;
    double animationFrame = 0, animationRate = 0;
    uint32_t animationFrameCount = 1;
    double roll = 0, loop = 0, rollCos = 1, loopCos = 1;
    double maxBank = 0;
    double rollStep = 0, rollHalfStep = 0, loopStep = 0, loopHalfStep = 0;

    double smokeAccumulator = 0;
    double hitPoints = 0, maxHitPoints = 0;
    double secondSmokeThreshold = -1, thirdSmokeThreshold = -1;
    double deathTime = 0, deathFraction = 0;
    double crashTime = 0, fallSpeed = 0;
    double crashRollRate = 0, crashLoopRate = 0;
    double spinAngle = 0, spinRate = 0;
    double flickerStart = 0, flickerEnd = 0;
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
    double carrierValue = 0;
    double carrierAimXMin = 0, carrierAimXMax = 0, carrierAimYMin = 0, carrierAimYMax = 0;
    double bombTolerance = 0;
    double smokeRate = 0;
    double awarenessDistance = 0, awarenessDistanceSquared = 0;
    double minSpeed = 0, maxSpeed = 0, maxTurnRate = 0, turnAcceleration = 0;

    uint32_t arrived = 1;
    double arrivalTime = 0, arrivalFade = 0;
    double arrivalJitterX = 0, arrivalJitterY = 0;

    // Formation flight.
    uint32_t isFormationLeader = 0, inFormation = 0, followsLeader = 0;
    uint32_t formationShape = 0, nextFormationSlot = 0, formationFull = 0;
    EnemyAircraft* previousAircraft = nullptr;
    EnemyAircraft* nextAircraft = nullptr;
    EnemyAircraft* lastAircraft = nullptr;
    EnemyAircraft* formationLeader = nullptr;
    double slotOffsetX = 0, slotOffsetY = 0;
    // The leader's state as handed down the chain this step.
    double leaderX = 0, leaderY = 0, leaderSpeed = 0, leaderBearing = 0, leaderMaxTurnRate = 0,
           leaderTurnAcceleration = 0, leaderTurnRampTime = 0, leaderBrakeAngle = 0;
    // The leader's values taken at the last slot-keeping step.
    double formationTargetSpeed = 0, formationBearing = 0, formationMaxTurnRate = 0, formationTurnAcceleration = 0,
           formationTurnRampTime = 0, formationBrakeAngle = 0;
    double formationSpeed = 0, formationDesiredSpeed = 0;

    uint32_t pushActive = 0;
    double pushSpeed = 0, pushAngle = 0, pushCos = 0, pushSin = 0, pushDecay = 0;

    double edgeExitBearing = 0, edgeTurnAngle = 0, edgeTurnRate = 0, edgeTurnTime = 0, edgeTurnEnd = 0;

    double tintRed = 1, tintGreen = 1, tintBlue = 1;
    uint16_t cellMinX = 0, cellMinY = 0, cellMaxX = 0, cellMaxY = 0;
    uint32_t resourceIndex = 0;

    // What the shared maneuvers (EnemyAcrobatics.h) need of the aircraft.
    static constexpr uint32_t kFlyingMode = kAircraftFlying;
    static bool Interruptible(uint32_t m) { return m == kManeuverCruise || (m >= kManeuverHuntBehind && m <= kManeuverFlee); }
    double Now() const;
    double FrameTime() const;
    void PlaySoundHere(uint32_t flag, uint32_t index, bool skipRepeatGuard) const;

private:
    // Formation helpers (EnemyAircraftFormations.cpp).
    void ClearFormationValues();
    void TakeFormationState(const double state[8]);
    void LeaveFormation();
    int32_t LevelPhase() const;
    // The current player aircraft's position, bearing and velocity (0 without one).
    void PlayerState(double* px, double* py, double* pb, double* pvx, double* pvy) const;
    double BearingToward(double tx, double ty) const;
    void ChooseCarrierRunShare();
    void ChooseManeuverAndTarget(double now);
    void PushStep(double dt, int reductions, double* px, double* py);
    void DeathExplosionStep(double dt, double now);
    void CrashStep(double dt, double now);
    void EmitDamageSmoke(double dt);
    EnemyWeaponAim WeaponAim(bool atPlayer) const;
};

// One rogue: an enemy aircraft flown by a named pilot, a pooled object started
// from an 'EROG' record (of which it keeps a private copy, with the record's
// loaded sprites). It flies and fights like an enemy aircraft with up to four
// guns, harasses the player by circling a point beside it, fades in when it
// arrives, talks to the player over the HUD portrait, bails out under a
// parachute when shot down, and in the levels that ask for it escapes instead
// of dying.
//
// Units as the enemy aircraft's (EnemyAircraft.h): map units, radians for
// bearings and turn rates (0 is +y), degrees for roll. The work of a step is
// split over three files: the start, the step and the maneuver choices
// (EnemyRogue.cpp; the evasions it shares with the enemy aircraft,
// EnemyAcrobatics.h), the pilot, parachute and escape (EnemyRoguePilot.cpp)
// and damage, death and drawing (EnemyRogueDamage.cpp). With a carrier in
// play a rogue spends its share of the flight on carrier runs, bombing aim
// points around the carrier (EnemyCarrierRuns.h). Nothing here allocates.
#pragma once

#include <cstdint>

#include "EffectPools.h"
#include "EnemyAircraftServices.h"
#include "EnemyRogueRecord.h"
#include "Parachute.h"
#include "Weapon.h"

struct RandomGenerator;
class DistortionList;
struct EffectPools;
class ExplosionManager;
class HudItems;
class ParticleList;
class PlayerAircraftList;
class SoundEffects;
class SpriteImage;
class VideoTimer;
class WeaponManager;
struct WorldTables;

class EnemyRogue
{
public:
    enum EnemyRogueMode : uint32_t
    {
        kRogueInactive = 0,
        kRogueFlying = 1,
        kRogueExploding = 2,
        kRogueSpiralCrash = 3,
        kRogueEscaping = 4
    };

    enum EnemyRogueManeuver : uint32_t
    {
        kManeuverCruise = 0,
        kManeuverReentry = 1,
        kManeuverHuntBehind = 2,
        kManeuverHuntDirect = 3,
        kManeuverWander = 4,
        kManeuverFlee = 5,
        kManeuverHarass = 6,
        kManeuverRollNegative = 7,
        kManeuverRollPositive = 8,
        kManeuverLoop = 9,
        kManeuverInvertedNegative = 10,
        kManeuverInvertedPositive = 11,
        kManeuverBankNegative = 12,
        kManeuverBankPositive = 13,
        kManeuverTurns1to2 = 14,
        kManeuverTurns3to4 = 16,
        kManeuverTurns5to6 = 17,
        kManeuverTurns7to8 = 18,
        kManeuverCarrierRun = 19,
        kManeuverEdgeLoop = 20
    };

    // The collision field's kind bit of a rogue, and of its pilot's parachute.
    static constexpr uint16_t kCollisionKind = 0x0004;
    static constexpr uint16_t kParachuteKind = 0x8000;
    static constexpr double kEscapeTime = 3.0;

    // Set by the game loop while the time stop runs.
    static uint32_t enemyUnitsFrozen;

    EnemyRogue() = default;

    // The pool's protocol (LinkedObjectList).
    void ResetFields();
    bool objectActive = false;

    bool Initialize();
    bool StartEnemyRogue(const EnemyRoguePropertiesResource* record, const EnemyRogueImages* images, double x,
                         double y, double bearing, double altitude, bool* carrierPresent, double* carrierX,
                         double* carrierY, double* carrierBearing, double carrierValue, double aimXMin,
                         double aimXMax, double aimYMin, double aimYMax);
    bool ReloadRogueProperties(const EnemyRoguePropertiesResource* record, const EnemyRogueImages* images);
    void SetMode(EnemyRogueMode newMode);
    void Update();

    // Maneuvers; the acrobatic, programmed and edge-loop ones are the enemy
    // aircraft's (EnemyAcrobatics.h).
    static constexpr uint32_t kFlyingMode = kRogueFlying;
    static bool Interruptible(uint32_t m) { return m == kManeuverCruise || (m >= kManeuverHuntBehind && m <= kManeuverHarass); }
    static bool Acrobatic(uint32_t m) { return m >= kManeuverRollNegative && m <= kManeuverBankPositive; }
    bool EvasiveManeuverNeeded() const;
    void StartOtherManeuver();
    void StartEvasiveManeuver();
    void BeginCenteringBearingMode();
    // A new aim point around the carrier.
    void FindNewCarrierAimPoint();
    void SetRollingImage();
    double SteeringTurnRate() const;

    // The pilot, the parachute and the escape (EnemyRoguePilot.cpp).
    void InitializePilotInteraction();
    void UpdatePilotInteraction();
    void DamageParachute(double hitX, double hitY);
    bool InView() const;

    // Damage, death and drawing (EnemyRogueDamage.cpp).
    bool DamageRogue(double damage, double hitX, double hitY);
    void StartDeathExplosion();
    void StartImpactExplosion(double atX, double atY);
    void StartImpactExplosion();
    bool IsColliding(double px, double py) const;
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
    HudItems* hudItems = nullptr;
    DistortionList* distortionList = nullptr;
    const WorldTables* tables = nullptr;
    const EnemyFlightField* field = nullptr;

    uint32_t initialized = 0;
    uint32_t active = 0;
    uint32_t targetable = 0;
    uint32_t mode = kRogueInactive;
    uint32_t maneuver = kManeuverCruise;
    uint32_t maneuverPhase = 0;
    double maneuverTime = 0;

    EnemyRoguePropertiesResource properties{};
    EnemyRogueImages images{};

    Weapon primaryWeapons[EnemyRogueLayout::kPrimaryWeapons];
    Weapon bombWeapon;

    double x = 0, y = 0;
    double bearing = 0, bearingSin = 0, bearingCos = 1;
    double altitude = 0, startAltitude = 0;
    double speed = 0;
    double turnRate = 0;
    double bankRate = 0;
    double brakeAngle = 0;

    uint32_t imageSet = 0;
    SpriteImage* currentImage = nullptr;
    uint32_t currentFrame = 0;
    double roll = 0, loop = 0, rollCos = 1, loopCos = 1;
    double maxBank = 0;
    double rollStep = 0, rollHalfStep = 0, loopStep = 0, loopHalfStep = 0;

    double smokeAccumulator = 0;
    double hitPoints = 0, maxHitPoints = 0;
    double secondSmokeThreshold = -1, thirdSmokeThreshold = -1;
    double deathTime = 0, deathFraction = 0;
    double fallSpeed = 0, crashRollRate = 0;
    double collisionRadius = 0, collisionRadiusSquared = 0;
    double bodyRadius = 0, glowRadius = 0, shadowRadius = 0;
    uint32_t centreDeathExplosion = 1;
    uint32_t slotIndex = 0;

    double targetBearing = 0;
    double targetX = 0, targetY = 0;
    double centringTargetX = 0, centringTargetY = 0;
    double nextDecisionTime = 0, wanderTime = 0;
    uint32_t programmedLeg = 0, programmedLegCount = 0;
    double programmedTurns[8] = {};
    double edgeExitBearing = 0, edgeTurnAngle = 0, edgeTurnRate = 0, edgeTurnTime = 0, edgeTurnEnd = 0;

    uint32_t primaryWeaponsFiring = 0;
    uint32_t aimMode = 2;
    double lifeTime = 0;
    bool* carrierPresent = nullptr;
    double* carrierX = nullptr;
    double* carrierY = nullptr;
    double* carrierBearing = nullptr;
    double carrierAimXMin = 0, carrierAimXMax = 0, carrierAimYMin = 0, carrierAimYMax = 0;
    uint32_t carrierRunsEnabled = 0, carrierRunActive = 0;
    double runTime = 0;
    double carrierRunShare = 0, carrierRunFraction = 0;
    double carrierAimOffsetX = 0, carrierAimOffsetY = 0;
    // The bomb weapon's mean forward reach, taken when flying starts.
    double bombTolerance = 0;
    double smokeRate = 0;
    double awarenessDistance = 0, awarenessDistanceSquared = 0;
    double minSpeed = 0, maxSpeed = 0, maxTurnRate = 0, turnAcceleration = 0;
    uint32_t hasNickname = 0;

    uint32_t parachuteReady = 0;
    Parachute parachute;

    double harassTime = 0, harassOffsetX = 0, harassOffsetY = 0;
    uint32_t arrived = 1;
    double arrivalTime = 0, arrivalFade = 0;
    double jitterX = 0, jitterY = 0;

    // The pilot's messages.
    uint32_t messagesEnabled = 0;
    uint32_t sightingEnabled = 0, outOfViewEnabled = 0, tauntEnabled = 0, defeatEnabled = 0;
    uint32_t sightingArmed = 0, sightingPending = 0, outOfViewArmed = 0, defeatArmed = 0;
    double nextMessageTime = 0;
    uint32_t rearmAfterTaunts = 0, tauntCount = 0;

    // The escape.
    uint32_t escapes = 0;
    double escapeTime = 0, escapeFraction = 0;
    uint32_t escapeFlicker = 0;
    double escapeParticlesA = 0, escapeParticlesB = 0;

    // Hits on the pilot's parachute.
    uint32_t escapeUnitExplosionEnabled = 0, escapeUnitHitSoundEnabled = 0, escapeUnitCryEnabled = 0;
    double nextCryTime = 0;
    double parachuteRadius = 32.0;

    double Now() const;
    double FrameTime() const;
    void PlaySoundHere(uint32_t flag, uint32_t index, bool skipRepeatGuard) const;
    void SetLoopingImage();

private:
    void PlayerState(double* px, double* py, double* pb, double* pvx, double* pvy) const;
    double BearingToward(double tx, double ty) const;
    void ChooseManeuverAndTarget(double now);
    void HarassTarget(double now);
    void UpdateWeapons();
    void DeactivateWeapons();
    bool StartPilotMessage(uint32_t index);
    void EscapeStep(double dt, double now);
    void StartEscape(double hitX, double hitY);
    void BailOut();
    // The parachute's step, and its entry in the collision field while it is up.
    void UpdateParachute();
    void DeathExplosionStep(double now);
    void CrashStep(double dt, double now);
    void EmitDamageSmoke(double dt);
    void EmitAtSmokePoint(uint32_t particleIndex, uint32_t count, float px, float py);
};

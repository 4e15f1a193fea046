// What an enemy aircraft, helicopter and rogue are alike: the services the
// pool lends them, their place and flight, the decisions and steering
// toward a target, the carrier runs, the hit points and smoke, the radii,
// the arrival and the bomb weapon of their runs. Each kind derives from it
// (the aircraft and the helicopter through EnemyPushedCraft, which adds the
// knock-back push and the sector box) and keeps only what is its own: its
// record and images, its modes and maneuver numbers past the six steered
// ones below (the maneuvers several kinds share are numbered once, below),
// its attitude, its weapons at the player and its deaths.
//
// Units: positions in map units, speeds in map units per second; `bearing`
// and turn rates in radians (a bearing b moves x by sin b and y by cos b, so
// 0 is +y). Every time is the video timer's game clock; one world step is
// its frame time. The classes have no virtual member: a pool holds one kind
// only. Nothing here allocates.
#pragma once

#include <cstdint>

#include "EnemyAircraftServices.h"
#include "Weapon.h"

struct EffectPools;
struct RandomGenerator;
class DistortionList;
class ExplosionManager;
class ParticleList;
class PlayerAircraftList;
struct SoundEffectsFor;
class SpriteImage;
class TextRenderer;
class VideoTimer;
class WeaponManager;
struct WorldTables;

// Where a craft starts and what its carrier runs aim at: its place, bearing
// and height; the carrier's presence, place and heading, read live (null:
// no carrier), the value a carrier's launch gives the craft, and the aim
// rectangle about the carrier.
struct EnemyCraftStart
{
    double x = 0, y = 0, bearing = 0, altitude = 0;
    bool* carrierPresent = nullptr;
    double* carrierX = nullptr;
    double* carrierY = nullptr;
    double* carrierBearing = nullptr;
    double carrierValue = 0;
    double aimXMin = 0, aimXMax = 0, aimYMin = 0, aimYMax = 0;
};

// The numbers of the maneuvers every kind flies after its own: the
// programmed turns (the one or two turns take two numbers) and the carrier
// run, in this order from the kind's `First` on.
template <uint32_t First>
struct ProgrammedManeuvers
{
    enum ProgrammedManeuver : uint32_t
    {
        kManeuverTurns1to2 = First,
        kManeuverTurns3to4 = First + 2,
        kManeuverTurns5to6,
        kManeuverTurns7to8,
        kManeuverCarrierRun
    };
};

// The numbers of the maneuvers the enemy aircraft and the rogue share, in
// the one order both give them from the kind's `First` on: the rolls, the
// loop, the inverted and banked passes, then the programmed ones.
template <uint32_t First>
struct AcrobaticManeuvers : ProgrammedManeuvers<First + 7>
{
    enum AcrobaticManeuver : uint32_t
    {
        kManeuverRollNegative = First,
        kManeuverRollPositive,
        kManeuverLoop,
        kManeuverInvertedNegative,
        kManeuverInvertedPositive,
        kManeuverBankNegative,
        kManeuverBankPositive
    };
};

class EnemyCraft
{
public:
    // The steered maneuvers every kind numbers alike; each kind's own
    // maneuvers follow them.
    enum SteeredManeuver : uint32_t
    {
        kManeuverCruise = 0,
        kManeuverReentry = 1,
        kManeuverHuntBehind = 2,
        kManeuverHuntDirect = 3,
        kManeuverWander = 4,
        kManeuverFlee = 5
    };

    // The modes every kind numbers alike; each kind's own modes follow them.
    enum CommonMode : uint32_t
    {
        kModeInactive = 0,
        kModeFlying = 1,
        kModeExploding = 2,
        kModeSpiralCrash = 3
    };

    // The pool's protocol (LinkedObjectList).
    bool objectActive = false;

    // The game clock, and the length of its step.
    double Now() const;
    double FrameTime() const;
    // The level stage of the world's table (0 without one).
    int32_t LevelPhase() const;
    // The current player aircraft's position, bearing and velocity (0 without one).
    void PlayerState(double* px, double* py, double* pb, double* pvx, double* pvy) const;
    // The bearing from the craft to a point, in [0, 2 pi).
    double BearingToward(double tx, double ty) const;
    // A sound at the craft when the record's flag is not 0 and it names one.
    void PlaySoundHere(uint32_t flag, uint32_t index, bool skipRepeatGuard) const;
    // A new aim point around the carrier (EnemyCarrierRuns.h).
    void FindNewCarrierAimPoint();
    // Where the weapons fire from, and at the player when asked.
    EnemyWeaponAim WeaponAim(bool atPlayer) const;
    // Flight begins: a speed drawn from the record's range, level wings and
    // full hit points.
    void BeginFlight();
    // A craft beyond the map by more than its reach comes back onto the
    // limit, facing a random point of the centring rectangle, and returns.
    void BringBackIntoField();
    // A record's distortion preset at the craft (none for 0); a following
    // one moves with the craft while it is active.
    void StartDistortionHere(uint32_t preset, bool follow);
    // The roll rate of a spiral fall, in degrees per unit of height lost:
    // the roll reaches `limit` at the ground on the side the craft banks to
    // (a level one's side drawn at random); none when it does not `roll`.
    double SpiralRollRate(bool rolls, double limit);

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
    const SoundEffectsFor* soundEffects = nullptr;
    PlayerAircraftList* playerAircraftList = nullptr;
    DistortionList* distortionList = nullptr;
    const WorldTables* tables = nullptr;
    const EnemyFlightField* field = nullptr;

    uint32_t initialized = 0;
    uint32_t active = 0;
    uint32_t targetable = 0;
    uint32_t mode = 0;
    uint32_t maneuver = kManeuverCruise;
    uint32_t maneuverPhase = 0;
    double maneuverTime = 0;

    // The bomb launcher of carrier runs.
    Weapon bombWeapon;

    double x = 0, y = 0;
    double bearing = 0, bearingSin = 0, bearingCos = 1;
    double altitude = 0, startAltitude = 0;
    double speed = 0;
    double turnRate = 0;
    double brakeAngle = 0;

    uint32_t imageSet = 0;
    SpriteImage* currentImage = nullptr;
    uint32_t currentFrame = 0;
    // The bank in degrees, and its cosine.
    double roll = 0, rollCos = 1;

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

    uint32_t aimMode = 2;
    uint32_t carrierRunsEnabled = 0, carrierRunActive = 0;
    double runTime = 0, lifeTime = 0;
    double carrierRunShare = 0, carrierRunFraction = 0;
    double carrierAimOffsetX = 0, carrierAimOffsetY = 0;
    bool* carrierPresent = nullptr;
    double* carrierX = nullptr;
    double* carrierY = nullptr;
    double* carrierBearing = nullptr;
    double carrierAimXMin = 0, carrierAimXMax = 0, carrierAimYMin = 0, carrierAimYMax = 0;
    // The bomb weapon's mean forward reach, taken when flying starts.
    double bombTolerance = 0;
    double smokeRate = 0;
    double awarenessDistance = 0, awarenessDistanceSquared = 0;
    double minSpeed = 0, maxSpeed = 0, maxTurnRate = 0, turnAcceleration = 0;

    // The arrival: fading in for two seconds (the jitter is each kind's).
    uint32_t arrived = 1;
    double arrivalTime = 0, arrivalFade = 0;

protected:
    EnemyCraft() = default;

    // Takes the services from the lent table and effects; false when one the
    // craft cannot fly without is missing. Nothing is ready after it.
    bool BindWorld();
    // The start's place, height and carrier, and no target yet.
    void Place(const EnemyCraftStart& at);
    // The bomb launcher of carrier runs loaded where the craft is, and its reach.
    void LoadBombLauncher(uint32_t weaponID);
    // Any new mode starts in cruise, without turning.
    void EnterMode(uint32_t newMode);
    // The bearing's sine and cosine from the tables.
    void TakeBearing();
    // On the return: back inside the reentry rectangle the craft flies
    // `inside`; inside it on one axis only it turns toward the centring point.
    void SteerReentry(uint32_t inside);
    // Registered for this world step in the collision field once arrived.
    void RegisterInField(uint32_t kindBits) const;
    // Two seconds of fading in with a shrinking jitter, then arrived.
    void FadeIn(double now, double& jitterX, double& jitterY);
};

// The aircraft and the helicopter: craft that a hit pushes back, that keep
// the collision field's sector box, whose bombing share follows the level
// stage, and that are started from a record index.
class EnemyPushedCraft : public EnemyCraft
{
public:
    // Takes the services and loads both weapons at rest; false when one the
    // craft cannot fly without is missing.
    bool Initialize();
    void DeactivateWeapons();
    void InitiateExtraPush(double speed, double angle);
    // The push, the arrival and the bombing's timer at rest.
    void ResetPushAndArrival();
    // The return toward a random point of the centring rectangle.
    void BeginCenteringBearingMode();

    TextRenderer* textRenderer = nullptr;

    // The weapon fired at the player, and whether it is firing.
    Weapon primaryWeapon;
    uint32_t primaryWeaponFiring = 0;
    void StopFiring() { primaryWeaponFiring = 0; }

    int32_t levelPhaseSeen = 0;
    double nextBombTime = 0;
    double arrivalJitterX = 0, arrivalJitterY = 0;

    uint32_t pushActive = 0;
    double pushSpeed = 0, pushAngle = 0, pushCos = 0, pushSin = 0, pushDecay = 0;

    uint16_t cellMinX = 0, cellMinY = 0, cellMaxX = 0, cellMaxY = 0;
    uint32_t resourceIndex = 0;

protected:
    EnemyPushedCraft() = default;

    // The push's displacement over one step, the push slowed `reductions`
    // times first (ended once it stops).
    void PushStep(double dt, int reductions, double* px, double* py);
    // The collision field's sectors the craft's square covers.
    void UpdateCells();
};

// One snake boss: a pooled object started from an 'ESBS' record (of which it
// keeps a private copy, with the record's loaded sprites). A head steers over
// the play field; up to 25 body units and a tail are dragged behind it, each
// one link behind the part in front and, where the record says so, within a
// bend limit. Every part has its own hit points, collision circles and damage
// smoke; the head and tail carry turrets and tentacles, every unit turrets;
// launch bays on the head release enemy aircraft. Live destructible tentacles
// shield the body. Once its hit points are gone it dies in a sequence of
// explosions, sinks, and drops its goodies.
//
// Units: positions in map units, speeds in map units per second; bearings in
// radians with 0 along +y (a bearing b moves x by sin b and y by cos b). A
// point (x, y) in a part's own frame (x to its right, y forward) lies in the
// world at centre + (x cos b + y sin b, -x sin b + y cos b). Every time is the
// video timer's game clock; one world step is its frame time.
//
// The work is split over one file per job: start, services and activation
// (SnakeBoss.cpp), the body's layout, movement and the step
// (SnakeBossMotion.cpp), collisions, targets, damage and death
// (SnakeBossDamage.cpp), the turrets and tentacles it carries
// (SnakeBossMounts.cpp), its drawing (SnakeBossDrawing.cpp) and its pilot's
// messages (SnakeBossRadio.cpp); the members below are grouped the same way.
// Nothing here allocates: every part and turret is a member.
#pragma once

#include <cstdint>

#include "BaseSprite.h"
#include "EffectPools.h"
#include "EnemyAircraftServices.h"
#include "SnakeBossRecord.h"
#include "ViewTransform.h"
#include "Trigonometry.h"
#include "Tentacle.h"
#include "Turret.h"

struct RandomGenerator;
class Carrier;
class Collisions;
class DistortionList;
struct EffectPools;
class EnemyAircraftList;
class EnemyAircraftManager;
class ExplosionManager;
class GoodyList;
class HudItems;
class ParticleList;
class PlayerAircraftList;
class SoundEffects;
class SpriteImage;
class TextRenderer;
class VideoTimer;
struct WorldTables;

// One body unit.
struct SnakeBossUnit
{
    uint32_t alive = 0;
    double rearX = 0, rearY = 0;
    double bearing = 0;
    double bendLimit = 0; // radians
    double linkLength = 0;
    double centreX = 0, centreY = 0;
    float hitPoints = 0;
    Turret turrets[4];
    uint32_t turretActive[4] = {};
    uint32_t turretDestroyed[4] = {};
    double turretX[4] = {}, turretY[4] = {}, turretBearing[4] = {};
    uint32_t smoking = 0;
    uint32_t smokeParticle = SnakeBossLayout::kNone;
    double smokeX = 0, smokeY = 0; // in the unit's frame
};

// The turrets or tentacles one part carries, as the boss sees them.
struct SnakeBossMountSlots
{
    uint32_t active[4] = {};
    uint32_t destroyed[4] = {};
    double x[4] = {}, y[4] = {}, bearing[4] = {};
    float threshold[4] = {};
    uint32_t indestructible[4] = {}; // tentacles only
};

class SnakeBoss
{
public:
    enum SnakeBossState : uint32_t
    {
        kInactive = 0,
        kAlive = 1,
        kDamaged = 2,
        kDying = 3,
        kDestroyed = 4,
        kTestPose = 5
    };

    enum HeadingMode : uint32_t
    {
        kStraight = 0,
        kCentring = 1,
        kWander = 2,
        kChase = 3,
        kTrail = 4
    };

    // The parts a hit, a circle or a target can belong to.
    enum Part : uint32_t
    {
        kNoPart = 0,
        kHead = 1,
        kUnit = 2,
        kTail = 3
    };

    // What ramming the boss costs the player's ship at full contact (the ship
    // pass grades it). The record keeps no such value, so every kind rams alike.
    static constexpr float kContactDamage = 2.0f;

    SnakeBoss() = default;

    // The pool's protocol (LinkedObjectList).
    void ResetFields();
    bool objectActive = false;

    // Life cycle (SnakeBoss.cpp).
    bool Initialize();
    bool StartSnakeBoss(const SnakeBossPropertiesResource* record, const SnakeBossImages* images,
                        uint32_t resourceIndex, double x, double y, double heading);
    bool ReloadSnakeBossProperties(const SnakeBossPropertiesResource* record, const SnakeBossImages* images);
    void Activate();

    // Movement and the step (SnakeBossMotion.cpp).
    void Update();
    void BeginCenteringBearingMode();
    void ComputeMotionParameters();

    // Drawing (SnakeBossDrawing.cpp).
    void Draw(const ViewTransform& view);
    void DrawGlow(const ViewTransform&) {}
    void DrawShadow(const ViewTransform&) {}
    void DrawMounts(const ViewTransform& view, Part part, uint32_t unit, bool faded);

    // The pilot's radio messages (SnakeBossRadio.cpp).
    void InitializePilotInteraction();
    void UpdatePilotInteraction();

    // Collisions, targets, damage and death (SnakeBossDamage.cpp).
    uint32_t GetNumberCollisionCircles() const;
    double GetCollisionCircleX(uint32_t index) const;
    double GetCollisionCircleY(uint32_t index) const;
    bool GetCollisionCircleInformation(uint32_t index, double* x, double* y, double* radius) const;
    double GetHeadCollisionCircleX(uint32_t circle) const;
    double GetHeadCollisionCircleY(uint32_t circle) const;
    double GetUnitCollisionCircleX(uint32_t unit, uint32_t circle) const;
    double GetUnitCollisionCircleY(uint32_t unit, uint32_t circle) const;
    double GetTailCollisionCircleX(uint32_t circle) const;
    double GetTailCollisionCircleY(uint32_t circle) const;
    bool IsColliding(double x, double y, double* circleX, double* circleY, double* radiusSquared) const;
    bool IsShipColliding(double x, double y, double shipRadiusSquared, double* circleX, double* circleY,
                         double* radiusSquared, double* pushDirection) const;
    const double* GetXPointer(uint32_t target) const;
    const double* GetYPointer(uint32_t target) const;
    const uint32_t* GetIsActivePointer(uint32_t target) const;
    const uint32_t* GetIsAcquireablePointer(uint32_t target) const { return GetIsActivePointer(target); }
    double GetRadius(uint32_t target) const;
    double GetTargetX(uint32_t target) const;
    double GetTargetY(uint32_t target) const;
    bool IsTargetActive(uint32_t target) const;
    bool DamageSnakeBoss(double damage, double x, double y);
    void PreDestroy();
    void StartInitialDeathExplosion();
    void Destroy();
    void StartFinalDeathExplosion();
    void StartImpactExplosion(double x, double y);
    void StartImpactExplosion();
    void Damage();
    void TestCollision(uint32_t circle);

    // Turrets and tentacles (SnakeBossMounts.cpp).
    void StartMounts(bool firstStart);
    void UpdateMounts();
    void ParkMountsForTestPose();
    void DestroyTurret(Part part, uint32_t unit, uint32_t slot);
    void DestroyTentacle(bool tail, uint32_t slot);
    // A tentacle slot's tip and alive word for the target interface; null
    // when there is no such tentacle.
    const double* TentacleTipX(bool tail, uint32_t slot) const;
    const double* TentacleTipY(bool tail, uint32_t slot) const;
    const uint32_t* TentacleAliveWord(bool tail, uint32_t slot) const;
    double TentacleTipRadius(bool tail, uint32_t slot) const;
    // Writes the collision identifiers of the eight tentacles (0x3000 | pool slot << 4 | tentacle:
    // 0 to 3 on the head, 4 to 7 on the tail).
    void SetTentacleIdentifiers(uint16_t slot);
    uint16_t tentacleIdentifiers[8] = {};
    // The tentacle of a collision identifier's low four bits; null past 7.
    Tentacle* TentacleOfNumber(uint32_t number);

    // Bound services.
    // The world's clock, taken from the effects' table the pool lends (none:
    // not made ready).
    const VideoTimer* videoTimer = nullptr;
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
    Collisions* collisions = nullptr;
    PlayerAircraftList* playerAircraftList = nullptr;
    EnemyAircraftManager* enemyAircraftManager = nullptr;
    EnemyAircraftList* enemyAircraftList = nullptr;
    TextRenderer* textRenderer = nullptr;
    GoodyList* goodyList = nullptr;
    Carrier* carrier = nullptr;
    HudItems* hudItems = nullptr;
    DistortionList* distortionList = nullptr;
    // The world's read-only table, lent by the pool (none: values as stored).
    const WorldTables* tables = nullptr;

    uint32_t initialized = 0;
    uint32_t active = 0;
    uint32_t state = kInactive;

    SnakeBossPropertiesResource properties{};
    SnakeBossImages images{};

    // The three sprites: one unit sprite serves every unit.
    uint32_t headSpriteReady = 0, tailSpriteReady = 0, unitSpriteReady = 0;
    BaseSprite headSprite, tailSprite, unitSprite;

    // The turrets and tentacles (SnakeBossMounts.cpp).
    Turret headTurrets[4], tailTurrets[4];
    Tentacle headTentacles[4], tailTentacles[4];
    SnakeBossMountSlots headTurretSlots, tailTurretSlots, headTentacleSlots, tailTentacleSlots;
    float unitTurretThreshold[4] = {};
    // Awake groups and the tentacles' shield over the body.
    uint32_t headTurretsAwake = 0, tailTurretsAwake = 0, headTentaclesAwake = 0, tailTentaclesAwake = 0;
    uint32_t unitTurretsAwake[SnakeBossLayout::kMaxUnits] = {};
    uint32_t tentacleShield = 1;

    // The body: the units behind the head.
    SnakeBossUnit units[SnakeBossLayout::kMaxUnits];
    // The head: the front point moves and steers.
    double frontX = 0, frontY = 0;
    uint32_t headingMode = kStraight;
    double headRearX = 0, headRearY = 0;
    double headBearing = 0;
    double headImageLength = 0, headLinkLength = 0, headFrontToCentre = 0, headRearToCentre = 0;
    double headCentreX = 0, headCentreY = 0;
    double unitImageLength = 0, unitLinkLength = 0, unitFrontToCentre = 0, unitRearToCentre = 0;
    double tailRearX = 0, tailRearY = 0;
    double tailBearing = 0;
    double tailImageLength = 0, tailLinkLength = 0, tailFrontToCentre = 0, tailRearToCentre = 0;
    double tailCentreX = 0, tailCentreY = 0;

    // Motion.
    double heading = 0, headingSin = 0, headingCos = 1;
    double height = 0, startHeight = 0;
    double speed = 0;
    double turnRate = 0, desiredTurnRate = 0;
    double turnRampTime = 0, turnRampAngle = 0;
    double smokeAccumulator = 0;
    double nextHeadingModeTime = 0;
    double awarenessDistance = 0, awarenessDistanceSquared = 0;
    double wanderTurnRateMin = 0, maxTurnRate = 0, turnAcceleration = 0;
    // The trail emitters.
    uint32_t trailOn[SnakeBossLayout::kTrailEmitters] = {};
    double trailAccumulator[SnakeBossLayout::kTrailEmitters] = {};

    // Hit points.
    float hitPoints = 0, maxHitPoints = 0;
    float damageThresholds[4] = {-1, -1, -1, -1};
    uint16_t partCount = 0;
    float hitPointsPerPart = 0;
    float headHitPoints = 0, tailHitPoints = 0;
    uint32_t headAlive = 0, tailAlive = 0;
    uint32_t spreadDamage = 0;
    double pulsePhase = 0;

    // The targets offered to homing weapons.
    uint16_t targetCount = 0, firstUnitTarget = 1, tailTarget = 0, firstHeadTentacleTarget = 0,
             firstTailTentacleTarget = 0;

    // The bounding circle and the parts' collision extents.
    double boundsMinX = 0, boundsMaxX = 0, boundsMinY = 0, boundsMaxY = 0;
    double boundingCentreX = 0, boundingCentreY = 0;
    double headExtent = 0, unitExtent = 0, tailExtent = 0;
    double headExtentSquared = 0, unitExtentSquared = 0, tailExtentSquared = 0;
    double boundingRadius = 0, boundingRadiusSquared = 0;
    uint32_t headNoExplosionPoint = 1, unitNoExplosionPoint = 1, tailNoExplosionPoint = 1;

    uint16_t poolIndex = 0;

    // Written by the game loop every step before the pool updates.
    float playerX = 0, playerY = 0, playerVelocityX = 0, playerVelocityY = 0;
    double targetX = 0, targetY = 0, targetHeading = 0;

    // Damage smoke.
    uint16_t smokeCount = 0;
    uint32_t smokeParticles[4] = {};
    double smokeRate = 0;
    uint32_t headSmoking = 0, tailSmoking = 0;
    uint32_t headSmokeParticle = SnakeBossLayout::kNone, tailSmokeParticle = SnakeBossLayout::kNone;
    double headSmokeX = 0, headSmokeY = 0, tailSmokeX = 0, tailSmokeY = 0;

    // Launch bays on the head.
    double launchTime[4] = {}, warningStart[4] = {};
    SpriteImage* warningImage[4] = {};
    double bayX[4] = {}, bayY[4] = {}, bayBearing[4] = {};
    float bayAlpha[4] = {1, 1, 1, 1};
    double warningDuration = 0;

    // Arrival.
    uint32_t arrived = 1;
    float arrivalStartTime = 0, fadeFactor = 0, shakeX = 0, shakeY = 0;
    // The arrival a starter asks for: faded in and shaking from `now` on.
    void BeginArrival(double now)
    {
        arrived = 0;
        arrivalStartTime = static_cast<float>(now);
        fadeFactor = 1.0f;
        shakeX = shakeY = 0.0f;
    }

    // The pilot's radio messages.
    uint32_t messagesOn = 0;
    uint32_t enterEnabled = 0, leaveEnabled = 0, tauntEnabled = 0, deathEnabled = 0;
    uint32_t enterArmed = 0, leaveArmed = 0, deathArmed = 0;
    uint32_t firstMessagePending = 0, alternating = 0, tauntCount = 0;
    double nextMessageTime = 0;

    // Dying.
    double dyingStart = 0, dyingEnd = 0, dyingProgress = 0, nextExplosionTime = 0;

    uint32_t hasName = 0;
    char displayName[256] = {};

    uint32_t resourceIndex = 0;
    uint32_t pilotInteraction = 0;

    Trigonometry trigonometry;

private:
    // Services and helpers every job uses (SnakeBoss.cpp).
    double Now() const;
    double FrameTime() const;
    double Uniform(double low, double high) const;
    // A point of a part's frame in the world.
    static void ToWorld(double centreX, double centreY, double bearing, double x, double y, double* outX, double* outY);
    bool OverCarrier(double x, double y) const;
    void PlaySoundAt(const SnakeBossReference& sound, double x, double y) const;
    void PlaySoundNow(const SnakeBossReference& sound) const;
    void Explode(const SnakeBossReference& explosion, SpriteImage* image, double x, double y, double bearing,
                 double velocityX, double velocityY) const;

    // Movement and the step.
    void LayOutBody();
    void FollowHead();
    void ComputeBounds();
    void Steer(double now);
    void Move(double dt);
    void EmitSmoke(double dt);
    void RunLaunchBays(double now);
    void RunArrival(double now);
    void RunDying(double now);
    void RunTrails(double dt);
    void UpdateTestPose();

    // Drawing.
    void DrawPart(const ViewTransform& view, BaseSprite& sprite, double x, double y, double bearing,
                  float partHitPoints, uint32_t pulseIndex);
    // The three sprites animate (not while frozen); the head and tail sprites take their parts' places.
    void AnimateSprites();
    void PlaceEndSprites();

    // The pilot's radio messages.
    void SayMessage(const SnakeBossReference& message, double now);

    // Collisions, damage and death.
    // Part damage (nearest-circle search and the part's own bookkeeping).
    void DamageHead(double damage, double x, double y);
    void DamageUnit(uint32_t unit, double damage, double x, double y);
    void DamageTail(double damage, double x, double y);
    void StartSmoke(uint32_t* smoking, uint32_t* particle, double* smokeX, double* smokeY, double centreX,
                    double centreY, double bearing, double x, double y);
    // A circle of a part in the world: false when it does not exist or is off.
    bool HeadCircle(uint32_t circle, double* x, double* y) const;
    bool UnitCircle(uint32_t unit, uint32_t circle, double* x, double* y) const;
    bool TailCircle(uint32_t circle, double* x, double* y) const;
    void ExplodeAtRandomCircle(const SnakeBossReference& explosion, SpriteImage* image, Part part, uint32_t unit);
};

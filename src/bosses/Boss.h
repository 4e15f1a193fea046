// The air boss: a large flying enemy played from a 'BOSS' record. A body
// sprite with up to sixteen overlays, up to sixteen turrets that wake when the
// player comes near, collision circles, damage spots that smoke where it was
// hit, particle emitters and a pilot who talks over the HUD. It flies in five
// heading modes (BossFlight.cpp); three parts with their own state, composed
// as members, carry its turret mounts (BossTurretMounts), its damage, spots
// and death (BossDamage) and its pilot's radio (BossRadio). When its hit
// points run out it goes through a dying sequence, explodes, drops goodies
// and may split into further air bosses and enemy aircraft (the game's damage
// rule starts those).
//
// Units: positions in map units, headings in radians (0 along +y, the
// direction of flight is (sin h, cos h)), times in game clock seconds. An
// offset (x, y) in the boss frame lies x to the right of the heading and y
// along it.
//
// Bosses live in the pool BossList; a start copies one record and allocates
// nothing.
#pragma once

#include <cstdint>

#include "BaseSprite.h"
#include "BossDamage.h"
#include "BossPropertiesResource.h"
#include "BossRadio.h"
#include "BossTurretMounts.h"
#include "EffectPools.h"
#include "Turret.h"

struct RandomGenerator;
class BossList;
class Collisions;
class DistortionList;
struct EffectPools;
class ExplosionManager;
class GoodyList;
class HudItems;
class ParticleList;
class PlayerAircraftList;
struct SoundEffectsFor;
class TurretManager;
class VideoTimer;
struct WorldTables;

class Boss
{
public:
    enum State : uint32_t
    {
        kInactive = 0,
        kAlive = 1,
        kHit = 2,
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
    static constexpr uint32_t kNone = BossLayout::kNone;
    static constexpr uint32_t kMaximumSpots = BossDamage::kMaximumSpots;
    static constexpr uint32_t kTurretSlots = BossLayout::kTurrets;

    Boss() = default;

    // The pool's reset of a slot: every field back to its constructed value.
    void ResetFields() { *this = Boss(); }
    bool objectActive = false;

    // Binds the services; false (silently) at the first that is missing.
    bool Initialize();
    // Starts the boss of `record` (the record at `index` of the manager) at
    // (x, y) with `heading`; `parentGeneration` is -1 for a boss without a
    // parent. False when the generation is too deep.
    bool StartBoss(const BossPropertiesResource* record, const BossImages* images, uint32_t index, double x,
                   double y, double heading, int32_t parentGeneration);
    bool ReloadBossProperties(const BossPropertiesResource* record, const BossImages* images);
    void Update();
    void Draw(const ViewTransform& view);
    void DrawGlow(const ViewTransform&) {}
    void DrawShadow(const ViewTransform&) {}
    // A hit of `amount` at (atX, atY); true when it killed the boss.
    bool DamageBoss(double amount, double atX, double atY) { return damage.DamageBoss(*this, amount, atX, atY); }
    bool IsColliding(double x, double y) const;
    bool IsShipColliding(double x, double y, double extra) const;
    bool GetCollisionCircleInformation(uint32_t circle, double* x, double* y, double* radius) const;
    double GetCollisionCircleX(uint32_t circle) const;
    double GetCollisionCircleY(uint32_t circle) const;
    void PreDestroy() { damage.PreDestroy(*this); }
    void Destroy() { damage.Destroy(*this); }
    void StartFinalDeathExplosion() { damage.StartFinalDeathExplosion(*this); }

    // Parts of the object no game path calls (the editor's test bench).
    void Activate();
    void Damage() { damage.Damage(*this); }
    void TestCollision();
    void StartInitialDeathExplosion() { damage.StartInitialDeathExplosion(*this); }
    void StartImpactExplosion(double atX, double atY) { damage.StartImpactExplosion(*this, atX, atY); }
    void StartImpactExplosion() { damage.StartImpactExplosion(*this); }
    void ComputeMotionParameters();
    void InitializePilotInteraction() { radio.InitializePilotInteraction(*this); }

    // Flight (BossFlight.cpp).
    void BeginCenteringBearingMode();
    void Fly();
    void DrawHeadingMode();
    // Radio, in its part.
    void UpdatePilotInteraction() { radio.UpdatePilotInteraction(*this); }

    // The arrival a starter asks for: faded in and shaking over 4 s from
    // `now`, out of the collision grid until it is over.
    void BeginArrival(double now)
    {
        arrived = 0;
        shakeX = shakeY = 0;
        arrivalFactor = 1;
        arrivalStart = static_cast<float>(now);
    }
    // Live and hittable: the collision passes' and damage rules' test.
    bool CanBeHit() const { return objectActive && (state == kAlive || state == kHit); }
    // The release point of an offset in the boss frame.
    void FramePoint(double offsetX, double offsetY, double* outX, double* outY) const;

    // The world's read-only table the pool lends (none: values as stored).
    const WorldTables* tables = nullptr;
    // The world's clock, taken from the effects' table the pool lends (none:
    // not made ready).
    const VideoTimer* videoTimer = nullptr;
    TurretManager* turretManager = nullptr;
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
    Collisions* collisions = nullptr;
    PlayerAircraftList* playerAircraftList = nullptr;
    GoodyList* goodyList = nullptr;
    HudItems* hudItems = nullptr;
    DistortionList* distortionList = nullptr;
    // The pool the boss's pieces start in when it splits: the pool that made
    // it ready (its Initialize lends itself); none: it splits into nothing.
    BossList* splitPool = nullptr;

    int32_t initialized = 0;
    bool alive = false; // the live flag; a distortion follows it
    uint32_t state = kInactive;
    BossPropertiesResource properties{};
    BossImages images;

    int32_t baseReady = 0;
    BaseSprite base;
    int32_t overlayReady[BossLayout::kOverlays] = {};
    BaseSprite overlay[BossLayout::kOverlays];

    // Flight.
    double x = 0, y = 0;
    float heading = 0, headingSin = 0, headingCos = 1;
    uint32_t headingMode = kStraight;
    double nextHeadingModeTime = 0;
    float targetHeading = 0;
    double returnX = 0, returnY = 0;
    float speed = 0;
    float velocityX = 0, velocityY = 0;
    float turnRate = 0, wantedTurnRate = 0;
    float brakingWindow = 0;
    float altitude = 0, startAltitude = 0;
    float hitPoints = 0, maximumHitPoints = 0;
    float damageThreshold[4] = {-1, -1, -1, -1};
    float boundingRadius = 0, boundingRadiusSquared = 0;
    int32_t explodeAtCentre = 1;
    uint32_t slotNumber = 0;

    // Where the turret mounts aim.
    double goalX = 0, goalY = 0;
    float targetVelocity[2] = {0, 0};
    float awarenessDistance = 0, awarenessDistanceSquared = 0;

    int32_t generation = 0;

    // The split, drawn at start; the game's damage rule releases it.
    struct SplitSlot
    {
        int32_t active = 0;
        uint32_t index = kNone;
        float offsetX = 0, offsetY = 0;
        float headingOffset = 0; // degrees
    };
    int32_t splitFlag = 0;
    SplitSlot bossSplit[BossLayout::kSplits];
    SplitSlot aircraftSplit[BossLayout::kSplits];

    int32_t ambientOn = 0;
    double nextAmbientTime = 0;

    float turnRateMinimum = 0, turnRateMaximum = 0, turnAcceleration = 0;

    // Arrival.
    int32_t arrived = 1;
    float arrivalStart = 0;
    float arrivalFactor = 0;
    float shakeX = 0, shakeY = 0;

    int32_t pilotNamed = 0;
    char pilotName[256] = {};

    int32_t emitterOn[BossLayout::kEmitters] = {};
    float emitterCarry[BossLayout::kEmitters] = {};

    uint32_t recordIndex = kNone;

    // What a homing missile locked on the boss watches: the boss is there,
    // and it can be hit (arrived, alive or hit). Kept by every update.
    uint32_t present = 0, targetable = 0;

    // The parts with their own state; every call hands them this boss.
    BossTurretMounts mounts;
    BossDamage damage;
    BossRadio radio;

    // What the parts share of the boss.
    double Now() const;
    double FrameTime() const;
    void Explode(uint32_t explosion, double atX, double atY);
    void PlaySound(uint32_t sound);
    void StartDistortionAt(uint32_t preset, bool follow);

private:
    void PlaceParts();
    void UpdateArrival(double now);
    void UpdateEmitters(double dt);
    void DrawSprite(const ViewTransform& view, BaseSprite& sprite);
    void BuildPilotName();
};

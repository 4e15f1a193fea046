// A ground boss: a hull that moves over the map along one of seven patterns,
// a top mounted on it that turns on its own, up to eight turrets and eight
// tentacles on either part, detail sprites, collision circles, launch bays
// that send out enemy aircraft, flak bursts near the player, a sweeping
// searchlight, damage smoke and trail emitters, its pilot's radio messages,
// a dying phase, and on destruction wrecks, goodies, released bosses and
// optionally the theft of the player's aircraft.
//
// The objects live in GroundBossList; each copies its record whole when it
// starts and reads every value from that copy. The boss holds the state its
// parts share (record, sprites, position, headings, hit points, mounts) and
// composes four parts with their own state: GroundBossMotion (the hull's
// pattern and the top's turning), GroundBossWeapons (smoke, launch bays,
// flak, searchlight), GroundBossRadio (its pilot's messages) and
// GroundBossDestruction (damage, explosions, dying, destruction).
// GroundBoss.cpp holds the start, collision queries and drawing;
// GroundBossBehaviour.cpp the per-step update that steps the parts.
#pragma once

#include <cstdint>

#include "BaseSprite.h"
#include "EffectPools.h"
#include "GroundBossDestruction.h"
#include "GroundBossMotion.h"
#include "GroundBossMounts.h"
#include "GroundBossPropertiesResource.h"
#include "GroundBossRadio.h"
#include "GroundBossWeapons.h"

struct RandomGenerator;
class BossList;
class Carrier;
class Collisions;
class SnakeBossList;
class DistortionList;
struct EffectPools;
class EnemyAircraftList;
class EnemyAircraftManager;
class ExplosionManager;
class GoodyList;
class HudItems;
class ParticleList;
class PlayerAircraftList;
struct SoundEffectsFor;
class VideoTimer;
struct WorldTables;

// What a destroyed ground boss hands to families and counters that are not
// its own: the pools the bosses it releases start in (each gets its arrival)
// and, for a boss that counts toward the level's goal, the game's
// destruction count and the kill statistics. An empty entry does nothing.
struct GroundBossReleases
{
    // The air bosses' pool, lent once by the world; none: none is released.
    BossList* airBosses = nullptr;
    // The snake bosses' pool, the same way.
    SnakeBossList* snakeBosses = nullptr;
    // Handed `countContext`, the counters' owner, and the boss's credit.
    void (*countDestruction)(void* countContext, uint32_t credit) = nullptr;
    void* countContext = nullptr;
};

class GroundBoss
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
    static constexpr uint32_t kNone = GroundBossLayout::kNone;
    static constexpr uint32_t kCollisionKind = 0x0400;
    static constexpr uint16_t kFlakKind = 0x0200;
    static constexpr uint32_t kTentacleIdentifierBase = 0x2000;

    GroundBoss() = default;

    // The pool's reset of a slot: every field back to its constructed value.
    void ResetFields() { *this = GroundBoss(); }
    bool objectActive = false; // in use

    // Binds the services; false (silently) at the first that is missing.
    bool Initialize();
    bool StartGroundBoss(const GroundBossPropertiesResource* record, const GroundBossImages* images, uint32_t index,
                         double x, double y, double heading, double pathSize, double pathDirection);
    bool ReloadGroundBossProperties(const GroundBossPropertiesResource* record, const GroundBossImages* images);
    void Activate();
    void ComputeMotionParameters() { motion.ComputeMotionParameters(*this); }
    // A hit of `damage` at (hitX, hitY); true when it destroyed the boss.
    bool DamageGroundBoss(double damage, double hitX, double hitY)
    {
        return destruction.DamageGroundBoss(*this, damage, hitX, hitY);
    }
    void Damage() { destruction.Damage(*this); }
    void PreDestroy() { destruction.PreDestroy(*this); }
    void Destroy() { destruction.Destroy(*this); }
    void StartInitialDeathExplosion() { destruction.StartInitialDeathExplosion(*this); }
    void StartFinalDeathExplosion() { destruction.StartFinalDeathExplosion(*this); }
    void StartImpactExplosion() { destruction.StartImpactExplosion(*this); }
    void StartImpactExplosion(double atX, double atY) { destruction.StartImpactExplosion(*this, atX, atY); }
    bool IsColliding(double atX, double atY, double extra) const;
    bool GetCollisionCircleInformation(uint32_t k, double* outX, double* outY, double* outRadius) const;
    double GetCollisionCircleX(uint32_t k) const;
    double GetCollisionCircleY(uint32_t k) const;
    void Draw(const ViewTransform& view);
    void DrawGlow(const ViewTransform& view);
    void DrawShadow(const ViewTransform&) {}
    void TestCollision() { state = kTestPose; }
    void Update();
    void UpdatePilotInteraction() { radio.UpdatePilotInteraction(*this); }
    void InitializePilotInteraction() { radio.InitializePilotInteraction(*this); }

    // Alive, hit or dying: what the level script waits on.
    bool Fighting() const { return objectActive && state >= kAlive && state <= kDying; }
    // Alive or hit: what shots, bombs and the radar take.
    bool Hittable() const { return objectActive && (state == kAlive || state == kHit); }

    // Handed down by the pool (the start-up fills the pool's copies).
    const WorldTables* tables = nullptr;
    const GroundBossReleases* releases = nullptr;
    // The world's carrier, lent by the pool before Initialize: its safe zone
    // and the deck its launches know of. None: no zone, no deck.
    Carrier* carrier = nullptr;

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
    const SoundEffectsFor* soundEffects = nullptr;
    Collisions* collisions = nullptr;
    PlayerAircraftList* playerAircraftList = nullptr;
    EnemyAircraftManager* enemyAircraftManager = nullptr;
    EnemyAircraftList* enemyAircraftList = nullptr;
    GoodyList* goodyList = nullptr;
    HudItems* hudItems = nullptr;
    DistortionList* distortionList = nullptr;

    int32_t initialized = 0;
    bool alive = false; // states 1 to 3; the start distortion follows it
    uint32_t state = kInactive;
    // Set while a player's missile may lock on the boss: alive or hit and
    // arrived. Every update works it out; the dying sequence clears it.
    uint32_t targetable = 0;

    GroundBossPropertiesResource properties{};
    GroundBossImages images;

    uint32_t hullReady = 0, topReady = 0, hullWreckReady = 0, topWreckReady = 0;
    BaseSprite hull, top, hullWreck, topWreck;
    uint32_t detailReady[GroundBossLayout::kDetails] = {};
    BaseSprite detail[GroundBossLayout::kDetails];

    GroundBossMounts mounts;

    // Position and headings; the motion part moves them.
    double x = 0, y = 0;
    double startX = 0, startY = 0;
    double topX = 0, topY = 0;
    double hullHeading = 0, hullSin = 0, hullCos = 1;
    double topHeading = 0, topSin = 0, topCos = 1;
    double hullHeight = 0, explosionHeight = 0;
    double speed = 0, velocityX = 0, velocityY = 0;

    // Damage.
    double hitPoints = 0, maximumHitPoints = 0;
    double smokeThreshold[GroundBossLayout::kStages] = {-1, -1, -1, -1};
    double boundingRadius = 0, boundingRadiusSquared = 0;
    double visualRadius = 0, visualRadiusWithHeight = 0;
    uint32_t explodeAtCentre = 1;
    uint32_t slotNumber = 0;

    double targetX = 0, targetY = 0, targetVelocityX = 0, targetVelocityY = 0;

    // The launch bays' record, named from the boss as well.
    using Bay = GroundBossWeapons::Bay;

    // Mounts.
    struct Mount
    {
        uint32_t present = 0;
        double x = 0, y = 0, angle = 0;
        double lossThreshold = 0;
        uint32_t destroyed = 0;
    };
    Mount turret[GroundBossMounts::kSlots];
    Mount tentacle[GroundBossMounts::kSlots];
    uint32_t tentacleDoesNotShield[GroundBossMounts::kSlots] = {};
    uint32_t turretsAwake = 0, tentaclesAwake = 0;
    uint32_t shielded = 1;

    double awarenessDistance = 0, awarenessSquared = 0;

    // Arrival.
    uint32_t arrived = 1;
    double arrivalStart = 0, arrivalFactor = 0, shakeX = 0, shakeY = 0;

    uint32_t hasName = 0;
    char name[256] = {};

    uint32_t trailActive[GroundBossLayout::kTrails] = {};
    float trailAccumulator[GroundBossLayout::kTrails] = {};

    uint32_t propertiesIndex = 0;

    // The parts, each with its own state; every call hands them this boss.
    GroundBossMotion motion;
    GroundBossWeapons weapons;
    GroundBossRadio radio;
    GroundBossDestruction destruction;

    // What the parts share of the boss.
    double Now() const;
    double FrameTime() const;
    bool InCarrierSafeZone() const;
    // A point given as an offset on a part with centre (cx, cy) and the part's sine and cosine.
    static void Place(double cx, double cy, double sinH, double cosH, double offsetX, double offsetY, double* outX,
                      double* outY);
    void PlaceParts(double offsetX, double offsetY);
    void PlayAt(uint32_t flag, uint32_t sound, double atX, double atY) const;
    void Explode(uint32_t explosionIndex, double atX, double atY) const;

private:
    void StartMountsAtReload();
    void SetLossThresholds();
    void TurretStep(double distanceSquared, bool safe);
    void TentacleStep(double distanceSquared, bool safe);
    void ArrivalStep(double now);
    void TrailStep(double dt);
    void TestPoseStep();
    void DrawParts(const ViewTransform& view, bool fading);
    void DrawCaptureBeam(const ViewTransform& view);
};

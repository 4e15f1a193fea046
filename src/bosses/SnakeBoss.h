// One snake boss: a pooled object started from an 'ESBS' record (of which it
// keeps a private copy, with the record's loaded sprites). A head steers over
// the play field; up to 25 body units and a tail are dragged behind it. Every
// part has its own hit points, collision circles and damage smoke; the head
// and tail carry turrets and tentacles, every unit turrets; launch bays on the
// head release enemy aircraft. Live destructible tentacles shield the body.
// Once its hit points are gone it dies in a sequence of explosions, sinks,
// and drops its goodies.
//
// The boss holds what every part of it reads (its services, its state, the
// record, its height, the player's place, its total hit points, its arrival)
// and runs its life cycle and step; each job is a member with its own state,
// handed the boss where it needs the shared part:
//   body      the chain's layout, dragging, bounds and circles (SnakeBossBody)
//   motion    heading, turning and the heading modes (SnakeBossMotion)
//   damage    part hit points, hits, smoke and death (SnakeBossDamage)
//   armament  turrets and tentacles (SnakeBossArmament)
//   drawing   the sprites and the drawing (SnakeBossDrawing)
//   bays      the launch bays (SnakeBossLaunchBays)
//   radio     the pilot's messages (SnakeBossRadio)
// The boss itself answers the collision and target queries and emits the
// trails. Nothing here allocates: every part and turret is a member.
//
// Units: positions in map units, speeds in map units per second; bearings in
// radians with 0 along +y. Every time is the video timer's game clock; one
// world step is its frame time.
#pragma once

#include <cstdint>

#include "EffectPools.h"
#include "EnemyAircraftServices.h"
#include "SnakeBossArmament.h"
#include "SnakeBossBody.h"
#include "SnakeBossDamage.h"
#include "SnakeBossDrawing.h"
#include "SnakeBossLaunchBays.h"
#include "SnakeBossMotion.h"
#include "SnakeBossRadio.h"
#include "SnakeBossRecord.h"
#include "Trigonometry.h"
#include "ViewTransform.h"

struct RandomGenerator;
class Carrier;
class Collisions;
class DistortionList;
class EnemyAircraftList;
class EnemyAircraftManager;
class ExplosionManager;
class GoodyList;
class HudItems;
class ParticleList;
class PlayerAircraftList;
struct SoundEffectsFor;
class SpriteImage;
class TextRenderer;
class VideoTimer;
struct WorldTables;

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

    // What ramming the boss costs the player's ship at full contact (the ship
    // pass grades it). The record keeps no such value, so every kind rams alike.
    static constexpr float kContactDamage = 2.0f;

    SnakeBoss() = default;

    // The pool's protocol (LinkedObjectList).
    void ResetFields();
    bool objectActive = false;

    // Life cycle.
    bool Initialize();
    bool StartSnakeBoss(const SnakeBossPropertiesResource* record, const SnakeBossImages* images,
                        uint32_t resourceIndex, double x, double y, double heading);
    bool ReloadSnakeBossProperties(const SnakeBossPropertiesResource* record, const SnakeBossImages* images);
    void Activate();
    void Update();

    // The parts' jobs under the boss's own name.
    void InitializePilotInteraction() { radio.InitializePilotInteraction(properties); }
    void UpdatePilotInteraction() { radio.UpdatePilotInteraction(*this); }
    void ComputeMotionParameters() { motion.ComputeMotionParameters(*this); }
    void BeginCenteringBearingMode() { motion.BeginCenteringBearingMode(*this); }

    void Draw(const ViewTransform& view) { drawing.Draw(*this, view); }
    void DrawGlow(const ViewTransform&) {}
    void DrawShadow(const ViewTransform&) {}

    // Collisions and targets.
    uint32_t GetNumberCollisionCircles() const { return SnakeBossBody::CircleTotal(properties); }
    double GetCollisionCircleX(uint32_t index) const;
    double GetCollisionCircleY(uint32_t index) const;
    bool GetCollisionCircleInformation(uint32_t index, double* x, double* y, double* radius) const
    {
        return body.CircleInformation(properties, index, x, y, radius);
    }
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
    // Poses the boss at the origin with circle `circle` (head 0-7, first unit
    // 8-11, tail 12-15) moved onto it.
    void TestCollision(uint32_t circle);

    // Damage and death.
    bool DamageSnakeBoss(double damage, double x, double y);
    void Damage();
    void PreDestroy() { damage.PreDestroy(*this); }
    void Destroy() { damage.Destroy(*this); }
    void StartInitialDeathExplosion() { damage.StartInitialDeathExplosion(*this); }
    void StartFinalDeathExplosion() { damage.StartFinalDeathExplosion(*this); }
    void StartImpactExplosion(double x, double y) { damage.StartImpactExplosion(*this, x, y); }
    void StartImpactExplosion() { damage.StartImpactExplosion(*this, body.frontX, body.frontY); }

    // The tentacles' collision identifiers (SnakeBossArmament).
    void SetTentacleIdentifiers(uint16_t slot) { armament.SetTentacleIdentifiers(slot); }
    Tentacle* TentacleOfNumber(uint32_t number) { return armament.TentacleOfNumber(number); }

    // Services and helpers every part uses.
    double Now() const;
    double FrameTime() const;
    double Uniform(double low, double high) const;
    bool OverCarrier(double x, double y) const;
    void PlaySoundAt(const SnakeBossReference& sound, double x, double y) const;
    void PlaySoundNow(const SnakeBossReference& sound) const;
    void Explode(const SnakeBossReference& explosion, SpriteImage* image, double x, double y, double bearing,
                 double velocityX, double velocityY) const;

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
    const SoundEffectsFor* soundEffects = nullptr;
    // The world's collision field, lent by the pool before Initialize; every
    // pool is lent one.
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

    // The parts.
    SnakeBossBody body;
    SnakeBossMotion motion;
    SnakeBossDamage damage;
    SnakeBossArmament armament;
    SnakeBossDrawing drawing;
    SnakeBossLaunchBays bays;
    SnakeBossRadio radio;

    double height = 0, startHeight = 0;
    // The boss's total and full hit points.
    float hitPoints = 0, maxHitPoints = 0;

    // The targets offered to homing weapons: 0 the head, 1 to unitCount the
    // units, then the tail, the four head tentacles and the four tail tentacles.
    uint16_t targetCount = 0, firstUnitTarget = 1, tailTarget = 0, firstHeadTentacleTarget = 0,
             firstTailTentacleTarget = 0;

    uint16_t poolIndex = 0;

    // Written by the game loop every step before the pool updates.
    float playerX = 0, playerY = 0, playerVelocityX = 0, playerVelocityY = 0;

    // The trail emitters.
    uint32_t trailOn[SnakeBossLayout::kTrailEmitters] = {};
    double trailAccumulator[SnakeBossLayout::kTrailEmitters] = {};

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

    uint32_t hasName = 0;
    char displayName[256] = {};

    uint32_t resourceIndex = 0;
    uint32_t pilotInteraction = 0;

    Trigonometry trigonometry;

private:
    void RunArrival(double now);
    void RunTrails(double dt);
    void UpdateTestPose();
};

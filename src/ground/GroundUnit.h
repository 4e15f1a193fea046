// A ground unit: a vehicle or installation on the map with a body and a
// rotating top, up to eight turrets, hit points, collision circles, damage
// stages that smoke, a wreck, a death explosion and goody drops; besides its
// turrets it may launch enemy aircraft from up to four bays, fire flak at the
// player and sweep a searchlight toward the player.
//
// Units are pooled by GroundUnitList and started from a copy of their
// GroundUnitPropertiesResource by the ground unit layer of the level's map.
// The world step writes the player's position and velocity into every live
// unit before the pool's update; each step a live unit moves along its path
// and turns its top (its motion part, GroundUnitMotion), places and wakes or
// parks its turrets (GroundUnitTurrets.cpp), smokes, launches, fires flak and
// sweeps its light (its attacks part, GroundUnitAttacks), and enters itself
// (0x10) and a firing flak burst (0x200) into the collision field. Nothing
// here allocates.
//
// The states: 0 inactive, 1 alive, 2 hit, 3 destroyed (a wreck until the level
// ends), 4 a test pose no game path enters.
#pragma once

#include <cstdint>

#include "CarrierFacts.h"
#include "BaseSprite.h"
#include "EffectPools.h"
#include "GroundUnitAttacks.h"
#include "GroundUnitMotion.h"
#include "GroundUnitPropertiesResource.h"
#include "ViewTransform.h"
#include "Trigonometry.h"
#include "Turret.h"

struct RandomGenerator;
class Collisions;
class DistortionList;
struct EffectPools;
class EnemyAircraftList;
class EnemyAircraftManager;
class ExplosionManager;
class GoodyList;
class ParticleList;
class PlayerAircraftList;
struct SoundEffectsFor;
class TextRenderer;
class TurretManager;
class VideoTimer;
struct WorldTables;

class GroundUnit
{
public:
    enum State : int32_t
    {
        kInactive = 0,
        kAlive = 1,
        kHit = 2,
        kDestroyed = 3,
        kTestPose = 4
    };

    static constexpr uint32_t kNone = GroundUnitLayout::kNone;
    // Collision field families.
    static constexpr uint32_t kCollisionFamily = 0x0010;
    static constexpr uint32_t kFlakCollisionFamily = 0x0200;

    // The attacks' records, named from the unit as well.
    using LaunchBay = GroundUnitAttacks::LaunchBay;
    using Flak = GroundUnitAttacks::Flak;
    using Searchlight = GroundUnitAttacks::Searchlight;

    struct TurretSlot
    {
        int32_t started = 0;
        float x = 0, y = 0, heading = 0;
        float threshold = 0; // the turret dies when the hit points fall below it
        int32_t destroyed = 1;
    };

    GroundUnit();

    // The pool's view of `active`, and the constructor's values again.
    bool objectActive = false;
    void ResetFields();

    // Binds the singletons; false (silently) at the first one missing.
    bool Initialize();
    // Starts the unit from a copy of `record` (with its loaded sprites) at
    // (x, y) with `heading`, on the path of the three path values. Always true.
    bool StartGroundUnit(const GroundUnitPropertiesResource* record, const GroundUnitImages* images, double x,
                         double y, double heading, double pathLength, double pathWidth, double pathAngle);
    // Copies the record and derives everything from it; false for no record.
    bool ReloadGroundUnitProperties(const GroundUnitPropertiesResource* record, const GroundUnitImages* images);
    // The motion constants of the path type, the path values and the record.
    void ComputeMotionParameters() { motion.ComputeMotionParameters(*this); }
    void Update();
    void Draw(const ViewTransform& view);
    void DrawGlow(const ViewTransform& view);
    void DrawShadow(const ViewTransform&) {}

    bool IsColliding(double x, double y, double allowance) const;
    double GetCollisionCircleX(uint32_t i) const;
    double GetCollisionCircleY(uint32_t i) const;
    // True when the hit destroyed the unit.
    bool DamageGroundUnit(double damage, double x, double y);
    void Destroy();
    void StartDeathExplosion();

    // Members no game path calls.
    void Activate();
    void TestCollision();
    void Damage();
    void StartImpactExplosion();
    void StartImpactExplosion(double x, double y);

    // Alive or hit: hittable, counted and drawn whole.
    bool IsLive() const { return active != 0 && (state == kAlive || state == kHit); }
    // The kind's score for a kill.
    uint32_t DestructionScore() const { return record.destructionScore; }
    uint32_t DestructionScorePerLevel() const { return record.destructionScorePerLevel; }
    // Whether (x, y) stands in the carrier's safe zone.
    bool InsideCarrierZone(double x, double y) const;

    // Singletons.
    // The world's clock, taken from the effects it is lent by Initialize
    // (none: the object is not made ready).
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
    EnemyAircraftManager* enemyAircraftManager = nullptr;
    EnemyAircraftList* enemyAircraftList = nullptr;
    TextRenderer* textRenderer = nullptr;
    GoodyList* goodyList = nullptr;
    CarrierFacts carrier;
    DistortionList* distortionList = nullptr;
    const WorldTables* tables = nullptr;

    int32_t initialized = 0;
    int32_t active = 0;
    int32_t alive = 0; // state 1 or 2, refreshed at each update
    int32_t state = kInactive;
    GroundUnitPropertiesResource record{};
    GroundUnitImages images;

    BaseSprite body, top, bodyWreck, topWreck;
    int32_t bodyBound = 0, topBound = 0, bodyWreckBound = 0, topWreckBound = 0;

    // Position, path and headings; the motion part moves them.
    double x = 0, y = 0;
    double originX = 0, originY = 0;
    double pathLength = 0, pathWidth = 0, pathAngle = 0;
    double heading = 0, placementHeading = 0, headingSin = 0, headingCos = 1;
    double speed = 0;
    double velocityX = 0, velocityY = 0;
    double topPositionX = 0, topPositionY = 0;
    double topHeading = 0, topHeadingSin = 0, topHeadingCos = 1;

    float height = 0;
    float hitPoints = 0, maximumHitPoints = 0;
    float damageThreshold[4] = {-1, -1, -1, -1};
    float collisionRadius = 0, collisionRadiusSquared = 0;
    int32_t singleDeathExplosion = 1;
    uint32_t slotNumber = 0;

    // Written by the world step before the pool's update.
    float playerX = 0, playerY = 0, playerVelocityX = 0, playerVelocityY = 0;

    TurretSlot turretSlots[8];
    Turret turrets[8];
    int32_t turretsAwake = 0;
    // Set by the placement layer on every unit it starts: the turrets count
    // the player as near whatever the distance.
    int32_t awarenessOverride = 0;

    float awarenessDistance = 0, awarenessDistanceSquared = 0;
    // Counts the starts of this slot, so that a holder of a pointer to it can
    // tell its unit from a later one started in the same slot.
    uint32_t starts = 0;

    Trigonometry trigonometry;

    // The parts with their own state; every call hands them this unit.
    GroundUnitMotion motion;
    GroundUnitAttacks attacks;

    // What the parts share of the unit.
    double Now() const;
    double FrameTime() const;

private:
    void RefreshAngles();
    void PlaceTop();
    void PlaceSlot(uint32_t i);
    void DeriveThresholds();

    // GroundUnitTurrets.cpp: the turret of each slot.
    bool StartSlotTurret(uint32_t i);
    void StopSlotTurret(uint32_t i);
    void MoveSlotTurret(uint32_t i);
    void ActivateSlotTurret(uint32_t i);
    void ParkSlotTurret(uint32_t i);
    void AimSlotTurret(uint32_t i);
    void UpdateSlotTurret(uint32_t i);
    void DestroySlotTurret(uint32_t i);
    void DrawSlotTurret(const ViewTransform& view, uint32_t i);
    void InitializeTurrets();
    void ControlTurrets();
};

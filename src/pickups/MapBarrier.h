// A map barrier: a straight wall segment between two end points that, as its
// record says, stops the player's ship, enemy craft and projectiles (from one
// side only when one-sided), deflects or ends projectiles, hurts and pushes
// the ship, and shows images along the segment and at its ends whose strength
// pulses with two cosine waves.
//
// Barriers are started by the map barrier layer of the level's map, live in
// the map barrier pool and enter the sectors their band covers into the
// collision field every world step; the collision passes ask them whether a
// moving circle or point collides and act on the answer. The covered sectors
// and all geometry are computed at start and activation, never per step.
#pragma once

#include <cstdint>

#include "BaseSprite.h"
#include "Collisions.h"
#include "EffectPools.h"
#include "MapBarrierPropertiesResource.h"
#include "ViewTransform.h"
#include "Trigonometry.h"

class EnemyAircraftList;
class EnemyAircraftManager;
class ExplosionManager;
class ParticleList;
class PlayerAircraftList;
struct SoundEffectsFor;
class TextRenderer;
class VideoTimer;
struct WorldTables;

class MapBarrier
{
public:
    static constexpr uint32_t kNone = MapBarrierLayout::kNone;
    // The half-width of the band whose sectors a barrier enters.
    static constexpr float kSectorBandHalfWidth = 64.0f;
    // The height above the ground the images are drawn at.
    static constexpr double kImageHeight = 32.0;

    // The pulses that drive the image strengths.
    struct Pulse
    {
        uint32_t on = 0;
        float phase = 0, maximum = 1, minimum = 1, cyclesPerSecond = 0, angularRate = 0, value = 1;
    };

    MapBarrier();

    void ResetFields();
    bool objectActive = false; // the pool's view of `active`

    bool Initialize();
    // The world's table the barrier reads the enemy aircraft kinds from, lent by the pool before Initialize.
    const WorldTables* tables = nullptr;
    bool StartMapBarrier(const MapBarrierPropertiesResource* record, const MapBarrierImages* images, double x1,
                         double y1, double x2, double y2);
    bool ReloadMapBarrierProperties(const MapBarrierPropertiesResource* record, const MapBarrierImages* images);
    void RecomputeProperties();
    void Activate();
    // Moves the end points (the placement layer does this before recomputing).
    void SetEndPoints(double x1, double y1, double x2, double y2);
    void Update();
    void Draw(const ViewTransform& view);
    void DrawShadow(const ViewTransform&) {}
    void DrawGlow(const ViewTransform&) {}

    // The core test of a moving circle; every output may be null.
    bool IsCircleColliding(double x, double y, double vx, double vy, double radius, double* pushedX, double* pushedY,
                           double* deflectHeading, double* speedFactor, double* contactX, double* contactY) const;
    bool IsPlayerShipColliding(double x, double y, double vx, double vy, double radius, double* pushedX,
                               double* pushedY, double* deflectHeading, double* speedFactor) const;
    bool IsEnemyCraftColliding(double x, double y, double vx, double vy, double radius, double* pushedX,
                               double* pushedY, double* deflectHeading, double* speedFactor) const;
    bool IsPlayerShipClose(double x, double y, double radius, double* contactX, double* contactY) const;
    bool IsProjectileColliding(double x, double y, double vx, double vy, double radius, double* hitX, double* hitY,
                               double* reflectedHeading) const;
    void StartWeaponImpactExplosion(double x, double y);
    void StartCraftImpactExplosion(double x, double y);

    bool IsLive() const { return active != 0 && activated != 0; }

    // The world's clock, taken from the effects' table by Initialize (none:
    // the barrier is not made ready).
    const VideoTimer* videoTimer = nullptr;
    ExplosionManager* explosionManager = nullptr;
    ParticleList* particleList = nullptr;
    // The world's effects, lent before Initialize (none: no particles are started).
    const EffectPools* effects = nullptr;
    const SoundEffectsFor* soundEffects = nullptr;
    Collisions* collisions = nullptr;
    EnemyAircraftManager* enemyAircraftManager = nullptr;
    EnemyAircraftList* enemyAircraftList = nullptr;
    PlayerAircraftList* playerAircraftList = nullptr;
    TextRenderer* textRenderer = nullptr;
    int32_t initialized = 0;
    int32_t active = 0;
    int32_t activated = 0;
    MapBarrierPropertiesResource record{};
    MapBarrierImages images;
    // Base middle (A), overlay middle (B), base ends at P1 and P2 (C, D),
    // overlay ends at P1 and P2 (E, F).
    BaseSprite baseMiddle, overlayMiddle, baseEnd1, baseEnd2, overlayEnd1, overlayEnd2;
    int32_t baseMiddleBound = 0, overlayMiddleBound = 0, baseEnd1Bound = 0, baseEnd2Bound = 0,
            overlayEnd1Bound = 0, overlayEnd2Bound = 0;
    float x1 = 0, y1 = 0, x2 = 0, y2 = 1;
    float midX = 0, midY = 0;
    float stretchA = 1, stretchB = 1;
    float dx = 0, dy = 1, absDx = 0, absDy = 1;
    float length = 1;
    float bearing = 0, bearingCos = 1, bearingSin = 0;    // beta = pi/2 - theta
    float direction = 0, directionCos = 1, directionSin = 0; // theta, c, s
    float minX = 0, maxX = 0, minY = 0, maxY = 0;
    int32_t damageFlag = 0;
    float damage = 0;
    int32_t shipPushFlag = 0;
    float shipPush = 0;
    int32_t enemyPushFlag = 0;
    float enemyPush = 0;
    Pulse firstPulse, secondPulse;
    float secondPulseStartPhase = 0;
    int32_t deflectsProjectiles = 0;
    uint32_t slotNumber = 0;
    // Counts the starts of this slot, so that a holder of a pointer to it can
    // tell its barrier from a later one started in the same slot.
    uint32_t starts = 0;
    uint32_t sectorCount = 0;
    uint16_t sectorColumns[Collisions::kMaxPrecomputedSectors] = {};
    uint16_t sectorRows[Collisions::kMaxPrecomputedSectors] = {};
    Trigonometry trigonometry;

private:
    void ResetPulses();
    void ComputeSectors();
    void PlaceSprites();
    void StartImpact(uint32_t explosionFlag, uint32_t explosionIndex, uint32_t soundFlag, uint32_t soundIndex,
                     double x, double y);
};

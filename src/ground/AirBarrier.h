// An air barrier: a flying wall the player must shoot down or fly around, a
// straight row of beam segments between a front and a rear post, with a body
// image, an optional top turning on its own heading, up to eight turrets,
// collision circles, damage smoke, launch bays that send out enemy aircraft,
// and goodies it drops when destroyed. Everything comes from its record
// (AirBarrierPropertiesResource), copied whole when it starts.
//
// Geometry: the barrier lies along its heading h with axis u = (sin h, cos h);
// its length L is the segment count times the segment length plus the two
// post lengths (a part's length is the scaled frame height of its image, and
// counts only when its image is bound). The anchor point A, where it is
// placed, drifts and spins; the midpoint M lies (anchor% - 50%) of L behind A,
// the body point B (body% - 50%) of L ahead of M. The body image, the circles,
// the body turrets, the top, the launch bays, the smoke and the goody drops
// follow B. An offset (x, y) in the frame of a heading moves a point by
// x (cos h, -sin h) + y (sin h, cos h).
//
// Barriers live in the pool AirBarrierList; the air barrier layer starts them
// from the map's placements. Every world step the game writes the player's
// position and velocity into the target fields, the pool's update runs
// Update (AirBarrierUpdate.cpp), and the collision passes, the damage rules
// and the draw pass call the tests, DamageAirBarrier and Draw.
#pragma once

#include <cstdint>

#include "CarrierFacts.h"
#include "AirBarrierLaunchBays.h"
#include "AirBarrierPropertiesResource.h"
#include "AirBarrierTopMotion.h"
#include "AirBarrierTurretMount.h"
#include "BaseSprite.h"
#include "EffectPools.h"
#include "ViewTransform.h"
#include "Trigonometry.h"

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
class SpriteImage;
class TextRenderer;
class TurretManager;
class VideoTimer;
struct WorldTables;

class AirBarrier
{
public:
    enum State : int32_t
    {
        kInactive = 0,
        kActive = 1,
        kHit = 2,
        kDestroyed = 3,
        kTestPose = 4,
    };
    static constexpr uint32_t kNone = AirBarrierLayout::kNone;
    static constexpr uint32_t kTurrets = AirBarrierLayout::kTurrets;
    static constexpr uint32_t kBays = AirBarrierLayout::kLaunchBays;
    static constexpr double kGoodyHeight = 32.0;
    static constexpr double kLaunchHeight = 32.0;

    using Bay = AirBarrierLaunchBays::Bay;
    static_assert(kBays == AirBarrierLaunchBays::kBays);

    AirBarrier();

    // The pool's reset of a slot to its constructed state.
    void ResetFields();
    bool objectActive = false; // the pool's view of `active`

    bool Initialize();
    bool StartAirBarrier(const AirBarrierPropertiesResource* record, const AirBarrierImages* images, uint32_t index,
                         double x, double y, double heading);
    bool ReloadAirBarrierProperties(const AirBarrierPropertiesResource* record, const AirBarrierImages* images);
    void ComputeMotionParameters();
    void Update();
    void Draw(const ViewTransform& view);
    void DrawShadow(const ViewTransform&) {}
    void DrawGlow(const ViewTransform&) {}

    // Point test for projectiles; any output may be null.
    bool IsColliding(double x, double y, double* hitX, double* hitY, double* hitSize, bool* damageable) const;
    // Circle test for the player's aircraft against the beam; any output may be null.
    bool IsShipColliding(double x, double y, double radius, double* outX, double* outY, double* outHeading) const;
    // A hit at (x, y); true when it destroyed the barrier.
    bool DamageAirBarrier(double damage, double x, double y);
    void StartImpactExplosion(double x, double y);
    void StartImpactExplosion();
    void StartDeathExplosion();

    // Members no game path calls.
    void Activate();
    void Destroy();
    void Damage();
    void TestCollision();
    double GetCollisionCircleX(uint32_t i) const;
    double GetCollisionCircleY(uint32_t i) const;

    // Alive for the game: active and in state 1 or 2.
    bool IsLive() const { return active == 1 && (state == kActive || state == kHit); }
    // The rough test before the exact ones: whether (x, y) lies within `r`
    // plus the barrier's reach of its midpoint (the reach counts the body
    // point's distance from the midpoint, since the circles sit about it).
    bool WithinReach(double x, double y, double r) const;
    // Whether the body point stands in the carrier's safe square.
    bool InsideCarrierSafeZone() const;
    // The placement layer's refresh: anchor point and heading (kept in single precision).
    void SetPlacement(double x, double y, double heading);
    // The distance between the two post centres, and the farthest reach from the midpoint.
    double PostSpacing() const { return barrierLength - frontPostLength / 2.0 - rearPostLength / 2.0; }
    double Extent() const { return 2.0 * collisionRadius; }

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
    // Unsigned: homing missiles hold pointers to these two.
    uint32_t active = 0;
    uint32_t acquireable = 0;
    int32_t state = kInactive;
    AirBarrierPropertiesResource record{};
    AirBarrierImages images;

    BaseSprite body, top, segment, frontPost, rearPost;
    int32_t bodyBound = 0, topBound = 0, segmentBound = 0, frontPostBound = 0, rearPostBound = 0;
    AirBarrierTurretMount turrets;

    double anchorX = 0, anchorY = 0;
    double midX = 0, midY = 0;
    double bodyX = 0, bodyY = 0;
    double firstSegmentX = 0, firstSegmentY = 0;
    double segmentStepX = 0, segmentStepY = 0;
    double frontPostX = 0, frontPostY = 0;
    double rearPostX = 0, rearPostY = 0;
    double segmentLength = 0, frontPostLength = 0, rearPostLength = 0;
    double barrierLength = 0;
    double topPointX = 0, topPointY = 0;

    double heading = 0, headingSin = 0, headingCos = 1;
    // The top's heading and turning.
    AirBarrierTopMotion topMotion;
    double altitude = 0;

    double driftSpeed = 0, driftHeading = 0, driftVX = 0, driftVY = 0;
    double spinRate = 0;
    double smokeAccumulator = 0;
    double hitPoints = 0, maximumHitPoints = 0;
    double damageThresholds[4] = {-1, -1, -1, -1};
    double collisionRadius = 0, collisionRadiusSquared = 0;
    double targetRadius = 0;
    int32_t deathAtBody = 1;
    uint32_t slotNumber = 0;

    double targetX = 0, targetY = 0, targetVX = 0, targetVY = 0;

    int32_t turretsAwake = 0;
    int32_t awarenessOverride = 0;

    AirBarrierLaunchBays launchBays;
    double smokeRate = 0;
    double awarenessDistance = 0, awarenessDistanceSquared = 0;
    double beamHalfWidth = 0, beamHalfWidthSquared = 0;
    double shipDamage = 0;
    int32_t pushFlag = 0;
    double pushStrength = 0;

    int32_t appeared = 1;
    double appearanceStart = 0, appearanceFade = 0;
    uint32_t recordIndex = kNone;
    // Counts the starts of this slot, so that a holder of a pointer to it can
    // tell its barrier from a later one started in the same slot.
    uint32_t starts = 0;

    Trigonometry trigonometry;

private:
    double Now() const;
    double FrameTime() const;
    // The layout from the anchor point, the heading and the lengths; the
    // sprites take their places.
    void ComputeLayout();
    void PlaceSprites();
    void ComputeDamageThresholds();
    void ComputeCollisionRadius();
    void DropGoodies();
    void PlaceTurretSlots();
    void UpdateTurrets();
    void UpdateSmoke(double dt);
    void UpdateTestPose();
    void DrawParts(const ViewTransform& view, bool fading, double fade);
};

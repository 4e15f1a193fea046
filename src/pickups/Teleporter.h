// A teleporter: a fixture of the play field played from a 'TELE' record. A
// body sprite with an optional scaled second image and a glow; it may wander
// (bouncing off the field's edge zone), spin, and be shot and destroyed.
// While armed it stands in the collision grid and takes the player's ship in
// when the ship's centre comes within its capture radius (the ship pass of
// the world does the hand-over). A teleporter the ship has just emerged from
// is disarmed, shows its disarmed overlay, and re-arms once the ship has gone
// beyond its capture radius and the record's re-arm delay has passed.
//
// Units: positions in map units, headings in radians (0 along +y, x grows
// with the sine), times in game clock seconds, speeds in units per second.
//
// Teleporters live in the pool TeleporterList; nothing here allocates.
#pragma once

#include <cstdint>

#include "BaseSprite.h"
#include "EffectPools.h"
#include "TeleporterPropertiesResource.h"

class Collisions;
class DistortionList;
struct EffectPools;
class ExplosionManager;
struct WorldConversions;
class ParticleList;
class PlayerAircraftList;
struct SoundEffectsFor;
class VideoTimer;
struct WorldTables;

class Teleporter
{
public:
    enum State : uint32_t
    {
        kInactive = 0,
        kReady = 1,
        kHit = 2,
        kDestroyed = 3,
        kTestPose = 4
    };
    static constexpr uint32_t kNone = TeleporterLayout::kNone;

    Teleporter() = default;

    // The pool's reset of a slot: every field back to its constructed value.
    void ResetFields() { *this = Teleporter(); }
    bool objectActive = false;

    // Binds the services; false (silently) at the first that is missing.
    bool Initialize();
    // Starts the teleporter at (x, y); a null record leaves it unset up but started.
    bool StartTeleporter(const TeleporterPropertiesResource* record, const TeleporterImages* images, uint32_t number,
                         double x, double y, double heading, double height);
    bool ReloadTeleporterProperties(const TeleporterPropertiesResource* record, const TeleporterImages* images);
    void Update();
    void Draw(const ViewTransform& view);
    // The glow added in its colour, over only the part of its quad that can
    // change the picture (SpriteImage::RenderGlow).
    void DrawGlow(const ViewTransform& view);
    void DrawShadow(const ViewTransform& view);
    // A hit of `damage` at (hitX, hitY); true when it destroyed the teleporter.
    bool DamageTeleporter(double damage, double hitX, double hitY);
    // The ship has just come out here: disarmed until it has gone.
    void ShipEmerged();

    // Members the editor's test bench uses.
    void Activate();
    void TestCollision();
    void Damage();
    void Destroy();
    void StartDeathExplosion();
    void StartImpactExplosion();
    void StartImpactExplosion(double atX, double atY);
    void TestTeleportation();
    void TeleporterActivated();

    // Ready and armed: what can take the ship in.
    bool CanTakeShip() const { return objectActive && state == kReady && armed == 1; }

    // The settings' graphical-complexity conversions (none: counts and rates as stored).
    const WorldConversions* complexity = nullptr;
    // The world's clock, taken from the effects' table by Initialize (none:
    // the teleporter is not made ready).
    const VideoTimer* videoTimer = nullptr;
    // The pool's table, lent before Initialize, which takes the explosions'
    // manager from it (without it the teleporter is not made ready).
    const WorldTables* tables = nullptr;
    ExplosionManager* explosionManager = nullptr;
    ParticleList* particleList = nullptr;
    // The world's effects, lent by the pool before Initialize, which takes its
    // particles, debris, messages and distortions from it; a missing entry
    // starts nothing of that effect.
    const EffectPools* effects = nullptr;
    // The generator it draws from: the world's, through the effects, or its
    // own when it is lent none.
    RandomGenerator& Draws() { return EffectDraws(effects, ownDraws); }
    RandomGenerator ownDraws;
    const SoundEffectsFor* soundEffects = nullptr;
    Collisions* collisions = nullptr;
    PlayerAircraftList* playerAircraftList = nullptr;
    DistortionList* distortionList = nullptr;
    int32_t initialized = 0;
    uint32_t state = kInactive;
    TeleporterPropertiesResource properties{};
    TeleporterImages images;
    uint32_t bodyReady = 0;
    BaseSprite body;
    uint32_t secondReady = 0;
    BaseSprite second;
    uint32_t disarmedReady = 0;
    BaseSprite disarmed;
    float x = 0, y = 0;
    float speed = 0;
    float heading = 0;
    float turnRate = 0;
    float targetHeading = 0;
    float headingSin = 0, headingCos = 1;
    float nextTurnTime = 0;
    float bodyAngle = 0, bodySpin = 0;
    float secondAngle = 0, secondSpin = 0;
    float height = 0;
    float particleCarry = 0;
    float particleRate = 0;
    float hitPoints = 0, startingHitPoints = 0;
    float damageThreshold[4] = {-1, -1, -1, -1};
    float collisionRadius = 0, collisionRadiusSquared = 0;
    float captureRadius = 0, captureRadiusSquared = 0;
    uint32_t armed = 0;
    float lastTeleportTime = 0;
    uint32_t shipInside = 0;
    float secondScale = 1;
    uint32_t secondBeneath = 0;
    uint32_t burst1On = 0, burst1Count = 0;
    uint32_t burst2On = 0, burst2Count = 0;
    uint32_t slotNumber = 0;
    uint32_t teleporterNumber = 0;

private:
    double Now() const;
    double FrameTime() const;
    void Wander(double dt, double now);
    void ReflectOffEdges();
    void UpdateArming(double now);
    void DamageParticles(double dt);
    void PlayAt(uint32_t flag, uint32_t sound, double atX, double atY) const;
    void Explode(uint32_t flag, uint32_t explosion, uint32_t soundFlag, uint32_t sound, double atX, double atY);
    void DrawSprite(const ViewTransform& view, BaseSprite& sprite, uint32_t additive, double scale);
};

// The player's carrier: a hull with up to 16 overlays, up to 16 turrets,
// glow sprites around the hull, a runway the player's aircraft take off from
// and land on, collision circles and hit points. Its properties are a copy of
// one carrier record (CarrierPropertiesResource) taken at start.
//
// Built here: the set-up and start from a record (sprites, hit points drawn
// for the difficulty, the collision circles' bounds, the runway and capture
// geometry, the turrets placed on the deck, the glow ring), the drawing of
// the glow ring, hull, overlays and turrets, the collision circles and the
// takeoff point; and, in CarrierFlight.cpp, the world step: cruising or
// escorting and the return into the map. Three parts with their own state,
// composed as members, do the rest: CarrierTurretTargets (what each turret
// aims at), CarrierRuns (the guide light rows, the landing capture and the
// takeoff and landing runs that hold the player's aircraft on the deck) and
// CarrierDamage (hits, damage points, decals, smoke, warnings and death).
//
// Units: positions in map units, the heading in radians (0 along +y, x grows
// with the sine); record angles are degrees. The game world owns the one
// carrier and lends it to the families that read it. Nothing here allocates.
#pragma once

#include <cstdint>

#include "BaseSprite.h"
#include "CarrierDamage.h"
#include "CarrierFacts.h"
#include "CarrierPropertiesResource.h"
#include "CarrierRuns.h"
#include "CarrierTurretTargets.h"
#include "EffectPools.h"
#include "Turret.h"

struct RandomGenerator;
class BossList;
struct CombatStatistics;
class Collisions;
struct EffectPools;
class HudItems;
class EnemyAircraftList;
class EnemyHelicopterList;
class EnemyRogueList;
class PlayerAircraftList;
class SpriteImage;
class TurretManager;
class VideoTimer;
struct WorldTables;

class Carrier
{
public:
    enum State : uint32_t
    {
        kInactive = 0,
        kAlive = 1,
        kHit = 2,
        kDestroyed = 3,
        kTestPose = 4
    };
    static constexpr uint32_t kNone = CarrierLayout::kNone;
    static constexpr uint32_t kTurrets = CarrierLayout::kTurrets;
    static constexpr uint32_t kOverlays = CarrierLayout::kOverlays;
    static constexpr uint32_t kGlows = CarrierLayout::kMostGlows;

    // The read-only table of the world it sails in, handed by the world
    // before Initialize: the turret kinds (unset, or without them, the
    // carrier is not made ready), which its turrets are handed too, and the
    // explosions it bursts into; the smoke rate passes through its
    // graphical-complexity conversion.
    const WorldTables* tables = nullptr;
    // The world's collision field, lent by whoever makes the carrier ready:
    // the hull enters its sectors and the edges turn it back. None: it enters
    // nothing and sails past the edges.
    Collisions* collisions = nullptr;
    // The world's HUD the guide speaks for the carrier through, set by the
    // start-up; none: nothing is spoken.
    HudItems* hud = nullptr;
    // The statistics its losses and landings count into, lent with the
    // world's pools; none: not counted.
    CombatStatistics* statistics = nullptr;
    // The world's effects the carrier and its turrets start (particles,
    // messages, distortions), lent once by the world; a missing entry starts
    // nothing of that effect.
    const EffectPools* effects = nullptr;
    // The world's generator the carrier and its turrets draw from, lent once
    // by the world; without one the carrier is not made ready.
    RandomGenerator* random = nullptr;

    // The pools whose craft the turrets aim at, lent once by the world; an
    // empty entry gives nothing to aim at.
    const EnemyAircraftList* targetAircraft = nullptr;
    const EnemyHelicopterList* targetHelicopters = nullptr;
    const EnemyRogueList* targetRogues = nullptr;
    const BossList* targetBosses = nullptr;

    // The player's aircraft, lent once by the world: a run holds its
    // controlled aircraft, the messages of a hit appear towards it. None: no
    // aircraft lands or takes off.
    PlayerAircraftList* playerAircraftList = nullptr;

    Carrier();
    ~Carrier();
    Carrier(const Carrier&) = delete;
    Carrier& operator=(const Carrier&) = delete;

    // Binds the services and sets up the turrets; false (silently) when a
    // service is missing.
    bool Initialize();
    // Starts the carrier from `record` (with its loaded sprites) at (x, y)
    // facing `bearing`, with hit points for the difficulty level. Always true.
    bool StartCarrier(const CarrierPropertiesResource* record, const CarrierImages* images, double startX,
                      double startY, double bearing, uint32_t difficultyLevel);
    // Takes the record's properties afresh; false only for a null record.
    bool ReloadCarrierProperties(const CarrierPropertiesResource* record, const CarrierImages* images);
    // (Re)starts the turrets and returns the carrier to state 1 where it is.
    void Activate();

    // Draws the carrier as it stands (its sprites take their own draw positions).
    void Draw(const ViewTransform& view) const;
    // The hull's shadow and the glow ring belong to Draw, in their places
    // among the carrier's layers: these two have nothing left to draw.
    void DrawShadow(const ViewTransform& view) const;
    void DrawGlow(const ViewTransform& view) const;

    // The runway end the next aircraft takes off from, in the world: its
    // rear end when runs go along the heading, else its front end. False,
    // leaving the outputs alone, while the carrier is not in play.
    bool GetNextTakeoffLocation(double* takeoffX, double* takeoffY) const;
    // Circle `circle`'s world centre; 0.0 for a circle not in use.
    double GetCollisionCircleX(uint32_t circle) const;
    double GetCollisionCircleY(uint32_t circle) const;
    // False for a circle not in use; otherwise its centre and radius.
    bool GetCollisionCircleInformation(uint32_t circle, double* outX, double* outY, double* outRadius) const;
    // Whether (px, py) lies within a circle, its squared radius widened by
    // `extra`; the contact point, pulled into the circle, goes to the outputs given.
    bool IsColliding(double px, double py, double extra, double* outX, double* outY) const;

    // --- Damage and death, in its part (CarrierDamage) ---
    static constexpr uint32_t kDamagePoints = CarrierDamage::kDamagePoints;
    static constexpr uint32_t kSmokeKinds = CarrierDamage::kSmokeKinds;
    static constexpr uint32_t kMessageSize = CarrierDamage::kMessageSize;

    // A hit of `damage` at (hitX, hitY): hit points, turrets lost, damage
    // point, decal and smoke, warnings. True only when it destroyed the
    // carrier. Refused (false) during a run and while not alive or hit.
    bool DamageCarrier(double amount, double hitX, double hitY)
    {
        return damage.DamageCarrier(*this, amount, hitX, hitY);
    }
    // A heavy hit: down to the last damage stage, with the impact explosion.
    void Damage() { damage.Damage(*this); }
    void StartImpactExplosion(double atX, double atY) { damage.StartImpactExplosion(*this, atX, atY); }
    void StartImpactExplosion() { damage.StartImpactExplosion(*this); }
    void StartDeathExplosion() { damage.StartDeathExplosion(*this); }
    // Destroyed at once, without messages, speech or statistics.
    void Destroy() { damage.Destroy(*this); }
    // The test pose at the map origin.
    void TestCollision();
    // Steps the damage points, decals and smoke with the carrier: part of its world step.
    void UpdateDamage(double dt) { damage.UpdateDamage(*this, dt); }
    void DrawDecals(const ViewTransform& view) const { damage.DrawDecals(view); }
    // The square around the carrier in which enemies hold their fire, whatever
    // its state, once it has been started in the level: both coordinate
    // differences at most the half size (its bounding radius).
    bool InSafeZone(double px, double py) const;
    // Takes the carrier out of the level: inactive, no safe zone.
    void Withdraw();
    // Withdrawn, without the scenario's images and with no damage shown:
    // the carrier of no level, as before the first one.
    void ResetPlay();
    // Mirrors `active` for the enemies' launch references, which take a bool.
    void RefreshPresence() { present = active != 0; }

    bool present = false;
    // The safe zone's half size; below 0 while the carrier has no zone.
    float safeZoneHalfSize = -1.0f;

    // The world's clock, taken from the effects' table it is lent (none: not
    // made ready).
    const VideoTimer* videoTimer = nullptr;
    TurretManager* turretManager = nullptr;
    int32_t initialized = 0;
    int32_t active = 0;
    uint32_t state = kInactive;
    CarrierPropertiesResource properties{};
    CarrierImages images;

    uint32_t hullBound = 0;
    // The sprites set their own position as they draw, so a drawn carrier
    // (const, as the draw pass sees the world) may still move them.
    mutable BaseSprite hull;
    uint32_t overlayBound[kOverlays] = {};
    mutable BaseSprite overlays[kOverlays];
    mutable Turret turrets[kTurrets];

    double x = 0.0, y = 0.0;
    double heading = 0.0; // the bearing
    float sinHeading = 0, cosHeading = 1;
    float targetHeading = 0;
    float shadowOffset = 0, height = 0;
    float speed = 0, velocityX = 0, velocityY = 0;
    float yawRate = 0, escortSpeed = 0;
    float cruiseRampTime = 0, cruiseRampAngle = 0, escortRampTime = 0, escortRampAngle = 0;

    // Its hit points and starting hit points, which a carrier-repair goody
    // raises up to the start.
    float shield = 0.0f;
    float maximumShield = 0.0f;
    float damageStageThreshold[4] = {-1, -1, -1, -1};

    float boundingRadius = 0, boundingRadiusSquared = 0;
    float boxLeft = 0, boxRight = 0, boxBottom = 0, boxTop = 0;
    uint32_t explodeAtCentre = 1;
    float awarenessDistanceSquared = 0;

    uint32_t turretStarted[kTurrets] = {};
    float turretWorldX[kTurrets] = {}, turretWorldY[kTurrets] = {}, turretWorldAngle[kTurrets] = {};
    float turretThreshold[kTurrets] = {};
    uint32_t turretDestroyed[kTurrets] = {};


    uint32_t difficulty = 0;
    uint32_t runPhase = 0; // 0: no takeoff or landing run
    float scaledSmokeRate = 0;

    SpriteImage* glowImage = nullptr;
    double glowX[kGlows] = {}, glowY[kGlows] = {}, glowRotation[kGlows] = {}, glowFrame[kGlows] = {};

    // ---- Movement, escort, turret targeting (CarrierFlight.cpp); the phase
    // of the takeoff or landing run its runs part carries out.
    enum RunPhase : uint32_t
    {
        kNoRun = 0,
        kTakeoffHeld = 1,       // the aircraft waits on deck, fading in
        kTakeoffRoll = 2,       // accelerating along the runway
        kTakeoffFullSpeed = 3,  // at full speed to the runway's end
        kApproachFromBehind = 4,
        kApproachFromAhead = 5,
        kTouchdownAlong = 6,
        kTouchdownAgainst = 7,
        kRollOutAlong = 8,
        kRollOutAgainst = 9,
        kParked = 10,
        kLanded = 11 // the aircraft rides the deck until something starts a takeoff
    };

    // One world step: movement (cruise or escort), the return into the map,
    // the collision field, the turrets and their targets, the guide lights,
    // the landing capture and the run under way.
    void Update();
    // The nearest enemy aircraft or helicopter within the awareness distance
    // of turret `slot` becomes its target; false when there is none.
    bool SelectNewTarget(uint32_t slot) { return targeting.SelectNewTarget(*this, slot); }
    // Takes the controlled aircraft onto the runway and launches it; false
    // when it cannot be held (not flying, in a maneuver, or without speed).
    bool BeginTakeoffRun() { return runs.BeginTakeoffRun(*this); }
    // Takes the controlled aircraft from its capture point down onto the
    // runway; false when it cannot be held or has no speed to land with.
    bool BeginLandingRun(bool fromBehind) { return runs.BeginLandingRun(*this, fromBehind); }
    // The pilot steers during a landing approach: the approach is given up.
    void PlayerAttemptingManeuver() { runs.PlayerAttemptingManeuver(*this); }
    // Turns the carrier to `bearing`; an aircraft parked on deck turns with it.
    void SetNewBearing(double bearing);
    // The cruise speed and the velocity along the bearing.
    void ComputeMotionParameters();
    // Lets the aircraft it holds go (its own controls take over).
    void ReleaseAircraft() { runs.ReleaseAircraft(*this); }
    // True while a takeoff or landing run holds the aircraft.
    bool RunUnderway() const { return runPhase != kNoRun; }

    // Escort mode steers towards the destination instead of random headings.
    uint32_t escortMode = 0;
    double escortDestinationX = 0, escortDestinationY = 0;
    // Landing captures are looked for only while this is set.
    uint32_t landingEnabled = 0;

    uint32_t returning = 0;
    double returnX = 0, returnY = 0;
    // This step's displacement, carried by whatever rides the deck.
    double stepDeltaX = 0, stepDeltaY = 0;


    // The parts with their own state; every call hands them this carrier.
    CarrierRuns runs;
    CarrierDamage damage;
    CarrierTurretTargets targeting;

    // What the parts share of the carrier.
    double RunNow() const;
    double RunStep() const;
    void PlaceDeck();
    // A carrier-frame point in the world.
    void ToWorld(double localX, double localY, double* worldX, double* worldY) const;

private:
    void Steer(double dt, double turnFactor, double* delta);
    void StartTurrets();
};

// The launch values of `carrier`, all empty without one.
CarrierLaunch CarrierLaunchValues(Carrier* carrier);
// The facts the ground units read of `carrier`.
CarrierFacts CarrierFactsOf(Carrier& carrier);

// A goody: a pick-up on the play field, played from a 'GOOD' record.
//
// It arrives with a short shake and fade-in (2 s), then wanders, spins and
// glows; when the player's aircraft comes within 640 units it is drawn toward
// it (when its record says so), and the game collects it on contact
// (GoodyCollected) and applies its record's effect fields. A goody whose
// record allows it can be shot: it flashes red, faster as its hits run out,
// and the hit after its hit count destroys it. A carrier goody is pushed by
// the player (BounceGoody); near the carrier it follows it on a spring until
// it counts as delivered. Collected and destroyed goodies fade out.
//
// Units: positions in map units, headings in radians (0 along +y, x grows
// with the sine), times in game clock seconds, speeds in units per second.
//
// Goodies live in the pool GoodyList; nothing here allocates.
#pragma once

#include <cstdint>

#include "BaseSprite.h"
#include "EffectPools.h"
#include "GoodyPropertiesResource.h"
#include "ViewTransform.h"
#include "Trigonometry.h"

class Collisions;
struct EffectPools;
class ExplosionManager;
class HudItems;
class MessageList;
class ParticleList;
class PlayerAircraftList;
struct SoundEffectsFor;
class VideoTimer;
struct WorldTables;

class Goody
{
public:
    enum State : uint32_t
    {
        kInactive = 0,
        kActive = 1,
        kFadingOut = 2
    };
    static constexpr uint32_t kNone = GoodyLayout::kNone;
    static constexpr uint32_t kTrailLength = 5;
    static constexpr double kAttractionRange = 640.0;
    static constexpr double kArrivalTime = 2.0;
    static constexpr uint32_t kTextSize = 64;

    // The three warnings, localized once per run by the first Initialize.
    static char goodyFireString[kTextSize];
    static char goodyDestructionString[kTextSize];
    static char goodyPushToCarrierString[kTextSize];
    static int32_t goodyStringsInitialized;

    Goody();

    // The pool's reset of a slot: every field back to its constructed value.
    void ResetFields();
    bool objectActive = false;

    // Binds the services; false (silently) at the first that is missing.
    bool Initialize();
    // Starts the goody at (x, y) from a record; false only for a null record.
    bool StartGoody(uint32_t recordIndex, const GoodyPropertiesResource* record, const GoodyImages* images,
                    double x, double y, double height, uint32_t goodyIndex, bool awayFromPlayer);
    bool ReloadGoodyProperties(uint32_t recordIndex, const GoodyPropertiesResource* record,
                               const GoodyImages* images, bool awayFromPlayer);
    void Update();
    void Draw(const ViewTransform& view);
    void DrawGlow(const ViewTransform& view);
    void DrawShadow(const ViewTransform& view);
    // A push by something at (x, y) moving on `pushHeading` at `pushSpeed`.
    void BounceGoody(double pushX, double pushY, double pushHeading, double pushSpeed);
    // The collection's effects and the fade-out.
    void GoodyCollected();
    // One hit at (x, y); true when it destroyed the goody.
    bool DamageGoody(double hitX, double hitY, bool skipWarning);
    void StartGoodyDamage(double hitX, double hitY, bool skipWarning);
    void StartGoodyDestruction();
    // Plays the collection and brings the goody back afterwards.
    void StartTestCollection();
    // The follow target the pool hands on: the carrier's active flag and position.
    void SetFollowTarget(const int32_t* targetActive, const double* targetX, const double* targetY);

    // Fully faded in and in play: what the ship can pick up.
    bool CanBeCollected() const { return objectActive && state == kActive && arrivalDone == 1; }

    struct TrailPoint
    {
        uint32_t set = 0;
        float x = 0, y = 0;
    };

    BaseSprite sprite;
    // The world's clock, taken from the effects' table by Initialize (none:
    // the goody is not made ready).
    const VideoTimer* videoTimer = nullptr;
    ParticleList* particleList = nullptr;
    // The world's effects, lent by the pool before Initialize, which takes its
    // particles, debris, messages and distortions from it; a missing entry
    // starts nothing of that effect.
    const EffectPools* effects = nullptr;
    // The generator it draws from: the world's, through the effects, or its
    // own when it is lent none.
    RandomGenerator& Draws() { return EffectDraws(effects, ownDraws); }
    RandomGenerator ownDraws;
    // The pool's table, lent before Initialize, which takes the explosions'
    // manager from it (without it the goody is not made ready).
    const WorldTables* tables = nullptr;
    ExplosionManager* explosionManager = nullptr;
    const SoundEffectsFor* soundEffects = nullptr;
    Collisions* collisions = nullptr;
    MessageList* messageList = nullptr;
    HudItems* hudItems = nullptr;
    PlayerAircraftList* playerAircraftList = nullptr;
    int32_t initialized = 0;
    uint32_t recordIndex = kNone;
    GoodyPropertiesResource properties{};
    GoodyImages images;
    uint32_t state = kInactive;
    float x = 0, y = 0;
    float heading = 0;
    float turnRate = 0;
    float targetHeading = 0;
    float headingSin = 0, headingCos = 1;
    float speed = 0;
    float spinAngle = 0, spinRate = 0;
    float fadeStart = 0, fadeEnd = 0;
    float fadeProgress = 0;
    float nextWanderTime = 0;
    BaseSprite overlay;
    float overlaySpinAngle = 0, overlaySpinRate = 0;
    float pulseIntensity = 1;
    float pulsePhase = 0, pulseRate = 0;
    float height = 0;
    float flightParticleAccumulator = 0;
    uint32_t slotNumber = 0;
    uint32_t restart = 0;
    int32_t hitsLeft = 0;
    float flashPhase = 0;
    float radius = 0, radiusSquared = 0;
    float nextMessageTime = 0;
    Trigonometry trigonometry;
    char collectionMessage[kTextSize] = {};
    uint32_t arrivalDone = 1;
    float startTime = 0;
    float arrivalFactor = 0;
    float shakeX = 0, shakeY = 0;
    uint32_t bouncing = 0;
    float bounceSpeed = 0;
    float bounceBearing = 0, bounceCos = 0, bounceSin = 0;
    float bounceDeceleration = 0;
    float bounceHeading = 0;
    float followVelocityX = 0, followVelocityY = 0;
    uint32_t followTargetSet = 0;
    const int32_t* followTargetActive = nullptr;
    const double* followTargetX = nullptr;
    const double* followTargetY = nullptr;
    uint32_t following = 0;
    uint32_t delivered = 0;
    uint32_t pushMessageShown = 0;
    uint32_t pushesSinceMessage = 0;
    double lastPushTime = 0;
    TrailPoint trail[kTrailLength];
    float captureRangeSquared = 0, deliveryRangeSquared = 0;
    uint32_t attractionEnabled = 0;
    uint32_t attracted = 0;
    double attractionRangeSquared = kAttractionRange * kAttractionRange;
    float attractionVelocityX = 0, attractionVelocityY = 0;
    uint32_t goodyIndex = kNone;

private:
    double Now() const;
    double FrameTime() const;
    // The player's aircraft's position; (0, 0) without one.
    void PlayerPosition(double* px, double* py) const;
    void StartSpriteAnimation(BaseSprite& target, SpriteImage* image, float angle);
    void ShiftTrail();
    void Wander(double dt, double now);
    void KeepInsideBounds();
    void FollowCarrier();
    void Attract(double dt);
    void UpdateOverlay(double dt);
    void StartFade(double now);
    // A portrait speech of `type` and a message, at most once per pause.
    void Announce(uint32_t soundFlag, uint32_t soundIndex, uint32_t speechType, const char* text, uint32_t messageType,
                  double messageX, double messageY, bool speak);
};

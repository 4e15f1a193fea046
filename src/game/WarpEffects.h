// The five effects that play around the warp point at the end of a level:
// a swirl of particles drawn into the point (with four small screen
// distortions beside it), six chains of squares hovering over it, rings
// flying out of it, a burst of streaks whirling out in five spokes, and the
// spin that carries the controlled aircraft about the point and into it.
//
// The level script sets each effect up (particles and squares when the warp
// point opens, rings and streaks when the warp activates, the spin when the
// ship enters the warp); the world step advances each one at its end
// (UpdateWarpEffects) while its flag is 1; the draw pass draws particles,
// squares, rings and streaks over the warp nexus. All but the spin are pure
// presentation; the spin moves the controlled aircraft.
//
// Every effect is a fixed array sized for its base count, set up once per
// warp: nothing is allocated while they run. The counts in use follow the
// graphical complexity (the conversions of the world's read-only table).
// Time is the video timer's game clock, randomness the game's one generator.
#pragma once

#include <cstdint>

class SpriteImage;

// Base counts and sprites.
constexpr int32_t kWarpParticleItems = 100;
constexpr int32_t kWarpSquareGroups = 6;
constexpr int32_t kWarpSquareItems = 25;
constexpr int32_t kWarpRingItems = 50;
constexpr int32_t kWarpStreakItems = 1000;
constexpr uint32_t kWarpStreakSpriteID = 53056;
constexpr uint32_t kWarpRingSpriteID = 53057;
constexpr uint32_t kWarpParticleSpriteID = 53058;
constexpr uint32_t kWarpSquareFirstSpriteID = 53059; // plus the group, 0 to 5
// The spin reaches its end distance (a tenth of its start) after this long.
constexpr double kPlayerSpinSeconds = 5.0;

struct WarpParticleItem
{
    int32_t started = 0;
    double startDelay = 0.0;
    int32_t live = 0;
    double startTime = 0.0, endTime = 0.0, duration = 0.0;
    double startX = 0.0, startY = 0.0, endX = 0.0, endY = 0.0;
    double x = 0.0, y = 0.0;
    double peakBrightness = 0.0, brightness = 0.0;
    double startScale = 0.0, endScale = 0.0, scale = 0.0;
    double startRotation = 0.0, endRotation = 0.0, rotation = 0.0;
    uint16_t frame = 0;
    double orbitAngle = 0.0, orbitRate = 0.0, orbitAcceleration = 0.0;
    SpriteImage* image = nullptr;

    bool operator==(const WarpParticleItem&) const = default;
};

struct WarpSquareItem
{
    int32_t live = 0;
    double fadeStartTime = 0.0, fadeDuration = 0.0;
    double nextTargetChangeTime = 0.0; // the group's first square only
    double targetX = 0.0, targetY = 0.0;
    double x = 0.0, y = 0.0;
    double velocityX = 0.0, velocityY = 0.0;
    double maximumOpacity = 0.0, opacity = 0.0;
    double targetAngle = 0.0, angle = 0.0, angularSpeed = 0.0;
    double targetScale = 0.0, scale = 0.0, scaleSpeed = 0.0;
    SpriteImage* image = nullptr;

    bool operator==(const WarpSquareItem&) const = default;
};

struct WarpRingItem
{
    int32_t live = 0;
    double startTime = 0.0, endTime = 0.0, duration = 0.0;
    double startX = 0.0, startY = 0.0, endX = 0.0, endY = 0.0;
    double x = 0.0, y = 0.0;
    double fadePeak = 0.0, fade = 0.0;
    double startScale = 0.0, endScale = 0.0, scale = 0.0;
    SpriteImage* image = nullptr;

    bool operator==(const WarpRingItem&) const = default;
};

struct WarpStreakItem
{
    int32_t live = 0;
    double startTime = 0.0, endTime = 0.0, duration = 0.0;
    double centreX = 0.0, centreY = 0.0;
    double startDistance = 0.0, endDistance = 0.0, distance = 0.0;
    double startSideOffset = 0.0, endSideOffset = 0.0, sideOffset = 0.0;
    double peakBrightness = 0.0, brightness = 0.0;
    double angle = 0.0, angularSpeed = 0.0, angularAcceleration = 0.0, angularJerk = 0.0;
    double startLength = 0.0, endLength = 0.0, length = 0.0;
    SpriteImage* image = nullptr;
    double frameHeight = 1.0;
    double lengthScale = 1.0;

    bool operator==(const WarpStreakItem&) const = default;
};

// The effects' items and the spin's state are the world's (World::Warp); the
// warp point is the level script's (World::Script), the flags the specials'.
struct World;

// Set-ups, called by the level script at the world's warp point W.
void SetUpParticles(World& w);
void SetUpWarpSquares(World& w);
void SetUpRings(World& w);
void SetUpWarp(World& w);
// Starts (or restarts) the spin from where the controlled aircraft is now.
void SetUpPlayerSpin(World& w);

// One step of each effect.
void UpdateParticles(World& w);
void UpdateWarpSquares(World& w);
void UpdateRings(World& w);
void UpdateWarp(World& w);
void UpdatePlayerSpin(World& w);
// The world step's end: particles and squares while the warp is ready,
// rings and streaks while it is active, the spin while it runs; in this order.
void UpdateWarpEffects(World& w);

// Every live item with a sprite, at its place on the play field.
void DrawParticles(const World& w);
void DrawWarpSquares(const World& w);
void DrawRings(const World& w);
void DrawWarp(const World& w);
// The spinning ship is the aircraft's own draw (it is moved, not redrawn):
// the spin has nothing of its own to draw, and nothing calls this.
void DrawPlayerSpin(const World& w);

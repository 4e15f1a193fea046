/*
 * Animates the visuals around the warp point and swings the controlled aircraft about it. Set-up
 * functions scale the item counts, draw random parameters and write them into the world's fixed
 * arrays; the updates turn clock time into positions, scales and brightness; the draws read those
 * results without changing the world. Particles start over for as long as they are updated,
 * squares chase moving targets on springs, and rings and streaks run once from a scheduled start.
 * Set-ups must come before the updates that rely on their counts, images and times. Random numbers
 * come from the world's one generator, so the order and number of draws are part of the behaviour.
 */
#include "WarpEffects.h"
#include "World.h"

#include <algorithm>
#include <cmath>

#include "DistortionList.h"
#include "Game.h"
#include "GraphicalComplexity.h"
#include "LevelScript.h"
#include "PlayerAircraft.h"
#include "PlayerAircraftList.h"
#include "RandomNumber.h"
#include "SpriteImage.h"
#include "SpriteManager.h"
#include "VideoTimer.h"
#include "WorldTables.h"

namespace {

constexpr double kPi = 3.14159265358979323846;
constexpr double kTwoPi = 2.0 * kPi;

// The time on the clock of the world it happens in.
double Now(const World& w)
{
    return w.timer.clock;
}

// The step the world's clock moves by.
double FrameTime(const World& w)
{
    return w.timer.FrameDuration();
}

// Each call uses up one number of the world's generator. Adding, dropping or reordering calls
// changes each number drawn afterwards, for whatever else shares the generator too.
double U(RandomGenerator& random)
{
    return random.Unit();
}

// Yields null when there is no sprite manager. The set-ups store the pointer as it is, and the
// draw functions skip items whose image is null.
SpriteImage* Sprite(uint32_t id)
{
    return SpriteManager::spriteManager != nullptr ? SpriteManager::spriteManager->GetSpriteFromResourceID(id)
                                                   : nullptr;
}

// The base count for the complexity, never more than the array holds.
int32_t Scaled(const World& w, int32_t base)
{
    // The minimum is what keeps the loops inside the fixed arrays: a scaled count of 80 for a base
    // of 50 gives 50. A result of 0 is fine, as the divisions by the count sit inside loops that
    // then don't run.
    const uint32_t n = ScaledCount(&w.tables->conversions, static_cast<uint32_t>(base));
    return static_cast<int32_t>(std::min<uint32_t>(n, static_cast<uint32_t>(base)));
}

// A pure shift with no zoom: with the followed point at 1000 shown at 320, a world x of 1100 lands
// at 420.
double DisplayX(const World& w, double x)
{
    return x - w.viewTransform.shipTargetX + w.viewTransform.shipTargetDisplayX;
}

double DisplayY(const World& w, double y)
{
    return y - w.viewTransform.shipTargetY + w.viewTransform.shipTargetDisplayY;
}

// A new path into the warp point for a particle (17 draws, in this order).
void RespawnParticle(World& w, WarpParticleItem& p, double now)
{
    // Each draw that shares an expression with another would have no fixed order in C++, so the
    // values are drawn in separate statements.
    const double life = 0.75 + 0.75 * U(w.random);
    const double startDistance = 288.0 + 256.0 * U(w.random);
    const double endDistance = 4.0 + 2.0 * U(w.random);
    const double direction = kTwoPi * U(w.random);
    const double startJitterX = 32.0 * U(w.random);
    const double startJitterY = 32.0 * U(w.random);
    // The jitter is added on top of the circle and is never negative, so the start places lean up
    // to 32 units towards +x and +y.
    p.startX = w.script.warpPointX + startJitterX + startDistance * std::cos(direction);
    p.startY = w.script.warpPointY + startJitterY + startDistance * std::sin(direction);
    const double endJitterX = 4.0 * U(w.random);
    const double endJitterY = 4.0 * U(w.random);
    p.endX = w.script.warpPointX + endJitterX + endDistance * std::cos(direction);
    p.endY = w.script.warpPointY + endJitterY + endDistance * std::sin(direction);
    p.startScale = 0.5 + 0.5 * U(w.random);
    p.endScale = 0.02 + 0.05 * U(w.random);
    p.startRotation = kTwoPi * U(w.random);
    const double turn = 0.2 * kPi + 3.8 * kPi * U(w.random);
    // A coin toss: a draw below 0.5 truncates to 0 and turns backwards, one from 0.5 up truncates
    // to 1 and turns forwards. The turn itself is between 0.2 pi and 4 pi.
    p.endRotation = static_cast<int>(2.0 * U(w.random)) == 1 ? p.startRotation + turn : p.startRotation - turn;
    p.peakBrightness = 0.25 + 0.25 * U(w.random);
    // Drawn before the image is looked at, so a particle without a sprite still uses 17 numbers
    // and the sequence stays the same. The modulo below keeps the frame in range even if the
    // product reaches the frame count.
    const double frameDraw = U(w.random);
    const uint32_t frames = p.image != nullptr ? p.image->frameCount : 0;
    p.frame = frames == 0 ? 0 : static_cast<uint16_t>(static_cast<uint32_t>(frameDraw * frames) % frames);
    p.orbitAngle = kTwoPi * U(w.random);
    // Starts between pi/16 and pi/2 radians a second, then gains pi each second. Setting it anew
    // here stops the speed from building up over successive lives.
    p.orbitRate = kPi / 16.0 + 7.0 * kPi / 16.0 * U(w.random);
    p.orbitAcceleration = kPi;
    p.startTime = now;
    p.endTime = now + life;
    p.duration = life;
    p.live = 1;
}

// Only the radius of the straight start-to-end path is used; its direction is replaced by the
// orbit angle, which makes the particle spiral inwards. The caller respawns a particle once its
// end time has passed, so t stays within 0 to 1.
void AdvanceParticle(const World& w, WarpParticleItem& p, double now, double dt)
{
    const double t = (now - p.startTime) / p.duration;
    // Slow at first, then faster: t = 0.5 gives 0.125 + 0.1875 = 0.3125, and t = 1 gives exactly
    // 1.
    const double progress = 0.25 * t + 0.75 * t * t;
    p.orbitRate += dt * p.orbitAcceleration;
    p.orbitAngle += dt * p.orbitRate;
    const double bx = p.startX + progress * (p.endX - p.startX);
    const double by = p.startY + progress * (p.endY - p.startY);
    const double r = std::hypot(bx - w.script.warpPointX, by - w.script.warpPointY);
    p.x = w.script.warpPointX + r * std::sin(p.orbitAngle);
    p.y = w.script.warpPointY + r * std::cos(p.orbitAngle);
    // A parabola that is 0 at both ends of the life and reaches the peak at t = 0.5, so the jump
    // to a new path happens while the particle is dark.
    p.brightness = 4.0 * t * (1.0 - t) * p.peakBrightness;
    p.scale = p.startScale + progress * (p.endScale - p.startScale);
    p.rotation = p.startRotation + progress * (p.endRotation - p.startRotation);
}

double* DistortionTime(World& w, int k)
{
    // Lets loops address four separate fields by index. k must be 0 to 3, as nothing checks it.
    double* const times[4] = {&w.warp.nextDistortionTime0, &w.warp.nextDistortionTime1, &w.warp.nextDistortionTime2,
                              &w.warp.nextDistortionTime3};
    return times[k];
}

// One spring step of value and speed towards the target.
void Spring(double target, double* value, double* speed, double pull, double damping, double dt)
{
    *speed += dt * (pull * (target - *value) - damping * *speed);
    *value += dt * *speed;
}

// A chain's first square picks its next target (6 draws).
void NewSquareTarget(World& w, WarpSquareItem& first, double now)
{
    // The next change comes 0.75 to 1.5 seconds from now, and the target lies within 8 units of
    // the warp point on each axis.
    first.nextTargetChangeTime = now + 0.75 + 0.75 * U(w.random);
    first.targetX = w.script.warpPointX + 16.0 * U(w.random) - 8.0;
    first.targetY = w.script.warpPointY + 16.0 * U(w.random) - 8.0;
    // Two to three full turns, measured from the angle the square has now, so it keeps whirling
    // whichever way the toss falls.
    const double turn = 4.0 * kPi + kTwoPi * U(w.random);
    first.targetAngle = static_cast<int>(2.0 * U(w.random)) == 1 ? first.angle + turn : first.angle - turn;
    first.targetScale = 1.0 + 0.5 * U(w.random);
}

// Rings and streaks run once, live from their start to their end time: the
// fraction of its life an item has run, or -1 while it is not live.
template <class Item>
double LifeProgress(Item& item, double now)
{
    // With a start of 10 and a duration of 2, time 11 gives 0.5, time 12 still gives 1.0, and
    // anything later gives -1 for good. At exactly the start time the item isn't live yet. The
    // duration must not be 0; the set-ups make it at least 1.
    if (now > item.endTime)
        item.live = 0;
    else if (now > item.startTime)
        item.live = 1;
    return item.live == 0 ? -1.0 : (now - item.startTime) / item.duration;
}

} // namespace

void SetUpParticles(World& w)
{
    const double now = Now(w);
    // Spaces the four timers a quarter interval apart: at 2.25 seconds they fall due at 0, 0.5625,
    // 1.125 and 1.6875 seconds from now. Since each repeats at the full interval, the distortions
    // stay spread out instead of coming together.
    for (int k = 0; k < 4; ++k)
        *DistortionTime(w, k) = now + w.warp.miniDistortionTime * 0.25 * k;
    w.warp.scaledNumberParticleItems = Scaled(w, kWarpParticleItems);
    const int32_t n = w.warp.scaledNumberParticleItems;
    SpriteImage* image = Sprite(kWarpParticleSpriteID);
    for (int32_t i = 0; i < n; ++i)
    {
        WarpParticleItem& p = w.warp.particleItems[i];
        p.started = 0;
        p.live = 0;
        // Holds a point in time, not a length. The first lives are spread over two seconds: of 100
        // particles, number 50 starts 1 second from now.
        p.startDelay = now + 2.0 * i / n;
        p.image = image;
    }
}

void UpdateParticles(World& w)
{
    const double now = Now(w), dt = FrameTime(w);
    for (int32_t i = 0; i < w.warp.scaledNumberParticleItems; ++i)
    {
        WarpParticleItem& p = w.warp.particleItems[i];
        if (p.started == 0)
        {
            // Dormant until its delay has passed.
            if (!(now > p.startDelay))
                continue;
            // Marks the first life as begun; from then on the end time alone decides when the
            // particle gets a new path.
            p.started = 1;
            RespawnParticle(w, p, now);
        }
        else if (now > p.endTime)
            RespawnParticle(w, p, now);
        else if (now > p.startTime)
            p.live = 1;
        // Also runs in the step of a respawn, so place, scale and brightness belong to the new
        // path before the particle is next drawn.
        if (p.live != 0)
            AdvanceParticle(w, p, now, dt);
    }
    for (int k = 0; k < 4; ++k)
    {
        double* next = DistortionTime(w, k);
        // The next time is counted from now, not from the time that was due, so a long step brings
        // one distortion per timer and no burst to catch up.
        if (!(now >= *next))
            continue;
        // Both offsets are 128 to 256 units and positive, which puts each distortion on the +x, +y
        // side of the warp point.
        const double ox = 128.0 + 128.0 * U(w.random);
        const double oy = 128.0 + 128.0 * U(w.random);
        w.effects.distortions->StartDistortion(Distortion::kMedium, 6, w.script.warpPointX + ox,
                                               w.script.warpPointY + oy, false);
        *next = now + w.warp.miniDistortionTime;
    }
}

void DrawParticles(const World& w)
{
    for (int32_t i = 0; i < w.warp.scaledNumberParticleItems; ++i)
    {
        const WarpParticleItem& p = w.warp.particleItems[i];
        if (p.live != 0 && p.image != nullptr)
            p.image->Draw(DisplayX(w, p.x), DisplayY(w, p.y), p.frame, p.rotation, p.scale, PlayFieldGlow,
                          p.brightness);
    }
}

// Builds each chain from its first square: that one makes ten draws, and each follower copies the
// square before it, then gets its own fade and opacity. The whole chain therefore starts at one
// place with one target and spreads out only through the weaker springs used in the update.
void SetUpWarpSquares(World& w)
{
    const double now = Now(w);
    w.warp.scaledNumberWarpSquareItems = Scaled(w, kWarpSquareItems);
    const int32_t n = w.warp.scaledNumberWarpSquareItems;
    for (int32_t g = 0; g < kWarpSquareGroups; ++g)
    {
        SpriteImage* image = Sprite(kWarpSquareFirstSpriteID + static_cast<uint32_t>(g));
        for (int32_t i = 0; i < n; ++i)
        {
            WarpSquareItem& s = w.warp.warpSquareItems[g][i];
            if (i == 0)
            {
                s.nextTargetChangeTime = now + 0.75 + 0.75 * U(w.random);
                s.targetX = w.script.warpPointX + 16.0 * U(w.random) - 8.0;
                s.targetY = w.script.warpPointY + 16.0 * U(w.random) - 8.0;
                // Their values are dropped, but removing the calls would shift the numbers of all
                // later draws.
                U(w.random); // two draws the chain does not use
                U(w.random);
                s.x = w.script.warpPointX;
                s.y = w.script.warpPointY;
                s.velocityX = s.velocityY = 0.0;
                s.opacity = 0.0;
                const double turn = 4.0 * kPi + kTwoPi * U(w.random);
                s.targetAngle = static_cast<int>(2.0 * U(w.random)) == 1 ? turn : -turn;
                s.angle = kTwoPi * U(w.random);
                s.angularSpeed = 0.0;
                s.targetScale = 0.95 + 0.1 * U(w.random);
                s.scale = 0.95 + 0.1 * U(w.random);
                s.scaleSpeed = 0.0;
            }
            else
                s = w.warp.warpSquareItems[g][i - 1];
            s.live = 1;
            s.fadeStartTime = now;
            // Squares further down the chain fade in more slowly and stay fainter. With 25 in use,
            // the first takes 2 seconds to reach 0.9 and the last takes 2.96 seconds to reach
            // 0.132.
            s.fadeDuration = 2.0 + static_cast<double>(i) / n;
            s.maximumOpacity = 0.1 + 0.8 * (1.0 - static_cast<double>(i) / n);
            s.image = image;
        }
    }
}

void UpdateWarpSquares(World& w)
{
    const double now = Now(w), dt = FrameTime(w);
    const int32_t n = w.warp.scaledNumberWarpSquareItems;
    // Without this an empty chain would still pick targets for its first square and use up random
    // numbers.
    if (n <= 0)
        return;
    for (int32_t g = 0; g < kWarpSquareGroups; ++g)
    {
        WarpSquareItem* chain = w.warp.warpSquareItems[g];
        if (chain[0].nextTargetChangeTime <= now)
            NewSquareTarget(w, chain[0], now);
        for (int32_t i = 0; i < n; ++i)
        {
            WarpSquareItem& s = chain[i];
            if (s.live == 0)
                continue;
            // Weakens the springs along the chain so that the followers trail behind: 1.0 for the
            // first square, 0.136 for the last of 25.
            const double k = 1.0 - 0.9 * static_cast<double>(i) / n;
            // For the first square the position's damping of 2 is below the critical 4 for a pull
            // of 4, so it swings past its target. The angle's damping of 8 is above it, so the
            // turn eases in without swinging.
            Spring(s.targetX, &s.x, &s.velocityX, 4.0 * k, 2.0 * k, dt);
            Spring(s.targetY, &s.y, &s.velocityY, 4.0 * k, 2.0 * k, dt);
            Spring(s.targetAngle, &s.angle, &s.angularSpeed, 4.0 * k, 8.0 * k, dt);
            Spring(s.targetScale, &s.scale, &s.scaleSpeed, 8.0 * k, 4.0 * k, dt);
            if (i > 0)
            {
                // Copied after the follower's own spring step, so a new target reaches the
                // followers one step later than the first square.
                s.targetX = chain[0].targetX;
                s.targetY = chain[0].targetY;
                s.targetAngle = chain[0].targetAngle;
                s.targetScale = chain[0].targetScale;
            }
            s.opacity = std::min(1.0, (now - s.fadeStartTime) / s.fadeDuration) * s.maximumOpacity;
        }
    }
}

void DrawWarpSquares(const World& w)
{
    for (int32_t g = 0; g < kWarpSquareGroups; ++g)
        for (int32_t i = 0; i < w.warp.scaledNumberWarpSquareItems; ++i)
        {
            const WarpSquareItem& s = w.warp.warpSquareItems[g][i];
            if (s.live != 0 && s.image != nullptr)
                s.image->Draw(DisplayX(w, s.x), DisplayY(w, s.y), 0, s.angle, s.scale, PlayFieldGlow, s.opacity);
        }
}

void SetUpRings(World& w)
{
    const double now = Now(w);
    w.warp.scaledNumberRingItems = Scaled(w, kWarpRingItems);
    const int32_t n = w.warp.scaledNumberRingItems;
    SpriteImage* image = Sprite(kWarpRingSpriteID);
    for (int32_t i = 0; i < n; ++i)
    {
        WarpRingItem& r = w.warp.ringItems[i];
        const double f = static_cast<double>(i) / n;
        r.live = 0;
        // Starts crowd together towards the end: the ring at f = 0 starts at once, the one at f =
        // 0.5 after 3 seconds, and the last ones just before 4 seconds.
        r.startTime = now + 4.0 * f * (2.0 - f);
        r.duration = 1.0 + U(w.random);
        r.endTime = r.startTime + r.duration;
        // Later rings start further out: the distance is 16 to 40 for f = 0 and 80 to 136 for f =
        // 0.5.
        const double a = 4.0 + 32.0 * f, b = 16.0 + 64.0 * f;
        const double startDistance = 2.0 * (2.0 * a + (b - a) * U(w.random));
        const double c = 16.0 + 64.0 * f, d = 32.0 + 128.0 * f;
        const double travel = 2.0 * (16.0 + 256.0 * f + c + (d - c) * U(w.random));
        const double direction = kTwoPi * U(w.random);
        r.startX = w.script.warpPointX + startDistance * std::cos(direction);
        r.startY = w.script.warpPointY + startDistance * std::sin(direction);
        // Travels along the same direction as the start offset, so the ring moves straight away
        // from the warp point.
        r.endX = r.startX + travel * std::cos(direction);
        r.endY = r.startY + travel * std::sin(direction);
        r.x = r.startX;
        r.y = r.startY;
        r.fadePeak = 0.25 + 0.75 * f;
        r.startScale = 0.2 + 2.0 * f * U(w.random);
        r.endScale = r.startScale + 0.4 + 2.0 * f + f * U(w.random);
        r.scale = r.startScale;
        r.fade = 0.0;
        r.image = image;
    }
}

void UpdateRings(World& w)
{
    const double now = Now(w);
    for (int32_t i = 0; i < w.warp.scaledNumberRingItems; ++i)
    {
        WarpRingItem& r = w.warp.ringItems[i];
        const double t = LifeProgress(r, now);
        if (t < 0.0)
            continue;
        // Squaring makes the ring speed up: at half its life it has covered a quarter of the way.
        // The fade uses plain t, so it still peaks at mid-life.
        const double t2 = t * t;
        r.x = r.startX + t2 * (r.endX - r.startX);
        r.y = r.startY + t2 * (r.endY - r.startY);
        r.scale = r.startScale + t2 * (r.endScale - r.startScale);
        r.fade = 4.0 * t * (1.0 - t) * r.fadePeak;
    }
}

// The sprite gets 1 minus the fade: 1.0 at either end of a ring's life, and 0.75 at mid-life for a
// ring whose peak is 0.25.
void DrawRings(const World& w)
{
    for (int32_t i = 0; i < w.warp.scaledNumberRingItems; ++i)
    {
        const WarpRingItem& r = w.warp.ringItems[i];
        if (r.live != 0 && r.image != nullptr)
            r.image->Draw(DisplayX(w, r.x), DisplayY(w, r.y), 0, 0.0, r.scale, PlayFieldFade, 1.0 - r.fade);
    }
}

void SetUpWarp(World& w)
{
    const double now = Now(w);
    SpriteImage* image = Sprite(kWarpStreakSpriteID);
    // The update divides by this height, so 1.0 stands in when there is no image or its height is
    // 0.
    const double frameHeight = image != nullptr && image->frameHeight != 0 ? image->frameHeight : 1.0;
    w.warp.scaledNumberWarpItems = Scaled(w, kWarpStreakItems);
    const int32_t n = w.warp.scaledNumberWarpItems;
    for (int32_t i = 0; i < n; ++i)
    {
        WarpStreakItem& s = w.warp.warpItems[i];
        const double f = static_cast<double>(i) / n;
        s.image = image;
        s.frameHeight = frameHeight;
        s.live = 0;
        // The streak keeps its own copy of the warp point, and both the update and the draw work
        // from that copy.
        s.centreX = w.script.warpPointX;
        s.centreY = w.script.warpPointY;
        // Five spokes: streak i lies on spoke i mod 5, the first towards -y.
        s.angle = (i % 5) * kTwoPi / 5.0 - kPi / 2.0;
        s.startTime = now + 4.0 * f * (2.0 - f);
        s.duration = 1.0 + U(w.random);
        s.endTime = s.startTime + s.duration;
        s.startDistance = 2.0 * (32.0 * f + 32.0 + (16.0 * f + 8.0) * (1.0 + U(w.random)));
        // Builds on the start distance just computed, which is already doubled, and doubles it
        // again: for f = 0, a start of 80 and a draw of 0 it gives 2 * (80 + 64) = 288. The start
        // distance must be set first.
        s.endDistance = 2.0 * (384.0 * f + s.startDistance + (64.0 * f + 64.0) * (1.0 + U(w.random)));
        s.startSideOffset = 64.0 * U(w.random) - 32.0;
        s.endSideOffset = 64.0 * U(w.random) - 32.0;
        s.peakBrightness = 0.25 + 0.75 * f;
        s.brightness = 0.0;
        s.angularSpeed = 0.0;
        s.angularAcceleration = 0.01 * kPi * (f + 1.0);
        // The acceleration itself grows, faster for later streaks, so a streak leaves its spoke
        // slowly and then whips round.
        s.angularJerk = kTwoPi * (f + 0.1);
        s.startLength = 2.5 * (128.0 * f + 64.0 + (384.0 * f + 64.0) * U(w.random));
        s.endLength = s.startLength + 2.5 * (384.0 * f + 64.0 + (128.0 * f + 64.0) * U(w.random));
        s.lengthScale = 1.0;
        s.distance = s.startDistance;
        s.sideOffset = s.startSideOffset;
        s.length = s.startLength;
    }
}

void UpdateWarp(World& w)
{
    const double now = Now(w), dt = FrameTime(w);
    for (int32_t i = 0; i < w.warp.scaledNumberWarpItems; ++i)
    {
        WarpStreakItem& s = w.warp.warpItems[i];
        const double t = LifeProgress(s, now);
        if (t < 0.0)
            continue;
        // Eases in and out: t = 0.25 gives about 0.146, t = 0.5 gives 0.5, and t = 1 gives 1.
        const double e = (1.0 - std::cos(kPi * t)) / 2.0;
        s.length = s.startLength + e * (s.endLength - s.startLength);
        // Turns a length into a stretch of the sprite: 200 units on a frame 50 high gives 4.
        s.lengthScale = s.length / s.frameHeight;
        s.distance = s.startDistance + e * (s.endDistance - s.startDistance);
        s.sideOffset = s.startSideOffset + e * (s.endSideOffset - s.startSideOffset);
        s.brightness = (1.0 - std::cos(kTwoPi * t)) / 2.0 * s.peakBrightness;
        // Each line uses the value just updated above it. As this runs only while the streak is
        // live, a late streak begins turning from its spoke's angle at its own start.
        s.angularAcceleration += dt * s.angularJerk;
        s.angularSpeed += dt * s.angularAcceleration;
        s.angle += dt * s.angularSpeed;
    }
}

void DrawWarp(const World& w)
{
    for (int32_t i = 0; i < w.warp.scaledNumberWarpItems; ++i)
    {
        const WarpStreakItem& s = w.warp.warpItems[i];
        if (s.live == 0 || s.image == nullptr)
            continue;
        const double c = std::cos(s.angle), sn = std::sin(s.angle);
        // Distance runs along the spoke and the side offset at right angles to it. On the first
        // spoke, at -pi/2, that gives x = centre + offset and y = centre - distance.
        const double x = s.centreX + s.distance * c - s.sideOffset * sn;
        const double y = s.centreY + s.distance * sn + s.sideOffset * c;
        s.image->DrawScaled(DisplayX(w, x), DisplayY(w, y), 0, -s.angle, 1.0, s.lengthScale, PlayFieldGlow,
                            s.brightness);
    }
}

void DrawPlayerSpin(const World&) {}

void SetUpPlayerSpin(World& w)
{
    const PlayerAircraft* aircraft = w.playerAircraftList.controlledAircraft;
    // Leaves the flag and the earlier spin state untouched, so without an aircraft no new spin
    // begins.
    if (aircraft == nullptr)
        return;
    w.specials.playerSpinActive = 1;
    w.warp.playerSpinBearingRate = 0.0;
    w.warp.playerSpinBearing = aircraft->heading;
    const double dx = aircraft->x - w.script.warpPointX, dy = aircraft->y - w.script.warpPointY;
    const double d = std::hypot(dx, dy);
    w.warp.playerSpinDistance = w.warp.playerSpinStartDistance = d;
    w.warp.playerSpinEndDistance = 0.1 * d;
    // Matches the cosine and sine in the update, so the orbit begins where the aircraft is and
    // doesn't jump. At the warp point itself the distance is 0 and it stays there.
    w.warp.playerSpinAngle = std::atan2(dy, dx);
    w.warp.playerSpinAngleRate = kPi / 16.0;
    w.warp.playerSpinStartTime = Now(w);
}

void UpdatePlayerSpin(World& w)
{
    const double now = Now(w), dt = FrameTime(w);
    // The orbit angle decreases while the bearing increases, so the ship turns on itself against
    // the sense of its orbit. Both rates keep growing, even after the distance has stopped
    // shrinking.
    w.warp.playerSpinAngleRate += dt * kPi;
    w.warp.playerSpinAngle -= dt * w.warp.playerSpinAngleRate;
    w.warp.playerSpinBearingRate += dt * 1.5 * kPi;
    w.warp.playerSpinBearing += dt * w.warp.playerSpinBearingRate;
    // The warp-out runs on well past the spin's 5 s: the ship is held at
    // the end distance rather than carried through the point and out again.
    const double progress = std::clamp((now - w.warp.playerSpinStartTime) / kPlayerSpinSeconds, 0.0, 1.0);
    // From a start of 600 and an end of 60, the distance is 330 after 2.5 seconds.
    w.warp.playerSpinDistance =
        w.warp.playerSpinStartDistance + (w.warp.playerSpinEndDistance - w.warp.playerSpinStartDistance) * progress;
    PlayerAircraft* aircraft = w.playerAircraftList.controlledAircraft;
    // Tested after the spin state has advanced, so the spin keeps its course while there is no
    // controlled aircraft.
    if (aircraft == nullptr)
        return;
    aircraft->x = w.script.warpPointX + w.warp.playerSpinDistance * std::cos(w.warp.playerSpinAngle);
    aircraft->y = w.script.warpPointY + w.warp.playerSpinDistance * std::sin(w.warp.playerSpinAngle);
    // The same bearing, kept within one turn for the aircraft.
    const double bearing = std::remainder(w.warp.playerSpinBearing, kTwoPi);
    // The remainder lies between -pi and pi, so a bearing of 7 becomes about 0.717. The stored
    // bearing is left to grow, and the place and headings are overwritten outright, whatever they
    // held before.
    aircraft->heading = bearing;
    aircraft->trackHeading = static_cast<float>(bearing);
}

// The three flags are tested independently, so several effects can run in one step, and none is
// cleared here. Of these updates the particles and the squares draw random numbers, so swapping
// those two would change what both get.
void UpdateWarpEffects(World& w)
{
    if (w.specials.warpIsReady == 1)
    {
        UpdateParticles(w);
        UpdateWarpSquares(w);
    }
    if (w.specials.warpIsActive == 1)
    {
        UpdateRings(w);
        UpdateWarp(w);
    }
    if (w.specials.playerSpinActive == 1)
        UpdatePlayerSpin(w);
}

/*
 * Runs a timed ball that stands where the controlled aircraft was when it started and sends beams
 * out to strike targets around it. StartSpecialMegaBall fills the shared state in `w.megaBall`,
 * UpdateSpecialMegaBall then advances it once per step, and DrawSpecialMegaBall only reads it.
 * Each update first gives every world kind its search, then moves the beams on. A beam slot goes
 * from reaching to attached, strikes, draws back and becomes free again. MegaBallHolds,
 * MegaBallReaches and AimFreeMegaBallBeam are the outside way to the slots: they tell what is
 * already held, what is in range, and aim a free beam.
 */
#include "MegaBall.h"
#include "MegaBallBeams.h"
#include "World.h"

#include <GL/gl.h>

#include <cmath>

#include "DistortionList.h"
#include "Game.h"
#include "GoodyPowers.h"
#include "GoodyPropertiesResource.h"
#include "PlayerAircraftList.h"
#include "SpriteImage.h"
#include "VideoTimer.h"
#include "WorldKinds.h"

namespace mega_ball {

// Type and unit count only while the slot is active, so what a finished beam leaves behind holds
// nothing. A beam drawing back is still active and still holds its target.
bool Held(World& w, uint16_t type, uint16_t unit)
{
    for (uint32_t b = 0; b < kMegaBallBeams; ++b)
        if (w.megaBall.goodyMegaBallBeamActive[b] == 1 && w.megaBall.goodyMegaBallEnemyType[b] == type &&
            w.megaBall.goodyMegaBallUnitIndex[b] == unit)
            return true;
    return false;
}

// Measures against the full radius, not the growing one, so a target can be in range while the
// ball is still expanding. The box test rejects far points before the squared distance is
// compared: with radius 100, an offset of (80, 70) passes the box but fails, as 11300 exceeds
// 10000.
bool InRange(World& w, double x, double y)
{
    const double dx = x - w.megaBall.goodyMegaBallX, dy = y - w.megaBall.goodyMegaBallY;
    const double r = w.megaBall.goodyMegaBallMaximumRadius;
    return std::fabs(dx) <= r && std::fabs(dy) <= r &&
           dx * dx + dy * dy <= w.megaBall.goodyMegaBallMaximumRadiusSquared;
}

// Gives the lowest slot that is both inactive and past its available time, or -1 when there is
// none.
int32_t FreeBeam(World& w, double now)
{
    for (uint32_t b = 0; b < kMegaBallBeams; ++b)
        if (w.megaBall.goodyMegaBallBeamActive[b] == 0 && w.megaBall.goodyMegaBallAvailableTime[b] <= now)
            return static_cast<int32_t>(b);
    return -1;
}

// Puts slot `b` into the reaching phase, overwriting whatever it held, so `b` must come from
// FreeBeam.
void AimBeam(World& w, int32_t b, double now, uint16_t type, uint16_t unit, uint32_t circle,
             const uint32_t* active, const double* x, const double* y)
{
    w.megaBall.goodyMegaBallPhase[b] = kMegaBallReaching;
    w.megaBall.goodyMegaBallPhaseTime[b] = now;
    w.megaBall.goodyMegaBallEnemyType[b] = type;
    w.megaBall.goodyMegaBallBeamActive[b] = 1;
    w.megaBall.goodyMegaBallUnitIndex[b] = unit;
    w.megaBall.goodyMegaBallTargetIndex[b] = circle;
    // The three pointers are kept, not the values behind them: the beam follows a moving target by
    // reading them again on later steps and draws. They must stay valid until the beam has
    // finished with its target.
    w.megaBall.goodyMegaBallTargetActive[b] = active;
    w.megaBall.goodyMegaBallTargetX[b] = x;
    w.megaBall.goodyMegaBallTargetY[b] = y;
    w.megaBall.goodyMegaBallLastX[b] = w.megaBall.goodyMegaBallX;
    w.megaBall.goodyMegaBallLastY[b] = w.megaBall.goodyMegaBallY;
    w.megaBall.goodyMegaBallFraction[b] = 0.0;
    PlaySpecialSound(w, w.megaBall.goodyMegaBallHasBeamSound, w.megaBall.goodyMegaBallBeamSoundIndex);
}

} // namespace mega_ball

using namespace mega_ball;

namespace {

// A beam reaches its target, and draws back, in a quarter second.
constexpr double kBeamRate = 4.0;
constexpr double kBeamStagger = 0.25;
constexpr uint16_t kNoUnit = 0xE0FF; // the low 16 bits of 99999999
// The rim loops run from 0 to 32 inclusive, 33 points, so that the last point falls on the first
// and closes the circle.
constexpr int kRimSteps = 32;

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

// Whether the target of beam `b` died or left: its kind says, or else its
// active word is 0.
bool TargetGone(World& w, uint32_t b)
{
    const WorldKind* kind = WorldKindOfNumber(w.megaBall.goodyMegaBallEnemyType[b]);
    if (kind != nullptr && kind->ballGone != nullptr)
        return kind->ballGone(w, w.megaBall.goodyMegaBallUnitIndex[b]);
    // The null test must come first, since the word behind the pointer is read right after it.
    return w.megaBall.goodyMegaBallTargetActive[b] == nullptr || *w.megaBall.goodyMegaBallTargetActive[b] == 0;
}

// A boss's beam ends at its circle; any other at the target's position.
void RememberTargetPoint(World& w, uint32_t b)
{
    // Reads the position even when the target has just gone, so the coordinates' storage has to
    // outlive the target. The point is frozen here because drawing back no longer follows the
    // target.
    w.megaBall.goodyMegaBallLastX[b] = *w.megaBall.goodyMegaBallTargetX[b];
    w.megaBall.goodyMegaBallLastY[b] = *w.megaBall.goodyMegaBallTargetY[b];
    const WorldKind* kind = WorldKindOfNumber(w.megaBall.goodyMegaBallEnemyType[b]);
    if (kind != nullptr && kind->ballCircle != nullptr)
        kind->ballCircle(w, w.megaBall.goodyMegaBallUnitIndex[b], w.megaBall.goodyMegaBallTargetIndex[b],
                         &w.megaBall.goodyMegaBallLastX[b], &w.megaBall.goodyMegaBallLastY[b]);
}

// The target of beam `b` struck once, as its kind strikes it.
void Strike(World& w, uint32_t b)
{
    const WorldKind* kind = WorldKindOfNumber(w.megaBall.goodyMegaBallEnemyType[b]);
    // `ballStrike` is called without a test of its own: a kind whose number a beam can carry must
    // supply it.
    if (kind != nullptr)
        kind->ballStrike(w, w.megaBall.goodyMegaBallUnitIndex[b]);
}

// Moves each active beam by at most one phase per call. A beam aimed at 10.0 s passes fraction 1
// just after 10.25 s, strikes on the following call, and then takes another quarter second to draw
// back.
void RunBeams(World& w, double now)
{
    for (uint32_t b = 0; b < kMegaBallBeams; ++b)
    {
        if (w.megaBall.goodyMegaBallBeamActive[b] != 1)
            continue;
        switch (w.megaBall.goodyMegaBallPhase[b])
        {
        case kMegaBallReaching:
            w.megaBall.goodyMegaBallFraction[b] = (now - w.megaBall.goodyMegaBallPhaseTime[b]) * kBeamRate;
            if (w.megaBall.goodyMegaBallFraction[b] > 1.0)
            {
                // Held at 1 so the beam is never drawn past its target; the strike waits for the
                // next call.
                w.megaBall.goodyMegaBallFraction[b] = 1.0;
                w.megaBall.goodyMegaBallPhase[b] = kMegaBallAttached;
                w.megaBall.goodyMegaBallPhaseTime[b] = now;
            }
            else if (TargetGone(w, b))
            {
                // The target went on the way: draw back from where the beam got to.
                w.megaBall.goodyMegaBallPhase[b] = kMegaBallDrawingBack;
                // Drawing back shows a length of 1 - fraction, so the fraction is mirrored to keep
                // the beam's length: 0.3 of the way out becomes 0.7 of the way back.
                w.megaBall.goodyMegaBallFraction[b] = 1.0 - w.megaBall.goodyMegaBallFraction[b];
                // The phase start is set back to match, 0.7 / 4 = 0.175 s before now, so the next
                // step's fraction continues from 0.7 instead of starting over at 0.
                w.megaBall.goodyMegaBallPhaseTime[b] = now - w.megaBall.goodyMegaBallFraction[b] / kBeamRate;
                RememberTargetPoint(w, b);
            }
            break;
        case kMegaBallAttached:
            Strike(w, b);
            w.megaBall.goodyMegaBallPhase[b] = kMegaBallDrawingBack;
            w.megaBall.goodyMegaBallPhaseTime[b] = now;
            RememberTargetPoint(w, b);
            break;
        case kMegaBallDrawingBack:
            w.megaBall.goodyMegaBallFraction[b] = (now - w.megaBall.goodyMegaBallPhaseTime[b]) * kBeamRate;
            if (w.megaBall.goodyMegaBallFraction[b] > 1.0)
            {
                // Clearing the active flag below frees the slot, and a search on the next step can
                // aim it again.
                w.megaBall.goodyMegaBallFraction[b] = 1.0;
                w.megaBall.goodyMegaBallPhase[b] = kMegaBallDone;
                w.megaBall.goodyMegaBallBeamActive[b] = 0;
            }
            break;
        default:
            break;
        }
    }
}

// One quad of a beam's band, from `from` to `to` along it.
void BeamQuad(double fx, double fy, double tx, double ty, double nx, double ny, double fromAlpha, double toAlpha)
{
    // Colour and alpha are scaled together because the caller blends with GL_ONE, which expects
    // colour already multiplied by alpha. A share of 0 is fully transparent.
    auto colour = [](double share) { glColor4d(0.0, 0.5 * share, 0.5 * share, 0.3 * share); };
    colour(fromAlpha);
    glTexCoord2d(1.0, 0.0);
    glVertex2d(fx + nx, fy + ny);
    colour(toAlpha);
    glTexCoord2d(1.0, 1.0);
    glVertex2d(tx + nx, ty + ny);
    glTexCoord2d(0.0, 1.0);
    glVertex2d(tx - nx, ty - ny);
    colour(fromAlpha);
    glTexCoord2d(0.0, 0.0);
    glVertex2d(fx - nx, fy - ny);
}

// Takes the ball's centre in display coordinates and relies on the blending set by
// DrawSpecialMegaBall. Texturing is switched on again at the end, whichever way the bands were
// drawn.
void DrawBeams(const World& w, double cx, double cy)
{
    const bool textured =
        w.carried.goodyMegaBallSwooshImage != nullptr && w.carried.goodyMegaBallSwooshImage->textureID != 0;
    if (textured)
    {
        glEnable(GL_TEXTURE_2D);
        glBindTexture(GL_TEXTURE_2D, w.carried.goodyMegaBallSwooshImage->Texture());
    }
    else
        glDisable(GL_TEXTURE_2D); // no swoosh sprite in the data: plain bands
    const double worldToDisplayX = w.viewTransform.shipTargetDisplayX - w.viewTransform.shipTargetX;
    const double worldToDisplayY = w.viewTransform.shipTargetDisplayY - w.viewTransform.shipTargetY;
    glBegin(GL_QUADS);
    for (uint32_t b = 0; b < kMegaBallBeams; ++b)
    {
        if (w.megaBall.goodyMegaBallBeamActive[b] != 1)
            continue;
        const double f = w.megaBall.goodyMegaBallFraction[b];
        double vx = 0.0, vy = 0.0, width = 0.0;
        if (w.megaBall.goodyMegaBallPhase[b] == kMegaBallDrawingBack)
        {
            // Both points are world positions, so their difference needs no shift to the display.
            vx = (1.0 - f) * (w.megaBall.goodyMegaBallLastX[b] - w.megaBall.goodyMegaBallX);
            vy = (1.0 - f) * (w.megaBall.goodyMegaBallLastY[b] - w.megaBall.goodyMegaBallY);
            // The width is half the band's, as it is laid off on both sides. It runs from 16 down
            // to 8 going out and back up to 16 here, so a beam turned round early keeps its width:
            // 1.7 * 8 and 8 + 8 * 0.7 are both 13.6.
            width = 8.0 + 8.0 * f;
        }
        else
        {
            // The target's live world position is shifted to the display before the centre is
            // taken off.
            vx = f * (*w.megaBall.goodyMegaBallTargetX[b] + worldToDisplayX - cx);
            vy = f * (*w.megaBall.goodyMegaBallTargetY[b] + worldToDisplayY - cy);
            width = (2.0 - f) * 8.0;
        }
        const double length = std::hypot(vx, vy);
        // Leaves out a beam without length, which has no direction and would divide by zero below;
        // written this way, the test catches a NaN too.
        if (!(length > 0.0))
            continue;
        const double ux = vx / length, uy = vy / length;
        const double nx = width * uy, ny = -width * ux;
        // The band fades in over its first part and out over its last. Under 128 units both joints
        // sit at the middle and the solid quad is empty; at 200 units there are 64 of fade, 72
        // solid and 64 of fade.
        double p1x = cx + vx / 2, p1y = cy + vy / 2, p2x = p1x, p2y = p1y;
        if (length >= 128.0)
        {
            p1x = cx + 64.0 * ux, p1y = cy + 64.0 * uy;
            p2x = cx + vx - 64.0 * ux, p2y = cy + vy - 64.0 * uy;
        }
        BeamQuad(cx, cy, p1x, p1y, nx, ny, 0.0, 1.0);
        BeamQuad(p1x, p1y, p2x, p2y, nx, ny, 1.0, 1.0);
        BeamQuad(p2x, p2y, cx + vx, cy + vy, nx, ny, 1.0, 0.0);
    }
    glEnd();
    glEnable(GL_TEXTURE_2D);
}

} // namespace

bool MegaBallHolds(World& w, uint16_t target, uint16_t unit)
{
    return Held(w, target, unit);
}

bool MegaBallReaches(World& w, double x, double y)
{
    return InRange(w, x, y);
}

// Returns false and changes nothing when no slot is free. It tests neither range nor whether the
// target is already held, so the caller has to ask MegaBallReaches and MegaBallHolds first.
bool AimFreeMegaBallBeam(World& w, double now, uint16_t target, uint16_t unit, uint32_t circle,
                         const uint32_t* active, const double* x, const double* y)
{
    const int32_t b = FreeBeam(w, now);
    if (b < 0)
        return false;
    AimBeam(w, b, now, target, unit, circle, active, x, y);
    return true;
}

// Needs a goody that is not null. Every beam slot is set again because an earlier ball may have
// ended with beams still out, their pointers aimed at old targets.
void StartSpecialMegaBall(World& w, const GoodyPropertiesResource* goody)
{
    const PlayerAircraft* ship = w.playerAircraftList.controlledAircraft;
    const double now = Now(w), lifetime = goody->megaBallTime;
    w.specials.goodyMegaBallActive = 1;
    // The centre is taken once and not moved afterwards, so the ball stays behind when the
    // aircraft flies on. Without a controlled aircraft it stands at the world's origin.
    w.megaBall.goodyMegaBallX = ship != nullptr ? ship->x : 0.0;
    w.megaBall.goodyMegaBallY = ship != nullptr ? ship->y : 0.0;
    w.megaBall.goodyMegaBallTimeRemaining = w.megaBall.goodyMegaBallActiveTime = lifetime;
    w.megaBall.goodyMegaBallSpriteImage = GoodySpecialImageOf(goody, kMegaBallImage);
    w.megaBall.goodyMegaBallHasImage = w.megaBall.goodyMegaBallSpriteImage != nullptr ? 1 : 0;
    w.megaBall.goodyMegaBallMaximumRadius = goody->megaBallRadius;
    w.megaBall.goodyMegaBallMaximumRadiusSquared =
        w.megaBall.goodyMegaBallMaximumRadius * w.megaBall.goodyMegaBallMaximumRadius;
    for (uint32_t b = 0; b < kMegaBallBeams; ++b)
    {
        w.megaBall.goodyMegaBallBeamActive[b] = w.megaBall.goodyMegaBallPhase[b] =
            w.megaBall.goodyMegaBallTargetIndex[b] = 0;
        w.megaBall.goodyMegaBallPhaseTime[b] = w.megaBall.goodyMegaBallFraction[b] = w.megaBall.goodyMegaBallLastX[b] =
            w.megaBall.goodyMegaBallLastY[b] = 0.0;
        w.megaBall.goodyMegaBallEnemyType[b] = kMegaBallNoTarget;
        w.megaBall.goodyMegaBallUnitIndex[b] = kNoUnit;
        w.megaBall.goodyMegaBallTargetActive[b] = nullptr;
        w.megaBall.goodyMegaBallTargetX[b] = w.megaBall.goodyMegaBallTargetY[b] = nullptr;
        // Slot 0 can be aimed at once, slot 1 after 0.25 s, and so on. This time is not moved
        // later, so it spreads out only each slot's first use.
        w.megaBall.goodyMegaBallAvailableTime[b] = now + kBeamStagger * b;
    }
    w.megaBall.goodyMegaBallStartTime = now;
    w.megaBall.goodyMegaBallEndTime = now + lifetime;
    // The growth and the fade take 0.75 s each, or half a short lifetime each.
    const double edge = lifetime > 1.5 ? 0.75 : lifetime / 2.0;
    // A lifetime of 1 s gives an edge of 0.5 s, so the fade begins just as the growth ends; at 3 s
    // the ball stays at full size for 1.5 s between them.
    w.megaBall.goodyMegaBallFadeTime = w.megaBall.goodyMegaBallEndTime - edge;
    w.megaBall.goodyMegaBallExpandTime = now + edge;
    w.megaBall.goodyMegaBallOpacity = w.megaBall.goodyMegaBallFadeFraction = w.megaBall.goodyMegaBallCurrentRadius =
        0.0;
    w.megaBall.goodyMegaBallEnemyDamage = goody->megaBallDamage;
    TakeSpecialEndSound(goody, &w.megaBall.goodyMegaBallHasEndSound, &w.megaBall.goodyMegaBallEndSoundIndex);
    const bool beamSound = goody->beamSoundFlag == 1 && goody->beamSoundIndex != kNoSpecialSound;
    w.megaBall.goodyMegaBallHasBeamSound = beamSound ? 1 : 0;
    w.megaBall.goodyMegaBallBeamSoundIndex = beamSound ? goody->beamSoundIndex : kNoSpecialSound;
    w.megaBall.goodyMegaBallPulsePhase = 0.0;
    w.effects.distortions->StartDistortion(
        static_cast<DistortionList::DistortionListType>(goody->megaBallDistortion), w.megaBall.goodyMegaBallX,
        w.megaBall.goodyMegaBallY, false);
}

void UpdateSpecialMegaBall(World& w)
{
    w.megaBall.goodyMegaBallTimeRemaining -= FrameTime(w);
    // Leaving here also keeps a lifetime of zero away from the divisions below, where the growth
    // and the fade would have no length.
    if (w.megaBall.goodyMegaBallTimeRemaining <= 0.0)
    {
        // The beams simply vanish.
        w.megaBall.goodyMegaBallTimeRemaining = 0.0;
        w.specials.goodyMegaBallActive = 0;
        PlaySpecialSound(w, w.megaBall.goodyMegaBallHasEndSound, w.megaBall.goodyMegaBallEndSoundIndex);
        return;
    }
    const double now = Now(w);
    const double R = w.megaBall.goodyMegaBallMaximumRadius;
    if (now > w.megaBall.goodyMegaBallFadeTime)
    {
        // Rises from 0 to 1 over the fade; the radius stays full and only the opacity falls.
        w.megaBall.goodyMegaBallFadeFraction = (now - w.megaBall.goodyMegaBallFadeTime) /
                                               (w.megaBall.goodyMegaBallEndTime - w.megaBall.goodyMegaBallFadeTime);
        w.megaBall.goodyMegaBallCurrentRadius = R;
    }
    else if (now <= w.megaBall.goodyMegaBallExpandTime)
    {
        w.megaBall.goodyMegaBallFadeFraction = 0.0;
        const double c = (now - w.megaBall.goodyMegaBallStartTime) /
                         (w.megaBall.goodyMegaBallExpandTime - w.megaBall.goodyMegaBallStartTime);
        // Fast at first and slowing to a stop at full size: halfway through the growth, 0.5 * 1.5
        // gives 0.75 of the radius already.
        w.megaBall.goodyMegaBallCurrentRadius = c * R * (2.0 - c);
    }
    else
    {
        w.megaBall.goodyMegaBallFadeFraction = 0.0;
        w.megaBall.goodyMegaBallCurrentRadius = R;
    }
    w.megaBall.goodyMegaBallOpacity = 1.0 - w.megaBall.goodyMegaBallFadeFraction;
    // The searches run before the beams move, so a beam aimed now starts this step at fraction 0.
    // The order of the kinds decides which of them is first to ask for a free beam. Each kind in
    // the list must have a `ballSearch`, as it is called untested.
    for (const WorldKind* kind : WorldKindsByAreaRank())
        kind->ballSearch(w, WorldKindNumber(*kind), now);
    RunBeams(w, now);
    // 4 pi a second is two pulses a second. One subtraction is enough to bring the phase back
    // under 2 pi as long as a step is shorter than half a second.
    w.megaBall.goodyMegaBallPulsePhase += FrameTime(w) * 4.0 * kPi;
    if (w.megaBall.goodyMegaBallPulsePhase >= 2.0 * kPi)
        w.megaBall.goodyMegaBallPulsePhase -= 2.0 * kPi;
}

void DrawSpecialMegaBall(const World& w)
{
    const int32_t others = w.specials.goodyTimeStopActive == 1 || w.specials.goodyMegaWeaponActive == 1 ||
                           w.specials.goodyMegaEscortActive == 1;
    DrawSpecialRemainingNumber(w.megaBall.goodyMegaBallTimeRemaining, MegaTimedNumberHeight(others));

    const double o = w.megaBall.goodyMegaBallOpacity, radius = w.megaBall.goodyMegaBallCurrentRadius;
    const double cx = w.megaBall.goodyMegaBallX - w.viewTransform.shipTargetX + w.viewTransform.shipTargetDisplayX;
    const double cy = w.megaBall.goodyMegaBallY - w.viewTransform.shipTargetY + w.viewTransform.shipTargetDisplayY;
    // The evenly coloured core is half the radius up to 64 units and then stays at 64; both rules
    // give 64 at radius 128, so it does not jump while the ball grows.
    const double inner = radius < 128.0 ? radius / 2.0 : 64.0;
    glDisable(GL_TEXTURE_2D);
    // The colours below carry the opacity in all four components, as this blending needs for an
    // even fade.
    glBlendFunc(GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_MODULATE);
    glBegin(GL_TRIANGLE_FAN);
    glColor4d(0.1 * o, 0.3 * o, 0.4 * o, 0.2 * o);
    glVertex2d(cx, cy);
    for (int i = 0; i <= kRimSteps; ++i)
    {
        const double a = i * 2.0 * kPi / kRimSteps;
        glVertex2d(cx + inner * std::cos(a), cy + inner * std::sin(a));
    }
    glEnd();
    glBegin(GL_QUAD_STRIP);
    for (int i = 0; i <= kRimSteps; ++i)
    {
        const double a = i * 2.0 * kPi / kRimSteps;
        glColor4d(0.1 * o, 0.3 * o, 0.4 * o, 0.2 * o);
        glVertex2d(cx + inner * std::cos(a), cy + inner * std::sin(a));
        // The outer edge is fully transparent, so the ring runs out softly from the core's colour
        // to nothing.
        glColor4d(0.0, 0.0, 0.0, 0.0);
        glVertex2d(cx + radius * std::cos(a), cy + radius * std::sin(a));
    }
    glEnd();
    // Drawn while the blending set above still holds. The ball's opacity is not passed on, so the
    // beams keep their strength while the ball fades.
    DrawBeams(w, cx, cy);
    DrawSpecialRemainderChart(w.megaBall.goodyMegaBallTimeRemaining, w.megaBall.goodyMegaBallActiveTime);
    // The flag is 1 only when the start found an image, which guards the pointer. The cosine
    // swings the glow between 0.25 and 0.9 of the ball's opacity.
    if (w.megaBall.goodyMegaBallHasImage == 1)
        w.megaBall.goodyMegaBallSpriteImage->Draw(cx, cy, 0.0, 1.0, PlayFieldGlow,
                                                  (0.325 * std::cos(w.megaBall.goodyMegaBallPulsePhase) + 0.575) * o);
}

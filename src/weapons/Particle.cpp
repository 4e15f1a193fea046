/*
 * Carries one particle through its life: StartParticle copies a drawn set of properties into the
 * fields, Update advances them by one world step, and DrawnAt decides where and whether it shows.
 * Times are absolute readings of the shared clock, so Initialize must bind one before a start can
 * take effect. Bearings are measured clockwise from +y, which is why sine gives x and cosine gives
 * y. Children are not started here: the particle raises spawnRequested, and the pool collects the
 * request and clears the flags that keep a finished parent alive.
 */
#include "Particle.h"

#include <GL/gl.h>

#include <cfloat>
#include <cmath>

#include "RandomNumber.h"
#include "SpriteImage.h"
#include "ViewTransform.h"
#include "Trigonometry.h"
#include "VideoTimer.h"

namespace {

constexpr double kTwoPi = 6.283185307179586;
constexpr double kRadiansPerDegree = 3.141592653589793 / 180.0;

} // namespace

// This drops the clock as well, and StartParticle does nothing without one, so a particle reset
// this way needs Initialize again before it can start.
void Particle::ResetFields()
{
    *this = Particle();
}

bool Particle::Initialize(const VideoTimer* clock)
{
    initialized = 0;
    objectActive = false;
    holdForChildren = 0;
    videoTimer = clock;
    if (videoTimer == nullptr)
        return false;
    initialized = 1;
    return true;
}

double Particle::CurveWeight(uint32_t curve, double t)
{
    switch (curve)
    {
    case 2:
        return t;
    case 3:
        return t * t;
    case 4:
        return t * t * t;
    case 5:
        return t * (2.0 - t);
    case 6:
        return t * (3.0 * (1.0 - t) + t * t);
    default:
        return 0.0;
    }
}

// Picks a new wind velocity from the speed and bearing ranges and sets when the next pick is due.
// It needs random and the turbulence fields, so StartParticle must have filled them first.
void Particle::DrawTurbulence(double now)
{
    const double speed = turbulenceSpeedMin + (turbulenceSpeedMax - turbulenceSpeedMin) * random->Unit();
    const double bearing =
        turbulenceDirectionMin + (turbulenceDirectionMax - turbulenceDirectionMin) * random->Unit();
    turbulenceX = static_cast<float>(speed * Trigonometry::Sin(bearing));
    turbulenceY = static_cast<float>(speed * Trigonometry::Cos(bearing));
    nextTurbulenceTime = static_cast<float>(now + turbulencePeriod);
}

// Refusals come before any field is written, so a refused call leaves the particle as it was.
// After that the fields are set in full and objectActive is raised near the end.
void Particle::StartParticle(RandomGenerator& draws, SpriteImage* sprite, const ParticleProperties* p, double startX, double startY,
                             double emitterVelocityX, double emitterVelocityY, long parentGeneration,
                             bool* activeFlag, double* frameX, double* frameY, double* frameAngle)
{
    if (p == nullptr || videoTimer == nullptr)
        return;
    // A parent generation of -1 wraps to 0 here, the generation of a particle without a parent.
    // With maxGeneration 2, generations 0, 1 and 2 may start and a child of generation 2 is
    // refused.
    const uint32_t newGeneration = static_cast<uint32_t>(parentGeneration + 1);
    if (newGeneration > p->maxGeneration)
        return;
    generation = newGeneration;
    random = &draws;
    image = sprite;
    const double now = videoTimer->clock;

    // The start point lies offset units from the emitter along direction, which is already in
    // radians.
    double px = startX + p->offset * Trigonometry::Sin(p->direction);
    double py = startY + p->offset * Trigonometry::Cos(p->direction);
    // Attaching needs all four pointers; if one is missing the particle lives in world
    // coordinates. The pointers are kept, so what they point to must stay valid while the particle
    // is attached.
    if (activeFlag != nullptr && frameX != nullptr && frameY != nullptr && frameAngle != nullptr)
    {
        attached = 1;
        parentActive = activeFlag;
        parentX = frameX;
        parentY = frameY;
        parentAngle = frameAngle;
        parentFrameX = *frameX;
        parentFrameY = *frameY;
        parentFrameAngle = *frameAngle;
        const double dx = px - parentFrameX, dy = py - parentFrameY, a = parentFrameAngle;
        // Turns the world offset into the parent's frame, the inverse of the conversion in Update
        // and DrawnAt. With the parent at 90 degrees, an offset of (0, 10) is stored as (-10, 0),
        // and the reverse gives (0, 10) again.
        px = dx * Trigonometry::Cos(a) - dy * Trigonometry::Sin(a);
        py = dy * Trigonometry::Cos(a) + dx * Trigonometry::Sin(a);
    }
    else
    {
        attached = 0;
        parentActive = nullptr;
        parentX = parentY = parentAngle = nullptr;
    }
    x = static_cast<float>(px);
    y = static_cast<float>(py);

    double angle = p->direction;
    if (p->directionRelativeToMotion != 0)
    {
        // Converts atan2's angle, counterclockwise from +x, to a bearing clockwise from +y. An
        // emitter moving along (10, 0) gives 0 from atan2 and a quarter turn here, whose sine is
        // 1. A still emitter counts as bearing 0.
        const double motion = (emitterVelocityX == 0.0 && emitterVelocityY == 0.0)
                                  ? 0.0
                                  : kTwoPi / 4.0 - std::atan2(emitterVelocityY, emitterVelocityX);
        angle = motion + p->direction;
        // One bit of a draw picks the side. The draw is skipped when mirroring is off, so the
        // number of values taken from the generator depends on the record.
        if (p->mirrorRelativeDirection == 1 && (draws.Crank() & 0x10000u) != 0)
            angle = motion - p->direction;
    }
    double vx = p->speed * Trigonometry::Sin(angle);
    double vy = p->speed * Trigonometry::Cos(angle);
    if (p->inheritVelocity != 0)
    {
        vx += emitterVelocityX * p->inheritFactor;
        vy += emitterVelocityY * p->inheritFactor;
    }
    velocityX = static_cast<float>(vx);
    velocityY = static_cast<float>(vy);
    targetVelocityX = static_cast<float>(p->endSpeed * Trigonometry::Sin(p->direction));
    targetVelocityY = static_cast<float>(p->endSpeed * Trigonometry::Cos(p->direction));

    rotation = static_cast<float>(p->startRotation);
    spinning = p->spins != 0 ? 1 : 0;
    spinRate = spinning ? static_cast<float>(p->spinRate) : 0.0f;

    useDrag = p->useDrag != 0 ? 1 : 0;
    drag = static_cast<float>(p->drag);
    useTurbulence = p->useTurbulence == 1 ? 1 : 0;
    turbulenceSpeedMin = static_cast<float>(p->turbulenceSpeedMin);
    turbulenceSpeedMax = static_cast<float>(p->turbulenceSpeedMax);
    turbulencePeriod = static_cast<float>(p->turbulencePeriod);
    // The turbulence bearings arrive in degrees, unlike direction, and are converted here.
    turbulenceDirectionMin = static_cast<float>(p->turbulenceDirectionMin * kRadiansPerDegree);
    turbulenceDirectionMax = static_cast<float>(p->turbulenceDirectionMax * kRadiansPerDegree);

    // A life or delay that is not a number would never end; a life of 0 (or
    // less) ends at its start, without a division by it.
    const double lifetime = std::isfinite(p->lifetime) && p->lifetime > 0.0 ? p->lifetime : 0.0;
    const double delay = std::isfinite(p->delay) ? p->delay : 0.0;
    inverseLifetime = lifetime > 0.0 ? static_cast<float>(1.0 / lifetime) : 0.0f;
    startTime = static_cast<float>(now + delay);
    endTime = static_cast<float>(startTime + lifetime);

    additive = p->additive != 0 ? 1 : 0;
    red = startRed = static_cast<float>(p->startRed);
    green = startGreen = static_cast<float>(p->startGreen);
    blue = startBlue = static_cast<float>(p->startBlue);
    alpha = startAlpha = static_cast<float>(p->startAlpha);
    endRed = static_cast<float>(p->endRed);
    endGreen = static_cast<float>(p->endGreen);
    endBlue = static_cast<float>(p->endBlue);
    endAlpha = static_cast<float>(p->endAlpha);
    // Lets Update skip the colour blend when start and end agree in all four channels.
    colorChanges = (startRed != endRed || startGreen != endGreen || startBlue != endBlue || startAlpha != endAlpha);

    colorCurve = static_cast<int16_t>(p->colorCurve);
    fadeCurve = static_cast<int16_t>(p->fadeCurve);
    sizeCurve = static_cast<int16_t>(p->sizeCurve);
    frameMode = static_cast<int16_t>(p->frameMode);
    scale = startScale = static_cast<float>(p->startScale);
    scaleRange = static_cast<float>(p->endScale - p->startScale);

    frame = image != nullptr ? image->firstFrame : 0.0f;
    frameDirection = 1.0f;

    // A particle without a delay gets its first wind now. A delayed one gets the lowest float as
    // its due time, so the first step after the delay finds the wind overdue and draws it then.
    if (delay <= 0.0)
        DrawTurbulence(now);
    else
        nextTurbulenceTime = -FLT_MAX;

    spawnRequested = 0;
    if (p->childParticleIndex == ParticlePropertiesResource::kNone || p->childCount == 0)
        hasChild = 0;
    else
    {
        hasChild = p->hasChild != 0 ? 1 : 0;
        childParticleIndex = p->childParticleIndex;
        childCount = p->childCount;
        childSpread = p->childSpread;
        childAngleOffset = p->childAngleOffset;
        maxGeneration = p->maxGeneration;
        childJitter = p->childJitter;
        childSpawnFraction = p->childSpawnFraction;
    }

    objectActive = true;
    holdForChildren = 0;
    // For a delayed particle this is earlier than startTime, which is how DrawnAt knows to hide it
    // until a step has run after the delay.
    lastUpdateTime = now;
}

void Particle::Update()
{
    if (videoTimer == nullptr)
        return;
    const double now = videoTimer->clock;
    const double dt = videoTimer->FrameDuration();
    lastUpdateTime = now;
    if (now < startTime)
        return;
    // A parent that has not yet asked for its children does not end here: it asks, sets
    // holdForChildren and stays live but undrawn. Once the pool has collected the request and
    // cleared hasChild and holdForChildren, the next call reaches the end and clears objectActive.
    if (now > endTime)
    {
        if (hasChild == 1 && spawnRequested == 0)
        {
            holdForChildren = 1;
            spawnRequested = 1;
            return;
        }
        if (holdForChildren != 0)
            return;
        objectActive = false;
        return;
    }

    if (attached != 0)
    {
        // The parent's flag is read before its position. While it is set the frame is refreshed;
        // once it is clear the particle is moved into world coordinates with the last frame read,
        // and the parent's pointers are not used again.
        if (parentActive == nullptr || !*parentActive)
        {
            const double a = parentFrameAngle;
            const double c = Trigonometry::Cos(a), s = Trigonometry::Sin(a);
            const double worldX = x * c + y * s + parentFrameX;
            const double worldY = y * c - x * s + parentFrameY;
            x = static_cast<float>(worldX);
            y = static_cast<float>(worldY);
            parentActive = nullptr;
            parentX = parentY = parentAngle = nullptr;
            attached = 0;
        }
        else
        {
            parentFrameX = *parentX;
            parentFrameY = *parentY;
            parentFrameAngle = *parentAngle;
        }
    }

    // The steering that makes the velocity reach its target by the end of
    // the life; at the very end (no time left) it reaches it in this step.
    const double remaining = endTime - now;
    const double steerTime = remaining > 0.0 ? remaining : dt;
    double ax = 0.0, ay = 0.0;
    if (steerTime > 0.0)
    {
        // Spreads the remaining change over the time left. At velocity 100 with target 0 and 2
        // seconds left the acceleration is -50, so a step of 0.1 brings it to 95.
        ax = (targetVelocityX - velocityX) / steerTime;
        ay = (targetVelocityY - velocityY) / steerTime;
    }
    if (useDrag == 1)
    {
        ax -= velocityX * drag;
        ay -= velocityY * drag;
    }
    if (useTurbulence == 1)
    {
        if (now > nextTurbulenceTime)
            DrawTurbulence(now);
        // The wind is scaled by drag too. With both features on, the two terms add up to drag *
        // (wind - velocity), which pulls the particle towards the wind's velocity.
        ax += drag * turbulenceX;
        ay += drag * turbulenceY;
    }
    velocityX = static_cast<float>(velocityX + ax * dt);
    velocityY = static_cast<float>(velocityY + ay * dt);
    // The position uses the velocity just updated, so the order of these steps matters.
    x = static_cast<float>(x + velocityX * dt);
    y = static_cast<float>(y + velocityY * dt);

    // The fraction of life that drives the curves, the child request and the stretched frames. A
    // life of 0 has no inverse and counts as finished.
    const double t = inverseLifetime > 0.0f ? (now - startTime) * inverseLifetime : 1.0;
    if (hasChild == 1 && spawnRequested == 0 && t >= childSpawnFraction)
        spawnRequested = 1;

    if (image != nullptr)
    {
        const double first = image->firstFrame, last = image->lastFrame, rate = image->frameRate;
        if (frameMode == 1)
        {
            switch (image->loopFormat)
            {
            case 0:
                frame = static_cast<float>(frame + dt * rate);
                // frame is fractional and is cut to a whole number for drawing, so the last frame
                // shows from last up to last + 1, as long as the others.
                if (frame > last + 1.0)
                    frame = static_cast<float>(first);
                break;
            case 1:
                frame = static_cast<float>(frame + dt * frameDirection * rate);
                if (frameDirection >= 1.0f)
                {
                    if (frame > last + 1.0)
                    {
                        frameDirection = -frameDirection;
                        // last + 0.999 still cuts to the last frame, so the turn begins at that
                        // frame's far end and does not skip it.
                        frame = static_cast<float>(last + 0.999);
                    }
                }
                else if (frame < first)
                {
                    frameDirection = -frameDirection;
                    frame = static_cast<float>(first);
                }
                break;
            case 2:
                frame = static_cast<float>(frame - dt * rate);
                if (frame < first)
                    frame = static_cast<float>(last + 0.999);
                break;
            default:
                break;
            }
        }
        else
        {
            // Stretches the frames over the life instead of using the frame rate. With last = 7, t
            // = 0.5 gives frame 4, and t = 1 gives 8, which is brought back to 7.
            frame = static_cast<float>((last + 1.0) * t);
            if (frame >= last + 1.0)
                frame = static_cast<float>(last);
        }
    }

    if (spinning != 0)
    {
        rotation = static_cast<float>(rotation + spinRate * dt);
        // Keeps the rotation within one turn by a single correction, which is enough while a step
        // spins less than a full turn.
        if (spinRate >= 0.0f && rotation > kTwoPi)
            rotation = static_cast<float>(rotation - kTwoPi);
        else if (spinRate <= 0.0f && rotation < 0.0f)
            rotation = static_cast<float>(rotation + kTwoPi);
    }

    const double fade = 1.0 - CurveWeight(static_cast<uint32_t>(fadeCurve), t);
    if (colorChanges != 0)
    {
        const double c = CurveWeight(static_cast<uint32_t>(colorCurve), t);
        red = static_cast<float>(startRed * (1.0 - c) + endRed * c);
        green = static_cast<float>(startGreen * (1.0 - c) + endGreen * c);
        blue = static_cast<float>(startBlue * (1.0 - c) + endBlue * c);
        // The fade multiplies the blended alpha. With alpha going from 1 to 0.5 and both curves
        // linear, t = 0.5 gives 0.5 * 0.75 = 0.375.
        alpha = static_cast<float>(fade * (startAlpha * (1.0 - c) + endAlpha * c));
    }
    else
    {
        // A constant colour fades from its own alpha, as a changing one does.
        alpha = static_cast<float>(fade * startAlpha);
    }
    if (sizeCurve != 1)
        scale = static_cast<float>(startScale + CurveWeight(static_cast<uint32_t>(sizeCurve), t) * scaleRange);
}

// The outputs are written just before true is returned; on false they keep the caller's values.
// Both Draw and the pool's batched drawing rely on this test.
bool Particle::DrawnAt(const ViewTransform& view, double* screenX, double* screenY, double* drawnAngle) const
{
    if (lastUpdateTime < startTime || !objectActive || holdForChildren != 0 || image == nullptr)
        return false;
    double wx = x, wy = y;
    double angle = rotation;
    if (attached != 0)
    {
        const double a = parentFrameAngle;
        const double c = Trigonometry::Cos(a), s = Trigonometry::Sin(a);
        wx = x * c + y * s + parentFrameX;
        wy = y * c - x * s + parentFrameY;
        angle += parentFrameAngle;
    }
    // Shifts the world so that the view's target lands on its display point: with the target at
    // 500 shown at 400, a particle at 520 is drawn at 420.
    const double sx = wx + view.shipTargetDisplayX - view.shipTargetX;
    const double sy = wy + view.shipTargetDisplayY - view.shipTargetY;
    const double r = image->radius;
    // Written as a negated test so that a position that is not a number, for which the comparisons
    // are false, also counts as outside.
    if (!(view.visibleAreaLeft < sx + r && sx - r < view.visibleAreaRight &&
          view.visibleAreaBottom < sy + r && sy - r < view.visibleAreaTop))
        return false;
    *screenX = sx;
    *screenY = sy;
    *drawnAngle = angle;
    return true;
}

unsigned short Particle::FrameNumber() const
{
    // Beyond 16 bits or not a number: the first frame.
    return (frame >= 0.0f && frame < 65536.0f) ? static_cast<unsigned short>(frame) : 0;
}

void Particle::Draw(const ViewTransform& view)
{
    double sx = 0, sy = 0, angle = 0;
    if (!DrawnAt(view, &sx, &sy, &angle))
        return;
    glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_MODULATE);
    // Additive particles add their alpha-weighted colour to what is there; the others also darken
    // the background by their alpha.
    glBlendFunc(GL_SRC_ALPHA, additive != 0 ? GL_ONE : GL_ONE_MINUS_SRC_ALPHA);
    glColor4f(red, green, blue, alpha);
    image->RenderImage(sx, sy, FrameNumber(), angle, scale, scale);
}

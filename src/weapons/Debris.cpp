/*
 * Carries one piece through its whole life: launch, flight, landing, fade and drawing. Initialize
 * takes the clock and particle pool from effects, so effects has to be set before it. StartDebris
 * then turns a set of properties into absolute times, velocities and a tint. Update compares the
 * clock with startTime, landTime and endTime to move the state from flying to landed to inactive,
 * steps the motion, and copies the result into the sprite base. The three drawing methods read
 * that state and fade to choose blending and strength.
 */
#include "Debris.h"

#include <GL/gl.h>

#include <cmath>

#include "ParticleList.h"
#include "RandomNumber.h"
#include "SpriteImage.h"
#include "ViewTransform.h"
#include "VideoTimer.h"

namespace {

constexpr double kTwoPi = 6.283185307179586;

} // namespace

void Debris::ResetFields()
{
    // Keeps the bindings of Initialize; every per-piece value back to a new piece's.
    const WorldConversions* keptComplexity = complexity;
    const VideoTimer* keptTimer = timer;
    const EffectPools* keptEffects = effects;
    ParticleList* keptParticles = particleList;
    const uint32_t keptReady = ready;
    // The assignment also resets the sprite base and clears objectActive, image and state, so the
    // slot comes out inactive. A new binding added to Initialize has to be saved above and put
    // back below, or it is lost here.
    static_cast<Debris&>(*this) = Debris();
    complexity = keptComplexity;
    timer = keptTimer;
    effects = keptEffects;
    particleList = keptParticles;
    ready = keptReady;
}

bool Debris::Initialize(const WorldConversions* complexityOperations)
{
    objectActive = false;
    ready = 0;
    complexity = complexityOperations;
    timer = effects != nullptr ? effects->timer : nullptr;
    particleList = effects != nullptr ? effects->particles : nullptr;
    // A missing timer leaves ready at 0 and fails the call, while a missing particle pool is
    // accepted because Update tests particleList before it starts anything.
    if (timer == nullptr)
        return false;
    ready = 1;
    return true;
}

// Without a timer the time stands at 0.0, and Update then takes a step of zero length to match.
double Debris::Now() const
{
    return timer != nullptr ? timer->clock : 0.0;
}

// Angles here are in radians, with 0 along +y and a quarter turn along +x. Both failing returns
// come before objectActive is set, so a failed start does not activate the piece.
bool Debris::StartDebris(SpriteImage* startImage, SpriteImage* source, const DebrisProperties* properties, double x,
                         double y, double startBearing, double height, double sourceVelocityX,
                         double sourceVelocityY)
{
    if (properties == nullptr)
        return false;
    const DebrisProperties& p = *properties;
    RandomGenerator& random = EffectDraws(effects, ownDraws);
    image = startImage;
    if (!BaseSprite::Initialize(startImage, height, 0.0, timer))
        return false;
    sourceImage = source;
    objectActive = true;

    // The piece starts at a random distance in a random direction from the given point,
    // independent of its bearing. With offsets 10 to 20, a draw of 0.5 gives distance 15; a
    // direction draw of 0.25 then puts it at x + 15, y.
    const double distance = p.offsetMin + (p.offsetMax - p.offsetMin) * random.Unit();
    const double direction = kTwoPi * random.Unit();
    startX = positionX = static_cast<float>(x + distance * std::sin(direction));
    startY = positionY = static_cast<float>(y + distance * std::cos(direction));
    // The qualifier is needed because the parameters x and y hide the sprite's own fields.
    BaseSprite::x = positionX;
    BaseSprite::y = positionY;
    angle = 0.0;
    state = kDebrisStateFlying;

    animating = image->lastFrame > image->firstFrame ? 1 : 0;
    if (p.randomStartFrame != 0)
    {
        // Frames 4 to 12 with a draw of 0.5 give position 8. The fraction stays in framePosition,
        // while currentFrame takes the whole part.
        framePosition = image->firstFrame + (image->lastFrame - image->firstFrame) * random.Unit();
        currentFrame = static_cast<uint16_t>(framePosition);
        frameDirection = 1.0;
        // Format 1 may begin in either direction with even odds, format 2 runs backwards, and
        // other formats keep the forward direction set above.
        if (image->loopFormat == 1)
            frameDirection = random.Unit() < 0.5 ? -1.0 : 1.0;
        else if (image->loopFormat == 2)
            frameDirection = -1.0;
    }

    const double now = Now();
    fadeTime = static_cast<float>(p.fadeTime);
    fade = 0.0f;
    lifetime = static_cast<float>(p.lifetime);
    // Times are absolute on the timer's clock. At 100 with delay 0.5, lifetime 3 and fade time 2
    // they become 100.5, 103.5 and 105.5. The landing time is only the latest one, as Update
    // brings it forward when the piece reaches the ground first.
    startTime = static_cast<float>(now + p.delay);
    landTime = startTime + lifetime;
    endTime = landTime + fadeTime;

    bearing = static_cast<float>(startBearing);
    bearingSin = static_cast<float>(std::sin(startBearing));
    bearingCos = static_cast<float>(std::cos(startBearing));
    elevation = static_cast<float>(p.elevation);
    launchSpeed = static_cast<float>(p.launchSpeed);
    const double cosElevation = std::cos(p.elevation);
    // At launch speed 100 and elevation 60 degrees, c is 50 and the upward speed about 86.6. The
    // landing speed is a fraction of c, whereas the drift below comes to 25.
    const double c = p.launchSpeed * cosElevation;
    horizontalSpeed = static_cast<float>(c);
    verticalSpeed = static_cast<float>(p.launchSpeed * std::sin(p.elevation));
    landingSpeedFraction = static_cast<float>(p.landingSpeedFraction);
    landingSpeed = static_cast<float>(p.landingSpeedFraction * c);

    // The elevation's cosine enters the drift twice; stored pieces are tuned to it.
    const double drift = c * cosElevation;
    velocityX = static_cast<float>(drift * std::sin(startBearing));
    velocityY = static_cast<float>(drift * std::cos(startBearing));
    if (p.inheritVelocity != 0)
    {
        velocityX += static_cast<float>(p.inheritFraction * sourceVelocityX);
        velocityY += static_cast<float>(p.inheritFraction * sourceVelocityY);
    }

    pieceHeight = static_cast<float>(height);
    gravity = static_cast<float>(p.gravity);
    const double vz = verticalSpeed;
    const double g = p.gravity;
    // This is the discriminant of height + vz * t - g * t * t / 2 = 0, whose later root is the
    // time of reaching the ground. With vz 10, g 10 and height 15 it is 400, so flightTime is (10
    // + 20) / 10 = 3. Zero gravity or a start at ground level takes the other branch, which
    // spreads the change over the lifetime.
    const double root = vz * vz + 2.0 * g * height;
    if (g > 0.0 && root >= 0.0 && height > 0.0)
    {
        flightTime = static_cast<float>((vz + std::sqrt(root)) / g);
        // The divisor includes the fade time: drift 25, landing speed 10, flight 3 and fade 2 give
        // -15 / 5 = -3 per second. Only the drift along the bearing enters, not the velocity
        // inherited from the source.
        driftAcceleration = static_cast<float>((landingSpeed - drift) / (static_cast<double>(flightTime) + fadeTime));
    }
    else
        driftAcceleration = static_cast<float>((landingSpeed - drift) / lifetime);

    spinAcceleration = static_cast<float>(p.spinAcceleration);
    spinRate = static_cast<float>(p.spinRate);
    // The initial sign is kept so that Update can tell when the spin acceleration has carried the
    // rate through zero.
    spinPositive = spinRate > 0.0f ? 1 : 0;
    // A piece that does not spin starts upright and uses up no random draw.
    spinAngle = spinRate != 0.0f ? static_cast<float>(kTwoPi * random.Unit()) : 0.0f;
    angle = spinAngle;

    inheritVelocity = p.inheritVelocity;
    inheritFraction = static_cast<float>(p.inheritFraction);
    if (inheritVelocity != 0)
    {
        // The inherited share is added a second time: pieces carry twice the
        // stated share of the source's velocity, as the stored records expect.
        velocityX += static_cast<float>(p.inheritFraction * sourceVelocityX);
        velocityY += static_cast<float>(p.inheritFraction * sourceVelocityY);
    }
    useDrag = p.useDrag;
    drag = static_cast<float>(p.drag);

    primaryParticleUsed = p.primaryParticleUsed;
    primaryParticleIndex = p.primaryParticleIndex;
    primaryParticleCount = ScaledCount(complexity, p.primaryParticleCount);
    secondaryParticleUsed = p.secondaryParticleUsed;
    secondaryParticleIndex = p.secondaryParticleIndex;
    secondaryParticleCount = ScaledCount(complexity, p.secondaryParticleCount);
    flightParticleUsed = p.flightParticleUsed;
    flightParticleIndex = p.flightParticleIndex;
    flightParticleRate = static_cast<float>(ScaledRate(complexity, p.flightParticleRate));
    flightParticleAccumulator = 0.0f;

    glowUsed = p.glowUsed;
    glowImage = p.glowImage;
    glowRed = static_cast<float>(p.glowRed);
    glowGreen = static_cast<float>(p.glowGreen);
    glowBlue = static_cast<float>(p.glowBlue);

    useSourceColor = p.useSourceColor;
    // White is the fallback, so a tinted piece whose source image is missing, not initialized or
    // without a colour is drawn with its own colours unaltered.
    colorRed = colorGreen = colorBlue = 1.0f;
    if (useSourceColor != 0 && sourceImage != nullptr && sourceImage->initialized != 0)
    {
        const SpriteSheet::PopularColor* color = sourceImage->GetRandomColor(random.Crank());
        if (color != nullptr)
        {
            // Byte channels become fractions, for example 51 becomes 0.2.
            colorRed = color->red / 255.0f;
            colorGreen = color->green / 255.0f;
            colorBlue = color->blue / 255.0f;
        }
    }
    additive = p.additive;
    return true;
}

void Debris::Update()
{
    BaseSprite::Update();
    const double t = Now();
    const double dt = timer != nullptr ? timer->FrameDuration() : 0.0;
    // During the delay the piece is already active but neither moves nor ages; the drawing methods
    // make the same test and keep it hidden.
    if (t < startTime)
        return;
    if (t > endTime)
    {
        objectActive = false;
        state = kDebrisStateInactive;
        return;
    }
    // The first update at or past landTime only switches the state and starts the clusters, at the
    // position left by the previous step. Later updates compute the fade: landed at 103.5 with
    // fade time 2, the piece is at 0.5 when the clock reads 104.5.
    if (t >= landTime)
    {
        if (state == kDebrisStateLanded)
            // A piece without a fade time is gone at its next update; until
            // then it counts as faded rather than dividing by zero.
            fade = fadeTime > 0.0f ? static_cast<float>((t - landTime) / fadeTime) : 1.0f;
        else
        {
            state = kDebrisStateLanded;
            if (primaryParticleUsed != 0 && particleList != nullptr)
                particleList->StartParticleCluster(primaryParticleIndex, primaryParticleCount, BaseSprite::x,
                                                   BaseSprite::y, bearing, velocityX, velocityY);
            if (secondaryParticleUsed != 0 && particleList != nullptr)
                particleList->StartParticleCluster(secondaryParticleIndex, secondaryParticleCount, BaseSprite::x,
                                                   BaseSprite::y, bearing, velocityX, velocityY);
            fade = 0.0f;
        }
    }

    velocityX += static_cast<float>(dt * driftAcceleration * bearingSin);
    velocityY += static_cast<float>(dt * driftAcceleration * bearingCos);
    if (useDrag != 0)
    {
        // Drag removes a share of the current speed: 100 with drag 0.5 and a step of 0.02 becomes
        // 99.
        velocityX -= static_cast<float>(dt * velocityX * drag);
        velocityY -= static_cast<float>(dt * velocityY * drag);
    }
    verticalSpeed -= static_cast<float>(dt * gravity);
    pieceHeight += static_cast<float>(dt * verticalSpeed);
    // Reaching the ground before the lifetime runs out moves landTime to the present and endTime
    // along with it. The state itself changes at the top of a following update. The flying test
    // keeps a piece that is already fading from having its fade restarted.
    if (pieceHeight < 0.0f)
    {
        pieceHeight = 0.0f;
        if (state == kDebrisStateFlying && landTime > t)
        {
            landTime = static_cast<float>(t);
            endTime = static_cast<float>(t + fadeTime);
        }
    }
    if (pieceHeight > 0.0f)
    {
        spinRate += static_cast<float>(dt * spinAcceleration);
        // A slowing spin stops instead of reversing. A rate of 0.05 with acceleration -4 and a
        // step of 0.02 would become -0.03 and is set to 0; the next steps are caught in the same
        // way.
        if ((spinPositive != 0 && spinRate < 0.0f) || (spinPositive == 0 && spinRate > 0.0f))
            spinRate = 0.0f;
    }
    spinAngle += static_cast<float>(dt * spinRate);
    // One correction per step keeps the angle within a single turn as long as a step turns the
    // piece by less than that.
    if (spinAngle >= kTwoPi)
        spinAngle -= static_cast<float>(kTwoPi);
    else if (spinAngle < 0.0f)
        spinAngle += static_cast<float>(kTwoPi);
    // Sideways movement needs height, so a piece on the ground stays where it came down even
    // though its velocity is still updated.
    if (pieceHeight > 0.0f)
    {
        positionX += static_cast<float>(dt * velocityX);
        positionY += static_cast<float>(dt * velocityY);
    }
    BaseSprite::x = positionX;
    BaseSprite::y = positionY;
    height = pieceHeight;
    angle = spinAngle;

    if (flightParticleUsed != 0 && state == kDebrisStateFlying)
    {
        // Fractions of a particle are carried between updates. At rate 30 and a step of 0.02 each
        // update adds 0.6, so the second reaches 1.2, starts one particle and leaves 0.2. One
        // update starts at most one.
        flightParticleAccumulator += static_cast<float>(dt * flightParticleRate);
        if (flightParticleAccumulator >= 1.0f)
        {
            if (particleList != nullptr)
                particleList->StartParticle(flightParticleIndex, BaseSprite::x, BaseSprite::y, bearing, velocityX,
                                            velocityY, -1);
            flightParticleAccumulator -= 1.0f;
        }
    }
}

void Debris::Draw(const ViewTransform& view)
{
    if (!objectActive || image == nullptr || Now() < startTime)
        return;
    if (useSourceColor != 0)
    {
        // Pieces of one record share the image: its colour is set for each piece.
        image->colorRed = colorRed;
        image->colorGreen = colorGreen;
        image->colorBlue = colorBlue;
    }
    const double f = fade;
    // In flight the fade is still 0, so the fixed values 0.0 and 1.0 both mean full strength: the
    // fade modes take the amount lost, the glow modes the amount left. The colour modes are chosen
    // whenever a tint has to be applied.
    if (state == kDebrisStateFlying)
    {
        if (additive == 0)
        {
            if (useSourceColor != 0)
                BaseSprite::Draw(view, PlayFieldTransform::PlayFieldColorFade, 0.0);
            else
                BaseSprite::Draw(view);
        }
        else
            BaseSprite::Draw(view, useSourceColor != 0 ? PlayFieldTransform::PlayFieldColorGlow
                                                 : PlayFieldTransform::PlayFieldGlow,
                             1.0);
        return;
    }
    if (additive == 0)
        BaseSprite::Draw(view,
                         useSourceColor != 0 ? PlayFieldTransform::PlayFieldColorFade
                                             : PlayFieldTransform::PlayFieldFade,
                         f);
    else
        BaseSprite::Draw(view,
                         useSourceColor != 0 ? PlayFieldTransform::PlayFieldColorGlow
                                             : PlayFieldTransform::PlayFieldGlow,
                         1.0 - f);
}

void Debris::DrawGlow(const ViewTransform& view)
{
    if (!objectActive || ready == 0 || Now() < startTime || glowUsed == 0 || glowImage == nullptr)
        return;
    // The world position is taken relative to the ship's target and moved to where that target is
    // displayed: 1200 with target 1000 and display 320 gives 520. Glows wholly outside the visible
    // area are skipped before any GL state changes.
    const double screenX = positionX + view.shipTargetDisplayX - view.shipTargetX;
    const double screenY = positionY + view.shipTargetDisplayY - view.shipTargetY;
    const double halfWidth = glowImage->halfScaledFrameWidth;
    const double halfHeight = glowImage->halfScaledFrameHeight;
    if (screenX + halfWidth < view.visibleAreaLeft || screenX - halfWidth > view.visibleAreaRight ||
        screenY + halfHeight < view.visibleAreaBottom || screenY - halfHeight > view.visibleAreaTop)
        return;
    glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_MODULATE);
    // Additive blending weighted by alpha, so the glow dims to nothing as fade goes from 0 to 1.
    glBlendFunc(GL_SRC_ALPHA, GL_ONE);
    glEnable(GL_BLEND);
    glColor4f(glowRed, glowGreen, glowBlue, 1.0f - fade);
    glowImage->RenderGlow(screenX, screenY, 0, 0.0, 1.0, 1.0, glowRed, glowGreen, glowBlue, 1.0f - fade);
}

void Debris::DrawShadow(const ViewTransform& view)
{
    // Additive pieces cast no shadow; for the others the shadow weakens together with the landed
    // piece.
    if (!objectActive || Now() < startTime || additive != 0)
        return;
    if (state == kDebrisStateFlying)
        BaseSprite::DrawShadow(view);
    else
        BaseSprite::DrawShadow(view, 1.0 - fade);
}

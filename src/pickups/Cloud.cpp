/*
 * Moves and draws one drifting cloud. Initialize checks that the clock and collision field have
 * been lent; StartCloud then places the cloud and has ReloadCloudProperties copy the record and
 * draw its random values. Each Update steers, moves, turns the cloud back at the edges and spins
 * it, then copies the result to the sprite, whose current frame the drawing methods use. Heading
 * and target heading are the shared state: they are equal except during a turn.
 */
#include "Cloud.h"

#include <cmath>
#include <cstring>

#include "Collisions.h"
#include "RandomNumber.h"
#include "SpriteImage.h"
#include "VideoTimer.h"

namespace {

constexpr double kPi = 3.14159265358979323846;
constexpr double kTwoPi = 2.0 * kPi;
constexpr double kDegrees = kPi / 180.0;

// -1 or +1 from the integer part of 2U.
double RandomSign(RandomGenerator& random)
{
    // U = 0.3 gives floor(0.6) = 0 and so -1; U = 0.7 gives floor(1.4) = 1 and so +1. This needs
    // Unit to stay below 1.
    return 2.0 * std::floor(2.0 * random.Unit()) - 1.0;
}

} // namespace

Cloud::Cloud() = default;

// The lent clock and collision pointers are cleared too, so they must be lent again before
// Initialize can succeed.
void Cloud::ResetFields()
{
    // The cloud holds no resource of its own: a fresh object is the whole reset.
    *this = Cloud();
}

bool Cloud::Initialize()
{
    objectActive = false;
    initialized = 0;
    if (videoTimer == nullptr || collisions == nullptr)
        return false;
    initialized = 1;
    return true;
}

bool Cloud::StartCloud(const CloudPropertiesResource* record, SpriteImage* loaded, double startX, double startY)
{
    if (record == nullptr)
        return false;
    objectActive = true;
    x = static_cast<float>(startX);
    y = static_cast<float>(startY);
    // The position has to be set first, because the reload copies x and y into the sprite.
    ReloadCloudProperties(record, loaded);
    return true;
}

bool Cloud::ReloadCloudProperties(const CloudPropertiesResource* record, SpriteImage* loaded)
{
    // The record is read without a null check; StartCloud has made one, any other caller must do
    // so itself.
    std::memcpy(&properties, record, sizeof properties);
    image = loaded;
    visibleTexels = image != nullptr ? VisibleTexelBands(*image) : TexelBands{};
    const CloudPropertiesResource& p = properties;

    speed = static_cast<float>(Uniform(random.Draws(), p.minimumSpeed, p.maximumSpeed));
    const double h = random.Draws().Unit() * kTwoPi;
    // Equal heading and target mean that no turn is under way.
    heading = targetHeading = static_cast<float>(h);
    turnRate = 0;
    headingSin = static_cast<float>(std::sin(h));
    headingCos = static_cast<float>(std::cos(h));

    rotation = static_cast<float>(random.Draws().Unit() * kTwoPi);
    spinRate = 0;
    if (p.spinFlag == 1)
    {
        // The record holds degrees per second; the cloud keeps radians.
        double rate = Uniform(random.Draws(), p.minimumSpinRate, p.maximumSpinRate) * kDegrees;
        if (p.randomSpinDirectionFlag == 1)
            rate *= RandomSign(random.Draws());
        spinRate = static_cast<float>(rate);
    }

    if (image != nullptr)
    {
        sprite.Initialize(image, 0.0, 0.0, videoTimer);
        sprite.x = x;
        sprite.y = y;
        sprite.angle = 0.0;
        sprite.animating = image->lastFrame > image->firstFrame ? 1 : 0;
        const double first = image->firstFrame, last = image->lastFrame;
        // A random starting frame keeps clouds of one image out of step. Frames 2 to 6 with U =
        // 0.9 give 5.6, shown as frame 5.
        sprite.framePosition = first + random.Draws().Unit() * (last - first);
        sprite.currentFrame = static_cast<uint16_t>(sprite.framePosition);
        // Format 1 plays in a random direction, 2 backwards, all others forwards.
        switch (image->loopFormat)
        {
        case 1: sprite.frameDirection = RandomSign(random.Draws()); break;
        case 2: sprite.frameDirection = -1.0; break;
        default: sprite.frameDirection = 1.0; break;
        }
        sprite.angle = rotation;
    }

    // With no turn under way, a wandering cloud picks its first new heading as soon as Update
    // finds the clock at 0 or later.
    nextChangeTime = 0;
    scale = p.scalePercent / 100.0f;
    radiusSquared = 0;
    if (image != nullptr)
    {
        // Half the scaled frame's diagonal, which covers the sprite at any rotation: half sides 30
        // and 40 give 2500, a radius of 50.
        const double hw = scale * image->halfScaledFrameWidth, hh = scale * image->halfScaledFrameHeight;
        radiusSquared = static_cast<float>(hw * hw + hh * hh);
    }
    radius = std::sqrt(radiusSquared);

    height = p.height;
    red = p.redPercent / 100.0f;
    green = p.greenPercent / 100.0f;
    blue = p.bluePercent / 100.0f;
    shadowIntensity = p.shadowIntensityPercent / 100.0f;
    return true;
}

// Turns at turnRate towards the target, stops exactly on it, waits a random interval, then picks
// the next target.
void Cloud::Wander(double dt, double now)
{
    const CloudPropertiesResource& p = properties;
    auto pause = [&] {
        nextChangeTime =
            static_cast<float>(now + Uniform(random.Draws(), p.minimumWanderInterval, p.maximumWanderInterval));
    };
    if (heading < targetHeading)
    {
        heading = static_cast<float>(heading + dt * turnRate);
        if (heading >= targetHeading)
        {
            heading = targetHeading;
            pause();
        }
    }
    else if (heading > targetHeading)
    {
        heading = static_cast<float>(heading - dt * turnRate);
        if (heading <= targetHeading)
        {
            heading = targetHeading;
            pause();
        }
    }
    // The exact comparison works because a finished turn assigns the target to the heading.
    if (heading == targetHeading && now >= nextChangeTime)
    {
        // Wrapping waits until a turn is done, since shifting the heading alone in mid-turn would
        // put it a full circle from its target. From 350 degrees a change of +30 aims at 380,
        // which becomes 20 at the next pick.
        if (heading >= kTwoPi)
            heading = static_cast<float>(heading - kTwoPi);
        else if (heading < 0)
            heading = static_cast<float>(heading + kTwoPi);
        const double sign = RandomSign(random.Draws());
        const double change = Uniform(random.Draws(), p.minimumHeadingChange, p.maximumHeadingChange);
        targetHeading = static_cast<float>(heading + sign * change * kDegrees);
        turnRate = static_cast<float>(Uniform(random.Draws(), p.minimumTurnRate, p.maximumTurnRate) * kDegrees);
        if (p.instantTurnFlag == 1)
        {
            heading = targetHeading;
            pause();
        }
    }
}

void Cloud::TurnBackAtEdges()
{
    const CollisionZone& inner = collisions->edgeZone;
    // Mirrors the x direction: 90 degrees becomes 270. The test on the sine lets a cloud already
    // on its way back pass, or it would flip again every frame while outside. Setting the target
    // as well ends any turn under way.
    if ((x > inner.maxX && headingSin > 0) || (x < inner.minX && headingSin < 0))
        heading = targetHeading = static_cast<float>(kTwoPi - heading);
    // Mirrors the y direction and keeps x. In a corner both steps apply and the cloud reverses.
    if ((y > inner.maxY && headingCos > 0) || (y < inner.minY && headingCos < 0))
        heading = targetHeading = static_cast<float>(kPi - heading);
}

void Cloud::Update()
{
    if (!objectActive || initialized != 1)
        return;
    const double dt = videoTimer->FrameDuration();
    const double now = videoTimer->clock;
    if (image != nullptr)
        sprite.Update();
    if (properties.wanderFlag == 1)
        Wander(dt, now);
    // Taken after Wander, so the move and the edge test both use this frame's heading.
    headingSin = static_cast<float>(std::sin(heading));
    headingCos = static_cast<float>(std::cos(heading));
    x = static_cast<float>(x + dt * headingSin * speed);
    y = static_cast<float>(y + dt * headingCos * speed);
    TurnBackAtEdges();
    if (properties.spinFlag == 1)
    {
        // One wrap is enough at any rate a frame can turn; the remainder
        // keeps the angle in range even at absurd stored rates.
        double r = std::fmod(rotation + dt * spinRate, kTwoPi);
        // fmod keeps the sign of its dividend, so a backward spin can leave a negative remainder.
        if (r < 0)
            r += kTwoPi;
        rotation = static_cast<float>(r);
        // A value just under a full turn can round up to it as a float; the negated test also
        // catches a NaN.
        if (!(rotation < static_cast<float>(kTwoPi)))
            rotation = 0;
    }
    sprite.x = x;
    sprite.y = y;
    sprite.angle = rotation;
}

void Cloud::Draw(const ViewTransform& view)
{
    if (!objectActive || image == nullptr)
        return;
    const double sx = x + view.shipTargetDisplayX - view.shipTargetX;
    const double sy = y + view.shipTargetDisplayY - view.shipTargetY;
    if (!BaseSprite::IsVisible(view, sx, sy, radius))
        return;
    // The tint is kept in the image rather than passed to the draw, so it is set before each one.
    image->colorRed = red;
    image->colorGreen = green;
    image->colorBlue = blue;
    // A cloud is a soft puff in a wide frame: under its premultiplied blend
    // the clear texels around it change no pixel, so they are not drawn (the
    // quad is drawn once for each strip of the window its texels reach).
    for (VisibleTexelStrips strips(*image, visibleTexels, sx, sy, sprite.currentFrame, rotation, scale, scale);
         strips.Next();)
        image->DrawScaled(sx, sy, sprite.currentFrame, rotation, scale, scale, PlayFieldColorFade, 0.0);
}

void Cloud::DrawShadow(const ViewTransform& view)
{
    // Any non-zero shadow flag counts, while the spin and wander flags must be exactly 1.
    if (!objectActive || properties.shadowFlag == 0 || image == nullptr)
        return;
    // The shadow shrinks with height: 64 gives 1 - 64 / 256 = 0.75 of the cloud's size.
    const double shrink = 1.0 - height / kShadowVanishingHeight;
    // A cloud at or above the vanishing height casts none (rather than a mirrored one).
    if (!(shrink > 0.0))
        return;
    // The higher the cloud, the further its shadow is shifted, by the height along +x and -y.
    const double sx = x + view.shipTargetDisplayX - view.shipTargetX + height;
    const double sy = y + view.shipTargetDisplayY - view.shipTargetY - height;
    if (!BaseSprite::IsVisible(view, sx, sy, radius))
        return;
    image->DrawScaled(sx, sy, sprite.currentFrame, rotation, scale * shrink, scale * shrink, PlayFieldShadow,
                      shadowIntensity);
}

/*
 * Runs a collectable goody from its start to its end: arrival with a shake and fade-in, drifting,
 * being pushed, pulled or carried, then collection or destruction and an optional fade. StartGoody
 * places it and copies its record; Update then moves it once per frame, and the draw methods read
 * the state Update left behind. Pushes, hits and collection come in as separate calls that change
 * speeds, hits left or `state`, which the next Update carries on from. Initialize must have
 * succeeded first, since it gathers the clock and the pools from the lent effects.
 */
#include "Goody.h"

#include <GL/gl.h>
#include <algorithm>
#include <cmath>
#include <cstring>

#include "Collisions.h"
#include "EffectPools.h"
#include "ExplosionManager.h"
#include "HudItems.h"
#include "MStringLocalizer.h"
#include "MessageList.h"
#include "ParticleList.h"
#include "PlayerAircraft.h"
#include "PlayerAircraftList.h"
#include "RandomNumber.h"
#include "SoundEffects.h"
#include "SpriteImage.h"
#include "VideoTimer.h"
#include "WorldTables.h"

namespace {

constexpr double kPi = 3.14159265358979323846;
constexpr double kTwoPi = 2.0 * kPi;
constexpr double kDegrees = kPi / 180.0;
// The trail takes a new point once the goody has moved this far.
constexpr double kTrailSpacing = 4.0;
// Pushes closer together than this are one push.
constexpr double kPushInterval = 0.1;
// The push message comes with the first push and then every 25th.
constexpr uint32_t kPushesPerMessage = 24;
// The spring that holds a following goody to the carrier, and the pull toward the player.
constexpr double kFollowStiffness = 8.0, kFollowDamping = 4.0;
constexpr double kAttractionStiffness = 8.0, kAttractionDamping = 3.0, kAttractionMinimumOffset = 128.0;
constexpr double kArrivalShake = 32.0;
// No step starts more flight particles than the particle pool holds.
constexpr double kMostFlightParticlesPerStep = ParticleList::kCapacity;

// Uses up one draw of the generator, so adding or removing a call shifts the later random values
// of the same generator.
double RandomSign(RandomGenerator& random)
{
    return random.Unit() < 0.5 ? -1.0 : 1.0;
}

// Copies `text` without its leading and trailing spaces, localized, into
// `out` (at most size - 1 characters and a terminator); empty stays empty.
void LocalizeTrimmed(const char* text, size_t textSize, char* out, size_t size)
{
    // `key` bounds the input: the text left after trimming must not exceed kTextLength characters.
    char key[GoodyLayout::kTextLength + 1];
    // Stops at `textSize` because a text that fills its field has no terminator to find.
    size_t length = strnlen(text, textSize);
    size_t first = 0;
    while (first < length && text[first] == ' ')
        first++;
    while (length > first && text[length - 1] == ' ')
        length--;
    std::memcpy(key, text + first, length - first);
    key[length - first] = 0;
    std::memset(out, 0, size);
    if (key[0] == 0)
        return;
    // Without a localizer, or when it reports failure, the trimmed key itself is shown, cut to
    // leave room for the terminator.
    MStringLocalizer* localizer = MStringLocalizer::stringLocalizer;
    if (localizer == nullptr || !localizer->CopyLocalizedString(key, out, static_cast<long>(size)))
        std::memcpy(out, key, std::min(length - first, size - 1));
    out[size - 1] = 0;
}

// A static text padded with spaces to its buffer, localized in place.
void LocalizeStatic(char* buffer, size_t size)
{
    char padded[Goody::kTextSize];
    std::memcpy(padded, buffer, sizeof padded);
    LocalizeTrimmed(padded, size, buffer, size);
}

// The spaces after the text stay, because the copy leaves out the text's terminator;
// LocalizeTrimmed takes them off again before using the text as a key.
void PadText(char (&buffer)[Goody::kTextSize], const char* text)
{
    std::memset(buffer, ' ', sizeof buffer - 1);
    buffer[sizeof buffer - 1] = 0;
    std::memcpy(buffer, text, strnlen(text, sizeof buffer - 1));
}

struct PaddedTexts
{
    PaddedTexts()
    {
        PadText(Goody::goodyFireString, "Don't fire at the goodies !");
        PadText(Goody::goodyDestructionString, "Goody destroyed !");
        PadText(Goody::goodyPushToCarrierString, "Push goody back to the carrier !");
    }
};

} // namespace

char Goody::goodyFireString[kTextSize];
char Goody::goodyDestructionString[kTextSize];
char Goody::goodyPushToCarrierString[kTextSize];
int32_t Goody::goodyStringsInitialized = 0;
// Its constructor fills the three buffers during static initialization, ahead of the localizing
// done in Initialize.
static const PaddedTexts paddedTexts;

Goody::Goody() = default;

void Goody::ResetFields()
{
    // The goody holds no resource of its own: a fresh object is the whole reset.
    *this = Goody();
}

// Without a clock the time stands at 0 and the frame length is 0, so motion scaled by the frame
// length stops instead of reading a null pointer.
double Goody::Now() const
{
    return videoTimer != nullptr ? videoTimer->clock : 0.0;
}

double Goody::FrameTime() const
{
    return videoTimer != nullptr ? videoTimer->FrameDuration() : 0.0;
}

// With no controlled aircraft the world origin stands in for the player, which then also applies
// to the start heading, the attraction and the place of the damage message.
void Goody::PlayerPosition(double* px, double* py) const
{
    const PlayerAircraft* aircraft = playerAircraftList != nullptr ? playerAircraftList->controlledAircraft : nullptr;
    *px = aircraft != nullptr ? aircraft->x : 0.0;
    *py = aircraft != nullptr ? aircraft->y : 0.0;
}

// The clock, explosion records, sounds, collision field and aircraft list are required. Particles
// and messages may be missing and are tested where they are used.
bool Goody::Initialize()
{
    objectActive = false;
    initialized = 0;
    videoTimer = effects != nullptr ? effects->timer : nullptr;
    particleList = effects != nullptr ? effects->particles : nullptr;
    explosionManager = WorldTables::Records(tables, &WorldRecords::explosions);
    soundEffects = EffectSounds(effects);
    messageList = effects != nullptr ? effects->messages : nullptr;
    if (videoTimer == nullptr || explosionManager == nullptr || soundEffects == nullptr ||
        collisions == nullptr || playerAircraftList == nullptr)
        return false;
    // Done once for the goodies together, as the buffers are static. A second pass would take the
    // already localized text as its key.
    if (goodyStringsInitialized == 0)
    {
        LocalizeStatic(goodyFireString, kTextSize);
        LocalizeStatic(goodyDestructionString, kTextSize);
        LocalizeStatic(goodyPushToCarrierString, kTextSize);
        goodyStringsInitialized = 1;
    }
    initialized = 1;
    return true;
}

// Position and height must be set before ReloadGoodyProperties, which reads them for the sprites
// and for the heading away from the player. The arrival fields must come after it, because the
// reload marks the arrival as done.
bool Goody::StartGoody(uint32_t index, const GoodyPropertiesResource* record, const GoodyImages* loaded, double startX,
                       double startY, double startHeight, uint32_t kind, bool awayFromPlayer)
{
    recordIndex = index;
    if (record == nullptr)
        return false;
    objectActive = true;
    x = static_cast<float>(startX);
    y = static_cast<float>(startY);
    height = static_cast<float>(startHeight);
    state = kActive;
    goodyIndex = kind;
    ReloadGoodyProperties(index, record, loaded, awayFromPlayer);
    arrivalDone = 0;
    shakeX = shakeY = 0;
    // 1 means fully faded out and shaking hardest; Update brings it down to 0 over the arrival
    // time.
    arrivalFactor = 1;
    startTime = static_cast<float>(Now());
    return true;
}

void Goody::StartSpriteAnimation(BaseSprite& target, SpriteImage* image, float angle)
{
    target.Initialize(image, height, 0.0, videoTimer);
    target.x = x;
    target.y = y;
    target.angle = 0.0;
    // An image whose first and last frame are the same has nothing to animate.
    target.animating = image->firstFrame < image->lastFrame ? 1 : 0;
    if (properties.randomStartFrameFlag == 1)
    {
        const double first = image->firstFrame, last = image->lastFrame;
        // Picks a point between the first and last frame: with frames 2 to 10 and a draw of 0.25
        // the position is 2 + 0.25 * 8 = 4. The fraction stays in `framePosition`, while
        // `currentFrame` drops it.
        target.framePosition = first + Draws().Unit() * (last - first);
        target.currentFrame = static_cast<uint16_t>(target.framePosition);
        switch (image->loopFormat)
        {
        case 1: target.frameDirection = RandomSign(Draws()); break;
        case 2: target.frameDirection = -1.0; break;
        default: target.frameDirection = 1.0; break;
        }
    }
    target.angle = angle;
}

// Takes a private copy of the record and resets the motion, hits, messages, trail and carrier
// state. `state` and the position are left alone, so a live goody can be reloaded where it is.
// `record` must not be null; missing images are allowed and leave the sprites unstarted.
bool Goody::ReloadGoodyProperties(uint32_t index, const GoodyPropertiesResource* record, const GoodyImages* loaded,
                                  bool awayFromPlayer)
{
    recordIndex = index;
    std::memcpy(&properties, record, sizeof properties);
    images = loaded != nullptr ? *loaded : GoodyImages{};
    const GoodyPropertiesResource& p = properties;

    speed = static_cast<float>(Uniform(Draws(), p.minimumSpeed, p.maximumSpeed));
    double h = 0.0;
    if (awayFromPlayer)
    {
        double px = 0.0, py = 0.0;
        PlayerPosition(&px, &py);
        // Headings run from the +y axis toward +x, so x moves by the sine and y by the cosine;
        // `kPi / 2 - atan2` converts to that. The draw then spreads the result by 45 degrees to
        // either side. A goody straight along +x from the player has a base heading of 90 degrees
        // and leaves somewhere between 45 and 135.
        h = kPi / 2 - std::atan2(y - py, x - px) + Draws().Unit() * kPi / 2 - kPi / 4;
    }
    else
        h = Draws().Unit() * kTwoPi;
    heading = targetHeading = static_cast<float>(h);
    turnRate = 0;
    fadeProgress = 0;
    // A time of 0 lets a wandering goody choose its first turn at once, since heading and target
    // start out equal.
    nextWanderTime = 0;
    headingSin = static_cast<float>(std::sin(h));
    headingCos = static_cast<float>(std::cos(h));

    RandomGenerator& random = Draws();
    // Shared by sprite and overlay. Without the flag both angle and rate are zero and no random
    // number is drawn. Rates are stored in degrees per second and kept in radians: 90 becomes
    // about 1.571.
    auto spin = [&random](uint32_t flag, float low, float high, uint32_t randomDirection, float& angle, float& rate) {
        angle = rate = 0;
        if (flag != 1)
            return;
        angle = static_cast<float>(random.Unit() * kTwoPi);
        double r = Uniform(random, low, high) * kDegrees;
        if (randomDirection == 1)
            r *= RandomSign(random);
        rate = static_cast<float>(r);
    };
    spin(p.spinFlag, p.minimumSpinRate, p.maximumSpinRate, p.randomSpinDirectionFlag, spinAngle, spinRate);
    spin(p.overlaySpinFlag, p.overlayMinimumSpinRate, p.overlayMaximumSpinRate, p.overlayRandomSpinDirectionFlag,
         overlaySpinAngle, overlaySpinRate);
    flightParticleAccumulator = 0;

    if (images.sprite != nullptr)
        StartSpriteAnimation(sprite, images.sprite, spinAngle);
    if (images.overlay != nullptr)
        StartSpriteAnimation(overlay, images.overlay, overlaySpinAngle);

    pulseIntensity = 1;
    pulsePhase = 0;
    // A period of 4 seconds gives about 1.571 radians per second. A period of zero or less gives
    // rate 0, so the pulse stands still and nothing is divided by zero.
    pulseRate = p.pulsePeriod > 0.0f ? static_cast<float>(kTwoPi / p.pulsePeriod) : 0.0f;

    // A count beyond the signed range would start with the goody already spent.
    hitsLeft = p.hitCount > 0x7fffffffu ? 0x7fffffff : static_cast<int32_t>(p.hitCount);
    flashPhase = 0;
    radius = 0;
    if (images.sprite != nullptr)
    {
        const double hw = images.sprite->halfScaledFrameWidth, hh = images.sprite->halfScaledFrameHeight;
        // Half the diagonal of the scaled frame, so the circle covers the sprite at any spin
        // angle: half sizes of 30 and 40 give 50.
        radius = static_cast<float>(std::sqrt(hw * hw + hh * hh));
    }
    radiusSquared = radius * radius;

    LocalizeTrimmed(p.collectionMessage, sizeof p.collectionMessage, collectionMessage, sizeof collectionMessage);

    // A plain reload shows the goody at once, without the arrival effect; StartGoody sets this
    // back to 0.
    arrivalDone = 1;
    nextMessageTime = 0;
    startTime = static_cast<float>(Now());
    arrivalFactor = shakeX = shakeY = 0;
    bouncing = 0;
    bounceSpeed = bounceBearing = bounceCos = bounceSin = bounceDeceleration = bounceHeading = 0;
    lastPushTime = 0;
    pushesSinceMessage = 0;
    pushMessageShown = 0;
    followTargetSet = 0;
    followTargetActive = nullptr;
    followTargetX = followTargetY = nullptr;
    followVelocityX = followVelocityY = 0;
    following = 0;
    delivered = 0;
    for (TrailPoint& point : trail)
        point = TrailPoint{};
    attractionVelocityX = attractionVelocityY = 0;
    attractionEnabled = p.attractionFlag == 1 ? 1 : 0;
    attracted = 0;
    // Ranges are kept squared so the distance tests need no square root: a capture distance of 100
    // is compared as 10000.
    captureRangeSquared = p.carrierCaptureDistance * p.carrierCaptureDistance;
    deliveryRangeSquared = p.carrierDeliveryDistance * p.carrierDeliveryDistance;
    attractionRangeSquared = kAttractionRange * kAttractionRange;
    return true;
}

// Keeps pointers, not values, so the target's flag and coordinates must stay valid as long as the
// goody may read them. A reload clears them, so call this after StartGoody.
void Goody::SetFollowTarget(const int32_t* targetActive, const double* targetX, const double* targetY)
{
    followTargetSet = 1;
    followTargetActive = targetActive;
    followTargetX = targetX;
    followTargetY = targetY;
}

void Goody::ShiftTrail()
{
    // The axes are tested separately: a move of 3 in both x and y adds no point although it is
    // 4.24 long, while 5 along x alone does.
    if (std::fabs(x - trail[0].x) <= kTrailSpacing && std::fabs(y - trail[0].y) <= kTrailSpacing)
        return;
    // Runs from the tail down so no point is overwritten before it is copied. The `set` flags
    // travel along, so the trail fills by one slot per shift from the head.
    for (uint32_t i = kTrailLength - 1; i > 0; i--)
        trail[i] = trail[i - 1];
    trail[0].x = x;
    trail[0].y = y;
}

// Has three phases: turning up to the target, turning down to it, and waiting on it. Reaching the
// target clamps the heading, so a long frame cannot overshoot, and starts the pause before the
// next turn.
void Goody::Wander(double dt, double now)
{
    const GoodyPropertiesResource& p = properties;
    auto pause = [&] {
        nextWanderTime =
            static_cast<float>(now + Uniform(Draws(), p.minimumWanderInterval, p.maximumWanderInterval));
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
    else if (now >= nextWanderTime)
    {
        // The heading is brought back into one turn here and not while turning, because the target
        // may lie outside it: from 350 degrees a change of +20 aims at 370, and wrapping midway
        // would send the goody the long way round.
        if (heading >= kTwoPi)
            heading = static_cast<float>(heading - kTwoPi);
        else if (heading < 0)
            heading = static_cast<float>(heading + kTwoPi);
        const double sign = RandomSign(Draws());
        targetHeading = static_cast<float>(
            heading + sign * Uniform(Draws(), p.minimumHeadingChange, p.maximumHeadingChange) * kDegrees);
        turnRate = static_cast<float>(Uniform(Draws(), p.minimumTurnRate, p.maximumTurnRate) * kDegrees);
        // An instant turn leaves no turning phase to end, so the pause has to be started here.
        if (p.instantTurnFlag == 1)
        {
            heading = targetHeading;
            pause();
        }
    }
}

void Goody::Attract(double dt)
{
    double px = 0.0, py = 0.0;
    PlayerPosition(&px, &py);
    const double dx = px - x, dy = py - y;
    double pullX = 0.0, pullY = 0.0;
    // Out of range the pull is zero and the trail is wiped, but the velocity below is still
    // integrated, so the damping lets the goody glide to rest rather than stop dead.
    if (dx * dx + dy * dy >= attractionRangeSquared)
    {
        attracted = 0;
        for (TrailPoint& point : trail)
            point = TrailPoint{};
    }
    else
    {
        if (attracted == 0)
        {
            // The first update in range plants the head of the trail at the goody, so that later
            // shifts measure from there.
            trail[0].set = 1;
            trail[0].x = x;
            trail[0].y = y;
        }
        else
            ShiftTrail();
        attracted = 1;
        // A small offset still pulls firmly: the goody does not creep the last stretch.
        auto pull = [](double d) {
            // An offset of 10 counts as 128 and pulls with 8 * 128 = 1024; an offset of -200 pulls
            // with -1600. Exactly 0 is left without a pull, having no direction.
            if (d > 0.0 && d < kAttractionMinimumOffset)
                d = kAttractionMinimumOffset;
            else if (d < 0.0 && d > -kAttractionMinimumOffset)
                d = -kAttractionMinimumOffset;
            return kAttractionStiffness * d;
        };
        pullX = pull(dx);
        pullY = pull(dy);
    }
    // The velocity is updated before the position uses it. From rest with an offset of 128 and a
    // frame of 0.02 s it becomes 0.02 * 1024 = 20.48, and the goody moves about 0.41 units on that
    // axis. This comes on top of the goody's own drift.
    attractionVelocityX = static_cast<float>(attractionVelocityX + dt * (pullX - kAttractionDamping * attractionVelocityX));
    attractionVelocityY = static_cast<float>(attractionVelocityY + dt * (pullY - kAttractionDamping * attractionVelocityY));
    x = static_cast<float>(x + dt * attractionVelocityX);
    y = static_cast<float>(y + dt * attractionVelocityY);
}

void Goody::KeepInsideBounds()
{
    if (collisions == nullptr)
        return;
    const CollisionZone& zone = collisions->goodyZone;
    const double s = std::sin(heading);
    // Reflects only a goody that is outside and still heading outward. Without the direction test,
    // one that needs several frames to come back would be turned round again on each of them.
    if ((x > zone.maxX && s > 0.0) || (x < zone.minX && s < 0.0))
    {
        // Negates the sine and keeps the cosine: 90 degrees past the right edge becomes 270.
        // Setting the target too stops Wander from turning the goody back out.
        heading = targetHeading = static_cast<float>(kTwoPi - heading);
        // The push has its own direction, which may differ from the heading, so it is tested and
        // reflected separately.
        if (bouncing == 1 && ((x > zone.maxX && bounceSin > 0.0f) || (x < zone.minX && bounceSin < 0.0f)))
            bounceSin = -bounceSin;
    }
    const double c = std::cos(heading);
    if ((y > zone.maxY && c > 0.0) || (y < zone.minY && c < 0.0))
    {
        // Negates the cosine and keeps the sine: 30 degrees past the upper limit becomes 150.
        heading = targetHeading = static_cast<float>(kPi - heading);
        if (bouncing == 1 && ((y > zone.maxY && bounceCos > 0.0f) || (y < zone.minY && bounceCos < 0.0f)))
            bounceCos = -bounceCos;
    }
}

// Capture and delivery fall in different updates: the first one inside the capture range sets
// `following`, and a later one inside the delivery range sets `delivered`. Nothing happens unless
// the goody is active, is marked as a carrier goody and has an active target.
void Goody::FollowCarrier()
{
    const GoodyPropertiesResource& p = properties;
    if (p.carrierGoodyFlag != 1 || followTargetSet != 1 || state != kActive || followTargetActive == nullptr ||
        *followTargetActive != 1 || followTargetX == nullptr || followTargetY == nullptr)
        return;
    const double dx = *followTargetX - x, dy = *followTargetY - y;
    const double d2 = dx * dx + dy * dy;
    if (following == 1)
    {
        if (d2 < deliveryRangeSquared)
            delivered = 1;
    }
    else if (d2 < captureRangeSquared)
    {
        following = 1;
        // The spring starts from the velocity the goody already has, including a push still
        // running, so being captured causes no jerk.
        followVelocityX = speed * headingSin;
        followVelocityY = speed * headingCos;
        if (bouncing == 1)
        {
            followVelocityX += bounceSpeed * bounceSin;
            followVelocityY += bounceSpeed * bounceCos;
        }
        trail[0].set = 1;
        trail[0].x = x;
        trail[0].y = y;
    }
}

void Goody::UpdateOverlay(double dt)
{
    const GoodyPropertiesResource& p = properties;
    overlay.Update();
    if (p.overlaySpinFlag == 1)
    {
        overlaySpinAngle = static_cast<float>(overlaySpinAngle + dt * overlaySpinRate);
        if (overlaySpinAngle >= kTwoPi)
            overlaySpinAngle = static_cast<float>(overlaySpinAngle - kTwoPi);
        else if (overlaySpinAngle < 0)
            overlaySpinAngle = static_cast<float>(overlaySpinAngle + kTwoPi);
    }
    if (p.pulseFlag == 1)
    {
        pulsePhase = static_cast<float>(pulsePhase + dt * pulseRate);
        if (pulsePhase >= kTwoPi)
            pulsePhase = static_cast<float>(pulsePhase - kTwoPi);
        // The cosine swings between the two percentages, starting at the maximum: with 20 and 100,
        // phase 0 gives 1.0, a quarter turn 0.6 and half a turn 0.2.
        pulseIntensity = static_cast<float>(
            (p.pulseMinimum + (p.pulseMaximum - p.pulseMinimum) * (1.0 + std::cos(pulsePhase)) / 2.0) * 0.01);
    }
    else
        pulseIntensity = 1;
    overlay.angle = overlaySpinAngle;
    // Uses the same shake as the sprite, so the two stay together during the arrival.
    overlay.x = x + (arrivalDone == 0 ? shakeX : 0.0f);
    overlay.y = y + (arrivalDone == 0 ? shakeY : 0.0f);
}

// The order matters: state and arrival first, then heading, movement, bounds and the carrier test,
// and last the sprite positions and flight particles, which need the final position. Capture is
// tested after the move, so a captured goody starts to follow in the next update.
void Goody::Update()
{
    const GoodyPropertiesResource& p = properties;
    const double dt = FrameTime();
    const double now = Now();
    sprite.Update();
    if (state == kInactive)
    {
        // The slot is given up here, one update after the state became inactive, and the rest of
        // the step is skipped.
        objectActive = false;
        return;
    }
    if (state == kFadingOut)
    {
        // A fade of no length is over at once (the time divides the progress).
        const double progress = p.fadeOutTime > 0.0f ? (now - fadeStart) / p.fadeOutTime : 1.0;
        fadeProgress = static_cast<float>(progress < 1.0 ? progress : 1.0);
        if (now >= fadeEnd)
        {
            // `restart` is set by StartTestCollection and brings the goody back after its fade
            // instead of ending it. It is used up here.
            state = restart == 1 ? kActive : kInactive;
            restart = 0;
        }
    }
    else if (state == kActive)
    {
        // Registered anew in each active update. A fading goody is no longer entered, so it takes
        // no part in the collision field.
        if (collisions != nullptr)
            collisions->AddLargeUnit(x, y, radius, static_cast<uint16_t>(slotNumber & 0xffff), kCollisionGoody);
        if (arrivalDone == 0)
        {
            arrivalFactor = static_cast<float>(1.0 - (now - startTime) / kArrivalTime);
            if (arrivalFactor >= 0)
            {
                // The shake shrinks with the factor: up to 16 units either way at the start, up to
                // 8 halfway through.
                shakeX = static_cast<float>(arrivalFactor * (Draws().Unit() * kArrivalShake - kArrivalShake / 2));
                shakeY = static_cast<float>(arrivalFactor * (Draws().Unit() * kArrivalShake - kArrivalShake / 2));
            }
            else
            {
                arrivalDone = 1;
                arrivalFactor = shakeX = shakeY = 0;
            }
        }
    }

    if (p.wanderFlag == 1)
        Wander(dt, now);
    // Computed after Wander so that this frame's movement, and the velocities passed to particles,
    // use the new heading.
    headingSin = static_cast<float>(std::sin(heading));
    headingCos = static_cast<float>(std::cos(heading));

    if (following == 0)
    {
        x = static_cast<float>(x + dt * speed * headingSin);
        y = static_cast<float>(y + dt * speed * headingCos);
        if (bouncing == 1)
        {
            bounceSpeed = static_cast<float>(bounceSpeed - dt * bounceDeceleration);
            if (bounceSpeed <= 0)
            {
                bouncing = 0;
                bounceSpeed = 0;
            }
            else
            {
                // Weakens the push as the goody turns away from the heading it had when pushed:
                // weight 1 at the same heading, 0.5 after a quarter turn, 0 when reversed.
                const double w = 0.5 * Trigonometry::Cos(heading - bounceHeading) + 0.5;
                x = static_cast<float>(x + dt * bounceSpeed * bounceSin * w);
                y = static_cast<float>(y + dt * bounceSpeed * bounceCos * w);
            }
        }
    }
    else if (followTargetX != nullptr && followTargetY != nullptr)
    {
        // A damped spring: from rest, 50 units away, the acceleration is 8 * 50 = 400, so a frame
        // of 0.02 s adds a speed of 8. The target's coordinates are read here even if its active
        // flag has dropped, so the pointers must still be good.
        followVelocityX = static_cast<float>(
            followVelocityX + dt * (kFollowStiffness * (*followTargetX - x) - kFollowDamping * followVelocityX));
        followVelocityY = static_cast<float>(
            followVelocityY + dt * (kFollowStiffness * (*followTargetY - y) - kFollowDamping * followVelocityY));
        x = static_cast<float>(x + dt * followVelocityX);
        y = static_cast<float>(y + dt * followVelocityY);
        ShiftTrail();
    }

    if (attractionEnabled == 1)
        Attract(dt);
    KeepInsideBounds();

    if (p.spinFlag == 1)
    {
        spinAngle = static_cast<float>(spinAngle + dt * spinRate);
        if (spinAngle >= kTwoPi)
            spinAngle = static_cast<float>(spinAngle - kTwoPi);
        else if (spinAngle < 0)
            spinAngle = static_cast<float>(spinAngle + kTwoPi);
    }
    FollowCarrier();

    sprite.angle = spinAngle;
    sprite.x = x + (arrivalDone == 0 ? shakeX : 0.0f);
    sprite.y = y + (arrivalDone == 0 ? shakeY : 0.0f);
    if (p.overlayFlag == 1)
        UpdateOverlay(dt);

    if (p.flightParticleFlag == 1 && state == kActive)
    {
        // Carries fractions over so the particle rate does not depend on the frame rate: at 30 per
        // second and a frame of 0.05 s, 1.5 is due, one particle starts and 0.5 waits.
        flightParticleAccumulator = static_cast<float>(flightParticleAccumulator + dt * p.flightParticleRate);
        if (flightParticleAccumulator >= 1.0f)
        {
            double n = std::floor(flightParticleAccumulator);
            // A rate beyond what the particle pool can hold in a step is cut
            // there, and the debt beyond it dropped: it could never be paid.
            const bool excessive = !(n <= kMostFlightParticlesPerStep);
            if (excessive)
                n = kMostFlightParticlesPerStep;
            if (particleList != nullptr)
                particleList->StartParticleCluster(p.flightParticleIndex, static_cast<uint32_t>(n), sprite.x,
                                                   sprite.y, heading, speed * headingSin, speed * headingCos);
            flightParticleAccumulator = excessive ? 0.0f : static_cast<float>(flightParticleAccumulator - n);
        }
    }

    // One flash per second once damaged, two with a single hit left, four with none left. An
    // undamaged goody gets a faster rate too if its count is 0 or 1, but Draw ignores the phase
    // until a hit has been taken.
    double flashRate = 2.0 * kPi;
    if (hitsLeft == 0)
        flashRate = 8.0 * kPi;
    else if (hitsLeft == 1)
        flashRate = 4.0 * kPi;
    else if (hitsLeft >= static_cast<int64_t>(p.hitCount))
        flashRate = 0.0;
    flashPhase = static_cast<float>(flashPhase + dt * flashRate);
    if (flashPhase >= kTwoPi)
        flashPhase = 0;
}

// A goody already held by the carrier ignores pushes. The message and its count are handled before
// the direction test, so a push that moves nothing still counts.
void Goody::BounceGoody(double pushX, double pushY, double pushHeading, double pushSpeed)
{
    const double now = Now();
    if (following == 1 || now < lastPushTime + kPushInterval)
        return;
    lastPushTime = now;
    // The count is 1 after the push that showed the message and 25 after 25 pushes, so the 26th
    // shows it again.
    if (pushMessageShown == 0 || pushesSinceMessage > kPushesPerMessage)
    {
        const double angle = Draws().Unit() * kTwoPi;
        if (messageList != nullptr)
            messageList->StartMessage(goodyPushToCarrierString, kMessageCyan, x, y, angle, true, false);
        pushMessageShown = 1;
        pushesSinceMessage = 0;
    }
    pushesSinceMessage++;
    const double dx = x - pushX, dy = y - pushY;
    // The goody's offset projected on the push direction. Zero or less means it lies beside or
    // behind the pusher and is not moved; this also rules out a zero distance before the division
    // below.
    const double ahead = dx * Trigonometry::Sin(pushHeading) + dy * Trigonometry::Cos(pushHeading);
    if (ahead <= 0.0)
        return;
    const double distance = std::sqrt(dx * dx + dy * dy);
    const double b = kPi / 2 - std::atan2(dy, dx);
    bounceBearing = static_cast<float>(b);
    // The push is strongest head-on: 30 units ahead at a distance of 50, with factor 1 and speed
    // 200, gives 0.6 * 200 = 120. The deceleration is then 60 per second, so a push dies out after
    // two seconds whatever its strength.
    bounceSpeed = static_cast<float>(std::fabs(ahead / distance * properties.pushFactor * pushSpeed));
    bounceDeceleration = bounceSpeed / 2;
    bounceCos = static_cast<float>(Trigonometry::Cos(b));
    bounceSin = static_cast<float>(Trigonometry::Sin(b));
    bouncing = 1;
    bounceHeading = heading;
}

// Limits how often the goody speaks up, with one waiting time shared by collection, damage and
// destruction. With `speak` false nothing is said or shown, but the wait still begins.
void Goody::Announce(uint32_t soundFlag, uint32_t soundIndex, uint32_t speechType, const char* text,
                     uint32_t messageType, double messageX, double messageY, bool speak)
{
    const double now = Now();
    if (!(now > nextMessageTime))
        return;
    // One second is the wait unless the spoken entry writes another duration through the pointer.
    double duration = 1.0;
    if (speak)
    {
        if (hudItems != nullptr && hudItems->SpeechSlotFree() && soundFlag == 1)
            hudItems->StartKessaEntry(static_cast<HudKessaType>(speechType), soundIndex, &duration, 0.0);
        if (text[0] != 0 && messageList != nullptr)
            messageList->StartMessage(text, static_cast<MessageType>(messageType), messageX, messageY, heading, true,
                                      false);
    }
    nextMessageTime = static_cast<float>(now + duration);
}

void Goody::StartFade(double now)
{
    state = kFadingOut;
    fadeProgress = 0;
    fadeStart = static_cast<float>(now);
    fadeEnd = static_cast<float>(now + properties.fadeOutTime);
}

// The guard keeps a goody that is already fading, whether collected or destroyed, from being
// collected again.
void Goody::GoodyCollected()
{
    const GoodyPropertiesResource& p = properties;
    if (!objectActive || state == kFadingOut)
        return;
    following = delivered = pushMessageShown = pushesSinceMessage = 0;
    lastPushTime = 0;
    const double vx = speed * headingSin, vy = speed * headingCos;
    if (particleList != nullptr)
    {
        if (p.primaryParticleFlag == 1 && p.primaryParticleCount > 0)
            particleList->StartParticleCluster(p.primaryParticleIndex, p.primaryParticleCount, x, y, heading, vx, vy);
        if (p.secondaryParticleFlag == 1 && p.secondaryParticleCount > 0)
            particleList->StartParticleCluster(p.secondaryParticleIndex, p.secondaryParticleCount, x, y, heading, vx,
                                               vy);
    }
    // Without a fade the goody turns inactive now and the next Update releases it; with one,
    // Update does so when the fade ends.
    if (p.fadeOutFlag == 0)
        state = kInactive;
    else
        StartFade(Now());
    if (p.primaryCollectionSoundFlag == 1 && soundEffects != nullptr)
        soundEffects->PlaySound(p.primaryCollectionSoundIndex, soundEffectsPriorityHigh, nullptr, 0.0, nullptr, false);
    Announce(p.secondaryCollectionSoundFlag, p.secondaryCollectionSoundIndex, kHudKessaGoodNews, collectionMessage,
             kMessageGreen, x, y, true);
}

// `hitCount` is the number of hits survived: with 2, the first two hits leave 1 and 0, and the
// third goes below zero, destroys the goody and returns true. Destruction enters the fade whatever
// the fade flag says; a fade time of 0 ends it in the next Update.
bool Goody::DamageGoody(double hitX, double hitY, bool skipWarning)
{
    // Restarts the flash at full colour, from where it swings toward red.
    flashPhase = 0;
    hitsLeft--;
    if (hitsLeft >= 0)
    {
        StartGoodyDamage(hitX, hitY, skipWarning);
        return false;
    }
    StartGoodyDestruction();
    StartFade(Now());
    return true;
}

void Goody::StartGoodyDamage(double hitX, double hitY, bool skipWarning)
{
    const GoodyPropertiesResource& p = properties;
    const double vx = speed * headingSin, vy = speed * headingCos;
    if (p.damageExplosionFlag == 1 && explosionManager != nullptr)
        explosionManager->StartExplosion(effects, p.damageExplosionIndex, images.sprite, hitX, hitY, height, heading,
                                         vx, vy);
    if (p.primaryDamageSoundFlag == 1 && soundEffects != nullptr)
        soundEffects->PlayLocalizedSound(p.primaryDamageSoundIndex, x, y, soundEffectsPriorityHigh, nullptr, 0.0,
                                         nullptr, false);
    // The warning appears at the player, who is being told off, while the explosion sits at the
    // point of the hit.
    double px = 0.0, py = 0.0;
    PlayerPosition(&px, &py);
    Announce(p.secondaryDamageSoundFlag, p.secondaryDamageSoundIndex, kHudKessaWarning, goodyFireString,
             kMessageYellow, px, py, !skipWarning);
}

void Goody::StartGoodyDestruction()
{
    const GoodyPropertiesResource& p = properties;
    const double vx = speed * headingSin, vy = speed * headingCos;
    if (p.destructionExplosionFlag == 1 && explosionManager != nullptr)
        explosionManager->StartExplosion(effects, p.destructionExplosionIndex, images.sprite, x, y, height, heading, vx,
                                         vy);
    if (p.primaryDestructionSoundFlag == 1 && soundEffects != nullptr)
        soundEffects->PlayLocalizedSound(p.primaryDestructionSoundIndex, x, y, soundEffectsPriorityHigh, nullptr, 0.0,
                                         nullptr, false);
    Announce(p.secondaryDestructionSoundFlag, p.secondaryDestructionSoundIndex, kHudKessaWarning,
             goodyDestructionString, kMessageYellow, x, y, true);
}

// Plays the collection and then brings the goody back. With a fade, Update does that through
// `restart`; without one the state is put back here, before Update can release the slot.
void Goody::StartTestCollection()
{
    restart = 1;
    GoodyCollected();
    if (state == kInactive)
        state = kActive;
}

void Goody::Draw(const ViewTransform& view)
{
    const GoodyPropertiesResource& p = properties;
    if (!objectActive)
        return;
    if (p.overlayFlag == 1 && images.overlay != nullptr)
    {
        // The tint is stored in the image itself, so it is written right before drawing; a goody
        // sharing the image may have left another one there.
        images.overlay->colorRed = p.overlayRed;
        images.overlay->colorGreen = p.overlayGreen;
        images.overlay->colorBlue = p.overlayBlue;
        // `shown` is the visible strength. The glow modes take it as it is and the fade modes take
        // its opposite: 0.8 is passed as 0.8 to the glow and as 0.2 to the fade.
        const double shown = state == kFadingOut ? (1.0 - fadeProgress) * pulseIntensity : pulseIntensity;
        if (p.overlayAdditiveFlag == 1)
            overlay.Draw(view, PlayFieldColorGlow, shown);
        else
            overlay.Draw(view, PlayFieldColorFade, 1.0 - shown);
    }
    if (images.sprite == nullptr)
        return;
    const bool additive = p.additiveSpriteFlag == 1;
    if (state == kFadingOut)
    {
        if (additive)
            sprite.Draw(view, PlayFieldGlow, 1.0 - fadeProgress);
        else
            sprite.Draw(view, PlayFieldFade, fadeProgress);
        return;
    }
    if (state != kActive)
        return;
    if (arrivalDone == 0)
    {
        // `arrivalFactor` falls from 1 to 0, so the sprite appears gradually in both modes.
        if (additive)
            sprite.Draw(view, PlayFieldGlow, 1.0 - arrivalFactor);
        else
            sprite.Draw(view, PlayFieldFade, arrivalFactor);
        return;
    }
    if (following == 1 || attracted == 1)
    {
        // The trail: the oldest point first; a point not yet taken draws where the last one was.
        for (int32_t i = kTrailLength - 1; i >= 0; i--)
        {
            if (trail[i].set == 1)
            {
                sprite.x = trail[i].x;
                sprite.y = trail[i].y;
            }
            sprite.Draw(view, PlayFieldColorGlow, 0.25);
        }
        // The trail was drawn by moving the one sprite about, so it must be put back before the
        // goody itself is drawn.
        sprite.x = x;
        sprite.y = y;
    }
    if (hitsLeft < static_cast<int64_t>(p.hitCount))
    {
        // At phase 0 the image keeps its full colour; half a turn later green and blue reach 0 and
        // it is pure red. Additive sprites flash in the same way.
        const double flash = (1.0 + Trigonometry::Cos(flashPhase)) / 2.0;
        images.sprite->colorRed = 1.0;
        images.sprite->colorGreen = images.sprite->colorBlue = flash;
        if (additive)
            sprite.Draw(view, PlayFieldColorGlow, 1.0);
        else
            sprite.Draw(view, PlayFieldColorFade, 0.0);
    }
    else if (additive)
        sprite.Draw(view, PlayFieldGlow, 1.0);
    else
        sprite.Draw(view);
}

void Goody::DrawGlow(const ViewTransform& view)
{
    const GoodyPropertiesResource& p = properties;
    if (!objectActive || initialized != 1 || p.glowFlag != 1 || images.glow == nullptr)
        return;
    // Shifts world coordinates by the view's offset, so the visibility test and the glow use
    // display positions.
    const double sx = x + view.shipTargetDisplayX - view.shipTargetX;
    const double sy = y + view.shipTargetDisplayY - view.shipTargetY;
    if (!BaseSprite::IsVisible(view, sx, sy, images.glow->radius))
        return;
    glTexEnvf(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_MODULATE);
    // Adds the glow to what is already drawn, weighted by its alpha, which falls to 0 during the
    // fade.
    glBlendFunc(GL_SRC_ALPHA, GL_ONE);
    glColor4d(p.glowRed, p.glowGreen, p.glowBlue, 1.0 - fadeProgress);
    glEnable(GL_BLEND);
    images.glow->RenderGlow(sx, sy, 0, heading, 1.0, 1.0, p.glowRed, p.glowGreen, p.glowBlue, 1.0 - fadeProgress);
}

// Additive sprites cast no shadow. The others get one of strength 0.5 that grows with the arrival
// and shrinks with the fade: halfway through either it is 0.25.
void Goody::DrawShadow(const ViewTransform& view)
{
    if (!objectActive || properties.additiveSpriteFlag != 0 || images.sprite == nullptr)
        return;
    double alpha = 0.0;
    if (state == kActive)
        alpha = arrivalDone == 1 ? 0.5 : (1.0 - arrivalFactor) * 0.5;
    else if (state == kFadingOut)
        alpha = (1.0 - fadeProgress) * 0.5;
    else
        return;
    sprite.DrawShadow(view, alpha);
}

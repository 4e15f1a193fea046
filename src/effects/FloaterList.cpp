/*
 * Prepares a fixed pool of floaters and starts them on request, with a burst of particles if
 * asked. The directional presets call the sprite ID form of StartFloater, which looks up the image
 * and passes it to the image form, where a slot is taken and the particles are scattered. The
 * clock has to be lent before Initialize, and the starting methods return false until that has
 * succeeded.
 */
#include "FloaterList.h"

#include "Logger.h"
#include "RandomNumber.h"
#include "SingletonLookup.h"
#include "SoundEffects.h"
#include "SpriteImage.h"
#include "SpriteManager.h"
#include "VideoTimer.h"

FloaterList::FloaterList()
{
    probeStep = 1;
    advanceStep = 1;
}

FloaterList::~FloaterList()
{
}

bool FloaterList::Initialize(const ParticleOperations* particleOperations)
{
    TRACE_FUNCTION();
    // Cleared first and set only after the last step, so a failure anywhere below leaves a pool
    // that refuses to start floaters.
    initialized = 0;
    if (videoTimer == nullptr)
    {
        LOG_MESSAGE("No clock was lent to the pool of the floaters.");
        TRACE_FAILURE();
        return false;
    }
    if (!ObtainSingleton(spriteManager, SpriteManager::spriteManager,
                         "The SpriteManager singleton pointer could not be obtained."))
    {
        TRACE_FAILURE();
        return false;
    }
    particles = particleOperations;
    if (particles == nullptr)
    {
        LOG_MESSAGE("The ParticleList singleton pointer could not be obtained.");
        TRACE_FAILURE();
        return false;
    }
    if (!ObtainSingleton(soundEffects, SoundEffects::For(nullptr),
                         "The SoundEffects singleton pointer could not be obtained."))
    {
        TRACE_FAILURE();
        return false;
    }
    if (!Allocate(kFloaterCount))
    {
        LOG_FORMAT("Could not allocate space for %d floaters.", static_cast<int>(kFloaterCount));
        TRACE_FAILURE();
        return false;
    }
    // The qualified name is needed: the Initialize declared in this class hides the one of the
    // base.
    if (!LinkedObjectList<Floater>::Initialize())
    {
        LOG_MESSAGE("Could not initialize the linked object list.");
        TRACE_FAILURE();
        return false;
    }
    // Each floater keeps the clock pointer given here, so the clock must outlive the pool's use,
    // and lending the list another one later does not reach the floaters.
    for (uint16_t i = 0; i < numberAllocated; ++i)
    {
        if (!objects[i].Initialize(videoTimer))
        {
            LOG_FORMAT("Could not initialize floater object number %d.", static_cast<int>(i));
            TRACE_FAILURE();
            return false;
        }
    }
    initialized = 1;
    return true;
}

bool FloaterList::StartFloater(SpriteImage* image, double x, double y, double accelerationX,
                               double accelerationY, double fadeInTime, double fadeOutTime, double holdTime,
                               double delay, bool burst)
{
    if (initialized == 0)
        return false;
    // Refused before a slot is taken: the burst needs the image's size, and a
    // slot taken for nothing would stay out of use until the next update.
    if (image == nullptr)
    {
        LOG_MESSAGE("A floater cannot start without an image.");
        return false;
    }
    Floater* floater = AppendNewObject();
    if (floater == nullptr)
        return false;
    floater->StartFloater(image, x, y, accelerationX, accelerationY, fadeInTime, fadeOutTime, holdTime, delay);
    // The burst goes off at the call even when the floater itself is delayed. Without a particle
    // function the floater still starts and the result is still true.
    if (burst && particles->startParticle != nullptr)
    {
        const double halfWidth = image->halfScaledFrameWidth;
        const double halfHeight = image->halfScaledFrameHeight;
        for (int i = 0; i < kBurstParticles; ++i)
        {
            // Spreads the particles over a rectangle of the image's scaled size centred on the
            // start point: with a half width of 40, a draw of 0.75 gives -40 + 80 x 0.75 = 20.
            const double offsetX = -halfWidth + 2.0 * halfWidth * random.Draws().Unit();
            const double offsetY = -halfHeight + 2.0 * halfHeight * random.Draws().Unit();
            particles->startParticle(particles->pool, kBurstParticleKind, x + offsetX, y + offsetY, 0.0, 0.0, 0.0, -1);
        }
    }
    return true;
}

bool FloaterList::StartFloater(uint32_t spriteID, double x, double y, double accelerationX, double accelerationY,
                               double fadeInTime, double fadeOutTime, double holdTime, double delay, bool burst)
{
    // Checked here as well as in the image form, because spriteManager is null until Initialize
    // has obtained it.
    if (initialized == 0)
        return false;
    SpriteImage* image = spriteManager->GetSpriteFromResourceID(spriteID);
    if (image == nullptr)
        return false;
    return StartFloater(image, x, y, accelerationX, accelerationY, fadeInTime, fadeOutTime, holdTime, delay, burst);
}

bool FloaterList::StartHorizontalFloater(uint32_t spriteID, double x, double y, bool positive, bool burst)
{
    // In the 1 s hold the speed reaches 32 units a second and the sprite drifts about 16 units
    // before the stronger pull of the fade-out.
    const double acceleration = positive ? kPresetAcceleration : -kPresetAcceleration;
    return StartFloater(spriteID, x, y, acceleration, 0.0, kPresetFadeIn, kPresetFadeOut, kPresetHold, 0.0, burst);
}

bool FloaterList::StartVerticalFloater(uint32_t spriteID, double x, double y, bool positive, bool burst)
{
    // The sign is the reverse of the horizontal preset's: y grows upwards, so a downward drift
    // needs a negative acceleration.
    const double acceleration = positive ? -kPresetAcceleration : kPresetAcceleration;
    return StartFloater(spriteID, x, y, 0.0, acceleration, kPresetFadeIn, kPresetFadeOut, kPresetHold, 0.0, burst);
}

bool FloaterList::IsDoneFading() const
{
    // A finished floater counts as done although it keeps its slot for one more update; a waiting
    // one does not. IsInactive is stricter and waits for the slots to be given up.
    for (uint16_t i = 0; i < numberAllocated; ++i)
        if (objects[i].objectActive && objects[i].state != Floater::kFinished)
            return false;
    return true;
}

bool FloaterList::IsInactive() const
{
    for (uint16_t i = 0; i < numberAllocated; ++i)
        if (objects[i].objectActive)
            return false;
    return true;
}

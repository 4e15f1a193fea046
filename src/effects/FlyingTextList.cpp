/*
 * Readies a fixed pool of animated text lines and starts new ones in it. Initialize allocates the
 * slots, readies the base list and then hands each slot the particle operations, view and clock,
 * so the clock and generator must be lent before it runs. StartFlyingText then claims a slot and
 * passes its arguments on to the text in it.
 */
#include "FlyingTextList.h"

#include "Logger.h"

FlyingTextList::FlyingTextList()
{
    probeStep = 1;
    advanceStep = 1;
}

FlyingTextList::~FlyingTextList()
{
}

bool FlyingTextList::Initialize(const ParticleOperations* particles, const ViewTransform& view)
{
    TRACE_FUNCTION();
    initialized = 0;
    if (videoTimer == nullptr)
    {
        LOG_MESSAGE("No clock was lent to the pool of the flying texts.");
        TRACE_FAILURE();
        return false;
    }
    if (!Allocate(kFlyingTextCount))
    {
        LOG_FORMAT("Could not allocate space for %d flying text items.", static_cast<int>(kFlyingTextCount));
        TRACE_FAILURE();
        return false;
    }
    if (!LinkedObjectList<FlyingText>::Initialize())
    {
        LOG_MESSAGE("Could not initialize the linked object list.");
        TRACE_FAILURE();
        return false;
    }
    for (uint16_t i = 0; i < numberAllocated; ++i)
    {
        if (!objects[i].Initialize(particles, view, videoTimer))
        {
            TRACE_FAILURE();
            return false;
        }
        objects[i].random.lent = random.lent;
    }
    // Set last, so a failure at an earlier step leaves StartFlyingText refusing every request.
    initialized = 1;
    return true;
}

bool FlyingTextList::StartFlyingText(FlyingTextType type, const char* text, double targetX, double targetY,
                                     TextRendererFontType font, TextRendererJustification justification,
                                     double red, double green, double blue, double fade, double scale,
                                     double shadowOffset, double delay)
{
    // Without a text nothing would start in the slot taken.
    if (initialized == 0 || text == nullptr)
        return false;
    // A full pool gives no slot; the request is dropped and the caller gets false.
    FlyingText* flyingText = AppendNewObject();
    if (flyingText == nullptr)
        return false;
    flyingText->StartFlyingText(type, text, targetX, targetY, font, justification, red, green, blue, fade, scale,
                                shadowOffset, delay);
    return true;
}

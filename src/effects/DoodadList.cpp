/*
 * Keeps a fixed pool of decorations and hands each one the view, clock and generator before it can
 * be started. StartDoodad takes an object from the linked list and lets it set itself up; from
 * then on its objectActive flag tells whether it lives, and ClearDoodads ends them all through
 * that flag.
 */
#include "DoodadList.h"

#include "Logger.h"
#include "VideoTimer.h"

DoodadList::DoodadList()
{
    probeStep = 1;
    advanceStep = 1;
}

DoodadList::~DoodadList()
{
}

bool DoodadList::Initialize(const ViewTransform& view)
{
    TRACE_FUNCTION();
    // Cleared first, so a repeated call that fails leaves the pool marked as not ready.
    initialized = 0;
    if (videoTimer == nullptr)
    {
        LOG_MESSAGE("No clock was lent to the pool of the doodads.");
        TRACE_FAILURE();
        return false;
    }
    if (!Allocate(kDoodadCount))
    {
        LOG_FORMAT("Could not allocate space for %d doodads.", static_cast<int>(kDoodadCount));
        TRACE_FAILURE();
        return false;
    }
    if (!LinkedObjectList<Doodad>::Initialize())
    {
        LOG_MESSAGE("Could not initialize the doodad list object.");
        TRACE_FAILURE();
        return false;
    }
    for (uint16_t i = 0; i < numberAllocated; ++i)
    {
        if (!objects[i].Initialize(view, videoTimer))
        {
            LOG_FORMAT("There was an error allocating doodad %d.", static_cast<int>(i));
            TRACE_FAILURE();
            return false;
        }
        // Copied once here, so a generator lent to the pool later does not reach the doodads.
        objects[i].random.lent = random.lent;
    }
    initialized = 1;
    LOG_MESSAGE("Doodad list allocation and initialization was successful.");
    return true;
}

void DoodadList::InitializeScreenSize(const ViewTransform& view)
{
    TRACE_FUNCTION();
    // The view holds half extents, so a half width of 960 is passed on as 1920. Idle doodads get
    // the size as well, ready for later starts.
    for (uint16_t i = 0; i < numberAllocated; ++i)
        objects[i].InitializeScreenSize(2.0 * view.visibleAreaHalfWidth, 2.0 * view.visibleAreaHalfHeight);
}

void DoodadList::ClearDoodads()
{
    TRACE_FUNCTION();
    for (uint16_t i = 0; i < numberAllocated; ++i)
        objects[i].objectActive = false;
    // Run at once, so the list deals with the ended doodads now and not at the next world step.
    Update();
}

bool DoodadList::StartDoodad(SpriteImage* image, double x, double y, bool persistent, double lifetime,
                             Doodad** started)
{
    TRACE_FUNCTION();
    Doodad* doodad = AppendNewObject();
    if (doodad == nullptr)
    {
        // The caller's pointer is nulled when no object is available, so it cannot keep an earlier
        // doodad.
        if (started != nullptr)
            *started = nullptr;
        LOG_MESSAGE("A new doodad could not be started.");
        TRACE_FAILURE();
        return false;
    }
    if (!doodad->StartDoodad(image, x, y, persistent, lifetime))
    {
        LOG_MESSAGE("The doodad could not be started.");
        TRACE_FAILURE();
        return false;
    }
    // The pool keeps ownership; the caller only borrows the pointer.
    if (started != nullptr)
        *started = doodad;
    LOG_MESSAGE("The doodad was started successfully.");
    return true;
}

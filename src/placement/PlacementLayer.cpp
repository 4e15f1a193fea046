/*
 * Sets a placement layer up empty, or from a stored record that must first pass
 * PlacementLayerRecord::Check, and writes it out as an empty record of its format. Of a stored
 * record only the count is kept, in storedCount; its placements are not read. One of the
 * initializers has to succeed before GetLayerResource gives a resource.
 */
#include "PlacementLayer.h"

#include <cstring>
#include <memory>
#include <new>
#include <vector>

#include "Logger.h"
#include "MFile.h"
#include "PlatformClock.h"
#include "RandomNumber.h"

bool PlacementLayer::InitializeLayer()
{
    storedCount = 0;
    if (format.reseeds)
        random.Draws().Seed(platform::TickCount());
    initialized = 1;
    return true;
}

bool PlacementLayer::InitializeLayerFromResource(const MResource* resource)
{
    TRACE_FUNCTION();
    if (resource == nullptr)
    {
        LOG_MESSAGE("The resource pointer was NULL.");
        TRACE_FAILURE();
        return false;
    }
    if (resource->GetResourceDataPointer() == nullptr)
    {
        LOG_MESSAGE("The resource was not initialized.");
        TRACE_FAILURE();
        return false;
    }
    // The record is in the order of the container that held it.
    const bool swap = MFile::currentEndianness != MFile::hostEndianness;
    uint32_t count = 0;
    // Checked before anything in the layer changes, so a refused record leaves an earlier set-up
    // as it was.
    if (!PlacementLayerRecord::Check(format, resource->GetResourceDataPointer(), resource->GetResourceLength(), swap,
                                     &count))
    {
        TRACE_FAILURE();
        return false;
    }
    if (!InitializeLayer())
    {
        LOG_MESSAGE("Could not initialize the new layer.");
        TRACE_FAILURE();
        return false;
    }
    // Has to follow InitializeLayer, which zeroes storedCount.
    storedCount = count;
    if (count != 0)
        LOG_FORMAT("The %s layer holds no placements yet; %u stored ones are left out.", format.word, count);
    return true;
}

MResource* PlacementLayer::GetLayerResource(uint32_t resourceID, const char* description) const
{
    return GetLayerResource(resourceID, description, ResourceLayout::HostByteOrder());
}

MResource* PlacementLayer::GetLayerResource(uint32_t resourceID, const char* description, int byteOrder) const
{
    if (initialized == 0)
    {
        LOG_FORMAT("The %s layer is not initialized.", format.word);
        return nullptr;
    }
    // storedCount plays no part here: a layer set up from 5 stored placements still writes a count
    // of 0.
    return PlacementLayerRecord::WriteEmpty(format, resourceID, description, byteOrder);
}

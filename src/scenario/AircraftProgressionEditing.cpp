// The editing operations of the aircraft progression manager.
#include <cstdio>
#include <iterator>

#include "AircraftProgressionManager.h"
#include "Logger.h"
#include "MFile.h"
#include "MResource.h"
#include "MResourceFile.h"

using namespace AircraftProgressionLayout;

// Builds the resource through MakeProgressionResource, as saving does, and exports it alone.
// textFile is optional; its heading is written before the export, so it stays there even when the
// export fails.
bool AircraftProgressionManager::ExportAircraftProgressionPropertiesResource(const char* name, MPath* folder,
                                                                            MFile* textFile)
{
    TRACE_FUNCTION();
    MResource resource;
    if (!MakeProgressionResource(&resource))
    {
        TRACE_FAILURE();
        return false;
    }
    if (textFile != nullptr)
    {
        char text[320];
        // A longer name is cut: snprintf keeps the text within its 320 bytes, 319 characters and
        // the terminator.
        std::snprintf(text, sizeof(text), "\r\r%s - one resource\r\r    1. ", name != nullptr ? name : "");
        textFile->WriteText(text);
    }
    MResourceFile file;
    if (!file.ExportSingleResource(folder, &resource, textFile))
    {
        LOG_MESSAGE("Could not add the aircraft progression resource to the resource file.");
        TRACE_FAILURE();
        return false;
    }
    return true;
}

bool AircraftProgressionManager::StatusProgressionStartsWithAircraft() const
{
    return progression.entryShipIndex[0] != kNone;
}

// Counts only the unbroken run from the first entry: used flags 1, 1, 0, 1 with resolved indices
// give 2 and true. count may be null.
bool AircraftProgressionManager::StatusProgressionHasOtherAircraft(uint32_t* count) const
{
    uint32_t leading = 0;
    while (leading < std::size(progression.entryUsed) && progression.entryUsed[leading] == 1 &&
           progression.entryShipIndex[leading] != kNone)
        leading++;
    if (count != nullptr)
        *count = leading;
    return leading > 1;
}

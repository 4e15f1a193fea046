// Listing the connected displays: their current settings, the modes large
// enough for the game (sorted, with a default per display), the renderer facts,
// and the unsorted record of them that the saved choice is compared with.
#include "DisplayControl.h"

#include <cstring>

#include "DisplayBackend.h"
#include "GLBuffer.h"
#include "Logger.h"

namespace {

// The values in colorDepths are bit sets in which each depth stands for itself, so one number can
// carry several: 48 is 16 and 32 together. These two constants serve both as masks and as the
// depths they name.
constexpr uint32_t kDepthBit16 = 16;
constexpr uint32_t kDepthBit32 = 32;

// Both listings filter through this test, so the sorted records and the saved-choice record keep
// the same modes. The signs are checked before the casts because a negative width would turn into
// a huge unsigned number and pass as large enough. For a requested 800x600, a 1024x768 mode with
// colorDepths 40 passes, since 40 & 48 is 32; with colorDepths 8 the mask leaves 0 and the mode is
// dropped.
bool ModeListed(const MOInfo& mode, uint32_t requestedWidth, uint32_t requestedHeight)
{
    return mode.width >= 0 && mode.height >= 0 && static_cast<uint32_t>(mode.width) >= requestedWidth &&
           static_cast<uint32_t>(mode.height) >= requestedHeight &&
           (mode.colorDepths & (kDepthBit16 | kDepthBit32)) != 0;
}

// The mode comes before `earlier` in the sorted list: narrower, or as wide and
// lower, or the same size and not stretched where `earlier` is.
bool SortsBefore(const DisplayModeRecord& mode, const DisplayModeRecord& earlier)
{
    // The order must stay strict: two modes that compare equal give false both ways round. The
    // sorting loop swaps whenever this returns true, so a "less or equal" here would keep it
    // swapping equal neighbours without end.
    if (mode.width != earlier.width)
        return mode.width < earlier.width;
    if (mode.height != earlier.height)
        return mode.height < earlier.height;
    return earlier.isStretched != 0 && mode.isStretched == 0;
}

// Only meaningful on the sorted list, where modes of one size are neighbours. The index is
// compared with modeCount first, so the last used entry counts as an end and the entry after it is
// not read, which matters most when all 256 are in use.
bool EndsRunOfSize(const DisplayRecord& record, uint32_t index)
{
    return index + 1 >= record.modeCount || record.modes[index + 1].width != record.modes[index].width ||
           record.modes[index + 1].height != record.modes[index].height;
}

} // namespace

// A default of -1 means "no mode"; the zero left by the member initializers would name the first
// mode instead.
DisplayListing::DisplayListing(DisplayControl& owner) : owner(owner)
{
    for (DisplayRecord& record : displays)
        record.defaultMode = -1;
}

// The pointer and count are cleared with the list so that nothing goes on indexing rectangles
// already given back. Any reference into displayList ends here too.
void DisplayListing::ReleaseDisplayList()
{
    DisposeDisplayList(displayList);
    displayList = nullptr;
    displayListCount = 0;
}

// The caller passes a count of 0 when it got no list, so a null pointer is not followed.
void DisplayListing::LogModes(const MOInfo* list, uint32_t count) const
{
    for (uint32_t i = 0; i < count; ++i)
    {
        const MOInfo& mode = list[i];
        LOG_FORMAT("  Resolution: %d", static_cast<int>(i));
        LOG_FORMAT("    ID     = %d", static_cast<int>(mode.resolutionID));
        LOG_FORMAT("    Width  = %d", static_cast<int>(mode.width));
        LOG_FORMAT("    Height = %d", static_cast<int>(mode.height));
        // The cases are sums of depth bits, such as 56 for 8 + 16 + 32. A single depth needs no
        // case, because its bit value already is the number of bits to print.
        switch (mode.colorDepths)
        {
        case 8: LOG_MESSAGE("    Depth  = 8 bits."); break;
        case 24: LOG_MESSAGE("    Depth  = 8 and 16 bits."); break;
        case 40: LOG_MESSAGE("    Depth  = 8 and 32 bits."); break;
        case 48: LOG_MESSAGE("    Depth  = 16 and 32 bits."); break;
        case 56: LOG_MESSAGE("    Depth  = 8, 16 and 32 bits."); break;
        default: LOG_FORMAT("    Depth  = %d bits.", static_cast<int>(mode.colorDepths)); break;
        }
        LOG_FORMAT("    Safe   = %d", static_cast<int>(mode.isSafe));
        LOG_FORMAT("    Flags  = %d", static_cast<int>(mode.flags));
        // The rate is 16.16 fixed point, with whole hertz in the upper half: 60 Hz arrives as
        // 3932160, and the shift gives 60 and drops the fraction.
        LOG_FORMAT("    Rate   = %d", static_cast<int>(mode.refreshRate >> 16));
        LOG_MESSAGE("");
    }
}

// The screen reference is needed only to ask for the device and is given back before returning, so
// the caller has nothing to dispose of. A null from either step reaches the caller as null.
const platform::PlatformDisplay* DisplayListing::GetMaxDevice(const MORect& rect) const
{
    int32_t error = 0;
    MODisplay* screen = NewScreenRef(&rect, &error);
    if (screen == nullptr)
        return nullptr;
    const platform::PlatformDisplay* device = GetScreenDevice(screen, &error);
    DisposeScreenRef(screen);
    return device;
}

// Works in passes over the displays: clear the records, read settings, modes and renderer, sort,
// then pick defaults. The later passes need the sorted order. It fails when there are no displays
// or a current setting cannot be read; a display that cannot be opened or has no usable mode does
// not fail it, but stays listed with modeCount 0 and defaultMode -1.
bool DisplayListing::CollectDisplayInformation()
{
    TRACE_FUNCTION();
    LOG_MESSAGE("Zeroing display parameters.");
    numberOfDisplays = 0;
    for (DisplayRecord& record : displays)
    {
        // The memset wipes the whole record, so what has to outlive a new listing is set aside
        // first. Nothing in this function works out the miniature bounds again.
        uint32_t currentModeIndex = record.currentModeIndex;
        int16_t miniature[4] = {record.miniatureLeft, record.miniatureRight, record.miniatureTop,
                                record.miniatureBottom};
        std::memset(&record, 0, sizeof record);
        record.currentModeIndex = currentModeIndex;
        record.miniatureLeft = miniature[0];
        record.miniatureRight = miniature[1];
        record.miniatureTop = miniature[2];
        record.miniatureBottom = miniature[3];
        record.defaultMode = -1;
    }

    LOG_MESSAGE("Getting list of displays.");
    ReleaseDisplayList();
    uint32_t count = 0;
    displayList = GetDisplayList(&count);
    // This keeps the library's full count, while numberOfDisplays below is cut to the room in the
    // records; with 20 displays they would be 20 and 16.
    displayListCount = displayList != nullptr ? count : 0;
    LOG_FORMAT("Got the list of %d displays.", static_cast<int>(count));
    if (displayList == nullptr || count == 0)
    {
        LOG_FORMAT("Got number of displays as %d.", 0);
        ReleaseDisplayList();
        TRACE_FAILURE();
        return false;
    }
    // The records have room for 16 displays; the others are not offered.
    if (count > kMaxDisplays)
    {
        LOG_FORMAT("Only the first %d of %d displays are used.", static_cast<int>(kMaxDisplays),
                   static_cast<int>(count));
        count = kMaxDisplays;
    }
    numberOfDisplays = count;
    singleDisplay = count == 1 ? 1 : 0;
    // The first display stands in as the main one in case no rectangle starts at the global
    // origin.
    mainDisplay = 0;

    for (uint32_t i = 0; i < numberOfDisplays; ++i)
    {
        LOG_FORMAT("Handling display %d", static_cast<int>(i));
        const MORect& rect = displayList[i];
        DisplayRecord& record = displays[i];
        // The first rectangle starts the common bounds and the others only widen them. Starting
        // from zero would pull the origin in even where no display reaches it. Displays spanning 0
        // to 1920 and -1280 to 0 give left -1280 and right 1920, hence a width of 3200.
        if (i == 0)
        {
            displayBoundsLeft = rect.left;
            displayBoundsRight = rect.right;
            displayBoundsTop = rect.top;
            displayBoundsBottom = rect.bottom;
        }
        else
        {
            if (rect.left < displayBoundsLeft)
                displayBoundsLeft = rect.left;
            if (rect.right > displayBoundsRight)
                displayBoundsRight = rect.right;
            if (rect.top < displayBoundsTop)
                displayBoundsTop = rect.top;
            if (rect.bottom > displayBoundsBottom)
                displayBoundsBottom = rect.bottom;
        }
        record.globalLeft = rect.left;
        record.globalRight = rect.right;
        record.globalTop = rect.top;
        record.globalBottom = rect.bottom;
        // The main display is recognised by its top left corner lying at the global origin. If
        // several match, the last one wins.
        if (rect.left == 0 && rect.top == 0)
            mainDisplay = i;
        record.width = rect.right - rect.left;
        record.height = rect.bottom - rect.top;

        int32_t error = 0;
        MODisplay* screen = NewScreenRef(&rect, &error);
        if (screen == nullptr || error != 0)
            LOG_FORMAT("Could not open display %d; got error %d.", static_cast<int>(i), static_cast<int>(error));
        else
        {
            MOInfo current{};
            // One unreadable setting ends the whole listing. The screen reference is given back
            // here, but displayList stays held until the next ReleaseDisplayList.
            if (GetCurrentSetting(screen, &current) != kMONoError)
            {
                LOG_MESSAGE("Couldn't get the current screen setting.");
                DisposeScreenRef(screen);
                TRACE_FAILURE();
                return false;
            }
            record.currentDepth = current.colorDepths;
            record.currentRefreshRate = current.refreshRate >> 16;
            record.currentModeID = current.resolutionID;
            record.currentStretched = (current.flags & kMOFlagStretched) ? 1 : 0;
            record.currentFlag2 = (current.flags & kMOFlagBit2) ? 1 : 0;

            uint32_t modeCount = 0;
            MOInfo* list = GetResolutionList(screen, &modeCount);
            LogModes(list, list != nullptr ? modeCount : 0);
            for (uint32_t m = 0; list != nullptr && m < modeCount; ++m)
            {
                const MOInfo& mode = list[m];
                if (!ModeListed(mode, owner.requestedGameWidth, owner.requestedGameHeight))
                    continue;
                // The records have room for 256 modes; the others are not offered.
                if (record.modeCount >= kMaxDisplayModes)
                {
                    // The limit applies before sorting, so the modes kept are the first 256 usable
                    // ones in the library's order, not the 256 smallest.
                    LOG_FORMAT("Display %d lists more than %d usable modes; the rest are left out.",
                               static_cast<int>(i), static_cast<int>(kMaxDisplayModes));
                    break;
                }
                // The display's own flags become 1 when at least one kept mode has the depth,
                // whereas each mode entry below stores the depth itself, 16 or 32, or 0.
                if (mode.colorDepths & kDepthBit16)
                    record.has16Bit = 1;
                if (mode.colorDepths & kDepthBit32)
                    record.has32Bit = 1;
                DisplayModeRecord& entry = record.modes[record.modeCount++];
                entry.modeID = static_cast<uint32_t>(mode.resolutionID);
                entry.width = static_cast<uint32_t>(mode.width);
                entry.height = static_cast<uint32_t>(mode.height);
                entry.refreshRate = mode.refreshRate >> 16;
                entry.chosenDepth = 0;
                entry.has16Bit = (mode.colorDepths & kDepthBit16) ? 16 : 0;
                entry.has32Bit = (mode.colorDepths & kDepthBit32) ? 32 : 0;
                entry.isSafe = mode.isSafe ? 1 : 0;
                entry.isStretched = (mode.flags & kMOFlagStretched) ? 1 : 0;
            }
            // The mode list was obtained through the screen reference, so it is given back while
            // that reference still exists.
            DisposeResolutionList(screen, list);
            DisposeScreenRef(screen);
        }

        // The renderer facts are optional. When the device or the probe is missing, the display
        // keeps its modes and stays marked as not accelerated.
        const platform::PlatformDisplay* device = GetMaxDevice(rect);
        if (device == nullptr)
        {
            LOG_FORMAT("Could not get graphics device handle for display %d.", static_cast<int>(i + 1));
            continue;
        }
        LOG_MESSAGE("Reporting error for aglQueryRendererInfo call.");
        // owner.drawingContext is used without a test, so it must be set before the listing is
        // collected.
        owner.drawingContext->ReportAGLError();
        DisplayRendererFacts facts;
        if (!ModeloomBackend()->ProbeRenderer(device, facts))
        {
            LOG_FORMAT("No renderer could be queried for display %d.", static_cast<int>(i + 1));
            continue;
        }
        LOG_MESSAGE("Renderer of the display:");
        LOG_MESSAGE(facts.rendererName);
        if (facts.haveRendererID && record.accelerated == 0)
            std::snprintf(record.rendererText, sizeof record.rendererText, "Another renderer (0x%08X) is available",
                          facts.rendererID);
        if (facts.accelerated)
        {
            record.accelerated = 1;
            // Bytes become whole megabytes: 268435456 gives 256.
            if (facts.haveVideoMemory)
                record.videoMemory = static_cast<int32_t>(facts.videoMemoryBytes / 1024 / 1024);
        }
    }

    for (uint32_t i = 0; i < numberOfDisplays; ++i)
    {
        DisplayRecord& record = displays[i];
        // Bubble sort: passes repeat until one makes no swap. Equal modes keep the library's
        // order. For example 1024x768, 800x600 stretched, 800x600 ends as 800x600, 800x600
        // stretched, 1024x768. The bound is written m + 1 < modeCount because modeCount - 1 would
        // wrap round for an empty list.
        bool swapped = true;
        while (swapped)
        {
            swapped = false;
            for (uint32_t m = 0; m + 1 < record.modeCount; ++m)
            {
                if (SortsBefore(record.modes[m + 1], record.modes[m]))
                {
                    DisplayModeRecord held = record.modes[m];
                    record.modes[m] = record.modes[m + 1];
                    record.modes[m + 1] = held;
                    swapped = true;
                }
            }
        }
        // The index counts in the sorted list, so it is found after sorting.
        record.currentModeIndex = 0;
        for (uint32_t m = 0; m < record.modeCount; ++m)
        {
            // Matched by mode ID, since positions have moved. If the current mode was filtered
            // out, for instance as smaller than the game area, the index stays 0, so 0 does not
            // prove that the first mode is the current one.
            if (record.modes[m].modeID == static_cast<uint32_t>(record.currentModeID))
            {
                record.currentModeIndex = m;
                break;
            }
        }
    }

    displayBoundsWidth = static_cast<int16_t>(displayBoundsRight - displayBoundsLeft);
    displayBoundsHeight = static_cast<int16_t>(displayBoundsBottom - displayBoundsTop);

    for (uint32_t i = 0; i < numberOfDisplays; ++i)
    {
        DisplayRecord& record = displays[i];
        if (record.modeCount == 0)
            continue;
        auto atLeastRequested = [&](uint32_t m) {
            return record.modes[m].width >= owner.requestedGameWidth &&
                   record.modes[m].height >= owner.requestedGameHeight;
        };
        auto exactSize = [&](uint32_t m) {
            return record.modes[m].width == owner.requestedGameWidth &&
                   record.modes[m].height == owner.requestedGameHeight;
        };
        // First choice, overridden by the steps below when they find something: the first mode
        // marked isSafe, which after sorting is the smallest such mode.
        for (uint32_t m = 0; m < record.modeCount; ++m)
        {
            if (record.modes[m].isSafe)
            {
                record.defaultMode = static_cast<int32_t>(m);
                break;
            }
        }
        int32_t firstExact = -1;
        bool exactStretched = false;
        for (uint32_t m = 0; m < record.modeCount; ++m)
        {
            if (!exactSize(m))
                continue;
            if (firstExact < 0)
                firstExact = static_cast<int32_t>(m);
            if (record.modes[m].isStretched)
                exactStretched = true;
        }
        uint32_t searchFrom = 0;
        if (firstExact >= 0)
        {
            record.defaultMode = firstExact;
            // An exact size with no stretched variant is final. If one of its variants is
            // stretched, a larger unstretched mode is looked for after it.
            if (!exactStretched)
                continue;
            searchFrom = static_cast<uint32_t>(firstExact) + 1;
        }
        for (uint32_t m = searchFrom; m < record.modeCount; ++m)
        {
            // Unstretched modes sort first within a size, so an unstretched last entry means that
            // the whole size is unstretched. For a requested 800x600 and the list 800x600, 800x600
            // stretched, 1024x768, 1024x768, 1280x1024, the search starts at index 1, skips it as
            // stretched, skips 2 because 3 has the same size, and takes 3. If nothing fits, the
            // earlier default stands.
            if (atLeastRequested(m) && record.modes[m].isStretched == 0 && EndsRunOfSize(record, m))
            {
                record.defaultMode = static_cast<int32_t>(m);
                break;
            }
        }
    }
    LOG_MESSAGE("Got all display parameters.");
    return true;
}

// Reads the displays afresh with a list of its own, leaving displayList and the sorted records
// alone. Modes stay in the library's order. The header is reset to "nothing chosen" first, so a
// choice must be written after this call, not before.
bool DisplayListing::BuildDisplayInformation()
{
    TRACE_FUNCTION();
    DisplayInformation& info = displayInformation;
    info.numberOfDisplays = 0;
    info.selectedDisplay = DisplayControl::kNone;
    info.selectedMode = DisplayControl::kNone;
    info.colourDepth = 0;
    info.use16BitGraphics = info.scaleGraphics = info.useSquarePixels = info.useFullScreen = 0;
    info.runInWindow = info.saveChoice = info.useCurrentResolution = 0;
    std::memset(info.displays, 0, sizeof info.displays);

    uint32_t count = 0;
    MORect* list = GetDisplayList(&count);
    // No list counts as zero displays and the function still succeeds, unlike
    // CollectDisplayInformation.
    if (list == nullptr)
        count = 0;
    if (count > kMaxDisplays)
        count = kMaxDisplays;
    info.numberOfDisplays = count;
    for (uint32_t i = 0; i < count; ++i)
    {
        int32_t error = 0;
        MODisplay* screen = NewScreenRef(&list[i], &error);
        // A display that cannot be opened keeps its empty block, so block i still belongs to
        // display i.
        if (screen == nullptr || error != 0)
            continue;
        MOInfo current{};
        if (GetCurrentSetting(screen, &current) != kMONoError)
        {
            LOG_MESSAGE("Couldn't get the current screen setting.");
            DisposeScreenRef(screen);
            DisposeDisplayList(list);
            TRACE_FAILURE();
            return false;
        }
        uint32_t modeCount = 0;
        MOInfo* modes = GetResolutionList(screen, &modeCount);
        LogModes(modes, modes != nullptr ? modeCount : 0);
        SavedDisplayBlock& block = info.displays[i];
        // The block's modeCount, zeroed by the memset above, is both the limit and the next free
        // place. It stops at the same 256 usable modes as the sorted listing.
        for (uint32_t m = 0; modes != nullptr && m < modeCount && block.modeCount < kMaxDisplayModes; ++m)
        {
            const MOInfo& mode = modes[m];
            if (!ModeListed(mode, owner.requestedGameWidth, owner.requestedGameHeight))
                continue;
            SavedModeEntry& entry = block.modes[block.modeCount++];
            entry.modeID = static_cast<uint32_t>(mode.resolutionID);
            entry.width = static_cast<uint32_t>(mode.width);
            entry.height = static_cast<uint32_t>(mode.height);
            entry.refreshRate = mode.refreshRate >> 16;
            // Plain 1 or 0 here, unlike the 16 and 32 in DisplayModeRecord, so the two kinds of
            // entry cannot be compared field by field.
            entry.has16Bit = (mode.colorDepths & kDepthBit16) ? 1 : 0;
            entry.has32Bit = (mode.colorDepths & kDepthBit32) ? 1 : 0;
            entry.isSafe = mode.isSafe ? 1 : 0;
            entry.isStretched = (mode.flags & kMOFlagStretched) ? 1 : 0;
            entry.flagBit2 = (mode.flags & kMOFlagBit2) ? 1 : 0;
        }
        DisposeResolutionList(screen, modes);
        DisposeScreenRef(screen);
    }
    DisposeDisplayList(list);
    LOG_MESSAGE("Built display information successfully.");
    return true;
}

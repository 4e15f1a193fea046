#include "DisplayControl.h"

#include <cstdio>
#include <cstring>

#include "DisplayBackend.h"
#include "GLBuffer.h"
#include "Logger.h"
#include "MPreferences.h"
#include "PlatformKeyboard.h"

DisplayControl* DisplayControl::displayControl = nullptr;
MOWindow DisplayControl::displayControlWindow = nullptr;
int32_t DisplayControl::userSelectedQuit = 0;

DisplayControl displayControl;

namespace {

constexpr uint32_t kDepthBit16 = 16;
constexpr uint32_t kDepthBit32 = 32;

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
    if (mode.width != earlier.width)
        return mode.width < earlier.width;
    if (mode.height != earlier.height)
        return mode.height < earlier.height;
    return earlier.isStretched != 0 && mode.isStretched == 0;
}

bool EndsRunOfSize(const DisplayRecord& record, uint32_t index)
{
    return index + 1 >= record.modeCount || record.modes[index + 1].width != record.modes[index].width ||
           record.modes[index + 1].height != record.modes[index].height;
}

} // namespace

DisplayControl::DisplayControl()
    : initialized(0), drawingContext(nullptr), preferencesStore(nullptr), requestedGameWidth(0),
      requestedGameHeight(0), numberOfDisplays(0), selectedDisplay(kNone), selectedMode(kNone), mainDisplay(0),
      singleDisplay(0), displayBoundsWidth(0), displayBoundsHeight(0), displayList(nullptr), displayListCount(0),
      displayBoundsLeft(0), displayBoundsRight(0), displayBoundsTop(0), displayBoundsBottom(0), miniatureArea{},
      chosenGameWidth(0), chosenGameHeight(0), use16BitGraphics(0), scaleGraphics(0), useSquarePixels(0),
      useFullScreen(0), runInWindow(0), saveChoice(0), useCurrentResolution(0), needResolutionChange(0),
      resolutionChanged(0), needCapture(0), displayCaptured(0), selectedDisplayRect{}, colourDepth(0),
      selectedDevice(nullptr), drawingWindow(nullptr), savedInformation(nullptr), savedChoiceUsed(0),
      displayChoiceDialogNeeded(0), directDisplayLoaded(0), allDisplaysCaptured(0), gameResolutionCount(0),
      gammaRead(0), screenFaded(0), selectedScreen(nullptr)
{
    std::memset(displays, 0, sizeof displays);
    for (DisplayRecord& record : displays)
        record.defaultMode = -1;
    std::memset(&displayInformation, 0, sizeof displayInformation);
    std::memset(&savedCopy, 0, sizeof savedCopy);
    std::memset(gameResolutionWidths, 0, sizeof gameResolutionWidths);
    std::memset(gameResolutionHeights, 0, sizeof gameResolutionHeights);
    std::memset(&savedGamma, 0, sizeof savedGamma);
    displayControlWindow = nullptr;
    userSelectedQuit = 0;
    displayControl = this;
}

DisplayControl::~DisplayControl()
{
    ReleaseDisplayList();
    if (selectedScreen != nullptr)
    {
        DisposeScreenRef(selectedScreen);
        selectedScreen = nullptr;
    }
    // An instance that goes away must not stay registered as the one users reach.
    if (displayControl == this)
        displayControl = nullptr;
}

void DisplayControl::ReleaseDisplayList()
{
    DisposeDisplayList(displayList);
    displayList = nullptr;
    displayListCount = 0;
}

bool DisplayControl::Initialize(uint32_t width, uint32_t height)
{
    TRACE_FUNCTION();
    drawingContext = GLBuffer::glBuffer;
    if (drawingContext == nullptr)
    {
        LOG_MESSAGE("The GLBuffer singleton pointer could not be obtained.");
        TRACE_FAILURE();
        return false;
    }
    preferencesStore = MPreferences::preferences;
    if (preferencesStore == nullptr)
    {
        LOG_MESSAGE("The MPreferences singleton pointer could not be obtained.");
        TRACE_FAILURE();
        return false;
    }
    if (width < kMinimumGameWidth)
    {
        LOG_FORMAT("The new game area width is %d.", static_cast<int>(width));
        LOG_FORMAT("The minimum allowed is %d.", static_cast<int>(kMinimumGameWidth));
        TRACE_FAILURE();
        return false;
    }
    if (height < kMinimumGameHeight)
    {
        LOG_FORMAT("The new game area height is %d.", static_cast<int>(height));
        LOG_FORMAT("The minimum allowed is %d.", static_cast<int>(kMinimumGameHeight));
        TRACE_FAILURE();
        return false;
    }
    requestedGameWidth = chosenGameWidth = width;
    requestedGameHeight = chosenGameHeight = height;
    LOG_FORMAT("The new game area width is  %d.", static_cast<int>(width));
    LOG_FORMAT("The new game area height is %d.", static_cast<int>(height));

    LOG_MESSAGE("Building the display information.");
    if (!BuildDisplayInformation())
    {
        LOG_MESSAGE("Building the display information failed!");
        TRACE_FAILURE();
        return false;
    }
    if (directDisplayLoaded == 0 && RunningOnCarbonX())
        LoadDirectDisplayFunctionPointers();
    initialized = 1;
    return true;
}

void DisplayControl::LogModes(const MOInfo* list, uint32_t count) const
{
    for (uint32_t i = 0; i < count; ++i)
    {
        const MOInfo& mode = list[i];
        LOG_FORMAT("  Resolution: %d", static_cast<int>(i));
        LOG_FORMAT("    ID     = %d", static_cast<int>(mode.resolutionID));
        LOG_FORMAT("    Width  = %d", static_cast<int>(mode.width));
        LOG_FORMAT("    Height = %d", static_cast<int>(mode.height));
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
        LOG_FORMAT("    Rate   = %d", static_cast<int>(mode.refreshRate >> 16));
        LOG_MESSAGE("");
    }
}

const platform::PlatformDisplay* DisplayControl::GetMaxDevice(const MORect& rect) const
{
    int32_t error = 0;
    MODisplay* screen = NewScreenRef(&rect, &error);
    if (screen == nullptr)
        return nullptr;
    const platform::PlatformDisplay* device = GetScreenDevice(screen, &error);
    DisposeScreenRef(screen);
    return device;
}

bool DisplayControl::CollectDisplayInformation()
{
    TRACE_FUNCTION();
    LOG_MESSAGE("Zeroing display parameters.");
    numberOfDisplays = 0;
    for (DisplayRecord& record : displays)
    {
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
    mainDisplay = 0;

    for (uint32_t i = 0; i < numberOfDisplays; ++i)
    {
        LOG_FORMAT("Handling display %d", static_cast<int>(i));
        const MORect& rect = displayList[i];
        DisplayRecord& record = displays[i];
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
                if (!ModeListed(mode, requestedGameWidth, requestedGameHeight))
                    continue;
                // The records have room for 256 modes; the others are not offered.
                if (record.modeCount >= kMaxDisplayModes)
                {
                    LOG_FORMAT("Display %d lists more than %d usable modes; the rest are left out.",
                               static_cast<int>(i), static_cast<int>(kMaxDisplayModes));
                    break;
                }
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
            DisposeResolutionList(screen, list);
            DisposeScreenRef(screen);
        }

        const platform::PlatformDisplay* device = GetMaxDevice(rect);
        if (device == nullptr)
        {
            LOG_FORMAT("Could not get graphics device handle for display %d.", static_cast<int>(i + 1));
            continue;
        }
        LOG_MESSAGE("Reporting error for aglQueryRendererInfo call.");
        drawingContext->ReportAGLError();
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
            if (facts.haveVideoMemory)
                record.videoMemory = static_cast<int32_t>(facts.videoMemoryBytes / 1024 / 1024);
        }
    }

    for (uint32_t i = 0; i < numberOfDisplays; ++i)
    {
        DisplayRecord& record = displays[i];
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
            return record.modes[m].width >= requestedGameWidth && record.modes[m].height >= requestedGameHeight;
        };
        auto exactSize = [&](uint32_t m) {
            return record.modes[m].width == requestedGameWidth && record.modes[m].height == requestedGameHeight;
        };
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
            if (!exactStretched)
                continue;
            searchFrom = static_cast<uint32_t>(firstExact) + 1;
        }
        for (uint32_t m = searchFrom; m < record.modeCount; ++m)
        {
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

bool DisplayControl::BuildDisplayInformation()
{
    TRACE_FUNCTION();
    DisplayInformation& info = displayInformation;
    info.numberOfDisplays = 0;
    info.selectedDisplay = kNone;
    info.selectedMode = kNone;
    info.colourDepth = 0;
    info.use16BitGraphics = info.scaleGraphics = info.useSquarePixels = info.useFullScreen = 0;
    info.runInWindow = info.saveChoice = info.useCurrentResolution = 0;
    std::memset(info.displays, 0, sizeof info.displays);

    uint32_t count = 0;
    MORect* list = GetDisplayList(&count);
    if (list == nullptr)
        count = 0;
    if (count > kMaxDisplays)
        count = kMaxDisplays;
    info.numberOfDisplays = count;
    for (uint32_t i = 0; i < count; ++i)
    {
        int32_t error = 0;
        MODisplay* screen = NewScreenRef(&list[i], &error);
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
        for (uint32_t m = 0; modes != nullptr && m < modeCount && block.modeCount < kMaxDisplayModes; ++m)
        {
            const MOInfo& mode = modes[m];
            if (!ModeListed(mode, requestedGameWidth, requestedGameHeight))
                continue;
            SavedModeEntry& entry = block.modes[block.modeCount++];
            entry.modeID = static_cast<uint32_t>(mode.resolutionID);
            entry.width = static_cast<uint32_t>(mode.width);
            entry.height = static_cast<uint32_t>(mode.height);
            entry.refreshRate = mode.refreshRate >> 16;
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

bool DisplayControl::DisplaysHaveChanged()
{
    TRACE_FUNCTION();
    const DisplayInformation& built = displayInformation;
    if (built.numberOfDisplays == 0)
    {
        LOG_MESSAGE("There is no current display information to compare to so displays have changed.");
        return true;
    }
    if (savedInformation == nullptr)
    {
        LOG_MESSAGE("There is no saved display information to compare to so displays have changed.");
        return true;
    }
    const DisplayInformation& saved = *savedInformation;
    if (built.numberOfDisplays != saved.numberOfDisplays)
    {
        LOG_FORMAT("Number of current displays: %d", static_cast<int>(built.numberOfDisplays));
        LOG_FORMAT("Number of saved displays:   %d", static_cast<int>(saved.numberOfDisplays));
        LOG_MESSAGE("Number of displays has changed so manual selection is necessary.");
        return true;
    }
    for (uint32_t i = 0; i < built.numberOfDisplays; ++i)
    {
        LOG_FORMAT("Comparing numbers of modes for display: %d", static_cast<int>(i));
        LOG_FORMAT("Number of current modes: %d", static_cast<int>(built.displays[i].modeCount));
        LOG_FORMAT("Number of saved modes:   %d", static_cast<int>(saved.displays[i].modeCount));
        if (built.displays[i].modeCount != saved.displays[i].modeCount)
        {
            LOG_MESSAGE("Number of modes differ so manual display selection is necessary.");
            return true;
        }
    }
    LOG_MESSAGE("Looping over all displays to compare all the modes.");
    for (uint32_t i = 0; i < built.numberOfDisplays; ++i)
    {
        LOG_FORMAT("Checking display %d.", static_cast<int>(i));
        for (uint32_t m = 0; m < built.displays[i].modeCount; ++m)
        {
            const SavedModeEntry& now = built.displays[i].modes[m];
            const SavedModeEntry& then = saved.displays[i].modes[m];
            const char* difference = nullptr;
            if (now.modeID != then.modeID)
                difference = "The resolution IDs are different so manual selection is necessary.";
            else if (now.width != then.width)
                difference = "The widths are different so manual selection is necessary.";
            else if (now.height != then.height)
                difference = "The heights are different so manual selection is necessary.";
            else if (now.refreshRate != then.refreshRate)
                difference = "The refresh rates are different so manual selection is necessary.";
            else if (now.has16Bit != then.has16Bit)
                difference = "The 16 bit capabilities are different so manual selection is necessary.";
            else if (now.has32Bit != then.has32Bit)
                difference = "The 32 bit capabilities are different so manual selection is necessary.";
            else if (now.isSafe != then.isSafe)
                difference = "The isSafe parameters are different so manual selection is necessary.";
            else if (now.isStretched != then.isStretched)
                difference = "The isStretched parameters are different so manual selection is necessary.";
            if (difference != nullptr)
            {
                LOG_MESSAGE(difference);
                return true;
            }
        }
    }
    LOG_MESSAGE("It was found that all display parameters are identical so no manual selection is required.");
    return false;
}

bool DisplayControl::HoldingDisplayChoiceKeys(bool logModifiers) const
{
    uint32_t modifiers = ModeloomBackend()->KeyModifiers();
    if (logModifiers)
        LOG_FORMAT("The modifiers are currently %d.", static_cast<int>(modifiers));
    if (modifiers & platform::kMacOptionKey)
    {
        LOG_MESSAGE("Holding down the option key.");
        return true;
    }
    if (modifiers & platform::kMacRightOptionKey)
    {
        LOG_MESSAGE("Holding down the right option key.");
        return true;
    }
    if (modifiers & platform::kMacCmdKey)
    {
        LOG_MESSAGE("Holding down the command key.");
        return true;
    }
    return false;
}

bool DisplayControl::SavedChoiceInRange() const
{
    if (savedInformation == nullptr)
        return false;
    uint32_t display = savedInformation->selectedDisplay;
    uint32_t mode = savedInformation->selectedMode;
    if (display >= numberOfDisplays || display >= kMaxDisplays)
        return false;
    return mode < displays[display].modeCount && mode < kMaxDisplayModes;
}

bool DisplayControl::NeedToSelectDisplay()
{
    TRACE_FUNCTION();
    LOG_MESSAGE("Checking to see if display selection is needed.");
    if (HoldingDisplayChoiceKeys(true))
        return true;
    savedInformation = nullptr;
    if (preferencesStore == nullptr || !preferencesStore->ResourceExists(kDisplayPreferenceID))
    {
        LOG_MESSAGE("No preferences information can be found for display selection.");
        return true;
    }
    uint32_t length = 0;
    const uint8_t* data = preferencesStore->GetPreferenceResource(kDisplayPreferenceID, &length);
    if (data == nullptr)
    {
        LOG_MESSAGE("Unable to extract the display information from the preferences file.");
        LOG_ERROR_SUMMARY("Unable to extract the display information from the preferences file.");
        return true;
    }
    if (length != sizeof(DisplayInformation))
    {
        LOG_FORMAT("The size of the saved DisplayInformation was %d bytes.", static_cast<int>(length));
        LOG_FORMAT("The size of the new   DisplayInformation is  %d byutes.",
                   static_cast<int>(sizeof(DisplayInformation)));
        LOG_ERROR_SUMMARY("The saved display information has the wrong size.");
        return true;
    }
    std::memcpy(&savedCopy, data, sizeof savedCopy);
    savedInformation = &savedCopy;
    if (DisplaysHaveChanged())
    {
        LOG_MESSAGE("Display information has changed to manual selection is necessary.");
        return true;
    }
    if (!SavedChoiceInRange())
    {
        LOG_FORMAT("The saved choice of display %u and mode %u does not exist, so manual selection is necessary.",
                   savedInformation->selectedDisplay, savedInformation->selectedMode);
        return true;
    }
    LOG_MESSAGE("Manual selection of the display is not necessary.");
    return false;
}

bool DisplayControl::HandleDisplaySelection(bool force)
{
    TRACE_FUNCTION();
    savedChoiceUsed = 0;
    displayChoiceDialogNeeded = 0;
    if (!CollectDisplayInformation())
    {
        LOG_MESSAGE("Could not collect the display information or there was no suitable display.");
        TRACE_FAILURE();
        return false;
    }
    if (!force)
    {
        FindDefaultDisplaySelection();
        if (!NeedToSelectDisplay())
        {
            LOG_MESSAGE("There is no need to select the display since the information is already saved.");
            if (SetParametersFromSavedInformation())
            {
                LOG_MESSAGE("Successfully set the parameters from the saved information.");
                savedChoiceUsed = 1;
                ReleaseDisplayList();
                return true;
            }
            LOG_MESSAGE("Could not set parameters from saved information successfully.");
        }
    }
    else
        LOG_MESSAGE("Forced interactive usage is being used.");
    displayChoiceDialogNeeded = 1;
    if (!RunDisplayChoiceDialog())
    {
        if (userSelectedQuit)
            LOG_MESSAGE("User elected to quit from the display control dialog.");
        TRACE_FAILURE();
        return false;
    }
    return true;
}

bool DisplayControl::RunDisplayChoiceDialog()
{
    TRACE_FUNCTION();
    LOG_MESSAGE("Running interactive display selection dialog.");
    // Until the dialog can be shown, the choice it would offer first is taken:
    // the requested game area in a window on the main display, not saved, so
    // the dialog still comes up once it exists.
    LOG_MESSAGE("The display choice dialog is not available yet; the game runs in a window on the main display.");
    selectedDisplay = mainDisplay < numberOfDisplays ? mainDisplay : 0;
    if (selectedDisplay >= numberOfDisplays || selectedDisplay >= kMaxDisplays ||
        displays[selectedDisplay].modeCount == 0)
    {
        LOG_MESSAGE("There is no display mode to run the game in.");
        ReleaseDisplayList();
        TRACE_FAILURE();
        return false;
    }
    const DisplayRecord& record = displays[selectedDisplay];
    selectedMode = record.currentModeIndex < record.modeCount ? record.currentModeIndex : 0;
    chosenGameWidth = requestedGameWidth;
    chosenGameHeight = requestedGameHeight;
    use16BitGraphics = 0;
    scaleGraphics = 1;
    useSquarePixels = 0;
    useFullScreen = 0;
    runInWindow = 1;
    saveChoice = 0;
    useCurrentResolution = 1;
    const bool finalized = FinalizeSettings();
    ReleaseDisplayList();
    if (!finalized)
    {
        TRACE_FAILURE();
        return false;
    }
    return true;
}

bool DisplayControl::SetParametersFromSavedInformation()
{
    TRACE_FUNCTION();
    if (savedInformation == nullptr)
    {
        LOG_MESSAGE("There is no saved information to extract the preferences.");
        TRACE_FAILURE();
        return false;
    }
    if (!SavedChoiceInRange())
    {
        LOG_MESSAGE("The saved choice names a display or mode that does not exist.");
        TRACE_FAILURE();
        return false;
    }
    const DisplayInformation& saved = *savedInformation;
    numberOfDisplays = saved.numberOfDisplays;
    selectedDisplay = saved.selectedDisplay;
    selectedMode = saved.selectedMode;
    colourDepth = saved.colourDepth;
    use16BitGraphics = saved.use16BitGraphics == 1;
    scaleGraphics = saved.scaleGraphics == 1;
    useSquarePixels = saved.useSquarePixels == 1;
    useFullScreen = saved.useFullScreen == 1;
    runInWindow = saved.runInWindow == 1;
    saveChoice = saved.saveChoice == 1;
    useCurrentResolution = saved.useCurrentResolution == 1;
    chosenGameWidth = saved.gameWidth;
    chosenGameHeight = saved.gameHeight;
    if (!FinalizeSettings())
    {
        LOG_MESSAGE("Could not finalize the settings from saved information correctly.");
        TRACE_FAILURE();
        return false;
    }
    return true;
}

bool DisplayControl::FinalizeSettings()
{
    TRACE_FUNCTION();
    needResolutionChange = (runInWindow == 0 && useCurrentResolution == 0) ? 1 : 0;
    resolutionChanged = 0;
    needCapture = runInWindow == 0 ? 1 : 0;
    colourDepth = use16BitGraphics ? 16 : 32;
    displayCaptured = 0;
    if (selectedDisplay >= numberOfDisplays || selectedDisplay >= kMaxDisplays)
    {
        LOG_FORMAT("Could not get graphics display handle for selected display %d.", static_cast<int>(selectedDisplay));
        TRACE_FAILURE();
        return false;
    }
    const DisplayRecord& record = displays[selectedDisplay];
    selectedDisplayRect.top = record.globalTop;
    selectedDisplayRect.left = record.globalLeft;
    selectedDisplayRect.bottom = record.globalBottom;
    selectedDisplayRect.right = record.globalRight;
    selectedDevice = GetMaxDevice(selectedDisplayRect);
    if (selectedDevice == nullptr)
    {
        LOG_FORMAT("Could not get graphics display handle for selected display %d.", static_cast<int>(selectedDisplay));
        TRACE_FAILURE();
        return false;
    }
    return true;
}

bool DisplayControl::SaveDisplayInformation(bool save)
{
    TRACE_FUNCTION();
    if (preferencesStore == nullptr)
    {
        LOG_MESSAGE("The MPreferences singleton pointer could not be obtained.");
        TRACE_FAILURE();
        return false;
    }
    if (!save)
    {
        if (preferencesStore->ResourceExists(kDisplayPreferenceID))
            preferencesStore->DeleteResource(kDisplayPreferenceID, true);
        LOG_MESSAGE("Removing display preferences from the preferences file.");
        return true;
    }
    DisplayInformation& info = displayInformation;
    info.numberOfDisplays = numberOfDisplays;
    info.selectedDisplay = selectedDisplay;
    info.selectedMode = selectedMode;
    info.colourDepth = colourDepth;
    info.gameWidth = chosenGameWidth;
    info.gameHeight = chosenGameHeight;
    info.use16BitGraphics = use16BitGraphics ? 1 : 0;
    info.scaleGraphics = scaleGraphics ? 1 : 0;
    info.useSquarePixels = useSquarePixels ? 1 : 0;
    info.useFullScreen = useFullScreen ? 1 : 0;
    info.runInWindow = runInWindow ? 1 : 0;
    info.saveChoice = saveChoice ? 1 : 0;
    info.useCurrentResolution = useCurrentResolution ? 1 : 0;
    if (!preferencesStore->AddPreferenceResource(kDisplayPreferenceID, "Display preferences", sizeof info, &info))
    {
        LOG_MESSAGE("Could not add display control preferences to preferences list.");
        TRACE_FAILURE();
        return false;
    }
    LOG_FORMAT("Added resource %d to the preferences.", static_cast<int>(kDisplayPreferenceID));
    return true;
}

bool DisplayControl::FindDefaultDisplaySelection()
{
    TRACE_FUNCTION();
    if (HoldingDisplayChoiceKeys(false))
        return false;
    if (preferencesStore != nullptr && preferencesStore->ResourceExists(kDisplayPreferenceID))
    {
        LOG_MESSAGE("Preferences information was found for display selection.");
        return false;
    }
    const SavedDisplayBlock& block = displayInformation.displays[0];
    if (displayInformation.numberOfDisplays == 0 || block.modeCount == 0)
    {
        LOG_MESSAGE("No good mode will ever come of this.");
        return false;
    }
    bool anyMinimum = false, anyRequested = false, anyTaller = false, exactGood = false, exactGoodStretched = false;
    for (uint32_t m = 0; m < block.modeCount; ++m)
    {
        const SavedModeEntry& e = block.modes[m];
        if (e.width > kMinimumGameWidth - 1 && e.height > kMinimumGameHeight - 1)
            anyMinimum = true;
        if (e.width >= requestedGameWidth && e.height >= requestedGameHeight)
            anyRequested = true;
        if (e.height > requestedGameHeight)
            anyTaller = true;
        if (e.width == requestedGameWidth && e.height == requestedGameHeight && e.has32Bit && e.isSafe)
        {
            exactGood = true;
            if (e.isStretched)
                exactGoodStretched = true;
        }
    }
    if (!anyMinimum)
    {
        LOG_MESSAGE("No good mode will ever come of this.");
        return false;
    }
    if (!anyRequested)
    {
        requestedGameWidth = kMinimumGameWidth;
        requestedGameHeight = kMinimumGameHeight;
    }
    else if (anyTaller && (!exactGood || exactGoodStretched))
    {
        // The smallest height above the requested one, among the good modes, whose
        // modes are none of them stretched; a height with a stretched mode is passed over.
        uint32_t floor = requestedGameHeight;
        while (true)
        {
            uint32_t best = 0;
            for (uint32_t m = 0; m < block.modeCount; ++m)
            {
                const SavedModeEntry& e = block.modes[m];
                if (e.has32Bit && e.isSafe && e.height > floor && (best == 0 || e.height < best))
                    best = e.height;
            }
            if (best == 0)
                break;
            bool stretched = false;
            uint32_t width = 0;
            for (uint32_t m = 0; m < block.modeCount; ++m)
            {
                if (block.modes[m].height != best)
                    continue;
                if (block.modes[m].isStretched)
                    stretched = true;
                width = block.modes[m].width;
            }
            if (!stretched)
            {
                requestedGameWidth = width;
                requestedGameHeight = best;
                break;
            }
            floor = best;
        }
    }
    for (uint32_t m = 0; m < block.modeCount; ++m)
    {
        const SavedModeEntry& e = block.modes[m];
        if (e.width == requestedGameWidth && e.height == requestedGameHeight && e.has32Bit && e.isSafe)
        {
            chosenGameWidth = requestedGameWidth;
            chosenGameHeight = requestedGameHeight;
            break;
        }
    }
    LOG_MESSAGE("A good mode could not be found.");
    LOG_ERROR_SUMMARY("A good mode could not be found.");
    return false;
}

bool DisplayControl::SetDefaultDisplaySelection(uint32_t display, uint32_t mode)
{
    TRACE_FUNCTION();
    if (display >= numberOfDisplays || display >= kMaxDisplays)
    {
        LOG_FORMAT("The selected display %d is larger than the number of displays.", static_cast<int>(display));
        TRACE_FAILURE();
        return false;
    }
    if (mode >= displayInformation.displays[display].modeCount)
    {
        LOG_FORMAT("The selected mode %d is larger than the number of modes.", static_cast<int>(mode));
        TRACE_FAILURE();
        return false;
    }
    useFullScreen = 1;
    selectedDisplay = display;
    selectedMode = mode;
    use16BitGraphics = 0;
    scaleGraphics = 1;
    useSquarePixels = 1;
    runInWindow = 0;
    saveChoice = 0;
    useCurrentResolution = 0;
    if (!FinalizeSettings())
    {
        LOG_MESSAGE("Finalizing the settings was not successful.");
        TRACE_FAILURE();
        return false;
    }
    SaveDisplayInformation(saveChoice != 0);
    return true;
}

bool DisplayControl::RunningOnCarbonX()
{
    TRACE_FUNCTION();
    // The platform's display functions are always there; no system version to test.
    return true;
}

uint32_t DisplayControl::ChosenModeWidth() const
{
    if (selectedDisplay >= numberOfDisplays || selectedDisplay >= kMaxDisplays ||
        selectedMode >= displays[selectedDisplay].modeCount)
        return 0;
    return displays[selectedDisplay].modes[selectedMode].width;
}

uint32_t DisplayControl::ChosenModeHeight() const
{
    if (selectedDisplay >= numberOfDisplays || selectedDisplay >= kMaxDisplays ||
        selectedMode >= displays[selectedDisplay].modeCount)
        return 0;
    return displays[selectedDisplay].modes[selectedMode].height;
}

// Entering, pausing and leaving the game display mode come with the next step of
// the display work; until then they say so.

bool DisplayControl::EnterGameDisplayMode()
{
    TRACE_FUNCTION();
    // The least the start-up needs until mode switching and fades are built:
    // the drawing context in a window of the chosen game size.
    LOG_MESSAGE("Switching display modes and fading are not available yet; the game runs in a window.");
    if (selectedDevice == nullptr || drawingContext == nullptr)
    {
        LOG_MESSAGE("No display has been selected.");
        TRACE_FAILURE();
        return false;
    }
    if (!displayWindow.Initialize())
    {
        LOG_MESSAGE("Could not initialize the game window object.");
        TRACE_FAILURE();
        return false;
    }
    if (!drawingContext->Initialize(selectedDevice, &displayWindow, chosenGameWidth, chosenGameHeight,
                                    chosenGameWidth, chosenGameHeight, 0, use16BitGraphics != 0,
                                    scaleGraphics != 0, useSquarePixels != 0, false, true, true))
    {
        LOG_MESSAGE("Could not initialize the OpenGL buffer.");
        TRACE_FAILURE();
        return false;
    }
    return true;
}

bool DisplayControl::ExitGameDisplayMode()
{
    TRACE_FUNCTION();
    if (drawingContext != nullptr && drawingContext->initialized != 0)
        drawingContext->DestroyContext();
    return true;
}

bool DisplayControl::PauseGameDisplayMode()
{
    TRACE_FUNCTION();
    LOG_MESSAGE("Pausing the game display mode is not available yet.");
    return true;
}

bool DisplayControl::RestartGameDisplayMode()
{
    TRACE_FUNCTION();
    LOG_MESSAGE("Restarting the game display mode is not available yet.");
    return true;
}

void DisplayControl::FadeScreenOut()
{
    TRACE_FUNCTION();
    LOG_MESSAGE("Fading the screen out is not available yet.");
}

void DisplayControl::FadeScreenIn()
{
    TRACE_FUNCTION();
    LOG_MESSAGE("Fading the screen in is not available yet.");
}

bool DisplayControl::LoadDirectDisplayFunctionPointers()
{
    TRACE_FUNCTION();
    // Capturing every display has no counterpart here: the game's full-screen
    // window takes its own display, and the others stay the desktop's.
    LOG_MESSAGE("The display capture function is not available.");
    TRACE_FAILURE();
    return false;
}

bool DisplayControl::CleanUp()
{
    TRACE_FUNCTION();
    ReleaseDisplayList();
    if (selectedScreen != nullptr)
    {
        DisposeScreenRef(selectedScreen);
        selectedScreen = nullptr;
    }
    return true;
}

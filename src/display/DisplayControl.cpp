#include "DisplayControl.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <iterator>

#include "DisplayBackend.h"
#include "DisplayChoicePainter.h"
#include "GLBuffer.h"
#include "Logger.h"
#include "MPreferences.h"
#include "MStringLocalizer.h"
#include "PlatformDialogWindow.h"
#include "PlatformKeyboard.h"
#include "SingletonLookup.h"

DisplayControl* DisplayControl::displayControl = nullptr;
MOWindow DisplayControl::displayControlWindow = nullptr;
int32_t DisplayControl::userSelectedQuit = 0;
int32_t DisplayControl::acceptDialogDefault = 0;

DisplayControl displayControl;

namespace {

// Texts that name systems or hardware are worded for this platform in the strings table.
const char* LocalizedFormat(const char* english)
{
    return MStringLocalizer::stringLocalizer != nullptr ? MStringLocalizer::stringLocalizer->GetLocalizedFormat(english)
                                                        : english;
}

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
      gammaRead(0), screenFaded(0), selectedScreen(nullptr), blankingWindowClass(0), previousGroupLevel(-1),
      dialogFinalizeFailed(0), dialogWindow(nullptr)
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
    if (!ObtainSingleton(drawingContext, GLBuffer::glBuffer, "The GLBuffer singleton pointer could not be obtained.") ||
        !ObtainSingleton(preferencesStore, MPreferences::preferences,
                         "The MPreferences singleton pointer could not be obtained."))
    {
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
    RecordLayout::Read(data, length, kDisplayInformationFields, false, savedCopy);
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
    userSelectedQuit = 0;
    dialogFinalizeFailed = 0;
    choiceDialog.Reset(this);
    platform::DialogWindow window;
    platform::EventHandlerRef handler = nullptr;
    if (acceptDialogDefault == 0)
    {
        const uint32_t shownOn = mainDisplay < numberOfDisplays && mainDisplay < kMaxDisplays ? mainDisplay : 0;
        const DisplayRecord& record = displays[shownOn];
        if (!window.Create("Orvex Saltra", DisplayChoiceDialog::kWidth, DisplayChoiceDialog::kHeight,
                           record.globalLeft, record.globalTop, record.width, record.height))
        {
            LOG_FORMAT("Got error %d trying to create the display control dialog.", -1);
            LOG_FORMAT("NIB window being searched for is: \"%s\".", "DisplayControl");
            ReleaseDisplayList();
            TRACE_FAILURE();
            return false;
        }
        DisplayChoicePainter::UseFace(window);
        static const platform::EventType kDialogEvents[] = {
            {platform::kEventClassWindow, platform::kEventWindowShown},
            {platform::kEventClassWindow, platform::kEventWindowClose},
            {platform::kEventClassCommand, platform::kEventCommandProcess},
            {platform::kEventClassMouse, platform::kEventMouseMoved},
            {platform::kEventClassMouse, platform::kEventMouseDown},
            {platform::kEventClassMouse, platform::kEventMouseUp},
            {platform::kEventClassMouse, platform::kEventMouseDragged},
            {platform::kEventClassMouse, platform::kEventMouseWheelMoved},
            {platform::kEventClassKeyboard, platform::kEventRawKeyDown},
            {platform::kEventClassKeyboard, platform::kEventRawKeyRepeat},
        };
        handler = platform::InstallWindowEventHandler(window.GetWindow(), &DialogEventHandler, kDialogEvents,
                                                      static_cast<int>(std::size(kDialogEvents)), this);
        dialogWindow = &window;
        displayControlWindow = window.GetWindow();
    }
    if (!OpenDisplayChoiceDialog())
    {
        if (handler != nullptr)
            platform::RemoveEventHandler(handler);
        dialogWindow = nullptr;
        displayControlWindow = nullptr;
        ReleaseDisplayList();
        TRACE_FAILURE();
        return false;
    }
    if (acceptDialogDefault != 0)
    {
        LOG_MESSAGE("The display choice dialog is not shown: its first choice is confirmed as it stands.");
        ProcessDialogCommand(DisplayChoiceDialog::kCommandOK);
        if (!choiceDialog.ended)
            userSelectedQuit = 1;
    }
    else
    {
        window.Show();
        DrawScreenDisplay();
        SaveDialogPicture(window);
        platform::BeginModalWindow(window.GetWindow());
        while (!choiceDialog.ended)
        {
            platform::WaitForEvent(250);
            platform::DispatchPendingEvents();
            if (!choiceDialog.ended && choiceDialog.needsDrawing)
                DrawScreenDisplay();
        }
        platform::EndModalWindow();
        platform::RemoveEventHandler(handler);
        dialogWindow = nullptr;
        displayControlWindow = nullptr;
        window.Destroy();
    }
    ReleaseDisplayList();
    if (userSelectedQuit != 0 || dialogFinalizeFailed != 0)
    {
        TRACE_FAILURE();
        return false;
    }
    return true;
}

// With ORVEX_DIALOG_SCREENSHOT=<file.png> in the environment the dialog as
// first drawn is saved there (for checking its looks without a screen).
void DisplayControl::SaveDialogPicture(const platform::DialogWindow& window)
{
    const char* path = std::getenv("ORVEX_DIALOG_SCREENSHOT");
    if (path == nullptr || path[0] == '\0')
        return;
    platform::Picture picture;
    std::string reason;
    if (!window.ReadPixels(picture) || !platform::WritePicture(path, picture, &reason))
        LOG_MESSAGE("The picture of the display choice dialog could not be saved.");
}

bool DisplayControl::OpenDisplayChoiceDialog()
{
    TRACE_FUNCTION();
    if (choiceDialog.Find(DisplayChoiceDialog::kMiniature) == nullptr)
        choiceDialog.Reset(this);
    if (!ComputeDialogParameters())
    {
        LOG_MESSAGE("Could not compute the dialog parameters successfully.");
        TRACE_FAILURE();
        return false;
    }
    SetCheckbox(DisplayChoiceDialog::kThousandsOfColours, false);
    SetCheckbox(DisplayChoiceDialog::kScaleGraphics, true);
    SetCheckbox(DisplayChoiceDialog::kSquarePixels, false);
    SetCheckbox(DisplayChoiceDialog::kFullScreenContext, numberOfDisplays == 1);
    SetCheckbox(DisplayChoiceDialog::kRunInWindow, false);
    SetCheckbox(DisplayChoiceDialog::kRememberChoice, true);
    SetCheckbox(DisplayChoiceDialog::kCurrentResolution, false);
    selectedDisplay = kNone;
    selectedMode = kNone;
    HandleNewDisplaySelection(mainDisplay);
    DrawScreenDisplay();
    return true;
}

int32_t DisplayControl::DialogEventHandler(void* call, const platform::InputEvent& event, void* userData)
{
    (void)call;
    DisplayControl* control = static_cast<DisplayControl*>(userData);
    if (control == nullptr)
        return platform::kEventNotHandled;
    switch (event.eventClass)
    {
    case platform::kEventClassWindow:
        LOG_MESSAGE("Got a window event.");
        // Closing the dialog's window is its quit command.
        if (event.eventKind == platform::kEventWindowClose)
            return control->ProcessDialogCommand(DisplayChoiceDialog::kCommandQuit);
        return platform::kEventNotHandled;
    case platform::kEventClassCommand:
        LOG_MESSAGE("Got a command event.");
        if (event.eventKind != platform::kEventCommandProcess)
            return platform::kEventNotHandled;
        return control->ProcessDialogCommand(event.commandID);
    case platform::kEventClassMouse:
    {
        LOG_MESSAGE("Got a mouse event.");
        int32_t x = event.globalX, y = event.globalY;
        if (displayControlWindow != nullptr)
            platform::GlobalToLocal(static_cast<platform::Window*>(displayControlWindow), x, y);
        if (event.eventKind == platform::kEventMouseDown)
            control->choiceDialog.MouseDown(x, y);
        else if (event.eventKind == platform::kEventMouseWheelMoved && event.wheelAxis == platform::kMouseWheelAxisY)
            control->choiceDialog.MouseWheel(x, y, event.wheelDelta);
        return platform::kEventNotHandled;
    }
    case platform::kEventClassKeyboard:
        if (event.eventKind == platform::kEventRawKeyDown || event.eventKind == platform::kEventRawKeyRepeat)
            control->choiceDialog.KeyDown(event.character, event.modifiers);
        return platform::kEventNotHandled;
    default:
        LOG_FORMAT("Got a different class: %d", static_cast<int>(event.eventClass));
        return platform::kEventNotHandled;
    }
}

int32_t DisplayControl::ProcessDialogCommand(uint32_t command)
{
    TRACE_FUNCTION();
    switch (command)
    {
    case DisplayChoiceDialog::kCommandOK:
    {
        // Without a listed mode there is nothing to run the game in: the dialog
        // stays open, and its text already asks for another display.
        if (selectedDisplay >= numberOfDisplays || selectedDisplay >= kMaxDisplays ||
            selectedMode >= displays[selectedDisplay].modeCount)
        {
            LOG_MESSAGE("No display mode is selected, so the choice cannot be confirmed.");
            return platform::kNoError;
        }
        use16BitGraphics = 0;
        scaleGraphics = 0;
        useSquarePixels = 0;
        runInWindow = GetCheckbox(DisplayChoiceDialog::kRunInWindow) == 1 ? 1 : 0;
        saveChoice = GetCheckbox(DisplayChoiceDialog::kRememberChoice) == 1 ? 1 : 0;
        useCurrentResolution = 0;
        choiceDialog.ended = true;
        userSelectedQuit = 0;
        if (!FinalizeSettings())
        {
            // Reported as a failure: the display selection does not pretend a
            // choice was made that cannot be entered.
            LOG_MESSAGE("Finalizing the settings was not successful.");
            LOG_MESSAGE("Probably could not obtain graphics device handle.");
            LOG_ERROR_SUMMARY("Probably could not obtain graphics device handle.");
            dialogFinalizeFailed = 1;
            return platform::kNoError;
        }
        SaveDisplayInformation(saveChoice != 0);
        return platform::kNoError;
    }
    case DisplayChoiceDialog::kCommandQuit:
        choiceDialog.ended = true;
        userSelectedQuit = 1;
        return platform::kNoError;
    case DisplayChoiceDialog::kCommandDisplayResolution:
        HandleNewDisplayResolutionSelection();
        DrawScreenDisplay();
        return platform::kEventNotHandled;
    case DisplayChoiceDialog::kCommandGameResolution:
        HandleNewGameResolutionSelection();
        DrawScreenDisplay();
        return platform::kEventNotHandled;
    case DisplayChoiceDialog::kCommandWindow:
        if (GetCheckbox(DisplayChoiceDialog::kRunInWindow) != 0)
        {
            SetCheckbox(DisplayChoiceDialog::kCurrentResolution, true);
            SetResolutionMenuToCurrentResolution();
            HandleNewDisplayResolutionSelection();
            SetResolutionMenuToCurrentResolution();
        }
        else
            SetCheckbox(DisplayChoiceDialog::kCurrentResolution, false);
        SetDialogCheckboxes();
        DrawScreenDisplay();
        return platform::kEventNotHandled;
    case DisplayChoiceDialog::kCommandRedraw:
        DrawScreenDisplay();
        return platform::kEventNotHandled;
    default:
        return platform::kEventNotHandled;
    }
}

bool DisplayControl::ComputeDialogParameters()
{
    TRACE_FUNCTION();
    const ChoiceControl* area = choiceDialog.Find(DisplayChoiceDialog::kMiniature);
    if (area == nullptr)
    {
        LOG_FORMAT("Could not find control with ID %d.", static_cast<int>(DisplayChoiceDialog::kMiniature));
        TRACE_FAILURE();
        return false;
    }
    if (area->right <= area->left || area->bottom <= area->top || displayBoundsWidth <= 0 || displayBoundsHeight <= 0)
    {
        LOG_FORMAT("Could not get control bounds for control with ID %d.",
                   static_cast<int>(DisplayChoiceDialog::kMiniature));
        TRACE_FAILURE();
        return false;
    }
    miniatureArea.left = area->left;
    miniatureArea.top = area->top;
    miniatureArea.right = area->right;
    miniatureArea.bottom = area->bottom;
    const int16_t availableWidth = static_cast<int16_t>(miniatureArea.right - miniatureArea.left - 16);
    const int16_t availableHeight = static_cast<int16_t>(miniatureArea.bottom - miniatureArea.top - 16);
    const double scaleX = static_cast<double>(availableWidth) / displayBoundsWidth;
    const double scaleY = static_cast<double>(availableHeight) / displayBoundsHeight;
    const double scale = scaleX < scaleY ? scaleX : scaleY;
    const int offsetX = static_cast<int>((availableWidth - scale * displayBoundsWidth) / 2);
    const int offsetY = static_cast<int>((availableHeight - scale * displayBoundsHeight) / 2);
    for (uint32_t i = 0; i < numberOfDisplays && i < kMaxDisplays; ++i)
    {
        DisplayRecord& record = displays[i];
        record.miniatureLeft = static_cast<int16_t>(
            scale * (record.globalLeft - displayBoundsLeft) + offsetX + miniatureArea.left + 8);
        record.miniatureRight = static_cast<int16_t>(
            scale * (record.globalRight - displayBoundsLeft) + offsetX + miniatureArea.left + 8);
        record.miniatureTop = static_cast<int16_t>(
            scale * (record.globalTop - displayBoundsTop) + miniatureArea.top + offsetY + 8);
        record.miniatureBottom = static_cast<int16_t>(
            scale * (record.globalBottom - displayBoundsTop) + miniatureArea.top + offsetY + 8);
        record.centreX = (record.miniatureLeft + record.miniatureRight) >> 1;
        record.centreY = (record.miniatureTop + record.miniatureBottom) >> 1;
    }
    return true;
}

void DisplayControl::DrawScreenDisplay()
{
    TRACE_FUNCTION();
    LOG_MESSAGE("Handling a new display selection.");
    LOG_MESSAGE("Getting the dialog item menu.");
    if (dialogWindow != nullptr)
        DisplayChoicePainter::Paint(*this, choiceDialog, *dialogWindow);
    choiceDialog.needsDrawing = false;
    LOG_MESSAGE("New display selection handled.");
}

bool DisplayControl::SelectNewDisplay(int32_t x, int32_t y)
{
    TRACE_FUNCTION();
    if (x < miniatureArea.left || x >= miniatureArea.right || y < miniatureArea.top || y >= miniatureArea.bottom ||
        numberOfDisplays == 0)
        return false;
    for (uint32_t i = 0; i < numberOfDisplays && i < kMaxDisplays; ++i)
    {
        const DisplayRecord& record = displays[i];
        if (x < record.miniatureLeft || x >= record.miniatureRight || y < record.miniatureTop ||
            y >= record.miniatureBottom)
            continue;
        const uint32_t previous = selectedDisplay;
        HandleNewDisplaySelection(i);
        if (GetCheckbox(DisplayChoiceDialog::kRunInWindow) != 0)
        {
            // In a window a newly clicked display starts at its current mode.
            selectedDisplay = i;
            SetResolutionMenuToCurrentResolution();
            selectedDisplay = previous;
            HandleNewDisplaySelection(i);
            SetResolutionMenuToCurrentResolution();
        }
        return true;
    }
    return false;
}

void DisplayControl::ComposeInformationText(uint32_t display)
{
    ChoiceControl* text = choiceDialog.Find(DisplayChoiceDialog::kInformation);
    if (text == nullptr)
        return;
    const DisplayRecord& record = displays[display];
    const int w = static_cast<int>(requestedGameWidth), h = static_cast<int>(requestedGameHeight);
    char acceleration[256];
    std::snprintf(acceleration, sizeof acceleration,
                  record.accelerated ? "Has hardware acceleration.  %s.  Has %d MB video memory."
                                     : "Has no hardware acceleration.  %s.  Has %d MB video memory.",
                  record.rendererText, static_cast<int>(record.videoMemory));
    const size_t size = sizeof text->text;
    if (!record.accelerated)
    {
        if (numberOfDisplays == 1)
            std::snprintf(text->text, size,
                          LocalizedFormat(
                              "Your display is not capable of accelerated OpenGL display at %d x %d pixels.  This "
                              "is required for a good experience.  If you have a RagePro video card (older than "
                              "Rage 128), it may not be accelerated under OS X, but try running in OS 9 instead."),
                          w, h);
        else
            std::snprintf(text->text, size,
                          "The selected display is not capable of hardware-accelerated OpenGL display at %d x %d "
                          "pixels.  Please select another display.",
                          w, h);
        return;
    }
    if (!record.has16Bit && !record.has32Bit)
    {
        if (numberOfDisplays == 1)
            std::snprintf(text->text, size,
                          "Your display is not capable of displaying %d x %d pixels in millions or thousands of "
                          "colors.  Luckily you can try to run in the current screen resolution instead.",
                          w, h);
        else
            std::snprintf(text->text, size,
                          "The selected display is not capable of displaying %d x %d pixels in millions or "
                          "thousands of colors.  Please select another display.",
                          w, h);
        return;
    }
    const char* colours = record.has16Bit && record.has32Bit ? "millions and thousands of colors available"
                          : record.has16Bit                  ? "only thousands of colors available"
                                                             : "only millions of colors available";
    if (display == mainDisplay)
        std::snprintf(text->text, size,
                      "Main display: currently set at %d x %d, %d Hz, %d bits.  Resolution of %d x %d, %s.  %s",
                      static_cast<int>(record.width), static_cast<int>(record.height),
                      static_cast<int>(record.currentRefreshRate), static_cast<int>(record.currentDepth), w, h,
                      colours, acceleration);
    else
        std::snprintf(text->text, size,
                      "Display %d: currently set at %d x %d, %d Hz, %d bits.  Resolution of %d x %d, %s.  %s",
                      static_cast<int>(display + 1), static_cast<int>(record.width), static_cast<int>(record.height),
                      static_cast<int>(record.currentRefreshRate), static_cast<int>(record.currentDepth), w, h,
                      colours, acceleration);
}

void DisplayControl::HandleNewDisplaySelection(uint32_t display)
{
    TRACE_FUNCTION();
    if (display == selectedDisplay)
    {
        LOG_MESSAGE("The selected display was the same as the last one.");
        return;
    }
    if (display >= numberOfDisplays || display >= kMaxDisplays)
        return;
    selectedDisplay = display;
    ChoiceControl* popup = choiceDialog.Find(DisplayChoiceDialog::kDisplayResolution);
    if (popup == nullptr || popup->items == nullptr)
    {
        if (popup == nullptr)
            LOG_FORMAT("Could not get menu reference for item with ID %d in display control dialog.",
                       static_cast<int>(DisplayChoiceDialog::kDisplayResolution));
        LOG_MESSAGE("Got no menu from the dialog item!");
        return;
    }
    LOG_MESSAGE("Got the dialog item menus successfully.");
    DisplayRecord& record = displays[display];
    popup->itemCount = 0;
    LOG_MESSAGE("Deleted all the menu items.");
    for (uint32_t m = 0; m < record.modeCount && m < static_cast<uint32_t>(ChoiceControl::kMaxItems); ++m)
    {
        const DisplayModeRecord& mode = record.modes[m];
        const char* depth = mode.has16Bit && mode.has32Bit ? "16 & 32 bits - "
                            : mode.has16Bit                 ? "16 bits - "
                            : mode.has32Bit                 ? "32 bits - "
                                                            : "Unusable - ";
        char prefix[64];
        std::snprintf(prefix, sizeof prefix, "%d x %d - %s", static_cast<int>(mode.width),
                      static_cast<int>(mode.height), depth);
        char* item = popup->items[m];
        const size_t size = ChoiceControl::kItemLength;
        const int rate = static_cast<int>(mode.refreshRate);
        if (mode.isSafe)
        {
            if (!mode.isStretched)
                rate != 0 ? std::snprintf(item, size, "%s%d Hz", prefix, rate)
                          : std::snprintf(item, size, "%sLCD", prefix);
            else
                rate != 0 ? std::snprintf(item, size, "%s%d Hz [stretched]", prefix, rate)
                          : std::snprintf(item, size, "%sLCD [stretched]", prefix);
        }
        else if (!mode.isStretched)
            std::snprintf(item, size, "%s%d Hz [unsafe]", prefix, rate);
        else
            std::snprintf(item, size, "%s%d Hz [stretched & unsafe]", prefix, rate);
        if (static_cast<int32_t>(mode.modeID) == record.currentModeID)
        {
            const size_t used = std::strlen(item);
            std::snprintf(item + used, size - used, " [current]");
        }
        popup->itemCount = static_cast<int32_t>(m + 1);
        LOG_FORMAT("Appended menu item %d successfully.", static_cast<int>(m + 1));
    }
    LOG_MESSAGE("Setting the dialog item menu.");
    popup->maximum = popup->itemCount;
    popup->value = record.defaultMode + 1;
    LOG_MESSAGE("Setting the popup menu default item.");
    selectedMode = static_cast<uint32_t>(record.defaultMode);
    LOG_MESSAGE("Done setting the popup menu items.");
    if (GetCheckbox(DisplayChoiceDialog::kCurrentResolution) != 0)
        popup->value = static_cast<int32_t>(record.currentModeIndex) + 1;
    if (display == mainDisplay)
        SetControlActive(DisplayChoiceDialog::kFullScreenContext, true);
    else
    {
        SetCheckbox(DisplayChoiceDialog::kFullScreenContext, false);
        SetControlActive(DisplayChoiceDialog::kFullScreenContext, false);
    }
    LOG_MESSAGE("Setting a dialog item text string.");
    ComposeInformationText(display);
    BuildAvailableGameResolutions(true);
    HandleNewDisplayResolutionSelection();
    DrawScreenDisplay();
}

bool DisplayControl::HandleNewDisplayResolutionSelection()
{
    TRACE_FUNCTION();
    const ChoiceControl* popup = choiceDialog.Find(DisplayChoiceDialog::kDisplayResolution);
    if (popup == nullptr)
    {
        LOG_FORMAT("Could not get menu reference for item with ID %d in display control dialog.",
                   static_cast<int>(DisplayChoiceDialog::kDisplayResolution));
        TRACE_FAILURE();
        return false;
    }
    if (selectedDisplay < numberOfDisplays && selectedDisplay < kMaxDisplays)
    {
        selectedMode = static_cast<uint32_t>(popup->value - 1);
        displays[selectedDisplay].defaultMode = popup->value - 1;
    }
    BuildAvailableGameResolutions(false);
    HandleNewGameResolutionSelection();
    SetDialogCheckboxes();
    return true;
}

bool DisplayControl::BuildAvailableGameResolutions(bool selectLargest)
{
    TRACE_FUNCTION();
    ChoiceControl* popup = choiceDialog.Find(DisplayChoiceDialog::kGameResolution);
    if (popup == nullptr || popup->items == nullptr)
    {
        LOG_FORMAT("Could not get menu reference for item with ID %d in display control dialog.",
                   static_cast<int>(DisplayChoiceDialog::kGameResolution));
        TRACE_FAILURE();
        return false;
    }
    const int32_t remembered = popup->value;
    popup->itemCount = 0;
    gameResolutionCount = 0;
    if (selectedDisplay < numberOfDisplays && selectedDisplay < kMaxDisplays &&
        selectedMode < displays[selectedDisplay].modeCount)
    {
        const DisplayRecord& record = displays[selectedDisplay];
        const DisplayModeRecord& chosen = record.modes[selectedMode];
        for (uint32_t m = 0; m < record.modeCount; ++m)
        {
            const DisplayModeRecord& mode = record.modes[m];
            if (mode.width > chosen.width || mode.height > chosen.height)
                continue;
            bool listed = false;
            for (uint32_t k = 0; k < gameResolutionCount; ++k)
                listed = listed || (gameResolutionWidths[k] == mode.width && gameResolutionHeights[k] == mode.height);
            if (listed || gameResolutionCount >= kMaxDisplayModes)
                continue;
            gameResolutionWidths[gameResolutionCount] = mode.width;
            gameResolutionHeights[gameResolutionCount] = mode.height;
            std::snprintf(popup->items[gameResolutionCount], ChoiceControl::kItemLength, "%d x %d pixels",
                          static_cast<int>(mode.width), static_cast<int>(mode.height));
            ++gameResolutionCount;
        }
    }
    popup->itemCount = static_cast<int32_t>(gameResolutionCount);
    const int32_t count = static_cast<int32_t>(gameResolutionCount);
    popup->maximum = count;
    popup->value = (selectLargest || remembered > count) ? count : remembered;
    return true;
}

bool DisplayControl::HandleNewGameResolutionSelection()
{
    TRACE_FUNCTION();
    const ChoiceControl* popup = choiceDialog.Find(DisplayChoiceDialog::kGameResolution);
    if (popup == nullptr)
    {
        LOG_FORMAT("Could not get menu reference for item with ID %d in display control dialog.",
                   static_cast<int>(DisplayChoiceDialog::kGameResolution));
        TRACE_FAILURE();
        return false;
    }
    int32_t index = popup->value - 1;
    if (index >= static_cast<int32_t>(gameResolutionCount))
        index = static_cast<int32_t>(gameResolutionCount) - 1;
    if (index >= 0)
    {
        chosenGameWidth = gameResolutionWidths[index];
        chosenGameHeight = gameResolutionHeights[index];
    }
    SetDialogCheckboxes();
    return true;
}

void DisplayControl::SetResolutionMenuToCurrentResolution()
{
    TRACE_FUNCTION();
    ChoiceControl* popup = choiceDialog.Find(DisplayChoiceDialog::kDisplayResolution);
    if (popup == nullptr || popup->items == nullptr || selectedDisplay >= numberOfDisplays ||
        selectedDisplay >= kMaxDisplays)
        return;
    DisplayRecord& record = displays[selectedDisplay];
    for (uint32_t m = 0; m < record.modeCount; ++m)
    {
        if (static_cast<int32_t>(record.modes[m].modeID) != record.currentModeID)
            continue;
        popup->maximum = static_cast<int32_t>(record.modeCount);
        popup->value = static_cast<int32_t>(m) + 1;
        choiceDialog.needsDrawing = true;
        record.defaultMode = static_cast<int32_t>(m);
        return;
    }
}

void DisplayControl::SetDialogCheckboxes()
{
    TRACE_FUNCTION();
    using D = DisplayChoiceDialog;
    if (selectedDisplay >= numberOfDisplays || selectedDisplay >= kMaxDisplays)
        return;
    const DisplayRecord& record = displays[selectedDisplay];
    DisplayModeRecord none{};
    const DisplayModeRecord& mode = selectedMode < record.modeCount ? record.modes[selectedMode] : none;
    if (!mode.has16Bit)
    {
        SetCheckbox(D::kThousandsOfColours, false);
        SetControlActive(D::kThousandsOfColours, false);
    }
    else if (mode.has32Bit)
    {
        SetCheckbox(D::kThousandsOfColours, false);
        SetControlActive(D::kThousandsOfColours, true);
    }
    else
    {
        SetCheckbox(D::kThousandsOfColours, true);
        SetControlActive(D::kThousandsOfColours, false);
    }
    if (GetCheckbox(D::kRunInWindow) == 0)
    {
        for (int32_t id : {D::kDisplayResolution, D::kThousandsOfColours, D::kScaleGraphics, D::kSquarePixels,
                           D::kFullScreenContext, D::kCurrentResolution})
            SetControlActive(id, true);
        const bool larger = requestedGameWidth < mode.width || requestedGameHeight < mode.height;
        SetCheckbox(D::kScaleGraphics, larger);
        SetControlActive(D::kScaleGraphics, larger);
        const bool current = GetCheckbox(D::kCurrentResolution) != 0;
        if (current)
            SetResolutionMenuValue(static_cast<int32_t>(record.currentModeIndex) + 1);
        for (int32_t id : {D::kDisplayResolution, D::kGameResolution, D::kThousandsOfColours, D::kRunInWindow})
            SetControlActive(id, !current);
        if (selectedDisplay == mainDisplay)
            SetControlActive(D::kFullScreenContext, true);
        else
        {
            SetCheckbox(D::kFullScreenContext, false);
            SetControlActive(D::kFullScreenContext, false);
        }
    }
    else
    {
        for (int32_t id : {D::kDisplayResolution, D::kThousandsOfColours, D::kScaleGraphics, D::kSquarePixels,
                           D::kFullScreenContext, D::kCurrentResolution})
            SetControlActive(id, false);
        SetCheckbox(D::kThousandsOfColours, record.currentDepth == 16);
        SetCheckbox(D::kScaleGraphics, false);
        SetCheckbox(D::kFullScreenContext, false);
        SetCheckbox(D::kCurrentResolution, true);
    }
    choiceDialog.needsDrawing = true;
}

bool DisplayControl::SetCheckbox(int32_t id, bool on)
{
    ChoiceControl* control = choiceDialog.Find(id);
    if (control == nullptr)
        return false;
    control->value = on ? 1 : 0;
    return true;
}

int32_t DisplayControl::GetCheckbox(int32_t id)
{
    const ChoiceControl* control = choiceDialog.Find(id);
    return control != nullptr ? control->value : 0;
}

bool DisplayControl::SetControlActive(int32_t id, bool active)
{
    ChoiceControl* control = choiceDialog.Find(id);
    if (control == nullptr)
        return false;
    control->active = active;
    return true;
}

bool DisplayControl::SetResolutionMenuValue(int32_t value)
{
    ChoiceControl* control = choiceDialog.Find(DisplayChoiceDialog::kDisplayResolution);
    if (control == nullptr)
        return false;
    control->value = value;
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

// Entering, pausing and leaving the game display mode.

namespace {

constexpr double kFadeSeconds = 0.75;
constexpr MORGBColor kBlack = {0, 0, 0};

} // namespace

bool DisplayControl::EnterGameDisplayMode()
{
    TRACE_FUNCTION();
    if (selectedScreen == nullptr)
    {
        int32_t error = kMONoError;
        selectedScreen = NewScreenRef(&selectedDisplayRect, &error);
        if (selectedScreen == nullptr)
        {
            LOG_FORMAT("Could not get the selected screen and got error %d.", static_cast<int>(error));
            TRACE_FAILURE();
            return false;
        }
    }
    const int32_t gammaError = GetGamma(selectedScreen, &savedGamma);
    if (gammaError == kMONoError)
    {
        gammaRead = 1;
        LOG_MESSAGE("Obtained the gamma table of the selected screen.");
    }
    else
    {
        gammaRead = 0;
        LOG_FORMAT("Got error %d trying to obtain the gamma table of the selected screen.",
                   static_cast<int>(gammaError));
    }
    screenFaded = 0;
    LOG_MESSAGE("Obtained a reference to the selected screen.");

    if (selectedDisplay >= numberOfDisplays || selectedDisplay >= kMaxDisplays ||
        selectedMode >= displays[selectedDisplay].modeCount || drawingContext == nullptr)
    {
        LOG_MESSAGE("No display mode has been chosen to enter.");
        TRACE_FAILURE();
        return false;
    }
    DisplayModeRecord& mode = displays[selectedDisplay].modes[selectedMode];
    LOG_FORMAT("Got selected display .......... %d", static_cast<int>(selectedDisplay));
    LOG_FORMAT("Got selected mode ............. %d", static_cast<int>(selectedMode));
    LOG_FORMAT("Got selected resolution ID .... %d", static_cast<int>(mode.modeID));
    LOG_FORMAT("Got selected display width .... %d", static_cast<int>(mode.width));
    LOG_FORMAT("Got selected display height ... %d", static_cast<int>(mode.height));
    LOG_FORMAT("Got selected refresh rate ..... %d", static_cast<int>(mode.refreshRate));
    LOG_FORMAT("Got selected color depth ...... %d", static_cast<int>(colourDepth));
    mode.chosenDepth = colourDepth;

    if (runInWindow)
    {
        // The drawing context's own window is the game's window here: it is
        // made, titled "Orvex Saltra" and shown with the context below.
        if (!displayWindow.Initialize())
        {
            LOG_MESSAGE("Could not initialize the game window object.");
            TRACE_FAILURE();
            return false;
        }
        drawingWindow = &displayWindow;
    }
    else if (gammaRead && !screenFaded)
    {
        FadeToColor(selectedScreen, &kBlack, kFadeSeconds);
        screenFaded = 1;
    }
    if (RunningOnCarbonX() && !runInWindow)
        CaptureAllDisplays();

    if (useFullScreen)
    {
        if (drawingContext->Initialize(selectedDevice, nullptr, chosenGameWidth, chosenGameHeight, mode.width,
                                       mode.height, mode.refreshRate, use16BitGraphics != 0, scaleGraphics != 0,
                                       useSquarePixels != 0, true, runInWindow != 0, useCurrentResolution != 0))
            return true;
        useFullScreen = 0;
        LOG_MESSAGE("A fullscreen context could not be started succesfully.");
    }
    else
        LOG_MESSAGE("A full screen mode is not being requested.");

    if (!SetNewResolution())
    {
        LOG_MESSAGE("The new resolution could not be successfully obtained.");
        GiveBackDisplay();
        TRACE_FAILURE();
        return false;
    }
    if (!CaptureDisplay())
    {
        LOG_MESSAGE("The display could not be successfully captured.");
        GiveBackDisplay();
        TRACE_FAILURE();
        return false;
    }
    // Outside a window the game's drawable covers its display: the platform's
    // full-screen window stands for the held desktop and its blanking window.
    // With the current resolution it keeps the display's own mode.
    const bool coverDisplay = runInWindow == 0;
    const uint32_t drawableWidth = coverDisplay && useCurrentResolution ? 0 : mode.width;
    const uint32_t drawableHeight = coverDisplay && useCurrentResolution ? 0 : mode.height;
    if (!drawingContext->Initialize(selectedDevice, runInWindow ? &displayWindow : nullptr, chosenGameWidth,
                                    chosenGameHeight, runInWindow ? chosenGameWidth : drawableWidth,
                                    runInWindow ? chosenGameHeight : drawableHeight, mode.refreshRate,
                                    use16BitGraphics != 0, scaleGraphics != 0, useSquarePixels != 0, coverDisplay,
                                    runInWindow != 0, useCurrentResolution != 0))
    {
        LOG_MESSAGE("A normal context could not be started successfully.");
        GiveBackDisplay();
        TRACE_FAILURE();
        return false;
    }
    LOG_MESSAGE("The GL buffer was successfully initialized.");
    return true;
}

void DisplayControl::GiveBackDisplay()
{
    TRACE_FUNCTION();
    if (displayCaptured)
        ReleaseDisplay();
    if (resolutionChanged)
        SetOldResolution();
    if (allDisplaysCaptured)
        ReleaseAllDisplays();
    if (gammaRead && screenFaded && selectedScreen != nullptr)
    {
        FadeToGamma(selectedScreen, &savedGamma, kFadeSeconds);
        screenFaded = 0;
    }
}

bool DisplayControl::SetNewResolution()
{
    TRACE_FUNCTION();
    if (!needResolutionChange)
    {
        LOG_MESSAGE("The resolution need not be changed.");
        return true;
    }
    if (runInWindow)
    {
        LOG_MESSAGE("The user wants to run in a window, so the new resolution will not be set.");
        TRACE_FAILURE();
        return false;
    }
    if (useCurrentResolution)
    {
        LOG_MESSAGE("The user wants to run in the current resolution, so a new resolution will not be set.");
        return true;
    }
    if (resolutionChanged)
    {
        LOG_MESSAGE("The resolution of the screen has already been changed.");
        TRACE_FAILURE();
        return false;
    }
    if (selectedDisplay >= numberOfDisplays || selectedDisplay >= kMaxDisplays ||
        selectedMode >= displays[selectedDisplay].modeCount)
    {
        LOG_MESSAGE("No display mode has been chosen to switch to.");
        TRACE_FAILURE();
        return false;
    }
    LOG_MESSAGE("About to change the resolution of the display.");
    const DisplayModeRecord& mode = displays[selectedDisplay].modes[selectedMode];
    const int32_t error =
        SetResolutionAndColorDepth(selectedScreen, static_cast<int32_t>(mode.modeID), colourDepth);
    if (error != kMONoError)
    {
        LOG_FORMAT("Got error %d trying to change screen resolution.", static_cast<int>(error));
        TRACE_FAILURE();
        return false;
    }
    resolutionChanged = 1;
    LOG_MESSAGE("Finished changing the original display resolution.");
    return true;
}

bool DisplayControl::SetOldResolution()
{
    TRACE_FUNCTION();
    if (useCurrentResolution)
    {
        LOG_MESSAGE("The user wanted to run in the current resolution, so a new resolution will not be set.");
        return true;
    }
    if (!resolutionChanged)
    {
        LOG_MESSAGE("The resolution has not been changed, so it cannot be changed back.");
        TRACE_FAILURE();
        return false;
    }
    LOG_MESSAGE("About to restore the resolution of the display.");
    const DisplayRecord& record = displays[selectedDisplay < kMaxDisplays ? selectedDisplay : 0];
    const int32_t error = SetResolutionAndColorDepth(selectedScreen, record.currentModeID, record.currentDepth);
    if (error == kMONoError)
        LOG_MESSAGE("Set resolution and color depth back to normal successfully.");
    else
        LOG_FORMAT("Got an error setting the resolution back: %d", static_cast<int>(error));
    resolutionChanged = 0;
    LOG_MESSAGE("Finished restoring the original display resolution.");
    return true;
}

bool DisplayControl::CaptureDisplay()
{
    TRACE_FUNCTION();
    if (!needCapture)
    {
        LOG_MESSAGE("The display need not be captured.");
        return true;
    }
    if (displayCaptured)
    {
        LOG_MESSAGE("The screen has already been captured.");
        TRACE_FAILURE();
        return false;
    }
    LOG_MESSAGE("About to capture the selected display.");
    MOWindow blankingWindow = nullptr;
    const int32_t error = AcquireDesktop(selectedScreen, &blankingWindow, &kBlack);
    if (error != kMONoError)
    {
        LOG_FORMAT("Got error %d trying to acquire the display.", static_cast<int>(error));
        TRACE_FAILURE();
        return false;
    }
    // The blanking window is the game's own full-screen window (or none before
    // it exists): the drawing context keeps drawing into it.
    drawingWindow = blankingWindow;
    if (drawingContext != nullptr && drawingContext->initialized)
        drawingContext->SetNewWindow(drawingContext->window);
    LOG_MESSAGE("Now trying to set the group level of the window.");
    // Window groups and their levels do not exist here.
    blankingWindowClass = 0;
    previousGroupLevel = -1;
    LOG_MESSAGE("Window group levels are not available on this platform.");
    displayCaptured = 1;
    LOG_MESSAGE("Finished capturing the display.");
    return true;
}

bool DisplayControl::ReleaseDisplay()
{
    TRACE_FUNCTION();
    if (!displayCaptured)
    {
        LOG_MESSAGE("The display has not been captured, so it cannot be released.");
        TRACE_FAILURE();
        return false;
    }
    LOG_MESSAGE("About to release the selected display.");
    if (blankingWindowClass == 0)
        LOG_MESSAGE("Did not have the balnking window's class available.");
    else if (previousGroupLevel == -1)
        LOG_MESSAGE("Did not have the original group level to reset.");
    const int32_t error = ReleaseDesktop(selectedScreen);
    if (error == kMONoError)
        LOG_MESSAGE("The desktop was released successfully.");
    else
        LOG_FORMAT("There was an error releasing the screen: %d", static_cast<int>(error));
    displayCaptured = 0;
    LOG_MESSAGE("Finished releasing the display.");
    return true;
}

bool DisplayControl::CaptureAllDisplays()
{
    TRACE_FUNCTION();
    if (allDisplaysCaptured)
    {
        LOG_MESSAGE("The display has already been captured.");
        TRACE_FAILURE();
        return false;
    }
    // There is no capture of every display here: the game's full-screen window
    // takes its own display and the others stay the desktop's.
    LOG_MESSAGE("The display capture function is not available.");
    TRACE_FAILURE();
    return false;
}

bool DisplayControl::ReleaseAllDisplays()
{
    TRACE_FUNCTION();
    if (!allDisplaysCaptured)
    {
        LOG_MESSAGE("The display has not been captured.");
        TRACE_FAILURE();
        return false;
    }
    LOG_MESSAGE("The display release function is not available.");
    TRACE_FAILURE();
    return false;
}

bool DisplayControl::ExitGameDisplayMode()
{
    TRACE_FUNCTION();
    if (runInWindow)
    {
        if (drawingContext != nullptr && drawingContext->initialized)
            drawingContext->DestroyContext();
        if (displayWindow.windowCreated)
        {
            displayWindow.HideWindow();
            displayWindow.DisposeWindow();
        }
        LOG_MESSAGE("The user wanted to run in a window.");
        return true;
    }
    if (gammaRead && !screenFaded && selectedScreen != nullptr)
    {
        FadeToColor(selectedScreen, &kBlack, kFadeSeconds);
        screenFaded = 1;
    }
    if (drawingContext != nullptr && drawingContext->initialized)
        drawingContext->DisableContext();
    if (ReleaseDisplay())
        SetOldResolution();
    if (RunningOnCarbonX())
        ReleaseAllDisplays();
    if (gammaRead && screenFaded && selectedScreen != nullptr)
    {
        FadeToGamma(selectedScreen, &savedGamma, kFadeSeconds);
        screenFaded = 0;
    }
    // The context goes with the game's full-screen window, which is the held
    // desktop given back above.
    if (drawingContext != nullptr && drawingContext->initialized)
        drawingContext->DestroyContext();
    return true;
}

bool DisplayControl::PauseGameDisplayMode()
{
    TRACE_FUNCTION();
    if (drawingContext != nullptr)
        drawingContext->DisableContext();
    if (runInWindow)
    {
        LOG_MESSAGE("Running in a window so returning after disabling the context.");
        return true;
    }
    ReleaseDisplay();
    SetOldResolution();
    return true;
}

bool DisplayControl::RestartGameDisplayMode()
{
    TRACE_FUNCTION();
    if (runInWindow)
    {
        LOG_MESSAGE("Running in a window so enabling the context only.");
        if (drawingContext != nullptr)
            drawingContext->EnableContext();
        return true;
    }
    SetNewResolution();
    CaptureDisplay();
    if (drawingContext != nullptr)
        drawingContext->EnableContext();
    return true;
}

void DisplayControl::FadeScreenOut()
{
    TRACE_FUNCTION();
    if (gammaRead && !screenFaded && !runInWindow && selectedScreen != nullptr)
    {
        FadeToColor(selectedScreen, &kBlack, kFadeSeconds);
        screenFaded = 1;
    }
}

void DisplayControl::FadeScreenIn()
{
    TRACE_FUNCTION();
    if (gammaRead && screenFaded && !runInWindow && selectedScreen != nullptr)
    {
        FadeToGamma(selectedScreen, &savedGamma, kFadeSeconds);
        screenFaded = 0;
    }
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

void DisplayControl::ReleaseDirectDisplayFunctionPointers()
{
    TRACE_FUNCTION();
    directDisplayLoaded = 0;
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

// The choice itself: whether the saved choice still fits the displays, taking
// it over, the settings that follow from it and storing it again.
#include "DisplayControl.h"

#include <cstring>

#include "DisplayBackend.h"
#include "Logger.h"
#include "MPreferences.h"
#include "PlatformKeyboard.h"

// Decides whether the stored display choice can be reused and turns a choice into the settings the
// game mode needs. HandleDisplaySelection drives it: it collects the displays, lets
// NeedToSelectDisplay load and compare the stored record, and then either applies that record or
// runs the dialog. savedInformation links these steps, being null or pointing at the member copy
// of the record. Both ways of setting a choice here end in FinalizeSettings, which derives
// capture, depth, rectangle and device. SaveDisplayInformation writes the choice together with the
// current mode tables, and those tables are what the next comparison checks against.
bool DisplayControl::DisplaysHaveChanged()
{
    TRACE_FUNCTION();
    const DisplayInformation& built = listing.displayInformation;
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
    // All mode counts are matched before any mode is compared, so the later loop can use one index
    // for both tables. A display with 12 saved modes and 13 current ones ends here.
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
            // Modes are paired by position, so the same modes listed in another order count as a
            // change.
            const SavedModeEntry& now = built.displays[i].modes[m];
            const SavedModeEntry& then = saved.displays[i].modes[m];
            const char* difference = nullptr;
            // The chain keeps just the first difference found; the message pointer doubles as the
            // flag, null meaning the two entries agree.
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

// True when at least one of the three keys is down. The flag controls only the line with the raw
// modifier value, so FindDefaultDisplaySelection can ask without logging it a second time; the
// message naming a held key is written either way.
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

// Tests the saved indices against the live list in listing.displays, not against the counts inside
// the record. Indices start at 0, so with two displays a saved display of 2 is refused. The
// display must pass before its modeCount can be read.
bool DisplayControl::SavedChoiceInRange() const
{
    if (savedInformation == nullptr)
        return false;
    uint32_t display = savedInformation->selectedDisplay;
    uint32_t mode = savedInformation->selectedMode;
    if (display >= listing.numberOfDisplays || display >= kMaxDisplays)
        return false;
    return mode < listing.displays[display].modeCount && mode < kMaxDisplayModes;
}

// True means the dialog has to run. As a side effect this loads the stored record into savedCopy,
// which SetParametersFromSavedInformation later reads, so it has to be called first.
bool DisplayControl::NeedToSelectDisplay()
{
    TRACE_FUNCTION();
    LOG_MESSAGE("Checking to see if display selection is needed.");
    // A held key asks for the dialog even when a usable record is stored, and returns before that
    // record is looked at.
    if (HoldingDisplayChoiceKeys(true))
        return true;
    // Cleared first so that the failures below cannot leave a record from an earlier call in use;
    // it is set again only once the size has matched.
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
    // The record is decoded by a fixed field table, so a block of another size is rejected whole
    // rather than read in part.
    if (length != sizeof(DisplayInformation))
    {
        LOG_FORMAT("The size of the saved DisplayInformation was %d bytes.", static_cast<int>(length));
        LOG_FORMAT("The size of the new   DisplayInformation is  %d byutes.",
                   static_cast<int>(sizeof(DisplayInformation)));
        LOG_ERROR_SUMMARY("The saved display information has the wrong size.");
        return true;
    }
    RecordLayout::Read(data, length, kDisplayInformationFields, false, savedCopy);
    // This must be set before the next call, because DisplaysHaveChanged and SavedChoiceInRange
    // both read the record through this pointer and treat null as no record.
    savedInformation = &savedCopy;
    if (DisplaysHaveChanged())
    {
        LOG_MESSAGE("Display information has changed to manual selection is necessary.");
        return true;
    }
    // Identical displays do not prove the choice itself valid: a record stored with
    // selectedDisplay still kNone matches every mode and is caught only here.
    if (!SavedChoiceInRange())
    {
        LOG_FORMAT("The saved choice of display %u and mode %u does not exist, so manual selection is necessary.",
                   savedInformation->selectedDisplay, savedInformation->selectedMode);
        return true;
    }
    LOG_MESSAGE("Manual selection of the display is not necessary.");
    return false;
}

// With force set, both the default search and the stored record are skipped and the dialog runs at
// once. True means a choice was taken over from the record or the dialog succeeded.
bool DisplayControl::HandleDisplaySelection(bool force)
{
    TRACE_FUNCTION();
    savedChoiceUsed = 0;
    displayChoiceDialogNeeded = 0;
    // This has to come first, since the default search, the comparison and the range checks all
    // work on what the listing holds.
    if (!listing.CollectDisplayInformation())
    {
        LOG_MESSAGE("Could not collect the display information or there was no suitable display.");
        TRACE_FAILURE();
        return false;
    }
    if (!force)
    {
        // The result is not used; what the call leaves behind is the requested and chosen game
        // size. It changes nothing when a stored record exists.
        FindDefaultDisplaySelection();
        if (!NeedToSelectDisplay())
        {
            LOG_MESSAGE("There is no need to select the display since the information is already saved.");
            if (SetParametersFromSavedInformation())
            {
                LOG_MESSAGE("Successfully set the parameters from the saved information.");
                savedChoiceUsed = 1;
                // The list can be given back at this point because FinalizeSettings has already
                // copied the display's rectangle and looked up its device.
                listing.ReleaseDisplayList();
                return true;
            }
            // A record that passed the checks but could not be applied is not fatal: control falls
            // through to the dialog.
            LOG_MESSAGE("Could not set parameters from saved information successfully.");
        }
    }
    else
        LOG_MESSAGE("Forced interactive usage is being used.");
    displayChoiceDialogNeeded = 1;
    // False covers both a failure and the user quitting; callers tell them apart by
    // userSelectedQuit.
    if (!dialog.RunDisplayChoiceDialog())
    {
        if (userSelectedQuit)
            LOG_MESSAGE("User elected to quit from the display control dialog.");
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
    // Checked again although NeedToSelectDisplay did so, because this method is public and can be
    // called without it.
    if (!SavedChoiceInRange())
    {
        LOG_MESSAGE("The saved choice names a display or mode that does not exist.");
        TRACE_FAILURE();
        return false;
    }
    const DisplayInformation& saved = *savedInformation;
    listing.numberOfDisplays = saved.numberOfDisplays;
    selectedDisplay = saved.selectedDisplay;
    selectedMode = saved.selectedMode;
    // FinalizeSettings recomputes the depth from use16BitGraphics, so the saved value does not
    // last beyond this method.
    colourDepth = saved.colourDepth;
    // Each flag counts as set only when the stored value is exactly 1; a stored 2 becomes 0.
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

// Derives the settings that follow from the choice, so the selected display and the flags must be
// set before the call. The flags and depth are worked out before the display is checked, which
// means a false return still leaves them updated.
bool DisplayControl::FinalizeSettings()
{
    TRACE_FUNCTION();
    // A window needs neither a mode change nor capture. Full screen at the current resolution
    // (runInWindow 0, useCurrentResolution 1) gives needResolutionChange 0 but needCapture 1.
    needResolutionChange = (runInWindow == 0 && useCurrentResolution == 0) ? 1 : 0;
    gameMode.resolutionChanged = 0;
    needCapture = runInWindow == 0 ? 1 : 0;
    colourDepth = use16BitGraphics ? 16 : 32;
    gameMode.displayCaptured = 0;
    if (selectedDisplay >= listing.numberOfDisplays || selectedDisplay >= kMaxDisplays)
    {
        LOG_FORMAT("Could not get graphics display handle for selected display %d.", static_cast<int>(selectedDisplay));
        TRACE_FAILURE();
        return false;
    }
    const DisplayRecord& record = listing.displays[selectedDisplay];
    selectedDisplayRect.top = record.globalTop;
    selectedDisplayRect.left = record.globalLeft;
    selectedDisplayRect.bottom = record.globalBottom;
    selectedDisplayRect.right = record.globalRight;
    // The device is found by the display's global rectangle, not by its index, so the rectangle
    // must be filled in first.
    selectedDevice = listing.GetMaxDevice(selectedDisplayRect);
    if (selectedDevice == nullptr)
    {
        LOG_FORMAT("Could not get graphics display handle for selected display %d.", static_cast<int>(selectedDisplay));
        TRACE_FAILURE();
        return false;
    }
    return true;
}

// With save false the stored record is removed, and having none to remove is also a success. With
// save true the current choice replaces it.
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
    // The choice is written into the same structure that holds the current mode tables, so the
    // stored block carries both the choice and the displays it was made for.
    DisplayInformation& info = listing.displayInformation;
    info.numberOfDisplays = listing.numberOfDisplays;
    info.selectedDisplay = selectedDisplay;
    info.selectedMode = selectedMode;
    info.colourDepth = colourDepth;
    info.gameWidth = chosenGameWidth;
    info.gameHeight = chosenGameHeight;
    // Flags are reduced to exactly 0 or 1 because SetParametersFromSavedInformation accepts only 1
    // as set.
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

// Looks for a better game size on the first display when nothing is stored and no choice key is
// held. The outcome is carried by the requested and chosen sizes, not by the return value.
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
    const SavedDisplayBlock& block = listing.displayInformation.displays[0];
    if (listing.displayInformation.numberOfDisplays == 0 || block.modeCount == 0)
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
        // This test ignores colour depth and isSafe, unlike the exact match below, so a mode can
        // satisfy it without being good enough to be chosen.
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
    // No single mode covers both requested dimensions, so the request drops to the minimum. A
    // request of 1024 x 768 on a display whose largest mode is 1024 x 600 becomes 800 x 600.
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
        // Each round takes the next good height above floor and raises floor when that height is
        // stretched, so the loop must end. From 768, with good heights 800 (stretched) and 864
        // (not), the first round moves floor to 800 and the second settles on 864.
        while (true)
        {
            uint32_t best = 0;
            for (uint32_t m = 0; m < block.modeCount; ++m)
            {
                const SavedModeEntry& e = block.modes[m];
                // A best of 0 stands for nothing found yet; it cannot clash with a real height,
                // which must be greater than floor.
                if (e.has32Bit && e.isSafe && e.height > floor && (best == 0 || e.height < best))
                    best = e.height;
            }
            if (best == 0)
                break;
            bool stretched = false;
            uint32_t width = 0;
            for (uint32_t m = 0; m < block.modeCount; ++m)
            {
                // All modes of this height count here, including those without 32 bit or not safe,
                // so one stretched mode rules the height out. The width comes from the last of
                // them: 1152 x 864 followed by 1280 x 864 gives 1280.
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
    // The chosen size follows the request only if a safe 32 bit mode matches it exactly; otherwise
    // it keeps the value it had before the call.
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
    if (display >= listing.numberOfDisplays || display >= kMaxDisplays)
    {
        LOG_FORMAT("The selected display %d is larger than the number of displays.", static_cast<int>(display));
        TRACE_FAILURE();
        return false;
    }
    // The mode is checked against the count in displayInformation, while the display was checked
    // against the live list, so both must describe the same displays.
    if (mode >= listing.displayInformation.displays[display].modeCount)
    {
        LOG_FORMAT("The selected mode %d is larger than the number of modes.", static_cast<int>(mode));
        TRACE_FAILURE();
        return false;
    }
    // These defaults make FinalizeSettings ask for a resolution change and for capture, with a
    // depth of 32.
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
    // saveChoice was set to 0 above, so this call removes a stored record instead of writing one;
    // its result does not affect the return value.
    SaveDisplayInformation(saveChoice != 0);
    return true;
}

// The display choice dialog: the user picks the display, its mode, the game
// area and window or full screen, and whether the choice is remembered.
#include "DisplayControl.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <iterator>

#include "DisplayBackend.h"
#include "DisplayChoicePainter.h"
#include "Logger.h"
#include "MStringLocalizer.h"
#include "PlatformDialogWindow.h"

namespace {

// Texts that name systems or hardware are worded for this platform in the strings table.
const char* LocalizedFormat(const char* english)
{
    // The result is used as a printf format, so a translation must keep the same placeholders in
    // the same order. Without a localizer the English text itself is the format.
    return MStringLocalizer::stringLocalizer != nullptr ? MStringLocalizer::stringLocalizer->GetLocalizedFormat(english)
                                                        : english;
}

} // namespace

// Returns true only when a choice was confirmed and the settings could be finalized. Quitting, a
// failed window, failed dialog parameters and a refused default choice all give false. The display
// list is released on every way out, so callers must not use it afterwards.
bool DisplayDialog::RunDisplayChoiceDialog()
{
    TRACE_FUNCTION();
    LOG_MESSAGE("Running interactive display selection dialog.");
    // Both result flags are cleared first because the final return value is worked out from them,
    // and a value left from an earlier run would turn a good choice into a failure.
    DisplayControl::userSelectedQuit = 0;
    dialogFinalizeFailed = 0;
    choiceDialog.Reset(&owner);
    platform::DialogWindow window;
    platform::EventHandlerRef handler = nullptr;
    // With a nonzero acceptDialogDefault no window or handler is made. The same selection code
    // still runs, and DrawScreenDisplay skips painting as long as dialogWindow is null.
    if (DisplayControl::acceptDialogDefault == 0)
    {
        // The main display's index must lie inside both the listing and the fixed array before it
        // is used. With 2 displays and a mainDisplay of 3, the dialog opens on display 0.
        const uint32_t shownOn =
            owner.listing.mainDisplay < owner.listing.numberOfDisplays && owner.listing.mainDisplay < kMaxDisplays
                ? owner.listing.mainDisplay
                : 0;
        const DisplayRecord& record = owner.listing.displays[shownOn];
        if (!window.Create("Orvex Saltra", DisplayChoiceDialog::kWidth, DisplayChoiceDialog::kHeight,
                           record.globalLeft, record.globalTop, record.width, record.height))
        {
            LOG_FORMAT("Got error %d trying to create the display control dialog.", -1);
            LOG_FORMAT("NIB window being searched for is: \"%s\".", "DisplayControl");
            owner.listing.ReleaseDisplayList();
            TRACE_FAILURE();
            return false;
        }
        DisplayChoicePainter::UseFace(window);
        // DialogEventHandler acts on window close, commands, mouse down, the vertical wheel and
        // the two key kinds. The remaining kinds in this table are logged there and passed on as
        // not handled.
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
        // The owner travels as an untyped pointer and DialogEventHandler casts it back to
        // DisplayControl, so the type passed here and the cast there have to change together.
        handler = platform::InstallWindowEventHandler(window.GetWindow(), &DialogEventHandler, kDialogEvents,
                                                      static_cast<int>(std::size(kDialogEvents)), &owner);
        // These pointers refer to a window that lives on this function's stack, so each exit after
        // this point has to clear them. They are set before OpenDisplayChoiceDialog because that
        // call already draws.
        dialogWindow = &window;
        DisplayControl::displayControlWindow = window.GetWindow();
    }
    // On failure the handler is removed and the pointers cleared before the local window goes out
    // of scope. The handler is still null when the dialog runs without a window.
    if (!OpenDisplayChoiceDialog())
    {
        if (handler != nullptr)
            platform::RemoveEventHandler(handler);
        dialogWindow = nullptr;
        DisplayControl::displayControlWindow = nullptr;
        owner.listing.ReleaseDisplayList();
        TRACE_FAILURE();
        return false;
    }
    // OpenDisplayChoiceDialog has already selected the main display and its default mode, so the
    // OK command confirms the same state a user would see on opening the dialog.
    if (DisplayControl::acceptDialogDefault != 0)
    {
        LOG_MESSAGE("The display choice dialog is not shown: its first choice is confirmed as it stands.");
        ProcessDialogCommand(DisplayChoiceDialog::kCommandOK);
        // OK leaves the dialog open when no listed mode is selected. There is no one here to
        // choose again, so that case counts as quitting and the function returns false.
        if (!choiceDialog.ended)
            DisplayControl::userSelectedQuit = 1;
    }
    else
    {
        window.Show();
        DrawScreenDisplay();
        SaveDialogPicture(window);
        platform::BeginModalWindow(window.GetWindow());
        // Commands set choiceDialog.ended while events are dispatched. It is tested again before
        // drawing so that a dialog just closed is not painted once more, and needsDrawing lets
        // several changes in one pass share a single repaint.
        while (!choiceDialog.ended)
        {
            platform::WaitForEvent(250);
            platform::DispatchPendingEvents();
            if (!choiceDialog.ended && choiceDialog.needsDrawing)
                DrawScreenDisplay();
        }
        // The order matters: the handler goes and the shared pointers are cleared before the
        // window is destroyed, so neither events nor drawing can reach a window that no longer
        // exists.
        platform::EndModalWindow();
        platform::RemoveEventHandler(handler);
        dialogWindow = nullptr;
        DisplayControl::displayControlWindow = nullptr;
        window.Destroy();
    }
    // FinalizeSettings and SaveDisplayInformation run inside ProcessDialogCommand, so they are
    // finished with the list by now.
    owner.listing.ReleaseDisplayList();
    // A failed finalization has its own flag because OK clears userSelectedQuit before it tries
    // the settings; the quit flag alone would report success.
    if (DisplayControl::userSelectedQuit != 0 || dialogFinalizeFailed != 0)
    {
        TRACE_FAILURE();
        return false;
    }
    return true;
}

// With ORVEX_DIALOG_SCREENSHOT=<file.png> in the environment the dialog as
// first drawn is saved there (for checking its looks without a screen).
void DisplayDialog::SaveDialogPicture(const platform::DialogWindow& window)
{
    // An empty value counts as unset. A picture that cannot be read or written is only logged, and
    // the dialog carries on.
    const char* path = std::getenv("ORVEX_DIALOG_SCREENSHOT");
    if (path == nullptr || path[0] == '\0')
        return;
    platform::Picture picture;
    std::string reason;
    if (!window.ReadPixels(picture) || !platform::WritePicture(path, picture, &reason))
        LOG_MESSAGE("The picture of the display choice dialog could not be saved.");
}

// Puts the controls into their starting state and then lets HandleNewDisplaySelection fill the
// menus and text. The miniature rectangles are computed first, since clicks are matched against
// them.
bool DisplayDialog::OpenDisplayChoiceDialog()
{
    TRACE_FUNCTION();
    // The controls are reset here only if the miniature cannot be found, so a dialog that is
    // already set up is not reset a second time.
    if (choiceDialog.Find(DisplayChoiceDialog::kMiniature) == nullptr)
        choiceDialog.Reset(&owner);
    if (!ComputeDialogParameters())
    {
        LOG_MESSAGE("Could not compute the dialog parameters successfully.");
        TRACE_FAILURE();
        return false;
    }
    SetCheckbox(DisplayChoiceDialog::kThousandsOfColours, false);
    SetCheckbox(DisplayChoiceDialog::kScaleGraphics, true);
    SetCheckbox(DisplayChoiceDialog::kSquarePixels, false);
    // This is only a starting value: with several displays it begins clear, and selecting a
    // display other than the main one clears and disables it.
    SetCheckbox(DisplayChoiceDialog::kFullScreenContext, owner.listing.numberOfDisplays == 1);
    SetCheckbox(DisplayChoiceDialog::kRunInWindow, false);
    SetCheckbox(DisplayChoiceDialog::kRememberChoice, true);
    SetCheckbox(DisplayChoiceDialog::kCurrentResolution, false);
    // The old selection has to be forgotten first. HandleNewDisplaySelection returns at once for
    // the display already selected, so a leftover index equal to the main display would leave the
    // menus unfilled.
    owner.selectedDisplay = DisplayControl::kNone;
    owner.selectedMode = DisplayControl::kNone;
    HandleNewDisplaySelection(owner.listing.mainDisplay);
    DrawScreenDisplay();
    return true;
}

// Turns platform events into commands or control input. Mouse and key events are reported as not
// handled even after the dialog has used them; only window close and command events pass on the
// result of ProcessDialogCommand.
int32_t DisplayDialog::DialogEventHandler(void* call, const platform::InputEvent& event, void* userData)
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
        // The event carries global coordinates while controls and miniature rectangles are laid
        // out inside the window, so local copies are converted before any hit test.
        int32_t x = event.globalX, y = event.globalY;
        if (DisplayControl::displayControlWindow != nullptr)
            platform::GlobalToLocal(static_cast<platform::Window*>(DisplayControl::displayControlWindow), x, y);
        if (event.eventKind == platform::kEventMouseDown)
            control->dialog.choiceDialog.MouseDown(x, y);
        else if (event.eventKind == platform::kEventMouseWheelMoved && event.wheelAxis == platform::kMouseWheelAxisY)
            control->dialog.choiceDialog.MouseWheel(x, y, event.wheelDelta);
        return platform::kEventNotHandled;
    }
    case platform::kEventClassKeyboard:
        // Repeats take the same path as first presses, so a held key keeps acting.
        if (event.eventKind == platform::kEventRawKeyDown || event.eventKind == platform::kEventRawKeyRepeat)
            control->dialog.choiceDialog.KeyDown(event.character, event.modifiers);
        return platform::kEventNotHandled;
    default:
        LOG_FORMAT("Got a different class: %d", static_cast<int>(event.eventClass));
        return platform::kEventNotHandled;
    }
}

// OK and Quit return kNoError, even when OK is refused or the settings fail. The menu, window and
// redraw commands do their work and still return kEventNotHandled, as do unknown commands.
int32_t DisplayDialog::ProcessDialogCommand(uint32_t command)
{
    TRACE_FUNCTION();
    switch (command)
    {
    case DisplayChoiceDialog::kCommandOK:
    {
        // Without a listed mode there is nothing to run the game in: the dialog
        // stays open, and its text already asks for another display.
        if (owner.selectedDisplay >= owner.listing.numberOfDisplays || owner.selectedDisplay >= kMaxDisplays ||
            owner.selectedMode >= owner.listing.displays[owner.selectedDisplay].modeCount)
        {
            LOG_MESSAGE("No display mode is selected, so the choice cannot be confirmed.");
            return platform::kNoError;
        }
        // Only the window and remember boxes are read here. The other four settings are stored as
        // 0 whatever their boxes show.
        owner.use16BitGraphics = 0;
        owner.scaleGraphics = 0;
        owner.useSquarePixels = 0;
        owner.runInWindow = GetCheckbox(DisplayChoiceDialog::kRunInWindow) == 1 ? 1 : 0;
        owner.saveChoice = GetCheckbox(DisplayChoiceDialog::kRememberChoice) == 1 ? 1 : 0;
        owner.useCurrentResolution = 0;
        // The dialog is marked as ended before the settings are tried, so a failure closes it as
        // well and is reported through dialogFinalizeFailed instead of a second attempt.
        choiceDialog.ended = true;
        DisplayControl::userSelectedQuit = 0;
        if (!owner.FinalizeSettings())
        {
            // Reported as a failure: the display selection does not pretend a
            // choice was made that cannot be entered.
            LOG_MESSAGE("Finalizing the settings was not successful.");
            LOG_MESSAGE("Probably could not obtain graphics device handle.");
            LOG_ERROR_SUMMARY("Probably could not obtain graphics device handle.");
            dialogFinalizeFailed = 1;
            return platform::kNoError;
        }
        // Reached only after FinalizeSettings succeeded, so a choice that could not be entered is
        // never passed on for saving. The call is made with the box clear too, with false as its
        // argument.
        owner.SaveDisplayInformation(owner.saveChoice != 0);
        return platform::kNoError;
    }
    case DisplayChoiceDialog::kCommandQuit:
        choiceDialog.ended = true;
        DisplayControl::userSelectedQuit = 1;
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
        // The box is read here, not toggled, so it must already hold its new state when this
        // command is sent.
        if (GetCheckbox(DisplayChoiceDialog::kRunInWindow) != 0)
        {
            SetCheckbox(DisplayChoiceDialog::kCurrentResolution, true);
            // The menu has to move first, because HandleNewDisplayResolutionSelection takes the
            // mode from the menu's value. If the current mode has index 4, the menu becomes 5 and
            // selectedMode becomes 4.
            SetResolutionMenuToCurrentResolution();
            HandleNewDisplayResolutionSelection();
            SetResolutionMenuToCurrentResolution();
        }
        else
            SetCheckbox(DisplayChoiceDialog::kCurrentResolution, false);
        // Leaving the window clears the current-resolution box before this call. If it stayed
        // ticked, SetDialogCheckboxes would disable the resolution menus and the window box
        // itself.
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

// Fits the bounds of all displays into the miniature control and stores a rectangle and centre in
// each display's record. SelectNewDisplay later compares clicks with those rectangles, so a
// changed control area or listing needs a new call.
bool DisplayDialog::ComputeDialogParameters()
{
    TRACE_FUNCTION();
    const ChoiceControl* area = choiceDialog.Find(DisplayChoiceDialog::kMiniature);
    if (area == nullptr)
    {
        LOG_FORMAT("Could not find control with ID %d.", static_cast<int>(DisplayChoiceDialog::kMiniature));
        TRACE_FAILURE();
        return false;
    }
    // The bounds are divisors below, so zero or negative sizes have to be turned away here, along
    // with an empty control area.
    if (area->right <= area->left || area->bottom <= area->top || owner.listing.displayBoundsWidth <= 0 ||
        owner.listing.displayBoundsHeight <= 0)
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
    // The 16 is a margin of 8 pixels on both sides; the 8 added to each coordinate below is its
    // left or top half.
    const int16_t availableWidth = static_cast<int16_t>(miniatureArea.right - miniatureArea.left - 16);
    const int16_t availableHeight = static_cast<int16_t>(miniatureArea.bottom - miniatureArea.top - 16);
    const double scaleX = static_cast<double>(availableWidth) / owner.listing.displayBoundsWidth;
    const double scaleY = static_cast<double>(availableHeight) / owner.listing.displayBoundsHeight;
    // The smaller scale makes the whole arrangement fit both ways without distortion. For 300 x
    // 200 available pixels and bounds of 1200 x 400, the scales are 0.25 and 0.5, so 0.25 is used.
    const double scale = scaleX < scaleY ? scaleX : scaleY;
    // Centres the arrangement in the direction that has room to spare. In the same example the
    // width is filled and offsetX is 0, while the height takes 100 of 200 pixels and offsetY is
    // 50.
    const int offsetX = static_cast<int>((availableWidth - scale * owner.listing.displayBoundsWidth) / 2);
    const int offsetY = static_cast<int>((availableHeight - scale * owner.listing.displayBoundsHeight) / 2);
    for (uint32_t i = 0; i < owner.listing.numberOfDisplays && i < kMaxDisplays; ++i)
    {
        DisplayRecord& record = owner.listing.displays[i];
        // Subtracting the bounds' origin keeps displays with negative global coordinates inside
        // the area. With the numbers above, an origin of 0 and an area starting at 0, a display
        // from 800 to 1200 across and 0 to 400 down becomes 208 to 308 across and 58 to 158 down,
        // with its centre at 258, 108.
        record.miniatureLeft = static_cast<int16_t>(
            scale * (record.globalLeft - owner.listing.displayBoundsLeft) + offsetX + miniatureArea.left + 8);
        record.miniatureRight = static_cast<int16_t>(
            scale * (record.globalRight - owner.listing.displayBoundsLeft) + offsetX + miniatureArea.left + 8);
        record.miniatureTop = static_cast<int16_t>(
            scale * (record.globalTop - owner.listing.displayBoundsTop) + miniatureArea.top + offsetY + 8);
        record.miniatureBottom = static_cast<int16_t>(
            scale * (record.globalBottom - owner.listing.displayBoundsTop) + miniatureArea.top + offsetY + 8);
        record.centreX = (record.miniatureLeft + record.miniatureRight) >> 1;
        record.centreY = (record.miniatureTop + record.miniatureBottom) >> 1;
    }
    return true;
}

// Paints at once if there is a window and clears needsDrawing either way, so changes made before
// this call do not cause another repaint in the modal loop.
void DisplayDialog::DrawScreenDisplay()
{
    TRACE_FUNCTION();
    LOG_MESSAGE("Handling a new display selection.");
    LOG_MESSAGE("Getting the dialog item menu.");
    if (dialogWindow != nullptr)
        DisplayChoicePainter::Paint(owner, choiceDialog, *dialogWindow);
    choiceDialog.needsDrawing = false;
    LOG_MESSAGE("New display selection handled.");
}

// Finds the display whose miniature contains a point in window coordinates and selects it. Returns
// false, with nothing changed, for a point in the control that lies between or around the
// displays.
bool DisplayDialog::SelectNewDisplay(int32_t x, int32_t y)
{
    TRACE_FUNCTION();
    if (x < miniatureArea.left || x >= miniatureArea.right || y < miniatureArea.top || y >= miniatureArea.bottom ||
        owner.listing.numberOfDisplays == 0)
        return false;
    for (uint32_t i = 0; i < owner.listing.numberOfDisplays && i < kMaxDisplays; ++i)
    {
        const DisplayRecord& record = owner.listing.displays[i];
        // Left and top edges belong to the rectangle, right and bottom edges do not, so a point on
        // the border shared by two neighbouring displays selects just one.
        if (x < record.miniatureLeft || x >= record.miniatureRight || y < record.miniatureTop ||
            y >= record.miniatureBottom)
            continue;
        // The old index is kept because the display is selected twice in window mode. Putting it
        // back makes the second HandleNewDisplaySelection see a change and rebuild the menus from
        // the defaultMode that SetResolutionMenuToCurrentResolution has just stored. For a click
        // on the display already selected, both calls return early.
        const uint32_t previous = owner.selectedDisplay;
        HandleNewDisplaySelection(i);
        if (GetCheckbox(DisplayChoiceDialog::kRunInWindow) != 0)
        {
            // In a window a newly clicked display starts at its current mode.
            owner.selectedDisplay = i;
            SetResolutionMenuToCurrentResolution();
            owner.selectedDisplay = previous;
            HandleNewDisplaySelection(i);
            SetResolutionMenuToCurrentResolution();
        }
        return true;
    }
    return false;
}

// Picks the text by the first rule that applies: no acceleration, then no usable colour depth,
// then a full description. The index is used unchecked, so the caller must have checked its range,
// as HandleNewDisplaySelection does.
void DisplayDialog::ComposeInformationText(uint32_t display)
{
    ChoiceControl* text = choiceDialog.Find(DisplayChoiceDialog::kInformation);
    if (text == nullptr)
        return;
    const DisplayRecord& record = owner.listing.displays[display];
    // The texts speak of the requested game size, not of the size chosen in the menu, so they need
    // no update when the menus change.
    const int w = static_cast<int>(owner.requestedGameWidth), h = static_cast<int>(owner.requestedGameHeight);
    char acceleration[256];
    std::snprintf(acceleration, sizeof acceleration,
                  record.accelerated ? "Has hardware acceleration.  %s.  Has %d MB video memory."
                                     : "Has no hardware acceleration.  %s.  Has %d MB video memory.",
                  record.rendererText, static_cast<int>(record.videoMemory));
    const size_t size = sizeof text->text;
    if (!record.accelerated)
    {
        // With a single display there is no other to suggest, so the wording differs from the one
        // for several displays.
        if (owner.listing.numberOfDisplays == 1)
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
        if (owner.listing.numberOfDisplays == 1)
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
    // The case with neither depth has returned above, so the last branch can only mean 32-bit
    // without 16-bit.
    const char* colours = record.has16Bit && record.has32Bit ? "millions and thousands of colors available"
                          : record.has16Bit                  ? "only thousands of colors available"
                                                             : "only millions of colors available";
    // Other displays are named by their index plus one: index 1 reads as "Display 2".
    if (display == owner.listing.mainDisplay)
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

// Makes a display the selected one and brings everything that depends on it up to date: mode menu,
// full-screen box, information text, game sizes and the remaining boxes. The steps run in that
// order because later ones read the selected display and mode.
void DisplayDialog::HandleNewDisplaySelection(uint32_t display)
{
    TRACE_FUNCTION();
    // A caller that needs a rebuild for the same display must change selectedDisplay first, as
    // OpenDisplayChoiceDialog and SelectNewDisplay do.
    if (display == owner.selectedDisplay)
    {
        LOG_MESSAGE("The selected display was the same as the last one.");
        return;
    }
    if (display >= owner.listing.numberOfDisplays || display >= kMaxDisplays)
        return;
    owner.selectedDisplay = display;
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
    DisplayRecord& record = owner.listing.displays[display];
    popup->itemCount = 0;
    LOG_MESSAGE("Deleted all the menu items.");
    // Menu item m always stands for mode m, and the menu's value is m + 1. Unusable and unsafe
    // modes are therefore labelled, not skipped; leaving one out would make every later item
    // select the wrong mode.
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
        // A safe mode with a refresh rate of 0 is labelled LCD. A safe, unstretched 1024 x 768
        // mode with 32 bits only reads "1024 x 768 - 32 bits - 60 Hz" at 60 Hz and "1024 x 768 -
        // 32 bits - LCD" at 0.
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
            // The label is always terminated within its buffer, so used stays below size and the
            // remaining room cannot wrap round. A long label has its suffix cut short.
            const size_t used = std::strlen(item);
            std::snprintf(item + used, size - used, " [current]");
        }
        popup->itemCount = static_cast<int32_t>(m + 1);
        LOG_FORMAT("Appended menu item %d successfully.", static_cast<int>(m + 1));
    }
    LOG_MESSAGE("Setting the dialog item menu.");
    popup->maximum = popup->itemCount;
    // Menu values count from 1 and modes from 0: a defaultMode of 3 shows as value 4 and gives a
    // selectedMode of 3.
    popup->value = record.defaultMode + 1;
    LOG_MESSAGE("Setting the popup menu default item.");
    owner.selectedMode = static_cast<uint32_t>(record.defaultMode);
    LOG_MESSAGE("Done setting the popup menu items.");
    // Here only the menu moves to the current mode. selectedMode follows when
    // HandleNewDisplayResolutionSelection reads the menu further down.
    if (GetCheckbox(DisplayChoiceDialog::kCurrentResolution) != 0)
        popup->value = static_cast<int32_t>(record.currentModeIndex) + 1;
    if (display == owner.listing.mainDisplay)
        SetControlActive(DisplayChoiceDialog::kFullScreenContext, true);
    else
    {
        SetCheckbox(DisplayChoiceDialog::kFullScreenContext, false);
        SetControlActive(DisplayChoiceDialog::kFullScreenContext, false);
    }
    LOG_MESSAGE("Setting a dialog item text string.");
    ComposeInformationText(display);
    // Passing true picks the last game size for a newly selected display. The next call builds the
    // list again with false, which keeps that position as long as the list is long enough.
    BuildAvailableGameResolutions(true);
    HandleNewDisplayResolutionSelection();
    DrawScreenDisplay();
}

// Takes the mode from the menu and then refreshes what depends on it. The game sizes must be
// rebuilt before one is read, and the boxes come last because they compare against the new mode.
bool DisplayDialog::HandleNewDisplayResolutionSelection()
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
    if (owner.selectedDisplay < owner.listing.numberOfDisplays && owner.selectedDisplay < kMaxDisplays)
    {
        // A menu value of 0 wraps to 4294967295 here, which the checks against modeCount then
        // treat as no mode.
        owner.selectedMode = static_cast<uint32_t>(popup->value - 1);
        // Keeping the choice in the display's own record brings it back when the user selects
        // another display and returns.
        owner.listing.displays[owner.selectedDisplay].defaultMode = popup->value - 1;
    }
    BuildAvailableGameResolutions(false);
    HandleNewGameResolutionSelection();
    SetDialogCheckboxes();
    return true;
}

// Lists the distinct sizes that fit inside the chosen mode, in the order of the modes. If 1024 x
// 768 is chosen from 640 x 480 at two rates, 800 x 600, 1024 x 768 and 1280 x 1024, the menu gets
// three entries.
bool DisplayDialog::BuildAvailableGameResolutions(bool selectLargest)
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
    // What is remembered is the position in the menu, not the size, so the same position can mean
    // another size once the list has changed.
    const int32_t remembered = popup->value;
    popup->itemCount = 0;
    gameResolutionCount = 0;
    // Without a valid display and mode the list stays empty and the menu's value ends at 0.
    if (owner.selectedDisplay < owner.listing.numberOfDisplays && owner.selectedDisplay < kMaxDisplays &&
        owner.selectedMode < owner.listing.displays[owner.selectedDisplay].modeCount)
    {
        const DisplayRecord& record = owner.listing.displays[owner.selectedDisplay];
        const DisplayModeRecord& chosen = record.modes[owner.selectedMode];
        for (uint32_t m = 0; m < record.modeCount; ++m)
        {
            const DisplayModeRecord& mode = record.modes[m];
            if (mode.width > chosen.width || mode.height > chosen.height)
                continue;
            bool listed = false;
            // Modes that differ only in refresh rate or depth share one game size, so repeats are
            // left out.
            for (uint32_t k = 0; k < gameResolutionCount; ++k)
                listed = listed || (gameResolutionWidths[k] == mode.width && gameResolutionHeights[k] == mode.height);
            if (listed || gameResolutionCount >= kMaxDisplayModes)
                continue;
            // The two arrays run parallel to the menu items; HandleNewGameResolutionSelection uses
            // the menu's value minus one as their index.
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
    // With three entries, a remembered 2 stays 2 and a remembered 5 becomes 3. selectLargest takes
    // the last entry, which is the largest when the modes are listed in ascending order.
    popup->value = (selectLargest || remembered > count) ? count : remembered;
    return true;
}

// Copies the size picked in the menu to the owner's chosen game size, then refreshes the boxes.
bool DisplayDialog::HandleNewGameResolutionSelection()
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
    // The index is held to the end of the list. For an empty list it becomes -1 and the previously
    // chosen size is kept.
    int32_t index = popup->value - 1;
    if (index >= static_cast<int32_t>(gameResolutionCount))
        index = static_cast<int32_t>(gameResolutionCount) - 1;
    if (index >= 0)
    {
        owner.chosenGameWidth = gameResolutionWidths[index];
        owner.chosenGameHeight = gameResolutionHeights[index];
    }
    SetDialogCheckboxes();
    return true;
}

// Moves the menu and the display's defaultMode to the mode whose ID is the current one. It leaves
// selectedMode alone, so HandleNewDisplayResolutionSelection has to follow if the selection should
// change too. If no listed mode matches, nothing changes.
void DisplayDialog::SetResolutionMenuToCurrentResolution()
{
    TRACE_FUNCTION();
    ChoiceControl* popup = choiceDialog.Find(DisplayChoiceDialog::kDisplayResolution);
    if (popup == nullptr || popup->items == nullptr || owner.selectedDisplay >= owner.listing.numberOfDisplays ||
        owner.selectedDisplay >= kMaxDisplays)
        return;
    DisplayRecord& record = owner.listing.displays[owner.selectedDisplay];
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

// Applies the rules that tie the boxes and menus to the selected mode and to window or full
// screen. It has to run after any change to these, and repeated calls are expected, since both
// resolution handlers end with it.
void DisplayDialog::SetDialogCheckboxes()
{
    TRACE_FUNCTION();
    using D = DisplayChoiceDialog;
    if (owner.selectedDisplay >= owner.listing.numberOfDisplays || owner.selectedDisplay >= kMaxDisplays)
        return;
    const DisplayRecord& record = owner.listing.displays[owner.selectedDisplay];
    // An empty mode stands in when none is selected, so the rules below need no separate case. It
    // is a named local because the reference may be bound to it until the end.
    DisplayModeRecord none{};
    const DisplayModeRecord& mode = owner.selectedMode < record.modeCount ? record.modes[owner.selectedMode] : none;
    // The box is set only for a mode that has 16-bit colour without 32-bit; with both depths it
    // starts clear.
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
        // Everything is enabled first, which undoes the disabling done in window mode, and the
        // steps below then take controls away again. Moving this loop down would lose those
        // restrictions.
        for (int32_t id : {D::kDisplayResolution, D::kThousandsOfColours, D::kScaleGraphics, D::kSquarePixels,
                           D::kFullScreenContext, D::kCurrentResolution})
            SetControlActive(id, true);
        // Scaling makes sense only if the mode is larger than the requested game in at least one
        // direction. A requested 800 x 600 turns it on in a 1024 x 768 mode and off in an 800 x
        // 600 one.
        const bool larger = owner.requestedGameWidth < mode.width || owner.requestedGameHeight < mode.height;
        SetCheckbox(D::kScaleGraphics, larger);
        SetControlActive(D::kScaleGraphics, larger);
        const bool current = GetCheckbox(D::kCurrentResolution) != 0;
        if (current)
            SetResolutionMenuValue(static_cast<int32_t>(record.currentModeIndex) + 1);
        // While the current resolution is to be kept, the menus, the colour box and the window box
        // are disabled, and clearing the current-resolution box frees them.
        for (int32_t id : {D::kDisplayResolution, D::kGameResolution, D::kThousandsOfColours, D::kRunInWindow})
            SetControlActive(id, !current);
        // The loop above enabled this box for every display, so the rule that only the main
        // display offers it has to be applied again.
        if (owner.selectedDisplay == owner.listing.mainDisplay)
            SetControlActive(D::kFullScreenContext, true);
        else
        {
            SetCheckbox(D::kFullScreenContext, false);
            SetControlActive(D::kFullScreenContext, false);
        }
    }
    else
    {
        // A window uses the display's current mode, so the controls that would alter it are
        // disabled. The game size menu and the window box are not in this list, so both keep their
        // state.
        for (int32_t id : {D::kDisplayResolution, D::kThousandsOfColours, D::kScaleGraphics, D::kSquarePixels,
                           D::kFullScreenContext, D::kCurrentResolution})
            SetControlActive(id, false);
        // In a window the colour depth is that of the display as it stands now, so the box shows
        // it instead of the selected mode's depth.
        SetCheckbox(D::kThousandsOfColours, record.currentDepth == 16);
        SetCheckbox(D::kScaleGraphics, false);
        SetCheckbox(D::kFullScreenContext, false);
        // This tick also makes HandleNewDisplaySelection put the menu on a newly selected
        // display's current mode.
        SetCheckbox(D::kCurrentResolution, true);
    }
    // Painting is left to the caller or to the modal loop, so several rule changes in a row cost
    // one repaint.
    choiceDialog.needsDrawing = true;
}

// Works on disabled controls too and does not ask for a repaint, so callers outside
// SetDialogCheckboxes must see to the drawing themselves.
bool DisplayDialog::SetCheckbox(int32_t id, bool on)
{
    ChoiceControl* control = choiceDialog.Find(id);
    if (control == nullptr)
        return false;
    control->value = on ? 1 : 0;
    return true;
}

// A control that does not exist reads as 0, the same as a clear box.
int32_t DisplayDialog::GetCheckbox(int32_t id)
{
    const ChoiceControl* control = choiceDialog.Find(id);
    return control != nullptr ? control->value : 0;
}

// Only the active flag changes. A disabled box keeps its value, and GetCheckbox still returns it.
bool DisplayDialog::SetControlActive(int32_t id, bool active)
{
    ChoiceControl* control = choiceDialog.Find(id);
    if (control == nullptr)
        return false;
    control->active = active;
    return true;
}

// Expects a value counted from 1 and does not check it against the number of items. Only the menu
// moves; selectedMode and the display's defaultMode stay as they are.
bool DisplayDialog::SetResolutionMenuValue(int32_t value)
{
    ChoiceControl* control = choiceDialog.Find(DisplayChoiceDialog::kDisplayResolution);
    if (control == nullptr)
        return false;
    control->value = value;
    return true;
}

// Entering, pausing and leaving the game display mode: the fades, the switched
// resolution, the held display and the drawing context started on it.
#include "DisplayControl.h"

#include "DisplayBackend.h"
#include "GLBuffer.h"
#include "Logger.h"

namespace {

// Every fade in this file lasts this long, so leaving the game mode with a fade out and a fade in
// asks for 1.5 seconds of fading.
constexpr double kFadeSeconds = 0.75;
constexpr MORGBColor kBlack = {0, 0, 0};

} // namespace

// Checks the choice, darkens the screen or prepares the window, then tries the context's own full
// screen and, failing that, switches the resolution, captures the display and starts a normal
// context. Each failure after the fade goes through GiveBackDisplay, so the player is not left
// with a black or switched screen.
bool GameDisplayMode::EnterGameDisplayMode()
{
    TRACE_FUNCTION();
    // The reference is kept between entries and made only once; these methods do not clear it on
    // leaving.
    if (selectedScreen == nullptr)
    {
        int32_t error = kMONoError;
        selectedScreen = NewScreenRef(&owner.selectedDisplayRect, &error);
        if (selectedScreen == nullptr)
        {
            LOG_FORMAT("Could not get the selected screen and got error %d.", static_cast<int>(error));
            TRACE_FAILURE();
            return false;
        }
    }
    // The table must be read before the first fade, because it is what FadeToGamma later returns
    // to; read from a darkened screen it would save black. Without it gammaRead is 0 and no fade
    // is started, as there would be nothing to fade back to.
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

    // The display index is checked before it is used to look up modeCount. The check comes ahead
    // of the fade and the switch, so this return has nothing to undo.
    if (owner.selectedDisplay >= owner.listing.numberOfDisplays || owner.selectedDisplay >= kMaxDisplays ||
        owner.selectedMode >= owner.listing.displays[owner.selectedDisplay].modeCount ||
        owner.drawingContext == nullptr)
    {
        LOG_MESSAGE("No display mode has been chosen to enter.");
        TRACE_FAILURE();
        return false;
    }
    DisplayModeRecord& mode = owner.listing.displays[owner.selectedDisplay].modes[owner.selectedMode];
    LOG_FORMAT("Got selected display .......... %d", static_cast<int>(owner.selectedDisplay));
    LOG_FORMAT("Got selected mode ............. %d", static_cast<int>(owner.selectedMode));
    LOG_FORMAT("Got selected resolution ID .... %d", static_cast<int>(mode.modeID));
    LOG_FORMAT("Got selected display width .... %d", static_cast<int>(mode.width));
    LOG_FORMAT("Got selected display height ... %d", static_cast<int>(mode.height));
    LOG_FORMAT("Got selected refresh rate ..... %d", static_cast<int>(mode.refreshRate));
    LOG_FORMAT("Got selected color depth ...... %d", static_cast<int>(owner.colourDepth));
    // The mode is held by reference, so the chosen depth is stored in the listing itself.
    mode.chosenDepth = owner.colourDepth;

    if (owner.runInWindow)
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
    // The result is not used: CaptureAllDisplays returns false on this platform and entering goes
    // on without it.
    if (owner.RunningOnCarbonX() && !owner.runInWindow)
        CaptureAllDisplays();

    if (owner.useFullScreen)
    {
        // When this succeeds the context has taken the screen by itself: SetNewResolution and
        // CaptureDisplay are not run, and resolutionChanged and displayCaptured are not set by
        // this entry.
        if (owner.drawingContext->Initialize(
                owner.selectedDevice, nullptr, owner.chosenGameWidth, owner.chosenGameHeight, mode.width, mode.height,
                mode.refreshRate, owner.use16BitGraphics != 0, owner.scaleGraphics != 0, owner.useSquarePixels != 0,
                true, owner.runInWindow != 0, owner.useCurrentResolution != 0))
            return true;
        // Cleared so that the rest of the program sees the full screen request as dropped; the
        // normal path below then takes over with the same mode.
        owner.useFullScreen = 0;
        LOG_MESSAGE("A fullscreen context could not be started succesfully.");
    }
    else
        LOG_MESSAGE("A full screen mode is not being requested.");

    // The resolution is switched before the display is captured, the order RestartGameDisplayMode
    // follows too. For a window needResolutionChange has to be 0, since SetNewResolution refuses a
    // switch there and entering would fail.
    if (!SetNewResolution())
    {
        LOG_MESSAGE("The new resolution could not be successfully obtained.");
        GiveBackDisplay();
        TRACE_FAILURE();
        return false;
    }
    // At this point the resolution may already be switched while displayCaptured is still 0, so
    // GiveBackDisplay skips the release, restores the resolution and fades back in.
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
    const bool coverDisplay = owner.runInWindow == 0;
    // With a 1024x768 mode and an 800x600 game area, a covered display gets a 1024x768 drawable,
    // or 0x0 when the current resolution is kept; in a window the call below passes 800x600
    // instead.
    const uint32_t drawableWidth = coverDisplay && owner.useCurrentResolution ? 0 : mode.width;
    const uint32_t drawableHeight = coverDisplay && owner.useCurrentResolution ? 0 : mode.height;
    if (!owner.drawingContext->Initialize(
            owner.selectedDevice, owner.runInWindow ? &displayWindow : nullptr, owner.chosenGameWidth,
            owner.chosenGameHeight, owner.runInWindow ? owner.chosenGameWidth : drawableWidth,
            owner.runInWindow ? owner.chosenGameHeight : drawableHeight, mode.refreshRate, owner.use16BitGraphics != 0,
            owner.scaleGraphics != 0, owner.useSquarePixels != 0, coverDisplay, owner.runInWindow != 0,
            owner.useCurrentResolution != 0))
    {
        LOG_MESSAGE("A normal context could not be started successfully.");
        GiveBackDisplay();
        TRACE_FAILURE();
        return false;
    }
    LOG_MESSAGE("The GL buffer was successfully initialized.");
    // The context made the game's window: the display window adopts it, and
    // its handler brings the window's keys and clicks to the game.
    if (owner.runInWindow)
        displayWindow.InitializeWindow(owner.drawingContext->ContextWindow());
    return true;
}

// Undoes whatever part of entering was done. Each step looks at its own flag, so it can be called
// after a failure at any stage. The gamma comes back last, which keeps the release and the
// resolution change hidden behind the black screen.
void GameDisplayMode::GiveBackDisplay()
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

// True means that entering may go on, not that a switch took place: it is also returned when no
// change is needed or the current resolution is kept. Only resolutionChanged tells whether there
// is something to restore.
bool GameDisplayMode::SetNewResolution()
{
    TRACE_FUNCTION();
    if (!owner.needResolutionChange)
    {
        LOG_MESSAGE("The resolution need not be changed.");
        return true;
    }
    if (owner.runInWindow)
    {
        LOG_MESSAGE("The user wants to run in a window, so the new resolution will not be set.");
        TRACE_FAILURE();
        return false;
    }
    if (owner.useCurrentResolution)
    {
        LOG_MESSAGE("The user wants to run in the current resolution, so a new resolution will not be set.");
        return true;
    }
    // A second switch is refused until SetOldResolution has cleared the flag.
    if (resolutionChanged)
    {
        LOG_MESSAGE("The resolution of the screen has already been changed.");
        TRACE_FAILURE();
        return false;
    }
    if (owner.selectedDisplay >= owner.listing.numberOfDisplays || owner.selectedDisplay >= kMaxDisplays ||
        owner.selectedMode >= owner.listing.displays[owner.selectedDisplay].modeCount)
    {
        LOG_MESSAGE("No display mode has been chosen to switch to.");
        TRACE_FAILURE();
        return false;
    }
    LOG_MESSAGE("About to change the resolution of the display.");
    const DisplayModeRecord& mode = owner.listing.displays[owner.selectedDisplay].modes[owner.selectedMode];
    // The library is given the mode's ID, not its place in the sorted list, together with the
    // depth chosen for the whole game.
    const int32_t error =
        SetResolutionAndColorDepth(selectedScreen, static_cast<int32_t>(mode.modeID), owner.colourDepth);
    if (error != kMONoError)
    {
        LOG_FORMAT("Got error %d trying to change screen resolution.", static_cast<int>(error));
        TRACE_FAILURE();
        return false;
    }
    // Set only after the library reported success, so a failed switch is not "restored" later.
    resolutionChanged = 1;
    LOG_MESSAGE("Finished changing the original display resolution.");
    return true;
}

// Goes back to the mode ID and depth that CollectDisplayInformation recorded as current. The
// listing must therefore not be collected again while the game's resolution is set, or the game's
// mode would be taken for the desktop's.
bool GameDisplayMode::SetOldResolution()
{
    TRACE_FUNCTION();
    if (owner.useCurrentResolution)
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
    // An index outside the array falls back to the first record instead of reading past the end.
    const DisplayRecord& record =
        owner.listing.displays[owner.selectedDisplay < kMaxDisplays ? owner.selectedDisplay : 0];
    const int32_t error = SetResolutionAndColorDepth(selectedScreen, record.currentModeID, record.currentDepth);
    if (error == kMONoError)
        LOG_MESSAGE("Set resolution and color depth back to normal successfully.");
    else
        LOG_FORMAT("Got an error setting the resolution back: %d", static_cast<int>(error));
    // Cleared even when the library reported an error: the restore is tried once, and a later
    // SetNewResolution is free to switch again.
    resolutionChanged = 0;
    LOG_MESSAGE("Finished restoring the original display resolution.");
    return true;
}

// Like SetNewResolution, returns true when there is nothing to do, so displayCaptured and not the
// result says whether the display is held. A second capture without a release is refused.
bool GameDisplayMode::CaptureDisplay()
{
    TRACE_FUNCTION();
    if (!owner.needCapture)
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
    // On first entry the context is not started yet and this is skipped. After a pause it still
    // exists, and it is given its own window again now that the desktop is held anew.
    if (owner.drawingContext != nullptr && owner.drawingContext->initialized)
        owner.drawingContext->SetNewWindow(owner.drawingContext->window);
    LOG_MESSAGE("Now trying to set the group level of the window.");
    // Window groups and their levels do not exist here.
    blankingWindowClass = 0;
    // -1 stands for "no earlier level"; ReleaseDisplay tests for it.
    previousGroupLevel = -1;
    LOG_MESSAGE("Window group levels are not available on this platform.");
    displayCaptured = 1;
    LOG_MESSAGE("Finished capturing the display.");
    return true;
}

// False means only that the display was not held. An error from the library is logged but still
// gives true, and ExitGameDisplayMode relies on this to decide about the resolution.
bool GameDisplayMode::ReleaseDisplay()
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

// Returns false on both paths and leaves allDisplaysCaptured as it is, so callers must treat this
// capture as optional.
bool GameDisplayMode::CaptureAllDisplays()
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

// Returns false whether or not the flag is set, and does not clear it; GiveBackDisplay and
// ExitGameDisplayMode ignore the result.
bool GameDisplayMode::ReleaseAllDisplays()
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

// Leaves in a fixed order: black screen, context disabled, desktop and resolution given back,
// gamma restored, context destroyed. A window needs none of the screen steps, only the window let
// go before its context is destroyed.
bool GameDisplayMode::ExitGameDisplayMode()
{
    TRACE_FUNCTION();
    if (owner.runInWindow)
    {
        // The window is the context's and goes with it; the display window
        // lets go of it and of its handler first.
        if (displayWindow.windowCreated)
        {
            // The handler is taken off while the window still exists, and only then is the window
            // let go.
            if (displayWindow.handlerRef != nullptr)
                displayWindow.DisableWindow();
            displayWindow.DisposeWindow();
        }
        if (owner.drawingContext != nullptr && owner.drawingContext->initialized)
            owner.drawingContext->DestroyContext();
        LOG_MESSAGE("The user wanted to run in a window.");
        return true;
    }
    // Skipped if FadeScreenOut has already darkened the screen, so the player does not see a
    // second fade.
    if (gammaRead && !screenFaded && selectedScreen != nullptr)
    {
        FadeToColor(selectedScreen, &kBlack, kFadeSeconds);
        screenFaded = 1;
    }
    // Only disabled here, to stop drawing before the desktop is released; the context itself is
    // destroyed at the end.
    if (owner.drawingContext != nullptr && owner.drawingContext->initialized)
        owner.drawingContext->DisableContext();
    // The resolution is restored only after a display that was really held has been released.
    // Straight after an entry through the context's own full screen, displayCaptured is 0 and
    // neither step acts.
    if (ReleaseDisplay())
        SetOldResolution();
    if (owner.RunningOnCarbonX())
        ReleaseAllDisplays();
    // Comes after the resolution change so that the picture returns with the desktop already in
    // its old mode.
    if (gammaRead && screenFaded && selectedScreen != nullptr)
    {
        FadeToGamma(selectedScreen, &savedGamma, kFadeSeconds);
        screenFaded = 0;
    }
    // The context goes with the game's full-screen window, which is the held
    // desktop given back above.
    if (owner.drawingContext != nullptr && owner.drawingContext->initialized)
        owner.drawingContext->DestroyContext();
    return true;
}

// Hands the desktop back but keeps the context, the screen reference and the saved gamma for
// RestartGameDisplayMode. Both results are ignored because each call checks its own flag and only
// logs when there is nothing to undo. No fade takes place here; FadeScreenOut and FadeScreenIn are
// separate calls.
bool GameDisplayMode::PauseGameDisplayMode()
{
    TRACE_FUNCTION();
    if (owner.drawingContext != nullptr)
        owner.drawingContext->DisableContext();
    if (owner.runInWindow)
    {
        LOG_MESSAGE("Running in a window so returning after disabling the context.");
        return true;
    }
    ReleaseDisplay();
    SetOldResolution();
    return true;
}

// The counterpart of PauseGameDisplayMode and dependent on it: the pause clears resolutionChanged
// and displayCaptured, and without that both calls below would refuse. Their results are not
// passed on, so true does not prove that the resolution was switched.
bool GameDisplayMode::RestartGameDisplayMode()
{
    TRACE_FUNCTION();
    if (owner.runInWindow)
    {
        LOG_MESSAGE("Running in a window so enabling the context only.");
        if (owner.drawingContext != nullptr)
            owner.drawingContext->EnableContext();
        return true;
    }
    SetNewResolution();
    CaptureDisplay();
    // Enabled last, once the resolution and the held desktop are in place again.
    if (owner.drawingContext != nullptr)
        owner.drawingContext->EnableContext();
    return true;
}

// screenFaded makes a repeated call do nothing, so callers need not keep track of the state
// themselves. In a window the desktop's gamma is left alone.
void GameDisplayMode::FadeScreenOut()
{
    TRACE_FUNCTION();
    if (gammaRead && !screenFaded && !owner.runInWindow && selectedScreen != nullptr)
    {
        FadeToColor(selectedScreen, &kBlack, kFadeSeconds);
        screenFaded = 1;
    }
}

// Returns to the table saved on entry, not to a neutral one, so the user's own calibration
// survives. A successful EnterGameDisplayMode outside a window does not fade back in: screenFaded
// is still 1 if the gamma could be read, and this call is what clears it.
void GameDisplayMode::FadeScreenIn()
{
    TRACE_FUNCTION();
    if (gammaRead && screenFaded && !owner.runInWindow && selectedScreen != nullptr)
    {
        FadeToGamma(selectedScreen, &savedGamma, kFadeSeconds);
        screenFaded = 0;
    }
}

// Returns false in every case and leaves directDisplayLoaded untouched, so a caller has to manage
// without these functions.
bool GameDisplayMode::LoadDirectDisplayFunctionPointers()
{
    TRACE_FUNCTION();
    // Capturing every display has no counterpart here: the game's full-screen
    // window takes its own display, and the others stay the desktop's.
    LOG_MESSAGE("The display capture function is not available.");
    TRACE_FAILURE();
    return false;
}

// No pointers are held, so clearing the flag is all there is to do, and calling it again changes
// nothing.
void GameDisplayMode::ReleaseDirectDisplayFunctionPointers()
{
    TRACE_FUNCTION();
    directDisplayLoaded = 0;
}

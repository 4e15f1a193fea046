#include "DisplayControl.h"

#include "Logger.h"
#include "MPreferences.h"

DisplayControl* DisplayControl::displayControl = nullptr;
DisplayControl displayControl;

DisplayControl::DisplayControl()
{
    displayControl = this;
}

DisplayControl::~DisplayControl()
{
    if (displayControl == this)
        displayControl = nullptr;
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
    preferences = MPreferences::preferences;
    if (preferences == nullptr)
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
    const int count = platform::PlatformGLContext::DisplayCount();
    if (count <= 0)
    {
        LOG_MESSAGE("Building the display information failed!");
        TRACE_FAILURE();
        return false;
    }
    numberOfDisplays = static_cast<uint32_t>(count > kMaxDisplays ? kMaxDisplays : count);
    initialized = 1;
    return true;
}

bool DisplayControl::HandleDisplaySelection(bool force)
{
    TRACE_FUNCTION();
    (void)force;
    if (initialized == 0 || numberOfDisplays == 0)
    {
        LOG_MESSAGE("There is no display information to choose from.");
        TRACE_FAILURE();
        return false;
    }
    LOG_MESSAGE("The display choice is not built yet; the game runs in a window on the first display.");
    selectedDisplay = 0;
    selectedMode = 0;
    DisplayRecord& display = displays[0];
    display.modeCount = 1;
    display.defaultMode = 0;
    display.width = static_cast<int32_t>(requestedGameWidth);
    display.height = static_cast<int32_t>(requestedGameHeight);
    DisplayModeRecord& mode = display.modes[0];
    mode.width = requestedGameWidth;
    mode.height = requestedGameHeight;
    mode.has32Bit = 32;
    mode.isSafe = 1;
    chosenGameWidth = requestedGameWidth;
    chosenGameHeight = requestedGameHeight;
    chosenModeWidth = mode.width;
    chosenModeHeight = mode.height;
    runInWindow = 1;
    useFullScreen = 0;
    scaleGraphics = 1;
    colourDepth = 32;
    device.index = 0;
    selectedDevice = &device;
    return true;
}

bool DisplayControl::EnterGameDisplayMode()
{
    TRACE_FUNCTION();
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
    if (!drawingContext->Initialize(selectedDevice, &displayWindow, chosenGameWidth, chosenGameHeight, chosenModeWidth,
                                    chosenModeHeight, 0, use16BitGraphics != 0, scaleGraphics != 0,
                                    useSquarePixels != 0, useFullScreen != 0, runInWindow != 0,
                                    useCurrentResolution != 0))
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
    LOG_MESSAGE("Pausing the display mode is not built yet.");
    return true;
}

bool DisplayControl::RestartGameDisplayMode()
{
    TRACE_FUNCTION();
    LOG_MESSAGE("Restarting the display mode is not built yet.");
    return true;
}

void DisplayControl::FadeScreenOut()
{
    TRACE_FUNCTION();
    LOG_MESSAGE("Gamma fades are not built yet.");
}

void DisplayControl::FadeScreenIn()
{
    TRACE_FUNCTION();
    LOG_MESSAGE("Gamma fades are not built yet.");
}

bool DisplayControl::CleanUp()
{
    TRACE_FUNCTION();
    return true;
}

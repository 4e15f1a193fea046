/*
 * Centres or adopts a platform window, keeps its state, and passes its input on. CreateWindow and
 * InitializeWindow both end in AttachWindowPort, which marks the window created and installs the
 * static WindowEventHandler. The platform calls that handler with the window itself as user data;
 * it notifies the activity listener and hands keyboard and mouse events to the MEventQueue
 * singleton. Initialize must come before either of the two, since it clears the created flag and
 * window pointer that showing, hiding and disposing depend on. The listener is file-wide, shared
 * by all MWindow objects.
 */
#include "MWindow.h"

#include "Logger.h"
#include "MEventQueue.h"
#include "PlatformText.h"

MWindow gameWindow;

// The kinds the handler is registered for. The array size is kEventTypeCount, so a new row needs
// that constant raised, while a removed row without lowering it would leave a zero-filled entry
// registered.
const platform::EventType MWindow::kWindowEventTypes[MWindow::kEventTypeCount] = {
    {platform::kEventClassWindow, platform::kEventWindowShown},
    {platform::kEventClassWindow, platform::kEventWindowClickContentRgn},
    {platform::kEventClassWindow, platform::kEventWindowClose},
    {platform::kEventClassWindow, platform::kEventWindowBoundsChanging},
    {platform::kEventClassControl, platform::kEventControlClick},
    {platform::kEventClassMouse, platform::kEventMouseMoved},
    {platform::kEventClassMouse, platform::kEventMouseDown},
    {platform::kEventClassMouse, platform::kEventMouseUp},
    {platform::kEventClassMouse, platform::kEventMouseDragged},
    {platform::kEventClassMouse, platform::kEventMouseWheelMoved},
    {platform::kEventClassKeyboard, platform::kEventRawKeyDown},
    {platform::kEventClassKeyboard, platform::kEventRawKeyRepeat},
    {platform::kEventClassKeyboard, platform::kEventRawKeyUp},
    {platform::kEventClassKeyboard, platform::kEventRawKeyModifiersChanged},
};

namespace {

MWindow::ActivityListener activityListener = nullptr;
void* activityListenerData = nullptr;

void ReportActivity()
{
    if (activityListener != nullptr)
        activityListener(activityListenerData);
}

// Saturates instead of wrapping, because MWindowRect holds 16-bit edges: 40000 is stored as 32767,
// where a plain cast would give -25536.
int16_t Clamp16(long value)
{
    if (value < -32768)
        return -32768;
    if (value > 32767)
        return 32767;
    return static_cast<int16_t>(value);
}

} // namespace

void MWindow::SetActivityListener(ActivityListener listener, void* userData)
{
    activityListener = listener;
    // Without a listener the data is dropped too, so ActivityListenerData never returns a pointer
    // left from an earlier registration.
    activityListenerData = listener != nullptr ? userData : nullptr;
}

void* MWindow::ActivityListenerData()
{
    return activityListenerData;
}

MWindow::MWindow()
    : initialized(0), windowCreated(0), windowVisible(0), windowBounds{0, 0, 0, 0}, handlerUPP(nullptr),
      handlerRef(nullptr), window(nullptr), windowPort(nullptr)
{
}

// Forgets the window without disposing of it, so a window still in use should go through
// DisposeWindow first. handlerRef is left alone, which lets the next attach still find and replace
// an installed handler.
bool MWindow::Initialize()
{
    TRACE_FUNCTION();
    initialized = 1;
    windowCreated = 0;
    windowVisible = 0;
    window = nullptr;
    windowPort = nullptr;
    return true;
}

bool MWindow::CreateWindow(const char* title, uint32_t width, uint32_t height, const MWindowRect& screenBounds)
{
    TRACE_FUNCTION();
    window = nullptr;
    windowPort = nullptr;

    const long screenWidth = static_cast<long>(screenBounds.right) - screenBounds.left;
    const long screenHeight = static_cast<long>(screenBounds.bottom) - screenBounds.top;
    // Half the spare space goes on each side. A 1280 x 720 window on a 1920 x 1080 screen at 0, 0
    // gets left 320 and top 180, hence right 1600 and bottom 900. A window wider than the screen
    // gets a left edge beyond the screen's own: 2560 on 1920 gives -320.
    const long left = screenBounds.left + (screenWidth - static_cast<long>(width)) / 2;
    const long top = screenBounds.top + (screenHeight - static_cast<long>(height)) / 2;
    windowBounds.left = Clamp16(left);
    windowBounds.top = Clamp16(top);
    windowBounds.right = Clamp16(left + static_cast<long>(width));
    windowBounds.bottom = Clamp16(top + static_cast<long>(height));

    char utf8Title[1024];
    // A null title, or one whose conversion returns 0, is replaced by a plain caption, so
    // utf8Title is filled before the window is made.
    if (title == nullptr || platform::MacRomanToUtf8(title, utf8Title, sizeof(utf8Title)) == 0)
        platform::MacRomanToUtf8("Window", utf8Title, sizeof(utf8Title));

    int32_t error = platform::kNoError;
    // The platform gets the unclamped position; only the copy in windowBounds is limited to 16
    // bits.
    window = platform::CreateDocumentWindow(utf8Title, static_cast<int>(left), static_cast<int>(top),
                                            static_cast<int>(width), static_cast<int>(height), error);
    if (error != platform::kNoError)
    {
        LOG_FORMAT("Got error %d trying to create a new window.", static_cast<int>(error));
        TRACE_FAILURE();
        return false;
    }
    if (window == nullptr)
    {
        LOG_MESSAGE("Could now create the window successfully.");
        TRACE_FAILURE();
        return false;
    }
    if (!AttachWindowPort())
    {
        TRACE_FAILURE();
        return false;
    }
    return true;
}

bool MWindow::AttachWindowPort()
{
    windowPort = platform::WindowPort(window);
    if (windowPort == nullptr)
    {
        LOG_MESSAGE("Fatal error because the display selection was quit or failed!");
        return false;
    }
    // Set only once a port is there, so CheckReady does not accept a newly made window that has
    // nothing to draw to.
    windowCreated = 1;
    // Attaching again (adopting each time the program comes to the front)
    // replaces the handler rather than stacking a second one beside it.
    if (handlerRef != nullptr)
        RemoveWindowEventHandler();
    SetWindowEventHandler();
    return true;
}

bool MWindow::InitializeWindow(platform::Window* existingWindow)
{
    TRACE_FUNCTION();
    window = existingWindow;
    windowPort = nullptr;
    int top = 0, left = 0, bottom = 0, right = 0;
    // No window (or one that has gone) has no bounds either.
    if (!platform::GetContentBounds(window, top, left, bottom, right))
    {
        LOG_MESSAGE("The window bounds could not be obtained.");
        TRACE_FAILURE();
        return false;
    }
    windowBounds.top = Clamp16(top);
    windowBounds.left = Clamp16(left);
    windowBounds.bottom = Clamp16(bottom);
    windowBounds.right = Clamp16(right);
    if (!AttachWindowPort())
    {
        TRACE_FAILURE();
        return false;
    }
    return true;
}

// Guards ShowWindow, HideWindow and DisposeWindow. The initialized test comes first so that the
// log names the earliest step left out.
bool MWindow::CheckReady()
{
    if (initialized == 0)
    {
        LOG_MESSAGE("The window object has not been initialized yet.");
        return false;
    }
    if (windowCreated == 0)
    {
        LOG_MESSAGE("The window itself has not been created yet.");
        return false;
    }
    return true;
}

bool MWindow::ShowWindow()
{
    TRACE_FUNCTION();
    if (!CheckReady() || !platform::ShowWindow(window))
    {
        TRACE_FAILURE();
        return false;
    }
    // Changed only after the platform call succeeded, as DisposeWindow reads this flag to decide
    // whether to hide first.
    windowVisible = 1;
    return true;
}

bool MWindow::HideWindow()
{
    TRACE_FUNCTION();
    if (!CheckReady() || !platform::HideWindow(window))
    {
        TRACE_FAILURE();
        return false;
    }
    windowVisible = 0;
    return true;
}

bool MWindow::DisposeWindow()
{
    TRACE_FUNCTION();
    if (!CheckReady())
    {
        TRACE_FAILURE();
        return false;
    }
    // A failed hide stops here with the window pointer and created flag intact, so disposing can
    // be tried again.
    if (windowVisible != 0 && !HideWindow())
    {
        LOG_MESSAGE("The window could not be hidden.");
        TRACE_FAILURE();
        return false;
    }
    windowVisible = 0;
    platform::DisposeWindow(window);
    window = nullptr;
    windowPort = nullptr;
    // From here CheckReady refuses to show, hide or dispose until a window is created or adopted
    // again.
    windowCreated = 0;
    return true;
}

bool MWindow::SetWindowEventHandler()
{
    TRACE_FUNCTION();
    handlerUPP = &MWindow::WindowEventHandler;
    // The last argument comes back as the handler's userData: the platform window, not this
    // MWindow, because the handler is static and queues each event with its window.
    handlerRef = platform::InstallWindowEventHandler(window, handlerUPP, kWindowEventTypes, kEventTypeCount, window);
    LOG_FORMAT("Installed %d events for window handler.", kEventTypeCount);
    return true;
}

bool MWindow::RemoveWindowEventHandler()
{
    TRACE_FUNCTION();
    const int32_t error = platform::RemoveEventHandler(handlerRef);
    if (error != platform::kNoError)
    {
        LOG_FORMAT("Got error %d trying to remove the window event handler.", static_cast<int>(error));
        TRACE_FAILURE();
        return false;
    }
    // Cleared only on success. A null handlerRef tells AttachWindowPort that there is nothing to
    // remove.
    handlerRef = nullptr;
    return true;
}

// Only detaches the handler: the window stays created and keeps its visibility, but its input no
// longer reaches the queue or the listener.
bool MWindow::DisableWindow()
{
    TRACE_FUNCTION();
    if (!RemoveWindowEventHandler())
    {
        LOG_MESSAGE("Unable to remove the window event handler successfully.");
        TRACE_FAILURE();
        return false;
    }
    return true;
}

int32_t MWindow::WindowEventHandler(void* call, const platform::InputEvent& event, void* userData)
{
    TRACE_FUNCTION();
    (void)call;
    auto* eventWindow = static_cast<platform::Window*>(userData);
    switch (event.eventClass)
    {
    case platform::kEventClassWindow:
        LOG_MESSAGE("Got a window event.");
        ReportActivity();
        return platform::kEventNotHandled;
    case platform::kEventClassCommand:
        LOG_MESSAGE("Got a command event.");
        ReportActivity();
        if (event.eventKind == platform::kEventCommandProcess)
        {
            if (event.commandID == platform::FourCharCode("hide"))
                LOG_MESSAGE("Got a hide window command.");
            else
                LOG_FORMAT("Got the strange command 0x%08X.", static_cast<unsigned>(event.commandID));
        }
        return platform::kEventNotHandled;
    case platform::kEventClassKeyboard:
        LOG_MESSAGE("Got a keyboard event.");
        ReportActivity();
        if (MEventQueue::eventQueue != nullptr)
            MEventQueue::eventQueue->AddNewEvent(event, eventWindow);
        // Unlike the other classes, keyboard events are reported as dealt with, even when no queue
        // exists to take them.
        return platform::kNoError;
    case platform::kEventClassMouse:
        LOG_MESSAGE("Got a mouse event.");
        ReportActivity();
        if (MEventQueue::eventQueue != nullptr)
            MEventQueue::eventQueue->AddNewEvent(event, eventWindow);
        else
            LOG_ASSERT("Got a NULL for the singleton!");
        // Left to the system as well, so that it still handles the click or drag.
        return platform::kEventNotHandled;
    // Control clicks are registered for but have no case, so they end up here: logged, not counted
    // as activity, and left to the system.
    default:
        LOG_FORMAT("Got a different class: %d", static_cast<int>(event.eventClass));
        return platform::kEventNotHandled;
    }
}

// The game's window and its input events.
//
// A Window is one window of the platform (SDL). Its input arrives as InputEvent
// records in the old platform's vocabulary: an event class and kind, key codes,
// character codes and modifier bits as PlatformKeyboard.h gives them, and mouse
// positions in global (display) coordinates. DispatchPendingEvents() takes every
// pending event and hands it to the handler installed on its window for that class
// and kind; an event that no window handler takes (or that it answers with
// kEventNotHandled) goes to the application handler, when one is set.
// The platform's quit event (closing the last window) and the menu bar's key
// equivalents (PlatformMenus.h) arrive at the application handler as
// process-command events ('quit' for the former). A termination signal is
// the quit application event (PlatformAppleEvents.h), and a window restored
// after it was minimised the reopen application event.
// A window gaining the keyboard focus arrives at the application handler as
// "application activated", losing it as "application deactivated" (window 0).
// While a window is modal (BeginModalWindow), events of no window (commands,
// activation) are offered to its handlers first and events of other windows
// are dropped, as an application-modal dialog wants.
// A window made elsewhere in this layer (the drawing context's) becomes a Window
// through AdoptWindow, so that handlers can be installed on it; disposing of an
// adopted Window leaves the window itself to its maker, and an adopted Window
// whose window has gone answers as for no window.
// A window uncovered whose drawing context keeps a picture
// (PlatformGLContext::CopyPictureToWindow) is drawn again from it as its
// events are dispatched; no input event comes of that.
// Without a video device, CreateDocumentWindow fails with an error code and
// DispatchPendingEvents dispatches nothing. Main thread only.
#pragma once

#include <cstdint>

namespace platform {

struct Window;
struct EventHandlerRecord;
using EventHandlerRef = EventHandlerRecord*;

constexpr uint32_t FourCharCode(const char (&code)[5])
{
    return (static_cast<uint32_t>(static_cast<uint8_t>(code[0])) << 24) |
           (static_cast<uint32_t>(static_cast<uint8_t>(code[1])) << 16) |
           (static_cast<uint32_t>(static_cast<uint8_t>(code[2])) << 8) |
           static_cast<uint32_t>(static_cast<uint8_t>(code[3]));
}

// Event classes and kinds.
constexpr uint32_t kEventClassKeyboard = FourCharCode("keyb");
constexpr uint32_t kEventClassMouse = FourCharCode("mous");
constexpr uint32_t kEventClassWindow = FourCharCode("wind");
constexpr uint32_t kEventClassControl = FourCharCode("cntl");
constexpr uint32_t kEventClassCommand = FourCharCode("cmds");
constexpr uint32_t kEventClassApplication = FourCharCode("appl");

constexpr uint32_t kEventRawKeyDown = 1;
constexpr uint32_t kEventRawKeyRepeat = 2;
constexpr uint32_t kEventRawKeyUp = 3;
constexpr uint32_t kEventRawKeyModifiersChanged = 4;
constexpr uint32_t kEventMouseDown = 1;
constexpr uint32_t kEventMouseUp = 2;
constexpr uint32_t kEventMouseMoved = 5;
constexpr uint32_t kEventMouseDragged = 6;
constexpr uint32_t kEventMouseWheelMoved = 10;
constexpr uint32_t kEventWindowShown = 24;
constexpr uint32_t kEventWindowBoundsChanging = 26;
constexpr uint32_t kEventWindowClickContentRgn = 37;
constexpr uint32_t kEventWindowClose = 72;
constexpr uint32_t kEventControlClick = 13;
constexpr uint32_t kEventCommandProcess = 1;
constexpr uint32_t kEventAppActivated = 1;
constexpr uint32_t kEventAppDeactivated = 2;

// Mouse buttons (1 primary, 2 secondary, 3 middle) and wheel axes.
constexpr uint32_t kMouseWheelAxisX = 0;
constexpr uint32_t kMouseWheelAxisY = 1;

// Handler results.
constexpr int32_t kNoError = 0;
constexpr int32_t kParameterError = -50;
constexpr int32_t kEventNotHandled = -9874;

struct InputEvent
{
    uint32_t eventClass = 0;
    uint32_t eventKind = 0;
    uint8_t character = 0;      // keyboard: Mac Roman character code
    uint32_t keyCode = 0;       // keyboard: virtual key code
    uint32_t modifiers = 0;     // modifier bits at the time of the event
    int32_t globalX = 0;        // mouse: display coordinates, y down
    int32_t globalY = 0;
    uint32_t button = 0;        // mouse down, up, drag
    int32_t wheelDelta = 0;     // wheel: lines, positive away from the user / to the right
    uint32_t wheelAxis = 0;
    uint32_t commandID = 0;     // command events
    uint32_t windowNumber = 0;  // the window the event is for; 0 for none
};

struct EventType
{
    uint32_t eventClass;
    uint32_t eventKind;
};

// `call` is reserved (always null); the result is kNoError when the handler took the event.
using EventHandler = int32_t (*)(void* call, const InputEvent& event, void* userData);

// A hidden window whose content area is width x height at (left, top) in display
// coordinates, titled with UTF-8 text. Null on failure, with `error` set.
Window* CreateDocumentWindow(const char* utf8Title, int left, int top, int width, int height, int32_t& error);
// The Window standing for the platform window `port` (what WindowPort gives for
// it), made by another part of this layer: the same Window for the same live
// window. Null for no port, or when four adopted windows are still alive.
Window* AdoptWindow(void* port);
bool ShowWindow(Window* window);
bool HideWindow(Window* window);
void DisposeWindow(Window* window);
// Content area in display coordinates; false for no window.
bool GetContentBounds(Window* window, int& top, int& left, int& bottom, int& right);
// The window's drawable, opaque; null for no window.
void* WindowPort(Window* window);
// The window's number as events name it; 0 for no window.
uint32_t WindowNumber(Window* window);
// Display coordinates to the window's content coordinates (y down from the top edge).
void GlobalToLocal(Window* window, int32_t& x, int32_t& y);

// Calls `handler` for the listed event types aimed at `window`. Null when the
// window or the handler is missing.
EventHandlerRef InstallWindowEventHandler(Window* window, EventHandler handler, const EventType* types,
                                          int typeCount, void* userData);
// kNoError, or kParameterError for a handler that is not installed.
int32_t RemoveEventHandler(EventHandlerRef handler);
void SetApplicationEventHandler(EventHandler handler, void* userData);

// Dispatches every pending platform event; returns how many became input events.
int DispatchPendingEvents();
// How many platform events DispatchPendingEvents has taken so far, of every
// kind, also those that become no input event (a window uncovered, say).
uint64_t PlatformEventsReceived();
// Blocks until a platform event is pending or `milliseconds` have passed;
// false on time-out or without a video device.
bool WaitForEvent(int milliseconds);
// Makes `window` the modal window (null ends the modal state).
void BeginModalWindow(Window* window);
void EndModalWindow();
// The modal window, or null (also once the modal window has been disposed of).
Window* ModalWindow();
// Keeps `window` above every other window of the desktop; false for no window.
bool KeepWindowInFront(Window* window);

// The keyboard map as input events have left it: bit (k & 7) of byte k >> 3 is set
// while the key with virtual key code k is down.
void GetKeys(uint8_t keyMap[16]);

} // namespace platform

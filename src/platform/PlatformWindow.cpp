#include "PlatformWindow.h"

#include "PlatformAppleEvents.h"
#include "PlatformGLContext.h"
#include "PlatformKeyboard.h"
#include "PlatformMenus.h"
#include "PlatformText.h"
#include "PlatformEventLoop.h"
#include "PlatformVideo.h"

#include <SDL.h>

#include <cstring>
#include <initializer_list>
#include <new>

struct platform::Window
{
    SDL_Window* sdlWindow = nullptr;
    uint32_t number = 0;
    // Made by someone else: looked up by its number at each use, never destroyed here.
    bool adopted = false;
};

struct platform::EventHandlerRecord
{
    bool inUse = false;
    platform::Window* window = nullptr;
    platform::EventHandler handler = nullptr;
    platform::EventType types[16] = {};
    int typeCount = 0;
    void* userData = nullptr;
};

namespace platform {

namespace {

constexpr int kMaxHandlers = 8;
// The most records one platform event can become (typed text of several characters).
constexpr int kMaxTranslated = 32;

constexpr int kMaxAdopted = 4;

EventHandlerRecord handlers[kMaxHandlers];
// The adopted windows stay where they are for the life of the process, so that
// a Window pointer kept after its window went never points at freed memory.
Window adoptedWindows[kMaxAdopted];
EventHandler applicationHandler = nullptr;
Window* modalWindow = nullptr;
void* applicationUserData = nullptr;
uint8_t keyboardMap[16] = {};
// A key press outside ASCII also arrives as typed text; that text is the same character.
uint8_t typedByLastKey = 0;

bool EnsureVideo()
{
    if (SDL_WasInit(SDL_INIT_VIDEO) != 0)
        return true;
    if (!StartVideo())
        return false;
    // The OpenGL library stays loaded while video runs: otherwise closing the last
    // window unloads it, and loading it again with the next window costs time and
    // strands the driver's own memory.
    SDL_GL_LoadLibrary(nullptr);
    return true;
}

void SetKeyDown(uint32_t keyCode, bool down)
{
    if (keyCode >= 128)
        return;
    const uint8_t bit = static_cast<uint8_t>(1u << (keyCode & 7));
    if (down)
        keyboardMap[keyCode >> 3] |= bit;
    else
        keyboardMap[keyCode >> 3] &= static_cast<uint8_t>(~bit);
}

uint32_t MacButton(uint8_t sdlButton)
{
    switch (sdlButton)
    {
    case SDL_BUTTON_LEFT: return 1;
    case SDL_BUTTON_RIGHT: return 2;
    case SDL_BUTTON_MIDDLE: return 3;
    default: return sdlButton;
    }
}

// The SDL window behind a Window; null for none, or for an adopted one that has gone.
SDL_Window* Live(Window* window)
{
    if (window == nullptr)
        return nullptr;
    if (!window->adopted)
        return window->sdlWindow;
    return window->number != 0 ? SDL_GetWindowFromID(window->number) : nullptr;
}

uint32_t MacButtonFromState(uint32_t state)
{
    if ((state & SDL_BUTTON_LMASK) != 0)
        return 1;
    if ((state & SDL_BUTTON_RMASK) != 0)
        return 2;
    if ((state & SDL_BUTTON_MMASK) != 0)
        return 3;
    if ((state & SDL_BUTTON_X1MASK) != 0)
        return 4;
    return 5;
}

// Window-relative SDL coordinates to display coordinates.
void ToGlobal(uint32_t windowNumber, int32_t x, int32_t y, InputEvent& event)
{
    int left = 0, top = 0;
    if (SDL_Window* window = SDL_GetWindowFromID(windowNumber))
        SDL_GetWindowPosition(window, &left, &top);
    event.globalX = x + left;
    event.globalY = y + top;
}

int TranslateKey(const SDL_KeyboardEvent& key, InputEvent* out)
{
    InputEvent& event = out[0];
    event.eventClass = kEventClassKeyboard;
    event.windowNumber = key.windowID;
    event.keyCode = MacKeyCodeFromScancode(key.keysym.scancode);
    event.modifiers = MacModifiersFromSdl(key.keysym.mod);
    const bool down = key.type == SDL_KEYDOWN;
    SetKeyDown(event.keyCode, down);
    typedByLastKey = 0;
    if (IsModifierScancode(key.keysym.scancode))
    {
        if (key.repeat != 0)
            return 0;
        event.eventKind = kEventRawKeyModifiersChanged;
        return 1;
    }
    event.character = MacCharacterFromKey(key.keysym.sym, key.keysym.scancode, key.keysym.mod);
    if (down)
    {
        event.eventKind = key.repeat != 0 ? kEventRawKeyRepeat : kEventRawKeyDown;
        if (event.character >= 0x80)
            typedByLastKey = event.character;
    }
    else
        event.eventKind = kEventRawKeyUp;
    return 1;
}

// Typed text outside ASCII (ASCII comes with its key presses) becomes key presses
// of no particular key.
int TranslateText(const SDL_TextInputEvent& text, InputEvent* out)
{
    int count = 0;
    const size_t length = strnlen(text.text, sizeof(text.text));
    size_t at = 0;
    const uint32_t modifiers = MacModifiersFromSdl(SDL_GetModState());
    while (at < length && count < kMaxTranslated)
    {
        uint32_t codePoint = 0;
        const size_t used = DecodeUtf8(text.text + at, length - at, codePoint);
        if (used == 0)
            break;
        at += used;
        uint8_t character = 0;
        if (codePoint < 0x80 || !UnicodeToMacRoman(codePoint, character))
            continue;
        if (character == typedByLastKey)
        {
            typedByLastKey = 0;
            continue;
        }
        InputEvent& event = out[count++];
        event.eventClass = kEventClassKeyboard;
        event.eventKind = kEventRawKeyDown;
        event.windowNumber = text.windowID;
        event.character = character;
        event.keyCode = kNoMacKeyCode;
        event.modifiers = modifiers;
    }
    return count;
}

int TranslateWindowEvent(const SDL_WindowEvent& window, InputEvent& event)
{
    event.eventClass = kEventClassWindow;
    event.windowNumber = window.windowID;
    switch (window.event)
    {
    case SDL_WINDOWEVENT_SHOWN: event.eventKind = kEventWindowShown; return 1;
    case SDL_WINDOWEVENT_CLOSE: event.eventKind = kEventWindowClose; return 1;
    case SDL_WINDOWEVENT_MOVED:
    case SDL_WINDOWEVENT_SIZE_CHANGED: event.eventKind = kEventWindowBoundsChanging; return 1;
    case SDL_WINDOWEVENT_FOCUS_GAINED:
    case SDL_WINDOWEVENT_FOCUS_LOST:
        // The program's windows taking or losing the focus is the application
        // coming to the front or going to the back.
        event = InputEvent();
        event.eventClass = kEventClassApplication;
        event.eventKind = window.event == SDL_WINDOWEVENT_FOCUS_GAINED ? kEventAppActivated : kEventAppDeactivated;
        return 1;
    default: return 0;
    }
}

// A window of the program restored after it was minimised is the reopen
// application event; un-maximising a window that was never minimised is not.
void SendReopenOnRestore(const SDL_Event& sdl)
{
    static bool minimised = false;
    if (sdl.type != SDL_WINDOWEVENT)
        return;
    if (sdl.window.event == SDL_WINDOWEVENT_MINIMIZED)
    {
        minimised = true;
        return;
    }
    const bool back = sdl.window.event == SDL_WINDOWEVENT_RESTORED || sdl.window.event == SDL_WINDOWEVENT_SHOWN ||
                      sdl.window.event == SDL_WINDOWEVENT_MAXIMIZED;
    if (!back || !minimised)
        return;
    minimised = false;
    SendAppleEvent(MakeAppleEvent(kCoreEventClass, kAEReopenApplication));
}

// A request from outside to end the program is the quit application event.
// A modal window (the display choice) answers the Quit command instead, and
// so does the program when it handles no quit event.
void SendTerminationRequest()
{
    if (modalWindow == nullptr && SendQuitApplicationEvent() != kAEEventNotHandled)
        return;
    PostQuitEvent();
}

// A key equivalent of the menu bar (Ctrl or the system key with a letter or
// punctuation) sends the item's command instead of a key press.
bool TranslateMenuKey(const SDL_KeyboardEvent& key, InputEvent& event)
{
    if (key.type != SDL_KEYDOWN || key.repeat != 0 || (key.keysym.mod & (KMOD_CTRL | KMOD_GUI)) == 0)
        return false;
    if (key.keysym.sym <= 0 || key.keysym.sym >= 0x7F)
        return false;
    uint32_t commandID = 0;
    if (!MenuCommandForKey(static_cast<char>(key.keysym.sym), commandID))
        return false;
    event.eventClass = kEventClassCommand;
    event.eventKind = kEventCommandProcess;
    event.commandID = commandID;
    event.modifiers = MacModifiersFromSdl(key.keysym.mod);
    return true;
}

int Translate(const SDL_Event& sdl, InputEvent* out)
{
    out[0] = InputEvent();
    InputEvent& event = out[0];
    switch (sdl.type)
    {
    case SDL_QUIT:
        // Closing the last window or asking the program to end: the Quit command.
        event.eventClass = kEventClassCommand;
        event.eventKind = kEventCommandProcess;
        event.commandID = FourCharCode("quit");
        return 1;
    case SDL_KEYDOWN:
    case SDL_KEYUP:
        if (TranslateMenuKey(sdl.key, event))
            return 1;
        return TranslateKey(sdl.key, out);
    case SDL_TEXTINPUT:
        return TranslateText(sdl.text, out);
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP:
        event.eventClass = kEventClassMouse;
        event.eventKind = sdl.type == SDL_MOUSEBUTTONDOWN ? kEventMouseDown : kEventMouseUp;
        event.windowNumber = sdl.button.windowID;
        event.button = MacButton(sdl.button.button);
        event.modifiers = MacModifiersFromSdl(SDL_GetModState());
        ToGlobal(sdl.button.windowID, sdl.button.x, sdl.button.y, event);
        return 1;
    case SDL_MOUSEMOTION:
        event.eventClass = kEventClassMouse;
        event.windowNumber = sdl.motion.windowID;
        event.modifiers = MacModifiersFromSdl(SDL_GetModState());
        if (sdl.motion.state != 0)
        {
            event.eventKind = kEventMouseDragged;
            event.button = MacButtonFromState(sdl.motion.state);
        }
        else
            event.eventKind = kEventMouseMoved;
        ToGlobal(sdl.motion.windowID, sdl.motion.x, sdl.motion.y, event);
        return 1;
    case SDL_MOUSEWHEEL:
    {
        const int sign = sdl.wheel.direction == SDL_MOUSEWHEEL_FLIPPED ? -1 : 1;
        int count = 0;
        for (uint32_t axis : {kMouseWheelAxisY, kMouseWheelAxisX})
        {
            const int32_t delta = (axis == kMouseWheelAxisY ? sdl.wheel.y : sdl.wheel.x) * sign;
            if (delta == 0)
                continue;
            InputEvent& wheel = out[count++];
            wheel = InputEvent();
            wheel.eventClass = kEventClassMouse;
            wheel.eventKind = kEventMouseWheelMoved;
            wheel.windowNumber = sdl.wheel.windowID;
            wheel.wheelAxis = axis;
            wheel.wheelDelta = delta;
            wheel.modifiers = MacModifiersFromSdl(SDL_GetModState());
            ToGlobal(sdl.wheel.windowID, sdl.wheel.mouseX, sdl.wheel.mouseY, wheel);
        }
        return count;
    }
    case SDL_WINDOWEVENT:
        return TranslateWindowEvent(sdl.window, event);
    default:
        return 0;
    }
}

bool Wants(const EventHandlerRecord& record, const InputEvent& event)
{
    if (!record.inUse || record.window == nullptr || record.window->number != event.windowNumber)
        return false;
    for (int i = 0; i < record.typeCount; ++i)
        if (record.types[i].eventClass == event.eventClass && record.types[i].eventKind == event.eventKind)
            return true;
    return false;
}

void Dispatch(const InputEvent& original)
{
    InputEvent event = original;
    if (modalWindow != nullptr)
    {
        if (event.windowNumber == 0)
            event.windowNumber = modalWindow->number;
        else if (event.windowNumber != modalWindow->number)
            return;
    }
    for (const EventHandlerRecord& record : handlers)
    {
        if (!Wants(record, event))
            continue;
        if (record.handler(nullptr, event, record.userData) == kNoError)
            return;
        break;
    }
    if (applicationHandler != nullptr)
        applicationHandler(nullptr, original, applicationUserData);
}

} // namespace

Window* CreateDocumentWindow(const char* utf8Title, int left, int top, int width, int height, int32_t& error)
{
    error = kNoError;
    if (!EnsureVideo())
    {
        error = -1;
        return nullptr;
    }
    SDL_Window* sdlWindow = SDL_CreateWindow(utf8Title != nullptr ? utf8Title : "", left, top, width, height,
                                             SDL_WINDOW_HIDDEN | SDL_WINDOW_OPENGL);
    if (sdlWindow == nullptr)
    {
        error = -2;
        return nullptr;
    }
    Window* window = new (std::nothrow) Window;
    if (window == nullptr)
    {
        SDL_DestroyWindow(sdlWindow);
        error = -108; // out of memory
        return nullptr;
    }
    window->sdlWindow = sdlWindow;
    window->number = SDL_GetWindowID(sdlWindow);
    return window;
}

Window* AdoptWindow(void* port)
{
    if (port == nullptr || SDL_WasInit(SDL_INIT_VIDEO) == 0)
        return nullptr;
    SDL_Window* sdlWindow = static_cast<SDL_Window*>(port);
    const uint32_t number = SDL_GetWindowID(sdlWindow);
    if (number == 0)
        return nullptr;
    Window* slot = nullptr;
    for (Window& window : adoptedWindows)
    {
        if (window.number == number)
            return &window;
        if (slot == nullptr && Live(&window) == nullptr)
            slot = &window;
    }
    if (slot == nullptr)
        return nullptr;
    // A slot whose window has gone loses the handlers still installed on it.
    for (EventHandlerRecord& record : handlers)
        if (record.inUse && record.window == slot)
            record.window = nullptr;
    slot->sdlWindow = sdlWindow;
    slot->number = number;
    slot->adopted = true;
    return slot;
}

bool ShowWindow(Window* window)
{
    SDL_Window* sdlWindow = Live(window);
    if (sdlWindow == nullptr)
        return false;
    SDL_ShowWindow(sdlWindow);
    return true;
}

bool HideWindow(Window* window)
{
    SDL_Window* sdlWindow = Live(window);
    if (sdlWindow == nullptr)
        return false;
    SDL_HideWindow(sdlWindow);
    return true;
}

void DisposeWindow(Window* window)
{
    if (window == nullptr)
        return;
    // A handler left installed on the window no longer receives anything.
    for (EventHandlerRecord& record : handlers)
        if (record.inUse && record.window == window)
            record.window = nullptr;
    if (modalWindow == window)
        modalWindow = nullptr;
    // An adopted window belongs to its maker, which destroys it.
    if (window->adopted)
        return;
    SDL_DestroyWindow(window->sdlWindow);
    delete window;
}

bool GetContentBounds(Window* window, int& top, int& left, int& bottom, int& right)
{
    SDL_Window* sdlWindow = Live(window);
    if (sdlWindow == nullptr)
        return false;
    int x = 0, y = 0, width = 0, height = 0;
    SDL_GetWindowPosition(sdlWindow, &x, &y);
    SDL_GetWindowSize(sdlWindow, &width, &height);
    top = y;
    left = x;
    bottom = y + height;
    right = x + width;
    return true;
}

void* WindowPort(Window* window)
{
    return static_cast<void*>(Live(window));
}

uint32_t WindowNumber(Window* window)
{
    return window != nullptr ? window->number : 0;
}

void GlobalToLocal(Window* window, int32_t& x, int32_t& y)
{
    SDL_Window* sdlWindow = Live(window);
    if (sdlWindow == nullptr)
        return;
    int left = 0, top = 0;
    SDL_GetWindowPosition(sdlWindow, &left, &top);
    x -= left;
    y -= top;
}

EventHandlerRef InstallWindowEventHandler(Window* window, EventHandler handler, const EventType* types,
                                          int typeCount, void* userData)
{
    if (window == nullptr || handler == nullptr || types == nullptr || typeCount <= 0)
        return nullptr;
    for (EventHandlerRecord& record : handlers)
    {
        if (record.inUse)
            continue;
        record = EventHandlerRecord();
        record.inUse = true;
        record.window = window;
        record.handler = handler;
        record.typeCount = typeCount < 16 ? typeCount : 16;
        std::memcpy(record.types, types, sizeof(EventType) * static_cast<size_t>(record.typeCount));
        record.userData = userData;
        return &record;
    }
    return nullptr;
}

int32_t RemoveEventHandler(EventHandlerRef handler)
{
    for (EventHandlerRecord& record : handlers)
    {
        if (&record == handler && record.inUse)
        {
            record = EventHandlerRecord();
            return kNoError;
        }
    }
    return kParameterError;
}

void SetApplicationEventHandler(EventHandler handler, void* userData)
{
    applicationHandler = handler;
    applicationUserData = userData;
}

namespace {

uint64_t eventsReceived = 0;

} // namespace

int DispatchPendingEvents()
{
    if (SDL_WasInit(SDL_INIT_VIDEO) == 0)
        return 0;
    // A termination signal is taken by every loop that dispatches.
    if (TakeTerminationRequest())
        SendTerminationRequest();
    int dispatched = 0;
    SDL_Event sdl;
    InputEvent translated[kMaxTranslated];
    while (SDL_PollEvent(&sdl) != 0)
    {
        ++eventsReceived;
        SendReopenOnRestore(sdl);
        // A window uncovered has lost what it showed: one that keeps a
        // picture shows it again; the others are drawn by their owners.
        if (sdl.type == SDL_WINDOWEVENT && sdl.window.event == SDL_WINDOWEVENT_EXPOSED)
            PlatformGLContext::RedrawKeptPicture(sdl.window.windowID);
        const int count = Translate(sdl, translated);
        for (int i = 0; i < count; ++i)
            Dispatch(translated[i]);
        dispatched += count;
    }
    return dispatched;
}

uint64_t PlatformEventsReceived()
{
    return eventsReceived;
}

bool WaitForEvent(int milliseconds)
{
    if (SDL_WasInit(SDL_INIT_VIDEO) == 0)
        return false;
    return SDL_WaitEventTimeout(nullptr, milliseconds) != 0;
}

void BeginModalWindow(Window* window)
{
    modalWindow = window;
}

void EndModalWindow()
{
    modalWindow = nullptr;
}

Window* ModalWindow()
{
    return modalWindow;
}

bool KeepWindowInFront(Window* window)
{
    SDL_Window* sdlWindow = Live(window);
    if (sdlWindow == nullptr)
        return false;
    SDL_SetWindowAlwaysOnTop(sdlWindow, SDL_TRUE);
    SDL_RaiseWindow(sdlWindow);
    return true;
}

void GetKeys(uint8_t keyMap[16])
{
    std::memcpy(keyMap, keyboardMap, sizeof(keyboardMap));
}

} // namespace platform

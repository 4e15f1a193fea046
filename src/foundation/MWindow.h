// One window of the game, with the event handler that feeds its keyboard and mouse
// events to the input event queue and tells the activity listener (the settings,
// which keep the time of the user's last action) that the user did something.
//
// The display control creates, shows, hides and disposes of the game's own window
// through one of these; the global `gameWindow` stands for the window the game adopts
// when it runs neither full screen nor in its own window.
#pragma once

#include "PlatformWindow.h"

#include <cstdint>

struct MWindowRect
{
    int16_t top;
    int16_t left;
    int16_t bottom;
    int16_t right;
};

class MWindow
{
public:
    static constexpr int kEventTypeCount = 14;
    static const platform::EventType kWindowEventTypes[kEventTypeCount];

    MWindow();
    ~MWindow() {}
    MWindow(const MWindow&) = delete;
    MWindow& operator=(const MWindow&) = delete;

    bool Initialize();
    // A hidden window with a width x height content area centred on `screenBounds`;
    // `title` is Mac Roman text.
    bool CreateWindow(const char* title, uint32_t width, uint32_t height, const MWindowRect& screenBounds);
    // Adopts a window made elsewhere (the drawing context's) and installs the
    // handler on it, in place of one this object installed before.
    bool InitializeWindow(platform::Window* existingWindow);
    bool ShowWindow();
    bool HideWindow();
    bool DisposeWindow();
    bool SetWindowEventHandler();
    bool RemoveWindowEventHandler();
    bool DisableWindow();

    static int32_t WindowEventHandler(void* call, const platform::InputEvent& event, void* userData);

    // Called for every keyboard and mouse event any game window receives, with
    // the user data given here; null listens to nothing. The settings install
    // themselves here, as this layer cannot reach them.
    using ActivityListener = void (*)(void* userData);
    static void SetActivityListener(ActivityListener listener, void* userData);
    // The user data of the listener installed now (null when none).
    static void* ActivityListenerData();

    int32_t initialized;
    int32_t windowCreated;
    int32_t windowVisible;
    MWindowRect windowBounds;
    platform::EventHandler handlerUPP;
    platform::EventHandlerRef handlerRef;
    platform::Window* window;
    void* windowPort;

private:
    bool CheckReady();
    // Takes the attached window's port and installs the handler in place of
    // one installed before; false when the window has no port.
    bool AttachWindowPort();
};

extern MWindow gameWindow;

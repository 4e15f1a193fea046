// The game's own first-in, first-out queue of input events.
//
// The window's event handler (and the application's, in full screen) hands it the
// platform's keyboard and mouse events; each becomes a fixed-size MEventStructure in
// the game's vocabulary (game key code, one modifier code, window-local position,
// time stamp from the video timer) and waits, at most 256 of them, until the world
// step or a screen drains the queue. Events are taken only while the queue is
// started. One instance, reached through `MEventQueue::eventQueue`; main thread only.
#pragma once

#include "PlatformWindow.h"

#include <cstdint>

class VideoTimer;

enum MEventType : uint32_t
{
    eventNone = 0,
    eventMouseDown = 1,
    eventMouseUp = 2,
    eventMouseDrag = 3,
    eventMouseMove = 4,
    eventMouseWheel = 5,
    eventKeyDown = 6,
    eventKeyUp = 7,
    eventKeyRepeat = 8,
    eventModifierKeysChanged = 9
};

struct MEventStructure
{
    uint32_t eventType;
    uint32_t mouseButton;
    int32_t mouseX;
    int32_t mouseY;
    int32_t wheelDelta;
    uint32_t wheelAxis;
    uint32_t keyCharacter;
    uint32_t keyCode;
    uint32_t modifiers;
    double eventTime;
};
static_assert(sizeof(MEventStructure) == 48, "nine 32-bit fields and a double");

class MEventQueue
{
public:
    static constexpr int32_t kMaxEvents = 256;

    static MEventQueue* eventQueue;

    MEventQueue();
    ~MEventQueue();
    MEventQueue(const MEventQueue&) = delete;
    MEventQueue& operator=(const MEventQueue&) = delete;

    // Stops the queue, takes the video timer and empties the queue; may be called again.
    bool Initialize();
    void StartEventQueue();
    void StopEventQueue();
    // Queues one keyboard or mouse event; `window` gives the local coordinates of
    // the mouse position (none: the position stays in display coordinates).
    bool AddNewEvent(const platform::InputEvent& event, platform::Window* window);
    MEventStructure GetNextEvent();
    MEventStructure PeekNextEvent() const;
    bool EventPending() const { return numberEvents != 0; }
    int32_t NumberEventsPending() const { return numberEvents; }
    bool FlushEvents();

    static uint32_t ConvertKeyModifiers(uint32_t modifierBits);
    static uint32_t ConvertKeyModifiersToCharacter(uint32_t modifierBits);
    static uint32_t ConvertKeyCharacters(uint8_t character);
    static uint32_t ConvertMouseButton(uint32_t button);
    static uint32_t ConvertMouseWheelAxis(uint32_t axis);
    // Copies the key's name into `name`, always terminated within `length` bytes
    // (a longer name is cut). False when there is no buffer or no room at all.
    static bool ConvertKeyCharacterToName(uint32_t keyCharacter, char* name, uint32_t length);

    VideoTimer* videoTimer;
    int32_t queueStarted;
    int32_t numberEvents;
    MEventStructure events[kMaxEvents];
};

extern MEventQueue eventQueue;

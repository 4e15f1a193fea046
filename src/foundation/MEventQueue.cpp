/*
 * Turns platform keyboard and mouse events into fixed-size records and keeps them in arrival order
 * until they are taken out. AddNewEvent does the translation, with the static Convert functions
 * and the tables below, and appends the record behind the ones already waiting. GetNextEvent
 * removes the oldest record, PeekNextEvent only copies it, and FlushEvents drops what is waiting.
 * Initialize leaves the queue stopped, so StartEventQueue has to follow it before events are
 * accepted. The array and numberEvents belong together: the waiting records fill the slots from 0
 * up to numberEvents - 1.
 */
#include "MEventQueue.h"

#include "Logger.h"
#include "PlatformKeyboard.h"
#include "VideoTimer.h"

#include <cstring>

MEventQueue* MEventQueue::eventQueue = nullptr;
// The pointer above is set to null before any constructor runs, so the address this object's
// constructor stores there is not overwritten. Inside the class the bare name eventQueue means
// that static pointer, not this object.
MEventQueue eventQueue;

namespace {

// Mac Roman character -> game key code, for the characters that do not stand for themselves.
struct CharacterCode
{
    uint8_t character;
    uint8_t keyCharacter;
};

// Searched from the front for a matching character. The mapping must be applied once only, because
// results are themselves characters in the table: 8 becomes 7, and a second pass would make that
// 6.
const CharacterCode kCharacterCodes[] = {
    {0, 250}, {1, 2}, {3, 3}, {4, 4}, {5, 5}, {7, 6}, {8, 7}, {9, 8}, {10, 9}, {11, 11}, {12, 13},
    {13, 14}, {16, 15}, {17, 16}, {18, 17}, {19, 18}, {20, 19}, {27, 20}, {200, 21}, {28, 22},
    {29, 23}, {30, 24}, {31, 25}, {127, 26}, {165, 27}, {202, 28},
};

struct KeyName
{
    uint32_t keyCharacter;
    const char* name;
};

// Keyed by the converted code, not by the character typed: Escape arrives as 27, is converted to
// 20 and is found here under 20. Codes without an entry that are not printable, such as 29, stay
// "Unknown".
const KeyName kKeyNames[] = {
    {0, "Unknown"}, {1, "Alpha Unlock"}, {2, "Home"}, {3, "Enter"}, {4, "End"}, {5, "Help"},
    {6, "Bell"}, {7, "Backspace"}, {8, "Tab"}, {9, "Line Feed"}, {10, "Vertical Tab"},
    {11, "Page Up"}, {12, "Form Feed"}, {13, "Page Down"}, {14, "Return"}, {15, "Function Key"},
    {16, "Command"}, {17, "Check"}, {18, "Diamond"}, {19, "Apple Logo"}, {20, "Escape"},
    {21, "Clear"}, {22, "Left Arrow"}, {23, "Right Arrow"}, {24, "Up Arrow"}, {25, "Down Arrow"},
    {26, "Delete"}, {27, "Bullet"}, {28, "Non-Breaking Space"}, {32, "Space"}, {200, "Clear"},
    {248, "Command"}, {249, "Shift"}, {250, "Alpha Lock"}, {251, "Option"}, {252, "Control"},
    {253, "Right Shift"}, {254, "Right Option"}, {255, "Right Control"},
};

// Modifier bits in the order they are tested: the first one set is the one reported.
struct ModifierCode
{
    uint32_t bit;
    uint32_t code;
    uint32_t keyCharacter;
};

const ModifierCode kModifierCodes[] = {
    {platform::kMacCmdKey, 2, 248},         {platform::kMacShiftKey, 4, 249},
    {platform::kMacAlphaLock, 8, 250},      {platform::kMacOptionKey, 16, 251},
    {platform::kMacControlKey, 32, 252},    {platform::kMacRightShiftKey, 64, 253},
    {platform::kMacRightOptionKey, 128, 254}, {platform::kMacRightControlKey, 256, 255},
};

// Several modifiers held together are reduced to one entry by table order. With Command and Shift
// both down the Command entry is returned, so the code is 2 and the key character 248. Null means
// that no known bit was set.
const ModifierCode* FirstModifier(uint32_t modifierBits)
{
    for (const ModifierCode& entry : kModifierCodes)
        if ((modifierBits & entry.bit) != 0)
            return &entry;
    return nullptr;
}

constexpr uint8_t kEscapeCharacter = 27;
constexpr uint32_t kKeypadClearKeyCode = 0x47;
// This value has an entry in kCharacterCodes, so keypad Clear goes from 27 to 200 and is queued as
// 21, while the real Escape key is queued as 20.
constexpr uint8_t kClearCharacter = 200;

} // namespace

MEventQueue::MEventQueue() : videoTimer(nullptr), queueStarted(0), numberEvents(0)
{
    std::memset(events, 0, sizeof(events));
    eventQueue = this;
}

MEventQueue::~MEventQueue()
{
    // Nobody may hand events to a queue that is gone.
    if (eventQueue == this)
        eventQueue = nullptr;
}

// Stopping comes first, so a failure leaves a queue that refuses events. In that case the records
// already waiting are not cleared.
bool MEventQueue::Initialize()
{
    TRACE_FUNCTION();
    queueStarted = 0;
    videoTimer = VideoTimer::videoTimer;
    if (videoTimer == nullptr)
    {
        LOG_MESSAGE("Could not obtain the VideoTimer singleton pointer.");
        TRACE_FAILURE();
        return false;
    }
    std::memset(events, 0, sizeof(events));
    numberEvents = 0;
    return true;
}

void MEventQueue::StartEventQueue()
{
    TRACE_FUNCTION();
    queueStarted = 1;
}

// Only new events are refused from here on; records already waiting can still be taken out.
void MEventQueue::StopEventQueue()
{
    TRACE_FUNCTION();
    queueStarted = 0;
}

// True means that the event was of a known class, not that it was stored. An unknown kind within
// the keyboard or mouse class is still queued, as eventNone.
bool MEventQueue::AddNewEvent(const platform::InputEvent& event, platform::Window* window)
{
    TRACE_FUNCTION();
    if (queueStarted == 0)
    {
        LOG_MESSAGE("The queue has not been started so this event will be ignored.");
        return false;
    }
    LOG_FORMAT("Window reference is %d", static_cast<int>(platform::WindowNumber(window)));

    MEventStructure record;
    // Each branch fills only the fields that apply to it, so the rest must start at zero; a key-up
    // record, for example, carries no modifiers.
    std::memset(&record, 0, sizeof(record));
    if (event.eventClass == platform::kEventClassKeyboard)
    {
        uint8_t character = event.character;
        switch (event.eventKind)
        {
        case platform::kEventRawKeyDown:
        case platform::kEventRawKeyRepeat:
            record.keyCode = event.keyCode;
            record.modifiers = ConvertKeyModifiers(event.modifiers);
            record.eventType = event.eventKind == platform::kEventRawKeyDown ? eventKeyDown : eventKeyRepeat;
            break;
        case platform::kEventRawKeyUp:
            record.keyCode = event.keyCode;
            record.eventType = eventKeyUp;
            break;
        case platform::kEventRawKeyModifiersChanged:
        {
            record.modifiers = ConvertKeyModifiers(event.modifiers);
            // The event's own character is replaced by one that stands for the modifier, 248 to
            // 255. Those values have no entry in kCharacterCodes and pass through the conversion
            // below unchanged.
            character = static_cast<uint8_t>(ConvertKeyModifiersToCharacter(event.modifiers));
            uint8_t keyMap[16];
            platform::GetKeys(keyMap);
            // The map holds one bit for each of 128 keys, eight to a byte: key 58 is bit 2 of byte
            // 7. The lowest-numbered key that is down is recorded, and keyCode stays 0 when none
            // is.
            for (uint32_t key = 0; key < 128; ++key)
            {
                if ((keyMap[key >> 3] & (1u << (key & 7))) != 0)
                {
                    record.keyCode = key;
                    break;
                }
            }
            record.eventType = eventModifierKeysChanged;
            break;
        }
        default:
            character = 0;
            record.eventType = eventNone;
            break;
        }
        // The keypad Clear key types the same character as Escape.
        if (character == kEscapeCharacter && record.keyCode == kKeypadClearKeyCode)
            character = kClearCharacter;
        record.keyCharacter = ConvertKeyCharacters(character);
    }
    else if (event.eventClass == platform::kEventClassMouse)
    {
        record.modifiers = ConvertKeyModifiers(event.modifiers);
        int32_t x = event.globalX;
        int32_t y = event.globalY;
        if (window != nullptr)
            platform::GlobalToLocal(window, x, y);
        record.mouseX = x;
        record.mouseY = y;
        LOG_FORMAT("Mouse x = %d", static_cast<int>(x));
        LOG_FORMAT("Mouse y = %d", static_cast<int>(y));
        switch (event.eventKind)
        {
        case platform::kEventMouseDown:
            record.mouseButton = ConvertMouseButton(event.button);
            record.eventType = eventMouseDown;
            LOG_MESSAGE("Mouse down event added.");
            break;
        case platform::kEventMouseUp:
            record.mouseButton = ConvertMouseButton(event.button);
            record.eventType = eventMouseUp;
            LOG_MESSAGE("Mouse up event added.");
            break;
        case platform::kEventMouseDragged:
            record.mouseButton = ConvertMouseButton(event.button);
            record.eventType = eventMouseDrag;
            LOG_MESSAGE("Mouse drag event added.");
            break;
        case platform::kEventMouseWheelMoved:
            record.wheelDelta = event.wheelDelta;
            record.wheelAxis = ConvertMouseWheelAxis(event.wheelAxis);
            record.eventType = eventMouseWheel;
            LOG_MESSAGE("Mouse wheel event added.");
            break;
        case platform::kEventMouseMoved:
            record.eventType = eventMouseMove;
            LOG_MESSAGE("Mouse move event added.");
            break;
        default:
            record.eventType = eventNone;
            break;
        }
    }
    else
    {
        LOG_MESSAGE("The event class was not keyboard or mouse.");
        TRACE_FAILURE();
        return false;
    }

    // The queue can be started without a successful Initialize, so the timer may be missing; the
    // time stamp is then 0.
    record.eventTime = videoTimer != nullptr ? videoTimer->clock : 0.0;
    // When 256 records wait, the new event is dropped and the older ones keep their places.
    if (numberEvents < kMaxEvents)
    {
        events[numberEvents] = record;
        ++numberEvents;
    }
    return true;
}

// An empty queue gives an all-zero record, whose type equals eventNone. Since eventNone can also
// be queued, use EventPending to tell the two cases apart.
MEventStructure MEventQueue::GetNextEvent()
{
    MEventStructure record;
    std::memset(&record, 0, sizeof(record));
    if (numberEvents <= 0)
        return record;
    record = events[0];
    // Source and destination overlap, which memmove allows and memcpy does not. With three records
    // waiting, two move down one slot and slot 2 is cleared; with one waiting, nothing is moved.
    std::memmove(&events[0], &events[1], sizeof(MEventStructure) * static_cast<size_t>(numberEvents - 1));
    std::memset(&events[numberEvents - 1], 0, sizeof(MEventStructure));
    --numberEvents;
    return record;
}

MEventStructure MEventQueue::PeekNextEvent() const
{
    MEventStructure record;
    std::memset(&record, 0, sizeof(record));
    if (numberEvents > 0)
        record = events[0];
    return record;
}

// Does not change whether the queue is started, so new events go on arriving afterwards.
bool MEventQueue::FlushEvents()
{
    TRACE_FUNCTION();
    std::memset(events, 0, sizeof(events));
    numberEvents = 0;
    return true;
}

uint32_t MEventQueue::ConvertKeyModifiers(uint32_t modifierBits)
{
    const ModifierCode* entry = FirstModifier(modifierBits);
    return entry != nullptr ? entry->code : 0;
}

uint32_t MEventQueue::ConvertKeyModifiersToCharacter(uint32_t modifierBits)
{
    const ModifierCode* entry = FirstModifier(modifierBits);
    return entry != nullptr ? entry->keyCharacter : 0;
}

// A character without an entry stands for itself: 65 stays 65.
uint32_t MEventQueue::ConvertKeyCharacters(uint8_t character)
{
    for (const CharacterCode& entry : kCharacterCodes)
        if (entry.character == character)
            return entry.keyCharacter;
    return character;
}

// Buttons 1 to 3 keep their number; any other becomes 0.
uint32_t MEventQueue::ConvertMouseButton(uint32_t button)
{
    return (button >= 1 && button <= 3) ? button : 0;
}

uint32_t MEventQueue::ConvertMouseWheelAxis(uint32_t axis)
{
    if (axis == platform::kMouseWheelAxisX)
        return 1;
    if (axis == platform::kMouseWheelAxisY)
        return 2;
    return 0;
}

// The printable range is tried first and the table second, so a table entry wins: 200 lies in the
// upper range but comes out as "Clear". A single-character name is the Mac Roman byte itself, not
// UTF-8.
bool MEventQueue::ConvertKeyCharacterToName(uint32_t keyCharacter, char* name, uint32_t length)
{
    TRACE_FUNCTION();
    if (name == nullptr || length == 0)
    {
        LOG_MESSAGE("There is no room for the key name.");
        TRACE_FAILURE();
        return false;
    }
    char single[2] = {0, 0};
    const char* text = "Unknown";
    // Printable signs, and the Mac Roman characters of the upper half, name themselves.
    if ((keyCharacter >= 33 && keyCharacter <= 126) || (keyCharacter >= 128 && keyCharacter <= 247))
    {
        single[0] = static_cast<char>(keyCharacter);
        text = single;
    }
    for (const KeyName& entry : kKeyNames)
    {
        if (entry.keyCharacter == keyCharacter)
        {
            text = entry.name;
            break;
        }
    }
    // Cut to fit, and always terminated: callers print the name as it stands.
    size_t copied = std::strlen(text);
    // The length was checked to be non-zero, so the subtraction cannot wrap. A buffer of 5 bytes
    // takes 4 characters of "Page Down" and holds "Page"; the fill below then has at least one
    // byte left for the terminator.
    if (copied > length - 1)
        copied = length - 1;
    std::memcpy(name, text, copied);
    std::memset(name + copied, 0, length - copied);
    return true;
}

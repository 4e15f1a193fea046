/*
 * Fills SDL events and queues them, builds platform input records straight from arguments, and
 * writes held keys into SDL's keyboard array. The event methods start from a zeroed event and end
 * in Push, whose result carries SDL's error text to the test. Queue and key array are separate: a
 * pushed key event does not mark its key as held, and holding a key queues nothing.
 */
#include "TestEvents.h"

#include <cstring>

namespace {

SDL_Event Blank(Uint32 type)
{
    SDL_Event event;
    // SDL_Event is a union, so all of it is cleared before the type is set; fields a caller leaves
    // alone, such as the mouse's device number, then read as zero.
    std::memset(&event, 0, sizeof(event));
    event.type = type;
    return event;
}

} // namespace

::testing::AssertionResult SDLEventSource::Push(SDL_Event event)
{
    // SDL returns 1 when the event was queued, 0 when a filter dropped it and a negative value on
    // error, so a filtered event counts as a failure too.
    if (SDL_PushEvent(&event) == 1)
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "SDL did not take event type " << event.type << ": " << SDL_GetError();
}

::testing::AssertionResult SDLEventSource::Key(Uint32 type, SDL_Scancode scancode, SDL_Keycode sym, Uint16 mod,
                                               Uint8 repeat) const
{
    SDL_Event event = Blank(type);
    event.key.windowID = windowID;
    event.key.state = type == SDL_KEYDOWN ? SDL_PRESSED : SDL_RELEASED;
    event.key.repeat = repeat;
    event.key.keysym.scancode = scancode;
    event.key.keysym.sym = sym;
    event.key.keysym.mod = mod;
    return Push(event);
}

::testing::AssertionResult SDLEventSource::Text(const char* utf8) const
{
    SDL_Event event = Blank(SDL_TEXTINPUT);
    event.text.windowID = windowID;
    // Copies at most one byte less than the field holds; the last byte stays zero from Blank and
    // ends the string.
    std::strncpy(event.text.text, utf8, sizeof(event.text.text) - 1);
    return Push(event);
}

::testing::AssertionResult SDLEventSource::Button(Uint32 type, Uint8 button, int x, int y) const
{
    SDL_Event event = Blank(type);
    event.button.windowID = windowID;
    event.button.button = button;
    event.button.state = type == SDL_MOUSEBUTTONDOWN ? SDL_PRESSED : SDL_RELEASED;
    event.button.x = x;
    event.button.y = y;
    return Push(event);
}

::testing::AssertionResult SDLEventSource::Motion(Uint32 state, int x, int y) const
{
    SDL_Event event = Blank(SDL_MOUSEMOTION);
    event.motion.windowID = windowID;
    event.motion.state = state;
    event.motion.x = x;
    event.motion.y = y;
    return Push(event);
}

::testing::AssertionResult SDLEventSource::Wheel(int x, int y, int mouseX, int mouseY) const
{
    SDL_Event event = Blank(SDL_MOUSEWHEEL);
    event.wheel.windowID = windowID;
    event.wheel.x = x;
    event.wheel.y = y;
    // Normal direction means x and y are taken as they are; a flipped wheel would have readers
    // negate them.
    event.wheel.direction = SDL_MOUSEWHEEL_NORMAL;
    event.wheel.mouseX = mouseX;
    event.wheel.mouseY = mouseY;
    return Push(event);
}

::testing::AssertionResult SDLEventSource::Focus(bool gained) const
{
    SDL_Event event = Blank(SDL_WINDOWEVENT);
    event.window.windowID = windowID;
    event.window.event = gained ? SDL_WINDOWEVENT_FOCUS_GAINED : SDL_WINDOWEVENT_FOCUS_LOST;
    return Push(event);
}

::testing::AssertionResult SDLEventSource::Quit()
{
    return Push(Blank(SDL_QUIT));
}

HeldKeys::HeldKeys(std::initializer_list<SDL_Scancode> keys)
{
    // SDL owns this array and keeps it for the whole run, so the pointer stays good for the
    // destructor and is not freed.
    state = const_cast<Uint8*>(SDL_GetKeyboardState(&size));
    // Starts with all keys up, so the keys of an earlier HeldKeys do not add to these.
    std::memset(state, 0, static_cast<size_t>(size));
    for (SDL_Scancode key : keys)
        state[key] = 1;
}

HeldKeys::~HeldKeys()
{
    std::memset(state, 0, static_cast<size_t>(size));
}

namespace InputRecord {

platform::InputEvent OfClass(uint32_t eventClass, uint32_t kind)
{
    platform::InputEvent event;
    event.eventClass = eventClass;
    event.eventKind = kind;
    return event;
}

platform::InputEvent Key(uint32_t kind, uint8_t character, uint32_t keyCode, uint32_t modifiers)
{
    platform::InputEvent event = OfClass(platform::kEventClassKeyboard, kind);
    event.character = character;
    event.keyCode = keyCode;
    event.modifiers = modifiers;
    return event;
}

platform::InputEvent Mouse(uint32_t kind, int32_t x, int32_t y, uint32_t button)
{
    platform::InputEvent event = OfClass(platform::kEventClassMouse, kind);
    // The position is stored as global coordinates, with no conversion from a window's own.
    event.globalX = x;
    event.globalY = y;
    event.button = button;
    return event;
}

platform::InputEvent Command(uint32_t commandID)
{
    platform::InputEvent event = OfClass(platform::kEventClassCommand, platform::kEventCommandProcess);
    event.commandID = commandID;
    return event;
}

platform::InputEvent Window(uint32_t kind)
{
    return OfClass(platform::kEventClassWindow, kind);
}

} // namespace InputRecord

// The input events tests feed the program, built in one place.
//
// SDLEventSource pushes SDL events into SDL's queue for one window, the way
// the window system delivers them; the platform layer turns them into its own
// records when the test dispatches pending events. The InputRecord functions
// build those platform records directly, for tests that hand them to a handler.
// HeldKeys holds keys down in SDL's keyboard state, which is what the game's
// key polling reads.
#pragma once

#include <SDL.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <initializer_list>

#include "PlatformWindow.h"

class SDLEventSource
{
public:
    // Events for the window with this SDL window ID (0: no window).
    explicit SDLEventSource(Uint32 windowID = 0) : windowID(windowID) {}

    // A key pressed (SDL_KEYDOWN) or released (SDL_KEYUP); `repeat` marks the
    // key repeat of a held key.
    ::testing::AssertionResult Key(Uint32 type, SDL_Scancode scancode, SDL_Keycode sym, Uint16 mod,
                                   Uint8 repeat = 0) const;
    // Typed text, UTF-8, cut to what one SDL event holds.
    ::testing::AssertionResult Text(const char* utf8) const;
    // A mouse button pressed (SDL_MOUSEBUTTONDOWN) or released (SDL_MOUSEBUTTONUP).
    ::testing::AssertionResult Button(Uint32 type, Uint8 button, int x, int y) const;
    // The mouse moved with the buttons of `state` held.
    ::testing::AssertionResult Motion(Uint32 state, int x, int y) const;
    // The wheel turned by (x, y) with the mouse at (mouseX, mouseY).
    ::testing::AssertionResult Wheel(int x, int y, int mouseX, int mouseY) const;
    // The window gained or lost the keyboard focus.
    ::testing::AssertionResult Focus(bool gained) const;
    // The platform's quit request (the last window closed).
    static ::testing::AssertionResult Quit();

    // Pushes an event of any other kind as it stands.
    static ::testing::AssertionResult Push(SDL_Event event);

private:
    Uint32 windowID;
};

// SDL offers no call that presses a key without a window system; the keys are
// written into the state array SDL hands out, which is what it reads back.
// Every key is up again when the object goes.
class HeldKeys
{
public:
    explicit HeldKeys(std::initializer_list<SDL_Scancode> keys);
    ~HeldKeys();
    HeldKeys(const HeldKeys&) = delete;
    HeldKeys& operator=(const HeldKeys&) = delete;

private:
    Uint8* state = nullptr;
    int size = 0;
};

namespace InputRecord {

platform::InputEvent Key(uint32_t kind, uint8_t character, uint32_t keyCode = 0, uint32_t modifiers = 0);
platform::InputEvent Mouse(uint32_t kind, int32_t x, int32_t y, uint32_t button = 0);
platform::InputEvent Command(uint32_t commandID);
platform::InputEvent Window(uint32_t kind);
// A record of `eventClass` with nothing else set.
platform::InputEvent OfClass(uint32_t eventClass, uint32_t kind = 0);

} // namespace InputRecord

// The modifier keys held down at this moment, read from the keyboard itself
// rather than from a window's key events. The display choice at launch asks
// before the game has a window: no window has had the keyboard's focus yet,
// so SDL's modifier state is still empty however the keys are held.
#pragma once

#include <cstddef>
#include <cstdint>

namespace platform {

// A modifier key as the X server knows it: its key code (0 when the
// keyboard has no such key) and the game's modifier bit (PlatformKeyboard.h).
struct HeldModifierKey
{
    uint32_t keycode;
    uint32_t modifier;
};

// The game's modifier bits of the keys held in `keymap`: 32 bytes, one bit
// per key code (key code k is bit k % 8 of byte k / 8), as the X server
// reports the keyboard.
uint32_t ModifiersInKeymap(const uint8_t (&keymap)[32], const HeldModifierKey* keys, size_t count);

// The modifier keys held now: asked of the X server (Alt and Super as
// Option and Command, Shift, Control) when one can be reached and SDL's
// video runs on its X11 driver or has not started; SDL's modifier state
// otherwise.
uint32_t HeldKeyModifiers();

} // namespace platform

// The keyboard in the game's own terms.
//
// The game knows keys by the old platform's virtual key codes (the physical key,
// whatever the layout), its one-byte character codes and its modifier bits. Stored
// control sets hold these codes, so the tables behind these functions are part of
// the file format: change them only together with the data.
// Arguments are SDL's values (SDL_Scancode, SDL_Keycode, SDL_Keymod) passed as plain
// integers, so that callers need no SDL header.
#pragma once

#include <cstdint>

namespace platform {

// Modifier bits of the old platform.
constexpr uint32_t kMacCmdKey = 0x0100;
constexpr uint32_t kMacShiftKey = 0x0200;
constexpr uint32_t kMacAlphaLock = 0x0400;
constexpr uint32_t kMacOptionKey = 0x0800;
constexpr uint32_t kMacControlKey = 0x1000;
constexpr uint32_t kMacRightShiftKey = 0x2000;
constexpr uint32_t kMacRightOptionKey = 0x4000;
constexpr uint32_t kMacRightControlKey = 0x8000;

// Key code of a key the old keyboards did not have, and of typed text that came
// from no single key. Outside the 128 keys of the keyboard map.
constexpr uint32_t kNoMacKeyCode = 0xFF;

// Virtual key code of a physical key; kNoMacKeyCode when there is none.
uint32_t MacKeyCodeFromScancode(int32_t scancode);
// Character code of a key press: control characters for the named keys (Return 13,
// arrows 28 to 31, function keys 16, ...), the typed sign for the others with the US
// shift layer, letters upper case with Shift or Caps Lock, Mac Roman for a key whose
// symbol lies outside ASCII; 0 when the key types nothing.
uint8_t MacCharacterFromKey(int32_t keycode, int32_t scancode, uint32_t sdlModifiers);
// Modifier bits from SDL's modifier state: left keys give the plain bits, right keys
// the right-hand bits, either GUI key Command.
uint32_t MacModifiersFromSdl(uint32_t sdlModifiers);
// Shift, Control, Option (Alt), Command (GUI) and Caps Lock: the keys that change
// the modifiers instead of typing.
bool IsModifierScancode(int32_t scancode);

} // namespace platform

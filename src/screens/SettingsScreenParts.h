// What the settings screens share: localized texts, the clock, the device
// screens' own way of quitting, and the highlight over a command field.
#pragma once

#include <cstddef>
#include <cstdint>

struct ModeLoop;
struct World;

// The localized text of `key` (the key itself without a strings table),
// always terminated within `size` bytes.
void LocalizedText(const char* key, char* destination, size_t size);
// The localized `format` with `value` put in for its one "%d". A localized
// text that is not such a format is not used: the key's own text is.
void FormatCount(const char* format, int32_t value, char* destination, size_t size);
// The video timer's clock.
double ScreenClock();
// The quit and fade check of the device screens: a quit request fades out
// towards QuitMode, and once the fade is done they stop the game timer and
// end the event loop themselves. True while fading.
bool DeviceScreenQuitAndFadeCheck(ModeLoop& loop, World& w);
// Fills a command field's rectangle (moved by half a unit) in the fill colour
// at alpha 0.1 and outlines it in the outline colour.
void DrawFieldHighlight(int16_t field, double fillRed, double fillGreen, double outlineRed, double outlineGreen);
// The highlight of a field that waits for its key or element (red), and of a
// command that is active now (green).
void DrawWaitingHighlight(int16_t field);
void DrawActiveHighlight(int16_t field);

// The application's event handler and the Apple event handlers.
//
// MainEventHandler receives what no window handler took: activation (a window
// of the program gaining the focus) restarts the game display mode and the game
// timer, deactivation pauses both once the program runs; process commands
// from the menu bar's key equivalents and the platform's quit event (the Quit
// command sets `programQuitting` and silences every sound), and, in full
// screen, the keyboard and mouse events, which it queues. Every user event
// is reported to the settings. Apple events do not exist on this platform:
// their handlers are kept for the same tests of required parameters and are
// never called by the system.
#pragma once

#include <cstdint>

#include "PlatformWindow.h"

constexpr int32_t kAppleEventParameterMissed = -1715;

struct ModeLoop;
struct World;

// Installs MainEventHandler with the program's mode loop as its user data:
// the loop the game timer runs again on activation, on the program's world `w`.
bool InitializeEventHandlers(ModeLoop& loop, World& w);
int32_t MainEventHandler(void* call, const platform::InputEvent& event, void* userData);
int32_t InstallAppleEventHandlers();
void InitializeAppleEvents();

// Stops every sound channel: effects, loops and the player's own loop.
void SilenceAllSound();
// Takes the sound objects out of service: the music track player stops
// counting as playing and the effect player, the loops and the interface
// sounds refuse to play from then on.
void TakeSoundOutOfService();

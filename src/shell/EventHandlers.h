// The application's event handler and the Apple event handlers.
//
// MainEventHandler receives what no window handler took: activation (a window
// of the program gaining the focus) restarts the game display mode and the game
// timer, deactivation pauses both once the program runs; process commands
// from the menu bar's key equivalents and the platform's quit event (the Quit
// command sets `programQuitting` and silences every sound), and, in full
// screen, the keyboard and mouse events, which it queues. Every user event
// is reported to the settings.
//
// The Apple event handlers take what the platform sends as its high-level
// events (PlatformAppleEvents.h): the start (open application), files named
// on the command line (open documents: counted and logged, never opened), a
// window restored after it was minimised (reopen) and a request from outside
// to end the program, such as SIGTERM (quit: `programQuitting` is set and the
// song only paused, so the running screen fades out as for the Quit command).
// Print documents is installed like the others; nothing here sends it. Each
// handler first makes sure it read every parameter the event requires.
#pragma once

#include <cstdint>

#include "PlatformAppleEvents.h"
#include "PlatformWindow.h"

constexpr int32_t kAppleEventParameterMissed = platform::kAEParameterMissed;

struct ModeLoop;
struct World;

// Installs MainEventHandler with the program's mode loop as its user data:
// the loop the game timer runs again on activation, on the program's world `w`.
bool InitializeEventHandlers(ModeLoop& loop, World& w);
int32_t MainEventHandler(void* call, const platform::InputEvent& event, void* userData);
// Installs the five Apple event handlers, in the order open application,
// reopen, open documents, print documents, quit; stops at the first failure
// and gives its error, 0 once all five are installed.
int32_t InstallAppleEventHandlers();
void InitializeAppleEvents();

// 0 when the event holds no required parameter that was not read,
// kAppleEventParameterMissed when it does.
int32_t HasGotRequiredParameters(const platform::AppleEvent& event);
int32_t HandleOpenApplicationEvent(const platform::AppleEvent& event, platform::AppleEvent& reply,
                                   intptr_t referenceConstant);
int32_t HandleReopenApplicationEvent(const platform::AppleEvent& event, platform::AppleEvent& reply,
                                     intptr_t referenceConstant);
// The direct object's error when it is no list; else 0 when its first item
// names a file, that item's error when not; kAppleEventParameterMissed when
// the event holds more than the list.
int32_t HandleOpenDocumentsEvent(const platform::AppleEvent& event, platform::AppleEvent& reply,
                                 intptr_t referenceConstant);
int32_t HandlePrintDocumentsEvent(const platform::AppleEvent& event, platform::AppleEvent& reply,
                                  intptr_t referenceConstant);
int32_t HandleQuitApplicationEvent(const platform::AppleEvent& event, platform::AppleEvent& reply,
                                   intptr_t referenceConstant);

// Stops every sound channel: effects, loops and the player's own loop.
void SilenceAllSound();
// Takes the sound objects out of service: the music track player stops
// counting as playing and the effect player, the loops and the interface
// sounds refuse to play from then on.
void TakeSoundOutOfService();

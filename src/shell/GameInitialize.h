// Start-up: the two initialisation phases around the display set-up and the
// initialisers of every singleton and subsystem.
//
// PrimaryInitialization runs before any display is chosen (event handlers,
// menus, every singleton through InitializeGlobals, the stored preferences,
// scores, saved games and input). SecondaryInitialization runs once the game
// display mode is entered, because it needs the drawing context (sounds,
// splash screen, music, sprite graphics, fonts, dialogs, overlay objects,
// scenario discovery). main (main.cpp) calls them in its fixed order.
#pragma once

#include <string>

#include "DamageRules.h"

#include <array>
#include <cstdint>

struct GameSettingsAccess;
struct ModeLoop;
struct World;

// Start-up texts of the fatal error window.
// The dialogs start-up reads from "Dialogs.orvx", in this order: every
// screen's and both overlays'. One that is missing fails start-up.
inline constexpr std::array<uint32_t, 28> kPreloadedDialogs = {
    8000,  10000, 11000, 12000, 13000, 14000, 15001, 16001, 17000, 18000, 19000, 20000, 21000, 22000,
    22001, 23000, 24000, 25000, 25001, 26000, 27000, 28000, 29000, 30000, 31000, 32000, 32001, 32002};

extern const char* const kDisplayInformationErrorText;
extern const char* const kGameDisplaySetupErrorText;
extern const char* const kProgramResourcesErrorText;
// The player's words for a start-up that could not set the program's
// resources up: which data file is damaged when one was found so, else the
// general text above.
extern const char* const kDamagedDataFileErrorKey;
std::string ProgramResourcesFailureText();
extern const char* const kEventHandlersErrorText;
extern const char* const kMenusErrorText;
extern const char* const kGlobalsErrorText;

// Both hand the program's world `w` to what they set up; the primary one
// hands the event handlers the program's mode loop too.
bool PrimaryInitialization(ModeLoop& loop, World& w);
bool SecondaryInitialization(World& w);
// Display parameters from the chosen game area and mode; always true.
bool InitializeDisplayParameters(World& w);
bool InitializeGlobals(ModeLoop& loop, World& w);
// Sets the pools and objects of `w` up on its read-only table (`w.tables`,
// which must be there) and makes ready those the start-up makes ready, as
// InitializeGlobals does for the program's world once the record managers
// are made ready. Another world of the program (a test's, a tool's) is wired
// the same way.
void WireWorld(World& w);
// One more of a counted event of the damage rules in the current pilot's
// statistics counters and in the totals over all pilots (the counter hook
// InitializeGlobals gives the damage rules).
void CountPilotEvent(CombatEvent event);
// One more maneuver of the player's aircraft (a PlayerAircraft::ManeuverCount:
// full roll, knife-edge pass, full loop, half loop, aerobrake, strafe) in the
// current pilot's statistics counters 18 to 23 and their totals (the hook
// InitializeGlobals gives the player's aircraft).
void CountPilotManeuver(uint32_t maneuver);
// What the saved games and the score tables read and write of the settings and
// the pilots, with the running game's counts of the world handed in.
const GameSettingsAccess& PersistenceSettingsAccess(World& w);

bool InitializeAudioEffects();
bool InitializeSplashScreen();
bool InitializeMusic();
bool InitializeGraphics();
bool InitializeTextRenderer();
bool InitializeDialogs();
bool InitializeFaderList(World& w);
bool InitializeFloaterList(World& w);
bool InitializeFlyingTextList(World& w);
bool InitializeBackgroundDisplay(World& w);
bool InitializeItemIndicator(World& w);
bool InitializeWarpNexus(World& w);
bool InitializeHudItems(World& w);
bool InitializeBillboard(World& w);
// Placeholders: they do nothing and nothing calls them.
bool InitializeAudioWelcome();
bool InitializeAudioResources();

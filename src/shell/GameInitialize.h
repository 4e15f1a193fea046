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

#include <cstdint>

// Start-up texts of the fatal error window.
extern const char* const kDisplayInformationErrorText;
extern const char* const kGameDisplaySetupErrorText;
extern const char* const kProgramResourcesErrorText;
extern const char* const kEventHandlersErrorText;
extern const char* const kMenusErrorText;
extern const char* const kGlobalsErrorText;

bool PrimaryInitialization();
bool SecondaryInitialization();
// Display parameters from the chosen game area and mode; always true.
bool InitializeDisplayParameters();
bool InitializeGlobals();

bool InitializeAudioEffects();
bool InitializeSplashScreen();
bool InitializeMusic();
bool InitializeGraphics();
bool InitializeTextRenderer();
bool InitializeDialogs();
bool InitializeFaderList();
bool InitializeFloaterList();
bool InitializeFlyingTextList();
bool InitializeBackgroundDisplay();
bool InitializeItemIndicator();
bool InitializeWarpNexus();
bool InitializeHudItems();
bool InitializeBillboard();
// Placeholders: they do nothing and nothing calls them.
bool InitializeAudioWelcome();
bool InitializeAudioResources();

// The program's globals: the two program-state flags, the display parameters
// that the drawing, dialog and game code read, and the scenario state.
//
// InitializeGlobals gives the display parameters the defaults of an 800 x 600
// game (SetDisplayParameterDefaults); InitializeDisplayParameters overwrites
// them from the chosen game area once the display is chosen. Main thread only.
#pragma once

#include <cstdint>

#include "MString.h"


// Maker's reverse-domain identifier of the files in the Preferences folder.
#define ORVEX_FILE_IDENTIFIER "org.orvex.saltra"
constexpr char kPreferencesFileName[] = ORVEX_FILE_IDENTIFIER ".prefs";
constexpr char kSavedGamesFileName[] = ORVEX_FILE_IDENTIFIER ".games";
constexpr char kHighScoresFileName[] = ORVEX_FILE_IDENTIFIER ".scores";
constexpr char kDataFolderName[] = "Orvex Saltra Data";

// 1 once start-up is complete and the event loop is about to run; never cleared.
extern int32_t programInitialized;
// 1 once the user asked to quit; the screens then fade out and end the loop.
extern int32_t programQuitting;

extern uint32_t screenWidth, screenHeight;
extern uint32_t panelWidth, panelHeight;
extern uint32_t displayAreaWidth, displayAreaHeight;
extern uint32_t gameAreaWidth, gameAreaHeight;
extern double shipX, shipY;
extern double dialogWidth, dialogHeight;
extern double dialogXOffset, dialogYOffset;

extern int32_t scenarioLoaded;
extern int32_t scenarioAvailable;
extern int32_t scenarioIndex;
extern int32_t scenarioDefaultIndex;
extern MString scenarioName;
extern int32_t numberScenarios;
extern int32_t numberAvailableScenarios;

// The 800 x 600 defaults of the display parameters.
void SetDisplayParameterDefaults();

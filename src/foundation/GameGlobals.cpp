/*
 * Holds the program's shared state with its starting values, and puts the display parameters alone
 * back to theirs on request.
 */
#include "GameGlobals.h"

#include "Logger.h"

int32_t programInitialized = 0;
int32_t programQuitting = 0;

uint32_t screenWidth = 800, screenHeight = 600;
uint32_t panelWidth = 192, panelHeight = 600;
uint32_t displayAreaWidth = 800, displayAreaHeight = 600;
// 608 is the screen's 800 less the panel's 192.
uint32_t gameAreaWidth = 608, gameAreaHeight = 600;
// The middle of the 800 x 600 display area, not of the narrower game area (608 / 2 = 304).
double shipX = 400.0, shipY = 300.0;
double dialogWidth = 800.0, dialogHeight = 600.0;
double dialogXOffset = 0.0, dialogYOffset = 0.0;

int32_t scenarioLoaded = 0;
int32_t scenarioAvailable = 0;
int32_t scenarioIndex = -1;
int32_t scenarioDefaultIndex = -1;
MString scenarioName;
int32_t numberScenarios = 0;
int32_t numberAvailableScenarios = 0;


void SetDisplayParameterDefaults()
{
    TRACE_FUNCTION();
    // These values repeat the initializers above; change a default in both places.
    screenWidth = 800;
    screenHeight = 600;
    panelWidth = 192;
    panelHeight = 600;
    displayAreaWidth = 800;
    displayAreaHeight = 600;
    gameAreaWidth = 608;
    gameAreaHeight = 600;
    shipX = 400.0;
    shipY = 300.0;
    dialogWidth = 800.0;
    dialogHeight = 600.0;
    dialogXOffset = 0.0;
    dialogYOffset = 0.0;
}

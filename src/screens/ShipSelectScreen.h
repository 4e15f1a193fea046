// The hangar (ShipSelectScreenMode, dialog 14000): the player's owned,
// flyable aircraft side by side in a row that scrolls sideways over the
// aircraft area (control 3), the controlled aircraft a second time in a
// large, slowly turning view (centred on control 9) with its weapon levels
// and flight values, and a line counting the player's aircraft.
//
// Before it shows anything the screen looks after the fleet: it buys a first
// aircraft when the player owns none that can fly, refuels the controlled
// aircraft by half a tank between levels, brings up a reserve when the
// controlled one was lost, and swaps in the aircraft in the best condition
// when the controlled one is lost, sold, not owned, or down to three quarters
// of its shield or fuel. The fly button (0), Return or a double click on the
// row sends the controlled aircraft off; it flies out of the screen and the
// game mode takes over.
//
// The screen runs in two settings, told by `shipSelectIsBeforeGame` (set by
// whoever asks for the mode): before a game it lies over the menu background
// and leaves through the transition; between levels the frozen world is
// drawn behind a black veil that fades in and out, and a lost aircraft's
// replacement is carried to the carrier's takeoff point.
#pragma once

#include <cstdint>

struct World;
struct ModeLoop;

class PlayerAircraft;

// One aircraft of the row.
struct ShipSelectAircraftInfo
{
    int32_t used = 0;
    int32_t destroyed = 0;
    int32_t owned = 0;
    int32_t sold = 0;
    int32_t slotIndex = 0;
    PlayerAircraft* aircraft = nullptr; // the pool's
    uint32_t resourceID = 0;
    // Fuel or shield at half its capacity or less / at three quarters or less.
    int32_t conditionCritical = 0;
    int32_t conditionLow = 0;
};

constexpr int32_t kShipSelectRowLength = 32;
constexpr int32_t kShipSelectSlotCentres = 50;

// The screen's state between frames, shared by its frame and its drawing
// (and read by the tests). Times are the video timer's clock in seconds,
// positions the game area's units with y growing upward.
struct ShipSelectScreenState
{
    ShipSelectAircraftInfo aircraftInfo1[kShipSelectRowLength];
    int32_t numberAircraft1 = 0;

    // 0 choosing, 1 departure set-up, 2 one-frame wait, 3 departure flight, 4 leaving.
    int32_t screenAfterMode = 0;
    // Transparency of what the screen draws itself (0 opaque, 1 invisible)
    // and opacity of the black veil over the world (0 to 0.75).
    double shipTranslucency = 0.0;
    double fadeTranslucency = 0.0;
    int32_t darkeningScreen = 0, lighteningScreen = 0;
    double darkenStartTime = 0.0, lightenStartTime = 0.0;
    double fadeTime = 1.0;

    // The replacement's move to the carrier's takeoff point.
    int32_t shipMoving = 0;
    double shipMovementTotalTime = 5.0;
    double shipMovementStartTime = 0.0, shipMovementEndTime = 0.0;
    double currentPlayerShipX = 0.0, currentPlayerShipY = 0.0;
    double desiredPlayerShipX = 0.0, desiredPlayerShipY = 0.0;
    double shipMovementDeltaX = 0.0, shipMovementDeltaY = 0.0;

    // The row: slot centres before scrolling, the scroll offset and its range.
    double slotCenterX1[kShipSelectSlotCentres] = {};
    double slotCenterY1[kShipSelectSlotCentres] = {};
    double slotDisplayOffset1 = 0.0;
    double slotDisplayMinOffset1 = 0.0, slotDisplayMaxOffset1 = 0.0;
    int32_t firstOffsetSetting = 1;

    // The large view.
    double largeSlotX = 0.0, largeSlotY = 0.0;
    double largeAngle = 0.0;
    double largeYawRate = 3.14159265358979323846 / 4.0; // radians per second

    int32_t selectedAircraftIndex = -1;
    int32_t lastIndexClicked = -1;
    double lastClickTime = 0.0;
    int32_t currentIndexKeyboard = -1;
    int32_t keyboardSelection = 0;
    double isInTroublePhase = 0.0;

    char infoString[256] = {};
    int32_t totalNumberAircraft = 0, numberActiveShips = 0, numberDestroyedShips = 0;

    double minSlotWidth = 0.0, minSlotHeight = 0.0;
    double shipBoxXSize = 0.0, shipBoxYSize = 0.0, shipBoxXPadding = 0.0, shipBoxYPadding = 0.0;
    double shipAreaWidth = 0.0, shipAreaCenterX = 0.0, shipAreaCenterY = 0.0;

    // The departure flight.
    double aircraftX = 0.0, aircraftY = 0.0, aircraftVX = 0.0, aircraftVY = 0.0;
    double aircraftBearing = 0.0, aircraftYawRate = 0.0;
    double afterburnerMultiplier = 1.0;

    int16_t lastMouseX = 0, lastMouseY = 0;

    // The localized labels the drawing uses.
    char speedText[256] = {}, turnRateText[256] = {}, fuelText[256] = {}, shieldsText[256] = {},
         noneText[256] = {}, gunsText[256] = {}, missilesText[256] = {}, bombsText[256] = {},
         shieldsLowText[256] = {}, shieldsDamagedText[256] = {}, fuelLowText[256] = {};
};

extern ShipSelectScreenState shipSelectState;

void ShipSelectScreenStart(ModeLoop& loop, World& w);
void ShipSelectScreen(ModeLoop& loop, World& w);
// Rebuilds the row, its geometry and the information line; may change the
// controlled aircraft.
void ShipSelectScreenSetPlanes(World& w);
void ShipSelectScreenSetButtons();
void ShipSelectScreenEnd();

// The drawing (ShipSelectScreenDrawing.cpp).
// The black veil over the game area and, between levels, the menu background over it.
void ShipSelectScreenDrawVeil(ModeLoop& loop);
// Row entry i, with the large view and the highlight strip for the controlled aircraft.
void ShipSelectScreenDrawEntry(int32_t index);
void ShipSelectScreenDrawInformation();
// The glowing strip from the controlled aircraft's slot to the large view.
void ShipSelectScreenDrawHighlightLine(double x1, double y1, double x2, double y2);

// One point of the highlight strip at u (0 at the first end, 1 at the
// other): its centre, the sideways unit vector, the half width and the grey
// level with the screen's transparency t.
struct HighlightStripPoint
{
    double centerX, centerY;
    double normalX, normalY;
    double halfWidth;
    double grey;
};
HighlightStripPoint ShipSelectHighlightStripPoint(double x1, double y1, double x2, double y2, double u, double t);

// The fuel and shield fractions of an aircraft (0 for a capacity of 0).
double ShipSelectFuelFraction(const PlayerAircraft& aircraft);
double ShipSelectShieldFraction(const PlayerAircraft& aircraft);

// The display choice: on which display, in which mode and with which game
// area the game runs. Other subsystems reach the one object through
// `DisplayControl::displayControl` and only read its fields.
//
// Not built yet: this holds the fields the drawing code reads (the chosen
// game area, the chosen display mode's size and the display's device) and
// nothing of the display discovery, the choice dialog or the mode switching.
// The object that runs the game sets them; until then they are 0.
#pragma once

#include <cstdint>

#include "GLBuffer.h"

class DisplayControl
{
public:
    static DisplayControl* displayControl;

    DisplayControl();
    ~DisplayControl();
    DisplayControl(const DisplayControl&) = delete;
    DisplayControl& operator=(const DisplayControl&) = delete;

    // Width and height in pixels of the display mode chosen for the game.
    uint32_t ChosenModeWidth() const { return chosenModeWidth; }
    uint32_t ChosenModeHeight() const { return chosenModeHeight; }

    int32_t initialized = 0;
    uint32_t chosenGameWidth = 0, chosenGameHeight = 0;
    uint32_t chosenModeWidth = 0, chosenModeHeight = 0;
    GraphicsDevice selectedDevice = nullptr;
};

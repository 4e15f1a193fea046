// What the display control holds while the game display mode is entered
// (DisplayControlMode.cpp): the chosen screen and its gamma table, whether the
// screen is faded, the resolution switched and the display held, and the
// window the drawing context draws into.
#pragma once

#include <cstdint>

#include "MWindow.h"
#include "Modeloom.h"

struct GameDisplayModeState
{
    uint32_t resolutionChanged = 0;
    uint32_t displayCaptured = 0;
    MOWindow drawingWindow = nullptr;
    // The game's window when it runs in a window.
    MWindow displayWindow;
    uint32_t directDisplayLoaded = 0;
    uint32_t allDisplaysCaptured = 0;
    uint32_t gammaRead = 0;
    uint32_t screenFaded = 0;
    MODisplay* selectedScreen = nullptr;
    MOGammaTable savedGamma = {};
    int32_t blankingWindowClass = 0;
    int32_t previousGroupLevel = -1;
};

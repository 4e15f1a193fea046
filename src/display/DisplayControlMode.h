// The game display mode: entering, pausing and leaving it, with the fades,
// the switched resolution, the held display and the drawing context started
// on it. It holds the chosen screen and its gamma table, whether the screen is
// faded, the resolution switched and the display held, and the window the
// drawing context draws into; it reads the choice and the listing through the
// display control it belongs to.
#pragma once

#include <cstdint>

#include "MWindow.h"
#include "Modeloom.h"

class DisplayControl;

class GameDisplayMode
{
public:
    explicit GameDisplayMode(DisplayControl& owner) : owner(owner) {}
    GameDisplayMode(const GameDisplayMode&) = delete;
    GameDisplayMode& operator=(const GameDisplayMode&) = delete;

    bool EnterGameDisplayMode();
    bool ExitGameDisplayMode();
    bool PauseGameDisplayMode();
    bool RestartGameDisplayMode();
    void FadeScreenOut();
    void FadeScreenIn();
    bool SetNewResolution();
    bool SetOldResolution();
    bool CaptureDisplay();
    bool ReleaseDisplay();
    bool CaptureAllDisplays();
    bool ReleaseAllDisplays();
    bool LoadDirectDisplayFunctionPointers();
    void ReleaseDirectDisplayFunctionPointers();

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

private:
    // What a failed entry into the game display mode had taken: the held
    // desktop, the switched mode, all displays and the fade to black.
    void GiveBackDisplay();

    DisplayControl& owner;
};

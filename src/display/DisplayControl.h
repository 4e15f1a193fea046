// The display choice: on which display, in which mode and with which game
// area the game runs, and entering and leaving that display mode.
//
// Not built yet: this placeholder answers start-up and shutdown with the
// least that lets the game run. It finds the displays through the drawing
// layer, chooses the requested game area in a window on the first display
// (there is no display-mode switching, no saved choice and no choice dialog
// yet) and starts the drawing context in it. Other subsystems read the chosen
// game area, the run-in-window flag, the selected device and the chosen
// mode's size, and never write them (tests set the size directly).
#pragma once

#include <cstdint>

#include "GLBuffer.h"
#include "MWindow.h"
#include "PlatformGLContext.h"

class MPreferences;

struct DisplayModeRecord
{
    uint32_t modeID = 0;
    uint32_t width = 0;
    uint32_t height = 0;
    uint32_t refreshRate = 0;
    uint32_t chosenDepth = 0;
    uint32_t has16Bit = 0;
    uint32_t has32Bit = 0;
    uint32_t isSafe = 0;
    uint32_t isStretched = 0;
};

struct DisplayRecord
{
    static constexpr int kMaxModes = 256;
    uint32_t currentModeIndex = 0;
    int32_t width = 0;
    int32_t height = 0;
    uint32_t modeCount = 0;
    int32_t defaultMode = -1;
    DisplayModeRecord modes[kMaxModes];
};

class DisplayControl
{
public:
    static constexpr int kMaxDisplays = 16;
    static constexpr uint32_t kMinimumGameWidth = 800;
    static constexpr uint32_t kMinimumGameHeight = 600;

    static DisplayControl* displayControl;

    DisplayControl();
    ~DisplayControl();
    DisplayControl(const DisplayControl&) = delete;
    DisplayControl& operator=(const DisplayControl&) = delete;

    bool Initialize(uint32_t width, uint32_t height);
    bool HandleDisplaySelection(bool force);
    bool EnterGameDisplayMode();
    bool ExitGameDisplayMode();
    bool PauseGameDisplayMode();
    bool RestartGameDisplayMode();
    void FadeScreenOut();
    void FadeScreenIn();
    bool CleanUp();

    // The chosen mode's size; 0 before a choice is made.
    uint32_t ChosenModeWidth() const { return chosenModeWidth; }
    uint32_t ChosenModeHeight() const { return chosenModeHeight; }

    int32_t initialized = 0;
    GLBuffer* drawingContext = nullptr;
    MPreferences* preferences = nullptr;
    uint32_t requestedGameWidth = 0, requestedGameHeight = 0;
    uint32_t numberOfDisplays = 0;
    uint32_t selectedDisplay = 0;
    uint32_t selectedMode = 0;
    DisplayRecord displays[kMaxDisplays];
    uint32_t chosenGameWidth = 0, chosenGameHeight = 0;
    uint32_t chosenModeWidth = 0, chosenModeHeight = 0;
    uint32_t use16BitGraphics = 0, scaleGraphics = 0, useSquarePixels = 0, useFullScreen = 0;
    uint32_t runInWindow = 0, saveChoice = 0, useCurrentResolution = 0;
    uint32_t colourDepth = 32;
    GraphicsDevice selectedDevice = nullptr;
    MWindow displayWindow;
    uint32_t savedChoiceUsed = 0;

private:
    platform::PlatformDisplay device;
};

extern DisplayControl displayControl;

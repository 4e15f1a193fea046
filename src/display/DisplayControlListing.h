// The display control's listing of the connected displays: one record per
// display with its current setting, its sorted usable modes (those at least
// the requested game area), its default mode and its renderer facts, the
// bounds of them all, and the unsorted record of the same modes that a saved
// choice is compared with (DisplayInformation.h). The dialog draws from it and
// the choice indexes into it; it reads the requested game area and writes the
// choice into the record's header through the display control it belongs to.
#pragma once

#include <cstdint>

#include "DisplayInformation.h"
#include "Modeloom.h"

struct DisplayModeRecord
{
    uint32_t modeID;
    uint32_t width;
    uint32_t height;
    uint32_t refreshRate;   // whole hertz; 0 for a display that reports none
    uint32_t chosenDepth;   // written on entering the game display mode
    uint32_t has16Bit;      // 16 or 0
    uint32_t has32Bit;      // 32 or 0
    uint32_t isSafe;
    uint32_t isStretched;
};

struct DisplayRecord
{
    uint32_t currentModeIndex;
    int32_t width;
    int32_t height;
    uint32_t currentDepth;
    uint32_t currentRefreshRate;
    int32_t currentModeID;
    uint32_t currentStretched;
    uint32_t currentFlag2;
    int16_t globalLeft, globalRight, globalTop, globalBottom;
    int16_t miniatureLeft, miniatureRight, miniatureTop, miniatureBottom;
    int32_t centreX, centreY;
    uint32_t has16Bit;
    uint32_t has32Bit;
    uint32_t modeCount;
    int32_t defaultMode;
    uint32_t accelerated;
    char rendererText[128];
    int32_t videoMemory;    // megabytes
    DisplayModeRecord modes[kMaxDisplayModes];
};

class DisplayControl;

class DisplayListing
{
public:
    // Every record empty, without a default mode.
    explicit DisplayListing(DisplayControl& owner);
    DisplayListing(const DisplayListing&) = delete;
    DisplayListing& operator=(const DisplayListing&) = delete;

    // The displays now connected and their usable modes; false (logged) when
    // none can run the game.
    bool CollectDisplayInformation();
    // The record a saved choice is compared with, and the choice in its header.
    bool BuildDisplayInformation();
    // The graphics device whose display lies under the rectangle, or null.
    const platform::PlatformDisplay* GetMaxDevice(const MORect& rect) const;
    // Gives back the display-mode library's rectangles.
    void ReleaseDisplayList();

    uint32_t numberOfDisplays = 0;
    uint32_t mainDisplay = 0;
    uint32_t singleDisplay = 0;
    DisplayRecord displays[kMaxDisplays] = {};
    int16_t displayBoundsWidth = 0, displayBoundsHeight = 0;
    // The display-mode library's rectangles, kept until the dialog has ended.
    MORect* displayList = nullptr;
    uint32_t displayListCount = 0;
    int16_t displayBoundsLeft = 0, displayBoundsRight = 0, displayBoundsTop = 0, displayBoundsBottom = 0;
    // Built at Initialize; the saved choice is written into its header.
    DisplayInformation displayInformation = {};

private:
    void LogModes(const MOInfo* list, uint32_t count) const;

    DisplayControl& owner;
};

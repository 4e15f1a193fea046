// The saved display choice: the record stored as preference 4000 "Display
// preferences". Every field is an unsigned 32-bit word in the byte order of
// the machine that wrote it; the record is never swapped. Its display blocks
// list each display's usable modes in the order the display-mode library
// reports them; the selected mode index counts in the sorted mode list.
#pragma once

#include <cstddef>
#include <cstdint>

#include "RecordLayout.h"

constexpr uint32_t kDisplayPreferenceID = 4000;
constexpr uint32_t kMaxDisplays = 16;
constexpr uint32_t kMaxDisplayModes = 256;

struct SavedModeEntry
{
    uint32_t modeID;
    uint32_t width;
    uint32_t height;
    uint32_t refreshRate;   // whole hertz, 0 for none
    uint32_t has16Bit;      // 0 or 1
    uint32_t has32Bit;
    uint32_t isSafe;
    uint32_t isStretched;
    uint32_t flagBit2;      // bit 2 of the mode's flags; not compared
};
static_assert(sizeof(SavedModeEntry) == 36, "SavedModeEntry is 36 bytes");

struct SavedDisplayBlock
{
    uint32_t modeCount;
    SavedModeEntry modes[kMaxDisplayModes];
};
static_assert(sizeof(SavedDisplayBlock) == 9220, "SavedDisplayBlock is 9220 bytes");

struct DisplayInformation
{
    uint32_t numberOfDisplays;
    uint32_t selectedDisplay;
    uint32_t selectedMode;
    uint32_t colourDepth;
    uint32_t gameWidth;
    uint32_t gameHeight;
    uint32_t use16BitGraphics;
    uint32_t scaleGraphics;
    uint32_t useSquarePixels;
    uint32_t useFullScreen;
    uint32_t runInWindow;
    uint32_t saveChoice;
    uint32_t useCurrentResolution;
    SavedDisplayBlock displays[kMaxDisplays];
};
static_assert(sizeof(DisplayInformation) == 147572, "DisplayInformation is 147572 bytes");
static_assert(offsetof(DisplayInformation, displays) == 52, "display blocks start at 52");

namespace DisplayInformationLayout {

// Every field, the display blocks and their mode entries included, is one
// 32-bit word; the record stays in the order of the machine that wrote it.
inline constexpr ResourceLayout::LayoutField kFields[] = {
    RecordLayout::Words(0, sizeof(DisplayInformation)),
};
static_assert(RecordLayout::Fits(kFields, sizeof(DisplayInformation)));

} // namespace DisplayInformationLayout

// The table's earlier name, which the display control reads the saved choice with.
inline constexpr const auto& kDisplayInformationFields = DisplayInformationLayout::kFields;

// The platform as the display-mode library sees it: its displays, their mode
// lists, mode switching, transfer (gamma) tables, the full-screen state, a
// monotonic clock, and the display facts the display control needs (graphics
// devices, renderer facts, the modifier keys held).
//
// Two implementations: platform::SDLDisplayBackend (the program's) and the
// scripted FakeDisplayBackend of the tests. The library turns what these
// answer into its own result codes; a backend never throws.
//
// Contract:
// - LoadFunctions() answers false when a function the library requires is not
//   there (the library's code 2); UnloadFunctions() undoes a successful load.
// - Display IDs are the backend's own; they stay valid while the displays do.
// - A mode is the platform's record of one screen mode: every value can be
//   missing (`present`) or unreadable (`unreadable`), as a mode dictionary can.
// - Error results are non-zero platform codes, passed on by the library.
// - GetTransferTable() fills at most `capacity` samples per channel and says
//   how many; a backend without gamma control answers an error, and the game
//   then switches modes without fading.
#pragma once

#include <cstdint>
#include <vector>

namespace platform {
struct PlatformDisplay;
}

// The display-mode library's colour and window, which a backend passes on
// without reading; the library (above this layer) defines the colour.
struct MORGBColor;
using MOWindow = void*;

struct DisplayBackendMode
{
    // The values a mode carries (bit per key).
    static constexpr uint32_t kKeyMode = 0x01;
    static constexpr uint32_t kKeyRefreshRate = 0x02;
    static constexpr uint32_t kKeyHeight = 0x04;
    static constexpr uint32_t kKeyWidth = 0x08;
    static constexpr uint32_t kKeyBitsPerPixel = 0x10;
    static constexpr uint32_t kKeyIOFlags = 0x20;
    static constexpr uint32_t kAllKeys = 0x3F;

    // Platform mode flags.
    static constexpr uint32_t kFlagValid = 0x1;
    static constexpr uint32_t kFlagBit1 = 0x20;
    static constexpr uint32_t kFlagBit2 = 0x40;
    static constexpr uint32_t kFlagStretched = 0x800;
    static constexpr uint32_t kFlagSafe = 0x20000000;

    int32_t mode = 0;
    float refreshRate = 0.0f;
    int32_t height = 0;
    int32_t width = 0;
    int32_t bitsPerPixel = 0;
    uint32_t ioFlags = 0;
    uint32_t present = kAllKeys;
    uint32_t unreadable = 0;
};

struct DisplayRendererFacts
{
    char rendererName[128] = "";
    bool haveRendererID = false;
    uint32_t rendererID = 0;
    bool accelerated = false;
    bool haveVideoMemory = false;
    uint64_t videoMemoryBytes = 0;
};

class DisplayBackend
{
public:
    using DisplayID = uint32_t;

    virtual ~DisplayBackend() = default;

    virtual bool LoadFunctions() = 0;
    virtual void UnloadFunctions() = 0;

    // Up to `capacity` active displays in the platform's order; *count is the number given.
    virtual int32_t GetActiveDisplayList(uint32_t capacity, DisplayID* displays, uint32_t* count) = 0;
    // At most `capacity` displays that intersect the rectangle.
    virtual int32_t GetDisplaysWithRect(float x, float y, float width, float height, uint32_t capacity,
                                        DisplayID* displays, uint32_t* count) = 0;
    virtual void DisplayBounds(DisplayID display, float& x, float& y, float& width, float& height) = 0;
    // The display's modes in the platform's order; false when they cannot be read.
    virtual bool AvailableModes(DisplayID display, std::vector<DisplayBackendMode>& modes) = 0;
    virtual bool CurrentMode(DisplayID display, DisplayBackendMode& mode) = 0;
    virtual int32_t SwitchToMode(DisplayID display, const DisplayBackendMode& mode) = 0;

    virtual uint32_t BytesPerRow(DisplayID display) = 0;
    virtual uint32_t BitsPerPixel(DisplayID display) = 0;
    virtual void* BaseAddress(DisplayID display) = 0;
    // The scan line being drawn; false when the platform cannot tell.
    virtual bool BeamPosition(DisplayID display, int32_t& line) = 0;

    virtual int32_t GetTransferTable(DisplayID display, uint32_t capacity, float* red, float* green, float* blue,
                                     uint32_t* sampleCount) = 0;
    virtual int32_t SetTransferTable(DisplayID display, uint32_t count, const float* red, const float* green,
                                     const float* blue) = 0;

    // Takes the display's desktop: a window covering it (may be null) and a restore state (non-null).
    virtual int32_t BeginFullScreen(DisplayID display, const MORGBColor& colour, MOWindow* window,
                                    void** restoreState) = 0;
    virtual int32_t EndFullScreen(DisplayID display, void* restoreState) = 0;

    // Seconds, monotonic.
    virtual double UpTime() = 0;
    // Blocks the calling thread until UpTime() reaches `seconds`.
    virtual void DelayUntil(double seconds) = 0;

    // The graphics device of the display (what the drawing context is made on), or null.
    virtual const platform::PlatformDisplay* Device(DisplayID display) = 0;
    // Facts of the renderer that draws on the device; false when none can be had.
    virtual bool ProbeRenderer(const platform::PlatformDisplay* device, DisplayRendererFacts& facts) = 0;
    // The modifier keys held now, as the game's modifier bits (PlatformKeyboard.h).
    virtual uint32_t KeyModifiers() = 0;
};

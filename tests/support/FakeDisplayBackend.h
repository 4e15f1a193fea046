// A scripted platform for the display-mode library: displays with their
// bounds, mode lists, current modes, gamma tables and renderer facts, errors to
// answer, a clock that moves a fixed step on every reading, and records of
// what the library did (mode switches, gamma tables set, delays).
//
// Install it with ModeloomFake (below), which selects it for the library and
// initialises the library on it for the life of the object.
#pragma once

#include <cstdint>
#include <deque>
#include <vector>

#include "DisplayBackend.h"
#include "PlatformGLContext.h"

struct FakeDisplay
{
    float x = 0, y = 0, width = 1024, height = 768;
    std::vector<DisplayBackendMode> modes;
    bool modesReadable = true;
    // The current mode: an index into `modes`, or `customCurrent` when -1.
    int currentIndex = 0;
    bool currentReadable = true;
    DisplayBackendMode customCurrent;
    int32_t switchError = 0;
    std::vector<int32_t> switchedModes;

    // Gamma: the samples the platform returns (any count), or an error.
    std::vector<float> gammaRed, gammaGreen, gammaBlue;
    int32_t gammaReadError = 0;
    int32_t gammaSetError = 0;
    int failGammaSetOnCall = 0;     // 1-based call that fails with gammaSetError; 0 none
    int gammaSetCalls = 0;
    std::vector<float> redHistory;  // red entry 0 of every table set

    bool haveBeam = false;
    int32_t beamLine = 0;

    bool hasDevice = true;
    bool rendererReadable = true;
    DisplayRendererFacts renderer;

    int32_t fullScreenError = 0;
    int32_t endFullScreenError = 0;
    bool desktopHeld = false;
};

class FakeDisplayBackend : public DisplayBackend
{
public:
    static constexpr uint32_t kMaxFakeDisplays = 64;

    FakeDisplayBackend();

    // A mode record with every key present.
    static DisplayBackendMode Mode(int32_t id, int32_t width, int32_t height, float rate, int32_t bitsPerPixel,
                                   uint32_t flags = DisplayBackendMode::kFlagValid);
    // One display at (x, y) with the given modes, the first current, a 256-entry
    // linear gamma table and an accelerated renderer.
    FakeDisplay& AddDisplay(float x, float y, float width, float height, std::vector<DisplayBackendMode> modes);

    bool LoadFunctions() override;
    void UnloadFunctions() override;
    int32_t GetActiveDisplayList(uint32_t capacity, DisplayID* displays, uint32_t* count) override;
    int32_t GetDisplaysWithRect(float x, float y, float width, float height, uint32_t capacity,
                                DisplayID* displays, uint32_t* count) override;
    void DisplayBounds(DisplayID display, float& x, float& y, float& width, float& height) override;
    bool AvailableModes(DisplayID display, std::vector<DisplayBackendMode>& modes) override;
    bool CurrentMode(DisplayID display, DisplayBackendMode& mode) override;
    int32_t SwitchToMode(DisplayID display, const DisplayBackendMode& mode) override;
    uint32_t BytesPerRow(DisplayID display) override;
    uint32_t BitsPerPixel(DisplayID display) override;
    void* BaseAddress(DisplayID display) override;
    bool BeamPosition(DisplayID display, int32_t& line) override;
    int32_t GetTransferTable(DisplayID display, uint32_t capacity, float* red, float* green, float* blue,
                             uint32_t* sampleCount) override;
    int32_t SetTransferTable(DisplayID display, uint32_t count, const float* red, const float* green,
                             const float* blue) override;
    int32_t BeginFullScreen(DisplayID display, const MORGBColor& colour, MOWindow* window,
                            void** restoreState) override;
    int32_t EndFullScreen(DisplayID display, void* restoreState) override;
    double UpTime() override;
    void DelayUntil(double seconds) override;
    const platform::PlatformDisplay* Device(DisplayID display) override;
    bool ProbeRenderer(const platform::PlatformDisplay* device, DisplayRendererFacts& facts) override;
    uint32_t KeyModifiers() override;

    // A deque: references from AddDisplay stay valid as displays are added.
    std::deque<FakeDisplay> displays;
    bool loadable = true;
    bool loaded = false;
    int32_t listError = 0;
    double clock = 100.0;
    double clockStep = 0.25;
    std::vector<double> delays;     // the times DelayUntil was asked to wait for
    uint32_t modifiers = 0;

private:
    FakeDisplay* Find(DisplayID display);
    platform::PlatformDisplay devices[kMaxFakeDisplays];
};

// Selects the fake for the display-mode library and initialises the library on
// it; the library goes back to its default backend afterwards.
class ModeloomFake
{
public:
    explicit ModeloomFake(FakeDisplayBackend& backend);
    ~ModeloomFake();
    ModeloomFake(const ModeloomFake&) = delete;
    ModeloomFake& operator=(const ModeloomFake&) = delete;

    int32_t initializeResult;
};

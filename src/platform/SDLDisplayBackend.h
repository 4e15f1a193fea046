// The display-mode library's platform on SDL2.
//
// Contract (beyond DisplayBackend.h):
// - Displays are SDL's video displays, identified by their index; modes are
//   SDL's display modes of a display, identified by their index in SDL's list.
//   SDL names no mode flags, so every mode counts as valid (safe) and none as
//   stretched; 3- and 4-byte pixel formats count as 32 bits per pixel.
// - Switching a mode acts on the game's window: the window of the current
//   OpenGL context when it lies on that display. It is put into that mode, full
//   screen; switching back to the desktop's mode takes it out of full screen.
//   Before the game's window exists, the switch is remembered (the current mode
//   then reads as the switched one) and the full-screen window is made in it.
// - Gamma goes through that window's gamma ramp. Without a window, or where the
//   video driver has no gamma ramps, reading it fails (error -1) and the game
//   switches modes without fading.
// - Holding a display's desktop has nothing to do here: the game's full-screen
//   window covers the display. The blanking window is the game's window.
// - There is no beam position and no frame-buffer address.
// - Renderer facts come from a hidden probe window with an OpenGL context on
//   the display (the caller's current context is made current again after);
//   a software renderer (llvmpipe, softpipe, swrast) is not accelerated. The
//   context has the attributes of the game's 32-bit drawing context and is
//   kept for it (PlatformGLContext::KeepSpareContext); a later probe uses the
//   kept one. UnloadFunctions() drops a kept context no one took.
// - The modifier keys are SDL's modifier state.
// Main thread only, except UpTime, DelayUntil and BeamPosition.
#pragma once

#include "DisplayBackend.h"
#include "PlatformGLContext.h"

namespace platform {

class SDLDisplayBackend : public DisplayBackend
{
public:
    static constexpr uint32_t kMaxDevices = 64;
    static constexpr int32_t kPlatformError = -1;

    SDLDisplayBackend();
    ~SDLDisplayBackend() override;
    SDLDisplayBackend(const SDLDisplayBackend&) = delete;
    SDLDisplayBackend& operator=(const SDLDisplayBackend&) = delete;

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
    const PlatformDisplay* Device(DisplayID display) override;
    bool ProbeRenderer(const PlatformDisplay* device, DisplayRendererFacts& facts) override;
    uint32_t KeyModifiers() override;

private:
    bool KnownDisplay(DisplayID display) const;

    bool videoStarted = false;
    PlatformDisplay devices[kMaxDevices];
    bool switched[kMaxDevices] = {};
    DisplayBackendMode switchedMode[kMaxDevices];
    bool desktopHeld[kMaxDevices] = {};
};

} // namespace platform

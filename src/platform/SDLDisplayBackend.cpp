/*
 * Answers a display library's questions about screens, modes, gamma and renderer through SDL2.
 * LoadFunctions has to succeed first: until videoStarted is set, KnownDisplay refuses every
 * display. Display numbers are SDL's indexes and also index the fixed arrays of this class, hence
 * the limit of kMaxDevices. Mode switches and gamma act on the window that GameWindowOn finds.
 * With no such window a switch is only remembered in switched and switchedMode, which CurrentMode
 * reports and from which BytesPerRow and BitsPerPixel follow.
 */
#include "SDLDisplayBackend.h"

#include "PlatformVideo.h"

#include <SDL.h>
#include <GL/gl.h>

#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <thread>

#include "PlatformHeldKeys.h"

namespace platform {

namespace {

// The bits the game's drawing context asks for on a 32-bit display
// (GLBuffer), which the renderer probe asks for too.
constexpr int kProbeColorBits = 32;
constexpr int kProbeDepthBits = 32;

// Rounds a pixel format to a depth of 8, 16 or 32. RGB24 with 3 bytes counts as 32, RGB565 with 2
// bytes as 16, and whatever is smaller as 8, including packed formats for which SDL reports 0
// bytes per pixel.
int32_t DepthOfFormat(Uint32 format)
{
    // A driver that names no pixel format (offscreen) draws in true colour.
    if (format == SDL_PIXELFORMAT_UNKNOWN)
        return 32;
    int bytes = SDL_BYTESPERPIXEL(format);
    if (bytes >= 3)
        return 32;
    if (bytes == 2)
        return 16;
    return 8;
}

// index is the mode's place in SDL's list, which SwitchToMode later hands back to SDL; CurrentMode
// passes -1 while the place is unknown. If either side is missing, both are replaced by the
// display's bounds.
DisplayBackendMode FromSDL(int display, const SDL_DisplayMode& sdlMode, int32_t index)
{
    DisplayBackendMode mode;
    mode.mode = index;
    mode.refreshRate = static_cast<float>(sdlMode.refresh_rate);
    mode.width = sdlMode.w;
    mode.height = sdlMode.h;
    // A mode without a size (offscreen driver) is the display's own size.
    SDL_Rect bounds;
    if ((mode.width <= 0 || mode.height <= 0) && SDL_GetDisplayBounds(display, &bounds) == 0)
    {
        mode.width = bounds.w;
        mode.height = bounds.h;
    }
    mode.bitsPerPixel = DepthOfFormat(sdlMode.format);
    mode.ioFlags = DisplayBackendMode::kFlagValid;
    return mode;
}

bool SameMode(const DisplayBackendMode& a, const DisplayBackendMode& b)
{
    return a.width == b.width && a.height == b.height && a.refreshRate == b.refreshRate &&
           a.bitsPerPixel == b.bitsPerPixel;
}

// The game's window on `display`: the window of the current OpenGL context.
SDL_Window* GameWindowOn(uint32_t display)
{
    SDL_Window* window = SDL_GL_GetCurrentWindow();
    if (window == nullptr || SDL_GetWindowDisplayIndex(window) != static_cast<int>(display))
        return nullptr;
    return window;
}

// Looks for the names anywhere in the string, with their exact case, since drivers add details
// around them: "llvmpipe (LLVM, 256 bits)" matches through its first word.
bool SoftwareRenderer(const char* name)
{
    static const char* const kSoftware[] = {"llvmpipe", "softpipe", "swrast", "Software Rasterizer"};
    for (const char* word : kSoftware)
        if (std::strstr(name, word) != nullptr)
            return true;
    return false;
}

} // namespace

SDLDisplayBackend::SDLDisplayBackend()
{
    // Each entry carries its own display number, so ProbeRenderer can get from the pointer that
    // Device returned back to the display.
    for (uint32_t i = 0; i < kMaxDevices; ++i)
        devices[i].index = static_cast<int>(i);
}

SDLDisplayBackend::~SDLDisplayBackend()
{
    UnloadFunctions();
}

bool SDLDisplayBackend::LoadFunctions()
{
    if (videoStarted)
        return true;
    if (!platform::StartVideo())
        return false;
    videoStarted = true;
    return true;
}

void SDLDisplayBackend::UnloadFunctions()
{
    if (!videoStarted)
        return;
    // A probe's context that no drawing context took goes with the library.
    PlatformGLContext::DropSpareContext();
    platform::StopVideo();
    videoStarted = false;
}

bool SDLDisplayBackend::KnownDisplay(DisplayID display) const
{
    if (!videoStarted || display >= kMaxDevices)
        return false;
    // Counted anew on each call, so a display that has gone stops being known. An error of -1 must
    // be caught before the cast, which would turn it into a huge number.
    int count = SDL_GetNumVideoDisplays();
    return count > 0 && display < static_cast<uint32_t>(count);
}

int32_t SDLDisplayBackend::GetActiveDisplayList(uint32_t capacity, DisplayID* displays, uint32_t* count)
{
    *count = 0;
    if (!videoStarted)
        return kPlatformError;
    int number = SDL_GetNumVideoDisplays();
    if (number < 0)
        return kPlatformError;
    uint32_t given = static_cast<uint32_t>(number);
    if (given > capacity)
        given = capacity;
    if (given > kMaxDevices)
        given = kMaxDevices;
    for (uint32_t i = 0; i < given; ++i)
        displays[i] = i;
    *count = given;
    return 0;
}

int32_t SDLDisplayBackend::GetDisplaysWithRect(float x, float y, float width, float height, uint32_t capacity,
                                               DisplayID* displays, uint32_t* count)
{
    *count = 0;
    if (!videoStarted)
        return kPlatformError;
    int number = SDL_GetNumVideoDisplays();
    for (int i = 0; i < number && i < static_cast<int>(kMaxDevices) && *count < capacity; ++i)
    {
        SDL_Rect bounds;
        if (SDL_GetDisplayBounds(i, &bounds) != 0)
            continue;
        // The comparisons are strict, so touching edges do not count. With displays side by side
        // from 0 to 1920 and from 1920 on, a rectangle at x 1920 misses the first, since 1920 <
        // 1920 is false.
        bool intersects = x < bounds.x + bounds.w && x + width > bounds.x && y < bounds.y + bounds.h &&
                          y + height > bounds.y;
        if (intersects)
            displays[(*count)++] = static_cast<DisplayID>(i);
    }
    return 0;
}

void SDLDisplayBackend::DisplayBounds(DisplayID display, float& x, float& y, float& width, float& height)
{
    x = y = width = height = 0.0f;
    SDL_Rect bounds;
    if (KnownDisplay(display) && SDL_GetDisplayBounds(static_cast<int>(display), &bounds) == 0)
    {
        x = static_cast<float>(bounds.x);
        y = static_cast<float>(bounds.y);
        width = static_cast<float>(bounds.w);
        height = static_cast<float>(bounds.h);
    }
}

bool SDLDisplayBackend::AvailableModes(DisplayID display, std::vector<DisplayBackendMode>& modes)
{
    modes.clear();
    if (!KnownDisplay(display))
        return false;
    int number = SDL_GetNumDisplayModes(static_cast<int>(display));
    if (number < 0)
        return false;
    for (int i = 0; i < number; ++i)
    {
        // A mode SDL cannot describe is skipped, but the others keep their SDL index i. A mode's
        // number can therefore differ from its position in the vector, and SwitchToMode needs the
        // number.
        SDL_DisplayMode sdlMode;
        if (SDL_GetDisplayMode(static_cast<int>(display), i, &sdlMode) == 0)
            modes.push_back(FromSDL(static_cast<int>(display), sdlMode, i));
    }
    return true;
}

bool SDLDisplayBackend::CurrentMode(DisplayID display, DisplayBackendMode& mode)
{
    if (!KnownDisplay(display))
        return false;
    // A switch made before the game's window existed has not reached SDL, which would still report
    // the old mode here.
    if (switched[display])
    {
        mode = switchedMode[display];
        return true;
    }
    SDL_DisplayMode current;
    if (SDL_GetCurrentDisplayMode(static_cast<int>(display), &current) != 0)
        return false;
    mode = FromSDL(static_cast<int>(display), current, -1);
    int number = SDL_GetNumDisplayModes(static_cast<int>(display));
    // SDL's current mode comes without a list index, so the first listed mode with equal size,
    // rate and depth lends its number. Without a match the number stays -1 and the call still
    // succeeds.
    for (int i = 0; i < number; ++i)
    {
        SDL_DisplayMode listed;
        if (SDL_GetDisplayMode(static_cast<int>(display), i, &listed) == 0 &&
            SameMode(FromSDL(static_cast<int>(display), listed, i), mode))
        {
            mode.mode = i;
            break;
        }
    }
    return true;
}

int32_t SDLDisplayBackend::SwitchToMode(DisplayID display, const DisplayBackendMode& mode)
{
    if (!KnownDisplay(display))
        return kPlatformError;
    int index = static_cast<int>(display);
    SDL_DisplayMode desktop;
    if (SDL_GetDesktopDisplayMode(index, &desktop) != 0)
        return kPlatformError;
    bool toDesktop = mode.width == desktop.w && mode.height == desktop.h &&
                     static_cast<int>(mode.refreshRate) == desktop.refresh_rate;
    SDL_Window* window = GameWindowOn(display);
    if (window == nullptr)
    {
        // Asking for the desktop's mode here cancels an earlier remembered switch: the flag
        // becomes false and CurrentMode goes back to asking SDL.
        switched[display] = !toDesktop;
        switchedMode[display] = mode;
        return 0;
    }
    // From here the window itself carries the mode, so the remembered one must stop hiding what
    // SDL reports, even if a call below fails.
    switched[display] = false;
    if (toDesktop)
    {
        // SDL's desktop full-screen flag includes the SDL_WINDOW_FULLSCREEN bit, so this finds
        // both kinds of full screen. A window outside full screen is left alone.
        if ((SDL_GetWindowFlags(window) & SDL_WINDOW_FULLSCREEN) == SDL_WINDOW_FULLSCREEN)
            return SDL_SetWindowFullscreen(window, 0) == 0 ? 0 : kPlatformError;
        return 0;
    }
    SDL_DisplayMode wanted;
    if (SDL_GetDisplayMode(index, mode.mode, &wanted) != 0)
        return kPlatformError;
    if (SDL_SetWindowDisplayMode(window, &wanted) != 0)
        return kPlatformError;
    return SDL_SetWindowFullscreen(window, SDL_WINDOW_FULLSCREEN) == 0 ? 0 : kPlatformError;
}

uint32_t SDLDisplayBackend::BytesPerRow(DisplayID display)
{
    DisplayBackendMode mode;
    if (!CurrentMode(display, mode) || mode.width <= 0)
        return 0;
    // A row without padding: 1920 pixels at 32 bits give 1920 * 4 = 7680 bytes.
    return static_cast<uint32_t>(mode.width) * static_cast<uint32_t>(mode.bitsPerPixel / 8);
}

uint32_t SDLDisplayBackend::BitsPerPixel(DisplayID display)
{
    DisplayBackendMode mode;
    return CurrentMode(display, mode) ? static_cast<uint32_t>(mode.bitsPerPixel) : 0;
}

void* SDLDisplayBackend::BaseAddress(DisplayID)
{
    return nullptr;
}

bool SDLDisplayBackend::BeamPosition(DisplayID, int32_t& line)
{
    line = 0;
    return false;
}

int32_t SDLDisplayBackend::GetTransferTable(DisplayID display, uint32_t capacity, float* red, float* green,
                                            float* blue, uint32_t* sampleCount)
{
    *sampleCount = 0;
    SDL_Window* window = KnownDisplay(display) ? GameWindowOn(display) : nullptr;
    Uint16 ramps[3][256];
    // The caller's arrays must hold 256 entries, the fixed size of an SDL gamma ramp. They are
    // written only after the ramp was read, so a failure leaves them untouched.
    if (window == nullptr || capacity < 256 || SDL_GetWindowGammaRamp(window, ramps[0], ramps[1], ramps[2]) != 0)
        return kPlatformError;
    for (int i = 0; i < 256; ++i)
    {
        red[i] = ramps[0][i] / 65535.0f;
        green[i] = ramps[1][i] / 65535.0f;
        blue[i] = ramps[2][i] / 65535.0f;
    }
    *sampleCount = 256;
    return 0;
}

int32_t SDLDisplayBackend::SetTransferTable(DisplayID display, uint32_t count, const float* red, const float* green,
                                            const float* blue)
{
    SDL_Window* window = KnownDisplay(display) ? GameWindowOn(display) : nullptr;
    if (window == nullptr || count != 256)
        return kPlatformError;
    // Maps 0 to 1 onto the full 16-bit range and clamps what lies outside; 0.5 gives 32767.5,
    // rounded to 32768. The negated comparison also sends a value that is not a number to 0,
    // before lround could see it.
    auto level = [](float value) {
        if (!(value > 0.0f))
            return Uint16{0};
        if (value >= 1.0f)
            return Uint16{65535};
        return static_cast<Uint16>(std::lround(value * 65535.0f));
    };
    Uint16 ramps[3][256];
    for (int i = 0; i < 256; ++i)
    {
        ramps[0][i] = level(red[i]);
        ramps[1][i] = level(green[i]);
        ramps[2][i] = level(blue[i]);
    }
    return SDL_SetWindowGammaRamp(window, ramps[0], ramps[1], ramps[2]) == 0 ? 0 : kPlatformError;
}

int32_t SDLDisplayBackend::BeginFullScreen(DisplayID display, const MORGBColor&, MOWindow* window,
                                           void** restoreState)
{
    if (!KnownDisplay(display))
        return kPlatformError;
    // The flag's own address serves as the restore token, which EndFullScreen compares. The window
    // handed out is null when the game has none on this display, and the call still succeeds.
    desktopHeld[display] = true;
    *window = GameWindowOn(display);
    *restoreState = &desktopHeld[display];
    return 0;
}

int32_t SDLDisplayBackend::EndFullScreen(DisplayID display, void* restoreState)
{
    if (display >= kMaxDevices || restoreState != &desktopHeld[display])
        return kPlatformError;
    desktopHeld[display] = false;
    return 0;
}

double SDLDisplayBackend::UpTime()
{
    return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

void SDLDisplayBackend::DelayUntil(double seconds)
{
    // seconds is on the scale of UpTime, which reads the same steady clock, so UpTime() + 0.5
    // waits about half a second. A time already past returns at once.
    auto when = std::chrono::steady_clock::time_point(
        std::chrono::duration_cast<std::chrono::steady_clock::duration>(std::chrono::duration<double>(seconds)));
    std::this_thread::sleep_until(when);
}

const PlatformDisplay* SDLDisplayBackend::Device(DisplayID display)
{
    return KnownDisplay(display) ? &devices[display] : nullptr;
}

bool SDLDisplayBackend::ProbeRenderer(const PlatformDisplay* device, DisplayRendererFacts& facts)
{
    facts = DisplayRendererFacts{};
    if (device == nullptr || !KnownDisplay(static_cast<DisplayID>(device->index)))
        return false;
    SDL_Rect bounds;
    if (SDL_GetDisplayBounds(device->index, &bounds) != 0)
        return false;
    PlatformGLContext::KeepDriverLoaded();
    // Remembered because making the probe's context current displaces the one the caller was
    // drawing with.
    SDL_Window* previousWindow = SDL_GL_GetCurrentWindow();
    SDL_GLContext previousContext = SDL_GL_GetCurrentContext();

    // The probe asks for what the game's drawing context asks for on a
    // 32-bit display and hands its context on to it (PlatformGLContext.h):
    // the start-up makes one context, not two.
    PlatformGLContext::SetContextAttributes(kProbeColorBits, kProbeDepthBits);
    SDL_Window* probe = SDL_CreateWindow("Orvex Saltra renderer probe", bounds.x, bounds.y, 16, 16,
                                         SDL_WINDOW_OPENGL | SDL_WINDOW_HIDDEN);
    bool probed = false;
    if (probe != nullptr)
    {
        SDL_GLContext context =
            static_cast<SDL_GLContext>(PlatformGLContext::SpareContext(kProbeColorBits, kProbeDepthBits));
        if (context == nullptr)
            context = SDL_GL_CreateContext(probe);
        if (context != nullptr)
        {
            // glGetString needs a current context. SDL_GL_CreateContext makes a new one current by
            // itself, but a kept one has to be attached to this window.
            if (SDL_GL_MakeCurrent(probe, context) == 0)
            {
                const char* name = reinterpret_cast<const char*>(glGetString(GL_RENDERER));
                if (name != nullptr)
                {
                    std::snprintf(facts.rendererName, sizeof facts.rendererName, "%s", name);
                    facts.accelerated = !SoftwareRenderer(name);
                    uint64_t bytes = 0;
                    if (PlatformGLContext::QueryVideoMemory(bytes))
                    {
                        facts.haveVideoMemory = true;
                        facts.videoMemoryBytes = bytes;
                    }
                    probed = true;
                }
                // Detached before the window is destroyed, because the context may outlive the
                // window it was probed with.
                SDL_GL_MakeCurrent(probe, nullptr);
            }
            // Each outcome settles who holds the context: one that answered is kept for later use,
            // a kept one that failed is dropped through its keeper, and a new one that failed is
            // deleted here.
            if (probed)
                PlatformGLContext::KeepSpareContext(context, kProbeColorBits, kProbeDepthBits);
            else if (context == PlatformGLContext::SpareContext(kProbeColorBits, kProbeDepthBits))
                PlatformGLContext::DropSpareContext();
            else
                SDL_GL_DeleteContext(context);
        }
        SDL_DestroyWindow(probe);
    }
    if (previousContext != nullptr)
        SDL_GL_MakeCurrent(previousWindow, previousContext);
    return probed;
}

uint32_t SDLDisplayBackend::KeyModifiers()
{
    // Asked before the game has a window (the display choice at launch):
    // read from the keyboard, not from SDL's state of a focused window.
    return HeldKeyModifiers();
}

} // namespace platform

/*
 * Plays the platform's part for the display-mode library from data a test sets up. A display's ID
 * is its position in `displays`, and calls that take an ID look it up through Find, so an unknown
 * ID yields a failure, a null or zeros. Each answer comes from the FakeDisplay's fields: the test
 * sets errors and readable flags there, while mode switches, gamma writes and full-screen calls
 * change the same fields, so later queries see them. ModeloomFake puts a backend in place and
 * starts the library on it, then undoes both in reverse order.
 */
#include "FakeDisplayBackend.h"

#include <algorithm>
#include <cstdio>

#include "Modeloom.h"

FakeDisplayBackend::FakeDisplayBackend()
{
    // Each device carries its own slot number, which ProbeRenderer uses to get from a device back
    // to its display.
    for (uint32_t i = 0; i < kMaxFakeDisplays; ++i)
        devices[i].index = static_cast<int>(i);
}

DisplayBackendMode FakeDisplayBackend::Mode(int32_t id, int32_t width, int32_t height, float rate,
                                            int32_t bitsPerPixel, uint32_t flags)
{
    DisplayBackendMode mode;
    mode.mode = id;
    mode.width = width;
    mode.height = height;
    mode.refreshRate = rate;
    mode.bitsPerPixel = bitsPerPixel;
    mode.ioFlags = flags;
    return mode;
}

FakeDisplay& FakeDisplayBackend::AddDisplay(float x, float y, float width, float height,
                                            std::vector<DisplayBackendMode> modes)
{
    FakeDisplay display;
    display.x = x;
    display.y = y;
    display.width = width;
    display.height = height;
    display.modes = std::move(modes);
    for (int i = 0; i < 256; ++i)
    {
        // A straight ramp from 0 to 1: entry 0 is 0.0, entry 51 is 0.2 and entry 255 is exactly
        // 1.0, which is why the divisor is 255 and not 256.
        float level = static_cast<float>(i) / 255.0f;
        display.gammaRed.push_back(level);
        display.gammaGreen.push_back(level);
        display.gammaBlue.push_back(level);
    }
    display.renderer.accelerated = true;
    display.renderer.haveVideoMemory = true;
    display.renderer.videoMemoryBytes = 256ull * 1024 * 1024;
    std::snprintf(display.renderer.rendererName, sizeof display.renderer.rendererName, "Fake renderer");
    displays.push_back(std::move(display));
    return displays.back();
}

FakeDisplay* FakeDisplayBackend::Find(DisplayID display)
{
    return display < displays.size() ? &displays[display] : nullptr;
}

bool FakeDisplayBackend::LoadFunctions()
{
    // A refused load also clears `loaded`, so the flag tells whether the latest load succeeded and
    // was not undone.
    loaded = loadable;
    return loadable;
}

void FakeDisplayBackend::UnloadFunctions()
{
    loaded = false;
}

int32_t FakeDisplayBackend::GetActiveDisplayList(uint32_t capacity, DisplayID* ids, uint32_t* count)
{
    // Never writes past the caller's array: with 3 displays and a capacity of 2, IDs 0 and 1 are
    // given and the count is 2. When `listError` is set the count is 0, though the IDs have still
    // been written.
    uint32_t given = std::min<uint32_t>(static_cast<uint32_t>(displays.size()), capacity);
    for (uint32_t i = 0; i < given; ++i)
        ids[i] = i;
    *count = listError != 0 ? 0 : given;
    return listError;
}

int32_t FakeDisplayBackend::GetDisplaysWithRect(float x, float y, float width, float height, uint32_t capacity,
                                                DisplayID* ids, uint32_t* count)
{
    *count = 0;
    for (uint32_t i = 0; i < displays.size() && *count < capacity; ++i)
    {
        const FakeDisplay& d = displays[i];
        // The comparisons are strict, so rectangles that only share an edge do not overlap. For a
        // display from x = 0 to 1024, a rectangle starting at 1024 misses it and one starting at
        // 1023 with a width of 1 hits it.
        if (x < d.x + d.width && x + width > d.x && y < d.y + d.height && y + height > d.y)
            ids[(*count)++] = i;
    }
    return 0;
}

void FakeDisplayBackend::DisplayBounds(DisplayID display, float& x, float& y, float& width, float& height)
{
    x = y = width = height = 0;
    if (FakeDisplay* d = Find(display))
    {
        x = d->x;
        y = d->y;
        width = d->width;
        height = d->height;
    }
}

bool FakeDisplayBackend::AvailableModes(DisplayID display, std::vector<DisplayBackendMode>& modes)
{
    FakeDisplay* d = Find(display);
    if (d == nullptr || !d->modesReadable)
        return false;
    modes = d->modes;
    return true;
}

bool FakeDisplayBackend::CurrentMode(DisplayID display, DisplayBackendMode& mode)
{
    FakeDisplay* d = Find(display);
    if (d == nullptr || !d->currentReadable)
        return false;
    // A negative index picks the custom mode, which lets a test report a current mode that is not
    // in the list. An index past the end, including 0 with an empty list, counts as unreadable.
    if (d->currentIndex < 0)
        mode = d->customCurrent;
    else if (static_cast<size_t>(d->currentIndex) < d->modes.size())
        mode = d->modes[static_cast<size_t>(d->currentIndex)];
    else
        return false;
    return true;
}

int32_t FakeDisplayBackend::SwitchToMode(DisplayID display, const DisplayBackendMode& mode)
{
    FakeDisplay* d = Find(display);
    if (d == nullptr)
        return -1;
    // The request is recorded before the error is checked, so a test can also see the attempts
    // that failed.
    d->switchedModes.push_back(mode.mode);
    if (d->switchError != 0)
        return d->switchError;
    for (size_t i = 0; i < d->modes.size(); ++i)
    {
        const DisplayBackendMode& m = d->modes[i];
        // The refresh rate is not compared. If several entries match, the last one becomes
        // current; if none does, the current mode stays and the call still returns 0.
        if (m.mode == mode.mode && m.bitsPerPixel == mode.bitsPerPixel && m.width == mode.width &&
            m.height == mode.height)
            d->currentIndex = static_cast<int>(i);
    }
    return 0;
}

uint32_t FakeDisplayBackend::BytesPerRow(DisplayID display)
{
    DisplayBackendMode mode;
    // A width of 1024 at 32 bits gives 1024 * 32 / 8 = 4096 bytes, with no padding. An unreadable
    // current mode gives 0.
    return CurrentMode(display, mode) ? static_cast<uint32_t>(mode.width * mode.bitsPerPixel / 8) : 0;
}

uint32_t FakeDisplayBackend::BitsPerPixel(DisplayID display)
{
    DisplayBackendMode mode;
    return CurrentMode(display, mode) ? static_cast<uint32_t>(mode.bitsPerPixel) : 0;
}

// No display has pixel memory to draw into, so every ID gets null.
void* FakeDisplayBackend::BaseAddress(DisplayID)
{
    return nullptr;
}

bool FakeDisplayBackend::BeamPosition(DisplayID display, int32_t& line)
{
    // On failure `line` keeps whatever the caller had in it.
    FakeDisplay* d = Find(display);
    if (d == nullptr || !d->haveBeam)
        return false;
    line = d->beamLine;
    return true;
}

int32_t FakeDisplayBackend::GetTransferTable(DisplayID display, uint32_t capacity, float* red, float* green,
                                             float* blue, uint32_t* sampleCount)
{
    *sampleCount = 0;
    FakeDisplay* d = Find(display);
    if (d == nullptr)
        return -1;
    if (d->gammaReadError != 0)
        return d->gammaReadError;
    // The red table's length sets the count for all three channels, so a test that replaces the
    // tables must keep green and blue at least as long as red.
    uint32_t n = std::min<uint32_t>(static_cast<uint32_t>(d->gammaRed.size()), capacity);
    std::copy_n(d->gammaRed.begin(), n, red);
    std::copy_n(d->gammaGreen.begin(), n, green);
    std::copy_n(d->gammaBlue.begin(), n, blue);
    *sampleCount = n;
    return 0;
}

int32_t FakeDisplayBackend::SetTransferTable(DisplayID display, uint32_t count, const float* red,
                                             const float* green, const float* blue)
{
    FakeDisplay* d = Find(display);
    if (d == nullptr)
        return -1;
    // Failing calls count too. Since the counter is raised before the comparison, the first call
    // is number 1 and a `failGammaSetOnCall` of 0 never matches. The failing call leaves the
    // tables and the history as they were.
    ++d->gammaSetCalls;
    if (d->failGammaSetOnCall == d->gammaSetCalls)
        return d->gammaSetError;
    d->gammaRed.assign(red, red + count);
    d->gammaGreen.assign(green, green + count);
    d->gammaBlue.assign(blue, blue + count);
    // Reads the first entry unconditionally, so `count` must be at least 1.
    d->redHistory.push_back(red[0]);
    return 0;
}

int32_t FakeDisplayBackend::BeginFullScreen(DisplayID display, const MORGBColor&, MOWindow* window,
                                            void** restoreState)
{
    FakeDisplay* d = Find(display);
    if (d == nullptr)
        return -1;
    if (d->fullScreenError != 0)
        return d->fullScreenError;
    // The address of this display's own flag serves as the restore token, and EndFullScreen
    // accepts only that address. A token from another display is therefore refused with -1. The
    // token and the window pointer both rely on the display staying at its address.
    d->desktopHeld = true;
    *window = d;
    *restoreState = &d->desktopHeld;
    return 0;
}

int32_t FakeDisplayBackend::EndFullScreen(DisplayID display, void* restoreState)
{
    FakeDisplay* d = Find(display);
    if (d == nullptr || restoreState != &d->desktopHeld)
        return -1;
    // A scripted error returns before the flag is cleared, so the desktop still counts as held.
    if (d->endFullScreenError != 0)
        return d->endFullScreenError;
    d->desktopHeld = false;
    return 0;
}

double FakeDisplayBackend::UpTime()
{
    // Time moves on with every reading, so a loop that polls until a deadline ends without real
    // waiting. From the defaults the first reading is 100.25 and the second 100.5.
    clock += clockStep;
    return clock;
}

void FakeDisplayBackend::DelayUntil(double seconds)
{
    delays.push_back(seconds);
    // A time already past is recorded but does not turn the clock back.
    if (seconds > clock)
        clock = seconds;
}

const platform::PlatformDisplay* FakeDisplayBackend::Device(DisplayID display)
{
    FakeDisplay* d = Find(display);
    // `displays` can grow beyond the fixed device array, so a display with ID 64 or higher exists
    // but has no device.
    if (d == nullptr || !d->hasDevice || display >= kMaxFakeDisplays)
        return nullptr;
    return &devices[display];
}

bool FakeDisplayBackend::ProbeRenderer(const platform::PlatformDisplay* device, DisplayRendererFacts& facts)
{
    if (device == nullptr)
        return false;
    FakeDisplay* d = Find(static_cast<DisplayID>(device->index));
    if (d == nullptr || !d->rendererReadable)
        return false;
    facts = d->renderer;
    return true;
}

uint32_t FakeDisplayBackend::KeyModifiers()
{
    return modifiers;
}

ModeloomFake::ModeloomFake(FakeDisplayBackend& backend)
{
    // The backend has to be selected before the library is initialised, because initialising runs
    // on the selected one. It is held by address and must outlive this object. A failed start is
    // not raised here but left in `initializeResult` for the test to check.
    SetModeloomBackend(&backend);
    initializeResult = InitializeModeloom();
}

ModeloomFake::~ModeloomFake()
{
    // The library is shut down while the fake is still selected; only then is the selection
    // cleared.
    TerminateModeloom();
    SetModeloomBackend(nullptr);
}

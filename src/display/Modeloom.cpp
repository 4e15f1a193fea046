// The interface functions of the display-mode library: its state, the display
// list, the display factory and the fades.
#include "Modeloom.h"

#include <chrono>
#include <cstring>
#include <new>

#include "CocoaDisplay.h"
#include "DisplayBackend.h"
#include "ModeloomPrint.h"
#include "PlatformThreads.h"
#include "RetraceProc.h"
#include "SDLDisplayBackend.h"

namespace {

// Size of the identifier array that GetDisplayList keeps on the stack, and so the largest number
// of displays it returns.
constexpr uint32_t kMaxActiveDisplays = 256;
constexpr MOVersion gMOVersion = {0x01, 0x1C, 0x80, 0x00};

// chosenBackend is the one asked for and loadedBackend the one in use; they can differ between
// SetModeloomBackend and the next InitializeModeloom. isInitted is set only after a successful
// load, so while it is set loadedBackend is not null.
struct ModeloomState
{
    uint8_t isInitted = 0;
    uint8_t usingCocoa = 0;
    uint8_t isAltiVecPresent = 0;
    // The backend whose functions are loaded (the function table), or null.
    DisplayBackend* loadedBackend = nullptr;
    DisplayBackend* chosenBackend = nullptr;
};

ModeloomState state;

// Built on the first call and kept until the program ends, so it is not constructed as long as
// another backend is chosen.
DisplayBackend* DefaultBackend()
{
    static platform::SDLDisplayBackend sdlBackend;
    return &sdlBackend;
}

int32_t LoadDirectDisplayAPI(DisplayBackend* backend)
{
    if (state.loadedBackend == backend)
    {
        ModeloomPrint("ApplicationServices found already loaded. Retaining...");
        return kMONoError;
    }
    ModeloomPrint("Loading the Direct Display API...");
    if (!backend->LoadFunctions())
        return kMODirectDisplayUnavailable;
    // Recorded only after the functions have loaded, so a failed load leaves the state as it was
    // and can be tried again.
    state.loadedBackend = backend;
    ModeloomPrint("DirectDisplay API loaded from Cocoa.");
    return kMONoError;
}

MODisplay* MakeNewMODisplay(const MORect* rect)
{
    // Before initialization the display is given a null backend, and its constructor has to deal
    // with that.
    MODisplay* display = new CocoaDisplay(state.isInitted ? state.loadedBackend : nullptr, rect);
    // Thrown like the constructor's own codes, so NewScreenRef handles both in one catch.
    if (display == nullptr)
        throw kMOOutOfMemory;
    return display;
}

// current + t x (target - current): the difference in single precision, the blend in double.
void BlendChannel(const float* from, const float* to, double t, float* out)
{
    for (int i = 0; i < 256; ++i)
    {
        // For example, from 0.25 to 0.75 at t = 0.5 the difference is 0.5 and the result 0.5; t =
        // 0 gives the starting value back.
        float difference = to[i] - from[i];
        out[i] = static_cast<float>(from[i] + t * difference);
    }
}

void BlendTable(const MOGammaTable& current, const MOGammaTable& target, double t, MOGammaTable& blended)
{
    BlendChannel(current.red, target.red, t, blended.red);
    BlendChannel(current.green, target.green, t, blended.green);
    BlendChannel(current.blue, target.blue, t, blended.blue);
}

// Makes a flat table: each input level maps to the same output, so the whole screen takes on the
// colour whatever is drawn. The 16-bit channels are scaled to 0 to 1, with 65535 giving 1.0 and 0
// giving 0.0.
void FillColourTable(const MORGBColor& colour, MOGammaTable& table)
{
    float red = static_cast<float>(colour.red) / 65535.0f;
    float green = static_cast<float>(colour.green) / 65535.0f;
    float blue = static_cast<float>(colour.blue) / 65535.0f;
    for (int i = 0; i < 256; ++i)
    {
        table.red[i] = red;
        table.green[i] = green;
        table.blue[i] = blue;
    }
}

} // namespace

// Only records the choice; the loaded backend stays in use until the next InitializeModeloom. Null
// goes back to the default one. The object is not owned here and must outlive its use.
void SetModeloomBackend(DisplayBackend* backend)
{
    state.chosenBackend = backend;
}

DisplayBackend* ModeloomBackend()
{
    return state.chosenBackend != nullptr ? state.chosenBackend : DefaultBackend();
}

// Can be called repeatedly: with the same backend loaded it returns at once, and with a different
// one chosen it swaps them.
int32_t InitializeModeloom()
{
    state.usingCocoa = 1;
    // No processor feature of the library depends on a vector unit.
    state.isAltiVecPresent = 0;
    DisplayBackend* backend = ModeloomBackend();
    if (state.isInitted)
    {
        if (state.loadedBackend == backend)
            return kMONoError;
        // Another backend was chosen since: load that one in place of the old.
        state.loadedBackend->UnloadFunctions();
        state.loadedBackend = nullptr;
        // Cleared before the new load, so if that fails the library counts as uninitialized and
        // does not point at a backend already unloaded.
        state.isInitted = 0;
    }
    int32_t error = LoadDirectDisplayAPI(backend);
    if (error != kMONoError)
        return error;
    state.isInitted = 1;
    return kMONoError;
}

// Does nothing when the library is not initialized. chosenBackend is kept, so a later
// InitializeModeloom loads the same choice again.
void TerminateModeloom()
{
    if (!state.isInitted)
        return;
    if (state.usingCocoa && state.loadedBackend != nullptr)
    {
        state.loadedBackend->UnloadFunctions();
        state.loadedBackend = nullptr;
    }
    state.isInitted = 0;
    state.usingCocoa = 0;
}

int32_t GetModeloomVersion(MOVersion* version)
{
    if (version == nullptr)
        return kMOParameterError;
    *version = gMOVersion;
    return kMONoError;
}

// Returns an array that the caller gives back through DisposeDisplayList. The result is null when
// the library is not initialized, no display was found or the allocation failed. In the last case
// count still holds the number found, so callers must test the pointer and not the count.
MORect* GetDisplayList(uint32_t* count)
{
    uint32_t found = 0;
    DisplayBackend::DisplayID ids[kMaxActiveDisplays];
    DisplayBackend* backend = state.isInitted ? state.loadedBackend : nullptr;
    if (backend != nullptr)
    {
        int32_t error = backend->GetActiveDisplayList(kMaxActiveDisplays, ids, &found);
        if (error != 0)
            ModeloomPrint("Got error # %ld attempting to fetch the active display list from CoreGraphics.",
                          static_cast<long>(error));
        // Keeps the loop below inside ids whatever total the backend reports.
        if (found > kMaxActiveDisplays)
            found = kMaxActiveDisplays;
    }
    MORect* list = found == 0 ? nullptr : new (std::nothrow) MORect[found];
    if (list == nullptr)
        ModeloomPrint("Out of memory error when trying to fetch a list of displays.");
    else
    {
        for (uint32_t i = 0; i < found; ++i)
        {
            float x = 0, y = 0, width = 0, height = 0;
            backend->DisplayBounds(ids[i], x, y, width, height);
            // The bounds come as origin and size in floats, and fractions are dropped. A display
            // at 1920, 0 of 1280 x 720 gets left 1920, right 3200, top 0 and bottom 720, held in
            // 16-bit fields.
            int top = static_cast<int>(y), left = static_cast<int>(x);
            list[i].top = static_cast<int16_t>(top);
            list[i].left = static_cast<int16_t>(left);
            list[i].bottom = static_cast<int16_t>(top + static_cast<int>(height));
            list[i].right = static_cast<int16_t>(left + static_cast<int>(width));
        }
    }
    if (count != nullptr)
        *count = found;
    return list;
}

void DisposeDisplayList(MORect* list)
{
    delete[] list;
}

// The point where thrown result codes become a return value: a failure gives null, with the code
// in error if the caller passed one. Only int32_t is caught here. The display is given back
// through DisposeScreenRef.
MODisplay* NewScreenRef(const MORect* rect, int32_t* error)
{
    try
    {
        MODisplay* display = MakeNewMODisplay(rect);
        if (error != nullptr)
            *error = kMONoError;
        return display;
    }
    catch (int32_t code)
    {
        if (error != nullptr)
            *error = code;
        return nullptr;
    }
}

// The virtual destructor runs the implementation's cleanup, and the memory goes back through the
// class's own operator delete. Null is allowed.
void DisposeScreenRef(MODisplay* display)
{
    delete display;
}

int32_t GetCurrentSetting(MODisplay* display, MOInfo* info)
{
    if (display == nullptr)
        return kMONoDisplay;
    return display->GetCurrentScreenSetting(info);
}

uint32_t GetColorDepthsAtThisResolution(MODisplay* display)
{
    return display == nullptr ? 0 : display->GetColorDepthsAtThisResolution();
}

// The list comes from the display itself, so it must be handed back to that same display through
// DisposeResolutionList. Without a display the count is set to 0, so a loop over the result does
// nothing.
MOInfo* GetResolutionList(MODisplay* display, uint32_t* count)
{
    if (display == nullptr)
    {
        if (count != nullptr)
            *count = 0;
        return nullptr;
    }
    return display->GetResolutionList(count);
}

void DisposeResolutionList(MODisplay* display, MOInfo* list)
{
    // Only the display knows how to free its list, so with a null display nothing is freed.
    if (display != nullptr)
        display->DisposeResolutionList(list);
}

// A null display means there is nothing to do and counts as success. The calls below for
// resolution, desktop and icon positions follow the same rule, whereas GetCurrentSetting and
// GetGamma answer kMONoDisplay because they have nothing to report.
int32_t SetColorDepth(MODisplay* display, uint32_t depth)
{
    return display == nullptr ? kMONoError : display->SetColorDepth(depth);
}

int32_t SetResolution(MODisplay* display, int32_t resolutionID)
{
    return display == nullptr ? kMONoError : display->SetResolution(resolutionID);
}

int32_t SetResolutionAndColorDepth(MODisplay* display, int32_t resolutionID, uint32_t depth)
{
    return display == nullptr ? kMONoError : display->SetResolutionAndColorDepth(resolutionID, depth);
}

int32_t GetCurrentScreenDrawingInfo(MODisplay* display, MODrawInfo* info)
{
    if (display != nullptr && info != nullptr)
        display->GetCurrentDrawingInfo(info);
    return kMONoError;
}

int32_t AcquireDesktop(MODisplay* display, MOWindow* blankingWindow, const MORGBColor* colour)
{
    return display == nullptr ? kMONoError : display->AcquireDesktop(blankingWindow, colour);
}

int32_t ReleaseDesktop(MODisplay* display)
{
    return display == nullptr ? kMONoError : display->ReleaseDesktop();
}

int32_t SaveIconPositions(MODisplay* display, MOHandle* positions)
{
    return display == nullptr ? kMONoError : display->SaveIconPositions(positions);
}

int32_t RestoreIconPositions(MODisplay* display, MOHandle positions)
{
    return display == nullptr ? kMONoError : display->RestoreIconPositions(positions);
}

const platform::PlatformDisplay* GetScreenDevice(MODisplay* display, int32_t* error)
{
    // No display gives a null result but no error, so the caller must test the pointer as well as
    // the code.
    if (display == nullptr)
    {
        if (error != nullptr)
            *error = kMONoError;
        return nullptr;
    }
    return display->GetDisplay(error);
}

int32_t GetGamma(MODisplay* display, MOGammaTable* table)
{
    if (display == nullptr)
        return kMONoDisplay;
    return display->GetGamma(table);
}

int32_t SetGamma(MODisplay* display, const MOGammaTable* table)
{
    // Tested before the table, so with no display even a null table is accepted.
    if (display == nullptr)
        return kMONoError;
    if (table == nullptr)
        return kMOParameterError;
    return display->SetGamma(table);
}

// Seconds from the loaded backend, or from the steady clock when none is loaded. The two need not
// share a starting point, so compare only times taken while the library stayed in the same state.
double GetCurrentTime()
{
    if (state.isInitted && state.loadedBackend != nullptr)
        return state.loadedBackend->UpTime();
    return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

// Blocks the caller for the whole fade and sets blended tables as fast as the display takes them.
// With zero or negative seconds the loop does not run, so there is no division by zero and the
// target is set at once.
int32_t FadeToGamma(MODisplay* display, const MOGammaTable* target, double seconds)
{
    if (target == nullptr)
        return kMOParameterError;
    // Taken before the current gamma is read, so the time of that read counts as part of the fade.
    double start = GetCurrentTime();
    double end = start + seconds;
    if (display == nullptr)
        return kMONoDisplay;
    MOGammaTable current;
    int32_t error = display->GetGamma(&current);
    if (error != kMONoError)
        return error;
    MOGammaTable blended;
    for (double now = GetCurrentTime(); now < end; now = GetCurrentTime())
    {
        // Each step blends from the table read at the start and not from the last step, so
        // rounding does not add up. A fade of 2 seconds started at 10.0 has t = 0.25 at 10.5.
        BlendTable(current, *target, (now - start) / seconds, blended);
        // A failed step ends the blending early; the final set below is still tried, and its code
        // is the one returned.
        if (display->SetGamma(&blended) != kMONoError)
            break;
    }
    // The loop stops short of t = 1, so the exact target has to be set here.
    return display->SetGamma(target);
}

// Fades to a flat table of the colour and leaves it in place. The previous gamma is not kept, so a
// caller who wants to return to it must read it with GetGamma beforehand.
int32_t FadeToColor(MODisplay* display, const MORGBColor* colour, double seconds)
{
    if (display == nullptr)
        return kMONoDisplay;
    if (colour == nullptr)
        return kMOParameterError;
    MOGammaTable flat;
    FillColourTable(*colour, flat);
    return FadeToGamma(display, &flat, seconds);
}

// Fades several displays in step, displays[i] towards targets[i], with one t for the whole round.
// There must be at least count entries in both arrays.
int32_t FadeToGammaMultiple(MODisplay** displays, int32_t count, const MOGammaTable* targets, double seconds)
{
    if (targets == nullptr)
        return kMOParameterError;
    if (count < 0 || (displays == nullptr && count > 0))
        return kMOParameterError;
    double start = GetCurrentTime();
    double end = start + seconds;
    // The extra element keeps the arrays from having zero length when count is 0.
    MOGammaTable* current = new (std::nothrow) MOGammaTable[static_cast<size_t>(count) + 1];
    MOGammaTable* blended = new (std::nothrow) MOGammaTable[static_cast<size_t>(count) + 1];
    // Deleting null does nothing, so both can be released whichever allocation failed.
    if (current == nullptr || blended == nullptr)
    {
        delete[] current;
        delete[] blended;
        return kMOOutOfMemory;
    }
    int32_t result = kMONoError;
    // Reads all starting tables before any display is changed, so a failure here leaves every
    // screen as it was. It also finds null entries, which lets the loops below use the displays
    // without testing them.
    for (int32_t i = 0; i < count && result == kMONoError; ++i)
    {
        if (displays[i] == nullptr)
            result = kMONoDisplay;
        else
            result = displays[i]->GetGamma(&current[i]);
    }
    if (result != kMONoError)
    {
        delete[] current;
        delete[] blended;
        return result;
    }
    for (double now = GetCurrentTime(); now < end && result == kMONoError; now = GetCurrentTime())
    {
        double t = (now - start) / seconds;
        for (int32_t i = 0; i < count; ++i)
        {
            BlendTable(current[i], targets[i], t, blended[i]);
            int32_t error = displays[i]->SetGamma(&blended[i]);
            if (error != kMONoError)
            {
                // Kept for the return value, unlike in FadeToGamma, and it also ends the outer
                // loop.
                result = error;
                break;
            }
        }
    }
    // Done after a failed step too, so no display is left on a half-blended table. The results of
    // these calls are not examined.
    for (int32_t i = 0; i < count; ++i)
        displays[i]->SetGamma(&targets[i]);
    delete[] current;
    delete[] blended;
    return result;
}

int32_t FadeToColorMultiple(MODisplay** displays, int32_t count, const MORGBColor* colour, double seconds)
{
    if (colour == nullptr || count < 0)
        return kMOParameterError;
    MOGammaTable* tables = new (std::nothrow) MOGammaTable[static_cast<size_t>(count) + 1];
    if (tables == nullptr)
        return kMOOutOfMemory;
    // FadeToGammaMultiple wants one target per display, so the same flat table is repeated count
    // times. Testing the displays themselves is left to that function.
    for (int32_t i = 0; i < count; ++i)
        FillColourTable(*colour, tables[i]);
    int32_t result = FadeToGammaMultiple(displays, count, tables, seconds);
    delete[] tables;
    return result;
}

int32_t WaitForVerticalRetrace(MODisplay* display)
{
    return display == nullptr ? kMONoError : display->WaitForVerticalRetrace();
}

RetraceProc* InstallVerticalRetraceProcedure(MODisplay* display, MORetraceProcedure procedure, int32_t refCon)
{
    // A null procedure is refused here, while EmulateVerticalRetraceProcedure passes its procedure
    // on to the display untested.
    if (display == nullptr || procedure == nullptr)
        return nullptr;
    return display->InstallVerticalRetraceProcedure(procedure, refCon);
}

RetraceProc* EmulateVerticalRetraceProcedure(MODisplay* display, uint32_t rate, MORetraceProcedure procedure,
                                             int32_t refCon)
{
    if (display == nullptr)
        return nullptr;
    return display->EmulateVBL(rate, procedure, refCon);
}

// The procedure carries the display that made it, so the caller needs only the handle. That
// display must still exist, so dispose of its procedures before the display.
void DisposeVerticalRetraceProcedure(RetraceProc* retraceProc)
{
    if (retraceProc == nullptr || retraceProc->display == nullptr)
        return;
    retraceProc->display->DisposeVerticalRetraceProcedure(retraceProc);
}

// The calling thread (0) needs no look-up here: the thread calls are always there.
int32_t RescheduleStdThread(uint64_t thread, int timesharing, int importance)
{
    // Timesharing goes first, and importance is set only if that succeeded. When the second call
    // fails, the timesharing change stays in force.
    int32_t result = platform::SetThreadTimesharing(thread, timesharing);
    if (result == kMONoError)
        result = platform::SetThreadImportance(thread, importance);
    return result;
}

// Either pointer may be null to leave that value out. If reading timesharing fails, importance is
// not written.
int32_t GetStdThreadSchedule(uint64_t thread, int* importance, int* timesharing)
{
    if (timesharing != nullptr)
    {
        const int32_t result = platform::GetThreadTimesharing(thread, *timesharing);
        if (result != kMONoError)
            return result;
    }
    if (importance != nullptr)
        return platform::GetThreadImportance(thread, *importance);
    return kMONoError;
}

// Converts to whole nanoseconds, with 1.5 giving 1500000000. Zero, negative and NaN input gives 0.
uint64_t SecondsToAbsolute(double seconds)
{
    if (!(seconds > 0.0))
        return 0;
    // 2^64 nanoseconds are about 18446744073.7 seconds. Converting a larger double to uint64_t is
    // undefined, so from the last whole second on the result is held at the maximum.
    if (seconds >= 18446744073.0)
        return UINT64_MAX;
    return static_cast<uint64_t>(seconds * 1e9);
}

// Reverses SecondsToAbsolute. A double holds whole numbers exactly up to 2^53, so beyond about 104
// days of nanoseconds the lowest digits are rounded.
double AbsoluteToSeconds(uint64_t absolute)
{
    return static_cast<double>(absolute) * 1e-9;
}

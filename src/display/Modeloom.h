// Modeloom, the display-mode library: the displays, their screen modes, mode
// switching, gamma tables and fades, retrace procedures and the resolution
// confirmation.
//
// Its face is a set of free functions that answer 32-bit result codes (below;
// any other non-zero value is an error code of the platform passed through).
// Inside, display objects (MODisplay) throw their codes and the interface
// catches them: no exception leaves these functions. The library uses no other
// subsystem of the game and prints its diagnostics to standard output.
//
// The platform's displays are reached through one DisplayBackend
// (DisplayBackend.h): the SDL one by default, a scripted one in tests
// (SetModeloomBackend before InitializeModeloom). The confirmation window and
// dialog are windows of the platform layer (ModeloomConfirmation.h), the
// thread scheduling the system's (PlatformThreads.h).
//
// Calling order: InitializeModeloom; GetDisplayList; NewScreenRef for a
// display's rectangle; queries, switches and fades; DisposeResolutionList,
// DisposeScreenRef, DisposeDisplayList; TerminateModeloom last.
// Main thread only, except the retrace procedures, which run on threads of
// their own.
#pragma once

#include <cstdint>

namespace platform {
struct PlatformDisplay;
}

class DisplayBackend;
class MODisplay;
class RetraceProc;

// Result codes.
constexpr int32_t kMONoError = 0;
constexpr int32_t kMODirectDisplayUnavailable = 2;  // platform functions missing
constexpr int32_t kMODisplayNotFound = 4;           // no display under the rectangle
constexpr int32_t kMOModeListUnavailable = 5;       // mode list or current mode unreadable
constexpr int32_t kMODepthNotAvailable = 6;         // no mode of that depth at that size
constexpr int32_t kMOResolutionNotAvailable = 7;    // unknown mode ID; resolution not confirmed
constexpr int32_t kMOOutOfMemory = 8;
constexpr int32_t kMONoDisplay = 9;                 // null display reference
constexpr int32_t kMONoRefreshRate = 11;            // retrace timing impossible
constexpr int32_t kMOParameterError = -50;          // null pointer, non-zero reserved byte

// A platform rectangle in global coordinates.
struct MORect
{
    int16_t top;
    int16_t left;
    int16_t bottom;
    int16_t right;
};

// One screen mode, or one entry of a resolution list (modes alike in size,
// refresh and flag bits 0 to 2 merged, their depths OR-ed into colorDepths).
struct MOInfo
{
    int32_t resolutionID;   // platform mode ID; in a list entry, that of the group's first mode
    uint32_t refreshRate;   // hertz, 16.16 fixed point; 0 when the platform gives none
    int32_t height;
    int32_t width;
    uint32_t colorDepths;   // bits per pixel of one mode; in a list entry the OR of them
    uint16_t flags;         // bit 0 stretched (0x800), bit 1 (0x20), bit 2 (0x40)
    uint8_t isSafe;         // platform flags 0x1 or 0x20000000
    uint8_t reserved;       // 0
    uint8_t name[32];       // length byte and up to 31 characters
};
static_assert(sizeof(MOInfo) == 56, "MOInfo is 56 bytes");

constexpr uint16_t kMOFlagStretched = 0x1;
constexpr uint16_t kMOFlagBit1 = 0x2;
constexpr uint16_t kMOFlagBit2 = 0x4;

struct MODrawInfo
{
    void* baseAddress;
    uint32_t rowBytes;
    uint32_t bitsPerPixel;
    MORect bounds;
    uint32_t reserved;
};

// Entry i of each channel is the output level (0.0 to 1.0) for input level i.
struct MOGammaTable
{
    float red[256];
    float green[256];
    float blue[256];
};
static_assert(sizeof(MOGammaTable) == 3072, "MOGammaTable is 3072 bytes");

// 16 bits per component, 0 to 65535.
struct MORGBColor
{
    uint16_t red;
    uint16_t green;
    uint16_t blue;
};

// Major revision, minor revision and fix level in one byte, stage, non-release revision.
struct MOVersion
{
    uint8_t majorRevision;
    uint8_t minorAndBugRevision;
    uint8_t stage;
    uint8_t nonRelease;
};

// An opaque window of the platform (the blanking window of a held desktop).
using MOWindow = void*;
// Saved desktop icon positions: always empty, the icons are never moved.
struct MOIconPositions;
using MOHandle = MOIconPositions*;

using MORetraceProcedure = void (*)(int32_t refCon);

// The backend every later InitializeModeloom uses; null selects the SDL backend.
void SetModeloomBackend(DisplayBackend* backend);
// The backend in use (the SDL one unless another was set).
DisplayBackend* ModeloomBackend();

int32_t InitializeModeloom();
void TerminateModeloom();
int32_t GetModeloomVersion(MOVersion* version);

// The rectangles of the active displays in the platform's order, or null (count 0).
MORect* GetDisplayList(uint32_t* count);
void DisposeDisplayList(MORect* list);

// The display under `rect` (null: the display at the origin), or null with the code in *error.
MODisplay* NewScreenRef(const MORect* rect, int32_t* error);
void DisposeScreenRef(MODisplay* display);

int32_t GetCurrentSetting(MODisplay* display, MOInfo* info);
uint32_t GetColorDepthsAtThisResolution(MODisplay* display);
MOInfo* GetResolutionList(MODisplay* display, uint32_t* count);
void DisposeResolutionList(MODisplay* display, MOInfo* list);
int32_t SetColorDepth(MODisplay* display, uint32_t depth);
int32_t SetResolution(MODisplay* display, int32_t resolutionID);
int32_t SetResolutionAndColorDepth(MODisplay* display, int32_t resolutionID, uint32_t depth);
int32_t GetCurrentScreenDrawingInfo(MODisplay* display, MODrawInfo* info);
int32_t AcquireDesktop(MODisplay* display, MOWindow* blankingWindow, const MORGBColor* colour);
int32_t ReleaseDesktop(MODisplay* display);
int32_t SaveIconPositions(MODisplay* display, MOHandle* positions);
int32_t RestoreIconPositions(MODisplay* display, MOHandle positions);
// The display's graphics device (the drawing context's display), or null.
const platform::PlatformDisplay* GetScreenDevice(MODisplay* display, int32_t* error);

// Gamma and fades. The fades block the caller for their whole duration.
int32_t GetGamma(MODisplay* display, MOGammaTable* table);
int32_t SetGamma(MODisplay* display, const MOGammaTable* table);
int32_t FadeToGamma(MODisplay* display, const MOGammaTable* target, double seconds);
int32_t FadeToColor(MODisplay* display, const MORGBColor* colour, double seconds);
int32_t FadeToGammaMultiple(MODisplay** displays, int32_t count, const MOGammaTable* targets, double seconds);
int32_t FadeToColorMultiple(MODisplay** displays, int32_t count, const MORGBColor* colour, double seconds);
// Seconds on the backend's monotonic clock, the clock the fades read.
double GetCurrentTime();

// Retrace procedures: `procedure(refCon)` runs on a thread of its own, once per
// retrace (timed from the display's refresh rate) or at a fixed rate (16.16 Hz).
// Dispose stops the thread and waits for it before the object goes.
int32_t WaitForVerticalRetrace(MODisplay* display);
RetraceProc* InstallVerticalRetraceProcedure(MODisplay* display, MORetraceProcedure procedure, int32_t refCon);
RetraceProc* EmulateVerticalRetraceProcedure(MODisplay* display, uint32_t rate, MORetraceProcedure procedure,
                                             int32_t refCon);
void DisposeVerticalRetraceProcedure(RetraceProc* retraceProc);

// Resolution confirmation (ModeloomConfirmation.h): 0 when the user kept
// the new resolution, 7 when they reverted it, did not answer within 5
// seconds, or the window cannot be made (no video device). The old dialog
// answers 0 for a null display and 8 when it cannot be made. Both block the
// caller while they are up; the caller reverts on 7.
int32_t AskIfNewResolutionWorks();
int32_t AskIfNewResolutionWorksOld(MODisplay* display);

// Thread scheduling (PlatformThreads.h): `thread` is a kernel thread ID, 0 the
// calling thread. Reschedule sets the time-sharing word, then, when that
// worked, the importance; Get reads either (a null pointer skips it). The
// result is 0 or the system's errno value (EPERM: no privilege for a thread
// that stops time-sharing or rises above its limit).
int32_t RescheduleStdThread(uint64_t thread, int timesharing, int importance);
int32_t GetStdThreadSchedule(uint64_t thread, int* importance, int* timesharing);
// The platform's absolute time is a count of nanoseconds.
uint64_t SecondsToAbsolute(double seconds);
double AbsoluteToSeconds(uint64_t absolute);

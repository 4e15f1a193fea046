/*
 * Drives one display through a DisplayBackend: it lists and switches modes, reads and sets gamma,
 * takes the display full screen, and waits for or hooks the vertical retrace. The constructor
 * picks the display, and later calls use the displayID it stored. Mode queries pass backend modes
 * through ExtractModeDictionaryInfo, and ModesAlike then decides which of them are one resolution
 * at different depths. Mode changes end in SwitchMode. Full-screen state lives in blankingWindow
 * and fullScreenContext, which AcquireDesktop fills and a successful ReleaseDesktop clears.
 */
#include "CocoaDisplay.h"

#include <cmath>
#include <cstdio>
#include <cstring>
#include <vector>

#include "CocoaRetraceProc.h"
#include "ModeloomPrint.h"

struct MOIconPositions
{
};

namespace {

constexpr uint32_t kMaxListedDisplays = 256;

// Builds a length-prefixed name: byte 0 holds the length and the text follows without a
// terminator. 1920 by 1080 with a refreshRate of 3932160 (60 times 65536) becomes "1920 x 1080,
// 60.0 Hz" with length 20. A rate of 0 means unknown and leaves out the Hz part.
void ComposeName(MOInfo* info)
{
    char text[64];
    if (info->refreshRate == 0)
        std::snprintf(text, sizeof text, "%i x %i", info->width, info->height);
    else
        std::snprintf(text, sizeof text, "%i x %i, %1.1f Hz", info->width, info->height,
                      static_cast<double>(info->refreshRate) / 65536.0);
    // Cuts the text to 31 characters, so that with the length byte it takes at most 32 bytes.
    size_t length = std::strlen(text);
    if (length > 31)
        length = 31;
    info->name[0] = static_cast<uint8_t>(length);
    std::memcpy(info->name + 1, text, length);
}

// Single-precision linear resampling of `count` samples to 256 entries.
void ResampleChannel(float* channel, uint32_t count)
{
    float resampled[256];
    for (int i = 0; i < 256; ++i)
    {
        // Since i / 256 stays below 1, x stays below count and lo is a valid sample. With 128
        // samples, entry 1 falls at 0.5, halfway between samples 0 and 1.
        float x = static_cast<float>(count) * static_cast<float>(i) / 256.0f;
        float lowFloor = std::floor(x);
        int lo = static_cast<int>(lowFloor);
        int hi = static_cast<int>(std::ceil(x));
        // Only the upper neighbour can run past the end. With 128 samples, entry 255 falls at
        // 127.5, so hi drops from 128 to 127 and the curve ends flat.
        if (hi > static_cast<int>(count) - 1)
            hi = static_cast<int>(count) - 1;
        resampled[i] = channel[lo] + (x - lowFloor) * (channel[hi] - channel[lo]);
    }
    std::memcpy(channel, resampled, sizeof resampled);
}

} // namespace

// Takes the first display the backend reports under the rectangle, or under a 1 by 1 square at the
// origin when rect is null. Failures are thrown as kMO codes, so a constructed object has a
// backend and a display.
CocoaDisplay::CocoaDisplay(DisplayBackend* displayBackend, const MORect* rect) : backend(displayBackend)
{
    if (backend == nullptr)
        throw kMODirectDisplayUnavailable;
    float x = 0.0f, y = 0.0f, width = 1.0f, height = 1.0f;
    if (rect != nullptr)
    {
        x = rect->left;
        y = rect->top;
        width = static_cast<float>(rect->right - rect->left);
        height = static_cast<float>(rect->bottom - rect->top);
    }
    DisplayBackend::DisplayID found = 0;
    uint32_t count = 0;
    if (backend->GetDisplaysWithRect(x, y, width, height, 1, &found, &count) != 0 || count == 0)
        throw kMODisplayNotFound;
    displayID = found;
    // The list itself is discarded; it is read only to reject a display whose modes cannot be
    // listed.
    std::vector<DisplayBackendMode> modes;
    if (!backend->AvailableModes(displayID, modes))
        throw kMOModeListUnavailable;
}

// Gives the display back if the owner did not, as the full-screen state would otherwise outlive
// the object that holds its context.
CocoaDisplay::~CocoaDisplay()
{
    if (blankingWindow != nullptr || fullScreenContext != nullptr)
        ReleaseDesktop();
}

// Clears info first, so a field whose key is absent or unreadable stays 0 and the call still
// succeeds. An absent key is passed over quietly, except for the flags; an unreadable one is
// logged.
int32_t CocoaDisplay::ExtractModeDictionaryInfo(const DisplayBackendMode& mode, MOInfo* info)
{
    std::memset(info, 0, sizeof *info);
    auto readable = [&mode](uint32_t key, const char* failure) {
        if ((mode.present & key) == 0)
            return false;
        if ((mode.unreadable & key) != 0)
        {
            ModeloomPrint("%s", failure);
            return false;
        }
        return true;
    };
    if (readable(DisplayBackendMode::kKeyMode, "Failed to extract resolution mode. Modeloom may need to be updated."))
        info->resolutionID = mode.mode;
    if (readable(DisplayBackendMode::kKeyRefreshRate,
                 "Failed to extract refresh rate. Modeloom may need to be updated."))
    {
        // The rate is stored as 16.16 fixed point: 59.5 Hz becomes 3899392. The range check comes
        // before the cast because converting an out-of-range float to an integer is undefined;
        // 4294967040 is the largest float below 2 to the 32nd. NaN fails both comparisons and also
        // becomes 0.
        float rate = mode.refreshRate * 65536.0f;
        info->refreshRate = (rate > 0.0f && rate < 4294967040.0f) ? static_cast<uint32_t>(rate) : 0;
    }
    if (readable(DisplayBackendMode::kKeyHeight, "Failed to extract resolution height. Modeloom may need to be updated."))
        info->height = mode.height;
    if (readable(DisplayBackendMode::kKeyWidth, "Failed to extract resolution width. Modeloom may need to be updated."))
        info->width = mode.width;
    if (readable(DisplayBackendMode::kKeyBitsPerPixel, "Failed to extract bitdepth. Modeloom may need to be updated."))
        info->colorDepths = static_cast<uint32_t>(mode.bitsPerPixel);

    if ((mode.present & DisplayBackendMode::kKeyIOFlags) == 0)
        ModeloomPrint("Failed to retrieve video mode flags for this resolution. Whether the mode is safe is unknown.");
    else
    {
        uint32_t flags = 0;
        if ((mode.unreadable & DisplayBackendMode::kKeyIOFlags) != 0)
            ModeloomPrint("Failed to extract video mode flags. Modeloom may need to be updated.");
        else
            flags = mode.ioFlags;
        if (flags & DisplayBackendMode::kFlagStretched)
            info->flags |= kMOFlagStretched;
        if (flags & DisplayBackendMode::kFlagBit1)
            info->flags |= kMOFlagBit1;
        if (flags & DisplayBackendMode::kFlagBit2)
            info->flags |= kMOFlagBit2;
        // Either bit is enough. Without readable flags isSafe ends up 0, so an unknown mode is not
        // offered as safe.
        info->isSafe = (flags & (DisplayBackendMode::kFlagValid | DisplayBackendMode::kFlagSafe)) ? 1 : 0;
    }
    // Must come last, because the name is made from the width, height and rate filled in above.
    ComposeName(info);
    return kMONoError;
}

// Depth, resolutionID and isSafe are left out on purpose: modes that differ only in those count as
// one resolution, which is what lets the callers gather or choose depths.
bool CocoaDisplay::ModesAlike(const MOInfo& a, const MOInfo& b)
{
    constexpr uint16_t kCompared = kMOFlagStretched | kMOFlagBit1 | kMOFlagBit2;
    return a.height == b.height && a.width == b.width && a.refreshRate == b.refreshRate &&
           (a.flags & kCompared) == (b.flags & kCompared);
}

int32_t CocoaDisplay::GetCurrentDrawingInfo(MODrawInfo* info) const
{
    std::memset(info, 0, sizeof *info);
    float x = 0, y = 0, width = 0, height = 0;
    backend->DisplayBounds(displayID, x, y, width, height);
    info->bounds.top = static_cast<int16_t>(static_cast<int>(y));
    info->bounds.left = static_cast<int16_t>(static_cast<int>(x));
    // The far edges are computed from the sum before truncation. A display at x = -1920 with width
    // 1920 gives left -1920 and right 0. Coordinates must fit in 16 bits.
    info->bounds.bottom = static_cast<int16_t>(static_cast<int>(y + height));
    info->bounds.right = static_cast<int16_t>(static_cast<int>(x + width));
    info->rowBytes = backend->BytesPerRow(displayID);
    info->bitsPerPixel = backend->BitsPerPixel(displayID);
    info->baseAddress = backend->BaseAddress(displayID);
    return kMONoError;
}

// info must arrive with reserved set to 0, which is why the callers here start from a zeroed
// MOInfo. On success its colorDepths holds the depth of the current mode alone, not a set of
// depths.
int32_t CocoaDisplay::GetCurrentScreenSetting(MOInfo* info) const
{
    if (info == nullptr || info->reserved != 0)
        return kMOParameterError;
    DisplayBackendMode current;
    if (!backend->CurrentMode(displayID, current))
    {
        ModeloomPrint("currentMode is NULL! Error.");
        return kMOModeListUnavailable;
    }
    ExtractModeDictionaryInfo(current, info);
    std::vector<DisplayBackendMode> modes;
    if (!backend->AvailableModes(displayID, modes))
        return kMOModeListUnavailable;
    // Replaces the ID with that of the first alike mode in the list. GetResolutionList keeps the
    // first alike entry too, so the current setting can be found in that list by ID whatever its
    // depth.
    for (const DisplayBackendMode& mode : modes)
    {
        MOInfo candidate;
        ExtractModeDictionaryInfo(mode, &candidate);
        if (ModesAlike(candidate, *info))
        {
            info->resolutionID = candidate.resolutionID;
            break;
        }
    }
    return kMONoError;
}

uint32_t CocoaDisplay::GetColorDepthsAtThisResolution() const
{
    MOInfo current{};
    if (GetCurrentScreenSetting(&current) != kMONoError)
        return 0;
    std::vector<DisplayBackendMode> modes;
    if (!backend->AvailableModes(displayID, modes))
    {
        ModeloomPrint("Unable to fetch a list of available display modes when checking the color depths available "
                      "at this resolution. Returning 0 for available color depths.");
        return 0;
    }
    uint32_t depths = 0;
    for (const DisplayBackendMode& mode : modes)
    {
        MOInfo candidate;
        ExtractModeDictionaryInfo(mode, &candidate);
        // Depths are combined as bits: modes of 8, 16 and 32 bits give 56. This works because
        // those depths are distinct powers of two.
        if (ModesAlike(candidate, current))
            depths |= candidate.colorDepths;
    }
    return depths;
}

// A null table is accepted and does nothing. The platform may answer with fewer than 256 samples,
// in which case each channel is stretched to the full table.
int32_t CocoaDisplay::GetGamma(MOGammaTable* table) const
{
    if (table == nullptr)
        return kMONoError;
    uint32_t samples = 0;
    int32_t error = backend->GetTransferTable(displayID, 256, table->red, table->green, table->blue, &samples);
    if (error != 0)
    {
        ModeloomPrint("Got error # %ld attempting to get the current gamma from CoreGraphics", static_cast<long>(error));
        return error;
    }
    if (samples == 256)
        return kMONoError;
    // An empty or oversized answer cannot be resampled: there is no table to read.
    if (samples == 0 || samples > 256)
    {
        ModeloomPrint("Got %lu gamma samples from the platform; the gamma table cannot be read.",
                      static_cast<unsigned long>(samples));
        return kMOParameterError;
    }
    ResampleChannel(table->red, samples);
    ResampleChannel(table->green, samples);
    ResampleChannel(table->blue, samples);
    return kMONoError;
}

// Unlike GetGamma, this needs a table that is not null, with 256 entries in each channel.
int32_t CocoaDisplay::SetGamma(const MOGammaTable* table)
{
    return backend->SetTransferTable(displayID, 256, table->red, table->green, table->blue);
}

// Folds modes that differ only in depth into one entry, which keeps the first one's ID and name.
// The caller owns the array and gives it back through DisposeResolutionList.
MOInfo* CocoaDisplay::GetResolutionList(uint32_t* count) const
{
    std::vector<DisplayBackendMode> modes;
    if (!backend->AvailableModes(displayID, modes))
    {
        ModeloomPrint("Unable to read the available display modes for this device. CGDisplayAvailableModes returned "
                      "NULL. ");
        return nullptr;
    }
    // One entry per mode is the upper limit before merging, and the extra one keeps the array from
    // having zero length. nothrow makes a failed allocation come back as null for the check below.
    MOInfo* list = new (std::nothrow) MOInfo[modes.size() + 1];
    if (list == nullptr)
    {
        ModeloomPrint("Out of memory error allocating storage to hold the list of resolutions. Returning NULL. ");
        if (count != nullptr)
            *count = 0;
        return nullptr;
    }
    uint32_t entries = 0;
    for (const DisplayBackendMode& mode : modes)
    {
        MOInfo info;
        ExtractModeDictionaryInfo(mode, &info);
        bool merged = false;
        for (uint32_t i = 0; i < entries; ++i)
        {
            if (ModesAlike(list[i], info))
            {
                list[i].colorDepths |= info.colorDepths;
                merged = true;
                break;
            }
        }
        if (!merged)
            list[entries++] = info;
    }
    if (count != nullptr)
        *count = entries;
    return list;
}

// Matches the new[] in GetResolutionList; a null list is harmless.
void CocoaDisplay::DisposeResolutionList(MOInfo* list) const
{
    delete[] list;
}

int32_t CocoaDisplay::SaveIconPositions(MOHandle* positions) const
{
    if (positions == nullptr)
        return kMOParameterError;
    *positions = new (std::nothrow) MOIconPositions;
    return *positions == nullptr ? kMOOutOfMemory : kMONoError;
}

// Uses up the handle: it is deleted here, so a saved handle can be passed in only once.
int32_t CocoaDisplay::RestoreIconPositions(MOHandle positions) const
{
    if (positions == nullptr)
        return kMOParameterError;
    delete positions;
    return kMONoError;
}

// A null colour means black. When the desktop is already held the call logs that and reports
// success without starting a second full-screen session.
int32_t CocoaDisplay::AcquireDesktop(MOWindow* window, const MORGBColor* colour)
{
    if (fullScreenContext != nullptr)
    {
        ModeloomPrint("Error: Desktop found to be already acquired. ");
        return kMONoError;
    }
    MORGBColor erase = colour != nullptr ? *colour : MORGBColor{0, 0, 0};
    int32_t error = backend->BeginFullScreen(displayID, erase, &blankingWindow, &fullScreenContext);
    if (error == 0)
    {
        if (window != nullptr)
            *window = blankingWindow;
        ModeloomPrint("Desktop acquired.");
    }
    else
    {
        // Both are reset in case the backend wrote to them before failing; otherwise the
        // destructor would try to release a session that never began.
        blankingWindow = nullptr;
        fullScreenContext = nullptr;
        ModeloomPrint("Error: got error # %ld from BeginFullScreen().", static_cast<long>(error));
    }
    return error;
}

// Releasing twice is harmless, since the second call finds no context and returns without error.
// If the backend fails, the handles are kept, so a later call or the destructor can try again.
int32_t CocoaDisplay::ReleaseDesktop()
{
    if (fullScreenContext == nullptr)
    {
        ModeloomPrint("Error: Desktop was never acquired or already released.");
        return kMONoError;
    }
    int32_t error = backend->EndFullScreen(displayID, fullScreenContext);
    if (error == 0)
    {
        ModeloomPrint("Desktop Released.");
        blankingWindow = nullptr;
        fullScreenContext = nullptr;
    }
    else
        ModeloomPrint("Got error # %ld attempting to release the desktop using EndFullScreen().",
                      static_cast<long>(error));
    return error;
}

int32_t CocoaDisplay::SetColorDepth(uint32_t depth)
{
    std::vector<DisplayBackendMode> modes;
    if (!backend->AvailableModes(displayID, modes))
        return kMOModeListUnavailable;
    MOInfo current{};
    int32_t error = GetCurrentScreenSetting(&current);
    if (error != kMONoError)
        return error;
    // Nothing to switch, which avoids a needless mode change on the display.
    if (current.colorDepths == depth)
        return kMONoError;
    for (const DisplayBackendMode& mode : modes)
    {
        MOInfo candidate;
        ExtractModeDictionaryInfo(mode, &candidate);
        if (ModesAlike(candidate, current) && candidate.colorDepths == depth)
            return SwitchMode(mode);
    }
    return kMODepthNotAvailable;
}

// Keeps the present depth, so it fails with kMODepthNotAvailable when the new resolution has no
// mode of that depth.
int32_t CocoaDisplay::SetResolution(int32_t resolutionID)
{
    MOInfo current{};
    if (GetCurrentScreenSetting(&current) != kMONoError)
        return kMOModeListUnavailable;
    return SetResolutionAndColorDepth(resolutionID, current.colorDepths);
}

// Works in two passes. The ID only identifies a resolution, and its own mode may have another
// depth, so the second pass looks for an alike mode with the requested depth. If ID 5 is a 32-bit
// mode and depth 16 is asked for, its 16-bit twin is chosen.
int32_t CocoaDisplay::SetResolutionAndColorDepth(int32_t resolutionID, uint32_t depth)
{
    std::vector<DisplayBackendMode> modes;
    if (!backend->AvailableModes(displayID, modes))
        return kMOModeListUnavailable;
    const MOInfo* wanted = nullptr;
    MOInfo wantedInfo;
    for (const DisplayBackendMode& mode : modes)
    {
        ExtractModeDictionaryInfo(mode, &wantedInfo);
        if (wantedInfo.resolutionID == resolutionID)
        {
            // Points at the record outside the loop, and the break keeps the next mode from
            // overwriting it.
            wanted = &wantedInfo;
            break;
        }
    }
    if (wanted == nullptr)
    {
        ModeloomPrint("%ld bit color mode not found with resolutionID # %ld", static_cast<long>(depth),
                      static_cast<long>(resolutionID));
        return kMOResolutionNotAvailable;
    }
    for (const DisplayBackendMode& mode : modes)
    {
        MOInfo candidate;
        ExtractModeDictionaryInfo(mode, &candidate);
        if (ModesAlike(candidate, *wanted) && candidate.colorDepths == depth)
            return SwitchMode(mode);
    }
    return kMODepthNotAvailable;
}

int32_t CocoaDisplay::SwitchMode(const DisplayBackendMode& mode)
{
    return backend->SwitchToMode(displayID, mode);
}

// Estimates the time left in the frame from the beam's line instead of waiting for a signal, so it
// needs a known refresh rate.
int32_t CocoaDisplay::WaitForVerticalRetrace()
{
    DisplayBackendMode mode;
    if (!backend->CurrentMode(displayID, mode))
        return kMOModeListUnavailable;
    MOInfo info;
    ExtractModeDictionaryInfo(mode, &info);
    if (info.refreshRate == 0)
        return kMONoRefreshRate;
    int32_t beam = 0;
    if (!CocoaRetraceProc::ReadBeamPosition(backend, displayID, beam) || beam > info.height)
        beam = 0;
    double linesPerSecond = static_cast<double>(info.height) * info.refreshRate / 65536.0;
    double wait = (info.height - beam) / linesPerSecond;
    double now = backend->UpTime();
    uint64_t nanoseconds = static_cast<uint64_t>(wait * 1e9);
    backend->DelayUntil(now + static_cast<double>(nanoseconds) * 1e-9);
    return kMONoError;
}

// The caller owns the result and ends it through DisposeVerticalRetraceProcedure. An int32_t code
// thrown during construction stops here: it is logged and becomes a null return.
RetraceProc* CocoaDisplay::InstallVerticalRetraceProcedure(MORetraceProcedure procedure, int32_t refCon)
{
    CocoaRetraceProc* retraceProc = nullptr;
    try
    {
        retraceProc = new CocoaRetraceProc(this, backend, displayID, procedure, refCon);
        if (retraceProc == nullptr)
            throw kMOOutOfMemory;
    }
    catch (int32_t code)
    {
        ModeloomPrint("Encountered error #%ld attempting to install a Cocoa vertical retrace procedure.",
                      static_cast<long>(code));
        return nullptr;
    }
    return retraceProc;
}

// Differs from InstallVerticalRetraceProcedure in passing a rate chosen by the caller to the
// retrace object; ownership and failure handling are the same.
RetraceProc* CocoaDisplay::EmulateVBL(uint32_t rate, MORetraceProcedure procedure, int32_t refCon)
{
    CocoaRetraceProc* retraceProc = nullptr;
    try
    {
        retraceProc = new CocoaRetraceProc(this, backend, displayID, rate, procedure, refCon);
        if (retraceProc == nullptr)
            throw kMOOutOfMemory;
    }
    catch (int32_t code)
    {
        ModeloomPrint("Encountered error # %ld attempting to install a Cocoa vertical retrace procedure.",
                      static_cast<long>(code));
        return nullptr;
    }
    return retraceProc;
}

int32_t CocoaDisplay::DisposeVerticalRetraceProcedure(RetraceProc* retraceProc)
{
    delete retraceProc;
    return kMONoError;
}

// Finds the device by comparing bounds with those of this display, so the first listed display
// with the same rectangle is returned. A null result does not always come with a nonzero error:
// *error stays 0 when the listing fails or nothing matches.
const platform::PlatformDisplay* CocoaDisplay::GetDisplay(int32_t* error) const
{
    int32_t ignored = 0;
    if (error == nullptr)
        error = &ignored;
    *error = 0;
    MODrawInfo info;
    int32_t code = GetCurrentDrawingInfo(&info);
    if (code != kMONoError)
    {
        *error = code;
        return nullptr;
    }
    DisplayBackend::DisplayID ids[kMaxListedDisplays];
    uint32_t count = 0;
    if (backend->GetActiveDisplayList(kMaxListedDisplays, ids, &count) != 0)
        return nullptr;
    // The second bound protects ids in case the backend reports more displays than the array
    // holds.
    for (uint32_t i = 0; i < count && i < kMaxListedDisplays; ++i)
    {
        float x = 0, y = 0, width = 0, height = 0;
        backend->DisplayBounds(ids[i], x, y, width, height);
        int left = static_cast<int>(x), top = static_cast<int>(y);
        // Matches the edges from GetCurrentDrawingInfo as long as the bounds are whole numbers,
        // since there the sum is truncated and here each part is.
        int right = left + static_cast<int>(width), bottom = top + static_cast<int>(height);
        if (left == info.bounds.left && top == info.bounds.top && right == info.bounds.right &&
            bottom == info.bounds.bottom)
            return backend->Device(ids[i]);
    }
    return nullptr;
}

/*
 * Tests the display library's public calls for modes, display lists, the desktop and icon
 * positions against a fake platform backend. A test describes displays and their modes, makes a
 * ModeloomFake over the backend and opens a display through ScreenRef. It then compares result
 * codes and returned records, and looks into the FakeDisplay to see whether the platform was
 * really asked to switch or to hold the desktop. Diagnostics are read from the trace log, with
 * standard output captured to show that it stays empty.
 */
#include "Modeloom.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "CocoaDisplay.h"
#include "CocoaRetraceProc.h"
#include "FakeDisplayBackend.h"
#include "LogCapture.h"

namespace {

// The library's diagnostics so far: they reach the trace log, and nothing
// reaches standard output.
std::string Diagnostics(const LogCapture& trace)
{
    // GetCapturedStdout ends the capture, so each use of this function needs its own CaptureStdout
    // before the calls under test.
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "");
    return trace.Content();
}

} // namespace

namespace {

// The library's objects come from their own non-throwing allocation, so memory
// running out reaches the caller as code 8 and never as an exception.
static_assert(noexcept(MODisplay::operator new(sizeof(CocoaDisplay))));
// With a non-throwing operator new, a new expression that gets null skips the constructor and
// yields null, which the caller can test.
static_assert(noexcept(RetraceProc::operator new(sizeof(CocoaRetraceProc))));

using M = DisplayBackendMode;

// The name is a length-prefixed string: byte 0 holds the length and the characters follow, so no
// terminator is relied on.
std::string Name(const MOInfo& info)
{
    return std::string(reinterpret_cast<const char*>(info.name + 1), info.name[0]);
}

// Holds an open display for one scope. Declare it after the ModeloomFake, so that it is destroyed
// first and the display is disposed while the library still exists.
struct ScreenRef
{
    explicit ScreenRef(const MORect* rect = nullptr) : display(NewScreenRef(rect, &error)) {}
    ~ScreenRef() { DisposeScreenRef(display); }
    // Must stay declared before display. Members are initialized in this order, so -1 is written
    // first and NewScreenRef then stores its code over it; the other way round, the -1 would wipe
    // out the code.
    int32_t error = -1;
    MODisplay* display;
};

struct MergeCase
{
    const char* what;
    std::vector<M> modes;
    // Expected entries: ID, width, height, depth mask, safe, name.
    struct Entry
    {
        int32_t id;
        // The depths added up, one bit for each: 8 + 16 + 32 gives 0x38, and 16 + 32 gives 48.
        uint32_t depths;
        // Taken from the first mode merged into the entry, not combined: a safe mode followed by
        // an unsafe one gives 1, an unsafe one followed by a safe one gives 0.
        uint8_t isSafe;
        // The rate is shown with one decimal, so 59.94 becomes 59.9, and is left out when it is 0.
        const char* name;
    };
    std::vector<Entry> entries;
};

class ModeloomTest : public ::testing::Test
{
protected:
    FakeDisplayBackend backend;
};

// Modes merge when size, rate, the stretched flag and flag bit 2 agree. The entry keeps the ID and
// place of its first mode, and the modes need not be neighbours: 5 and 6 merge into entry 5
// although mode 4 stands between them.
TEST_F(ModeloomTest, ResolutionListMergesAlikeModes)
{
    const std::vector<MergeCase> cases = {
        {"three depths of one size and rate",
         {FakeDisplayBackend::Mode(7, 1024, 768, 75, 8), FakeDisplayBackend::Mode(8, 1024, 768, 75, 16, 0),
          FakeDisplayBackend::Mode(9, 1024, 768, 75, 32)},
         {{7, 0x38, 1, "1024 x 768, 75.0 Hz"}}},
        {"no refresh rate",
         {FakeDisplayBackend::Mode(1, 1024, 768, 0, 32)},
         {{1, 32, 1, "1024 x 768"}}},
        {"stretched and not stretched stay apart",
         {FakeDisplayBackend::Mode(1, 1024, 768, 60, 32),
          FakeDisplayBackend::Mode(2, 1024, 768, 60, 32, M::kFlagValid | M::kFlagStretched)},
         {{1, 32, 1, "1024 x 768, 60.0 Hz"}, {2, 32, 1, "1024 x 768, 60.0 Hz"}}},
        {"flag bit 2 keeps modes apart, safety does not",
         {FakeDisplayBackend::Mode(1, 800, 600, 60, 16, 0), FakeDisplayBackend::Mode(2, 800, 600, 60, 32),
          FakeDisplayBackend::Mode(3, 800, 600, 60, 32, M::kFlagBit2)},
         {{1, 48, 0, "800 x 600, 60.0 Hz"}, {3, 32, 0, "800 x 600, 60.0 Hz"}}},
        {"different rates stay apart, in the platform's order",
         {FakeDisplayBackend::Mode(5, 640, 480, 85, 32), FakeDisplayBackend::Mode(4, 640, 480, 59.94f, 32),
          FakeDisplayBackend::Mode(6, 640, 480, 85, 16)},
         {{5, 48, 1, "640 x 480, 85.0 Hz"}, {4, 32, 1, "640 x 480, 59.9 Hz"}}},
    };
    for (const MergeCase& c : cases)
    {
        SCOPED_TRACE(c.what);
        FakeDisplayBackend fake;
        fake.AddDisplay(0, 0, 1024, 768, c.modes);
        ModeloomFake library(fake);
        ASSERT_EQ(library.initializeResult, kMONoError);
        ScreenRef screen;
        ASSERT_NE(screen.display, nullptr);
        // A value that no case expects, so a count left unwritten is noticed.
        uint32_t count = 99;
        MOInfo* list = GetResolutionList(screen.display, &count);
        ASSERT_NE(list, nullptr);
        ASSERT_EQ(count, c.entries.size());
        for (uint32_t i = 0; i < count; ++i)
        {
            EXPECT_EQ(list[i].resolutionID, c.entries[i].id) << i;
            EXPECT_EQ(list[i].colorDepths, c.entries[i].depths) << i;
            EXPECT_EQ(list[i].isSafe, c.entries[i].isSafe) << i;
            EXPECT_EQ(Name(list[i]), c.entries[i].name) << i;
            EXPECT_EQ(list[i].reserved, 0);
        }
        DisposeResolutionList(screen.display, list);
    }
}

TEST_F(ModeloomTest, ModeRecordsReadFlagsAndReportMissingValues)
{
    LogCapture trace;
    M stretched = FakeDisplayBackend::Mode(3, 1280, 1024, 60, 32,
                                           M::kFlagStretched | M::kFlagBit1 | M::kFlagBit2 | M::kFlagSafe);
    MOInfo info;
    ASSERT_EQ(CocoaDisplay::ExtractModeDictionaryInfo(stretched, &info), kMONoError);
    EXPECT_EQ(info.flags, kMOFlagStretched | kMOFlagBit1 | kMOFlagBit2);
    // The safe flag is enough without the valid flag. The merge cases show the reverse: a
    // stretched mode with only the valid flag is safe too.
    EXPECT_EQ(info.isSafe, 1);
    // The rate is held in 16.16 fixed point: 60 Hz is 60 * 65536 = 3932160.
    EXPECT_EQ(info.refreshRate, 60u * 65536u);

    M noFlags = FakeDisplayBackend::Mode(4, 800, 600, 60, 32, M::kFlagValid);
    // The mode still carries its valid flag, but the key is marked as absent. The flag value must
    // then be ignored, which gives isSafe 0.
    noFlags.present &= ~M::kKeyIOFlags;
    testing::internal::CaptureStdout();
    CocoaDisplay::ExtractModeDictionaryInfo(noFlags, &info);
    std::string printed = Diagnostics(trace);
    EXPECT_NE(printed.find("Failed to retrieve video mode flags for this resolution."), std::string::npos);
    EXPECT_EQ(info.isSafe, 0);
    EXPECT_EQ(info.flags, 0);

    M unreadable = FakeDisplayBackend::Mode(5, 800, 600, 60, 32);
    // These keys are present but cannot be read, which is another failure than a missing key. Each
    // has its own message, and the remaining fields are still filled in.
    unreadable.unreadable = M::kKeyRefreshRate | M::kKeyWidth;
    testing::internal::CaptureStdout();
    CocoaDisplay::ExtractModeDictionaryInfo(unreadable, &info);
    printed = Diagnostics(trace);
    EXPECT_NE(printed.find("Failed to extract refresh rate."), std::string::npos);
    EXPECT_NE(printed.find("Failed to extract resolution width."), std::string::npos);
    // The record is reused from the calls above, which left a rate of 60 Hz and a width of 800.
    // The zeros were therefore written by this call, and the name is built from them, without a
    // rate.
    EXPECT_EQ(info.refreshRate, 0u);
    EXPECT_EQ(info.width, 0);
    EXPECT_EQ(info.height, 600);
    EXPECT_EQ(Name(info), "0 x 600");
}

// The calls build on each other: the depth set halfway through decides later results, and the
// failures planted in the display are switched on and off between them. Take care when moving or
// adding a call.
TEST_F(ModeloomTest, ResultCodes)
{
    LogCapture trace;
    FakeDisplay& display = backend.AddDisplay(
        0, 0, 1024, 768,
        {FakeDisplayBackend::Mode(1, 1024, 768, 60, 32), FakeDisplayBackend::Mode(2, 1024, 768, 60, 16),
         FakeDisplayBackend::Mode(3, 800, 600, 60, 32)});
    ModeloomFake library(backend);
    ASSERT_EQ(library.initializeResult, kMONoError);
    ScreenRef screen;
    ASSERT_EQ(screen.error, kMONoError);

    MOInfo info{};
    EXPECT_EQ(GetCurrentSetting(nullptr, &info), kMONoDisplay);
    EXPECT_EQ(GetCurrentSetting(screen.display, nullptr), kMOParameterError);
    // The caller must pass a record whose reserved field is 0. The odd width shows that a refused
    // record is left untouched.
    info.reserved = 1;
    info.width = 77;
    EXPECT_EQ(GetCurrentSetting(screen.display, &info), kMOParameterError);
    EXPECT_EQ(info.width, 77) << "nothing is read";
    EXPECT_EQ(GetModeloomVersion(nullptr), kMOParameterError);
    MOVersion version{};
    EXPECT_EQ(GetModeloomVersion(&version), kMONoError);
    EXPECT_EQ(version.majorRevision, 0x01);
    EXPECT_EQ(version.stage, 0x80);

    testing::internal::CaptureStdout();
    // An unknown ID and a known ID without the wanted depth have different codes. Both are settled
    // from the mode list, before the platform is asked to switch.
    EXPECT_EQ(SetResolutionAndColorDepth(screen.display, 42, 32), kMOResolutionNotAvailable);
    EXPECT_NE(Diagnostics(trace).find("32 bit color mode not found with resolutionID # 42"),
              std::string::npos);
    EXPECT_EQ(SetResolutionAndColorDepth(screen.display, 3, 16), kMODepthNotAvailable);
    EXPECT_TRUE(display.switchedModes.empty());

    EXPECT_EQ(SetColorDepth(screen.display, 32), kMONoError);
    EXPECT_TRUE(display.switchedModes.empty()) << "the current depth needs no switch";
    EXPECT_EQ(SetColorDepth(screen.display, 8), kMODepthNotAvailable);
    EXPECT_EQ(SetColorDepth(screen.display, 16), kMONoError);
    // The platform gets the ID of the mode itself, 2, and not ID 1 of the list entry that both
    // depths share.
    EXPECT_EQ(display.switchedModes, std::vector<int32_t>{2});
    EXPECT_EQ(GetColorDepthsAtThisResolution(screen.display), 48u);

    // The failed switch must leave the display at 16 bits, because the SetResolution call below
    // keeps the current depth and fails for lack of a 16-bit mode.
    display.switchError = -9;
    EXPECT_EQ(SetResolutionAndColorDepth(screen.display, 3, 32), -9) << "platform errors pass through";
    display.switchError = 0;
    EXPECT_EQ(SetResolution(screen.display, 3), kMODepthNotAvailable) << "800 x 600 has no 16-bit mode";

    display.currentReadable = false;
    // The record still has reserved set to 1 from above. Clearing it in the argument lets the call
    // get past that check and reach the unreadable mode.
    EXPECT_EQ(GetCurrentSetting(screen.display, &(info = MOInfo{})), kMOModeListUnavailable);
    EXPECT_EQ(SetResolution(screen.display, 1), kMOModeListUnavailable);
    // With the current mode readable again, the failures below come from the mode list alone.
    // Depth 32 differs from the current 16, so SetColorDepth cannot return early.
    display.currentReadable = true;
    display.modesReadable = false;
    EXPECT_EQ(SetResolutionAndColorDepth(screen.display, 1, 32), kMOModeListUnavailable);
    EXPECT_EQ(SetColorDepth(screen.display, 32), kMOModeListUnavailable);
    uint32_t count = 5;
    EXPECT_EQ(GetResolutionList(screen.display, &count), nullptr);
}

// Each failing case breaks one condition and leaves the others in order, so the code names its
// cause. The 10 x 10 rectangle shows that lying on a display is enough; its size need not match.
TEST_F(ModeloomTest, OpeningADisplayFails)
{
    struct Case
    {
        const char* what;
        bool loadable;
        bool modesReadable;
        MORect rect;
        int32_t expected;
    };
    const Case cases[] = {
        {"functions missing", false, true, {0, 0, 10, 10}, kMODirectDisplayUnavailable},
        {"no display under the rectangle", true, true, {-500, -500, -400, -400}, kMODisplayNotFound},
        {"mode list unreadable", true, false, {0, 0, 10, 10}, kMOModeListUnavailable},
        {"success", true, true, {0, 0, 10, 10}, kMONoError},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        FakeDisplayBackend fake;
        fake.loadable = c.loadable;
        fake.AddDisplay(0, 0, 1024, 768, {FakeDisplayBackend::Mode(1, 1024, 768, 60, 32)}).modesReadable =
            c.modesReadable;
        ModeloomFake library(fake);
        // Only the missing functions fail initialization. An unreadable mode list shows up later,
        // when the display is opened.
        EXPECT_EQ(library.initializeResult, c.loadable ? kMONoError : kMODirectDisplayUnavailable);
        ScreenRef screen(&c.rect);
        EXPECT_EQ(screen.error, c.expected);
        EXPECT_EQ(screen.display != nullptr, c.expected == kMONoError);
    }
}

// Modes 10 and 11 form one list entry with ID 10. The current mode is 11, yet 10 is reported, so a
// caller can find the setting in the resolution list by its ID.
TEST_F(ModeloomTest, CurrentSettingTakesTheIdOfItsListEntry)
{
    FakeDisplay& display = backend.AddDisplay(
        0, 0, 1024, 768, {FakeDisplayBackend::Mode(10, 1024, 768, 60, 16), FakeDisplayBackend::Mode(11, 1024, 768, 60, 32)});
    display.currentIndex = 1;
    ModeloomFake library(backend);
    ScreenRef screen;
    MOInfo current{};
    ASSERT_EQ(GetCurrentSetting(screen.display, &current), kMONoError);
    EXPECT_EQ(current.resolutionID, 10);
    EXPECT_EQ(current.colorDepths, 32u) << "the current depth alone";
}

TEST_F(ModeloomTest, DisplayListAndTheDisplayAtTheOrigin)
{
    LogCapture trace;
    {
        // The inner scope ends this library before displays are added and the next one is made
        // over the same backend.
        ModeloomFake library(backend);
        uint32_t count = 7;
        testing::internal::CaptureStdout();
        EXPECT_EQ(GetDisplayList(&count), nullptr);
        EXPECT_NE(Diagnostics(trace).find("Out of memory error when trying to fetch a list of displays."),
                  std::string::npos);
        EXPECT_EQ(count, 0u);
    }
    backend.AddDisplay(-1280, 0, 1280, 1024, {FakeDisplayBackend::Mode(1, 1280, 1024, 60, 32)});
    backend.AddDisplay(0, 0, 1024, 768, {FakeDisplayBackend::Mode(2, 1024, 768, 60, 32)});
    ModeloomFake library(backend);
    uint32_t count = 0;
    MORect* list = GetDisplayList(&count);
    ASSERT_NE(list, nullptr);
    ASSERT_EQ(count, 2u);
    EXPECT_EQ(list[0].left, -1280);
    // The right edge is left plus width, -1280 + 1280 = 0, so it is also the left edge of the
    // neighbour.
    EXPECT_EQ(list[0].right, 0);
    EXPECT_EQ(list[0].bottom, 1024);
    EXPECT_EQ(list[1].right, 1024);
    DisposeDisplayList(list);

    // Without a rectangle the display at the origin is opened, not the first in the list: here it
    // is the second, with index 1 and mode 2.
    ScreenRef origin;
    ASSERT_NE(origin.display, nullptr);
    MOInfo current{};
    ASSERT_EQ(GetCurrentSetting(origin.display, &current), kMONoError);
    EXPECT_EQ(current.resolutionID, 2);
    int32_t error = -1;
    EXPECT_EQ(GetScreenDevice(origin.display, &error)->index, 1);
    EXPECT_EQ(error, 0);
}

TEST_F(ModeloomTest, DesktopIsAcquiredOnce)
{
    LogCapture trace;
    FakeDisplay& display = backend.AddDisplay(0, 0, 1024, 768, {FakeDisplayBackend::Mode(1, 1024, 768, 60, 32)});
    ModeloomFake library(backend);
    ScreenRef screen;
    MOWindow window = nullptr;
    testing::internal::CaptureStdout();
    // Releasing a desktop that is not held is logged but still succeeds, and so is a second
    // acquire below.
    EXPECT_EQ(ReleaseDesktop(screen.display), kMONoError);
    EXPECT_EQ(AcquireDesktop(screen.display, &window, nullptr), kMONoError);
    EXPECT_EQ(window, &display);
    EXPECT_TRUE(display.desktopHeld);
    EXPECT_EQ(AcquireDesktop(screen.display, &window, nullptr), kMONoError);
    // One release is enough after two acquires: the desktop is held or not held, and acquires are
    // not counted.
    EXPECT_EQ(ReleaseDesktop(screen.display), kMONoError);
    std::string printed = Diagnostics(trace);
    EXPECT_NE(printed.find("Error: Desktop was never acquired or already released."), std::string::npos);
    EXPECT_NE(printed.find("Error: Desktop found to be already acquired. "), std::string::npos);
    EXPECT_FALSE(display.desktopHeld);

    // A display that goes while its desktop is held gives the desktop back.
    EXPECT_EQ(AcquireDesktop(screen.display, nullptr, nullptr), kMONoError);
    DisposeScreenRef(screen.display);
    // ScreenRef's destructor would dispose the display a second time; with null it does nothing.
    screen.display = nullptr;
    EXPECT_FALSE(display.desktopHeld);
}

// For these calls a null display is a quiet success, or an empty answer with the count set to 0.
// GetCurrentSetting, GetGamma and the fades answer kMONoDisplay instead, so the two groups must
// not be mixed up.
TEST_F(ModeloomTest, NullDisplaysAnswerNothing)
{
    ModeloomFake library(backend);
    uint32_t count = 5;
    EXPECT_EQ(GetResolutionList(nullptr, &count), nullptr);
    EXPECT_EQ(count, 0u);
    EXPECT_EQ(GetColorDepthsAtThisResolution(nullptr), 0u);
    EXPECT_EQ(SetColorDepth(nullptr, 32), kMONoError);
    EXPECT_EQ(SetResolution(nullptr, 1), kMONoError);
    EXPECT_EQ(SetResolutionAndColorDepth(nullptr, 1, 32), kMONoError);
    EXPECT_EQ(AcquireDesktop(nullptr, nullptr, nullptr), kMONoError);
    EXPECT_EQ(ReleaseDesktop(nullptr), kMONoError);
    EXPECT_EQ(SetGamma(nullptr, nullptr), kMONoError);
    EXPECT_EQ(WaitForVerticalRetrace(nullptr), kMONoError);
    EXPECT_EQ(AskIfNewResolutionWorksOld(nullptr), kMONoError);
    DisposeScreenRef(nullptr);
    DisposeDisplayList(nullptr);
}

TEST_F(ModeloomTest, IconPositionsAreNeverMoved)
{
    backend.AddDisplay(0, 0, 1024, 768, {FakeDisplayBackend::Mode(1, 1024, 768, 60, 32)});
    ModeloomFake library(backend);
    ScreenRef screen;
    // Save needs a place to store its handle and Restore needs the handle itself; null is a
    // parameter error in both.
    EXPECT_EQ(SaveIconPositions(screen.display, nullptr), kMOParameterError);
    EXPECT_EQ(RestoreIconPositions(screen.display, nullptr), kMOParameterError);
    MOHandle positions = nullptr;
    EXPECT_EQ(SaveIconPositions(screen.display, &positions), kMONoError);
    EXPECT_NE(positions, nullptr);
    EXPECT_EQ(RestoreIconPositions(screen.display, positions), kMONoError);
}

} // namespace

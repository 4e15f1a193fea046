/*
 * Calls a procedure once per display refresh, or at a given fixed rate, from a thread owned by the
 * object. Each constructor checks its rate, then StartTask launches the matching loop. Both loops
 * sleep in DelayUntil, set the next deadline and then make the call. They run while taskStatus is
 * 0; the destructor sets it, wakes the sleeper through stopSignal and joins.
 */
#include "CocoaRetraceProc.h"

#include <chrono>
#include <cmath>
#include <system_error>

#include "CocoaDisplay.h"
#include "ModeloomPrint.h"

namespace {

constexpr int32_t kTaskStopped = 1;

} // namespace

CocoaRetraceProc::CocoaRetraceProc(MODisplay* display, DisplayBackend* displayBackend,
                                   DisplayBackend::DisplayID id, MORetraceProcedure procedure, int32_t refCon)
    : RetraceProc(display, procedure, refCon), displayID(id), backend(displayBackend)
{
    DisplayBackendMode mode;
    // Checked before the thread starts, because MPTaskProcedure would quietly assume 60 Hz when it
    // finds no rate.
    if (!backend->CurrentMode(displayID, mode) || (mode.present & DisplayBackendMode::kKeyRefreshRate) == 0 ||
        (mode.unreadable & DisplayBackendMode::kKeyRefreshRate) != 0 || static_cast<int32_t>(mode.refreshRate) == 0)
        throw kMONoRefreshRate;
    StartTask(&CocoaRetraceProc::MPTaskProcedure);
}

CocoaRetraceProc::CocoaRetraceProc(MODisplay* display, DisplayBackend* displayBackend,
                                   DisplayBackend::DisplayID id, uint32_t rate, MORetraceProcedure procedure,
                                   int32_t refCon)
    : RetraceProc(display, procedure, refCon), displayID(id), emulatedRate(rate), backend(displayBackend)
{
    // A rate of 0 would make the interval infinite.
    if (rate == 0)
        throw kMOParameterError;
    StartTask(&CocoaRetraceProc::MPFixedTimeTaskProcedure);
}

CocoaRetraceProc::~CocoaRetraceProc()
{
    if (task.joinable())
    {
        {
            // Set under the mutex DelayUntil holds while testing it; otherwise the notification
            // could fall between that test and the sleep, and join would wait for the deadline. A
            // thread cannot join itself, so the procedure must not destroy its own object.
            std::lock_guard<std::mutex> lock(stopMutex);
            taskStatus.store(kTaskStopped);
        }
        stopSignal.notify_all();
        task.join();
    }
    ModeloomPrint("VBL task destroyed.");
}

void CocoaRetraceProc::StartTask(void (CocoaRetraceProc::*entry)())
{
    try
    {
        task = std::thread(entry, this);
    }
    catch (const std::system_error& error)
    {
        int32_t code = error.code().value();
        throw code != 0 ? code : kMOOutOfMemory;
    }
}

bool CocoaRetraceProc::ReadBeamPosition(DisplayBackend* backend, DisplayBackend::DisplayID id, int32_t& line)
{
    if (backend->BeamPosition(id, line))
        return true;
    static std::atomic<bool> noted{false};
    if (!noted.exchange(true))
        ModeloomPrint("The beam position is not available; retrace timing follows the refresh rate alone.");
    line = 0;
    return false;
}

double CocoaRetraceProc::Now()
{
    return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

bool CocoaRetraceProc::DelayUntil(double deadline)
{
    auto when = std::chrono::steady_clock::time_point(
        std::chrono::duration_cast<std::chrono::steady_clock::duration>(std::chrono::duration<double>(deadline)));
    std::unique_lock<std::mutex> lock(stopMutex);
    // A deadline already past returns at once, so after a slow procedure the loops call without
    // pause until they have caught up.
    stopSignal.wait_until(lock, when, [this] { return taskStatus.load() != 0; });
    return taskStatus.load() == 0;
}

// The task's own thread leaves time-sharing for the fixed-priority policy at
// importance 0, where the system allows it; otherwise it stays as it was.
void CocoaRetraceProc::RaiseScheduling()
{
    RescheduleStdThread(0, 0, 0);
}

void CocoaRetraceProc::MPTaskProcedure()
{
    DisplayBackendMode mode;
    MOInfo info{};
    if (backend->CurrentMode(displayID, mode))
        CocoaDisplay::ExtractModeDictionaryInfo(mode, &info);
    // The fallbacks are one line and 60 Hz. Rates are 16.16: 3932160 is 60 Hz, which with 1080
    // lines makes 64800 lines per second.
    double height = info.height > 0 ? info.height : 1;
    double rate = info.refreshRate > 0 ? info.refreshRate : 60 * 65536.0;
    double period = 65536.0 / rate;
    double linesPerSecond = height * rate / 65536.0;
    ModeloomPrint("VBL task initated at %ld seconds.", static_cast<long>(Now()));
    RaiseScheduling();
    if (!DelayUntil(Now() + 0.010))
    {
        ModeloomPrint("VBL task terminated at %ld seconds. Returning error # %ld.", static_cast<long>(Now()),
                      static_cast<long>(taskStatus.load()));
        return;
    }
    int32_t beam = 0;
    bool haveBeam = ReadBeamPosition(backend, displayID, beam);
    if (beam > height)
        beam = 0;
    double next = Now() + (height - beam) / linesPerSecond;
    ModeloomPrint("Targetting first VBL to happen at %ld", static_cast<long>(next));
    while (taskStatus.load() == 0)
    {
        if (!DelayUntil(next))
            break;
        double correction = 0.0;
        if (haveBeam && backend->BeamPosition(displayID, beam))
        {
            double lateness = Now() - next;
            if (std::fabs(lateness) < 0.3 * period)
                correction = beam >= height / 2 ? (beam - height) / linesPerSecond : (beam + 10) / linesPerSecond;
        }
        next += std::floor((period - correction) * 1e9) * 1e-9;
        RetraceFunction();
    }
    ModeloomPrint("VBL task terminated at %ld seconds. Returning error # %ld.", static_cast<long>(Now()),
                  static_cast<long>(taskStatus.load()));
}

void CocoaRetraceProc::MPFixedTimeTaskProcedure()
{
    // Rounded down to whole nanoseconds: 3932160 (60 Hz) gives 0.016666666 s.
    double interval = std::floor(65536.0 / emulatedRate * 1e9) * 1e-9;
    ModeloomPrint("Emulated VBL task initated at %ld seconds.", static_cast<long>(Now()));
    RaiseScheduling();
    double next = Now() + interval;
    while (taskStatus.load() == 0)
    {
        if (!DelayUntil(next))
            break;
        next += interval;
        RetraceFunction();
    }
    ModeloomPrint("VBL task terminated at %ld seconds. Returning error # %ld.", static_cast<long>(Now()),
                  static_cast<long>(taskStatus.load()));
}

// The retrace procedure of CocoaDisplay: a std::thread that calls the
// procedure once per period until the object is disposed of. The display-timed
// form takes its period from the display's refresh rate and re-aims each
// deadline from the beam position where the platform reports one; the
// fixed-rate form runs at a given 16.16 Hz rate. Deadlines grow from the
// previous deadline, so lateness does not add up. Each thread first raises its
// own scheduling (RescheduleStdThread: round-robin at importance 0), where the
// system allows it.
//
// The destructor stops the thread and joins it before the procedure can go
// away, so a call in progress always finishes first.
#pragma once

#include <atomic>
#include <condition_variable>
#include <mutex>
#include <thread>

#include "DisplayBackend.h"
#include "RetraceProc.h"

class CocoaRetraceProc : public RetraceProc
{
public:
    // Display-timed; throws 11 when the display has no refresh rate.
    CocoaRetraceProc(MODisplay* display, DisplayBackend* backend, DisplayBackend::DisplayID displayID,
                     MORetraceProcedure procedure, int32_t refCon);
    // Fixed rate (16.16 Hz, not 0).
    CocoaRetraceProc(MODisplay* display, DisplayBackend* backend, DisplayBackend::DisplayID displayID,
                     uint32_t rate, MORetraceProcedure procedure, int32_t refCon);
    ~CocoaRetraceProc() override;

    // The scan line being drawn; false (and a note printed once) when the
    // platform cannot tell.
    static bool ReadBeamPosition(DisplayBackend* backend, DisplayBackend::DisplayID displayID, int32_t& line);

    DisplayBackend::DisplayID displayID;
    std::atomic<int32_t> taskStatus{0};
    std::thread task;
    uint32_t emulatedRate = 0;

private:
    static void RaiseScheduling();
    void MPTaskProcedure();
    void MPFixedTimeTaskProcedure();
    // Waits until `deadline` (steady-clock seconds); false when stopped meanwhile.
    bool DelayUntil(double deadline);
    void StartTask(void (CocoaRetraceProc::*entry)());
    static double Now();

    DisplayBackend* backend;
    std::mutex stopMutex;
    std::condition_variable stopSignal;
};

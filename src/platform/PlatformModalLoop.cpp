#include "PlatformModalLoop.h"

#include "PlatformClock.h"

#include <algorithm>
#include <cmath>

struct platform::ModalTimerRecord
{
    bool inUse = false;
    double due = 0.0;
    double interval = 0.0;
    platform::EventLoopTimerProc procedure = nullptr;
    void* userData = nullptr;
};

namespace platform {

namespace {

ModalTimerRecord timers[kMaxModalTimers];
Window* loopWindow = nullptr;
bool quitRequested = false;

// Runs every timer due now, each at most once per pass.
void RunDueTimers()
{
    const double now = CurrentSeconds();
    for (ModalTimerRecord& timer : timers)
    {
        if (!timer.inUse || now < timer.due)
            continue;
        EventLoopTimerProc procedure = timer.procedure;
        void* userData = timer.userData;
        if (timer.interval > 0.0)
            timer.due = now + timer.interval;
        else
            timer.inUse = false;
        procedure(userData);
    }
}

// The longest wait between passes. SDL hands a window the keyboard focus only
// while it takes events, some time after the system gave it; a click taken in
// the same pass as that focus is dropped as the click that focused the window.
// Short waits hand the focus over before the user's next click.
constexpr int kModalWaitMilliseconds = 50;

// Milliseconds until the next timer falls due (rounded up), at most kModalWaitMilliseconds.
int WaitMilliseconds()
{
    double wait = kModalWaitMilliseconds / 1000.0;
    const double now = CurrentSeconds();
    for (const ModalTimerRecord& timer : timers)
        if (timer.inUse)
            wait = std::min(wait, timer.due - now);
    if (wait <= 0.0)
        return 0;
    return static_cast<int>(std::ceil(wait * 1000.0));
}

} // namespace

int32_t RunAppModalLoopForWindow(Window* window)
{
    if (loopWindow != nullptr || WindowPort(window) == nullptr)
        return kParameterError;
    loopWindow = window;
    quitRequested = false;
    BeginModalWindow(window);
    // A handler that disposes of the window ends the loop as a quit does (the
    // window is then no longer modal; it is never looked at after).
    while (!quitRequested && ModalWindow() == window)
    {
        DispatchPendingEvents();
        if (quitRequested || ModalWindow() != window)
            break;
        RunDueTimers();
        if (quitRequested || ModalWindow() != window)
            break;
        const int wait = WaitMilliseconds();
        if (wait > 0)
            WaitForEvent(wait);
    }
    EndModalWindow();
    loopWindow = nullptr;
    quitRequested = false;
    return kNoError;
}

int32_t QuitAppModalLoopForWindow(Window* window)
{
    if (loopWindow == nullptr || window != loopWindow)
        return kParameterError;
    quitRequested = true;
    return kNoError;
}

bool IsModalLoopRunning()
{
    return loopWindow != nullptr;
}

ModalTimerRef InstallModalLoopTimer(double firstSeconds, double intervalSeconds, EventLoopTimerProc procedure,
                                    void* userData)
{
    if (procedure == nullptr)
        return nullptr;
    for (ModalTimerRecord& timer : timers)
    {
        if (timer.inUse)
            continue;
        timer.inUse = true;
        timer.due = CurrentSeconds() + std::max(firstSeconds, 0.0);
        timer.interval = std::max(intervalSeconds, 0.0);
        timer.procedure = procedure;
        timer.userData = userData;
        return &timer;
    }
    return nullptr;
}

int32_t RemoveModalLoopTimer(ModalTimerRef timer)
{
    for (ModalTimerRecord& record : timers)
    {
        if (&record == timer && record.inUse)
        {
            record = ModalTimerRecord();
            return kNoError;
        }
    }
    return kParameterError;
}

} // namespace platform

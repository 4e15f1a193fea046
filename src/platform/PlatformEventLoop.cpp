/*
 * Runs the application's main loop around a single timer slot, all kept in file-level state. A
 * pass dispatches events, calls the timer procedure if it is due, checks for a quit request and
 * then sleeps until the next event or due time. Quitting has two stages: PostQuitEvent only queues
 * an event, while the loop ends once QuitApplicationEventLoop has set its flag.
 */
#include "PlatformEventLoop.h"

#include "PlatformAppleEvents.h"
#include "PlatformClock.h"
#include "PlatformWindow.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>

namespace platform {

namespace {

bool running = false;
bool quitRequested = false;
EventLoopTimerProc timerProcedure = nullptr;
void* timerUserData = nullptr;
double timerInterval = 0.0;
double timerDue = 0.0;
int quitAfterPasses = 0;
FirstPassObserver firstPassObserver = nullptr;

void WaitForNextPass()
{
    if (SDL_WasInit(SDL_INIT_EVENTS) == 0)
        return;
    const int waitMilliseconds = EventLoopWaitMilliseconds();
    // With a null event pointer SDL leaves the event in the queue, where the next pass's
    // DispatchPendingEvents finds it.
    if (waitMilliseconds > 0)
        SDL_WaitEventTimeout(nullptr, waitMilliseconds);
}

} // namespace

int EventLoopWaitMilliseconds()
{
    // Without a timer (the game in the background) nothing falls due: only an
    // event or a termination signal, which the next pass takes, ends the wait.
    if (timerProcedure == nullptr)
        return kIdleWaitMilliseconds;
    const double remaining = timerDue - CurrentSeconds();
    if (remaining <= 0.0)
        return 0;
    // Rounded up: a wait cut down to 0 ms would spin until the timer is due.
    return static_cast<int>(std::min(std::ceil(remaining * 1000.0), double(kIdleWaitMilliseconds)));
}

void RunApplicationEventLoop()
{
    running = true;
    int passes = 0;
    bool quitPosted = false;
    // The program's start reaches it as its launch events, before any other.
    SendLaunchAppleEvents();
    while (true)
    {
        DispatchPendingEvents();
        if (timerProcedure != nullptr && CurrentSeconds() >= timerDue)
        {
            // Set before the call so that the procedure can move it later with
            // PostponeEventLoopTimer; set afterwards, it would overwrite that.
            timerDue = CurrentSeconds() + timerInterval;
            timerProcedure(timerUserData);
        }
        ++passes;
        if (passes == 1 && firstPassObserver != nullptr)
            firstPassObserver();
        if (quitRequested)
            break;
        if (quitAfterPasses > 0 && passes >= quitAfterPasses && !quitPosted)
        {
            // The loop keeps running after this, and quitPosted stops later passes from queuing
            // the event again.
            PostQuitEvent();
            quitPosted = true;
        }
        WaitForNextPass();
    }
    // Cleared on the way out, not on entry, so that a request made before the loop starts is not
    // lost.
    quitRequested = false;
    running = false;
}

void QuitApplicationEventLoop()
{
    quitRequested = true;
}

bool IsEventLoopRunning()
{
    return running;
}

bool InstallEventLoopTimer(double intervalSeconds, EventLoopTimerProc procedure, void* userData)
{
    if (timerProcedure != nullptr || procedure == nullptr)
        return false;
    timerProcedure = procedure;
    timerUserData = userData;
    timerInterval = intervalSeconds > 0.0 ? intervalSeconds : 0.0;
    // Due at once: the first call does not wait for an interval to pass.
    timerDue = CurrentSeconds();
    return true;
}

bool RemoveEventLoopTimer()
{
    if (timerProcedure == nullptr)
        return false;
    timerProcedure = nullptr;
    timerUserData = nullptr;
    return true;
}

bool IsEventLoopTimerInstalled()
{
    return timerProcedure != nullptr;
}

void PostponeEventLoopTimer(double dueSeconds)
{
    if (timerProcedure != nullptr && dueSeconds > timerDue)
        timerDue = dueSeconds;
}

double EventLoopTimerDue()
{
    return timerProcedure != nullptr ? timerDue : 0.0;
}

void PostQuitEvent()
{
    if (SDL_WasInit(SDL_INIT_EVENTS) == 0)
        SDL_InitSubSystem(SDL_INIT_EVENTS);
    SDL_Event event;
    SDL_zero(event);
    event.type = SDL_QUIT;
    SDL_PushEvent(&event);
}

void RequestQuitAfterPasses(int passes)
{
    quitAfterPasses = passes;
}

void SetFirstPassObserver(FirstPassObserver observer)
{
    firstPassObserver = observer;
}

} // namespace platform

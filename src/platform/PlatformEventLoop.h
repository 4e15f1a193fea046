// The application event loop and the timer that drives the game.
//
// RunApplicationEventLoop() runs until QuitApplicationEventLoop() is called
// (from a timer or a handler, or before the loop runs: then it returns after
// its first pass). Before its first pass it sends the launch events that
// PostLaunchAppleEvents asked for (PlatformAppleEvents.h). Each pass dispatches every pending platform event through
// the window and application handlers (PlatformWindow.h) and then calls the
// installed timer, if any. Between passes the loop waits for the next event or
// for the timer to fall due, whichever comes first; a timer with interval 0
// runs on every pass without waiting.
//
// RequestQuitAfterPasses(n) makes the loop post the platform's quit event
// after n passes, so that the program leaves through its ordinary quit path
// (used by the start-up smoke test). SetFirstPassObserver is told once, on the
// loop's first pass. Main thread only.
#pragma once

namespace platform {

using EventLoopTimerProc = void (*)(void* userData);
using FirstPassObserver = void (*)();

void RunApplicationEventLoop();
void QuitApplicationEventLoop();
bool IsEventLoopRunning();

// False when a timer is already installed or the procedure is missing.
bool InstallEventLoopTimer(double intervalSeconds, EventLoopTimerProc procedure, void* userData);
// False when no timer is installed.
bool RemoveEventLoopTimer();
bool IsEventLoopTimerInstalled();
// How long the loop waits now for an event before its next pass: until the
// timer falls due (0 when it is due), at most kIdleWaitMilliseconds. Without a
// timer the loop has nothing to do until an event comes, and wakes only that
// often, to take a termination signal that arrived during the wait.
constexpr int kIdleWaitMilliseconds = 250;
int EventLoopWaitMilliseconds();
// Lets the installed timer fall due no earlier than `dueSeconds` (the clock of
// PlatformClock.h), for a timer procedure that knows it has nothing to do
// before then: the loop sleeps until that time or the next event instead of
// waking at every interval. An earlier time changes nothing.
void PostponeEventLoopTimer(double dueSeconds);
// When the installed timer falls due next (0 without a timer).
double EventLoopTimerDue();

// Posts the platform's quit event (as closing the last window does).
void PostQuitEvent();
void RequestQuitAfterPasses(int passes);
void SetFirstPassObserver(FirstPassObserver observer);

} // namespace platform

// An application-modal loop for one window, with timers of its own.
//
// RunAppModalLoopForWindow(window) makes the window modal (BeginModalWindow:
// only its events, and events of no window, reach handlers) and runs until
// QuitAppModalLoopForWindow(window) is called, from one of its handlers or
// timers, or until the window is disposed of. Each pass dispatches every
// pending platform event and then runs the modal timers that are due; between
// passes it waits for the next event or timer, at most 50 ms. The application event loop's
// timer (PlatformEventLoop.h) does not run meanwhile. Answers kNoError when
// the loop ran and ended, kParameterError for no window, a window that is not
// alive, no video device, or while another modal loop runs.
//
// A modal timer first falls due `firstSeconds` after it is installed, then
// every `intervalSeconds` (0: once only); it runs only inside a modal loop.
// At most kMaxModalTimers at a time. Main thread only.
#pragma once

#include <cstdint>

#include "PlatformEventLoop.h"
#include "PlatformWindow.h"

namespace platform {

struct ModalTimerRecord;
using ModalTimerRef = ModalTimerRecord*;

constexpr int kMaxModalTimers = 4;

int32_t RunAppModalLoopForWindow(Window* window);
// kParameterError when no modal loop runs for `window`.
int32_t QuitAppModalLoopForWindow(Window* window);
bool IsModalLoopRunning();

// Null when the procedure is missing or every timer is in use.
ModalTimerRef InstallModalLoopTimer(double firstSeconds, double intervalSeconds, EventLoopTimerProc procedure,
                                    void* userData);
// kNoError, or kParameterError for a timer that is not installed.
int32_t RemoveModalLoopTimer(ModalTimerRef timer);

} // namespace platform

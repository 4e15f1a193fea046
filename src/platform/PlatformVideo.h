// Starting the video output, and the ways a run can end that do not pass
// through the event loop: the display connection going away and termination
// signals.
//
// StartVideo() starts SDL's video subsystem (each success is one reference
// on it, as SDL_InitSubSystem counts them) and, on the X11 driver, takes over
// Xlib's fatal I/O error path: when the connection to the X server is lost
// (logout, a crash of the server, a killed window) the handler given to
// SetDisplayLostHandler runs, a line goes to standard error and the process
// ends at once with kDisplayLostStatus. Xlib's own path calls exit(), whose
// static destructors would call SDL on the dead connection and never return.
//
// VideoOutputUnseen() is true when the running video driver shows nothing to
// anyone (SDL's offscreen or dummy drivers) and nobody asked for it through
// SDL_VIDEODRIVER: SDL fell back to it because no display could be reached.
//
// InstallTerminationHandling() makes SIGTERM, SIGINT and SIGHUP always end the
// program: the first request is handed to the event loop, which sends it as
// the quit application event (TakeTerminationRequest, PlatformAppleEvents.h), and a watchdog ends the process with
// kTerminatedStatus if the ordinary quit path has not finished within
// kTerminationGraceSeconds (ORVEX_QUIT_GRACE_SECONDS, 1 to 600, lengthens it); a second request, or one that arrives while a
// modal message window waits for its OK, ends it at once. The settings file is
// only ever replaced whole (written beside and renamed), so ending early never
// leaves half of it. Call it before video starts, so that SDL installs no
// signal handlers of its own. Main thread only, except the signal handlers.
#pragma once

namespace platform {

constexpr int kDisplayLostStatus = 3;
constexpr int kTerminatedStatus = 4;
constexpr unsigned kTerminationGraceSeconds = 5;

bool StartVideo();
void StopVideo();
bool VideoOutputUnseen();

using DisplayLostHandler = void (*)();
void SetDisplayLostHandler(DisplayLostHandler handler);

void InstallTerminationHandling();
// True once per termination request that has not been taken yet.
bool TakeTerminationRequest();
// While set, a termination request ends the process at once: the window
// waiting for OK blocks the event loop.
void SetModalWindowShowing(bool showing);

} // namespace platform

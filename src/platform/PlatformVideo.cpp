/*
 * Starts and stops SDL's video and settles how the process ends when the X display is lost or a
 * signal asks it to quit. The first such signal normally just sets a flag and starts an alarm; the
 * program picks the flag up through TakeTerminationRequest and quits by itself. A further signal,
 * a signal during a modal window, or the alarm running out ends the process at once. The handlers
 * and the ordinary code share the variables at the top.
 */
#include "PlatformVideo.h"

#include <SDL.h>
#include <X11/Xlib.h>

#include <csignal>
#include <cstdlib>
#include <cstring>
#include <initializer_list>
#include <unistd.h>

namespace platform {

namespace {

DisplayLostHandler displayLostHandler = nullptr;
bool displayLossHandled = false;

// A signal handler can break in between any two steps of the ordinary code; volatile sig_atomic_t
// is the type C++ lets both sides share. The first two go from 0 to 1 and are never reset, so one
// request is taken per run.
volatile std::sig_atomic_t terminationRequests = 0;
volatile std::sig_atomic_t terminationTaken = 0;
volatile std::sig_atomic_t modalWindowShowing = 0;
// How long the quit after a signal may take; the tests lengthen it, since
// their sanitized builds quit slowly on a busy machine.
unsigned terminationGraceSeconds = kTerminationGraceSeconds;

// Only async-signal-safe calls from here on to the end of the signal handlers.
void WriteStandardError(const char* text)
{
    const ssize_t ignored = ::write(STDERR_FILENO, text, std::strlen(text));
    (void)ignored;
}

// Xlib ends the process itself if this handler returns. _exit also skips the atexit functions and
// static destructors, which might still use the display.
int OnDisplayLost(Display* display)
{
    (void)display;
    // Called once; nothing that touches the display may run after this.
    if (displayLostHandler != nullptr)
        displayLostHandler();
    WriteStandardError("orvex-saltra: the connection to the display was lost.\n");
    ::_exit(kDisplayLostStatus);
}

void OnWatchdog(int signalNumber)
{
    (void)signalNumber;
    WriteStandardError("orvex-saltra: asked to end, and the quit did not finish in time.\n");
    ::_exit(kTerminatedStatus);
}

// A request already made means the quit is under way, so a second signal cuts it short.
void OnTerminationSignal(int signalNumber)
{
    (void)signalNumber;
    if (terminationRequests > 0 || modalWindowShowing != 0)
    {
        WriteStandardError("orvex-saltra: ended by a signal.\n");
        ::_exit(kTerminatedStatus);
    }
    // Nothing here stops the alarm again, so the whole quit must fit into the grace time.
    terminationRequests = 1;
    ::alarm(terminationGraceSeconds);
}

bool Named(const char* driver, const char* name)
{
    return driver != nullptr && SDL_strcasecmp(driver, name) == 0;
}

} // namespace

bool StartVideo()
{
    // SDL counts the starts of a subsystem, so each successful call needs its own StopVideo.
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0)
        return false;
    // The X error handler belongs to the process, not to one video start, so it is set once and
    // outlives StopVideo.
    if (!displayLossHandled && Named(SDL_GetCurrentVideoDriver(), "x11"))
    {
        // Set after SDL's video start, so that SDL cannot replace it.
        XSetIOErrorHandler(&OnDisplayLost);
        displayLossHandled = true;
    }
    return true;
}

void StopVideo()
{
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

bool VideoOutputUnseen()
{
    if (SDL_WasInit(SDL_INIT_VIDEO) == 0)
        return false;
    const char* driver = SDL_GetCurrentVideoDriver();
    if (!Named(driver, "offscreen") && !Named(driver, "dummy"))
        return false;
    const char* asked = std::getenv("SDL_VIDEODRIVER");
    // A driver named in the environment was asked for and does not count as unseen. The variable
    // may list several names, as in "x11,dummy", hence the search within it.
    return asked == nullptr || std::strstr(asked, driver) == nullptr;
}

void SetDisplayLostHandler(DisplayLostHandler handler)
{
    displayLostHandler = handler;
}

void InstallTerminationHandling()
{
    // SDL looks at this hint when it starts, so this function must run before SDL does, or SDL may
    // put its own handlers on SIGINT and SIGTERM.
    SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
    if (const char* grace = std::getenv("ORVEX_QUIT_GRACE_SECONDS"); grace != nullptr)
    {
        char* end = nullptr;
        const unsigned long seconds = std::strtoul(grace, &end, 10);
        // The whole text must be a number from 1 to 600: "30" is taken, while "30s", "0" and an
        // empty text leave the grace time as it was.
        if (end != grace && *end == '\0' && seconds >= 1 && seconds <= 600)
            terminationGraceSeconds = static_cast<unsigned>(seconds);
    }
    struct sigaction action;
    // Zeroed flags also mean no SA_RESTART, so a blocking call broken off by one of these signals
    // can fail with EINTR.
    std::memset(&action, 0, sizeof action);
    sigemptyset(&action.sa_mask);
    action.sa_handler = &OnTerminationSignal;
    for (int signalNumber : {SIGTERM, SIGINT, SIGHUP})
        sigaction(signalNumber, &action, nullptr);
    action.sa_handler = &OnWatchdog;
    sigaction(SIGALRM, &action, nullptr);
}

bool TakeTerminationRequest()
{
    // Answers true once only, so a caller that polls starts a single quit.
    if (terminationRequests == 0 || terminationTaken != 0)
        return false;
    terminationTaken = 1;
    return true;
}

void SetModalWindowShowing(bool showing)
{
    modalWindowShowing = showing ? 1 : 0;
}

} // namespace platform

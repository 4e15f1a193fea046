#include "GameLoop.h"

#include <GL/gl.h>

#include "FaderList.h"
#include "GLBuffer.h"
#include "GameGlobals.h"
#include "Logger.h"
#include "MEventQueue.h"
#include "Music.h"
#include "PlatformEventLoop.h"
#include "VideoTimer.h"

namespace {

// The mode loop runs at most this often; drawing with retrace sync waits longer.
constexpr double kTimerInterval = 0.005;

bool modesReported = false;
// The first screen shows covered by the transition tiles, which then fly off.
bool firstTransitionStarted = false;

// Until the screens exist, each pass draws an empty frame with the transition
// tiles over it, as every screen does last before its buffer swap.
void DrawTransitionFrame()
{
    GLBuffer* buffer = GLBuffer::glBuffer;
    FaderList* faders = FaderList::faderList;
    if (buffer == nullptr || buffer->initialized == 0 || buffer->contextDisabled != 0 || faders == nullptr)
        return;
    faders->Update();
    glClearColor(0.0f, 0.0f, 0.0f, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT);
    glEnable(GL_TEXTURE_2D);
    faders->Draw();
    buffer->SwapBuffers();
}

void GameTimerFired(void* userData)
{
    (void)userData;
    GameLoop();
}

} // namespace

bool StartGameTimer()
{
    TRACE_FUNCTION();
    if (platform::IsEventLoopTimerInstalled())
    {
        LOG_MESSAGE("The game timer has already been started.");
        TRACE_FAILURE();
        return false;
    }
    if (VideoTimer::videoTimer != nullptr)
        VideoTimer::videoTimer->ResetTiming(videoTimerRealTime);
    if (MEventQueue::eventQueue != nullptr)
        MEventQueue::eventQueue->StartEventQueue();
    if (!platform::InstallEventLoopTimer(kTimerInterval, &GameTimerFired, nullptr))
    {
        LOG_MESSAGE("The game timer could not be installed.");
        TRACE_FAILURE();
        return false;
    }
    LOG_MESSAGE("The start-up movie and the songs are not built yet.");
    return true;
}

bool StopGameTimer()
{
    TRACE_FUNCTION();
    if (MEventQueue::eventQueue != nullptr)
        MEventQueue::eventQueue->StopEventQueue();
    if (platform::RemoveEventLoopTimer() && Music::music != nullptr)
        Music::music->PauseSong();
    return true;
}

void GameLoop()
{
    // Runs every frame: traced only when something happens.
    if (!modesReported)
    {
        modesReported = true;
        LOG_MESSAGE("The game modes are not built yet; the loop waits for the quit request.");
    }
    if (VideoTimer::videoTimer != nullptr)
        VideoTimer::videoTimer->TimeFrame();
    if (!firstTransitionStarted)
    {
        firstTransitionStarted = true;
        if (FaderList::faderList != nullptr)
            FaderList::faderList->StartMassFadeOut();
    }
    DrawTransitionFrame();
    if (programQuitting != 0)
    {
        TRACE_FUNCTION();
        LOG_MESSAGE("Leaving the event loop for the quit mode.");
        platform::QuitApplicationEventLoop();
    }
}

#include "GameLoop.h"

#include <GL/gl.h>

#include "FaderList.h"
#include "FramePacer.h"
#include "GLBuffer.h"
#include "GameGlobals.h"
#include "Logger.h"
#include "MEventQueue.h"
#include "Music.h"
#include "PlatformClock.h"
#include "PlatformEventLoop.h"
#include "PlatformWindow.h"
#include "VideoTimer.h"

namespace {

// The mode loop runs at most this often; drawing with retrace sync waits longer.
constexpr double kTimerInterval = 0.005;

bool modesReported = false;
// The first screen shows covered by the transition tiles, which then fly off.
bool firstTransitionStarted = false;

FramePacer framePacer;

// Until the screens exist, a pass shows an empty frame with the transition
// tiles over it, as every screen does last before its buffer swap. The tiles
// move on every pass; the frame is drawn only when the pacer says the screen
// may look different.
void DrawTransitionFrame()
{
    GLBuffer* buffer = GLBuffer::glBuffer;
    FaderList* faders = FaderList::faderList;
    if (buffer == nullptr || buffer->initialized == 0 || buffer->contextDisabled != 0 || faders == nullptr)
        return;
    faders->Update();
    const bool moving = !faders->IsDoneFading();
    const uint64_t events = platform::PlatformEventsReceived();
    if (!framePacer.ShouldDraw(platform::CurrentSeconds(), moving, events))
        return;
    glClearColor(0.0f, 0.0f, 0.0f, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT);
    glEnable(GL_TEXTURE_2D);
    faders->Draw();
    const double swapStart = platform::CurrentSeconds();
    buffer->SwapBuffers();
    framePacer.FrameDrawn(moving, events, swapStart, platform::CurrentSeconds());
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
    framePacer.Reset();
    if (GLBuffer::glBuffer != nullptr)
        framePacer.SetRefreshRate(GLBuffer::glBuffer->displayRefreshRate);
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

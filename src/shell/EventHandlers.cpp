#include "EventHandlers.h"

#include "AudioManager.h"
#include "DisplayControl.h"
#include "GLBuffer.h"
#include "GLUtilities.h"
#include "GameLoop.h"
#include "GameGlobals.h"
#include "General.h"
#include "Logger.h"
#include "MEventQueue.h"
#include "MWindow.h"
#include "MusicTrackPlayer.h"
#include "SoundEffects.h"
#include "SoundLoops.h"

namespace {

void ReportActivity()
{
    if (General::general != nullptr)
        General::general->EventReceived();
}

bool DrawingFullScreen()
{
    return GLBuffer::glBuffer != nullptr && GLBuffer::glBuffer->useFullScreen != 0;
}

int32_t HandleCommand(const platform::InputEvent& event)
{
    LOG_MESSAGE("Got a command class event.");
    if (event.eventKind != platform::kEventCommandProcess)
    {
        LOG_FORMAT("Got an event with the kind 0x%08X.", static_cast<unsigned>(event.eventKind));
        return platform::kEventNotHandled;
    }
    ReportActivity();
    LOG_MESSAGE("Got a command process event kind.");
    switch (event.commandID)
    {
    case platform::FourCharCode("quit"):
        LOG_MESSAGE("Got a Quit command.");
        programQuitting = 1;
        if (MusicTrackPlayer::musicTrackPlayer != nullptr && MusicTrackPlayer::musicTrackPlayer->playState != 0)
            MusicTrackPlayer::musicTrackPlayer->StopPlayingTrack();
        SilenceAllSound();
        TakeSoundOutOfService();
        return platform::kNoError;
    case platform::FourCharCode("hide"):
        LOG_MESSAGE("Got a Hide command.");
        return platform::kEventNotHandled;
    case platform::FourCharCode("pref"):
        LOG_MESSAGE("Got a Preferences command.");
        return platform::kEventNotHandled;
    case platform::FourCharCode("abou"):
        LOG_MESSAGE("Got an About command.");
        return platform::kEventNotHandled;
    default:
        LOG_FORMAT("Got another command with ID 0x%08X.", static_cast<unsigned>(event.commandID));
        return platform::kEventNotHandled;
    }
}

// Coming to the front takes the display again and restarts the clock; going
// to the back gives the display up and stops the clock, unless the program is
// already on its way out.
int32_t HandleApplication(const platform::InputEvent& event, ModeLoop* loop)
{
    if (programInitialized != 1)
        return platform::kEventNotHandled;
    DisplayControl* display = DisplayControl::displayControl;
    if (event.eventKind == platform::kEventAppActivated)
    {
        LOG_MESSAGE("The program has been activated.");
        if (display != nullptr && display->RestartGameDisplayMode())
        {
            if (loop != nullptr && loop->world != nullptr)
                StartGameTimer(*loop, *loop->world);
            // Outside full screen the keys and clicks come through the
            // window's own handler, which going to the back removed.
            if (!DrawingFullScreen())
                gameWindow.InitializeWindow(GLBuffer::glBuffer != nullptr ? GLBuffer::glBuffer->ContextWindow()
                                                                          : nullptr);
        }
    }
    else if (event.eventKind == platform::kEventAppDeactivated)
    {
        LOG_MESSAGE("The program has been deactivated.");
        if (programQuitting == 0)
        {
            if (!DrawingFullScreen())
                CopyContentsToWindow(gameWindow);
            if (display != nullptr && display->PauseGameDisplayMode())
            {
                StopGameTimer();
                if (!DrawingFullScreen())
                    gameWindow.DisableWindow();
            }
        }
    }
    ReportActivity();
    return platform::kEventNotHandled;
}

} // namespace

bool InitializeEventHandlers(ModeLoop& loop, World& w)
{
    TRACE_FUNCTION();
    loop.world = &w;
    platform::SetApplicationEventHandler(&MainEventHandler, &loop);
    if (InstallAppleEventHandlers() != 0)
    {
        LOG_MESSAGE("The Apple event handlers could not be initialized successfully.");
        TRACE_FAILURE();
        return false;
    }
    return true;
}

int32_t InstallAppleEventHandlers()
{
    TRACE_FUNCTION();
    LOG_MESSAGE("Apple events are not available on this platform; nothing is installed.");
    return 0;
}

void InitializeAppleEvents()
{
    TRACE_FUNCTION();
    InstallAppleEventHandlers();
}

int32_t MainEventHandler(void* call, const platform::InputEvent& event, void* userData)
{
    (void)call;
    switch (event.eventClass)
    {
    case platform::kEventClassApplication:
    {
        TRACE_FUNCTION();
        return HandleApplication(event, static_cast<ModeLoop*>(userData));
    }
    case platform::kEventClassCommand:
    {
        TRACE_FUNCTION();
        return HandleCommand(event);
    }
    case platform::kEventClassKeyboard:
        ReportActivity();
        if (DrawingFullScreen() && MEventQueue::eventQueue != nullptr)
            MEventQueue::eventQueue->AddNewEvent(event, nullptr);
        return platform::kEventNotHandled;
    case platform::kEventClassMouse:
        ReportActivity();
        if (DrawingFullScreen() && MEventQueue::eventQueue != nullptr)
        {
            MEventQueue::eventQueue->AddNewEvent(event, nullptr);
            return platform::kNoError;
        }
        return platform::kEventNotHandled;
    default:
        return platform::kEventNotHandled;
    }
}

void SilenceAllSound()
{
    TRACE_FUNCTION();
    if (SoundEffects::soundEffects != nullptr)
        SoundEffects::soundEffects->program.Silence();
    if (SoundLoops* const loops = SoundLoops::soundLoops; loops != nullptr)
    {
        loops->Silence(loops->program);
        loops->SilencePlayerChannel(loops->program);
    }
}

void TakeSoundOutOfService()
{
    TRACE_FUNCTION();
    if (MusicTrackPlayer::musicTrackPlayer != nullptr)
    {
        MusicTrackPlayer::musicTrackPlayer->playState = 0;
        MusicTrackPlayer::musicTrackPlayer->trackStarted = 0;
    }
    if (SoundEffects::soundEffects != nullptr)
        SoundEffects::soundEffects->initialized = 0;
    if (SoundLoops::soundLoops != nullptr)
        SoundLoops::soundLoops->initialized = 0;
    if (AudioManager::audioManager != nullptr)
        AudioManager::audioManager->active = 0;
}

/*
 * Connects the platform's application events to the game's display, clock, input queue and sound.
 * InitializeEventHandlers registers MainEventHandler with the mode loop as its user data, then
 * installs the Apple event handlers. MainEventHandler sorts what arrives by class, and its return
 * value tells the platform whether the event was dealt with. Both ways of quitting set
 * `programQuitting`, which deactivation also consults, but they treat the sound differently.
 */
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
#include "Music.h"
#include "MusicTrackPlayer.h"
#include "SoundEffects.h"
#include "SoundLoops.h"

namespace {

void ReportActivity()
{
    if (General::general != nullptr)
        General::general->EventReceived();
}

// With no GLBuffer the program counts as windowed, so MainEventHandler queues no input.
bool DrawingFullScreen()
{
    return GLBuffer::glBuffer != nullptr && GLBuffer::glBuffer->useFullScreen != 0;
}

int32_t HandleCommand(const platform::InputEvent& event)
{
    LOG_MESSAGE("Got a command class event.");
    // Other command kinds return before ReportActivity, so they do not count as user activity.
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
        // The order matters: the track is stopped while playState still tells that it plays, and
        // the channels are silenced before TakeSoundOutOfService clears the flags. Returning
        // kNoError marks the command as handled, unlike the other commands here, which are logged
        // and left to the platform.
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
    // During start-up these events are ignored, and not reported as activity either.
    if (programInitialized != 1)
        return platform::kEventNotHandled;
    DisplayControl* display = DisplayControl::displayControl;
    if (event.eventKind == platform::kEventAppActivated)
    {
        LOG_MESSAGE("The program has been activated.");
        // The clock and the window handler come back only if the display mode could be restarted;
        // otherwise both stay as they are.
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
            // The picture is copied to the window before the pause, while the game display mode is
            // still running.
            if (!DrawingFullScreen())
                CopyContentsToWindow(gameWindow);
            // If the display does not pause, the clock keeps running and the window keeps its
            // handler, so the two sides stay in step.
            if (display != nullptr && display->PauseGameDisplayMode())
            {
                StopGameTimer();
                if (!DrawingFullScreen())
                    gameWindow.DisableWindow();
            }
        }
    }
    // Activation and deactivation are reported as not handled even when acted on, so the platform
    // still does its own part.
    ReportActivity();
    return platform::kEventNotHandled;
}

} // namespace

bool InitializeEventHandlers(ModeLoop& loop, World& w)
{
    TRACE_FUNCTION();
    // The world is stored before the handler is registered, because activation reaches it through
    // the loop. The handler gets the loop's address, so the loop must live as long as events can
    // arrive.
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
    struct Installed
    {
        uint32_t eventID;
        platform::AppleEventHandler handler;
    };
    // Each row pairs an event ID with its handler, and the loop below installs the rows in this
    // order. A further Apple event needs a row here.
    static const Installed kHandlers[] = {
        {platform::kAEOpenApplication, &HandleOpenApplicationEvent},
        {platform::kAEReopenApplication, &HandleReopenApplicationEvent},
        {platform::kAEOpenDocuments, &HandleOpenDocumentsEvent},
        {platform::kAEPrintDocuments, &HandlePrintDocumentsEvent},
        {platform::kAEQuitApplication, &HandleQuitApplicationEvent},
    };
    // Nothing is undone on a failure: if the third row fails, the first two handlers stay
    // installed and the last two are not tried.
    for (const Installed& entry : kHandlers)
    {
        const int32_t error =
            platform::InstallAppleEventHandler(platform::kCoreEventClass, entry.eventID, entry.handler, 0, false);
        if (error != platform::kNoError)
        {
            TRACE_FAILURE();
            return error;
        }
    }
    return platform::kNoError;
}

void InitializeAppleEvents()
{
    TRACE_FUNCTION();
    // The result is not passed on; a caller that has to know of a failure uses
    // InstallAppleEventHandlers itself.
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
        // The user data is the ModeLoop pointer given at registration, so MainEventHandler must
        // not be registered with a pointer to another type.
        return HandleApplication(event, static_cast<ModeLoop*>(userData));
    }
    case platform::kEventClassCommand:
    {
        TRACE_FUNCTION();
        return HandleCommand(event);
    }
    case platform::kEventClassKeyboard:
        ReportActivity();
        // A key is queued for the game in full screen and still returned as not handled, so the
        // platform also gets to process it. In a window the queue is left alone here, since the
        // window's own handler supplies the keys.
        if (DrawingFullScreen() && MEventQueue::eventQueue != nullptr)
            MEventQueue::eventQueue->AddNewEvent(event, nullptr);
        return platform::kEventNotHandled;
    case platform::kEventClassMouse:
        ReportActivity();
        // Unlike a key, a queued mouse event is reported as handled and goes no further. Without a
        // queue it is left to the platform.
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

// Stops what is sounding but leaves the initialized flags set, so the sound objects are not put
// out of use. Music is not touched here; the Quit command stops the track itself.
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

// Clears flags only and stops no channel, which is why the Quit command calls SilenceAllSound
// first.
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

int32_t HasGotRequiredParameters(const platform::AppleEvent& event)
{
    TRACE_FUNCTION();
    uint32_t missed = 0;
    // The attribute names a required parameter that nobody has read yet, so the usual meaning of
    // the result is turned round: not finding it is success, and finding it is the error. A
    // handler must therefore read its own parameters before calling this.
    const int32_t error =
        platform::GetAttribute(event, platform::keyMissedKeywordAttr, platform::typeWildCard, missed);
    if (error == platform::kAEDescriptorNotFound)
        return platform::kNoError;
    if (error == platform::kNoError)
        return kAppleEventParameterMissed;
    // Any other error in reading the attribute is not taken as a missed parameter.
    return platform::kNoError;
}

int32_t HandleOpenApplicationEvent(const platform::AppleEvent& event, platform::AppleEvent& reply,
                                   intptr_t referenceConstant)
{
    TRACE_FUNCTION();
    (void)reply;
    (void)referenceConstant;
    // This handler reads no parameters of its own, so an event that carries a required one is
    // answered with kAppleEventParameterMissed.
    return HasGotRequiredParameters(event);
}

int32_t HandleReopenApplicationEvent(const platform::AppleEvent& event, platform::AppleEvent& reply,
                                     intptr_t referenceConstant)
{
    TRACE_FUNCTION();
    (void)reply;
    (void)referenceConstant;
    return HasGotRequiredParameters(event);
}

// The game opens no documents: the files are counted and the first one looked
// up, and that is all.
namespace {

// The document list of an open or print event handed to use(documents) once
// the event's required parameters are all there; the list's error, or the
// missed parameter's, otherwise. A list that cannot be had is a failure of
// the handler that asked (`trace`).
template <typename Use>
int32_t WithDocumentList(TraceScope& trace, const platform::AppleEvent& event, Use use)
{
    platform::AppleEventList documents;
    // The list has to be fetched before the check below, because an unread direct object would
    // itself count as missed. On failure the function returns at once, without the disposal that
    // follows a successful fetch.
    int32_t result = platform::GetParameterList(event, platform::keyDirectObject, documents);
    if (result != platform::kNoError)
    {
        // The failure is marked on the caller's trace scope, so the log shows it under the handler
        // that asked. A missed parameter is returned without such a mark.
        trace.Fail(__LINE__);
        return result;
    }
    result = HasGotRequiredParameters(event);
    if (result == platform::kNoError)
        result = use(documents);
    // Reached both after use() and after a missed parameter, so a fetched list is released on
    // either path. The callback must not keep the list.
    platform::DisposeList(documents);
    return result;
}

} // namespace

int32_t HandleOpenDocumentsEvent(const platform::AppleEvent& event, platform::AppleEvent& reply,
                                 intptr_t referenceConstant)
{
    TRACE_FUNCTION();
    (void)reply;
    (void)referenceConstant;
    // orvexTraceScope_ is the scope that TRACE_FUNCTION declares in this function, so that line
    // must stay above this one.
    return WithDocumentList(orvexTraceScope_, event, [](platform::AppleEventList& documents) {
        int32_t count = 0;
        platform::CountListItems(documents, count);
        LOG_FORMAT("Number of files submitted: %d", static_cast<int>(count));
        platform::FileReference file;
        // List items are numbered from 1. The result of this lookup becomes the handler's answer,
        // so a list without a usable first item gives an error even though it could be counted.
        const int32_t result = platform::GetNthFileReference(documents, 1, file);
        if (result == platform::kNoError)
            LOG_MESSAGE("Got a bizarre request to open a file.");
        else
            LOG_FORMAT("Got error %d trying to get the FSRef from the file.", static_cast<int>(result));
        return result;
    });
}

// Nothing is ever printed.
int32_t HandlePrintDocumentsEvent(const platform::AppleEvent& event, platform::AppleEvent& reply,
                                  intptr_t referenceConstant)
{
    TRACE_FUNCTION();
    (void)reply;
    (void)referenceConstant;
    // The callback always succeeds, so an error from this handler comes from fetching the list or
    // from a missed parameter.
    return WithDocumentList(orvexTraceScope_, event, [](platform::AppleEventList& documents) {
        int32_t count = 0;
        platform::CountListItems(documents, count);
        return platform::kNoError;
    });
}

// Asked from outside to end: the running screen fades out and leads to the
// end of the event loop. Only the song stops now; the effects play on.
int32_t HandleQuitApplicationEvent(const platform::AppleEvent& event, platform::AppleEvent& reply,
                                   intptr_t referenceConstant)
{
    TRACE_FUNCTION();
    (void)reply;
    (void)referenceConstant;
    // The check comes before any change, so a refused request leaves `programQuitting` and the
    // song as they were.
    if (HasGotRequiredParameters(event) != platform::kNoError)
        return kAppleEventParameterMissed;
    programQuitting = 1;
    if (Music::music != nullptr)
        Music::music->PauseSong();
    return platform::kNoError;
}

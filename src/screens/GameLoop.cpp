#include "GameLoop.h"

#include <chrono>
#include <iterator>

#include "AlertOverlay.h"
#include "DialogControls.h"
#include "FaderList.h"
#include "FramePacer.h"
#include "Game.h"
#include "GLBuffer.h"
#include "GameControl.h"
#include "GameGlobals.h"
#include "GameScreen.h"
#include "LoadScreen.h"
#include "Logger.h"
#include "MEventQueue.h"
#include "MainScreen.h"
#include "Music.h"
#include "MusicTrackPlayer.h"
#include "PlatformClock.h"
#include "PlatformEventLoop.h"
#include "PlatformWindow.h"
#include "ScenarioSelectScreen.h"
#include "ScreenProtocol.h"
#include "ShellServices.h"
#include "CheatScreen.h"
#include "ShipSelectScreen.h"
#include "BriefingScreen.h"
#include "LevelSelectScreen.h"
#include "PauseHelpMovieScreens.h"
#include "PilotsScreen.h"
#include "SavedGameScreens.h"
#include "AudioScreen.h"
#include "ControlSetScreens.h"
#include "PreferencesScreen.h"
// The end-of-game screens and the credits.
#include "CreditsScreen.h"
#include "NameEntryScreen.h"
#include "ScoresScreen.h"
#include "WinScreen.h"
#include "VideoTimer.h"
#include "World.h"

const char* const kLevelStartFailedText = "The level could not be set up. The game cannot start.";

namespace {

// The loop runs at most this often; drawing with retrace sync waits longer.
constexpr double kTimerInterval = 0.005;

// The screens of every mode. Modes 0, 24, 27 and 28 have no screen; 29 and
// 30 have no start function (the raising call sets them up).
const GameModeScreen kModeScreens[] = {
    {QuitMode, 0, nullptr, nullptr, "QuitMode"},
    {MainScreenMode, 10000, &MainScreenStart, &MainScreen, "MainScreenMode"},
    {LoadScreenMode, 11000, &LoadScreenStart, &LoadScreen, "LoadScreenMode"},
    {BriefingScreenMode, 12000, &BriefingScreenStart, &BriefingScreen, "BriefingScreenMode"},
    {GameScreenMode, 13000, &GameScreenStart, &GameScreen, "GameScreenMode"},
    {ShipSelectScreenMode, 14000, &ShipSelectScreenStart, &ShipSelectScreen, "ShipSelectScreenMode"},
    {PreferencesScreenMode, 15001, &PreferencesScreenStart, &PreferencesScreen, "PreferencesScreenMode"},
    {AudioScreenMode, 16001, &AudioScreenStart, &AudioScreen, "AudioScreenMode"},
    {PilotsScreenMode, 17000, &PilotsScreenStart, &PilotsScreen, "PilotsScreenMode"},
    {KeyboardSetsScreenMode, 18000, &KeyboardSetsScreenStart, &KeyboardSetsScreen, "KeyboardSetsScreenMode"},
    {KeyboardEditSetScreenMode, 19000, &KeyboardEditSetScreenStart, &KeyboardEditSetScreen,
     "KeyboardEditSetScreenMode"},
    {DeviceSetsScreenMode, 20000, &DeviceSetsScreenStart, &DeviceSetsScreen, "DeviceSetsScreenMode"},
    {DeviceEditSetScreenMode, 21000, &DeviceEditSetScreenStart, &DeviceEditSetScreen, "DeviceEditSetScreenMode"},
    {WinScreenMode, 22000, &WinScreenStart, &WinScreen, "WinScreenMode"},
    {PausedScreenMode, 23000, &PausedScreenStart, &PausedScreen, "PausedScreenMode"},
    {ScoresScreenMode, 24000, &ScoresScreenStart, &ScoresScreen, "ScoresScreenMode"},
    {NameEntryScreenMode, 25001, &NameEntryScreenStart, &NameEntryScreen, "NameEntryScreenMode"},
    {MovieScreenMode, 26000, &MovieScreenStart, &MovieScreen, "MovieScreenMode"},
    {CreditsScreenMode, 27000, &CreditsScreenStart, &CreditsScreen, "CreditsScreenMode"},
    {LevelSelectScreenMode, 28000, &LevelSelectScreenStart, &LevelSelectScreen, "LevelSelectScreenMode"},
    {ScenarioSelectScreenMode, 29000, &ScenarioSelectScreenStart, &ScenarioSelectScreen,
     "ScenarioSelectScreenMode"},
    {LoadGameScreenMode, 30000, &LoadGameScreenStart, &LoadGameScreen, "LoadGameScreenMode"},
    {SaveGameScreenMode, 31000, &SaveGameScreenStart, &SaveGameScreen, "SaveGameScreenMode"},
    {CheatScreenMode, 32000, &CheatScreenStart, &CheatScreen, "CheatScreenMode"},
    {ExitRequestMode, 0, nullptr, nullptr, "ExitRequestMode"},
    {HelpScreenMode, 8000, &HelpScreenStart, &HelpScreen, "HelpScreenMode"},
    {NextStageWithMovieMode, 0, nullptr, nullptr, "NextStageWithMovieMode"},
    {NextStageMode, 0, nullptr, nullptr, "NextStageMode"},
    {AlertMode, kAlertDialogID, nullptr, &Alert, "AlertMode"},
    {ProgressMode, kProgressDialogID, nullptr, &Progress, "ProgressMode"},
};

// The program's clock always measures the frames; the world's moves by the
// world step's time in a game and by the frames outside one.
void ResetVideoTimerFor(World& w, GameMode mode)
{
    if (VideoTimer::videoTimer != nullptr)
        VideoTimer::videoTimer->ResetTiming(videoTimerRealTime);
    w.timer.ResetTiming(mode == GameScreenMode ? videoTimerFixedStep : videoTimerRealTime);
}

void UpdateMusic()
{
    MusicTrackPlayer* tracks = MusicTrackPlayer::musicTrackPlayer;
    if (tracks != nullptr && tracks->playState != 0)
        tracks->Update();
    else if (Music::music != nullptr)
        Music::music->Update();
}

void RunModeFrame(ModeLoop& loop, World& w)
{
    const GameModeScreen* screen = FindGameModeScreen(loop.currentMode);
    if (screen == nullptr || screen->frame == nullptr)
        return;
    screen->frame(loop, w);
    if (loop.currentMode == ProgressMode && loop.requestedMode == ProgressMode &&
        CalendarSeconds(loop) > loop.progressWaitPoint)
    {
        if (loop.previousMode == PilotsScreenMode)
            PilotsScreenPollProgress(loop, w);
        else if (loop.previousMode == ScoresScreenMode)
            ScoresScreenPollProgress(loop, w);
    }
}

// Step 2 of a switch: leaving the game or the briefing (whose live
// background moves the view around its own field) puts the view back on the
// whole display, the area the menu background fills.
void ResetViewToWholeDisplay(World& w)
{
    w.viewTransform.SetVisibleArea(static_cast<double>(displayAreaWidth), static_cast<double>(displayAreaHeight));
}

void StartOpeningTransition(World& w)
{
    w.effects.faders->StartMassFadeOut();
}

void SwitchMode(ModeLoop& loop, World& w)
{
    TRACE_FUNCTION();
    const GameMode leaving = loop.currentMode;
    ResetVideoTimerFor(w, loop.requestedMode);
    if (leaving == GameScreenMode || leaving == BriefingScreenMode)
        ResetViewToWholeDisplay(w);

    if (loop.requestedMode == NextStageWithMovieMode)
    {
        GameControl* control = &w.control;
        if (control->endMovieName[0] != '\0' &&
            MovieScreenSetUp(loop, control->endMovieName, NextStageMode))
        {
            loop.requestedMode = MovieScreenMode;
        }
        else
        {
            SetUpNextGameStage(loop, w, 0);
            loop.requestedMode = loop.comingMode;
        }
    }
    else if (loop.requestedMode == NextStageMode)
    {
        SetUpNextGameStage(loop, w, 0);
        loop.requestedMode = loop.comingMode;
    }

    const GameModeScreen* screen = FindGameModeScreen(loop.requestedMode);
    LOG_FORMAT("Switching from mode %d to mode %d (%s).", static_cast<int>(leaving), static_cast<int>(loop.requestedMode),
               screen != nullptr ? screen->name : "not a mode");
    if (loop.requestedMode == QuitMode || loop.requestedMode == ExitRequestMode)
    {
        StopGameTimer();
        LOG_MESSAGE("Leaving the event loop for the quit mode.");
        platform::QuitApplicationEventLoop();
        loop.currentMode = loop.requestedMode;
        return;
    }
    if (screen == nullptr || loop.requestedMode == AlertMode || loop.requestedMode == ProgressMode)
    {
        // The overlays were set up by the call that raised them; a number
        // outside the table only becomes current and then does nothing.
        loop.currentMode = loop.requestedMode;
        return;
    }

    InitializeDialogControls(screen->dialogID);
    if (loop.requestedMode == ScoresScreenMode)
    {
        // An overlay its start function raises records the scores screen as its opener.
        loop.currentMode = ScoresScreenMode;
    }
    if (screen->start != nullptr)
        screen->start(loop, w);
    if (loop.requestedMode == GameScreenMode)
    {
        if (!(leaving == ShipSelectScreenMode && loop.shipSelectIsBeforeGame != 1))
            StartOpeningTransition(w);
        loop.shipSelectIsBeforeGame = 0;
    }
    else if (loop.requestedMode == ShipSelectScreenMode)
    {
        if (loop.shipSelectIsBeforeGame == 1)
            StartOpeningTransition(w);
    }
    else
    {
        StartOpeningTransition(w);
    }
    loop.currentMode = loop.requestedMode;
}

} // namespace

int32_t CalendarSeconds(const ModeLoop& loop)
{
    if (loop.calendarClock != nullptr)
        return loop.calendarClock();
    using namespace std::chrono;
    return static_cast<int32_t>(duration_cast<seconds>(system_clock::now().time_since_epoch()).count());
}

void SetCalendarClockOverride(ModeLoop& loop, CalendarClock clock)
{
    loop.calendarClock = clock;
}

const GameModeScreen* FindGameModeScreen(GameMode mode)
{
    for (const GameModeScreen& screen : kModeScreens)
        if (screen.mode == mode)
            return &screen;
    return nullptr;
}

bool StartGameTimer(ModeLoop& loop, World& w)
{
    TRACE_FUNCTION();
    if (platform::IsEventLoopTimerInstalled())
    {
        LOG_MESSAGE("The game timer has already been started.");
        TRACE_FAILURE();
        return false;
    }
    loop.world = &w;
    ResetVideoTimerFor(w, loop.currentMode);
    if (MEventQueue::eventQueue != nullptr)
        MEventQueue::eventQueue->StartEventQueue();
    loop.framePacer.Reset();
    if (GLBuffer::glBuffer != nullptr)
        loop.framePacer.SetRefreshRate(GLBuffer::glBuffer->displayRefreshRate);
    if (!platform::InstallEventLoopTimer(kTimerInterval, &GameLoopTimer, &loop))
    {
        LOG_FORMAT("Got error %d installing the game window timer.", -1);
        TRACE_FAILURE();
        return false;
    }
    if (Music::music != nullptr)
        Music::music->RestartSong();
    if (!loop.startUpMovieChecked && loop.currentMode == QuitMode && loop.requestedMode == MainScreenMode)
    {
        loop.startUpMovieChecked = true;
        if (MovieScreenSetUp(loop, "Startup.mov", MainScreenMode))
            loop.requestedMode = MovieScreenMode;
    }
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

void GameLoopTimer(void* userData)
{
    ModeLoop& loop = *static_cast<ModeLoop*>(userData);
    GameLoop(loop, *loop.world);
}

void GameLoop(ModeLoop& loop, World& w)
{
    // Every screen moves (the menu background is animated), so a frame is
    // drawn on every fire the pacer allows: a driver that does not wait in
    // the swap draws at the display's rate, not at the loop's. A fire that
    // is held back does nothing at all, so that the frame time the video
    // timer measures is the time between the frames the screens run.
    const double now = platform::CurrentSeconds();
    const bool switching = loop.requestedMode != loop.currentMode;
    if (!switching && !loop.framePacer.ShouldDraw(now, true, platform::PlatformEventsReceived()))
    {
        // Nothing is due before the next frame: sleep until then (or an event).
        platform::PostponeEventLoopTimer(loop.framePacer.NextFrameTime());
        return;
    }
    // Runs every frame: traced only when it switches.
    if (VideoTimer::videoTimer != nullptr)
        VideoTimer::videoTimer->TimeFrame();
    if (loop.currentMode != GameScreenMode)
    {
        w.timer.TimeFrame();
        UpdateMusic();
    }
    if (switching)
    {
        SwitchMode(loop, w);
        return;
    }
    if (loop.currentMode == QuitMode || loop.currentMode == ExitRequestMode)
    {
        // The quit modes have no screen: an event loop run again after the
        // quit (its timer started anew) ends at once, as the switch did.
        TRACE_FUNCTION();
        LOG_MESSAGE("Leaving the event loop for the quit mode.");
        StopGameTimer();
        platform::QuitApplicationEventLoop();
        return;
    }
    loop.frameStart = now;
    RunModeFrame(loop, w);
    // A frame was run: the next pass is due with the next frame, not with the
    // loop's interval (unless the frame asked for a switch, done at once). A
    // hidden or minimised window was drawn nothing: the world and the music
    // still move, once a display refresh.
    if (loop.requestedMode == loop.currentMode)
    {
        const GLBuffer* buffer = GLBuffer::glBuffer;
        if (buffer != nullptr && buffer->initialized != 0 && buffer->context.IsObscured())
            platform::PostponeEventLoopTimer(now + loop.framePacer.RefreshPeriod());
        else
            platform::PostponeEventLoopTimer(loop.framePacer.NextFrameTime());
    }
}

void ScreenFrameSwapped(ModeLoop& loop, double swapStart, double swapEnd)
{
    loop.framePacer.FrameDrawn(true, platform::PlatformEventsReceived(), loop.frameStart, swapStart, swapEnd);
}

void SetUpNextGameStage(ModeLoop& loop, World& w, int32_t levelIndex)
{
    TRACE_FUNCTION();
    GameControl* control = &w.control;
    if (control->gameActive == 0)
    {
        NewGameRequest request;
        request.levelIndex = loop.startFromCachedGame == 1 ? CachedGameLevelIndex(w) : levelIndex;
        request.resume = loop.startFromSavedGame != 0;
        const bool begun = BeginNewGame(w, request);
        // The request is served, whether or not the game could begin.
        loop.startFromCachedGame = 0;
        loop.startFromSavedGame = 0;
        if (!begun)
        {
            // A game whose first level cannot be set up is not played.
            loop.comingMode = MainScreenMode;
            DisplayAlert(loop, kLevelStartFailedText);
            return;
        }
    }
    else
    {
        BeginNextLevel(w);
    }
    if (control->introMovieName[0] != '\0' &&
        MovieScreenSetUp(loop, control->introMovieName, BriefingScreenMode))
        loop.comingMode = MovieScreenMode;
    else
        loop.comingMode = BriefingScreenMode;
    loop.startFromSavedGame = 0;
}

void ResetGameModes(ModeLoop& loop)
{
    loop.currentMode = QuitMode;
    loop.requestedMode = MainScreenMode;
    loop.comingMode = MainScreenMode;
    loop.savedMode = MainScreenMode;
    loop.previousMode = QuitMode;
    loop.modeBeforeAlert = QuitMode;
    loop.afterMovieMode = MainScreenMode;
    loop.progressWaitPoint = 0;
    loop.isFading = 0;
    loop.shipSelectIsBeforeGame = 0;
    loop.startFromCachedGame = 0;
    loop.startFromSavedGame = 0;
    loop.submitGameScore = 0;
    loop.playerJustWonGame = 0;
    loop.startUpMovieChecked = false;
    loop.framePacer.Reset();
}

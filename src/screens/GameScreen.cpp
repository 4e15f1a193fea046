/*
 * Runs the world in fixed steps against the real clock, draws it once a frame, and carries the
 * game through its closing fade to whichever mode comes next. GameScreen is the frame:
 * RunDueWorldSteps gathers input, steps the world and lets ServeLeaveRequests answer quit and
 * abandon, then the picture is drawn and LeaveOrStay looks at the other ways out. Both leaving
 * functions share loop.isFading as a latch: the first to start a leaving sets it with comingMode,
 * and until the next GameScreenStart no other reason to leave is taken up. GameScreenStart must
 * run before the first frame, since it clears that latch and sets the time from which steps fall
 * due.
 */
#include "GameScreen.h"
#include "World.h"

#include "BackgroundDisplay.h"
#include "CarrierLanding.h"
#include "DialogControls.h"
#include "DisplayControl.h"
#include "FaderList.h"
#include "GLBuffer.h"
#include "Game.h"
#include "GameControl.h"
#include "GameGlobals.h"
#include "GameLoop.h"
#include "Logger.h"
#include "MEventQueue.h"
#include "Music.h"
#include "MusicTrackPlayer.h"
#include "ShellServices.h"
#include "SoundEffects.h"
#include "PauseHelpMovieScreens.h"
#include "VideoTimer.h"
#include "WorldView.h"

namespace {

constexpr double kWorldStep = 0.01;
constexpr double kBacklogLimit = 0.1;

bool FullScreen()
{
    // Without a display control the game counts as full screen, so the mouse is still hidden and
    // shown.
    return DisplayControl::displayControl == nullptr || DisplayControl::displayControl->runInWindow == 0;
}

void ShowMouseInFullScreen()
{
    if (FullScreen() && shellServices.showMouse != nullptr)
        shellServices.showMouse();
}

bool TrackPlaying()
{
    return MusicTrackPlayer::musicTrackPlayer != nullptr && MusicTrackPlayer::musicTrackPlayer->playState == 1;
}

void FadeOutTrack()
{
    if (TrackPlaying())
        MusicTrackPlayer::musicTrackPlayer->FadeOutTrack();
}

void FadeDrones(World& w)
{
    w.dronesFor.FadeDroneSounds();
}

void StartClosingFade(World& w)
{
    w.effects.faders->StartMassFadeIn();
}

bool DoneFading(World& w)
{
    return w.effects.faders->IsDoneFading();
}

double GameClock(const World& w)
{
    return w.timer.clock;
}

// Case 1 of leaving: the closing fade is done; hand over to comingMode.
void FinishLeaving(ModeLoop& loop, World& w)
{
    w.viewTransform.SetVisibleArea(static_cast<double>(displayAreaWidth), static_cast<double>(displayAreaHeight));
    loop.requestedMode = loop.comingMode;
    // A playing track carries on into the ship selection; any other destination fades it out here.
    if (TrackPlaying() && loop.comingMode != ShipSelectScreenMode)
        MusicTrackPlayer::musicTrackPlayer->FadeOutTrack();
    w.dronesFor.Silence();
    w.dronesFor.SilencePlayerChannel();
    w.soundsFor.Silence();
    // Recorded on every leaving that ends here, not only on a pause.
    w.carried.gamePauseTime = GameClock(w);
    if (loop.requestedMode == ExitRequestMode)
        ShowMouseInFullScreen();
}

void SwitchSongToWinCategory(World& w)
{
    if (Music::music != nullptr)
        Music::music->FadeOutAndRestart(WorldSongsTimed(w), musicSongWin);
}

void LeaveOrStay(ModeLoop& loop, World& w)
{
    GameControl* control = &w.control;
    // Once a leaving has begun, the requests below are not looked at, so comingMode stays as first
    // chosen and GameScreenEnd is not run a second time.
    if (loop.isFading == 1)
    {
        if (DoneFading(w))
            FinishLeaving(loop, w);
        return;
    }
    if (control->gameOver != 0)
    {
        w.dronesFor.FadeDroneSounds();
        w.dronesFor.FadeOutPlayerChannel();
        ShowMouseInFullScreen();
        GameScreenEnd(w);
        loop.comingMode = ScoresScreenMode;
        // Without the cheat service the score counts as submittable; only a reported cheat makes
        // this 0.
        loop.submitGameScore = shellServices.anyCheatUsed != nullptr && shellServices.anyCheatUsed() ? 0 : 1;
        SwitchSongToWinCategory(w);
        FadeOutTrack();
        StartClosingFade(w);
        loop.isFading = 1;
    }
    else if (w.requests.restartGameWhenStartingLevel == 1)
    {
        // No closing fade is started here, so the mode is handed over as soon as the faders report
        // done. The request stays at 1 for GameScreenStart, which reads it to carry on with the
        // level instead of building it anew.
        ShowMouseInFullScreen();
        loop.comingMode = ShipSelectScreenMode;
        FadeDrones(w);
        loop.isFading = 1;
    }
    else if (w.requests.restartGameWhenPausingGame == 1)
    {
        // The request is left set: GameScreenStart tells a resumed game from a new one by it, and
        // clears it.
        ShowMouseInFullScreen();
        loop.comingMode = PausedScreenMode;
        FadeDrones(w);
        StartClosingFade(w);
        loop.isFading = 1;
    }
    else if (w.requests.startNextLevel == 1)
    {
        ShowMouseInFullScreen();
        FadeDrones(w);
        FadeOutTrack();
        // With 5 levels, index 4 is the last (4 >= 5 - 1). Zero levels is tested first so that
        // nothing is subtracted from 0, and a negative index becomes a huge unsigned number and so
        // counts as last.
        const bool lastLevel = control->numberLevels == 0 ||
                               static_cast<uint32_t>(control->levelIndex) >= control->numberLevels - 1;
        if (lastLevel)
        {
            GameScreenEnd(w);
            // A movie that sets up is requested at once, without waiting for the fade, and is
            // given WinScreenMode to go on to. With no name, or when the set-up fails, the win
            // screen is reached through comingMode after the fade.
            if (control->endMovieName[0] != '\0' &&
                MovieScreenSetUp(loop, control->endMovieName, WinScreenMode))
                loop.requestedMode = MovieScreenMode;
            else
                loop.comingMode = WinScreenMode;
            SwitchSongToWinCategory(w);
            loop.playerJustWonGame = 1;
        }
        else
        {
            // The game goes on to another level, so GameScreenEnd is not called here.
            loop.comingMode = NextStageWithMovieMode;
            if (Music::music != nullptr)
                Music::music->FadeOutSong(WorldSongsTimed(w));
        }
        StartClosingFade(w);
        loop.isFading = 1;
    }
}

// One step's input on the in-game screen: the player's commands, the release
// of Escape, the program's quit and the control of the in-game dialog
// activated. Only the release of Escape is looked at here: the events stay
// queued for the dialog, which takes them (were they drained first, no click
// could ever reach its abandon button).
WorldInput InGameInput(const World& w)
{
    WorldInput input = ReadWorldControls(w);
    if (const MEventQueue* queue = MEventQueue::eventQueue)
        for (int32_t i = 0; i < queue->numberEvents && i < MEventQueue::kMaxEvents; ++i)
        {
            const MEventStructure& event = queue->events[i];
            if (event.eventType == eventKeyUp && event.keyCharacter == kDialogKeyEscape)
                input.escapeReleased = 1;
        }
    input.quitting = programQuitting == 1 ? 1 : 0;
    input.dialogControl = UpdateDialogControls(nullptr, nullptr);
    return input;
}

bool LevelUsesMusicTracks(const World& w)
{
    return w.control.level.usesMusicTracks != 0;
}

// The step's requests to leave the game: a quit fades out towards the exit,
// the abandon button (unless the screen is already leaving) towards the main
// menu; once the closing fade of any leaving is done, the loop is asked for
// the mode. The screen clears both requests: a quit is asked again on every
// step while the program quits.
void ServeLeaveRequests(ModeLoop& loop, World& w)
{
    // The quit is asked again on every step, so the isFading test is what makes the game end and
    // the fade start only once.
    if (w.requests.quitGame == 1 && loop.isFading == 0)
    {
        StartClosingFade(w);
        loop.isFading = 1;
        GameScreenEnd(w);
        if (LevelUsesMusicTracks(w) && MusicTrackPlayer::musicTrackPlayer != nullptr)
            MusicTrackPlayer::musicTrackPlayer->FadeOutTrack();
        else if (Music::music != nullptr)
            Music::music->FadeOutSong(WorldSongsTimed(w));
        loop.comingMode = ExitRequestMode;
    }
    // A quit taken just above already enters this branch in the same step, so it wins over an
    // abandon request made with it.
    if (loop.isFading == 1)
    {
        if (DoneFading(w))
        {
            ResetViewToDisplay(w);
            loop.requestedMode = loop.comingMode;
        }
    }
    else if (w.requests.abandonGame == 1)
    {
        loop.comingMode = MainScreenMode;
        GameScreenEnd(w);
        if (LevelUsesMusicTracks(w) && MusicTrackPlayer::musicTrackPlayer != nullptr)
            MusicTrackPlayer::musicTrackPlayer->FadeOutTrack();
        if (Music::music != nullptr)
            Music::music->FadeOutAndRestart(WorldSongsTimed(w), 0);
        StartClosingFade(w);
        loop.isFading = 1;
    }
    w.requests.quitGame = 0;
    w.requests.abandonGame = 0;
}

} // namespace

int32_t RunDueWorldSteps(ModeLoop& loop, World& w)
{
    int32_t steps = 0;
    // A comparison with a value that is not a number counts as "less": no step.
    while (VideoTimer::GetCurrentTime() >= w.pace.lastUpdateTime)
    {
        // The step comes first because the requests served next are the ones it leaves in the
        // world.
        WorldStep(w, InGameInput(w), kWorldStep);
        ServeLeaveRequests(loop, w);
        DriveWorldSounds(w);
        steps++;
        w.pace.lastUpdateTime += kWorldStep;
        const double now = VideoTimer::GetCurrentTime();
        // Say a step was due at 5.00 and the clock reads 5.30: one step runs, the due time becomes
        // 5.01, and 5.30 is past 5.11, so the due time jumps to 5.30 and the loop stops after that
        // single step.
        if (now >= w.pace.lastUpdateTime + kBacklogLimit)
        {
            w.pace.lastUpdateTime = now;
            break;
        }
    }
    return steps;
}

void GameScreenStart(ModeLoop& loop, World& w)
{
    TRACE_FUNCTION();
    // Left at 1 from the last leaving, this would make the first frame leave again.
    loop.isFading = 0;
    if (BackgroundDisplay::backgroundDisplay != nullptr)
        BackgroundDisplay::backgroundDisplay->active = 0;
    if (FullScreen() && shellServices.hideMouse != nullptr)
        shellServices.hideMouse();
    // A pause is tested first, so it wins if both restart requests are set.
    if (w.requests.restartGameWhenPausingGame == 1)
    {
        RestartPausedGame(w);
        w.dronesFor.StartDroneSounds();
    }
    else if (w.requests.restartGameWhenStartingLevel != 1)
    {
        InitializeGameMode(w);
    }
    else
        TakeOffAfterLanding(w.carrier);
    w.requests.restartGameWhenPausingGame = 0;
    loop.playerJustWonGame = 0;
    w.requests.restartGameWhenStartingLevel = 0;
    // Time spent on other screens or in building the level must not count as backlog; the first
    // step is due on the first frame.
    w.pace.lastUpdateTime = VideoTimer::GetCurrentTime();
}

void GameScreen(ModeLoop& loop, World& w)
{
    RunDueWorldSteps(loop, w);
    GLBuffer* buffer = GLBuffer::glBuffer;
    const bool drawing = buffer != nullptr && buffer->CanDraw();
    if (drawing)
        ClearWorldFrame();
    DrawGameObjects(w);
    if (drawing)
    {
        const double swapStart = VideoTimer::GetCurrentTime();
        buffer->SwapBuffers();
        ScreenFrameSwapped(loop, swapStart, VideoTimer::GetCurrentTime());
    }
    // Looked at after drawing, so the frame that ends the game is still shown.
    LeaveOrStay(loop, w);
}

void GameScreenEnd(World& w)
{
    TRACE_FUNCTION();
    w.control.EndCurrentGame();
    if (shellServices.updateCurrentAircraft != nullptr)
        shellServices.updateCurrentAircraft(w);
    // Out of the game the world's clock runs with the frames again.
    w.timer.ResetTiming(videoTimerRealTime);
    EndGame();
}

void EndGame()
{
}

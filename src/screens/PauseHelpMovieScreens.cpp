/*
 * Runs the paused, help and movie screens, each with a start function that prepares texts and
 * default buttons and a frame function that draws, reads the controls and decides where to go. The
 * paused and help screens leave the quit and fade checks to ScreenQuitAndFadeCheck; the movie
 * screen does them itself, because the movie has to be closed before the next mode is requested.
 * Ending or restarting a paused game sets the coming mode, starts the closing fade and marks the
 * game as ended. MovieScreenSetUp must have opened a movie before the movie screen has one to
 * play.
 */
#include "PauseHelpMovieScreens.h"

#include <GL/gl.h>

#include <cstdio>
#include <iterator>

#include "BackgroundDisplay.h"
#include "DialogControls.h"
#include "FaderList.h"
#include "GLBuffer.h"
#include "GLMovie.h"
#include "Game.h"
#include "GameControl.h"
#include "GameGlobals.h"
#include "Logger.h"
#include "MEventQueue.h"
#include "MStringLocalizer.h"
#include "Music.h"
#include "MusicTrackPlayer.h"
#include "ScreenProtocol.h"
#include "ShellServices.h"
#include "TextRenderer.h"
#include "World.h"

namespace {

// The tips in English; each is a key of the strings table, which words the
// keys of this platform.
const char* const kHelpTips[] = {
    "[Left] and [Right] arrow will steer your ship, [Up] will accelerate your ship.",
    "Hold down the [Down] key to Strafe in the direction you press, [Left] or [Right].",
    "Goodies will attract to your ship, use this to capture goodies on the other sides of barriers.",
    "Bounce your shot off barriers to hit hard to reach enemies and bosses.",
    "Hold down [Option] to charge up your special weapon.  It will lock onto enemies to destory them.",
    "Press [C] and [Z] to cycle between goodies, and [X] to use the selected goodie.",
    "The game will auto save between levels for you.  To resume press the [Continue] button on the main menu.",
    "Every 5 levels you will increase your shields and weapons.",
    ("Create a free account to log your high scores online.  For more on this click on [Players] in the [Options] "
     "menu."),
    "If your computer is older, you can turn down the graphic settings to increase performance.",
    "Hold down [Option] when launching Orvex Saltra to access extra video options such as Run in Window mode.",
};

} // namespace

// Joins the tips into one zero-terminated text. A tip missing from the strings table, or the lack
// of a table, falls back to the English key itself.
size_t BuildHelpText(char* text, size_t size)
{
    // With no room even for the terminator, nothing may be written.
    if (size == 0)
        return 0;
    size_t used = 0;
    text[0] = '\0';
    for (size_t i = 0; i < std::size(kHelpTips); ++i)
    {
        char tip[512];
        if (MStringLocalizer::stringLocalizer == nullptr ||
            !MStringLocalizer::stringLocalizer->CopyLocalizedString(kHelpTips[i], tip, sizeof tip))
            std::snprintf(tip, sizeof tip, "%s", kHelpTips[i]);
        // snprintf returns the length the whole piece needs, without the terminator, so a result
        // equal to the space left already means it was cut. With 50 bytes left, a piece of 49
        // characters fits and one of 50 does not.
        const int written =
            std::snprintf(text + used, size - used, "%s%s\r\r", i % 2 == 0 ? "<c1>" : "<c5>", tip);
        if (written < 0 || static_cast<size_t>(written) >= size - used)
        {
            // The last tip that does not fit whole is left out.
            text[used] = '\0';
            break;
        }
        // Leaves used on the terminator, which the next tip overwrites.
        used += static_cast<size_t>(written);
    }
    return used;
}

namespace {

// Dialog 23000.
constexpr int16_t kResume = 0;
constexpr int16_t kEndGame = 1;
constexpr int16_t kRestartLevel = 5;
constexpr int16_t kObjectiveArea = 6;
// Dialog 8000.
constexpr int16_t kHelpBack = 0;
constexpr int16_t kHelpArea = 4;
// Dialog 26000.
constexpr int16_t kSkip = 0;

constexpr double kObjectiveWidth = 512.0;
constexpr double kObjectiveLineHeight = 24.0;
constexpr double kHelpLineSpacing = 16.0;

const char* levelObjectiveText = "";
int32_t levelObjectiveTextPresent = 0;
int32_t levelObjectiveTextLines = 0;
// Taken from the dialog's objective area when the screen starts and reused for each frame's
// drawing.
double levelObjectivesBlockTextX = 0.0, levelObjectivesBlockTextY = 0.0, levelObjectivesBlockTextHeight = 0.0;

char helpText[4096] = {};
double helpBlockTextX = 0.0, helpBlockTextY = 0.0, helpBlockTextWidth = 0.0, helpBlockTextHeight = 0.0;

void StartMenuBackground(ModeLoop& loop)
{
    loop.isFading = 0;
    if (BackgroundDisplay::backgroundDisplay != nullptr)
        BackgroundDisplay::backgroundDisplay->StartBackgroundDisplay(kBackgroundShapeOrvexLines, 0);
}

// Only level tracks that are playing are faded; both ways out of a paused game do this before they
// change the song.
void FadeOutLevelTracks()
{
    MusicTrackPlayer* tracks = MusicTrackPlayer::musicTrackPlayer;
    if (tracks != nullptr && tracks->Active())
        tracks->FadeOutTrack();
}

// Needs loop.comingMode to be set by the caller: once the fade is done, that is the mode entered.
void StartClosingFade(ModeLoop& loop, World& w)
{
    w.effects.faders->StartMassFadeIn();
    loop.isFading = 1;
}

// Both ways out of a paused game flag it as ended: the level's time is not
// added to the total playing time.
void EndPausedGame(World& w)
{
    w.step.gameOverStarted = 1;
    // The game's end is the world's: on its clock, as the level script's.
    w.step.gameOverStart = w.timer.clock;
    GameControl* control = &w.control;
    // Only a game still active is marked as ended, so a second call leaves these flags alone. The
    // two step fields above are written in either case.
    if (control->gameActive != 0)
    {
        control->gameEnded = 1;
        control->gameActive = 0;
    }
}

void EndGameFromPause(ModeLoop& loop, World& w)
{
    TRACE_FUNCTION();
    FadeOutLevelTracks();
    loop.comingMode = ScoresScreenMode;
    // A missing service counts as no cheat used, so the score is then submitted.
    const bool cheat = shellServices.anyCheatUsed != nullptr && shellServices.anyCheatUsed();
    loop.submitGameScore = cheat ? 0 : 1;
    if (Music::music != nullptr)
        Music::music->FadeOutAndRestart(musicSongWin);
    StartClosingFade(loop, w);
    EndPausedGame(w);
}

void RestartLevelFromPause(ModeLoop& loop, World& w)
{
    TRACE_FUNCTION();
    FadeOutLevelTracks();
    loop.comingMode = BriefingScreenMode;
    if (Music::music != nullptr)
        Music::music->FadeOutSong();
    StartClosingFade(loop, w);
    GameControl* control = &w.control;
    // Read before the game is ended, so the choice below rests on the level that was being played.
    const int32_t level = control->levelIndex;
    EndPausedGame(w);
    // A later level restarts from the game cached when the level began; the
    // first one simply begins a fresh game.
    if (level > 0)
    {
        // Both flags are set together and before the next stage is set up. Level index 3 sets
        // them; index 0 leaves them as they are.
        loop.startFromSavedGame = 1;
        loop.startFromCachedGame = 1;
    }
    SetUpNextGameStage(loop, w, 0);
}

} // namespace

// Prepares the objective text once; the frame function only draws the block laid out here.
void PausedScreenStart(ModeLoop& loop, World& w)
{
    TRACE_FUNCTION();
    StartMenuBackground(loop);
    // Okay and cancel are the same control, so either key resumes the game.
    SetDefaultOkayButton(kResume);
    SetDefaultCancelButton(kResume);
    // Cleared first, so that a level without an objective does not show the block of an earlier
    // pause.
    levelObjectiveTextPresent = 0;
    levelObjectiveTextLines = 0;
    GameControl* control = &w.control;
    levelObjectiveText = control->level.shortBriefingText;
    TextRenderer* text = TextRenderer::textRenderer;
    // The block counts as present only if there is text, a renderer and a successful layout;
    // otherwise the screen appears without an objective.
    if (levelObjectiveText[0] != '\0' && text != nullptr &&
        text->ReadScrollingTextBlock(0, levelObjectiveText, kObjectiveWidth, kBoldFont, &levelObjectiveTextLines))
        levelObjectiveTextPresent = 1;
    ControlRectangle area;
    GetDialogControlRectangle(kObjectiveArea, &area);
    levelObjectivesBlockTextX = area.left;
    levelObjectivesBlockTextY = area.top;
    // The y axis points up, so the top is the larger value: a top of 400 and a bottom of 250 give
    // a height of 150.
    levelObjectivesBlockTextHeight = area.top - area.bottom;
}

void PausedScreen(ModeLoop& loop, World& w)
{
    ScreenFrameOpening();
    TextRenderer* text = TextRenderer::textRenderer;
    // The lower limit passed is the top minus the height, which is the bottom edge of the area
    // again.
    if (levelObjectiveTextPresent == 1 && text != nullptr)
        text->RenderScrollingTextBlock(0, levelObjectivesBlockTextX, levelObjectivesBlockTextY,
                                       levelObjectivesBlockTextY - levelObjectivesBlockTextHeight,
                                       kObjectiveLineHeight, 0.0, 2.0, kJustifyLeft, 0.5, 1.0, 1.0, 0.0, 1.0, false);
    const int32_t activated = UpdateDialogControls(nullptr, nullptr);
    if (!ScreenQuitAndFadeCheck(loop, w))
    {
        switch (activated)
        {
        case kResume: LeaveScreen(loop, w, GameScreenMode); break;
        case kEndGame: EndGameFromPause(loop, w); break;
        case kRestartLevel: RestartLevelFromPause(loop, w); break;
        default: break;
        }
    }
    ScreenFrameClosing(loop, w);
}

void PausedScreenEnd() {}

void HelpScreenStart(ModeLoop& loop, World&)
{
    TRACE_FUNCTION();
    StartMenuBackground(loop);
    SetDefaultOkayButton(kHelpBack);
    ControlRectangle area;
    GetDialogControlRectangle(kHelpArea, &area);
    helpBlockTextX = area.left;
    helpBlockTextWidth = area.right - area.left;
    helpBlockTextY = area.top;
    helpBlockTextHeight = area.top - area.bottom;
    // Built on each visit, so the tips follow the strings table as it is now. The text is laid out
    // to the width of the help area and then only drawn by HelpScreen.
    BuildHelpText(helpText, sizeof helpText);
    if (TextRenderer::textRenderer != nullptr)
        TextRenderer::textRenderer->ReadTextBlock(helpText, kMediumFont, helpBlockTextWidth);
}

void HelpScreen(ModeLoop& loop, World& w)
{
    ScreenFrameOpening();
    if (TextRenderer::textRenderer != nullptr && ScreenDrawingEnabled())
        TextRenderer::textRenderer->RenderTextBlock(helpBlockTextX, helpBlockTextY, kHelpLineSpacing, 0.0,
                                                    kJustifyLeft, 0.5, 1.0, 1.0, 0.0, 1.0);
    const int32_t activated = UpdateDialogControls(nullptr, nullptr);
    // While quitting or fading, a press of the back control is ignored, so it cannot replace the
    // mode already chosen.
    if (!ScreenQuitAndFadeCheck(loop, w) && activated == kHelpBack)
        LeaveScreen(loop, w, MainScreenMode);
    ScreenFrameClosing(loop, w);
}

void HelpScreenEnd() {}

// Does its checks before it touches the loop, so a failed call leaves afterMovieMode as it was and
// the caller can pick another way on.
bool MovieScreenSetUp(ModeLoop& loop, const char* fileName, GameMode after)
{
    TRACE_FUNCTION();
    GLMovie* movie = GLMovie::glMovie;
    if (movie == nullptr || fileName == nullptr || fileName[0] == '\0')
    {
        TRACE_FAILURE();
        return false;
    }
    // Only one movie plays at a time: the one open keeps playing.
    if (movie->movieOpen != 0)
    {
        LOG_FORMAT("The movie %s is not opened while another one is open.", fileName);
        TRACE_FAILURE();
        return false;
    }
    if (!movie->OpenMovie(kDataFolderName, "Movies", fileName))
    {
        TRACE_FAILURE();
        return false;
    }
    // Recorded only now that the movie is open; MovieScreen copies it to comingMode when the movie
    // ends or is skipped.
    loop.afterMovieMode = after;
    return true;
}

void MovieScreenStart(ModeLoop& loop, World&)
{
    TRACE_FUNCTION();
    StartMenuBackground(loop);
    SetDefaultOkayButton(kSkip);
    SetDefaultCancelButton(kSkip);
    if (GLMovie::glMovie != nullptr)
        GLMovie::glMovie->StartCurrentMovie();
}

// Each frame either starts the way out or, once a fade runs, waits for its end. The movie is still
// updated and drawn during the fade.
void MovieScreen(ModeLoop& loop, World& w)
{
    GLMovie* movie = GLMovie::glMovie;
    if (ScreenDrawingEnabled())
    {
        glClearColor(0.0f, 0.0f, 0.0f, 0.0f);
        glClear(GL_COLOR_BUFFER_BIT);
        glEnable(GL_BLEND);
        glEnable(GL_TEXTURE_2D);
    }
    if (movie != nullptr)
    {
        movie->UpdateCurrentMovie();
        movie->DrawCurrentMovie();
    }
    // Only the first queued event of the frame can skip: a press, never a release, a move or a repeat.
    MEventQueue* queue = MEventQueue::eventQueue;
    // The event is only peeked at, so it stays in the queue for UpdateDialogControls. Once a fade
    // runs, further presses change nothing.
    if (queue != nullptr && queue->EventPending() && loop.isFading == 0)
    {
        const MEventStructure event = queue->PeekNextEvent();
        if (event.eventType == eventKeyDown || event.eventType == eventMouseDown)
        {
            loop.comingMode = loop.afterMovieMode;
            if (movie != nullptr)
                movie->FadeCurrentMovie();
            StartClosingFade(loop, w);
        }
    }
    const int32_t activated = UpdateDialogControls(nullptr, nullptr);
    // A quit request goes through the same fade, but only when no other way out has begun.
    if (programQuitting != 0 && loop.isFading == 0)
    {
        LeaveScreen(loop, w, ExitRequestMode);
        if (Music::music != nullptr)
            Music::music->FadeOutSong();
    }
    if (loop.isFading != 0)
    {
        if (w.effects.faders->IsDoneFading())
        {
            // The movie is closed before the next mode is requested, when the fade has hidden the
            // picture.
            if (movie != nullptr)
                movie->CloseMovie();
            loop.requestedMode = loop.comingMode;
        }
    }
    else if (activated == kSkip || movie == nullptr || movie->IsCurrentMovieDone())
    {
        loop.comingMode = loop.afterMovieMode;
        StartClosingFade(loop, w);
    }
    ScreenFrameClosing(loop, w);
}

void MovieScreenEnd()
{
    if (GLMovie::glMovie != nullptr)
        GLMovie::glMovie->CloseMovie();
}

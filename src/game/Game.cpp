#include "Game.h"

#include "DialogControls.h"
#include "FaderList.h"
#include "GameControl.h"
#include "Logger.h"
#include "ShellServices.h"
#include "VideoTimer.h"

int32_t restartGameWhenPausingGame = 0;
int32_t restartGameWhenStartingLevel = 0;
int32_t startNextLevel = 0;
int32_t gameOverStarted = 0;
double gameOverStart = 0.0;
uint64_t worldStepsRun = 0;
uint64_t worldFramesDrawn = 0;

namespace {

bool stepReported = false;
bool drawReported = false;
// The pause command was down at the last step: a pause needs a fresh press,
// so the key that resumed the game (or is still held) does not pause it again.
bool pauseWasDown = true;

// The player's pause command: the world step asks the pause screen for the
// next step's leave.
void CheckPauseCommand()
{
    const bool down = shellServices.pauseCommandDown != nullptr && shellServices.pauseCommandDown();
    if (down && !pauseWasDown && restartGameWhenPausingGame == 0)
        restartGameWhenPausingGame = 1;
    pauseWasDown = down;
}

} // namespace

bool InitializeGameMode()
{
    TRACE_FUNCTION();
    LOG_MESSAGE("The world build for a level is not built yet.");
    gameOverStarted = 0;
    pauseWasDown = true;
    // Play reads the current pilot's controls, whoever was current at start-up.
    if (shellServices.installGameControlSets != nullptr)
        shellServices.installGameControlSets();
    return true;
}

void UpdateGameObjects()
{
    // Runs every step: reported once.
    if (!stepReported)
    {
        stepReported = true;
        TRACE_FUNCTION();
        LOG_MESSAGE("The world step is not built yet; a step only advances the game clock.");
    }
    if (VideoTimer::videoTimer != nullptr)
        VideoTimer::videoTimer->TimeFrame();
    // The step runs the game's dialog, which drains the input events, so that
    // none typed during play reach the screen that follows.
    UpdateDialogControls(nullptr, nullptr);
    CheckPauseCommand();
    worldStepsRun++;
}

void DrawGameObjects()
{
    if (!drawReported)
    {
        drawReported = true;
        TRACE_FUNCTION();
        LOG_MESSAGE("The draw pass is not built yet.");
    }
    // The screen transitions are drawn over the world, so that the game's
    // leaves (the pause among them) finish their closing fade.
    FaderList* faders = FaderList::faderList;
    if (faders != nullptr)
    {
        faders->Update();
        if (faders->initialized != 0)
            faders->Draw();
    }
    worldFramesDrawn++;
}

bool BeginNewGame(int32_t levelIndex)
{
    TRACE_FUNCTION();
    LOG_FORMAT("The game start is not built yet; a new game at level index %d is only marked active.",
               static_cast<int>(levelIndex));
    // A new game starts without a request left over from the game before:
    // after the last level of a campaign nothing else clears the end-of-level one.
    startNextLevel = 0;
    restartGameWhenStartingLevel = 0;
    restartGameWhenPausingGame = 0;
    gameOverStarted = 0;
    if (GameControl::gameControl != nullptr)
        GameControl::gameControl->BeginGame(levelIndex < 0 ? 0 : levelIndex);
    return true;
}

bool BeginNextLevel()
{
    TRACE_FUNCTION();
    LOG_MESSAGE("The level start is not built yet; only the level index advances.");
    startNextLevel = 0;
    if (GameControl::gameControl != nullptr)
        GameControl::gameControl->SelectLevel(GameControl::gameControl->levelIndex + 1);
    return true;
}

bool RestartPausedGame()
{
    TRACE_FUNCTION();
    LOG_MESSAGE("The resume of a paused game is not built yet.");
    gameOverStarted = 0;
    pauseWasDown = true;
    return true;
}

int32_t CachedGameLevelIndex()
{
    TRACE_FUNCTION();
    LOG_MESSAGE("The saved games are not built yet; the cached game starts at level index 0.");
    return 0;
}

/*
 * Drives a scenario load from the frame loop. LoadScreenStart opens the scenario and places the
 * pictures and texts; LoadScreen then does at most one piece of work per call and draws a frame,
 * until FinishLoad closes the load and picks the next mode. The phase is not stored in one place:
 * openState, performLoad and currentScenarioItem give it together. While a step is running, the
 * readers reach the same drawing code through LoadScreenCallback and LoadScreenRedraw, on the loop
 * and world lent beforehand.
 */
#include "LoadScreen.h"

#include <algorithm>
#include <cstdio>
#include <iterator>

#include "AlertOverlay.h"
#include "BackgroundDisplay.h"
#include "DialogControls.h"
#include "FaderList.h"
#include "GLBuffer.h"
#include "GameGlobals.h"
#include "GameLoop.h"
#include "Logger.h"
#include "MStringLocalizer.h"
#include "MainScreen.h"
#include "FramePacer.h"
#include "PlatformClock.h"
#include "RecordFamilies.h"
#include "Music.h"
#include "Scenario.h"
#include "ScreenProtocol.h"
#include "ShellServices.h"
#include "SpriteImage.h"
#include "SpriteManager.h"
#include "TextRenderer.h"
#include "VideoTimer.h"
#include "World.h"

// A running total that LoadScreenStart does not clear. LoadScreen takes a step's share as the
// difference before and after it, which stays right even if the unsigned total wraps.
uint32_t loadScreenItemCounter = 0;
uint32_t loadScreenFramesDrawn = 0;
int32_t performLoad = 0;
int32_t currentScenarioItem = 0;

namespace {

constexpr uint32_t kTitleImageID = 52006;
constexpr uint32_t kFirstWingNutID = 52007;
constexpr int kWingNutFrames = 6;
constexpr int16_t kProgressArea = 6;
constexpr int16_t kTitlePosition = 7;
constexpr int16_t kNamePosition = 8;
constexpr int16_t kWingNutPosition = 9;

// LoadScreenStart picks opened or failed for the visit; the one later change is from failed to
// alertShown, made in LoadScreen.
enum class OpenState
{
    opened,
    failed,      // the alert is still to be raised
    alertShown,  // back from the alert: leave for the main screen
};

double loadEndTime = 0.0;
SpriteImage* graphicTitleImage = nullptr;
char loadingTextString[256] = {};
double graphicTitleX = 0.0, graphicTitleY = 0.0;
double scenarioNameX = 0.0, scenarioNameY = 0.0;
double spinningWingNutX = 0.0, spinningWingNutY = 0.0;
SpriteImage* wingNutImages[kWingNutFrames] = {};
// 1 when all the wing nut pictures were found, which is what lets LoadScreenDraw use them without
// a null test.
int32_t wingNutFramesActive = 0;
double currentWingNutFrame = 0.0;
// Pictures per second: at 18, the six pictures make one full turn in a third of a second.
double currentWingNutFrameRate = 18.0;
double lastWingNutTime = 0.0;
// When the last load screen frame was drawn (the machine's clock); below 0 before any.
double lastLoadFrameTime = -1.0;
// Borrowed, not owned: both objects must outlive any reader that still reports records through
// LoadScreenCallback.
ModeLoop* redrawLoop = nullptr;
World* redrawWorld = nullptr;
int32_t progressInfoX = 0, progressInfoY = 0, progressInfoWidth = 0, progressInfoHeight = 0;
OpenState openState = OpenState::opened;
// The records each finished step reported through LoadScreenCallback.
uint32_t stepItems[kMaxScenarioLoadSteps] = {};

// What each loading step that reads no record family reads, in their order;
// a count of what it read stands in the lines with one. The families' steps
// come after, under their rows' summaries (RecordFamilies.h).
struct StepSummary
{
    bool counted;  // the count of records read goes in front
    const char* text;
};
// Indexed directly by the step number, so the rows must stay in the order in which the steps run.
constexpr StepSummary kStepSummaries[kScenarioLoadStepsBeforeFamilies] = {
    {false, "Description read..."},
    {false, "Properties read..."},
    {true, "sprites loaded..."},
    {true, "textures loaded..."},
    {true, "tiles loaded..."},
    {true, "game sounds read..."},
    {true, "music tracks read..."},
};

// The step must be one of the load's steps, since the family found for it is used without a null
// test; LoadScreenInfoLine checks the range before it calls.
StepSummary SummaryOf(int32_t step)
{
    if (step < kScenarioLoadStepsBeforeFamilies)
        return kStepSummaries[step];
    const RecordFamily* family = RecordFamilyOfLoadStep(step);
    return {family->counted, family->loadText};
}

void CentreOf(int16_t control, double* x, double* y)
{
    ControlRectangle rectangle;
    GetDialogControlRectangle(control, &rectangle);
    *x = (rectangle.left + rectangle.right) / 2.0;
    *y = (rectangle.bottom + rectangle.top) / 2.0;
}

double Clock()
{
    return VideoTimer::videoTimer != nullptr ? VideoTimer::videoTimer->clock : 0.0;
}

bool DoneFading(World& w)
{
    return w.effects.faders->IsDoneFading();
}

void FinishLoad(ModeLoop& loop, World& w)
{
    TRACE_FUNCTION();
    // The scenario is closed and synchronisation restored first, before a next stage is set up or
    // the screen leaves.
    LoadScreenEnd();
    if (forceLevelSelection == 1)
    {
        // The request holds for one load. Left at 1, it would send a later load to the level list
        // as well.
        forceLevelSelection = 0;
        loop.comingMode = LevelSelectScreenMode;
    }
    else
    {
        SetUpNextGameStage(loop, w, 0);
    }
    LeaveScreen(loop, w, loop.comingMode);
}

void DrawTexts()
{
    TextRenderer* text = TextRenderer::textRenderer;
    if (graphicTitleImage != nullptr)
        graphicTitleImage->Draw(graphicTitleX, graphicTitleY, 0.0);
    else if (text != nullptr)
        text->DrawTextString(loadingTextString, kBoldFont, graphicTitleX, graphicTitleY, kScreenCoordinates,
                             kJustifyCenter, 1.0, 1.0, 1.0, 0.0, 2.0);
    const Scenario* scenario = Scenario::scenario;
    if (text != nullptr && scenario != nullptr)
    {
        // The two descriptions stand 16 units either side of the control's centre: with the centre
        // at 200, the short one is drawn at 216 and the long one at 184.
        text->DrawTextString(scenario->shortDescription.Data(), kLargeFont, scenarioNameX, scenarioNameY + 16.0,
                             kScreenCoordinates, kJustifyCenter, 0.8, 0.9, 1.0, 0.0, 1.0);
        text->DrawTextString(scenario->longDescription.Data(), kMiniBlueFont, scenarioNameX, scenarioNameY - 16.0,
                             kScreenCoordinates, kJustifyCenter, 0.8, 1.0, 0.9, 0.0, 1.0);
    }
}

} // namespace

void LoadScreenStart(ModeLoop& loop, World&)
{
    TRACE_FUNCTION();
    loop.isFading = 0;
    if (BackgroundDisplay::backgroundDisplay != nullptr)
        BackgroundDisplay::backgroundDisplay->StartBackgroundDisplay(kBackgroundShapePlain, 0);
    ControlRectangle area;
    GetDialogControlRectangle(kProgressArea, &area);
    progressInfoX = static_cast<int32_t>(area.left);
    progressInfoY = static_cast<int32_t>(area.bottom);
    progressInfoWidth = static_cast<int32_t>(area.right - area.left);
    progressInfoHeight = static_cast<int32_t>(area.top - area.bottom);
    // A negative index means that no scenario has been chosen yet.
    if (scenarioIndex < 0)
        scenarioIndex = scenarioDefaultIndex;
    const bool opened = shellServices.startScenarioLoad != nullptr && shellServices.startScenarioLoad(scenarioIndex);
    // Running the steps on no open file would set a game up without its data.
    openState = opened ? OpenState::opened : OpenState::failed;
    if (!opened)
        LOG_FORMAT("The scenario with index %d could not be opened; no loading step runs.",
                   static_cast<int>(scenarioIndex));
    // performLoad 0 together with item 0 is the waiting phase. An item number left from an earlier
    // load would take LoadScreen to its finishing branch without a step being run.
    performLoad = 0;
    currentScenarioItem = 0;
    std::fill(std::begin(stepItems), std::end(stepItems), 0u);
    CentreOf(kTitlePosition, &graphicTitleX, &graphicTitleY);
    CentreOf(kNamePosition, &scenarioNameX, &scenarioNameY);
    CentreOf(kWingNutPosition, &spinningWingNutX, &spinningWingNutY);
    graphicTitleImage =
        SpriteManager::spriteManager != nullptr ? SpriteManager::spriteManager->GetSpriteFromResourceID(kTitleImageID)
                                                : nullptr;
    if (MStringLocalizer::stringLocalizer == nullptr ||
        !MStringLocalizer::stringLocalizer->CopyLocalizedString("L O A D I N G", loadingTextString,
                                                                sizeof loadingTextString))
        snprintf(loadingTextString, sizeof loadingTextString, "%s", "L O A D I N G");
    // Assumed complete until a picture proves missing; a single gap turns the whole wing nut off.
    wingNutFramesActive = 1;
    for (int i = 0; i < kWingNutFrames; ++i)
    {
        // Pictures found on an earlier visit are kept, and those that were missing are looked for
        // again.
        if (wingNutImages[i] == nullptr && SpriteManager::spriteManager != nullptr)
            wingNutImages[i] =
                SpriteManager::spriteManager->GetSpriteFromResourceID(kFirstWingNutID + static_cast<uint32_t>(i));
        if (wingNutImages[i] == nullptr)
            wingNutFramesActive = 0;
    }
    for (int16_t i = 1; i <= 3; ++i)
        SetDialogControlVisible(i, false);
    SetDialogControlActive(0, false);
    SetDialogControlVisible(0, false);
    lastWingNutTime = VideoTimer::GetCurrentTime();
    // With synchronisation on, the frame drawn after each step could wait for a display refresh,
    // which would slow down a load of many short steps.
    if (GLBuffer::glBuffer != nullptr)
        GLBuffer::glBuffer->DisableVBLSynch();
}

void LoadScreen(ModeLoop& loop, World& w)
{
    if (BackgroundDisplay::backgroundDisplay != nullptr)
        BackgroundDisplay::backgroundDisplay->Update();
    if (openState == OpenState::failed)
    {
        // The alert waits until the opening transition has finished.
        if (loop.isFading == 0 && DoneFading(w))
        {
            // Changed before the alert is raised, so that it is raised once and the next frames
            // wait to leave instead.
            openState = OpenState::alertShown;
            // This path does not pass through FinishLoad, so synchronisation has to come back on
            // here.
            if (GLBuffer::glBuffer != nullptr)
                GLBuffer::glBuffer->EnableVBLSynch();
            DisplayAlert(loop, kScenarioOpenFailedText);
        }
    }
    else if (openState == OpenState::alertShown)
    {
        if (loop.isFading == 0)
        {
            // The load that was to use this request did not happen; a later one must not inherit
            // it.
            forceLevelSelection = 0;
            LeaveScreen(loop, w, MainScreenMode);
        }
    }
    else if (performLoad == 1)
    {
        const uint32_t itemsBefore = loadScreenItemCounter;
        if (shellServices.readScenarioItem != nullptr)
            shellServices.readScenarioItem(w, currentScenarioItem);
        if (currentScenarioItem >= 0 && currentScenarioItem < kMaxScenarioLoadSteps)
            stepItems[currentScenarioItem] = loadScreenItemCounter - itemsBefore;
        currentScenarioItem++;
        // The number has already moved on: in a load of 10 steps it becomes 10 after step 9 and
        // loading stops. Being above 0 from then on, it also tells the finishing phase from the
        // waiting one.
        if (currentScenarioItem >= ScenarioLoadStepCount())
        {
            performLoad = 0;
            loadEndTime = Clock();
        }
    }
    else if (currentScenarioItem == 0)
    {
        if (DoneFading(w))
            performLoad = 1;
    }
    else if (loop.isFading == 0 && Clock() > loadEndTime + 0.1)
    {
        FinishLoad(loop, w);
    }
    LoadScreenDraw(loop, w);
}

void LoadScreenDraw(ModeLoop& loop, World& w)
{
    const double now = VideoTimer::GetCurrentTime();
    const double advance = (now - lastWingNutTime) * currentWingNutFrameRate;
    lastWingNutTime = now;
    // One drawn frame turns the nut by at most one picture, and a clock that went backwards turns
    // it by none. A gap of 0.05 s gives 0.9; a gap of 0.2 s would give 3.6 and is cut to 1, so a
    // long step causes no jump.
    currentWingNutFrame += advance >= 1.0 ? 1.0 : (advance > 0.0 ? advance : 0.0);
    if (currentWingNutFrame >= kWingNutFrames)
        currentWingNutFrame = 0.0;
    ScreenFrameOpening(false);
    DrawTexts();
    if (wingNutFramesActive == 1)
    {
        int frame = static_cast<int>(currentWingNutFrame);
        frame = frame < 0 ? 0 : (frame >= kWingNutFrames ? kWingNutFrames - 1 : frame);
        wingNutImages[frame]->Draw(spinningWingNutX, spinningWingNutY, 0.0);
    }
    UpdateDialogControls(nullptr, nullptr);
    // The result is not needed, because LoadScreen tests isFading itself before it raises the
    // alert or leaves.
    ScreenQuitAndFadeCheck(loop, w);
    ScreenFrameClosing(loop, w);
    ++loadScreenFramesDrawn;
    // Taken after the frame is closed, so LoadScreenRedraw measures from the end of the last
    // frame, whichever path drew it.
    lastLoadFrameTime = platform::CurrentSeconds();
}

void LoadScreenCallback(uint32_t, uint32_t, bool)
{
    // Counted before the redraw is considered, so a record whose frame is skipped still enters its
    // step's count.
    loadScreenItemCounter++;
    LoadScreenRedraw();
}

void LendLoadScreenWorld(ModeLoop* loop, World* w)
{
    redrawLoop = loop;
    redrawWorld = w;
}

void LoadScreenRedraw()
{
    if (redrawLoop == nullptr || redrawWorld == nullptr)
        return;
    // The screen looks the same from one record or layer to the next (only
    // the wing nut turns, by the clock): a frame the display would not show
    // before the next refresh is not drawn, so many small records and the
    // map's layers set up in a row cost no redraws.
    const uint32_t hertz = GLBuffer::glBuffer != nullptr ? GLBuffer::glBuffer->displayRefreshRate : 0;
    // At 60 hertz the period is about 16.7 ms, so a record reported 5 ms after the last frame
    // draws nothing. A refresh rate of 0 falls back to the default, which also avoids a division
    // by zero.
    const double refreshPeriod = 1.0 / (hertz != 0 ? hertz : FramePacer::kDefaultRefreshRate);
    const double now = platform::CurrentSeconds();
    // A time earlier than the last frame's counts as due; otherwise a clock set back would stop
    // the redraws until it had caught up.
    if (lastLoadFrameTime >= 0.0 && now >= lastLoadFrameTime && now - lastLoadFrameTime < refreshPeriod)
        return;
    LoadScreenDraw(*redrawLoop, *redrawWorld);
}

bool LoadScreenInfoLine(int32_t step, char* text, size_t size)
{
    if (text == nullptr || size == 0)
        return false;
    text[0] = 0;
    // Steps from currentScenarioItem on are not finished. The false they give is also what ends
    // the loop in LoadScreenDrawInfo.
    if (step < 0 || step >= currentScenarioItem || step >= ScenarioLoadStepCount() ||
        step >= kMaxScenarioLoadSteps)
        return false;
    const StepSummary summary = SummaryOf(step);
    if (summary.counted)
        std::snprintf(text, size, "%u %s", static_cast<unsigned>(stepItems[step]), summary.text);
    else
        std::snprintf(text, size, "%s", summary.text);
    return true;
}

void LoadScreenDrawInfo()
{
    TextRenderer* text = TextRenderer::textRenderer;
    if (text == nullptr)
        return;
    char line[128];
    // With the area's bottom at 100 and a height of 200, step 0 is drawn at 284, step 1 at 270 and
    // so on downwards.
    for (int32_t step = 0; LoadScreenInfoLine(step, line, sizeof line); ++step)
        text->DrawTextString(line, kMiniBlueFont, progressInfoX, progressInfoY + progressInfoHeight - 16 - 14 * step,
                             kScreenCoordinates, kJustifyLeft, 1.0, 1.0, 1.0, 0.0, 1.0);
}

bool LoadScreenEnd()
{
    TRACE_FUNCTION();
    if (shellServices.endScenarioLoad != nullptr)
        shellServices.endScenarioLoad();
    // The result tells whether synchronisation was switched on, not whether the load went well; it
    // is false when there is no GLBuffer.
    return GLBuffer::glBuffer != nullptr && GLBuffer::glBuffer->EnableVBLSynch();
}

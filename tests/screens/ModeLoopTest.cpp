// The mode loop without a window: which start functions and transitions a
// switch runs and in what order, the transient next-stage modes, the alert
// and progress overlays returning to the screen that raised them, and the
// in-game screen's fixed-step scheduler against a clock the test sets.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>
#include <string>
#include <vector>

#include "AlertOverlay.h"
#include "DialogControls.h"
#include "DialogTestFixture.h"
#include "GLBuffer.h"
#include "Game.h"
#include "GameControl.h"
#include "GameGlobals.h"
#include "FaderList.h"
#include "GameLoop.h"
#include "GameScreen.h"
#include "LoadScreen.h"
#include "LogCapture.h"
#include "MainScreen.h"
#include "PlatformClock.h"
#include "SavedGame.h"
#include "SavedGameScreens.h"
#include "SavedGlobals.h"
#include "SharedWorld.h"
#include "ShellServices.h"
#include "TestLevels.h"
#include "VideoTimer.h"
#include "World.h"

namespace {

double testClock = 1000.0;
double TestClock()
{
    return testClock;
}

int32_t testCalendar = 0;
int32_t TestCalendar()
{
    return testCalendar;
}

std::string Entry(const std::string& function)
{
    return "Function Entry: " + function + "()";
}

// The positions of `texts` in the log, each searched after the one before;
// npos from the first that is missing on.
::testing::AssertionResult InOrder(const std::string& log, const std::vector<std::string>& texts)
{
    size_t at = 0;
    for (const std::string& text : texts)
    {
        const size_t found = log.find(text, at);
        if (found == std::string::npos)
            return ::testing::AssertionFailure() << "\"" << text << "\" is missing or out of order";
        at = found + text.size();
    }
    return ::testing::AssertionSuccess();
}

class ModeLoopTest : public DialogTestFixture
{
protected:
    // The mode loop the screens under test run in.
    ModeLoop loop;
    void SetUp() override
    {
        DialogTestFixture::SetUp();
        platform::SetClockOverride(&TestClock);
        SetCalendarClockOverride(loop, &TestCalendar);
        testClock = 1000.0;
        // Frames are not drawn here: nothing is swapped and the loop's
        // pacing, which follows the swaps, never holds a fire back.
        savedContextDisabled = glBuffer.contextDisabled;
        glBuffer.contextDisabled = 1;
        // The fader list as the start-up leaves it before the faders are set
        // up, whatever an earlier test of this process set up: a switch's
        // closing transition is then done at once.
        faders.Set(world.effects.faders->initialized, 0u);
        // Frames an earlier test swapped were paced on another clock (the
        // real one, or its own test clock): forget them, so that the first
        // fire here is not held back for a frame due at some other time.
        faders.Save(loop.framePacer);
        loop.framePacer.Reset();
        // No game here has ended: a game over an earlier test left would end
        // the game screen's first frame.
        faders.Set(world.control.gameOver, 0);
        faders.Set(world.control.gameEnded, 0);
        ResetGameModes(loop);
        world.control.gameActive = 0;
        world.requests.startNextLevel = 0;
        world.requests.restartGameWhenPausingGame = 0;
        world.requests.restartGameWhenStartingLevel = 0;
        // Every mode's dialog holds one button, the overlays included.
        std::vector<std::pair<uint32_t, std::vector<DialogControlProperties>>> dialogs;
        for (uint32_t id : {11000u, 12000u, 13000u, 14000u, 24000u, 27000u, 29000u})
            dialogs.push_back({id, {Control(4, 100, 100, 200, 140, "Button")}});
        // The main dialog: 35 buttons in a grid of 5 columns.
        std::vector<DialogControlProperties> main;
        for (int i = 0; i < 35; ++i)
            main.push_back(Control(4, 10 + 150 * (i % 5), 10 + 60 * (i / 5), 150 + 150 * (i % 5),
                                   60 + 60 * (i / 5), "Button"));
        dialogs.push_back({10000, main});
        dialogs.push_back({32001, {Control(4, 340, 180, 460, 214, "OK"), Control(8, 170, 60, 630, 150, "")}});
        dialogs.push_back({32002, {Control(8, 170, 80, 630, 170, "")}});
        ASSERT_TRUE(AddDialogs(dialogs));
    }
    void TearDown() override
    {
        platform::SetClockOverride(nullptr);
        SetCalendarClockOverride(loop, nullptr);
        glBuffer.contextDisabled = savedContextDisabled;
        ResetGameModes(loop);
        world.control.gameActive = 0;
        world.requests.startNextLevel = 0;
        DialogTestFixture::TearDown();
    }
    int32_t savedContextDisabled = 0;
    SavedGlobals faders;
    // A scenario of two levels, so that a new game has a level to set up.
    TestLevels levels{2};
    // Makes `mode` current as a finished switch leaves it.
    void Current(GameMode mode)
    {
        loop.currentMode = mode;
        loop.requestedMode = mode;
    }
};

// A switch runs in one fire: the dialog, the start function, then the opening
// transition, and only then does the mode become current; the new screen's
// first frame is the next fire.
TEST_F(ModeLoopTest, ASwitchRunsTheStartFunctionThenTheOpeningTransition)
{
    struct Case
    {
        const char* name;
        GameMode from;
        GameMode to;
        int32_t shipSelectBeforeGame;
        std::vector<std::string> inOrder;
        bool fades;
    };
    const Case cases[] = {
        {"first fire: the main screen", QuitMode, MainScreenMode, 0,
         {Entry("InitializeDialogControls"), Entry("MainScreenStart"), Entry("StartMassFadeOut")}, true},
        {"a menu screen", MainScreenMode, CreditsScreenMode, 0,
         {Entry("InitializeDialogControls"), Entry("CreditsScreenStart"), Entry("StartMassFadeOut")}, true},
        {"the game after the briefing's ship selection", ShipSelectScreenMode, GameScreenMode, 1,
         {Entry("GameScreenStart"), Entry("StartMassFadeOut")}, true},
        {"the game after a mid-level ship selection", ShipSelectScreenMode, GameScreenMode, 0,
         {Entry("GameScreenStart")}, false},
        {"the game from the briefing", BriefingScreenMode, GameScreenMode, 0,
         {Entry("GameScreenStart"), Entry("StartMassFadeOut")}, true},
        {"the ship selection before the game", BriefingScreenMode, ShipSelectScreenMode, 1,
         {Entry("ShipSelectScreenStart"), Entry("StartMassFadeOut")}, true},
        {"the ship selection mid-level", GameScreenMode, ShipSelectScreenMode, 0, {Entry("ShipSelectScreenStart")},
         false},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        Current(c.from);
        loop.requestedMode = c.to;
        loop.shipSelectIsBeforeGame = c.shipSelectBeforeGame;
        LogCapture log;
        GameLoop(loop, world);
        EXPECT_EQ(loop.currentMode, c.to);
        EXPECT_TRUE(InOrder(log.Content(), c.inOrder));
        EXPECT_EQ(log.Contains(Entry("StartMassFadeOut")), c.fades);
        if (c.to == GameScreenMode)
        {
            EXPECT_EQ(loop.shipSelectIsBeforeGame, 0);
        }
        // The next fire runs the screen's frame, not its start.
        LogCapture next;
        GameLoop(loop, world);
        EXPECT_FALSE(next.Contains("Start()"));
    }
}

// Leaving the game sets the view back to the whole display before the next
// screen's start function runs.
TEST_F(ModeLoopTest, LeavingTheGameResetsTheViewToTheDisplay)
{
    Current(GameScreenMode);
    world.viewTransform.visibleAreaLeft = 500.0;
    world.viewTransform.visibleAreaRight = 900.0;
    world.viewTransform.visibleAreaHalfWidth = 200.0;
    loop.requestedMode = CreditsScreenMode;
    GameLoop(loop, world);
    EXPECT_EQ(world.viewTransform.visibleAreaLeft, 0.0);
    EXPECT_EQ(world.viewTransform.visibleAreaRight, static_cast<double>(displayAreaWidth));
    EXPECT_EQ(world.viewTransform.visibleAreaTop, static_cast<double>(displayAreaHeight));
    EXPECT_EQ(world.viewTransform.visibleAreaHalfWidth, displayAreaWidth / 2.0);
    EXPECT_EQ(world.timer.mode, videoTimerRealTime) << "out of the game the world's clock runs with the frames";
    EXPECT_EQ(videoTimer.mode, videoTimerRealTime);
}

// The next-stage modes are never current: within the same fire the next game
// stage is set up (a new game, then the next level) and the briefing starts.
TEST_F(ModeLoopTest, NextStageModesSetUpTheStageAndStartTheBriefingInTheSameFire)
{
    for (GameMode stage : {NextStageMode, NextStageWithMovieMode})
    {
        SCOPED_TRACE(stage);
        Current(GameScreenMode);
        loop.requestedMode = stage;
        const bool wasActive = world.control.gameActive != 0;
        LogCapture log;
        GameLoop(loop, world);
        EXPECT_EQ(loop.currentMode, BriefingScreenMode);
        EXPECT_EQ(loop.requestedMode, BriefingScreenMode);
        EXPECT_TRUE(InOrder(log.Content(), {Entry("SetUpNextGameStage"),
                                            Entry(wasActive ? "BeginNextLevel" : "BeginNewGame"),
                                            Entry("BriefingScreenStart"), Entry("StartMassFadeOut")}));
        EXPECT_EQ(world.control.gameActive, 1);
    }
}

// A new game starts without the end-of-level request the last campaign left
// raised, and without the pause and ship selection requests.
TEST_F(ModeLoopTest, ANewGameClearsTheRequestsOfTheGameBefore)
{
    world.requests.startNextLevel = 1;
    world.requests.restartGameWhenPausingGame = 1;
    world.requests.restartGameWhenStartingLevel = 1;
    loop.startFromSavedGame = 1;
    SetUpNextGameStage(loop, world, 0);
    EXPECT_EQ(world.requests.startNextLevel, 0);
    EXPECT_EQ(world.requests.restartGameWhenPausingGame, 0);
    EXPECT_EQ(world.requests.restartGameWhenStartingLevel, 0);
    EXPECT_EQ(loop.startFromSavedGame, 0);
    EXPECT_EQ(loop.comingMode, BriefingScreenMode);
}

TEST_F(ModeLoopTest, AModeOutsideTheTableBecomesCurrentAndDoesNothing)
{
    Current(MainScreenMode);
    loop.requestedMode = static_cast<GameMode>(25);
    LogCapture log;
    GameLoop(loop, world);
    GameLoop(loop, world);
    EXPECT_EQ(loop.currentMode, 25);
    EXPECT_FALSE(log.Contains("Start()"));
    EXPECT_FALSE(log.Contains(Entry("StartMassFadeOut")));
}

// The alert returns to the screen that raised it without its start function
// or a transition: Return activates its default OK button.
TEST_F(ModeLoopTest, TheAlertReturnsToTheRaisingScreenWithoutItsStartFunction)
{
    Current(CreditsScreenMode);
    std::string message(300, 'm');
    DisplayAlert(loop, message.c_str());
    EXPECT_EQ(loop.requestedMode, AlertMode);
    EXPECT_EQ(loop.modeBeforeAlert, CreditsScreenMode);
    EXPECT_EQ(strlen(controls[kOverlayControlBase + 1].text), static_cast<size_t>(kOverlayMessageLength));
    LogCapture log;
    GameLoop(loop, world); // the switch: the overlay only becomes current
    EXPECT_EQ(loop.currentMode, AlertMode);
    GameLoop(loop, world); // nothing pressed: the alert stays
    EXPECT_EQ(loop.currentMode, AlertMode);
    Key(kDialogKeyEscape);
    GameLoop(loop, world);
    EXPECT_EQ(loop.currentMode, AlertMode);
    Key(kDialogKeyReturn);
    GameLoop(loop, world);
    EXPECT_EQ(loop.currentMode, CreditsScreenMode);
    EXPECT_EQ(loop.requestedMode, CreditsScreenMode);
    EXPECT_EQ(numberOverlayControls, 0);
    GameLoop(loop, world); // the credits screen's frame runs again
    EXPECT_EQ(loop.currentMode, CreditsScreenMode);
    EXPECT_FALSE(log.Contains("Start()"));
    EXPECT_FALSE(log.Contains(Entry("StartMassFadeOut")));
}

// A message wider than the overlay's box is broken at spaces into lines that
// fit (10 units a character, a box of 100); a word wider than the box keeps a
// line of its own, and the length never changes.
TEST(OverlayMessage, ALongMessageBreaksIntoLinesThatFitItsBox)
{
    auto measure = [](const char*, int32_t count) { return 10.0 * count; };
    const std::pair<const char*, const char*> cases[] = {
        {"short", "short"},
        {"exactly ten", "exactly\nten"},
        {"The file Sounds.orvx is damaged.", "The file\nSounds.orvx\nis\ndamaged."},
        {"one two three four five six", "one two\nthree four\nfive six"},
        {"averyveryverylongword and more", "averyveryverylongword\nand more"},
        {"kept\nbreaks stay where they were", "kept\nbreaks\nstay where\nthey were"},
        {"", ""},
    };
    for (const auto& [given, expected] : cases)
    {
        std::string text(given);
        WrapOverlayMessage(text.data(), 100.0, measure);
        EXPECT_EQ(text, expected);
        EXPECT_EQ(text.size(), std::strlen(given));
    }
}

// The progress overlay is polled only for the pilots and scores screens, and
// not before the calendar clock's seconds exceed the wait point; the poll
// ends it and the opener continues without its start function.
TEST_F(ModeLoopTest, TheProgressOverlayIsPolledAfterItsWaitAndReturnsToItsOpener)
{
    for (GameMode opener : {ScoresScreenMode, CreditsScreenMode})
    {
        SCOPED_TRACE(opener);
        Current(opener);
        testCalendar = 5000;
        DisplayProgress(loop, "Sending the score");
        EXPECT_EQ(loop.progressWaitPoint, 5001);
        EXPECT_EQ(loop.previousMode, opener);
        LogCapture log;
        GameLoop(loop, world);
        EXPECT_EQ(loop.currentMode, ProgressMode);
        testCalendar = 5001; // not above the wait point yet
        GameLoop(loop, world);
        EXPECT_FALSE(log.Contains("PollProgress"));
        testCalendar = 5002;
        GameLoop(loop, world);
        if (opener == ScoresScreenMode)
        {
            EXPECT_TRUE(log.Contains(Entry("ScoresScreenPollProgress")));
            EXPECT_EQ(loop.currentMode, ScoresScreenMode);
            EXPECT_EQ(loop.requestedMode, ScoresScreenMode);
        }
        else
        {
            EXPECT_FALSE(log.Contains("PollProgress"));
            EXPECT_EQ(loop.currentMode, ProgressMode);
            EndProgress(loop);
            EXPECT_EQ(loop.currentMode, opener);
        }
        GameLoop(loop, world);
        EXPECT_FALSE(log.Contains("Start()"));
    }
}

// The in-game screen's scheduler: a table of fires, each with how far the
// clock stands past the next step's due time, the steps it must run, where
// the due time ends up, and that it draws once whatever the steps.
TEST_F(ModeLoopTest, TheGameScreenRunsTheDueStepsAndDropsABacklog)
{
    struct Case
    {
        const char* name;
        double behind;        // clock minus lastUpdateTime
        uint64_t steps;       // world steps the fire runs
        double dueAfter;      // lastUpdateTime minus the clock afterwards
    };
    const Case cases[] = {
        {"an early fire draws without stepping", -0.005, 0, 0.005},
        {"on time: one step", 0.0, 1, 0.01},
        {"0.05 s behind: the steps due then and every 0.01 s after", 0.0505, 6, 0.0095},
        {"0.095 s behind: caught up within the fire", 0.095, 10, 0.005},
        {"a 0.5 s stall: one step, then the backlog is dropped", 0.5, 1, 0.0},
        {"0.12 s behind: one step leaves it over 0.1 s behind, dropped", 0.12, 1, 0.0},
    };
    Current(GameScreenMode);
    world.timer.ResetTiming(videoTimerFixedStep);
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        testClock = 2000.0;
        world.pace.lastUpdateTime = testClock - c.behind;
        const uint64_t stepsBefore = world.counters.stepsRun;
        const uint64_t drawsBefore = world.counters.framesDrawn;
        GameLoop(loop, world);
        EXPECT_EQ(world.counters.stepsRun - stepsBefore, c.steps);
        EXPECT_EQ(world.counters.framesDrawn - drawsBefore, 1u);
        EXPECT_NEAR(world.pace.lastUpdateTime - testClock, c.dueAfter, 1e-9);
    }
    // After a stall the following fires step normally.
    testClock = 3000.0;
    world.pace.lastUpdateTime = testClock - 0.5;
    GameLoop(loop, world);
    const uint64_t before = world.counters.stepsRun;
    testClock += 0.01;
    GameLoop(loop, world);
    testClock += 0.02;
    GameLoop(loop, world);
    EXPECT_EQ(world.counters.stepsRun - before, 3u);
    // A due time that is not a number never compares as reached.
    world.pace.lastUpdateTime = std::numeric_limits<double>::quiet_NaN();
    const uint64_t nanBefore = world.counters.stepsRun;
    GameLoop(loop, world);
    EXPECT_EQ(world.counters.stepsRun, nanBefore);
}

// Each world step is one fixed step of game time, however many run in a fire.
TEST_F(ModeLoopTest, EachWorldStepAdvancesTheGameClockByOneFixedStep)
{
    Current(GameScreenMode);
    world.timer.ResetTiming(videoTimerFixedStep);
    const double clockBefore = world.timer.clock;
    testClock = 4000.0;
    world.pace.lastUpdateTime = testClock - 0.0505;
    GameLoop(loop, world);
    EXPECT_NEAR(world.timer.clock - clockBefore, 0.06, 1e-9);
}

// The game screen of a new game, its first frame run.
void EnterTheGame(ModeLoop& loop, double* clock)
{
    SetUpNextGameStage(loop, world, 0);
    loop.currentMode = BriefingScreenMode;
    loop.requestedMode = GameScreenMode;
    GameLoop(loop, world);
    *clock += 0.02;
    GameLoop(loop, world);
}

// The in-game dialog's abandon button (its control 0) ends the game from the
// game screen and, behind the closing fade, returns to the main menu; the
// world step takes the clicks, so the queued events must reach the dialog.
TEST_F(ModeLoopTest, TheInGameAbandonButtonEndsTheGameAndReturnsToTheMainMenu)
{
    EnterTheGame(loop, &testClock);
    ASSERT_EQ(loop.currentMode, GameScreenMode);
    ASSERT_EQ(world.control.gameActive, 1);
    int x = 0, y = 0;
    Centre(0, &x, &y);
    MouseDown(x, y);
    testClock += 0.02;
    GameLoop(loop, world);
    EXPECT_EQ(world.control.gameActive, 1) << "a press alone does nothing";
    EXPECT_EQ(loop.isFading, 0);
    MouseUp(x, y);
    testClock += 0.02;
    GameLoop(loop, world);
    EXPECT_EQ(world.control.gameActive, 0) << "the game ended";
    EXPECT_EQ(loop.comingMode, MainScreenMode);
    EXPECT_EQ(loop.isFading, 1);
    for (int fire = 0; fire < 5 && loop.currentMode != MainScreenMode; ++fire)
    {
        testClock += 0.02;
        GameLoop(loop, world);
    }
    EXPECT_EQ(loop.currentMode, MainScreenMode);
    EXPECT_EQ(world.requests.restartGameWhenPausingGame, 0);
}

// The program quitting during the game (Ctrl+Q, the window closed) ends the
// game from the game screen and, behind the closing fade, asks for the exit.
TEST_F(ModeLoopTest, QuittingDuringTheGameEndsTheGameAndFadesOutToTheExit)
{
    EnterTheGame(loop, &testClock);
    ASSERT_EQ(loop.currentMode, GameScreenMode);
    ASSERT_EQ(world.control.gameActive, 1);
    faders.Set(programQuitting, 1);
    testClock += 0.02;
    GameLoop(loop, world);
    EXPECT_EQ(world.control.gameActive, 0) << "the game ended";
    EXPECT_EQ(loop.comingMode, ExitRequestMode);
    EXPECT_EQ(loop.isFading, 1);
    EXPECT_EQ(loop.requestedMode, ExitRequestMode) << "no fader is set up: the fade is done at once";
    EXPECT_EQ(world.requests.quitGame, 0) << "the screen served the request";
}

// A click beside the button changes nothing; the release of Escape still
// pauses the game.
TEST_F(ModeLoopTest, OtherInputDuringTheGameLeavesTheAbandonButtonAlone)
{
    struct Case
    {
        const char* name;
        bool escape;
        GameMode leavesFor;
    };
    const Case cases[] = {
        {"a click beside the button", false, GameScreenMode},
        {"Escape released", true, PausedScreenMode},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        EnterTheGame(loop, &testClock);
        ASSERT_EQ(loop.currentMode, GameScreenMode);
        int x = 0, y = 0;
        Centre(0, &x, &y);
        x += 300;
        if (c.escape)
        {
            MEventStructure release{};
            release.eventType = eventKeyUp;
            release.keyCharacter = kDialogKeyEscape;
            Queue(release);
        }
        else
        {
            MouseDown(x, y);
            testClock += 0.02;
            GameLoop(loop, world);
            MouseUp(x, y);
        }
        testClock += 0.02;
        GameLoop(loop, world);
        EXPECT_EQ(world.control.gameActive, 1);
        EXPECT_NE(loop.comingMode, MainScreenMode);
        for (int fire = 0; fire < 5 && loop.currentMode == GameScreenMode; ++fire)
        {
            testClock += 0.02;
            GameLoop(loop, world);
        }
        EXPECT_EQ(loop.currentMode, c.leavesFor);
        world.control.gameActive = 0;
        world.requests.restartGameWhenPausingGame = 0;
        loop.isFading = 0;
    }
}

} // namespace

namespace {

bool openResult = true;
std::vector<int32_t> stepsRead;
// The world the last step was handed (its map layers are built into it).
const World* stepWorld = nullptr;
int endLoads = 0;

bool FakeStartScenarioLoad(int32_t)
{
    return openResult;
}
bool FakeReadScenarioItem(World& w, int32_t step)
{
    stepsRead.push_back(step);
    stepWorld = &w;
    return true;
}
bool FakeEndScenarioLoad()
{
    endLoads++;
    scenarioLoaded = 1;
    return true;
}

class LoadScreenTest : public ModeLoopTest
{
protected:
    void SetUp() override
    {
        ModeLoopTest::SetUp();
        saved = shellServices;
        shellServices = ShellServices();
        shellServices.startScenarioLoad = &FakeStartScenarioLoad;
        shellServices.readScenarioItem = &FakeReadScenarioItem;
        shellServices.endScenarioLoad = &FakeEndScenarioLoad;
        stepsRead.clear();
        stepWorld = nullptr;
        endLoads = 0;
        openResult = true;
        savedLoaded = scenarioLoaded;
        scenarioLoaded = 0;
        forceLevelSelection = 0;
        Current(MainScreenMode);
        loop.requestedMode = LoadScreenMode;
    }
    void TearDown() override
    {
        shellServices = saved;
        scenarioLoaded = savedLoaded;
        forceLevelSelection = 0;
        ModeLoopTest::TearDown();
    }
    // Fires with the clock moving a frame's worth each time.
    void Fire(int count = 1)
    {
        for (int i = 0; i < count; ++i)
        {
            testClock += 0.02;
            GameLoop(loop, world);
        }
    }
    ShellServices saved;
    int32_t savedLoaded = 0;
};

// The load screen runs one step per frame, the first after the opening
// transition, closes the load no earlier than 0.1 s after the last step and
// hands over to the next game stage (the briefing) or to level selection.
TEST_F(LoadScreenTest, RunsOneStepPerFrameThenLeavesForTheNextStage)
{
    for (int32_t force : {0, 1})
    {
        SCOPED_TRACE(force);
        Current(MainScreenMode);
        loop.requestedMode = LoadScreenMode;
        stepsRead.clear();
        stepWorld = nullptr;
        endLoads = 0;
        forceLevelSelection = force;
        world.control.gameActive = 0;
        Fire(); // the switch
        ASSERT_EQ(loop.currentMode, LoadScreenMode);
        Fire(); // the opening transition is done: loading begins with the next frame
        EXPECT_TRUE(stepsRead.empty());
        for (int32_t frame = 0; frame < 32; ++frame)
        {
            Fire();
            ASSERT_EQ(stepsRead.size(), static_cast<size_t>(frame + 1));
            EXPECT_EQ(stepsRead.back(), frame);
        }
        EXPECT_EQ(stepWorld, &world) << "the steps load into the world the mode loop runs";
        Fire(2); // within 0.1 s of the last step: still loading's end
        EXPECT_EQ(endLoads, 0);
        testClock += 0.1;
        Fire(); // EndScenarioLoad, the next stage, the closing transition (done at once here)
        EXPECT_EQ(endLoads, 1);
        EXPECT_EQ(forceLevelSelection, 0);
        const GameMode next = force == 1 ? LevelSelectScreenMode : BriefingScreenMode;
        EXPECT_EQ(loop.comingMode, next);
        EXPECT_EQ(world.control.gameActive, force == 1 ? 0 : 1);
        Fire();
        EXPECT_EQ(loop.currentMode, next);
        EXPECT_EQ(stepsRead.size(), 32u);
    }
}

// Each step reports step % 3 records, as the readers report theirs.
bool CountingReadScenarioItem(World& w, int32_t step)
{
    for (int32_t record = 0; record < step % 3; ++record)
        LoadScreenCallback(static_cast<uint32_t>(record), 1000u + static_cast<uint32_t>(record), true);
    return FakeReadScenarioItem(w, step);
}

// The summary names what each finished step read, with the records it
// reported where it counts them; steps not run yet have no line.
TEST_F(LoadScreenTest, TheSummaryTellsWhatEachFinishedStepRead)
{
    shellServices.readScenarioItem = &CountingReadScenarioItem;
    Fire(); // the switch
    Fire(); // the opening transition
    Fire(3);
    ASSERT_EQ(stepsRead.size(), 3u);
    char line[128];
    struct Case
    {
        int32_t step;
        bool shown;
        const char* text;
    } const early[] = {
        {0, true, "Description read..."}, {1, true, "Properties read..."}, {2, true, "2 sprites loaded..."},
        {3, false, ""}, {-1, false, ""},
    };
    for (const Case& c : early)
    {
        SCOPED_TRACE(c.step);
        EXPECT_EQ(LoadScreenInfoLine(c.step, line, sizeof line), c.shown);
        EXPECT_STREQ(line, c.text);
    }
    Fire(29);
    ASSERT_EQ(stepsRead.size(), 32u);
    const Case finished[] = {
        {3, true, "0 textures loaded..."}, {7, true, "1 particle records read..."},
        {29, true, "2 background map records read..."}, {30, true, "0 game level records read..."},
        {31, true, "Player aircraft progression read..."}, {32, false, ""},
    };
    for (const Case& c : finished)
    {
        SCOPED_TRACE(c.step);
        EXPECT_EQ(LoadScreenInfoLine(c.step, line, sizeof line), c.shown);
        EXPECT_STREQ(line, c.text);
    }
    // A short buffer takes what fits.
    char shortLine[5];
    EXPECT_TRUE(LoadScreenInfoLine(2, shortLine, sizeof shortLine));
    EXPECT_STREQ(shortLine, "2 sp");
    LoadScreenDrawInfo();
}

// A scenario that cannot be opened runs no loading step: the alert says so,
// and once it is dismissed the screen goes back to the main menu.
TEST_F(LoadScreenTest, AFailedOpenShowsTheAlertAndGoesBackToTheMainScreen)
{
    openResult = false;
    LogCapture log;
    Fire(); // the switch
    Fire(); // the transition is done: the alert is raised
    EXPECT_EQ(loop.requestedMode, AlertMode);
    // The message as given, broken into the lines of the alert's box.
    std::string shown(controls[kOverlayControlBase + 1].text);
    std::replace(shown.begin(), shown.end(), '\n', ' ');
    EXPECT_EQ(shown, kScenarioOpenFailedText);
    Fire();
    EXPECT_EQ(loop.currentMode, AlertMode);
    Key(kDialogKeyReturn);
    Fire(); // OK: back to the load screen without its start function
    EXPECT_EQ(loop.currentMode, LoadScreenMode);
    Fire(3);
    EXPECT_EQ(loop.currentMode, MainScreenMode);
    EXPECT_TRUE(stepsRead.empty());
    EXPECT_EQ(endLoads, 0);
    EXPECT_EQ(world.control.gameActive, 0);
    EXPECT_TRUE(InOrder(log.Content(), {Entry("LoadScreenStart"), Entry("DisplayAlert"), Entry("MainScreenStart")}));
    const std::string content = log.Content();
    EXPECT_EQ(content.find(Entry("LoadScreenStart")), content.rfind(Entry("LoadScreenStart")));
}

} // namespace

namespace {

uint32_t pilotCount = 1;
uint32_t FakeNumberPilots()
{
    return pilotCount;
}
uint32_t gameTypeSet = 99;
void FakeSetGameType(uint32_t type)
{
    gameTypeSet = type;
}

class MainScreenTest : public ModeLoopTest
{
protected:
    void SetUp() override
    {
        ModeLoopTest::SetUp();
        saved = shellServices;
        shellServices = ShellServices();
        shellServices.numberPilots = &FakeNumberPilots;
        shellServices.setGameType = &FakeSetGameType;
        pilotCount = 1;
        savedAvailable = scenarioAvailable;
        savedLoaded = scenarioLoaded;
        scenarioAvailable = 1;
        scenarioLoaded = 0;
        controlVisibilityPhase = 0;
        GameLoop(loop, world); // the first fire starts the main screen
        ASSERT_EQ(loop.currentMode, MainScreenMode);
    }
    void TearDown() override
    {
        shellServices = saved;
        scenarioAvailable = savedAvailable;
        scenarioLoaded = savedLoaded;
        controlVisibilityPhase = 0;
        forceLevelSelection = 0;
        programQuitting = 0;
        ModeLoopTest::TearDown();
    }
    // Presses and releases the control in two frames of the screen.
    void Press(int16_t control)
    {
        int x = 0, y = 0;
        Centre(control, &x, &y);
        MouseDown(x, y);
        GameLoop(loop, world);
        MouseUp(x, y);
        GameLoop(loop, world);
    }
    static std::vector<int> Shown()
    {
        std::vector<int> shown;
        for (int i = 0; i < numberControls; ++i)
            if (controls[i].visible != 0)
                shown.push_back(i);
        return shown;
    }
    ShellServices saved;
    int32_t savedAvailable = 0, savedLoaded = 0;
};

// Each panel shows its own controls, and the panel buttons move between them.
TEST_F(MainScreenTest, ThePanelButtonsMoveBetweenThePanelsAndEachShowsItsControls)
{
    EXPECT_EQ(Shown(), (std::vector<int>{0, 1, 2, 3}));
    struct Step
    {
        int16_t press;
        int16_t phase;
        std::vector<int> shown;
    };
    const Step steps[] = {
        {1, 1, {0, 1, 2, 3, 4, 5, 6, 8, 10, 15, 21, 22, 23}},
        {4, 2, {0, 1, 2, 3, 4, 5, 6, 8, 10, 11, 12, 13, 14, 15, 21, 22, 23, 24, 25, 26, 27}},
        {4, 1, {0, 1, 2, 3, 4, 5, 6, 8, 10, 15, 21, 22, 23}},
        {1, 0, {0, 1, 2, 3}},
        {0, 4, {20, 21, 22, 23, 28, 29, 30, 31, 32, 34}},
        {32, 0, {0, 1, 2, 3}},
    };
    for (const Step& step : steps)
    {
        SCOPED_TRACE(step.press);
        Press(step.press);
        EXPECT_EQ(controlVisibilityPhase, step.phase);
        EXPECT_EQ(Shown(), step.shown);
    }
    // Without a scenario the new-game panel cannot be opened.
    scenarioAvailable = 0;
    MainScreenSetControls();
    EXPECT_FALSE(GetDialogControlActive(0));
    EXPECT_EQ(loop.isFading, 0);
}

// The panel survives the visits to other screens, a game too: after a game
// over the menu comes back with the new-game panel the game was started from.
TEST_F(MainScreenTest, AfterAGameOverTheMenuComesBackWithThePanelItWasLeftWith)
{
    Press(0);
    ASSERT_EQ(controlVisibilityPhase, 4) << "the new-game panel started the game";
    const std::vector<int> newGamePanel = Shown();
    Current(GameScreenMode);
    world.control.gameOver = 1;
    GameLoop(loop, world); // the game screen's frame ends the game
    EXPECT_EQ(loop.comingMode, ScoresScreenMode);
    loop.requestedMode = MainScreenMode; // the scores screen left for the menu
    GameLoop(loop, world);
    ASSERT_EQ(loop.currentMode, MainScreenMode);
    EXPECT_EQ(controlVisibilityPhase, 4);
    EXPECT_EQ(Shown(), newGamePanel);
}

// Starting a game: the game type of the control, the load screen first when
// no scenario is loaded (with level selection after it for 28 to 31), and the
// pilots screen before everything when there is no pilot.
TEST_F(MainScreenTest, StartingAGameGoesThroughTheLoadScreenAndThePilotsScreen)
{
    struct Case
    {
        int16_t control;
        uint32_t pilots;
        uint32_t gameType;
        GameMode coming;
        GameMode saved;
        int32_t force;
    };
    const Case cases[] = {
        {34, 1, 0, LoadScreenMode, MainScreenMode, 0},
        {29, 1, 1, LoadScreenMode, MainScreenMode, 1},
        {31, 1, 3, LoadScreenMode, MainScreenMode, 1},
        {34, 0, 0, PilotsScreenMode, LoadScreenMode, 0},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.control);
        ResetGameModes(loop);
        GameLoop(loop, world);
        pilotCount = c.pilots;
        controlVisibilityPhase = 4;
        MainScreenSetControls();
        Press(c.control);
        EXPECT_EQ(gameTypeSet, c.gameType);
        EXPECT_EQ(loop.comingMode, c.coming);
        EXPECT_EQ(loop.savedMode, c.saved);
        EXPECT_EQ(forceLevelSelection, c.force);
        EXPECT_EQ(loop.isFading, 1);
        GameLoop(loop, world); // the closing transition is done at once here
        EXPECT_EQ(loop.requestedMode, c.coming);
    }
}

// The saved games the continue button sees: the auto-saved game (when
// there is one) and the named ones, each readable and intact or not.
struct ContinueGames
{
    bool autoSaved = false, autoReadable = false, lastReadable = false, intact = true;
    int32_t named = 0;
};
ContinueGames continueGames;
int32_t ContinueCount()
{
    return continueGames.named + (continueGames.autoSaved ? 1 : 0);
}
bool ContinueGetAuto(SavedGame* game)
{
    if (!continueGames.autoSaved || !continueGames.autoReadable)
        return false;
    game->name = MString("Auto Save");
    return true;
}
bool ContinueGet(int32_t index, SavedGame* game)
{
    if (index != ContinueCount() - 1 || !continueGames.lastReadable)
        return false;
    game->name = MString("Newest");
    return true;
}
bool ContinueCheck(SavedGame*)
{
    return continueGames.intact;
}
bool ContinueCache(const SavedGame&)
{
    return true;
}
int32_t ContinueNumberSaved()
{
    return ContinueCount();
}

// Continue starts the auto-saved game, else the newest saved one, through
// the load screen (no scenario is loaded) and the pilots screen when there is
// no pilot; with nothing it can read or a game that fails its check it stays.
TEST_F(MainScreenTest, ContinueStartsTheAutoSavedOrElseTheNewestSavedGame)
{
    struct Case
    {
        const char* what;
        ContinueGames games;
        uint32_t pilots;
        const char* started; // nullptr: nothing starts
        GameMode coming;
    };
    const Case cases[] = {
        {"the auto-saved game", {true, true, true, true, 2}, 1, "Auto Save", LoadScreenMode},
        {"an unreadable auto-saved game: the newest", {true, false, true, true, 2}, 1, "Newest", LoadScreenMode},
        {"no auto-saved game: the newest", {false, false, true, true, 1}, 1, "Newest", LoadScreenMode},
        {"no pilot: the pilots screen first", {true, true, true, true, 0}, 0, "Auto Save", PilotsScreenMode},
        {"nothing readable", {true, false, false, true, 3}, 1, nullptr, MainScreenMode},
        {"a game failing its check", {true, true, true, false, 0}, 1, nullptr, MainScreenMode},
    };
    const SavedGameAccess savedAccess = savedGameAccess;
    savedGameAccess = SavedGameAccess{};
    savedGameAccess.count = &ContinueCount;
    savedGameAccess.get = &ContinueGet;
    savedGameAccess.getAutoSaved = &ContinueGetAuto;
    savedGameAccess.check = &ContinueCheck;
    savedGameAccess.cache = &ContinueCache;
    shellServices.numberSavedGames = &ContinueNumberSaved;
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        ResetGameModes(loop);
        GameLoop(loop, world);
        continueGames = c.games;
        pilotCount = c.pilots;
        loop.startFromSavedGame = loop.startFromCachedGame = 0;
        lastGameNameUsed[0] = '\0';
        controlVisibilityPhase = 0;
        MainScreenSetControls();
        ASSERT_NE(controls[33].visible, 0);
        Press(33);
        EXPECT_EQ(loop.comingMode, c.coming);
        if (c.started == nullptr)
        {
            EXPECT_EQ(loop.startFromSavedGame, 0);
            EXPECT_EQ(loop.isFading, 0);
            continue;
        }
        EXPECT_STREQ(lastGameNameUsed, c.started);
        EXPECT_EQ(loop.startFromSavedGame, 1);
        EXPECT_EQ(loop.startFromCachedGame, 1);
        EXPECT_EQ(loop.isFading, 1);
        if (c.pilots == 0)
        {
            EXPECT_EQ(loop.savedMode, LoadScreenMode);
        }
    }
    savedGameAccess = savedAccess;
    loop.startFromSavedGame = loop.startFromCachedGame = 0;
}

// The typed-key buffer: shortened by 8 once longer than 16 characters, the
// cheat word found whatever came before it, "plunk" stopping the shortening,
// and nothing written past its 256 bytes.
TEST_F(MainScreenTest, TypedKeysFindTheCheatWordAndKeepTheBufferInBounds)
{
    for (char c : std::string("abcdefghijklmnopq"))
        MainScreenTypedKey(loop, world, static_cast<uint8_t>(c));
    EXPECT_STREQ(inputString, "ijklmnopq");
    for (char c : std::string("xxvormi"))
        MainScreenTypedKey(loop, world, static_cast<uint8_t>(c));
    EXPECT_EQ(loop.isFading, 0);
    MainScreenTypedKey(loop, world, 'd');
    EXPECT_EQ(loop.comingMode, CheatScreenMode);
    EXPECT_EQ(loop.isFading, 1);
    EXPECT_STREQ(inputString, "");

    for (char c : std::string("plunk"))
        MainScreenTypedKey(loop, world, static_cast<uint8_t>(c));
    for (int i = 0; i < 400; ++i)
        MainScreenTypedKey(loop, world, 'z');
    EXPECT_EQ(strnlen(inputString, sizeof inputString), sizeof inputString - 1);
    EXPECT_EQ(std::string(inputString, 5), "plunk");

    // A key pressed in the window reaches the buffer through the screen's frame.
    std::memset(inputString, 0, sizeof inputString);
    Key('q');
    GameLoop(loop, world);
    EXPECT_STREQ(inputString, "q");
}

// Quit fades out towards the exit request, which ends the event loop.
TEST_F(MainScreenTest, QuitFadesOutAndEndsTheLoop)
{
    Press(3);
    EXPECT_EQ(programQuitting, 1);
    EXPECT_EQ(loop.comingMode, ExitRequestMode);
    LogCapture log;
    GameLoop(loop, world);
    GameLoop(loop, world);
    EXPECT_EQ(loop.currentMode, ExitRequestMode);
    EXPECT_TRUE(log.Contains("Leaving the event loop for the quit mode."));
}

} // namespace

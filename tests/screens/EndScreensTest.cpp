// The screens at the end of a game, driven by synthetic events through the
// mode loop: the win screen, the credits with their table and walking cursor,
// the scores screen (boards, rows, paging, a pilot without an online
// identity, a score server that does not answer) and the name entry screen
// against the real local score tables.
#include <gtest/gtest.h>

#include <algorithm>
#include <iterator>

#include <chrono>
#include <cstring>
#include <filesystem>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "AlertOverlay.h"
#include "CreditsScreen.h"
#include "DialogControls.h"
#include "DialogTestFixture.h"
#include "FaderList.h"
#include "FlyingTextList.h"
#include "GLBuffer.h"
#include "GameControl.h"
#include "GameGlobals.h"
#include "GameLoop.h"
#include "LogCapture.h"
#include "NameEntryScreen.h"
#include "PreferencesFolder.h"
#include "PlatformClock.h"
#include "SavedGame.h"
#include "SavedGlobals.h"
#include "Scenario.h"
#include "ScoreTableManager.h"
#include "ScoresScreen.h"
#include "SharedWorld.h"
#include "ShellServices.h"
#include "SilentScoreServer.h"
#include "Tallyhold.h"
#include "ThumbnailManager.h"
#include "TextRenderer.h"
#include "VideoTimer.h"
#include "WinScreen.h"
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

bool anyCheat = false;
bool AnyCheat()
{
    return anyCheat;
}
uint32_t gameType = 0;
uint32_t GameType()
{
    return gameType;
}
uint32_t difficulty = 0;
uint32_t Difficulty()
{
    return difficulty;
}
const char* TypeName(uint32_t type)
{
    static const char* const names[4] = {"campaign", "survival", "timed score", "timed level"};
    return type < 4 ? names[type] : "";
}
const char* DifficultyName(uint32_t d)
{
    static const char* const names[5] = {"trivial", "easy", "medium", "challenging", "diabolical"};
    return d < 5 ? names[d] : "";
}

// The one pilot of the fake shell and its online identity area.
char pilotName[400] = "Ada";
uint8_t identity[4096] = {};
uint32_t identitySize = 0;
uint32_t CurrentPilot()
{
    return 0;
}
bool PilotListingOf(uint32_t index, PilotListing* listing)
{
    if (index != 0)
        return false;
    listing->name = pilotName;
    listing->inUse = true;
    listing->identity = identity;
    listing->identityCapacity = sizeof identity;
    listing->identitySize = &identitySize;
    return true;
}
const char* PilotName()
{
    return pilotName;
}

// A dialog of `count` controls laid out in a grid: push buttons, except the kinds given.
std::vector<DialogControlProperties> Sheet(int count, std::vector<std::pair<int, int32_t>> kinds = {})
{
    std::vector<DialogControlProperties> controls;
    for (int i = 0; i < count; ++i)
    {
        int32_t kind = kDialogPushButton;
        for (const auto& k : kinds)
            if (k.first == i)
                kind = k.second;
        controls.push_back(Control(kind, 10 + 90 * (i % 8), 10 + 40 * (i / 8), 90 + 90 * (i % 8),
                                   40 + 40 * (i / 8), kind == kDialogEditText ? "" : "Button"));
    }
    return controls;
}

class EndScreensTest : public DialogTestFixture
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
        saved.Save(glBuffer.contextDisabled, shellServices, world.control.gameActive, world.control.levelIndex,
                   world.control.score, world.control.totalGameTime, world.control.levelClock, loop.submitGameScore,
                   programQuitting, namePreviouslyEntered);
        glBuffer.contextDisabled = 1;
        ResetGameModes(loop);
        shellServices = ShellServices();
        shellServices.anyCheatUsed = &AnyCheat;
        shellServices.gameType = &GameType;
        shellServices.difficulty = &Difficulty;
        shellServices.gameTypeName = &TypeName;
        shellServices.difficultyBoardName = &DifficultyName;
        shellServices.currentPilot = &CurrentPilot;
        shellServices.pilotListing = &PilotListingOf;
        shellServices.currentPilotName = &PilotName;
        anyCheat = false;
        gameType = difficulty = 0;
        std::snprintf(pilotName, sizeof pilotName, "Ada");
        identitySize = 0;
        tallyholdScoreCount = 0;
        namePreviouslyEntered = false;

        std::vector<std::pair<uint32_t, std::vector<DialogControlProperties>>> dialogs;
        // Win: OK, and control 4 whose centre lies half-way between whole units.
        auto win = Sheet(5, {{1, kDialogStaticText}, {2, kDialogStaticText}, {3, kDialogStaticText}});
        win[4] = Control(kDialogStaticText, 100, 300, 701, 331);
        dialogs.push_back({22000, win});
        // Credits: OK and the table area, as wide as the demo's.
        auto credits = Sheet(4, {{1, kDialogStaticText}, {2, kDialogStaticText}});
        credits[3] = Control(kDialogStaticText, 2, 64, 798, 540);
        dialogs.push_back({27000, credits});
        // Scores: the title (14) and the score area (15), 20 units per row.
        auto scores = Sheet(18, {{6, kDialogStaticText}, {9, kDialogStaticText}, {14, kDialogStaticText}});
        scores[15] = Control(kDialogStaticText, 20, 104, 780, 504);
        dialogs.push_back({24000, scores});
        auto names = Sheet(21, {{6, kDialogEditText},
                                {8, kDialogStaticText},
                                {10, kDialogStaticText},
                                {12, kDialogStaticText},
                                {17, kDialogRadioButton},
                                {18, kDialogRadioButton},
                                {19, kDialogRadioButton},
                                {20, kDialogRadioButton}});
        dialogs.push_back({25000, names});
        dialogs.push_back({25001, Sheet(1)});
        dialogs.push_back({10000, Sheet(35)});
        dialogs.push_back({32001, {Control(4, 340, 180, 460, 214, "OK"), Control(8, 170, 60, 630, 150, "")}});
        dialogs.push_back({32002, {Control(8, 170, 80, 630, 170, "")}});
        ASSERT_TRUE(AddDialogs(dialogs));
    }
    void TearDown() override
    {
        FaderList* faders = world.effects.faders;
        for (Fader* fader = faders->GetFirstLinkedObject(); fader != nullptr;
             fader = faders->GetNextLinkedObject())
            fader->objectActive = false;
        faders->Update();
        ScoresScreenEnd();
        numberOverlayControls = 0;
        videoTimer.ResetTiming(videoTimerRealTime);
        world.timer.ResetTiming(videoTimerRealTime);
        platform::SetClockOverride(nullptr);
        SetCalendarClockOverride(loop, nullptr);
        ResetGameModes(loop);
        saved.Restore();
        DialogTestFixture::TearDown();
    }

    void Enter(GameMode mode)
    {
        loop.currentMode = MainScreenMode;
        loop.requestedMode = mode;
        GameLoop(loop, world);
        ASSERT_EQ(loop.currentMode, mode);
    }
    // The switch to a screen whose start may raise the progress overlay at once.
    void Switch(GameMode mode)
    {
        loop.currentMode = MainScreenMode;
        loop.requestedMode = mode;
        GameLoop(loop, world);
    }
    void Fire()
    {
        testClock += 0.02;
        GameLoop(loop, world);
    }
    void Press(int16_t control)
    {
        int x = 0, y = 0;
        Centre(control, &x, &y);
        MouseDown(x, y);
        Fire();
        MouseUp(x, y);
        Fire();
    }
    void TypeKey(uint32_t key)
    {
        Key(key);
        Fire();
    }
    GameMode Settle(GameMode from)
    {
        for (int i = 0; i < 400 && loop.currentMode == from; ++i)
            Fire();
        return loop.currentMode;
    }
    // Fires with the calendar moving on until the progress overlay is gone.
    void PollUntilAnswered(LogCapture& log)
    {
        for (int i = 0; i < 600 && loop.currentMode == ProgressMode; ++i)
        {
            ++testCalendar;
            Fire();
            if (loop.currentMode == ProgressMode)
                std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        ASSERT_NE(loop.currentMode, ProgressMode) << log.Content();
    }
    // The alert's lines, joined again.
    // The alert's text as one line: a line end the wrap made of a space is a
    // space again, and one it put after a slash of a path wider than the box
    // goes.
    static std::string AlertText()
    {
        const std::string shown(controls[kOverlayControlBase + 1].text);
        std::string said;
        for (size_t i = 0; i < shown.size(); ++i)
            if (shown[i] != '\n')
                said += shown[i];
            else if (i == 0 || shown[i - 1] != '/')
                said += ' ';
        return said;
    }
    // Gives the pilot an online identity for a score server described by
    // `configuration`.
    static void StoreIdentity(const char* configuration)
    {
        TYContextHandle maker = TYInitializeContext(nullptr);
        ASSERT_NE(maker, nullptr);
        ASSERT_EQ(TYConfigureScoring(maker, configuration), 0);
        const int32_t size = TYGetPersistentStoreSize(maker);
        ASSERT_GT(size, 0);
        ASSERT_LT(static_cast<size_t>(size), sizeof identity);
        ASSERT_EQ(TYWritePersistentStore(maker, identity), 0);
        TYDestroyContext(maker);
        // An identified pilot (the library submits no score for user 0): the
        // store's big-endian user id at byte 8, its six token bytes at 12.
        const uint8_t pilot[10] = {0, 0, 0, 42, 'T', 'O', 'K', 'E', 'N', 'S'};
        std::memcpy(identity + 8, pilot, sizeof pilot);
        identitySize = static_cast<uint32_t>(size);
    }

    // A flying-text pool of the test's own in place of the world's, for the
    // credits to start their lines in.
    FlyingTextList* OwnFlyingTexts()
    {
        flyingTexts = std::make_unique<FlyingTextList>();
        flyingTexts->videoTimer = &world.timer;
        EXPECT_TRUE(flyingTexts->Initialize(&flyingTextParticles, world.viewTransform));
        saved.Set(world.effects.flyingTexts, flyingTexts.get());
        return flyingTexts.get();
    }

    SavedGlobals saved;
    ParticleOperations flyingTextParticles{};
    std::unique_ptr<FlyingTextList> flyingTexts;
};

// Return on the win screen leads to the scores, asking them to submit the
// score unless a cheat was on; the win songs start over. Quitting leaves for
// the exit request and leaves the submit flag alone.
TEST_F(EndScreensTest, TheWinScreenLeadsToTheScoresOrQuits)
{
    struct Case
    {
        const char* name;
        bool cheat;
        bool quit;
        GameMode next;
        int32_t submit;
    };
    const Case cases[] = {
        {"a clean game", false, false, ScoresScreenMode, 1},
        {"a game with a cheat", true, false, ScoresScreenMode, 0},
        {"quitting", false, true, ExitRequestMode, 7},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        anyCheat = c.cheat;
        loop.submitGameScore = 7;
        Enter(WinScreenMode);
        if (c.quit)
        {
            programQuitting = 1;
            Fire();
        }
        else
        {
            TypeKey(kDialogKeyReturn);
        }
        EXPECT_EQ(loop.isFading, 1);
        EXPECT_EQ(loop.submitGameScore, c.submit);
        // The scores screen starts without a pilot identity: nothing is sent.
        EXPECT_EQ(Settle(WinScreenMode), c.next);
        programQuitting = 0;
        ResetGameModes(loop);
    }
}

// The information line sits at the centre of control 4, cut toward zero:
// (100 + 701) / 2 + 112 = 512.5 and 768 - 84 - 315.5 = 368.5.
TEST_F(EndScreensTest, TheWinLineSitsAtTheCentreOfItsControlCutToWholeUnits)
{
    Enter(WinScreenMode);
    EXPECT_EQ(winInfoTextX, 512);
    EXPECT_EQ(winInfoTextY, 368);
    EXPECT_STREQ(winInfoString, " ");
}

// The table's columns and rows from control 3's rectangle.
TEST(CreditsGeometry, ColumnsAndRowsFollowTheTableArea)
{
    const CreditsGeometry g = CreditsGeometryFor(100.0, 700.0, 600.0);
    const double columns[5] = {100.0, 280.0, 400.0, 520.0, 640.0};
    for (int k = 0; k < 5; ++k)
        EXPECT_DOUBLE_EQ(g.columnX[k], columns[k]) << "column " << k;
    EXPECT_DOUBLE_EQ(g.RowY(0, true), 593.5);
    EXPECT_DOUBLE_EQ(g.RowY(0, false), 591.5);
    EXPECT_DOUBLE_EQ(g.RowY(26, false), 149.5);
    // Every line is one of twelve sections, in starting order, within a flying text's buffer.
    double lastDelay = 0.0;
    for (const CreditLine& line : kCreditLines)
    {
        EXPECT_GE(line.delay, lastDelay) << line.text;
        EXPECT_LT(std::strlen(line.text), 256u) << line.text;
        EXPECT_LE(line.colourIndex, 10) << line.text;
        lastDelay = line.delay;
    }
    EXPECT_DOUBLE_EQ(kCreditLines[kCreditLineCount - 1].delay, 2.38);
}

// The credits as they are started: every line rests at its row and column
// (half-unit rows included), at its scale (two thirds for a heading), ends
// short of the next column of its row, and the lines without a neighbour stay
// inside the table.
TEST_F(EndScreensTest, EveryCreditLineEndsBeforeTheNextColumn)
{
    FlyingTextList* texts = OwnFlyingTexts();
    Enter(CreditsScreenMode);
    ControlRectangle area;
    GetDialogControlRectangle(3, &area);
    const CreditsGeometry g = CreditsGeometryFor(area.left, area.right, area.top);
    int checked = 0;
    for (const CreditLine& line : kCreditLines)
    {
        SCOPED_TRACE(line.text);
        const double x = g.columnX[line.column], y = g.RowY(line.row, line.heading);
        const FlyingText* started = nullptr;
        for (FlyingText* t = texts->GetFirstLinkedObject(); t != nullptr; t = texts->GetNextLinkedObject())
            if (std::strcmp(t->text, line.text) == 0 && t->targetX == x && t->targetY == y)
                started = t;
        ASSERT_NE(started, nullptr);
        double width = 0.0;
        for (const char* c = line.text; *c != '\0'; ++c)
            width += TextRenderer::CharacterWidth(started->font, static_cast<uint8_t>(*c));
        const double end = x + width * started->scale;
        const bool neighbour = std::any_of(std::begin(kCreditLines), std::end(kCreditLines), [&](const CreditLine& l) {
            return l.row == line.row && l.column == line.column + 1;
        });
        EXPECT_EQ(started->scale, line.heading ? 0.666667 : 1.0);
        if (neighbour)
        {
            EXPECT_LE(end + 4.0, g.columnX[line.column + 1]) << "ends at " << end;
        }
        else
        {
            EXPECT_LE(end, area.right) << "ends at " << end;
        }
        ++checked;
    }
    EXPECT_EQ(checked, kCreditLineCount);
}

// The cursor blinks 2 s on the first section, glides, blinks at the end and
// walks the twelve sections; on the thanks it takes the larger band, then
// starts over at the top.
TEST_F(EndScreensTest, TheCreditsCursorWalksEverySectionAndStartsOver)
{
    Enter(CreditsScreenMode);
    CreditsCursor& c = creditsCursor;
    ControlRectangle area;
    GetDialogControlRectangle(3, &area);
    EXPECT_DOUBLE_EQ(c.linesYOffset, area.top - 7.0);
    EXPECT_DOUBLE_EQ(c.linesStartXOffset, area.left - 2.0);
    EXPECT_DOUBLE_EQ(c.linesEndXOffset, area.right + 8.0);

    const double dt = 0.01;
    double now = 0.0;
    c.linesLastTime = now;
    double firstGlide = -1.0;
    bool sawThanksBand = false;
    int sectionsVisited = 0;
    int32_t lastLine = 0;
    for (int i = 0; i < 3000 && sectionsVisited < 13; ++i)
    {
        now += dt;
        c.Step(now, dt);
        if (c.linesPhase == 1 && firstGlide < 0.0)
            firstGlide = now;
        if (c.linesCurrentLine == 11 && c.linesIsFading != 0)
            sawThanksBand = c.linesCurrentDownSize == 34.0 && c.linesCurrentUpSize == 17.0;
        if (c.linesCurrentLine != lastLine)
        {
            ++sectionsVisited;
            const int32_t expected = lastLine == 11 ? 0 : lastLine + 1;
            EXPECT_EQ(c.linesCurrentLine, expected);
            EXPECT_DOUBLE_EQ(c.linesYOffset, area.top - 7.0 - 34.0 * c.linesCurrentLine);
            lastLine = c.linesCurrentLine;
        }
        EXPECT_GE(c.linesTransparency, 0.1 - 1e-9);
        EXPECT_LE(c.linesTransparency, 0.5 + 1e-9);
    }
    // Twelve blinks at six a second, to within the steps' rounding.
    EXPECT_NEAR(firstGlide, 2.0, 0.05);
    EXPECT_TRUE(sawThanksBand);
    EXPECT_GE(sectionsVisited, 12) << "the cursor came back to the first section";
}

// The credits start their 36 lines as flying texts (emptying the pool of an
// earlier screen first); Return goes back to the main screen.
TEST_F(EndScreensTest, TheCreditsStartTheirLinesAndReturnToTheMainScreen)
{
    FlyingTextList* texts = OwnFlyingTexts();
    ASSERT_TRUE(texts->StartFlyingText(kFlyingTextSpring, "left over", 10, 10, kBoldFont, kJustifyLeft, 1, 1, 1, 0,
                                       1, 0, 0));
    Enter(CreditsScreenMode);
    int live = 0;
    bool firstHeadingPlaced = false;
    ControlRectangle area;
    GetDialogControlRectangle(3, &area);
    for (FlyingText* t = texts->GetFirstLinkedObject(); t != nullptr; t = texts->GetNextLinkedObject())
    {
        ++live;
        EXPECT_STRNE(t->text, "left over");
        if (std::strcmp(t->text, "Executive Producers") == 0)
            firstHeadingPlaced = t->targetX == area.left && t->targetY == area.top - 6.5 &&
                                 t->font == kOrvxGreenFont;
    }
    EXPECT_EQ(live, kCreditLineCount);
    EXPECT_TRUE(firstHeadingPlaced);
    TypeKey(kDialogKeyReturn);
    EXPECT_EQ(Settle(CreditsScreenMode), MainScreenMode);
}

TEST(ScoresBoards, BoardNumbersCoverFourTypesAndFiveDifficulties)
{
    const struct
    {
        int32_t type, difficulty, board;
    } cases[] = {{0, 0, 3}, {2, 4, 17}, {3, 0, 18}, {3, 4, 22}, {4, 0, -1}, {0, 5, -1}, {-1, 0, -1}};
    for (const auto& c : cases)
        EXPECT_EQ(ScoresBoardNumber(c.type, c.difficulty), c.board) << c.type << "/" << c.difficulty;
}

// With the mouse over row 0 of 20, row 0 is drawn large and green and the
// others move down, the last not at all; over a middle row those above move up.
TEST(ScoresRows, TheRowUnderTheMouseMakesRoom)
{
    const ScoreRowLook hovered = ScoresRowLook(0, 0, 20, 20.0);
    EXPECT_EQ(hovered.font, kOrvxGreenFont);
    EXPECT_DOUBLE_EQ(hovered.scale, 0.66667);
    for (int32_t k = 1; k < 19; ++k)
    {
        const ScoreRowLook look = ScoresRowLook(k, 0, 20, 20.0);
        EXPECT_EQ(look.font, kMiniBlueFont);
        EXPECT_LT(look.offset, 0.0) << k;
    }
    EXPECT_DOUBLE_EQ(ScoresRowLook(19, 0, 20, 20.0).offset, 0.0);
    EXPECT_DOUBLE_EQ(ScoresRowLook(1, 0, 20, 20.0).offset, -15.0 * 18 / 19);
    EXPECT_DOUBLE_EQ(ScoresRowLook(5, 10, 20, 20.0).offset, 7.5);
    EXPECT_DOUBLE_EQ(ScoresRowLook(5, -1, 20, 20.0).offset, 0.0);
}

// The rows filled from a page: texts by game type, the staggered fade, and
// which page controls a rank and board total allow.
TEST_F(EndScreensTest, ARetrievedPageFillsTheRowsByGameType)
{
    Enter(ScoresScreenMode);
    struct Case
    {
        int32_t type;
        double rate;
        const char* fourth;
    };
    const Case cases[] = {{2, 0.0, "-"}, {2, 12.345, "12.35 pts/sec"}, {3, 0.0, "0.00 pts/sec"}, {0, 9.0, ""}};
    for (const Case& c : cases)
    {
        currentGameType = c.type;
        std::memset(tallyholdScoreTable, 0, sizeof tallyholdScoreTable);
        for (int k = 0; k < kScoreRows; ++k)
        {
            tallyholdScoreTable[k].rank = 21 + k;
            tallyholdScoreTable[k].integer = 5000 - k;
            tallyholdScoreTable[k].integer2 = 2;
            tallyholdScoreTable[k].float1 = c.rate;
        }
        // A name that fills its whole field without an end.
        std::memset(tallyholdScoreTable[0].username, 'x', sizeof tallyholdScoreTable[0].username);
        tallyholdScoreCount = kScoreRows;
        tallyholdScoresInTable = 45;
        ScoresScreenRetrieveCompleted();
        EXPECT_STREQ(infoText1[0], "21");
        EXPECT_EQ(std::string(infoText2[0]), std::string(32, 'x'));
        EXPECT_STREQ(infoText3[1], "4999 points");
        EXPECT_STREQ(infoText4[0], c.fourth);
        EXPECT_STREQ(infoText5[0], "Level 3");
        EXPECT_EQ(currentDisplayIndex, 21);
        EXPECT_TRUE(GetDialogControlActive(16));
        EXPECT_TRUE(GetDialogControlActive(17)) << "ranks 41 to 45 follow";
    }
    tallyholdScoresInTable = 40;
    ScoresScreenRetrieveCompleted();
    EXPECT_FALSE(GetDialogControlActive(17)) << "rank 40 ends the board";
    tallyholdScoreTable[0].rank = 1;
    ScoresScreenRetrieveCompleted();
    EXPECT_FALSE(GetDialogControlActive(16)) << "the first page has none before it";
    const double start = fadeStartTime[0];
    EXPECT_NEAR(fadeStartTime[19] - start, 0.475, 1e-9);
    EXPECT_DOUBLE_EQ(ScoresRowFade(0, start + 0.375), 0.5);
    EXPECT_DOUBLE_EQ(ScoresRowFade(0, start + 0.76), 0.0);
    EXPECT_TRUE(fadedIn[0]);
    EXPECT_DOUBLE_EQ(ScoresRowFade(19, start), 1.0) << "a row waits for its turn";
}

// The arrows wrap through the game types and difficulties; the page controls
// step by twenty ranks within the board's total.
TEST_F(EndScreensTest, ArrowsAndPagesStepThroughTheBoards)
{
    Enter(ScoresScreenMode);
    for (int16_t c : {5, 6, 7, 8, 9, 10, 16, 17})
        SetDialogControlActive(c, true);
    currentGameType = 0;
    Press(5);
    EXPECT_EQ(currentGameType, 3);
    Press(7);
    EXPECT_EQ(currentGameType, 0);
    currentGameDifficulty = 0;
    Press(8);
    EXPECT_EQ(currentGameDifficulty, 4);
    Press(10);
    EXPECT_EQ(currentGameDifficulty, 0);

    struct Case
    {
        int32_t total, from;
        int16_t control;
        int32_t to;
    };
    const Case cases[] = {{45, 1, 17, 21}, {45, 21, 17, 41}, {21, 1, 17, 2}, {45, 11, 16, 1}, {5, 1, 17, 1}};
    for (const Case& c : cases)
    {
        tallyholdScoresInTable = c.total;
        currentDisplayIndex = c.from;
        SetDialogControlActive(c.control, true);
        Press(c.control);
        EXPECT_EQ(currentDisplayIndex, c.to) << c.total << " from " << c.from;
    }
    Press(0);
    EXPECT_EQ(Settle(ScoresScreenMode), MainScreenMode);
}

// A pilot without an online identity sees why and has no board controls; the
// screen offers no submission button of its own.
TEST_F(EndScreensTest, APilotWithoutAnIdentityHasNoBoards)
{
    loop.submitGameScore = 1;
    Enter(ScoresScreenMode);
    EXPECT_STREQ(GetEditItemText(14), "Internet scores disabled for this player");
    for (int16_t c : {4, 5, 6, 7, 8, 9, 10, 16, 17})
        EXPECT_FALSE(GetDialogControlActive(c)) << c;
    EXPECT_EQ(scoresContext, nullptr);
    EXPECT_EQ(loop.currentMode, ScoresScreenMode) << "nothing was started";
}

// An identity that points at a port where nothing listens: the retrieval and
// the submission end with the progress overlay gone, a title or an alert
// saying so, and the screen answering again.
TEST_F(EndScreensTest, AScoreServerThatDoesNotAnswerNeverHoldsTheScreen)
{
    ASSERT_NO_FATAL_FAILURE(
        StoreIdentity("<scores><game name=\"Test\" id=\"1\"><server timeout=\"2\" connecttimeout=\"1\">"
                      "http://127.0.0.1:1/</server><scoreboards><b id=\"3\" name=\"Board\">"
                      "<f type=\"integer\" name=\"Score\"/></b></scoreboards></game></scores>"));

    // Only looking: the first page of the current board.
    LogCapture log;
    loop.submitGameScore = 0;
    Switch(ScoresScreenMode);
    ASSERT_NE(scoresContext, nullptr);
    EXPECT_EQ(loop.currentMode, ProgressMode);
    EXPECT_EQ(loop.previousMode, ScoresScreenMode);
    PollUntilAnswered(log);
    EXPECT_EQ(loop.currentMode, ScoresScreenMode);
    EXPECT_STREQ(GetEditItemText(14), "An error occurred while retrieving campaign trivial scores.");
    EXPECT_TRUE(GetDialogControlActive(7)) << "the board controls still answer";

    // After a game: the submission fails and the alert says so; no page follows.
    ResetGameModes(loop);
    loop.submitGameScore = 1;
    world.control.score = 1234;
    Switch(ScoresScreenMode);
    PollUntilAnswered(log);
    Fire(); // the switch to the alert raised by the poll
    ASSERT_EQ(loop.currentMode, AlertMode) << log.Content();
    // The alert says the score was not recorded; the log keeps which server
    // and why.
    EXPECT_EQ(AlertText(), "Score recording error.");
    EXPECT_NE(log.Content().find("The score submission to server \"127.0.0.1\" ended with"), std::string::npos)
        << log.Content();
    TypeKey(kDialogKeyReturn);
    EXPECT_EQ(loop.currentMode, ScoresScreenMode);
    Press(0);
    EXPECT_EQ(Settle(ScoresScreenMode), MainScreenMode);
    EXPECT_EQ(scoresContext, nullptr);
}

// A score server that takes the score and refuses it, or answers with
// something unreadable: the alert says the score was not recorded, and the
// log keeps the server's own words.
TEST_F(EndScreensTest, ARefusedScoreIsReportedWithTheServersWords)
{
    SilentScoreServer server;
    ASSERT_TRUE(server.Listening());
    ASSERT_NO_FATAL_FAILURE(StoreIdentity(server.Configuration().c_str()));
    const struct
    {
        const char* reply;
        const char* said;
    } cases[] = {
        {"4 hash refused\r\n", "(4 hash refused)"},
        {"", "ended with"},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.reply);
        LogCapture log;
        ResetGameModes(loop);
        loop.submitGameScore = 1;
        world.control.score = 1234;
        Switch(ScoresScreenMode);
        ASSERT_EQ(loop.currentMode, ProgressMode);
        ASSERT_TRUE(server.AnswerClient(5000, c.reply));
        PollUntilAnswered(log);
        Fire(); // the switch to the alert raised by the poll
        ASSERT_EQ(loop.currentMode, AlertMode) << log.Content();
        EXPECT_EQ(AlertText(), "Score recording error.");
        EXPECT_NE(log.Content().find(c.said), std::string::npos) << log.Content();
        TypeKey(kDialogKeyReturn);
        EXPECT_EQ(loop.currentMode, ScoresScreenMode);
        Press(0);
        EXPECT_EQ(Settle(ScoresScreenMode), MainScreenMode);
    }
}

// The settings name a server but no board for the game's kind: nothing is
// sent, and the alert says so.
TEST_F(EndScreensTest, AScoreForABoardTheSettingsLackIsNotSentAndTheAlertSaysSo)
{
    ASSERT_NO_FATAL_FAILURE(
        StoreIdentity("<scores><game name=\"Test\" id=\"1\"><server>https://scores.example.org/orvex/</server>"
                      "<scoreboards/></game></scores>"));
    LogCapture log;
    loop.submitGameScore = 1;
    world.control.score = 1234;
    Switch(ScoresScreenMode);
    Fire(); // the switch to the alert
    ASSERT_EQ(loop.currentMode, AlertMode) << log.Content();
    EXPECT_EQ(AlertText(), "Score recording error.");
    TypeKey(kDialogKeyReturn);
    EXPECT_EQ(loop.currentMode, ScoresScreenMode);
}

// A score server that takes the request and does not answer: the progress
// overlay has no button, so neither Escape, Return nor a click on it ends the
// wait or reaches the screen behind it; the overlay stays up, polled, until
// the operation ends: here the server drops the connection, and the retrieval
// ends with an error title. (The transfer's time limit, 30 s, is one no busy
// machine reaches before the polls below.)
TEST_F(EndScreensTest, TheProgressOverlayHasNoWayOutButTheOperationsEnd)
{
    SilentScoreServer server;
    ASSERT_TRUE(server.Listening());
    ASSERT_NO_FATAL_FAILURE(StoreIdentity(server.Configuration(30).c_str()));
    LogCapture log;
    loop.submitGameScore = 0;
    Switch(ScoresScreenMode);
    ASSERT_NE(scoresContext, nullptr);
    ASSERT_EQ(loop.currentMode, ProgressMode);
    ASSERT_TRUE(server.TakeClient(5000)) << "the request is on its way";
    EXPECT_EQ(numberOverlayControls, 1) << "the message alone";

    TypeKey(kDialogKeyEscape);
    TypeKey(kDialogKeyReturn);
    Press(kOverlayControlBase); // the message, the overlay's control 0
    // The polls go on (the calendar moves past the first second) and find
    // the retrieval still running.
    for (int i = 0; i < 5; ++i)
    {
        ++testCalendar;
        Fire();
    }
    EXPECT_EQ(loop.currentMode, ProgressMode) << log.Content();
    EXPECT_EQ(loop.requestedMode, ProgressMode);
    EXPECT_EQ(scoreOperation, 2) << "the retrieval still runs";

    server.DropClients();
    PollUntilAnswered(log);
    EXPECT_EQ(loop.currentMode, ScoresScreenMode);
    EXPECT_STREQ(GetEditItemText(14), "An error occurred while retrieving campaign trivial scores.");
    // The overlay leaves the screen without default buttons.
    EXPECT_EQ(defaultOkayButton, -1);
    EXPECT_EQ(defaultCancelButton, -1);
    Press(0);
    EXPECT_EQ(Settle(ScoresScreenMode), MainScreenMode);
    EXPECT_EQ(scoresContext, nullptr);
}

// The name entry screen against the real score tables of a scenario.
class NameEntryTest : public EndScreensTest
{
protected:
    void SetUp() override
    {
        EndScreensTest::SetUp();
        tables.Save(ScoreTableManager::scoreTableManager, ThumbnailManager::thumbnailManager, scenario.fileName,
                    scenario.name, world.control.score, world.control.levelIndex, world.control.totalGameTime);
        scenario.fileName = "Orvex Saltra.orvx";
        scenario.name = "Orvex Saltra";
        settings.gameType = &gameType;
        settings.difficulty = &difficulty;
        thumbnails = std::make_unique<ThumbnailManager>();
        ASSERT_TRUE(thumbnails->Initialize());
        manager = std::make_unique<ScoreTableManager>();
        manager->settingsAccess = &settings;
        manager->gameControl = &world.control;
        ASSERT_TRUE(manager->Initialize("scores.test"));
        ScoreTablePropertiesResource* table =
            manager->GetScoreTableResource(scenario.fileName.Data(), scenario.name.Data(), 0, 0);
        ASSERT_NE(table, nullptr);
        // Entry i holds 1000 x (20 - i) points.
        for (uint32_t i = 0; i < 20; ++i)
        {
            table->entries[i].score = 1000 * (20 - i);
            table->entries[i].pilotName[0] = '\0';
        }
    }
    void TearDown() override
    {
        manager.reset();
        thumbnails.reset();
        tables.Restore();
        EndScreensTest::TearDown();
    }
    const ScoreTableEntry& Entry(uint32_t place)
    {
        return manager->GetScoreTableResource(scenario.fileName.Data(), scenario.name.Data(), 0, 0)->entries[place];
    }
    void Finish(uint32_t score, int32_t level, double seconds)
    {
        world.control.score = score;
        world.control.levelIndex = level;
        world.control.totalGameTime = seconds;
    }

    // The score file lives here, not in the user's own folder.
    PreferencesFolder preferences;
    SavedGlobals tables;
    GameSettingsAccess settings;
    std::unique_ptr<ThumbnailManager> thumbnails;
    std::unique_ptr<ScoreTableManager> manager;
};

// A result enters the table, which is written only at shutdown: when the
// score file cannot be written (its name is taken by a folder), the scores
// screen says so at once, naming the file, and only then goes on with the
// online submission; a file that can be written is not mentioned.
TEST_F(NameEntryTest, AResultWhoseScoreFileCannotBeWrittenIsToldOnTheScoresScreen)
{
    const std::string file = preferences.File("scores.test");
    struct Case
    {
        const char* what;
        bool blocked, online;
    };
    for (const Case c : {Case{"offline, blocked", true, false}, Case{"offline, writable", false, false},
                         Case{"online, blocked", true, true}})
    {
        SCOPED_TRACE(c.what);
        std::filesystem::remove_all(file);
        if (c.blocked)
            std::filesystem::create_directories(file + "/in the way");
        if (c.online)
            ASSERT_NO_FATAL_FAILURE(
                StoreIdentity("<scores><game name=\"Test\" id=\"1\"><server timeout=\"2\" connecttimeout=\"1\">"
                              "http://127.0.0.1:1/</server><scoreboards><b id=\"3\" name=\"Board\">"
                              "<f type=\"integer\" name=\"Score\"/></b></scoreboards></game></scores>"));
        else
            identitySize = 0;
        LogCapture log;
        ResetGameModes(loop);
        loop.submitGameScore = 1;
        Finish(25000, 0, 60.0);
        Enter(NameEntryScreenMode);
        TypeKey(kDialogKeyReturn);
        ASSERT_EQ(Settle(NameEntryScreenMode), ScoresScreenMode);
        ASSERT_TRUE(manager->HasUnsavedResult());
        Fire(); // the scores screen's first frame
        Fire();
        if (!c.blocked)
        {
            EXPECT_EQ(loop.currentMode, ScoresScreenMode);
            continue;
        }
        ASSERT_EQ(loop.currentMode, AlertMode) << log.Content();
        EXPECT_EQ(AlertText(), "Your score is in the high score table, but the score file " + file +
                                   " cannot be written: it will be lost when the game ends.  Make the file writable "
                                   "before you quit.");
        TypeKey(kDialogKeyReturn);
        ASSERT_EQ(loop.currentMode, ScoresScreenMode);
        Fire(); // the submission put off until now
        Fire();
        EXPECT_EQ(loop.currentMode, c.online ? ProgressMode : ScoresScreenMode);
        if (c.online)
        {
            PollUntilAnswered(log);
            Fire();
            ASSERT_EQ(loop.currentMode, AlertMode);
            EXPECT_EQ(AlertText(), "Score recording error.");
            TypeKey(kDialogKeyReturn);
        }
        Press(0);
        EXPECT_EQ(Settle(ScoresScreenMode), MainScreenMode);
    }
    identitySize = 0;
}

// The place a score takes: the picture control for the five best, the
// number drawn is the place + 1 (21 outside the table).
TEST_F(NameEntryTest, TheRankDecidesThePictureControl)
{
    struct Case
    {
        uint32_t score;
        uint32_t rank;
        bool picture;
    };
    const Case cases[] = {{25000, 0, true}, {16500, 4, true}, {15500, 5, false}, {500, 20, false}};
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.score);
        Finish(c.score, 2, 123.45);
        Enter(NameEntryScreenMode);
        EXPECT_EQ(pilotRank, c.rank);
        EXPECT_EQ(GetDialogControlActive(14), c.picture);
        EXPECT_STREQ(GetEditItemText(8), std::to_string(c.score).c_str());
        EXPECT_STREQ(GetEditItemText(10), "3");
        EXPECT_STREQ(GetEditItemText(12), "123.5");
        EXPECT_EQ(GetDialogControlState(19), 1u);
        ResetGameModes(loop);
    }
}

// A blank name cannot be accepted; a name with blanks around it is stored as
// typed (never read as a format), the screen goes on to the scores, and the
// next visit offers that name again. Cancel adds nothing.
TEST_F(NameEntryTest, AcceptingStoresTheNameAsTypedAndCancelAddsNothing)
{
    Finish(25000, 0, 60.0);
    Enter(NameEntryScreenMode);
    EXPECT_STREQ(GetEditItemText(6), "Ada");
    SetEditItemText(6, "   ");
    Fire();
    EXPECT_FALSE(GetDialogControlActive(0));
    SetEditItemText(6, " %s%n Ada ");
    Fire();
    ASSERT_TRUE(GetDialogControlActive(0));
    TypeKey(kDialogKeyReturn);
    EXPECT_STREQ(Entry(0).pilotName, " %s%n Ada ");
    EXPECT_EQ(Entry(0).score, 25000u);
    EXPECT_EQ(Entry(1).score, 20000u);
    EXPECT_EQ(Settle(NameEntryScreenMode), ScoresScreenMode);

    ResetGameModes(loop);
    Finish(24000, 0, 50.0);
    Enter(NameEntryScreenMode);
    EXPECT_STREQ(GetEditItemText(6), " %s%n Ada ") << "the name accepted last, not the pilot's";
    Press(1);
    EXPECT_EQ(Settle(NameEntryScreenMode), MainScreenMode);
    EXPECT_EQ(Entry(1).score, 20000u) << "cancel added nothing";
}

// A pilot's name longer than the field is cut to the field; the flash of a
// picture fades out in about 0.27 s and a second one is not taken.
TEST_F(NameEntryTest, LongNamesAreCutAndThePictureFlashFades)
{
    std::memset(pilotName, 'n', 300);
    pilotName[300] = '\0';
    Finish(25000, 0, 10.0);
    Enter(NameEntryScreenMode);
    EXPECT_EQ(std::strlen(GetEditItemText(6)), static_cast<size_t>(kMaxEditTextLength));

    takePictureNow = true;
    Fire();
    EXPECT_TRUE(pictureTakenAlready);
    EXPECT_FALSE(GetDialogControlActive(14));
    const double start = testClock;
    while (!pictureFlashFaded && testClock - start < 2.0)
        Fire();
    EXPECT_NEAR(testClock - start, 0.8 / 3.0, 0.06);
    takePictureNow = false;
    Press(14);
    EXPECT_FALSE(takePictureNow);
    TypeKey(kDialogKeyReturn);
    EXPECT_EQ(Entry(0).pictureID, ScoreTableLayout::kNone) << "a flash without a camera frame stores no picture";
}

} // namespace

// The briefing's live background and its spotted enemies strip on the demo
// scenario's second level (three kinds of enemy aircraft, two of
// helicopters): the set-up starts the level's craft around the origin, each
// on its own, and lists its kinds in the strip with their scores; every frame
// moves them after a target point that jumps every 2 s. The picture test draws
// the whole screen through the mode loop at 1024 x 768 and saves it in the
// build tree as "briefing-live.png"; at each size the display dialog offers,
// from 800 x 600 to 1280 x 1024, the strip's units are drawn where it places
// them ("briefing-strip-<width>x<height>.png").
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <optional>
#include <string>
#include <vector>

#include "BackgroundDisplay.h"
#include "BriefingScreen.h"
#include "Collisions.h"
#include "DemoWorld.h"
#include "EnemyAircraftList.h"
#include "EnemyAircraftManager.h"
#include "EnemyHelicopterList.h"
#include "EnemyHelicopterManager.h"
#include "FaderList.h"
#include "FlyingTextList.h"
#include "Game.h"
#include "ParticleList.h"
#include "ProjectileList.h"
#include "GameControl.h"
#include "GameGlobals.h"
#include "GameLevelRecords.h"
#include "GameLoop.h"
#include "PlatformClock.h"
#include "PlayerAircraftList.h"
#include "PreferencesFolder.h"
#include "SavedGlobals.h"
#include "ScenarioRecords.h"
#include "ScreenPicture.h"
#include "SharedWorld.h"
#include "VideoTimer.h"
#include "World.h"

namespace {

constexpr uint32_t kSecondLevel = 1;

// Where every live craft of a pool is, in pool order.
template <class Pool>
std::vector<std::pair<double, double>> Places(Pool& pool)
{
    std::vector<std::pair<double, double>> places;
    for (auto* craft = pool.GetFirstLinkedObject(); craft != nullptr; craft = pool.GetNextLinkedObject())
        places.emplace_back(craft->x, craft->y);
    return places;
}

class BriefingLive : public ::testing::Test
{
protected:
    // The new game's saves go to a settings folder of the test's own.
    PreferencesFolder settings;
    // The mode loop the screens under test run in.
    ModeLoop loop;
    // The suites after it start without a scenario.
    static void TearDownTestSuite() { demo_world::Unload(); }
    void SetUp() override
    {
        ASSERT_TRUE(demo_world::Load());
        demo_world::SoundPlayerAtStart();
        loop.startFromSavedGame = loop.startFromCachedGame = 0;
        world.control.gameActive = 0;
        ASSERT_TRUE(BeginNewGame(world, static_cast<int32_t>(kSecondLevel)));
        level = world.control.CurrentLevelRecord();
        ASSERT_NE(level, nullptr);
        // The live background's craft fly in the world, on its clock.
        clock.emplace(500.0);
        timer = &clock->timer;
    }
    void TearDown() override
    {
        EmptyFlyingObjects(world);
        numberSpottedEnemies = 0;
        world.control.gameActive = 0;
        clock.reset();
    }

    void Step(bool draw = false)
    {
        timer->clock += timer->FrameDuration();
        BriefingLiveBackgroundStep(world, timer->clock, gameAreaWidth, gameAreaHeight, draw);
    }

    SavedGlobals saved{world.viewTransform.visibleAreaLeft,  world.viewTransform.visibleAreaRight,
                       world.viewTransform.visibleAreaBottom, world.viewTransform.visibleAreaTop,
                       world.viewTransform.visibleAreaHalfWidth, world.viewTransform.visibleAreaHalfHeight,
                       world.viewTransform.shipTargetX,      world.viewTransform.shipTargetY,
                       world.viewTransform.shipTargetDisplayX, world.viewTransform.shipTargetDisplayY};
    const GameLevelPropertiesResource* level = nullptr;
    std::optional<HeldWorldClock> clock;
    VideoTimer* timer = nullptr;
};

TEST(BriefingLiveCount, TenCraftShareTheKindsAtMostThreeEach)
{
    const std::pair<uint32_t, uint32_t> cases[] = {{0, 0}, {1, 3}, {3, 3}, {4, 2}, {5, 2}, {10, 1}, {11, 0}, {20, 0}};
    for (auto [kinds, each] : cases)
        EXPECT_EQ(BriefingLiveCraftPerKind(kinds), each) << kinds << " kinds";
}

TEST(BriefingTexts, TheStoryFallsBackToTheObjectiveThenToTheUnclearLine)
{
    const char* unclear = "Objectives seem to be unclear.";
    struct Case
    {
        const char* briefing;
        const char* objective;
        const char* story;
        const char* shownObjective;
    };
    const Case cases[] = {
        {"Fly the patrol line.", "Destroy half.", "Fly the patrol line.", "Destroy half."},
        {"Fly the patrol line.", "", "Fly the patrol line.", nullptr},
        {"Fly the patrol line.", "  ", "Fly the patrol line.", nullptr},
        {"", "Destroy half.", "Destroy half.", nullptr},
        {" \t", "Destroy half.", "Destroy half.", nullptr},
        {"", "", unclear, nullptr},
        {nullptr, nullptr, unclear, nullptr},
    };
    for (const Case& c : cases)
    {
        const BriefingLevelTexts texts = BriefingScreenLevelTexts(c.briefing, c.objective, unclear);
        SCOPED_TRACE(c.briefing != nullptr ? c.briefing : "(none)");
        ASSERT_NE(texts.story, nullptr);
        EXPECT_STREQ(texts.story, c.story);
        if (c.shownObjective == nullptr)
            EXPECT_EQ(texts.objective, nullptr);
        else
            EXPECT_STREQ(texts.objective, c.shownObjective);
    }
}

TEST_F(BriefingLive, TheSetUpStartsTheLevelsCraftAroundTheOriginAndListsItsKinds)
{
    ASSERT_EQ(level->enemyAircraftCount, 3u);
    ASSERT_EQ(level->enemyHelicopterCount, 2u);
    // Craft left from before are taken away.
    ASSERT_TRUE(demo_world::StartLevel(5));
    demo_world::FillPools(4, 0);
    ASSERT_GT(world.enemyAircraftList.numberObjects, 0u);
    ASSERT_TRUE(BeginNewGame(world, static_cast<int32_t>(kSecondLevel)));
    level = world.control.CurrentLevelRecord();

    BriefingScreenSetUp(loop, world);

    const double W = gameAreaWidth, H = gameAreaHeight;
    EXPECT_EQ(demo_world::LiveProjectiles(), 0u);
    EXPECT_EQ(world.effects.particles->numberObjects, 0u);
    EXPECT_EQ(world.viewTransform.visibleAreaLeft, -W / 2 - 512);
    EXPECT_EQ(world.viewTransform.visibleAreaTop, H / 2 + 512);
    EXPECT_EQ(world.field.mapMinX, -W / 2 - 512);
    EXPECT_EQ(world.field.mapMaxY, H / 2 + 512);
    EXPECT_EQ(world.viewTransform.shipTargetX, 0.0);
    EXPECT_EQ(world.viewTransform.shipTargetDisplayX, W / 2);
    EXPECT_EQ(world.playerAircraftList.controlledAircraft->x, 0.0);

    const uint32_t aircraftWanted = 3 * BriefingLiveCraftPerKind(3);
    const uint32_t helicoptersWanted = 2 * BriefingLiveCraftPerKind(2);
    EXPECT_EQ(world.enemyAircraftList.numberObjects, std::min(aircraftWanted, world.enemyAircraftList.activeLimit));
    EXPECT_EQ(world.enemyHelicopterList.numberObjects, std::min(helicoptersWanted, world.enemyHelicopterList.activeLimit));
    ASSERT_GT(world.enemyAircraftList.numberObjects, 0u);
    ASSERT_GT(world.enemyHelicopterList.numberObjects, 0u);
    for (EnemyAircraft* craft = world.enemyAircraftList.GetFirstLinkedObject(); craft != nullptr;
         craft = world.enemyAircraftList.GetNextLinkedObject())
    {
        EXPECT_TRUE(std::count(level->enemyAircraftIndex, level->enemyAircraftIndex + 3, craft->resourceIndex) == 1);
        EXPECT_GE(craft->x, -0.3 * W);
        EXPECT_LT(craft->x, 0.3 * W);
        EXPECT_GE(craft->y, -0.3 * H);
        EXPECT_LT(craft->y, 0.3 * H);
        EXPECT_EQ(craft->arrived, 0u) << "fading in";
    }

    // The strip: every kind, aircraft first, with its score on this level.
    ASSERT_EQ(numberSpottedEnemies, 5);
    for (int32_t i = 0; i < 5; ++i)
    {
        const bool aircraft = i < 3;
        SCOPED_TRACE(i);
        EXPECT_EQ(spottedEnemies[i].isAircraft, aircraft ? 1u : 0u);
        uint32_t base = 0, perLevel = 0;
        const SpriteImage* image = nullptr;
        if (aircraft)
        {
            const uint32_t kind = level->enemyAircraftIndex[i];
            base = enemyAircraftManager.GetAircraftRecord(kind)->destructionScore;
            perLevel = enemyAircraftManager.GetAircraftRecord(kind)->destructionScorePerLevel;
            image = enemyAircraftManager.GetAircraftImages(kind)->normalImage;
        }
        else
        {
            const uint32_t kind = level->enemyHelicopterIndex[i - 3];
            base = enemyHelicopterManager.GetHelicopterRecord(kind)->destructionScore;
            perLevel = enemyHelicopterManager.GetHelicopterRecord(kind)->destructionScorePerLevel;
            image = enemyHelicopterManager.GetHelicopterImages(kind)->normalImage;
            EXPECT_EQ(spottedEnemies[i].rotorImage1, enemyHelicopterManager.GetHelicopterImages(kind)->rotorImage);
        }
        EXPECT_EQ(spottedEnemies[i].image, image);
        char score[32];
        std::snprintf(score, sizeof score, "%u", kSecondLevel * perLevel + base);
        EXPECT_STREQ(spottedEnemies[i].scoreText, score);
    }
}

TEST_F(BriefingLive, EveryFrameMovesTheCraftAfterATargetThatJumpsEveryTwoSeconds)
{
    BriefingScreenSetUp(loop, world);
    ASSERT_GT(world.enemyAircraftList.numberObjects, 0u);
    ASSERT_GT(world.enemyHelicopterList.numberObjects, 0u);
    // How far each craft has flown, step by step (a turning craft may come back).
    auto aircraftPlaces = Places(world.enemyAircraftList);
    auto helicopterPlaces = Places(world.enemyHelicopterList);
    std::vector<double> aircraftFlown(aircraftPlaces.size()), helicoptersFlown(helicopterPlaces.size());
    auto fly = [&] {
        Step();
        const auto aircraft = Places(world.enemyAircraftList);
        const auto helicopters = Places(world.enemyHelicopterList);
        ASSERT_EQ(aircraft.size(), aircraftPlaces.size());
        ASSERT_EQ(helicopters.size(), helicopterPlaces.size());
        for (size_t i = 0; i < aircraft.size(); ++i)
            aircraftFlown[i] += std::hypot(aircraft[i].first - aircraftPlaces[i].first,
                                           aircraft[i].second - aircraftPlaces[i].second);
        for (size_t i = 0; i < helicopters.size(); ++i)
            helicoptersFlown[i] += std::hypot(helicopters[i].first - helicopterPlaces[i].first,
                                              helicopters[i].second - helicopterPlaces[i].second);
        aircraftPlaces = aircraft;
        helicopterPlaces = helicopters;
    };

    // The first frame moves the target at once, the next move is 2 s later.
    fly();
    const double firstX = world.viewTransform.shipTargetX, firstY = world.viewTransform.shipTargetY;
    EXPECT_TRUE(firstX != 0.0 || firstY != 0.0);
    EXPECT_EQ(world.viewTransform.shipTargetDisplayX, firstX + gameAreaWidth / 2.0);
    EXPECT_EQ(world.playerAircraftList.controlledAircraft->x, firstX);
    EXPECT_DOUBLE_EQ(playerAircraftPositionChangeTime, timer->clock + 2.0);
    const double jumpAt = playerAircraftPositionChangeTime;
    while (timer->clock < jumpAt - 1.5 * timer->FrameDuration())
    {
        fly();
        ASSERT_EQ(world.viewTransform.shipTargetX, firstX);
        ASSERT_EQ(world.viewTransform.shipTargetY, firstY);
    }
    for (int i = 0; i < 3 && timer->clock < jumpAt; ++i)
        fly();
    EXPECT_TRUE(world.viewTransform.shipTargetX != firstX || world.viewTransform.shipTargetY != firstY);
    EXPECT_GE(world.viewTransform.shipTargetX, -0.3 * gameAreaWidth);
    EXPECT_LT(world.viewTransform.shipTargetX, 0.3 * gameAreaWidth);

    // Some 2 s of flight carried every craft along.
    for (size_t i = 0; i < aircraftFlown.size(); ++i)
        EXPECT_GT(aircraftFlown[i], 20.0) << "aircraft " << i;
    for (size_t i = 0; i < helicoptersFlown.size(); ++i)
        EXPECT_GT(helicoptersFlown[i], 5.0) << "helicopter " << i;
}

using screen_picture::kHeight;
using screen_picture::kWidth;

double pictureClock = 7000.0;
double PictureClock()
{
    return pictureClock;
}

// What a briefing picture leaves behind is taken away: the faders, the
// flying craft, the strip, the clock, the modes and the demo scenario.
void EndBriefingPicture(ModeLoop& loop)
{
    if (FaderList* faders = world.effects.faders; faders != nullptr)
    {
        for (Fader* fader = faders->GetFirstLinkedObject(); fader != nullptr; fader = faders->GetNextLinkedObject())
            fader->objectActive = false;
        faders->Update();
    }
    EmptyFlyingObjects(world);
    numberSpottedEnemies = 0;
    platform::SetClockOverride(nullptr);
    ResetGameModes(loop);
    glBuffer.initialized = 0;
    world.control.gameActive = 0;
    demo_world::Unload();
}

// The display of width x height set up (what it changes taken into `saved`)
// and the second level's briefing asked for, on the picture clock.
void AskForTheSecondBriefing(ModeLoop& loop, SavedGlobals& saved, int width, int height)
{
    screen_picture::PrepareDisplay(saved, static_cast<uint32_t>(width), static_cast<uint32_t>(height));
    if (::testing::Test::HasFatalFailure())
        return;
    ASSERT_TRUE(world.effects.flyingTexts->initialized != 0 || InitializeFlyingTextList(world));
    demo_world::SoundPlayerAtStart();
    loop.startFromSavedGame = loop.startFromCachedGame = 0;
    world.control.gameActive = 0;
    ASSERT_TRUE(BeginNewGame(world, static_cast<int32_t>(kSecondLevel)));
    platform::SetClockOverride(&PictureClock);
    screen_picture::UseDrawingBuffer(static_cast<uint32_t>(width), static_cast<uint32_t>(height));
    loop.currentMode = LevelSelectScreenMode;
    loop.requestedMode = BriefingScreenMode;
}

TEST(BriefingPicture, EnemiesFlyOverTheMapBesideAFilledStrip)
{
    // The briefing's auto-save goes to a settings folder of the test's own.
    PreferencesFolder settings;
    ModeLoop loop;
    if (const std::string problem = screen_picture::ContextProblem(); !problem.empty())
        GTEST_SKIP() << problem;
    SavedGlobals saved(world.viewTransform.visibleAreaLeft, world.viewTransform.visibleAreaRight,
                       world.viewTransform.visibleAreaBottom, world.viewTransform.visibleAreaTop,
                       world.viewTransform.shipTargetX, world.viewTransform.shipTargetY,
                       world.viewTransform.shipTargetDisplayX, world.viewTransform.shipTargetDisplayY);
    AskForTheSecondBriefing(loop, saved, kWidth, kHeight);
    if (HasFatalFailure())
        return;
    // The map unrolls over its first 5 s; the craft fly meanwhile.
    const std::vector<uint8_t> frame = screen_picture::RunFrames(loop, 420, &pictureClock);
    EXPECT_TRUE(GLCanvas::WritePNG("briefing-live.png", frame, kWidth, kHeight));
    EXPECT_EQ(loop.currentMode, BriefingScreenMode);
    EXPECT_GT(world.enemyAircraftList.numberObjects, 0u);
    EXPECT_GT(world.enemyHelicopterList.numberObjects, 0u);
    EXPECT_EQ(numberSpottedEnemies, 5);
    // The strip's units stand out brightly in its band; the live craft lie dimmed beneath.
    int lit = 0;
    for (int32_t i = 0; i < numberSpottedEnemies; ++i)
    {
        ControlRectangle area;
        GetDialogControlRectangle(8, &area);
        const int x = static_cast<int>(area.left + spottedEnemies[i].x - spottedEnemiesCurrentDistance);
        const int y = static_cast<int>((area.bottom + area.top) / 2 + spottedEnemies[i].y);
        lit += screen_picture::LitPixels(frame, x - 12, y - 12, x + 12, y + 12) > 20 ? 1 : 0;
    }
    EXPECT_GE(lit, 3) << "the strip shows its units";
    // The level's story and objective stand in the left column under the mission line.
    ControlRectangle story;
    GetDialogControlRectangle(9, &story);
    ASSERT_GT(story.right - story.left, 200.0);
    EXPECT_GT(briefingStoryLines, 0);
    EXPECT_GT(briefingObjectiveLines, 0);
    EXPECT_GT(screen_picture::LitPixels(frame, int(story.left), int(story.top) - 60, int(story.right), int(story.top)),
              300)
        << "the story's first lines are drawn";
    EXPECT_GT(screen_picture::LitPixels(frame, int(story.left), int(story.bottom), int(story.right),
                                        int(story.bottom) + 48),
              150)
        << "the objective is drawn at the foot of the column";

    EndBriefingPicture(loop);
}

// At every size the display dialog offers the strip's units are drawn where
// the strip placed them (over the guide's picture too, which is drawn first).
class BriefingStrip : public ::testing::TestWithParam<std::pair<int, int>>
{
};

// The strip of the briefing drawn in `frame` (width x height): at least three
// of its five units show where the strip placed them.
void ExpectTheStripDrawnWhereItsUnitsStand(ModeLoop& loop, const std::vector<uint8_t>& frame, int width)
{
    ASSERT_EQ(loop.currentMode, BriefingScreenMode);
    ASSERT_EQ(numberSpottedEnemies, 5);
    ControlRectangle area;
    GetDialogControlRectangle(8, &area);
    int shown = 0;
    for (int32_t i = 0; i < numberSpottedEnemies; ++i)
    {
        const SpottedEnemy& unit = spottedEnemies[i];
        if (unit.fade >= 1.0)
            continue; // faded out whole: nothing of it is drawn
        const int x = static_cast<int>(area.left + unit.x - spottedEnemiesCurrentDistance);
        const int y = static_cast<int>((area.bottom + area.top) / 2 + unit.y);
        int lit = 0;
        for (int py = y - 12; py < y + 12; ++py)
            for (int px = x - 12; px < x + 12; ++px)
            {
                const uint8_t* p = GLCanvas::Pixel(frame, px, py, width);
                lit += p[0] > 96 || p[1] > 96 || p[2] > 96 ? 1 : 0;
            }
        shown += lit > 20 ? 1 : 0;
    }
    EXPECT_GE(shown, 3) << "the strip shows its units";
}

TEST_P(BriefingStrip, TheUnitsAreDrawnWhereTheStripPlacesThem)
{
    // The briefing's auto-save goes to a settings folder of the test's own.
    PreferencesFolder settings;
    ModeLoop loop;
    const auto [width, height] = GetParam();
    if (const std::string problem = screen_picture::ContextProblem(width, height); !problem.empty())
        GTEST_SKIP() << problem;
    SavedGlobals saved(world.viewTransform.visibleAreaLeft, world.viewTransform.visibleAreaRight,
                       world.viewTransform.visibleAreaBottom, world.viewTransform.visibleAreaTop,
                       world.viewTransform.visibleAreaHalfWidth, world.viewTransform.visibleAreaHalfHeight,
                       world.viewTransform.shipTargetX, world.viewTransform.shipTargetY,
                       world.viewTransform.shipTargetDisplayX, world.viewTransform.shipTargetDisplayY);
    AskForTheSecondBriefing(loop, saved, width, height);
    if (HasFatalFailure())
        return;
    const std::vector<uint8_t> frame = screen_picture::RunFrames(loop, 90, &pictureClock, width, height);
    const std::string name = "briefing-strip-" + std::to_string(width) + "x" + std::to_string(height) + ".png";
    EXPECT_TRUE(GLCanvas::WritePNG(name, frame, width, height));
    ExpectTheStripDrawnWhereItsUnitsStand(loop, frame, width);
    EndBriefingPicture(loop);
}

INSTANTIATE_TEST_SUITE_P(DisplaySizes, BriefingStrip,
                         ::testing::Values(std::pair{800, 600}, std::pair{1024, 768}, std::pair{1152, 864},
                                           std::pair{1280, 960}, std::pair{1280, 1024}),
                         [](const ::testing::TestParamInfo<std::pair<int, int>>& info) {
                             return std::to_string(info.param.first) + "x" + std::to_string(info.param.second);
                         });

// Leaving the briefing, whose live background moves the view around its own
// field, the menu screens' background fills the whole screen again: at
// 1280 x 1024 the help screen's backdrop reaches the rightmost column. The
// picture goes to the build tree as "help-after-briefing.png".
TEST(BriefingPicture, TheMenuBackgroundFillsTheScreenAfterTheBriefing)
{
    // The briefing's auto-save goes to a settings folder of the test's own.
    PreferencesFolder settings;
    ModeLoop loop;
    constexpr int kWideWidth = 1280, kWideHeight = 1024;
    if (const std::string problem = screen_picture::ContextProblem(kWideWidth, kWideHeight); !problem.empty())
        GTEST_SKIP() << problem;
    SavedGlobals saved(world.viewTransform.visibleAreaLeft, world.viewTransform.visibleAreaRight,
                       world.viewTransform.visibleAreaBottom, world.viewTransform.visibleAreaTop,
                       world.viewTransform.visibleAreaHalfWidth, world.viewTransform.visibleAreaHalfHeight,
                       world.viewTransform.shipTargetX, world.viewTransform.shipTargetY,
                       world.viewTransform.shipTargetDisplayX, world.viewTransform.shipTargetDisplayY,
                       BackgroundDisplay::backgroundDisplay);
    screen_picture::PrepareDisplay(saved, kWideWidth, kWideHeight);
    if (HasFatalFailure())
        return;
    // The screens start the program's one background (a test of its own may
    // have made and dropped another before).
    BackgroundDisplay::backgroundDisplay = &backgroundDisplay;
    ASSERT_TRUE(world.effects.flyingTexts->initialized != 0 || InitializeFlyingTextList(world));
    demo_world::SoundPlayerAtStart();
    loop.startFromSavedGame = loop.startFromCachedGame = 0;
    world.control.gameActive = 0;
    ASSERT_TRUE(BeginNewGame(world, static_cast<int32_t>(kSecondLevel)));
    platform::SetClockOverride(&PictureClock);
    screen_picture::UseDrawingBuffer(kWideWidth, kWideHeight);

    loop.currentMode = LevelSelectScreenMode;
    loop.requestedMode = BriefingScreenMode;
    screen_picture::RunFrames(loop, 30, &pictureClock, kWideWidth, kWideHeight);
    EXPECT_EQ(loop.currentMode, BriefingScreenMode);
    loop.requestedMode = HelpScreenMode;
    const std::vector<uint8_t> frame = screen_picture::RunFrames(loop, 60, &pictureClock, kWideWidth, kWideHeight);
    EXPECT_TRUE(GLCanvas::WritePNG("help-after-briefing.png", frame, kWideWidth, kWideHeight));
    EXPECT_EQ(loop.currentMode, HelpScreenMode);
    // The backdrop's dark blue (never black) down the rightmost column and
    // along the last rows of the right edge.
    int black = 0;
    for (int y = 0; y < kWideHeight; ++y)
        for (int x = kWideWidth - 128; x < kWideWidth; ++x)
        {
            const uint8_t* p = GLCanvas::Pixel(frame, x, y, kWideWidth);
            black += p[2] < 6 ? 1 : 0;
        }
    EXPECT_EQ(black, 0) << "pixels of the right 128 columns left black";

    EndBriefingPicture(loop);
}

} // namespace

// The tutorial prompts on the demo's first level, which carries the ships,
// weapons and warp-out prompts: the level start picks the prompts and shows
// the ships prompt; the first shot uses the weapons prompt up, shown or not;
// the family prompts point at the first object on screen (the snake bosses
// by their head, highlighted between their first two targets); the warp-out
// prompt comes only while the warp point opens; a barrier approach waits out
// a refused request but is forgotten while the gap runs; a prompt spaces the
// next one by its end and 2 s; the world freezes while one shows.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "Billboard.h"
#include "DemoWorld.h"
#include "Game.h"
#include "GameControl.h"
#include "GameGlobals.h"
#include "LevelScript.h"
#include "PlayerAircraftList.h"
#include "SavedGlobals.h"
#include "SharedWorld.h"
#include "ShellServices.h"
#include "BossList.h"
#include "GroundBossList.h"
#include "SnakeBossList.h"
#include "TutorialPrompts.h"
#include "VideoTimer.h"
#include "World.h"

namespace {

// Filled by a test and read by VisitTargets. They stand at file scope because the visit source is
// a plain function without a fixture to reach; SetUp empties them so that no test sees another's
// targets.
std::vector<TutorialTarget> goodies, teleporters;

// Offers the listed targets in order and stops as soon as the visitor returns true, so the order
// in the list decides which target a prompt takes. A type other than goodies or teleporters offers
// nothing.
void VisitTargets(const World&, TutorialPromptType type, TutorialTargetVisitor visitor, void* context)
{
    const std::vector<TutorialTarget>* targets =
        type == kTutorialGoodies ? &goodies : (type == kTutorialTeleporters ? &teleporters : nullptr);
    if (targets != nullptr)
        for (const TutorialTarget& target : *targets)
            if (visitor(context, target))
                return;
}

// The highlight point equals the centre, so a test can compare the billboard's highlight with the
// coordinates it passed in.
TutorialTarget Target(double x, double y, double radius)
{
    TutorialTarget target;
    target.x = target.highlightX = x;
    target.y = target.highlightY = y;
    target.radius = radius;
    return target;
}

// Controls with the secondary fire set and the rest at their defaults, which is enough to count as
// a shot.
WorldControls Firing()
{
    WorldControls controls;
    controls.fireSecondary = 1;
    return controls;
}

// The demo data is loaded once for the suite and the level is started afresh for each test. Tests
// write straight into the shared world, so SetUp hands the globals they change to `saved`.
class TutorialPromptsTest : public ::testing::Test
{
protected:
    static void SetUpTestSuite() { ASSERT_TRUE(demo_world::Load(true)) << "the build makes the data folder"; }
    static void TearDownTestSuite() { demo_world::Unload(); }
    void SetUp() override
    {
        // The level start already shows the ships prompt. A test therefore begins with the
        // billboard taken and the gap running, and calls ClearBoard before it expects another
        // prompt.
        ASSERT_TRUE(demo_world::StartLevel(4));
        goodies.clear();
        teleporters.clear();
        // Saved after the level start, so these are the values of the started level, and before
        // the test's own visitor is installed below, so that the world's visitor is the one kept.
        saved.Save(world.sources.tutorialTargets, world.step.gameLevelMode, world.script.warpPointX, world.script.warpPointY, world.tutorial.billboardTutorialNextShowTime);
        // UsePrompt overwrites entries of this table and their active flags, so both arrays are
        // saved element by element.
        for (BillboardTableEntry& entry : world.control.level.billboards.tutorials)
            saved.Save(entry);
        for (int32_t& active : world.tutorial.billboardTutorialActive)
            saved.Save(active);
        world.sources.tutorialTargets.visit = &VisitTargets;
        board = world.effects.billboard;
        ASSERT_NE(board, nullptr);
    }
    // Runs before the fixture's members are destroyed, so the billboard is dropped while the
    // test's table entries and sources are still in place.
    void TearDown() override { DropWorldBillboardEntry(world); }

    // The billboard free and the gap over.
    void ClearBoard()
    {
        // Both steps are needed: a showing billboard refuses a prompt, and so does a running gap
        // even when the board is free. The next show time is put 1 s behind the clock so that the
        // gap is clearly over.
        DropWorldBillboardEntry(world);
        world.tutorial.billboardTutorialNextShowTime = world.timer.clock - 1.0;
    }
    // Gives the level a prompt of `type` with the ships prompt's picture.
    void UsePrompt(TutorialPromptType type, int32_t* shown)
    {
        // The level start leaves a prompt the level lacks inactive and marked as shown. It needs a
        // picture, its active flag and a cleared shown mark before it can be asked for.
        world.control.level.billboards.tutorials[type] = world.control.level.billboards.tutorials[kTutorialShips];
        world.tutorial.billboardTutorialActive[type] = 1;
        *shown = 0;
    }
    // Another billboard, not a tutorial one, takes the billboard.
    void ShowOtherBillboard()
    {
        // Started on the billboard directly instead of through the prompts, which leaves its
        // tutorial flag at 0. A failed ASSERT here returns from this helper alone; the calling
        // test goes on.
        const BillboardTableEntry& picture = world.control.level.billboards.tutorials[kTutorialShips];
        board->StartBillboardEntry(picture.image, BillboardMoveType{}, picture.soundID, 3.0, 100.0, 0.0, nullptr);
        ASSERT_NE(board->state, Billboard::kIdle);
        ASSERT_EQ(board->tutorial, 0);
    }
    // The type by itself would not tell a prompt on show from an idle board or an ordinary
    // billboard, so the flag and the state are checked with it.
    bool Showing(TutorialPromptType type) const
    {
        return board->tutorial != 0 && board->state != Billboard::kIdle && board->tutorialType == type;
    }

    SavedGlobals saved;
    Billboard* board = nullptr;
};

TEST_F(TutorialPromptsTest, TheLevelStartPicksTheLevelsPromptsAndShowsTheShipsPrompt)
{
    // Indexed by prompt type: entries 0, 1 and 6 are the three prompts this level carries.
    const int32_t expected[10] = {1, 1, 0, 0, 0, 0, 1, 0, 0, 0};
    for (int i = 0; i < 10; ++i)
        EXPECT_EQ(world.tutorial.billboardTutorialActive[i], expected[i]) << "prompt " << i;
    EXPECT_TRUE(Showing(kTutorialShips));
    // The bound is strict because the prompt's own showing time comes on top of the 2 s.
    EXPECT_GT(world.tutorial.billboardTutorialNextShowTime, world.timer.clock + 2.0) << "its end plus the gap";
    EXPECT_EQ(world.tutorial.billboardTutorialShipsShown, 1);
    EXPECT_EQ(world.tutorial.billboardTutorialWeaponsShown, 0);
    EXPECT_EQ(world.tutorial.billboardTutorialWarpOutShown, 0);
    // Prompts the level lacks start out marked as shown, so the shown mark alone keeps them from
    // being asked for.
    for (int32_t unused : {world.tutorial.billboardTutorialGoodiesShown, world.tutorial.billboardTutorialSnakeBossesShown,
                           world.tutorial.billboardTutorialGroundBossesShown, world.tutorial.billboardTutorialBarriersShown,
                           world.tutorial.billboardTutorialTeleportersShown})
        EXPECT_EQ(unused, 1);

    // Other game types have no tutorial.
    SavedGlobals gameType(shellServices.gameType);
    shellServices.gameType = [] { return uint32_t{1}; };
    // The ships prompt from SetUp is still on the board. It goes first, so that the check below
    // can find only one started by the new set-up.
    DropWorldBillboardEntry(world);
    SetUpTutorialPrompts(world, world.control.level);
    for (int32_t active : world.tutorial.billboardTutorialActive)
        EXPECT_EQ(active, 0);
    EXPECT_FALSE(Showing(kTutorialShips));
    EXPECT_EQ(world.tutorial.billboardTutorialWeaponsShown, 1);
}

TEST_F(TutorialPromptsTest, TheShipsPromptFreezesTheWorldUntilACommandDismissesIt)
{
    PlayerAircraft* aircraft = world.playerAircraftList.controlledAircraft;
    ASSERT_NE(aircraft, nullptr);
    SavedGlobals controls(world.sources.controls);
    // Static so that the lambda can read it without a capture. It is set again on the next line
    // because a static keeps its value when the test is repeated.
    static bool turning = false;
    turning = false;
    world.sources.controls = [](WorldControls* keyboard, WorldControls*) { keyboard->turn = turning ? 1.0 : 0.0; };
    int steps = 0;
    // The step limit turns a prompt that does not arrive into a failed assertion instead of an
    // endless loop.
    while (world.step.freezeAction == 0 && steps++ < 1000)
        UpdateGameObjects(world);
    ASSERT_EQ(world.step.freezeAction, 1) << "the entry slid in after its delay";
    const double x = aircraft->x, y = aircraft->y;
    for (int i = 0; i < 100; ++i)
        UpdateGameObjects(world);
    EXPECT_EQ(aircraft->x, x);
    EXPECT_EQ(aircraft->y, y);
    // From here the controls source reports a full turn, which is the command that ends the
    // freeze.
    turning = true;
    steps = 0;
    while (world.step.freezeAction != 0 && steps++ < 1000)
        UpdateGameObjects(world);
    EXPECT_EQ(world.step.freezeAction, 0) << "a command dismissed it";
}

TEST_F(TutorialPromptsTest, TheFirstShotUsesTheWeaponsPromptUpOnceTheShipsPromptsGapIsOver)
{
    const WorldControls none, fire = Firing();
    // Within the ships prompt's gap nothing happens.
    RunWeaponsPrompt(world, fire, none, 10, 20);
    EXPECT_EQ(world.tutorial.billboardTutorialWeaponsShown, 0);

    ClearBoard();
    RunWeaponsPrompt(world, none, none, 10, 20);
    EXPECT_EQ(world.tutorial.billboardTutorialWeaponsShown, 0) << "no shot, no prompt";
    // The shot comes in the second set of controls here and in the first set elsewhere: either one
    // counts.
    RunWeaponsPrompt(world, none, fire, 10, 20);
    EXPECT_EQ(world.tutorial.billboardTutorialWeaponsShown, 1);
    EXPECT_TRUE(Showing(kTutorialWeapons));
    EXPECT_EQ(board->highlightTargetX, 10);
    EXPECT_EQ(board->highlightTargetY, 20);

    // A shot while another billboard shows uses the prompt up without showing it.
    SetUpTutorialPrompts(world, world.control.level);
    // The set-up above clears the weapons prompt's mark but also shows the ships prompt again, so
    // the board and the gap are cleared before the other billboard starts.
    ClearBoard();
    ShowOtherBillboard();
    RunWeaponsPrompt(world, fire, none, 10, 20);
    EXPECT_EQ(world.tutorial.billboardTutorialWeaponsShown, 1);
    // Frees the board, so that the other billboard is no longer what holds the prompt back.
    DropWorldBillboardEntry(world);
    RunWeaponsPrompt(world, fire, none, 10, 20);
    EXPECT_FALSE(Showing(kTutorialWeapons)) << "not asked again";
}

TEST_F(TutorialPromptsTest, AFamilyPromptPointsAtTheFirstObjectOnScreenAndSpacesTheNext)
{
    UsePrompt(kTutorialGoodies, &world.tutorial.billboardTutorialGoodiesShown);
    UsePrompt(kTutorialTeleporters, &world.tutorial.billboardTutorialTeleportersShown);
    world.tutorial.billboardTutorialWeaponsShown = 0;
    ClearBoard();
    // The ship's display point is the world's view point: an object there is on screen.
    const double cx = world.viewTransform.shipTargetX, cy = world.viewTransform.shipTargetY;
    // Distance from the view point to the right edge of the display, with one world unit per
    // display unit.
    const double edge = static_cast<double>(displayAreaWidth) - world.viewTransform.shipTargetDisplayX;
    // The first goody lies 10 inside the edge with a radius of 16, so it reaches 6 past it and is
    // passed over. The second is accepted, which ends the visit before the third, although that
    // one is on screen too.
    goodies = {Target(cx + edge - 10, cy, 16), Target(cx + 100, cy + 50, 16), Target(cx - 100, cy, 16)};
    // Well on screen, so what holds this prompt back below is the goody prompt and then the gap,
    // not its position.
    teleporters = {Target(cx, cy - 80, 32)};

    RunTutorialPrompts(world);
    EXPECT_FALSE(Showing(kTutorialGoodies)) << "no prompt before the weapons prompt";
    world.tutorial.billboardTutorialWeaponsShown = 1;
    RunTutorialPrompts(world);
    ASSERT_TRUE(Showing(kTutorialGoodies));
    EXPECT_EQ(board->highlightTargetX, cx + 100) << "the first goody that is wholly on screen";
    EXPECT_EQ(world.tutorial.billboardTutorialGoodiesShown, 1);
    EXPECT_EQ(world.tutorial.billboardTutorialTeleportersShown, 0) << "refused while the goody prompt shows";
    const double gapEnd = world.tutorial.billboardTutorialNextShowTime;
    EXPECT_GT(gapEnd, world.timer.clock + 2.0);

    // Dropping the billboard leaves the next show time as it was, so the gap outlasts the prompt
    // that set it.
    DropWorldBillboardEntry(world);
    RunTutorialPrompts(world);
    EXPECT_EQ(world.tutorial.billboardTutorialTeleportersShown, 0) << "the gap runs";
    // The clock is moved just past the gap's end instead of stepping the world, which would move
    // other things as well.
    world.timer.clock = gapEnd + 0.01;
    RunTutorialPrompts(world);
    EXPECT_TRUE(Showing(kTutorialTeleporters));
    EXPECT_EQ(board->highlightTargetY, cy - 80);

    // On-screen is strict: touching an edge is off screen.
    EXPECT_FALSE(TutorialTargetOnScreen(world.viewTransform, cx + edge - 16, cy, 16));
    // The right side now lies at edge - 16.5 + 16, half a unit inside; in the line above it falls
    // exactly on the edge.
    EXPECT_TRUE(TutorialTargetOnScreen(world.viewTransform, cx + edge - 16.5, cy, 16));
}

TEST_F(TutorialPromptsTest, TheWarpOutPromptComesOnlyWhileTheWarpPointOpens)
{
    // The other prompts wait until the weapons prompt is used up, so it is marked as shown by
    // hand.
    world.tutorial.billboardTutorialWeaponsShown = 1;
    world.script.warpPointX = 1234;
    world.script.warpPointY = 567;
    // The open state comes last, so the highlight and the mark checked after the loop are those of
    // the prompt it showed.
    for (int32_t mode : {LevelWarpPointPlace, LevelWarpPointReady, LevelWarpPointOpen})
    {
        ClearBoard();
        world.step.gameLevelMode = mode;
        RunTutorialPrompts(world);
        EXPECT_EQ(Showing(kTutorialWarpOut), mode == LevelWarpPointOpen) << "state " << mode;
    }
    EXPECT_EQ(board->highlightTargetX, 1234);
    EXPECT_EQ(world.tutorial.billboardTutorialWarpOutShown, 1);
}

TEST_F(TutorialPromptsTest, ABarrierApproachWaitsOutARefusalButIsForgottenWhileTheGapRuns)
{
    UsePrompt(kTutorialBarriers, &world.tutorial.billboardTutorialBarriersShown);
    world.tutorial.billboardTutorialWeaponsShown = 1;
    // Written here directly, as an approach would leave them; the prompt takes its highlight from
    // this point.
    world.tutorial.billboardTutorialBarriersDisplayX = 50;
    world.tutorial.billboardTutorialBarriersDisplayY = 60;

    // Within the gap the approach is dropped.
    world.tutorial.billboardTutorialNextShowTime = world.timer.clock + 5.0;
    // The request flag is cleared when the gap runs or the prompt shows, and stays set when the
    // billboard refuses.
    world.tutorial.billboardTutorialBarriersShowNow = 1;
    RunTutorialPrompts(world);
    EXPECT_EQ(world.tutorial.billboardTutorialBarriersShowNow, 0);

    // Refused by a billboard that shows: kept for the next step.
    ClearBoard();
    ShowOtherBillboard();
    world.tutorial.billboardTutorialBarriersShowNow = 1;
    RunTutorialPrompts(world);
    EXPECT_EQ(world.tutorial.billboardTutorialBarriersShowNow, 1);
    EXPECT_EQ(world.tutorial.billboardTutorialBarriersShown, 0);

    // The flag is not set again here, so the prompt that follows can come only from the request
    // kept above.
    DropWorldBillboardEntry(world);
    RunTutorialPrompts(world);
    EXPECT_TRUE(Showing(kTutorialBarriers));
    EXPECT_EQ(board->highlightTargetX, 50);
    EXPECT_EQ(world.tutorial.billboardTutorialBarriersShowNow, 0);
    EXPECT_EQ(world.tutorial.billboardTutorialBarriersShown, 1);
}

// The level's snake boss prompt points at the first snake boss that has
// arrived with its head on screen; the highlight lies midway between the
// first two points the boss offers homing weapons, or on the one left.
TEST_F(TutorialPromptsTest, TheSnakeBossPromptPointsAtAnArrivedSerpentWhoseHeadIsOnScreen)
{
    // The world's own sources replace the test's lists, so the prompt looks at the real boss
    // started below.
    world.sources.tutorialTargets = worldTutorialTargetSources;
    world.tutorial.billboardTutorialWeaponsShown = 1;
    const double cx = world.viewTransform.shipTargetX, cy = world.viewTransform.shipTargetY;
    SnakeBoss* boss = nullptr;
    ASSERT_TRUE(world.snakeBossList.StartSnakeBoss(0, cx, cy + 100, 0.0, &boss));
    ASSERT_NE(boss, nullptr);
    // Without speed the boss stays put through its update, which keeps its head near the place the
    // cases rely on.
    boss->motion.speed = 0;
    boss->Update(); // its first update lifts the shield its tentacles would hold
    ASSERT_TRUE(boss->IsTargetActive(0) && boss->IsTargetActive(1));
    // Taken once, before the cases: the boss is not updated again, so its targets keep these
    // positions.
    const double midX = 0.5 * (boss->GetTargetX(0) + boss->GetTargetX(1));
    const double midY = 0.5 * (boss->GetTargetY(0) + boss->GetTargetY(1));
    // The last case sets the head's hit points to 0, which takes target 0 away and leaves the
    // highlight on target 1.
    const float headHitPoints = boss->damage.headHitPoints;
    const ViewTransform view = world.viewTransform;
    struct Case
    {
        const char* name;
        bool arrived, onScreen, headLive;
        bool shown;
        double x, y;
    } cases[] = {
        {"still arriving", false, true, true, false, 0, 0},
        {"its head off screen", true, false, true, false, 0, 0},
        {"arrived on screen", true, true, true, true, midX, midY},
        {"its head shot off", true, true, false, true, boss->GetTargetX(1), boss->GetTargetY(1)},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        // Clears the shown mark and frees the board, since a case that showed the prompt would
        // otherwise block the next one.
        UsePrompt(kTutorialSnakeBosses, &world.tutorial.billboardTutorialSnakeBossesShown);
        ClearBoard();
        boss->arrived = c.arrived ? 1 : 0;
        boss->damage.headHitPoints = c.headLive ? headHitPoints : 0.0f;
        world.viewTransform = view;
        // The boss was started 100 above the view point in y. Lowering the view point by 164 plus
        // the display height puts it 264 plus that height away: 1032 units for a height of 768.
        if (!c.onScreen)
            world.viewTransform.shipTargetY -= 100 + 64 + static_cast<double>(displayAreaHeight);
        RunTutorialPrompts(world);
        world.viewTransform = view;
        EXPECT_EQ(Showing(kTutorialSnakeBosses), c.shown);
        EXPECT_EQ(world.tutorial.billboardTutorialSnakeBossesShown, c.shown ? 1 : 0);
        if (c.shown)
        {
            EXPECT_DOUBLE_EQ(board->highlightTargetX, c.x);
            EXPECT_DOUBLE_EQ(board->highlightTargetY, c.y);
        }
    }
    boss->damage.headHitPoints = headHitPoints;
}

// The air, ground and snake boss prompts point at the first boss that has
// arrived and is on screen, whatever it is doing: alive, hit or dying.
TEST_F(TutorialPromptsTest, TheBossPromptsAskOnlyThatTheBossHasArrivedAndIsOnScreen)
{
    world.sources.tutorialTargets = worldTutorialTargetSources;
    world.tutorial.billboardTutorialWeaponsShown = 1;
    const double cx = world.viewTransform.shipTargetX, cy = world.viewTransform.shipTargetY;
    Boss* air = nullptr;
    GroundBoss* ground = nullptr;
    SnakeBoss* snake = nullptr;
    // The three bosses stand 150 apart and are on screen together, so the arrived flags alone
    // decide which one can be pointed at.
    ASSERT_TRUE(world.bossList.StartBoss(0, cx - 150, cy + 100, 0.0, nullptr, &air));
    ASSERT_TRUE(world.groundBossList.StartGroundBoss(0, cx, cy + 100, 0.0, 0.0, 0.0, &ground));
    ASSERT_TRUE(world.snakeBossList.StartSnakeBoss(0, cx + 150, cy + 100, 0.0, &snake));
    ASSERT_TRUE(air != nullptr && ground != nullptr && snake != nullptr);
    snake->motion.speed = 0;
    snake->Update(); // places its head
    // Sets the three flags together, so that a boss left arrived by an earlier round cannot draw a
    // prompt.
    const auto arrive = [&](bool a, bool g, bool s) {
        air->arrived = a ? 1 : 0;
        ground->arrived = g ? 1 : 0;
        snake->arrived = s ? 1 : 0;
    };
    // One row for each boss family. The setter is a std::function because the three lambdas have
    // different types and capture `arrive`.
    struct Kind
    {
        const char* name;
        TutorialPromptType type;
        int32_t* shown;
        std::function<void(bool, uint32_t)> set; // arrived, state
    } kinds[] = {
        {"air boss", kTutorialAirBosses, &world.tutorial.billboardTutorialAirBossesShown,
         [&](bool arrived, uint32_t state) { arrive(arrived, false, false), air->state = state; }},
        {"ground boss", kTutorialGroundBosses, &world.tutorial.billboardTutorialGroundBossesShown,
         [&](bool arrived, uint32_t state) { arrive(false, arrived, false), ground->state = state; }},
        {"snake boss", kTutorialSnakeBosses, &world.tutorial.billboardTutorialSnakeBossesShown,
         [&](bool arrived, uint32_t state) { arrive(false, false, arrived), snake->state = state; }},
    };
    const struct
    {
        bool arrived;
        uint32_t state; // 1 alive, 2 hit, 3 dying, alike for the three kinds
        // The one refusal is the boss that is alive but still arriving; once it has arrived, its
        // state makes no difference.
        bool shown;
    } cases[] = {{false, 1, false}, {true, 1, true}, {true, 2, true}, {true, 3, true}};
    for (const Kind& kind : kinds)
        for (const auto& c : cases)
        {
            SCOPED_TRACE(std::string(kind.name) + " in state " + std::to_string(c.state) +
                         (c.arrived ? ", arrived" : ", arriving"));
            // UsePrompt leaves its family active, so all three are switched off before the one
            // under test is switched on.
            for (TutorialPromptType type : {kTutorialAirBosses, kTutorialGroundBosses, kTutorialSnakeBosses})
                world.tutorial.billboardTutorialActive[type] = 0;
            UsePrompt(kind.type, kind.shown);
            ClearBoard();
            // No update runs between this and the prompts, so the state set by hand is the one
            // they see.
            kind.set(c.arrived, c.state);
            RunTutorialPrompts(world);
            EXPECT_EQ(Showing(kind.type), c.shown);
            EXPECT_EQ(*kind.shown, c.shown ? 1 : 0);
        }
}

} // namespace

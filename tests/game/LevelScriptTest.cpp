// The level state machine: the arrival under the at-once limit, the
// completion rules and the waves they wait for, summoned aircraft taking back
// a completion, the boss phases and their branches, the components check,
// the final wave and the warp-out up to the level end; the time bonus; the
// reinforcement waves.
#include "LevelScriptFixture.h"
#include "SharedWorld.h"

#include "Collisions.h"
#include "GameLevel.h"
#include "PlayerAircraftList.h"
#include "TypeLayer.h"
#include "WarpNexus.h"
#include "World.h"
#include "WorldView.h"

namespace {

using namespace level_test;

// Most tests here write a state straight into gameLevelMode, step the script and check the state
// that follows. Living enemies are just counters in `fake`: a start raises them, and a test lowers
// or sets one by hand to stand for enemies destroyed or released.
class LevelScriptTest : public LevelScriptFixture
{
};

// The limit of 5 cuts across the groups in their order: all four aircraft of group 7 start, then
// one of the three in group 8. The five helicopters start in full although their own limit is 2.
TEST_F(LevelScriptTest, ArrivalWaitsThreeSecondsThenStartsUnderTheAtOnceLimit)
{
    GameLevel& level = world.control.level;
    AddGroup(level.enemyAircraft, 7, 4);
    AddGroup(level.enemyAircraft, 8, 3);
    AddGroup(level.enemyHelicopters, 9, 5);
    level.maximumEnemyAircraftAtOnce = 5;
    level.maximumEnemyHelicoptersAtOnce = 2; // the arrival's helicopters are not held to it

    // StepWhile's result is read as the seconds spent in the state. The tolerance leaves room for
    // the step that passes the limit.
    EXPECT_NEAR(StepWhile(LevelArrivalWait), 3.0, 0.015);
    EXPECT_EQ(world.step.gameLevelMode, LevelArrivalAnnounce);
    Step();
    EXPECT_EQ(world.step.gameLevelMode, LevelArrivalSpawn);
    Step();
    EXPECT_EQ(world.step.gameLevelMode, LevelObjectives);
    EXPECT_EQ(fake.aircraftStarted, (std::vector<uint32_t>{7, 7, 7, 7, 8}));
    EXPECT_EQ(fake.helicoptersStarted.size(), 5u);
    // Aircraft were started, so the destroyed announcement is still to come. The next test covers
    // the opposite case.
    EXPECT_EQ(world.script.billboardAircraftDestroyedShown, 0);
}

// With no groups in the level nothing is alive after the spawn step, so the announcement that the
// aircraft are destroyed is marked as already shown.
TEST_F(LevelScriptTest, AnArrivalWithNothingAliveMarksTheDestroyedBillboardShown)
{
    world.step.gameLevelMode = LevelArrivalSpawn;
    Step();
    EXPECT_EQ(world.script.billboardAircraftDestroyedShown, 1);
    EXPECT_EQ(world.step.gameLevelMode, LevelObjectives);
}

// Goes through ReloadLevelProperties rather than setting the level's fields, because the split
// between aircraft that start and aircraft held back is checked on the loaded result.
TEST_F(LevelScriptTest, ALevelMaximumOfZeroHoldsNothingBackAndLimitsNothing)
{
    GameLevelPropertiesResource record;
    std::memset(&record, 0, sizeof record);
    // Each slot is first given kNone as its index and ID, so that slot 0, filled next, is the one
    // group in the record.
    for (uint32_t slot = 0; slot < GameLevel::kAircraftSlots; ++slot)
        record.enemyAircraftIndex[slot] = record.enemyAircraftID[slot] = GameLevel::kNone;
    record.enemyAircraftIndex[0] = 2;
    record.enemyAircraftID[0] = 3002;
    // Equal minimum and maximum leave no random choice in the group's size, so exactly 6 aircraft
    // can be expected.
    record.enemyAircraftMinimum[0] = record.enemyAircraftMaximum[0] = 6;
    // Zero means no limit here. Read as a real limit it would hold back all six aircraft; instead
    // none are held back and the arrival starts six.
    record.maximumEnemyAircraft = 0;
    ASSERT_TRUE(world.control.level.ReloadLevelProperties(&record));
    EXPECT_EQ(world.control.level.heldBackAircraft.active, 0);
    world.step.gameLevelMode = LevelArrivalSpawn;
    Step();
    EXPECT_EQ(fake.aircraftStarted.size(), 6u);
}

// A step that starts a held-back enemy skips the completion test. Once there is no room the test
// runs again, and the level completes here with one of the two held-back aircraft still waiting.
TEST_F(LevelScriptTest, HeldBackEnemiesTopUpOneAtATimeAndHoldOffTheCompletionTest)
{
    GameLevel& level = world.control.level;
    level.completionRule = 2; // components: 0 of 0 needed, complete at once otherwise
    level.maximumEnemyAircraftAtOnce = 2;
    level.heldBackAircraft.active = 1;
    level.heldBackAircraft.numberGroups = 1;
    level.heldBackAircraft.resourceIndex[0] = 11;
    level.heldBackAircraft.count[0] = 2;
    world.step.gameLevelMode = LevelObjectives;
    // One alive under a limit of 2 leaves room for exactly one more.
    fake.aircraft = 1;

    Step();
    EXPECT_EQ(fake.aircraftStarted, (std::vector<uint32_t>{11}));
    EXPECT_EQ(world.step.gameLevelMode, LevelObjectives) << "no completion test in a top-up step";
    Step(); // two alive: no room
    EXPECT_EQ(world.step.gameLevelMode, LevelGroundBossPause);
}

// Rule 1 asks for destruction, 2 for components, 3 for either and 4 for both. The values 0 and 5
// complete nothing even when both conditions hold. Required waves come on top: under rule 4 with
// both conditions met, 1 of 2 waves still blocks completion and 2 of 2 allows it.
TEST_F(LevelScriptTest, CompletionRulesWithRequiredWaves)
{
    struct Case
    {
        uint32_t rule;
        bool destroyed, components;
        uint32_t wavesDone, wavesRequired;
        bool complete;
    };
    const Case cases[] = {
        {1, true, false, 0, 0, true},   {1, false, true, 0, 0, false}, {2, false, true, 0, 0, true},
        {2, true, false, 0, 0, false},  {3, true, false, 0, 0, true},  {3, false, true, 0, 0, true},
        {3, false, false, 0, 0, false}, {4, true, false, 0, 0, false}, {4, false, true, 0, 0, false},
        {4, true, true, 0, 0, true},    {4, true, true, 1, 2, false},  {4, true, true, 2, 2, true},
        {0, true, true, 0, 0, false},   {5, true, true, 0, 0, false},
    };
    for (const Case& c : cases)
    {
        GameLevel& level = world.control.level;
        // The cases share one level, so it is reset before each of them and the fields below are
        // filled in again.
        level = GameLevel{};
        level.completionRule = c.rule;
        level.destructionRule = 2;
        // Marks the base count as taken, so the threshold of 3 below is used as it stands and is
        // not worked out from this case's live count.
        level.destructionCountTaken = 1;
        level.destructionThreshold = 3;
        level.componentsRequired = 2;
        level.wavesRequired = c.wavesRequired;
        world.step.numberExecutedReinforcementWaves = c.wavesDone;
        // Two components are required, so 2 meets the condition and 1 falls just short.
        world.control.componentsCollected = c.components ? 2 : 1;
        // Both sides of the threshold: 3 alive counts as destroyed, 4 does not.
        fake.aircraft = c.destroyed ? 3 : 4;
        world.step.gameLevelMode = LevelObjectives;
        Step();
        EXPECT_EQ(world.step.gameLevelMode, c.complete ? LevelGroundBossPause : LevelObjectives)
            << "rule " << c.rule << " destroyed " << c.destroyed << " components " << c.components << " waves "
            << c.wavesDone << "/" << c.wavesRequired;
    }
}

// The first call that finds something alive fixes the threshold, and later calls compare with it.
// The counts 8 and 2 give a base of 10 and a threshold of 4; then 3 + 2 = 5 is still too many and
// 3 + 1 = 4 is enough.
TEST_F(LevelScriptTest, MinimumDestructionTakesTheFirstLiveCountAsItsBase)
{
    GameLevel& level = world.control.level;
    level.minimumDestructionFraction = 0.6;
    level.destructionRule = 2;
    // Under destruction rule 2 the third count is left out, so 9 there still reads as nothing
    // alive. Taking a base of zero at this point would give a threshold of zero for the rest of
    // the level.
    EXPECT_FALSE(level.GetMinimumDestructionCompleted(0, 0, 9)) << "nothing counted alive: not taken";
    EXPECT_EQ(level.destructionCountTaken, 0);
    EXPECT_FALSE(level.GetMinimumDestructionCompleted(8, 2, 9));
    EXPECT_EQ(level.destructionThreshold, 4u); // (1 - 0.6) x 10
    EXPECT_FALSE(level.GetMinimumDestructionCompleted(3, 2, 0));
    EXPECT_TRUE(level.GetMinimumDestructionCompleted(3, 1, 0));
}

// Completion rule 2 with no components required succeeds at once, so the summoned aircraft are the
// one thing that can keep the level in LevelObjectives. secondaryAircraftDeployed records that
// they came, and the second success goes through.
TEST_F(LevelScriptTest, SummonedAircraftTakeBackACompletionAndComeOnce)
{
    GameLevel& level = world.control.level;
    level.completionRule = 2;
    AddGroup(level.secondaryAircraft, 21, 2);
    level.summonThreshold = 1;
    world.step.secondaryAircraftNeeded = 1;
    world.step.gameLevelMode = LevelObjectives;

    Step(); // complete, but none alive: the summoned aircraft come first
    EXPECT_EQ(world.step.gameLevelMode, LevelObjectives);
    EXPECT_EQ(fake.aircraftStarted, (std::vector<uint32_t>{21, 21}));
    EXPECT_EQ(world.step.secondaryAircraftDeployed, 1);
    EXPECT_EQ(world.effects.billboard->eventType, kBillboardSummonedAircraft);

    fake.aircraft = 0; // shot down: the test succeeds again and they do not come again
    Step();
    EXPECT_EQ(world.step.gameLevelMode, LevelGroundBossPause);
    EXPECT_EQ(fake.aircraftStarted.size(), 2u);
}

// The permission needs either a level without initial groups or something alive. The living enemy
// need not belong to the listed group: the level lists an aircraft, and one helicopter is enough.
TEST_F(LevelScriptTest, ReinforcementsAreAllowedOnceSomethingIsAliveOrTheLevelHasNoGroups)
{
    GameLevel& level = world.control.level;
    // Not one of the rules that can complete, so the script stays in LevelObjectives through the
    // three steps.
    level.completionRule = 9;
    world.step.gameLevelMode = LevelObjectives;
    Step();
    EXPECT_EQ(world.step.reinforcementsAllowed, 1) << "no initial groups";
    // Cleared by hand, so that the next steps show whether the script grants the permission again.
    world.step.reinforcementsAllowed = 0;
    AddGroup(level.enemyAircraft, 1, 1);
    Step();
    EXPECT_EQ(world.step.reinforcementsAllowed, 0);
    fake.helicopters = 1;
    Step();
    EXPECT_EQ(world.step.reinforcementsAllowed, 1);
}

// A phase without bosses takes a single step and has no timed wait. The stage goes to 2 on leaving
// the first pause and is left alone by the later phases.
TEST_F(LevelScriptTest, ALevelWithoutBossesRunsThePhasesOnConsecutiveStepsRaisingTheStageOnce)
{
    world.step.gameLevelMode = LevelGroundBossPause;
    Step();
    EXPECT_EQ(world.step.gameLevelMode, LevelGroundBossWait);
    EXPECT_EQ(stage, 2);
    stage = 7; // a second raise would overwrite this
    const int32_t expected[] = {LevelRogueWait,       LevelSnakeBossWait, LevelAirBossWait, LevelSecondGroundBossWait,
                                LevelComponentsCheck, LevelComponentsEnd, LevelFinalWave};
    for (int32_t state : expected)
    {
        Step();
        EXPECT_EQ(world.step.gameLevelMode, state);
    }
    EXPECT_EQ(stage, 7);
    EXPECT_EQ(fake.groundBossesStarted + fake.roguesStarted + fake.snakeBossesStarted + fake.airBossesStarted, 0u);
}

// The level also lists rogues, snake bosses and air bosses, so the script has every chance to
// start them. Air bosses alive after the ground-boss aftermath take it directly to
// LevelAirBossFight instead, past those starts.
TEST_F(LevelScriptTest, GroundBossesThatReleaseAirBossesLeadStraightToTheAirBossFight)
{
    GameLevel& level = world.control.level;
    AddBoss(level.groundBosses, 1);
    AddBoss(level.groundBosses, 2);
    AddBoss(level.rogues, 3);
    AddBoss(level.snakeBosses, 4);
    AddBoss(level.airBosses, 5);
    world.step.gameLevelMode = LevelGroundBossPause;
    Step();
    // The first step leaves the pause. This one shows that the wait holds when there are ground
    // bosses, unlike in the level without bosses.
    Step();
    EXPECT_EQ(world.step.gameLevelMode, LevelGroundBossWait);
    EXPECT_NEAR(StepWhile(LevelGroundBossWait), 3.0, 0.015);
    EXPECT_EQ(world.step.gameLevelMode, LevelGroundBossStart);
    Step();
    EXPECT_EQ(world.step.gameLevelMode, LevelGroundBossFight);
    EXPECT_EQ(fake.groundBossesStarted, 2u);
    EXPECT_EQ(world.effects.indicator->highlight, 1);
    // The fight has no time limit: it goes on while ground bosses are alive.
    StepFor(1.0);
    EXPECT_EQ(world.step.gameLevelMode, LevelGroundBossFight);

    fake.groundBosses = 0; // destroyed, and their wreck released two air bosses
    fake.airBosses = 2;
    Step();
    EXPECT_EQ(world.step.gameLevelMode, LevelGroundBossAftermath);
    EXPECT_EQ(world.effects.billboard->eventType, kBillboardGroundBossesDestroyed);
    EXPECT_NEAR(StepWhile(LevelGroundBossAftermath), 3.0, 0.015);
    EXPECT_EQ(world.step.gameLevelMode, LevelAirBossFight);
    EXPECT_EQ(world.effects.billboard->eventType, kBillboardAirBossesAppear);
    fake.airBosses = 0;
    Step();
    EXPECT_EQ(world.step.gameLevelMode, LevelAirBossCheck);
    // The check lasts a second after the last air boss is gone before the script moves on. The
    // next test uses that second to bring new ones.
    EXPECT_NEAR(StepWhile(LevelAirBossCheck), 1.0, 0.015);
    EXPECT_EQ(world.step.gameLevelMode, LevelSecondGroundBossPause);
    // No second ground bosses are listed, so the pause and the wait take one step each.
    Step();
    Step();
    EXPECT_EQ(world.step.gameLevelMode, LevelComponentsCheck);
    EXPECT_EQ(fake.roguesStarted + fake.snakeBossesStarted + fake.airBossesStarted, 0u)
        << "the rogue, snake-boss and air-boss starts are not run";
}

// Two ways back into a fight: air bosses that appear during LevelAirBossCheck, and air bosses that
// outlive the second ground bosses.
TEST_F(LevelScriptTest, SplitAirBossesAndLateAirBossesKeepTheFightsGoing)
{
    GameLevel& level = world.control.level;
    AddBoss(level.airBosses, 5);
    AddBoss(level.secondGroundBosses, 6);
    world.step.gameLevelMode = LevelAirBossStart;
    Step();
    EXPECT_EQ(world.step.gameLevelMode, LevelAirBossFight);
    EXPECT_EQ(fake.airBossesStarted, 1u);
    EXPECT_EQ(world.effects.indicator->highlight, 4);
    fake.airBosses = 0;
    // Moves the script into LevelAirBossCheck with no air boss alive. The two set next must be
    // noticed during that wait.
    Step();
    fake.airBosses = 2; // the boss split as it died
    StepWhile(LevelAirBossCheck);
    EXPECT_EQ(world.step.gameLevelMode, LevelAirBossFight);
    EXPECT_EQ(world.effects.billboard->eventType, kBillboardAirBossesAppear);

    // Air bosses still alive after the second ground bosses died: 27 and 28 alternate.
    world.step.gameLevelMode = LevelSecondGroundBossStart;
    Step();
    EXPECT_EQ(world.step.gameLevelMode, LevelSecondGroundBossFight);
    // The two air bosses from above stay alive. The fight still ends on the ground bosses alone,
    // and the aftermath is what sends the script back.
    fake.groundBosses = 0;
    // Two rounds show that the return is repeated, announcement included, and does not happen just
    // once.
    for (int round = 0; round < 2; ++round)
    {
        Step();
        EXPECT_EQ(world.step.gameLevelMode, LevelSecondGroundBossAftermath);
        EXPECT_EQ(world.effects.billboard->eventType, kBillboardGroundBossesDestroyed);
        StepWhile(LevelSecondGroundBossAftermath);
        EXPECT_EQ(world.step.gameLevelMode, LevelSecondGroundBossFight);
    }
    // With the air bosses gone too, the same aftermath leads on to the components.
    fake.airBosses = 0;
    Step();
    StepWhile(LevelSecondGroundBossAftermath);
    EXPECT_EQ(world.step.gameLevelMode, LevelComponentsPause);
}

// Goes through a named rogue, one without a name, a refused start and a level with its own
// announcement switched on. The script must enter the fight in each case, and leave it on the next
// step where no rogue was started.
TEST_F(LevelScriptTest, TheRogueAnnouncementEndsWithTheLastRoguesName)
{
    struct Case
    {
        const char* name;
        bool refuse;
        int32_t custom;
    };
    const Case cases[] = {{"Vesk", false, 0}, {nullptr, false, 0}, {"Vesk", true, 0}, {"Vesk", false, 1}};
    for (const Case& c : cases)
    {
        GameLevel& level = world.control.level;
        level = GameLevel{};
        AddBoss(level.rogues, 3);
        level.rogueAnnouncement.on = c.custom;
        std::strcpy(level.rogueAnnouncement.text, "Hunt them");
        fake.rogueName = c.name;
        fake.refuseRogues = c.refuse;
        // The count would otherwise carry over from the case before, and the refused start would
        // seem to have a rogue alive.
        fake.rogues = 0;
        world.step.gameLevelMode = LevelRogueStart;
        Step();
        EXPECT_EQ(world.step.gameLevelMode, LevelRogueFight);
        // The indicator is set even when the start was refused, since the script passes through
        // the fight state in that case too.
        EXPECT_EQ(world.effects.indicator->highlight, 3);
        Step(); // a rogue never started or already gone: the fight ends at once
        EXPECT_EQ(world.step.gameLevelMode, c.refuse ? LevelRogueEnd : LevelRogueFight);
    }
}

// LevelComponentsCheck has no time limit and holds the level until the third component is
// collected. The steps after it follow the billboard and then the final wave.
TEST_F(LevelScriptTest, ComponentsMissingAreShownOnceAndCompleteOnesLetTheWarpBegin)
{
    GameLevel& level = world.control.level;
    // This check goes by numberComponents, the level's full count. The completion rules tested
    // above go by componentsRequired.
    level.numberComponents = 3;
    AddGroup(level.finalWave, 30, 2);
    level.hasFinalWave = 1;
    world.control.componentsCollected = 2;
    world.step.gameLevelMode = LevelComponentsCheck;
    Step();
    EXPECT_EQ(world.effects.billboard->eventType, kBillboardComponentsMissing);
    Step();
    EXPECT_EQ(world.effects.billboard->eventType, -1) << "requested once per level";
    EXPECT_EQ(world.step.gameLevelMode, LevelComponentsCheck);
    world.control.componentsCollected = 3;
    Step();
    EXPECT_EQ(world.effects.billboard->eventType, kBillboardComponentsComplete);
    EXPECT_EQ(world.step.gameLevelMode, LevelComponentsEnd);
    // LevelComponentsEnd waits for the billboard to be idle, so the script does not run on while
    // an entry is still showing.
    world.effects.billboard->state = Billboard::kHolding; // another entry showing
    Step();
    EXPECT_EQ(world.step.gameLevelMode, LevelComponentsEnd);
    world.effects.billboard->state = Billboard::kIdle;
    Step();
    EXPECT_EQ(world.step.gameLevelMode, LevelFinalWave);
    // The final wave's two aircraft are started and the warp is prepared 2 s later, without
    // waiting for them to be destroyed.
    EXPECT_NEAR(StepWhile(LevelFinalWave), 2.0, 0.015);
    EXPECT_EQ(world.step.gameLevelMode, LevelWarpPrepare);
    EXPECT_EQ(stage, 3);
    EXPECT_EQ(fake.aircraftStarted, (std::vector<uint32_t>{30, 30}));
}

// The bonus is the time left times the factor, cut down to a multiple of 10: (100 - 37.5) x 3 =
// 187.5 gives 180. Double time is applied before the cut, so 375 gives 370 and not 360. Maximum
// time pays the whole limit, 100 x 3 = 300.
TEST_F(LevelScriptTest, TimeBonusCases)
{
    struct Case
    {
        bool on;
        double limit, factor, clock;
        int32_t cheat;
        uint32_t bonus;
    };
    const Case cases[] = {
        {false, 100, 3, 37.5, 0, 0},  // no time bonus in the level
        {true, 100, 3, 100, 0, 0},    // the clock at the limit
        {true, 100, 3, 100.5, 0, 0},  // past it
        {true, 100, 3, 37.5, 0, 180}, // 187.5 to a multiple of 10
        {true, 100, 3, 37.5, 1, 370}, // double time
        {true, 100, 3, 37.5, 2, 300}, // maximum time: no rounding
        {true, 100, 3, 150, 2, 300},  // maximum time pays whatever the clock
        {true, 100, -3, 10, 0, 0},    // a negative factor pays nothing
        {true, 1e12, 1e6, 0, 0, 0},   // past the score's range pays nothing
    };
    for (const Case& c : cases)
        EXPECT_EQ(LevelTimeBonus(c.on, c.limit, c.factor, c.clock, c.cheat), c.bonus)
            << c.limit << " " << c.factor << " " << c.clock << " cheat " << c.cheat;
}

// The first %d is replaced by the number and the rest is copied as it is. A text without %d gets
// the number at its end after a space, so it is still shown. Passed to printf, %s and %n would ask
// for arguments that do not exist.
TEST(LevelTexts, TheTimeBonusTextTakesItsNumberWithoutBeingAFormat)
{
    struct Case
    {
        const char* pattern;
        const char* text;
    };
    const Case cases[] = {
        {"Time bonus: %d", "Time bonus: 180"},
        {"%d points of time bonus", "180 points of time bonus"},
        {"Bonus %s%n %d", "Bonus %s%n 180"}, // other conversions stay as text
        {"Time bonus", "Time bonus 180"},
    };
    for (const Case& c : cases)
    {
        char out[64];
        FormatLevelNumber(c.pattern, 180, out, sizeof out);
        EXPECT_STREQ(out, c.text);
    }
}

// Calls RunReinforcementWaves directly with a clock moved by hand, so the level script takes no
// part. Each test starts with three waves left, the first due in 2 s, and a wave made of two
// aircraft of group 40 and one goodie of group 50.
class ReinforcementWaveTest : public LevelScriptFixture
{
protected:
    void SetUp() override
    {
        LevelScriptFixture::SetUp();
        GameLevel& level = world.control.level;
        AddGroup(level.waves, 40, 2);
        AddGroup(level.waveGoodies, 50, 1);
        level.hasWaves = 1;
        level.minimumWaveInterval = 1.0;
        level.maximumWaveInterval = 1.5;
        world.step.reinforcementsAllowed = 1;
        world.step.numberRemainingReinforcementWaves = 3;
        // Both times are set: the planned time of the next wave and the earliest time an early one
        // may come. The early-trigger test moves the first and relies on the second staying at 2
        // s.
        world.step.nextReinforcementWaveTime = timer.clock + 2.0;
        world.step.nextMinimumReinforcementWaveTime = timer.clock + 2.0;
    }
    // Steps for `seconds`, noting when each wave came.
    std::vector<double> RunWaves(double seconds)
    {
        std::vector<double> times;
        const double end = timer.clock + seconds;
        while (timer.clock < end)
        {
            // The clock moves before the call, so a recorded time is the one the wave ran at. A
            // step of 0.01 also explains the tolerance of 0.015: at most one step late, plus
            // rounding.
            timer.clock += 0.01;
            // A wave is noticed by the change in the executed count, so one that starts no
            // aircraft is recorded as well.
            const uint32_t before = world.step.numberExecutedReinforcementWaves;
            RunReinforcementWaves(world);
            if (world.step.numberExecutedReinforcementWaves != before)
                times.push_back(timer.clock);
        }
        return times;
    }
};

// The interval range of 1.0 to 1.5 s still gives 2 s between waves. They come at about 2, 4 and 6
// s, and the remaining 4 s of the run show that nothing follows once the count is used up.
TEST_F(ReinforcementWaveTest, AShortIntervalRangeGivesAWaveEveryTwoSecondsUntilNoneRemain)
{
    const double start = timer.clock;
    world.step.gameLevelMode = LevelAirBossFight; // waves go on during the boss phases
    const std::vector<double> times = RunWaves(10.0);
    ASSERT_EQ(times.size(), 3u);
    // Each wave 2 s (and the step that passes them) after the one before.
    EXPECT_NEAR(times[0], start + 2.0, 0.015);
    for (size_t i = 1; i < times.size(); ++i)
        EXPECT_NEAR(times[i] - times[i - 1], 2.0, 0.015);
    EXPECT_EQ(world.step.numberRemainingReinforcementWaves, 0u);
    EXPECT_EQ(fake.aircraftStarted, (std::vector<uint32_t>{40, 40, 40, 40, 40, 40}));
    EXPECT_EQ(fake.goodiesStarted.size(), 3u);
}

// Four alive under a limit of 4 leave no room. The wave is still counted as executed and its
// goodie still comes; the aircraft are left out.
TEST_F(ReinforcementWaveTest, AFullAtOnceLimitGetsTheGoodiesButNoAircraft)
{
    world.control.level.maximumEnemyAircraftAtOnce = 4;
    fake.aircraft = 4;
    // Just long enough for the wave due at 2.0 s and too short for a second.
    RunWaves(2.1);
    EXPECT_EQ(world.step.numberExecutedReinforcementWaves, 1u);
    EXPECT_TRUE(fake.aircraftStarted.empty());
    EXPECT_EQ(fake.goodiesStarted, (std::vector<uint32_t>{50}));
}

TEST_F(ReinforcementWaveTest, TheEarlyTriggerBringsWavesAtMostEveryTwoSecondsWhileEnemiesAreFew)
{
    GameLevel& level = world.control.level;
    // With planned waves 100 s away, a wave seen within the 7 s run can have come from the early
    // trigger alone.
    level.minimumWaveInterval = level.maximumWaveInterval = 100.0;
    world.step.nextReinforcementWaveTime = timer.clock + 100.0;
    level.earlyTriggerOn = 1;
    level.earlyTriggerCount = 3;
    world.step.hasEarlyReinforcementTrigger = 1;
    // One aircraft a wave keeps the live count within the trigger's 3: 0, 1 and 2 are alive before
    // the three waves. The two a wave from SetUp would make it 4 before the third and stop it.
    level.waves = {};
    AddGroup(level.waves, 40, 1);
    const double start = timer.clock;
    const std::vector<double> times = RunWaves(7.0);
    ASSERT_EQ(times.size(), 3u);
    EXPECT_NEAR(times[0], start + 2.0, 0.015);
    EXPECT_NEAR(times[1] - times[0], 2.0, 0.015);

    // Above the threshold no early wave comes.
    world.step.numberRemainingReinforcementWaves = 1;
    // One wave is left and its time has come, so the count of 4 against the threshold of 3 is what
    // holds it back.
    fake.aircraft = 4;
    EXPECT_TRUE(RunWaves(5.0).empty());
}

TEST_F(ReinforcementWaveTest, NoWavesBeforeTheyAreAllowed)
{
    world.step.reinforcementsAllowed = 0;
    EXPECT_TRUE(RunWaves(5.0).empty());
    // Compared exactly: for this range the interval is a fixed 2.0 with no random part, which the
    // wave times in the tests above depend on.
    EXPECT_EQ(ReinforcementWaveInterval(world.random, 1.0, 1.5), 2.0);
}

} // namespace

namespace {

using namespace level_test;

// Covers the warp-out on a plain field of 2000 by 3000 with no controlled aircraft, so that the
// warp point and the arrival places can be worked out by hand.
class WarpOutTest : public LevelScriptFixture
{
protected:
    void SetUp() override
    {
        LevelScriptFixture::SetUp();
        // Must come before the assignments below, as it records the shared world's values before
        // they change. The nexus phase and the key are included because a later test in this class
        // writes them.
        sandbox.saved.Save(world.playerAircraftList.controlledAircraft, world.field.mapMinX, world.field.mapMaxX,
                           world.field.mapMinY, world.field.mapMaxY, world.effects.warpNexus->phase, world.view.key7Down,
                           world.layers.typeLayer.initialized);
        world.playerAircraftList.controlledAircraft = nullptr;
        // No type areas, whatever map an earlier test left loaded: the warp
        // point is measured from the field.
        world.layers.typeLayer.initialized = 0;
        world.field.mapMinX = 0.0;
        world.field.mapMaxX = 2000.0;
        world.field.mapMinY = 0.0;
        world.field.mapMaxY = 3000.0;
    }
};

// The middle of the field is (1000, 1500). The point is placed after 1 s and announced as ready
// after another, and the approach then has no time limit: without an aircraft it just goes on
// waiting.
TEST_F(WarpOutTest, WithoutAnAircraftTheWarpOpensInTheFieldsMiddleAndTheApproachWaits)
{
    world.step.gameLevelMode = LevelWarpPrepare;
    Step();
    EXPECT_NEAR(StepWhile(LevelWarpPointPlace), 1.0, 0.015);
    EXPECT_EQ(world.script.warpPointX, 1000.0);
    EXPECT_EQ(world.script.warpPointY, 1500.0);
    EXPECT_EQ(world.specials.warpIsReady, 1);
    EXPECT_EQ(world.effects.indicator->highlight, 6);
    Step();
    EXPECT_EQ(world.step.gameLevelMode, LevelWarpPointReady);
    EXPECT_NEAR(StepWhile(LevelWarpPointReady), 1.0, 0.015);
    EXPECT_EQ(world.effects.billboard->eventType, kBillboardWarpReady);
    EXPECT_EQ(world.effects.indicator->highlight, 5);
    StepFor(2.0);
    EXPECT_EQ(world.step.gameLevelMode, LevelWarpApproach) << "no aircraft to take into the warp";
}

TEST_F(WarpOutTest, ArrivalsLandInsideTheMapShrunkBy512AndOnAnEdgeOfAFieldTooNarrow)
{
    sandbox.saved.Save(world.layers.typeLayer.initialized);
    world.layers.typeLayer.initialized = 0; // no enemy areas: points of the box
    GameLevel& level = world.control.level;
    // Twenty aircraft give twenty places, so the bounds are tried on more than one random point.
    AddGroup(level.enemyAircraft, 7, 20);
    world.step.gameLevelMode = LevelArrivalSpawn;
    Step();
    ASSERT_EQ(fake.aircraftPlaces.size(), 20u);
    for (const auto& [x, y] : fake.aircraftPlaces)
    {
        // The box is the map less 512 on each side: 2000 - 512 = 1488 across and 3000 - 512 = 2488
        // down.
        EXPECT_GE(x, 512.0);
        EXPECT_LE(x, 1488.0);
        EXPECT_GE(y, 512.0);
        EXPECT_LE(y, 2488.0);
    }
    // 800 wide: the box is inverted and the clamp settles on its lower edge.
    world.field.mapMaxX = 800.0;
    fake.aircraftPlaces.clear();
    fake.aircraft = 0;
    world.step.gameLevelMode = LevelArrivalSpawn;
    Step();
    ASSERT_EQ(fake.aircraftPlaces.size(), 20u);
    // The upper edge would be 800 - 512 = 288, below the lower edge of 512, so all the places
    // share x = 512.
    for (const auto& [x, y] : fake.aircraftPlaces)
        EXPECT_EQ(x, 512.0);
}

// LevelWarpActive holds while the nexus is in its activation phase and ends on the other phases
// tried. Waiting for a collapse instead would leave the level without an end when the nexus stays
// in standby.
TEST_F(WarpOutTest, TheLevelEndWaitsForARunningActivationOnly)
{
    struct Case
    {
        int32_t phaseAfterActivation;
        bool ends;
    };
    // Still activating; collapsed; a nexus that never opened (no display).
    for (const Case c : {Case{WarpNexus::kActivation, false}, Case{WarpNexus::kCollapsed, true},
                         Case{WarpNexus::kStandby, true}})
    {
        world.step.gameLevelMode = LevelWarpActivate;
        // The state is entered by hand, so its event time is set with it. Otherwise the second and
        // third cases would start from the time left by the one before.
        world.step.gameLevelEventTime = timer.clock;
        // Set as pressed, so that the zero checked below must come from the activation.
        world.view.key7Down = 1;
        StepWhile(LevelWarpActivate);
        EXPECT_EQ(world.specials.warpIsActive, 1);
        EXPECT_EQ(world.view.key7Down, 0);
        // Written once LevelWarpActivate is over, so that this is the phase LevelWarpActive looks
        // at.
        world.effects.warpNexus->phase = c.phaseAfterActivation;
        StepFor(0.5);
        EXPECT_EQ(world.step.gameLevelMode, c.ends ? LevelEnd : LevelWarpActive) << c.phaseAfterActivation;
    }
}

// Type 0 asks for the next level and keeps the game active. Types 1 to 3 drop that request and set
// the game over and inactive. The mode stays LevelEnd in both cases, so the state can be stepped
// again.
TEST_F(WarpOutTest, TheLevelEndGoesOnInACampaignAndEndsOtherGames)
{
    for (uint32_t type : {0u, 1u, 2u, 3u})
    {
        gameTypeForTest = type;
        world.control.gameActive = 1;
        world.control.gameOver = 0;
        // Starts at the opposite of the expected value, so the check fails if the step leaves the
        // request untouched.
        world.requests.startNextLevel = type == 0 ? 0 : 1;
        world.step.gameOverStarted = 0;
        world.step.gameLevelMode = LevelEnd;
        Step();
        EXPECT_EQ(world.step.gameLevelMode, LevelEnd);
        EXPECT_EQ(world.step.gameOverStarted, 1);
        EXPECT_EQ(world.step.gameOverStart, timer.clock) << "renewed on every step";
        EXPECT_EQ(world.requests.startNextLevel, type == 0 ? 1 : 0) << type;
        EXPECT_EQ(world.control.gameOver, type == 0 ? 0 : 1) << type;
        EXPECT_EQ(world.control.gameActive, type == 0 ? 1 : 0) << type;
    }
}

} // namespace

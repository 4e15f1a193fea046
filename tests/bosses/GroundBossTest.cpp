// The ground boss and its pool: starts and their failures, the motion
// patterns, the top, the arrival, damage to death with and without a dying
// phase, smoke, launch bays, flak, the searchlight, the radio, the time stop
// and a step that allocates nothing.
#include <cmath>
#include <functional>

#include "AllocationCounter.h"
#include "GoodyList.h"
#include "GoodyManager.h"
#include "GroundBossFixture.h"
#include "World.h"
#include "RecordTables.h"
#include "SharedWorld.h"

namespace {

using namespace ground_boss_test;

using GroundBossTest = GroundBossFixture;

// Runs ground bosses through their life in a test world whose clock advances 0.01 seconds a step,
// and checks the fields they expose after each stretch of time. A test loads its records, makes
// the pool over them, starts bosses by record index and then steps. That order matters, because a
// start looks up its record by index and the pool must exist before it can start anything. Several
// tests write a boss's state, properties or timers directly after the start, to reach a situation
// without waiting for it. Others read random times back from the boss and compare them with the
// range or the clock.
constexpr double kPi = 3.14159265358979323846;

TEST_F(GroundBossTest, ThePoolStartsAtMostFiveAndReportsEveryFailure)
{
    ASSERT_TRUE(LoadRecords({PlainRecord()}));
    ASSERT_TRUE(MakePool());
    for (uint16_t i = 0; i < GroundBossList::kCapacity; i++)
        EXPECT_EQ(pool->GetObject(i)->slotNumber, i);
    // Five places, the number the pool is expected to take before it refuses.
    GroundBoss* started[5] = {};
    for (GroundBoss*& boss : started)
    {
        boss = Start(0, 0, 0);
        ASSERT_NE(boss, nullptr);
    }
    // Primed with a live boss, so finding null afterwards proves that the refused start wrote to
    // the out pointer.
    GroundBoss* sixth = started[0];
    EXPECT_FALSE(pool->StartGroundBoss(0, 0, 0, 0, 0, 0, &sixth));
    EXPECT_EQ(sixth, nullptr) << "a full pool hands back null";
    EXPECT_TRUE(log.Contains("A new ground boss could not be started."));
    EXPECT_FALSE(pool->StartGroundBoss(0, 0, 0, 0, 0, 0, nullptr)) << "the out pointer may be null";

    // A start that fails on its record leaves the out pointer alone, unlike one refused for lack
    // of room. The pool is still full here, so the record must be checked before the free slot is.
    // Only index 0 is loaded, which makes index 1 the missing record.
    GroundBoss* untouched = started[1];
    EXPECT_FALSE(pool->StartGroundBoss(1, 0, 0, 0, 0, 0, &untouched));
    EXPECT_TRUE(log.Contains("The resource pointer was NULL."));
    EXPECT_EQ(untouched, started[1]);
    // The same rule by resource ID: the lookup of the index fails first, so the caller's pointer
    // keeps its value.
    EXPECT_FALSE(pool->StartGroundBossWithResourceID(1077, 0, 0, 0, 0, 0, &untouched));
    EXPECT_TRUE(log.Contains("Could not get ground boss resource index from resource 1077."));
    EXPECT_EQ(untouched, started[1]);

    // One destroyed and unlinked frees a slot again.
    started[2]->state = GroundBoss::kInactive;
    // The state alone is not expected to free the place; the steps give the pool the chance to
    // unlink the boss, leaving four of five.
    Step(2);
    EXPECT_EQ(pool->numberObjects, 4u);
    EXPECT_NE(Start(0, 0, 0), nullptr);
    EXPECT_EQ(pool->FightingCount(), 5u);
}

struct MotionCase
{
    const char* what;
    uint32_t pattern;
    float size, speed;
    // Checks the boss after each second of a 12-second run (second 1 to 12).
    std::function<void(const GroundBoss&, int second)> check;
};

TEST_F(GroundBossTest, TheMotionPatterns)
{
    const MotionCase cases[] = {
        {"a line of 100 at 50 units a second: out, back through the start, out the other way, home", 2, 100, 50,
         [](const GroundBoss& b, int s) {
             // A line of 100 reaches 50 to either side, one second's drive at 50 units a second.
             // Second 1 picks index 0 (+50), second 2 index 1 (back at the start), second 3 index
             // 2 (-50) and second 4 index 3 (home), and then the cycle repeats. The pattern angle
             // of 90 lays the line along y, so x stays at 500. The tolerance of 0.6 covers one
             // step of 0.5 units.
             static const double along[4] = {50, 0, -50, 0};
             const double expected = along[(s + 3) % 4];
             // Phase 0 at the start for this case (set below).
             EXPECT_NEAR(b.x, 500.0, 1e-6);
             EXPECT_NEAR(b.y, 500.0 + expected, 0.6) << "second " << s;
         }},
        {"a circle of 200: always 100 from the start, heading along its motion", 4, 200, 40,
         [](const GroundBoss& b, int s) {
             EXPECT_NEAR(std::hypot(b.x - 500.0, b.y - 500.0), 100.0, 1e-6) << "second " << s;
             // Turns a mathematical angle, counted from the x axis toward y, into a heading, which
             // is 0 along +y and grows toward +x. The remainder below folds the difference into
             // half a turn either way, so headings a full turn apart count as equal.
             const double motion = kPi / 2.0 - std::atan2(b.velocityY, b.velocityX);
             EXPECT_NEAR(std::remainder(motion - b.hullHeading, 2 * kPi), 0.0, 1e-6) << "second " << s;
         }},
        {"a wander of 300: never beyond half the size from the start", 6, 300, 60,
         [](const GroundBoss& b, int s) {
             // Half of 300, with a unit of slack for the step that crosses the edge: at speed 60 a
             // step covers 0.6 units.
             EXPECT_LE(std::hypot(b.x - 500.0, b.y - 500.0), 150.0 + 1.0) << "second " << s;
         }},
        {"arcs in a square of 400: inside the square", 7, 400, 80,
         [](const GroundBoss& b, int s) {
             EXPECT_LE(std::fabs(b.x - 500.0), 200.0 + 1.0) << "second " << s;
             EXPECT_LE(std::fabs(b.y - 500.0), 200.0 + 1.0) << "second " << s;
         }},
        {"a line of size 0 stands at its start", 3, 0, 50,
         [](const GroundBoss& b, int) {
             // Exact equality, since a boss without a path must not drift even by rounding.
             EXPECT_EQ(b.x, 500.0);
             EXPECT_EQ(b.y, 500.0);
         }},
    };
    for (const MotionCase& c : cases)
    {
        SCOPED_TRACE(c.what);
        GroundBossPropertiesResource r = PlainRecord();
        r.movementPattern = c.pattern;
        r.patternSize = c.size;
        r.speed = c.speed;
        r.patternAngle = 90;
        // Each case gets fresh managers, so index 0 is this case's record and not one left by the
        // case before. The pool made over the old manager goes first.
        pool.reset();
        manager = std::make_unique<GroundBossManager>();
        sprites = std::make_unique<SpriteManager>();
        ASSERT_TRUE(sprites->Initialize());
        manager->tables = EmptyRecordTables();
        ASSERT_TRUE(manager->Initialize());
        ASSERT_TRUE(LoadRecords({r}));
        ASSERT_TRUE(MakePool());
        GroundBoss* boss = Start(0, 500, 500);
        ASSERT_NE(boss, nullptr);
        // Set after the start, so that the run begins at a known point of the pattern; the first
        // case's table of positions holds only from phase 0.
        boss->motion.phase = 0.0;
        double lastX = boss->x, lastY = boss->y, lastHeading = boss->hullHeading;
        // Twelve seconds at 100 steps a second; the case's check runs on every hundredth step.
        for (int step = 1; step <= 1200; step++)
        {
            Step();
            ASSERT_TRUE(std::isfinite(boss->x) && std::isfinite(boss->y));
            // A wanderer turns and drives by turns, and a turn rate other than 0 marks the
            // turning. The comparison is exact because a turn on the spot must leave the position
            // as it was.
            if (c.pattern == 6 && boss->motion.turnRate != 0.0)
            {
                EXPECT_EQ(boss->x, lastX) << "a wanderer does not move while it turns";
                EXPECT_EQ(boss->y, lastY);
            }
            // Only a step that changed x is judged as driving, so one that stood still, or moved
            // along y alone, passes unchecked.
            if (c.pattern == 6 && boss->motion.turnRate == 0.0 && boss->x != lastX)
            {
                EXPECT_EQ(boss->hullHeading, lastHeading) << "nor turn while it drives";
            }
            lastX = boss->x, lastY = boss->y, lastHeading = boss->hullHeading;
            if (step % 100 == 0)
                c.check(*boss, step / 100);
        }
        // Closed here because the next case opens its own records through the same holder.
        opened.File()->CloseResourceFile();
        pool.reset();
    }
}

TEST_F(GroundBossTest, TheTopFollowsThePlayerTheShortWayAtItsTurningSpeed)
{
    GroundBossPropertiesResource r = PlainRecord();
    r.topAimMode = 6;
    // In degrees: 90 a second is the pi/2 radians a second checked below, or about 0.0157 radians
    // a step. At 180 a second squared the top needs half a second to reach full speed.
    r.topTurnRate = 90, r.topTurnAcceleration = 180;
    ASSERT_TRUE(LoadRecords({r}));
    ASSERT_TRUE(MakePool());
    GroundBoss* boss = Start(0, 0, 0, 0.0);
    ASSERT_NE(boss, nullptr);
    // The player behind and a little to the left: the top turns left (its heading falls).
    targetX = -100, targetY = -1000;
    // Seen from the origin, the player's bearing is about 185.7 degrees clockwise, which is 174.3
    // degrees the other way. The shorter way is therefore to the left, and the two differ enough
    // for a wrong choice to show.
    double previous = boss->topHeading;
    for (int i = 0; i < 50; i++)
    {
        Step();
        // Folded into half a turn either way, so a heading that wraps round does not look like a
        // jump of a full turn.
        const double turned = std::remainder(boss->topHeading - previous, 2 * kPi);
        EXPECT_LE(turned, 1e-9) << "the shorter way round";
        EXPECT_LE(std::fabs(turned), kPi / 2.0 * 0.01 + 1e-9) << "never faster than its turning speed";
        previous = boss->topHeading;
    }
    // Four and a half seconds in all. Turning 174.3 degrees at 90 a second takes about 1.9
    // seconds, plus about half a second for speeding up and slowing down, so there is time left to
    // settle.
    Step(400);
    // Measured from the top's own position, which need not be the boss's centre.
    const double bearing = kPi / 2.0 - std::atan2(targetY - boss->topY, targetX - boss->topX);
    EXPECT_NEAR(std::remainder(boss->topHeading - bearing, 2 * kPi), 0.0, 0.01) << "it settles on the player";
}

TEST_F(GroundBossTest, AnArrivingBossShakesAndCannotBeHitUntilItHasArrived)
{
    ASSERT_TRUE(LoadRecords({PlainRecord()}));
    ASSERT_TRUE(MakePool());
    GroundBoss* boss = Start(0, 0, 0);
    ASSERT_NE(boss, nullptr);
    Step();
    EXPECT_TRUE(Registered(GroundBoss::kCollisionKind)) << "a boss started without an arrival is there at once";
    // Puts a boss that is already there back at the beginning of an arrival, timed from the
    // present clock.
    boss->arrived = 0;
    boss->arrivalStart = timer.clock;
    boss->arrivalFactor = 1.0;
    // Two seconds in, the arrival is still running; by 4.05 seconds, after the steps below, it is
    // over.
    Step(200);
    EXPECT_FALSE(Registered(GroundBoss::kCollisionKind)) << "not in the field while it arrives";
    EXPECT_LE(std::fabs(boss->shakeX), 16.0 + 1e-9);
    EXPECT_LE(std::fabs(boss->shakeY), 16.0 + 1e-9);
    Step(205); // arrived a step before the last, registered in the last
    EXPECT_EQ(boss->arrived, 1u);
    EXPECT_EQ(boss->shakeX, 0.0);
    EXPECT_TRUE(Registered(GroundBoss::kCollisionKind));
}

TEST_F(GroundBossTest, DamageToDeathWithAndWithoutADyingPhase)
{
    GroundBossPropertiesResource plain = PlainRecord();
    GroundBossPropertiesResource dying = PlainRecord();
    // The final explosion together with a duration gives this record its dying phase of two
    // seconds; the plain record goes straight from its last hit to destroyed.
    dying.finalExplosion.used = 1;
    dying.dyingDuration = 2;
    dying.circleX[0] = 30;
    ASSERT_TRUE(LoadRecords({plain, dying}));
    ASSERT_TRUE(MakePool());

    GroundBoss* quick = Start(0, 0, 0);
    ASSERT_NE(quick, nullptr);
    Step();
    // The circle's edge lies between 49 and 51 units. At 51 the squared distance is 2601, about
    // 101 more than a squared radius of 2500, so the extra 200 in the third check is enough to
    // reach it.
    EXPECT_TRUE(quick->IsColliding(0, 49, 0.0));
    EXPECT_FALSE(quick->IsColliding(0, 51, 0.0));
    EXPECT_TRUE(quick->IsColliding(0, 51, 200.0)) << "the extra widens the squared radius";
    // The result tells whether this hit ended the boss, not whether it did damage. From 10 hit
    // points, 4 leaves 6 and returns false, and the 7 after it returns true.
    EXPECT_FALSE(quick->DamageGroundBoss(4, 0, 0));
    EXPECT_EQ(quick->state, GroundBoss::kHit);
    EXPECT_DOUBLE_EQ(quick->hitPoints, 6.0);
    EXPECT_TRUE(quick->DamageGroundBoss(7, 0, 0)) << "the hit that ends it";
    EXPECT_EQ(quick->state, GroundBoss::kDestroyed);
    EXPECT_FALSE(quick->DamageGroundBoss(7, 0, 0)) << "a wreck takes no more damage";
    EXPECT_FALSE(quick->IsColliding(0, 0, 0.0));
    // Destroyed bosses stop counting as fighting but stay active in the pool, so a wreck still
    // holds its slot.
    Step();
    EXPECT_FALSE(quick->Fighting());
    EXPECT_TRUE(quick->objectActive) << "the wreck stays";

    GroundBoss* slow = Start(1, 500, 0);
    ASSERT_NE(slow, nullptr);
    // The same 20 points that end this boss after its first step do nothing before it, so a test
    // must step once before it does damage.
    EXPECT_FALSE(slow->DamageGroundBoss(20, 500, 0)) << "shielded until its first step";
    Step();
    double cx = 0, cy = 0, radius = 0;
    // At heading 0 the right-hand side is +x, which puts the circle's centre at 500 + 30. An
    // unused circle is refused, and its single getter answers 0.
    ASSERT_TRUE(slow->GetCollisionCircleInformation(0, &cx, &cy, &radius));
    EXPECT_DOUBLE_EQ(cx, 530.0) << "a circle's offset runs to the right of the heading";
    EXPECT_FALSE(slow->GetCollisionCircleInformation(1, &cx, &cy, &radius));
    EXPECT_EQ(slow->GetCollisionCircleX(1), 0.0);
    EXPECT_TRUE(slow->DamageGroundBoss(20, 500, 0));
    EXPECT_EQ(slow->state, GroundBoss::kDying);
    EXPECT_TRUE(slow->Fighting()) << "the level waits on a dying boss";
    // One and a half of the two seconds, a progress of about 0.75. The 60 steps further down bring
    // it to 2.1 seconds, just past the end.
    Step(150);
    EXPECT_EQ(slow->state, GroundBoss::kDying);
    EXPECT_GT(slow->destruction.dyingProgress, 0.7);
    EXPECT_FALSE(Registered(GroundBoss::kCollisionKind)) << "a dying boss is not in the field";
    Step(60);
    EXPECT_EQ(slow->state, GroundBoss::kDestroyed);
    EXPECT_EQ(pool->FightingCount(), 0u);
}

// A death drops each slot's goodies only while the goody pool takes them: a
// record's counts are bounded when it is read, and a count that is huge all
// the same (or a pool that is already full) costs one refusal per slot, not
// a loop over the count.
TEST_F(GroundBossTest, ADeathDropsWhatTheGoodyPoolTakesAndStopsAtItsFirstRefusal)
{
    constexpr uint32_t kGoodySheet = 24503;
    // Fits an unsigned 32-bit count but lies above the largest signed one, 2147483647. A loop that
    // ran to it would also take far too long for a test.
    constexpr uint32_t kHuge = 3700000000u;
    // The test's own goody kinds, which the boss manager resolves and the
    // goody pool starts.
    GoodyManager goodyKinds;
    GoodyManager* goodyManager = &goodyKinds;
    goodyManager->tables = EmptyRecordTables();
    ASSERT_TRUE(goodyManager->Initialize());
    // A copy of the empty table, so that adding the goody manager changes only what this test's
    // goody pool sees.
    WorldTables goodyTables = *EmptyRecordTables();
    goodyTables.records.goodies = goodyManager;
    manager->goodyManager = goodyManager;
    GoodyPropertiesResource kind;
    MakeDefaultGoodyRecord(&kind);
    kind.spriteImageID = kGoodySheet;
    std::vector<uint8_t> kindBytes(sizeof kind);
    GoodyManager::WriteRecord(kind, ResourceLayout::kBigEndian, kindBytes.data());
    ContainerBuilder goodyFile(ResourceLayout::kBigEndian);
    goodyFile.Add(SpriteRecord::kResourceType, kGoodySheet,
                  SpriteRecordBuilder::FrameGrid(ResourceLayout::kBigEndian, 1, 1, 1, 0));
    goodyFile.Add(GoodyLayout::kType, GoodyLayout::kFirstID, kindBytes);
    OpenedContainer goodyContainer;
    ASSERT_TRUE(goodyContainer.Open(goodyFile, "Goodies.orvx"));
    ASSERT_TRUE(sprites->InitializeNewSprite(goodyContainer.File(), kGoodySheet));
    ASSERT_TRUE(goodyManager->ReadGoodyResources(goodyContainer.File(), nullptr));
    // Unloads the kind on every way out, including the early return of a failed ASSERT. Locals are
    // destroyed in reverse order: the goody pool declared further down goes first, then this
    // guard, and the goody manager it points to last.
    struct Unload
    {
        GoodyManager* manager;
        ~Unload() { manager->DeleteResources(GoodyLayout::kFirstID, GoodyLayout::kFirstID); }
    } unload{goodyManager};
    uint32_t kindIndex = 0;
    ASSERT_TRUE(goodyManager->GetResourceIndex(GoodyLayout::kFirstID, &kindIndex));

    GroundBossPropertiesResource r = PlainRecord();
    r.goodiesEnabled = 1;
    r.goodyUsed[0] = r.goodyUsed[3] = 1;
    // One slot has both counts far past the bound, the other only its maximum, so the bound is
    // tested with a huge and with a modest minimum.
    r.goodyCountMin[0] = r.goodyCountMax[0] = kHuge;
    r.goodyCountMin[3] = 5, r.goodyCountMax[3] = kHuge;
    ASSERT_TRUE(LoadRecords({r}));
    const GroundBossPropertiesResource* read = manager->GetGroundBossRecord(0);
    ASSERT_NE(read, nullptr);
    for (uint32_t slot : {0u, 3u})
        EXPECT_LE(read->goodyCountMax[slot], GoodyList::kCapacity) << "slot " << slot << " bounded on reading";

    // The boss is lent the goody pool when its own pool is made.
    GoodyList drops;
    // The goodies time by the test's clock, lent through an effects' table
    // that holds nothing else.
    EffectPools dropsClock;
    // Set before the goody pool is initialised and used, since its goodies take their time from
    // here.
    dropsClock.timer = &timer;
    drops.effects = &dropsClock;
    drops.collisions = &world.field;
    drops.playerAircraftList = players.pool;
    drops.tables = &goodyTables;
    ASSERT_TRUE(drops.Initialize());
    ASSERT_TRUE(MakePool(&drops));
    // How many goodies the pool holds at once.
    uint16_t most = 0;
    // Fills the pool to learn its real limit. The bound on the count ends the loop even if no
    // start is refused, and then leaves it one past the capacity, which the check below catches.
    // The fillers lie at 900, 900, far from where the bosses die.
    while (most <= GoodyList::kCapacity && drops.StartGoody(kindIndex, 900, 900, 32.0, false, nullptr))
        most++;
    // The cases below leave ten places free, so the pool must hold more than that.
    ASSERT_GT(most, 10);
    ASSERT_LE(most, GoodyList::kCapacity);

    struct Case
    {
        const char* what;
        uint16_t free;
        uint32_t count; // 0: as read
    };
    const Case cases[] = {
        {"counts as read, ten places free", 10, 0},
        {"counts far past the bound, ten places free", 10, kHuge},
        {"counts far past the bound, the pool full", 0, kHuge},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        ASSERT_TRUE(drops.Initialize()); // empties it
        // Leaves exactly the case's number of free places: with ten free, all but ten are filled.
        for (uint16_t i = 0; i < most - c.free; i++)
            ASSERT_TRUE(drops.StartGoody(kindIndex, 900, 900, 32.0, false, nullptr));
        GroundBoss* boss = Start(0, -300, 200);
        ASSERT_NE(boss, nullptr);
        // Without this step the boss would still be shielded and the fatal hit would do nothing.
        Step();
        for (uint32_t slot : {0u, 3u})
        {
            // Written after the start, so the huge counts get past the bound applied on reading
            // and reach the drop loop itself.
            boss->properties.goodyIndex[slot] = kindIndex;
            if (c.count != 0)
                boss->properties.goodyCountMin[slot] = boss->properties.goodyCountMax[slot] = c.count;
        }
        // Taken as a difference, because filling the pool above and the earlier cases have logged
        // refusals too.
        const size_t refusals = log.Count("A new goody could not be started.");
        // Noted before the hit and rounded to float, since the goodies' positions are compared
        // with it exactly.
        const float deathX = static_cast<float>(boss->x), deathY = static_cast<float>(boss->y);
        EXPECT_TRUE(boss->DamageGroundBoss(1000, -300, 200));
        EXPECT_EQ(boss->state, GroundBoss::kDestroyed);
        EXPECT_EQ(drops.numberObjects, most) << "every free place took a goody";
        // With ten places free, one slot fills them and stops at its first refusal, and the other
        // is refused at once. With none free, both are refused at once. Either way there are two.
        EXPECT_EQ(log.Count("A new goody could not be started.") - refusals, 2u) << "one refusal per slot";
        uint32_t dropped = 0;
        // Counts only goodies lying exactly at the place of death, which leaves out the fillers.
        for (Goody* goody = drops.GetFirstLinkedObject(); goody != nullptr; goody = drops.GetNextLinkedObject())
            dropped += goody->x == deathX && goody->y == deathY ? 1 : 0;
        EXPECT_EQ(dropped, c.free)
            << "the drops start where the boss died";
        // Clears the wreck away, so the next case starts with an empty boss pool.
        boss->state = GroundBoss::kInactive;
        Step(2);
        ASSERT_EQ(pool->numberObjects, 0u);
    }
}

TEST_F(GroundBossTest, TheDamageStagesSmokeBelowTheirThresholds)
{
    GroundBossPropertiesResource r = PlainRecord();
    r.hitPointsMin = r.hitPointsMax = 100;
    for (uint32_t& stage : r.damageImages)
        stage = 1;
    ASSERT_TRUE(LoadRecords({r}));
    ASSERT_TRUE(MakePool());
    GroundBoss* boss = Start(0, 0, 0);
    ASSERT_NE(boss, nullptr);
    // Four stages split the 100 hit points into fifths, the thresholds falling by 20 from 80.
    EXPECT_DOUBLE_EQ(boss->smokeThreshold[0], 80.0);
    EXPECT_DOUBLE_EQ(boss->smokeThreshold[1], 60.0);
    EXPECT_DOUBLE_EQ(boss->smokeThreshold[2], 40.0);
    EXPECT_DOUBLE_EQ(boss->smokeThreshold[3], 20.0);
    Step();
    // Leaves 70 hit points, under the first threshold of 80 but still above the second of 60.
    boss->DamageGroundBoss(30, 0, 0);
    Step(49);
    EXPECT_GT(boss->weapons.smokeAccumulator, 0.0) << "70 hit points: below the minimum of 100 and the first threshold";
    GroundBoss* whole = Start(0, 900, 900);
    ASSERT_NE(whole, nullptr);
    Step(50);
    EXPECT_EQ(whole->weapons.smokeAccumulator, 0.0) << "no smoke before the hit points fall below the minimum";
}

TEST_F(GroundBossTest, ALaunchBayWarnsDuringTheLastTenthThenWaitsAFullInterval)
{
    GroundBossPropertiesResource r = PlainRecord();
    r.launchBaysEnabled = 1;
    r.launchBayUsed[0] = 1;
    r.launchInterval = 10;
    ASSERT_TRUE(LoadRecords({r}));
    ASSERT_TRUE(MakePool());
    const double started = timer.clock;
    GroundBoss* boss = Start(0, 0, 0);
    ASSERT_NE(boss, nullptr);
    const GroundBoss::Bay& bay = boss->weapons.bay[0];
    // The first warning comes one to two intervals after the start, so the bay stays quiet for at
    // least one whole interval.
    EXPECT_GE(bay.warningStart - started, 10.0);
    EXPECT_LT(bay.warningStart - started, 20.0);
    EXPECT_DOUBLE_EQ(bay.launchTime - bay.warningStart, 1.0) << "the warning is a tenth of the interval";
    // Copied, because the bay is a reference and its times are rewritten once the launch is past.
    const double launch = bay.launchTime;
    // Stops within a step of the middle of the one-second warning. The fade grows by 0.01 a step,
    // hence the tolerance of 0.02.
    while (timer.clock + 0.01 < bay.warningStart + 0.5)
        Step();
    EXPECT_NEAR(bay.warningFade, 0.5, 0.02) << "half way through the warning";
    while (timer.clock <= launch)
        Step();
    // The fade stays at its full value just after the launch, while the next warning is already
    // set ten seconds later.
    EXPECT_EQ(bay.warningFade, 1.0);
    EXPECT_NEAR(bay.warningStart, launch + 10.0, 0.02) << "the next one a full interval on";
}

TEST_F(GroundBossTest, FlakBurstsComeAfterTheirDelayAndPause)
{
    GroundBossPropertiesResource r = PlainRecord();
    r.attackTrail = {1, 1000, 0};
    r.attackTriggerDistance = 400;
    r.attackAimMode = 1;
    // This one range is used twice: for the wait before a burst and for the burst's own length.
    r.attackTimeMin = 2, r.attackTimeMax = 4;
    // Equal limits make the pause exactly 5 seconds, so the next burst can be checked against the
    // end of the last.
    r.attackPauseMin = r.attackPauseMax = 5;
    r.attackTrailRate = 1000;
    ASSERT_TRUE(LoadRecords({r}));
    ASSERT_TRUE(MakePool());
    targetX = 0, targetY = 1000; // out of range
    GroundBoss* boss = Start(0, 0, 0);
    ASSERT_NE(boss, nullptr);
    boss->properties.attackTrail.index = 0; // the particle kind exists only for this test
    boss->weapons.flakEnabled = 1;
    Step(100);
    EXPECT_EQ(boss->weapons.flakActive, 0u);
    // Within the trigger distance of 400, so the next step opens a burst that first waits out its
    // delay.
    targetY = 300;
    Step();
    ASSERT_EQ(boss->weapons.flakActive, 1u);
    const double entered = timer.clock;
    EXPECT_GE(boss->weapons.flakStart - entered, 2.0);
    EXPECT_LE(boss->weapons.flakStart - entered, 4.0);
    EXPECT_GE(boss->weapons.flakEnd - boss->weapons.flakStart, 2.0);
    EXPECT_LE(boss->weapons.flakEnd - boss->weapons.flakStart, 4.0);
    // Looks two frames ahead, so the last step inside the loop still ends at least one frame
    // before the burst. The three steps after it then carry the clock safely past the start.
    while (timer.clock + 2 * timer.FrameDuration() <= boss->weapons.flakStart)
    {
        Step();
        EXPECT_FALSE(Registered(GroundBoss::kFlakKind)) << "nothing while the burst waits";
    }
    Step(3);
    EXPECT_TRUE(Registered(GroundBoss::kFlakKind)) << "the burst is in the field every step";
    const double accumulated = boss->weapons.flakAccumulator;
    Step();
    // A rate of 1000 over 0.01 seconds adds 10 to the accumulator, and the single particle
    // released takes 1 away.
    EXPECT_NEAR(boss->weapons.flakAccumulator - accumulated, 10.0 - 1.0, 1e-9) << "one particle a step, whatever the rate";
    // Kept before the loop, as a later burst sets a new end.
    const double end = boss->weapons.flakEnd;
    while (boss->weapons.flakActive == 1)
        Step();
    EXPECT_NEAR(boss->weapons.flakNextAllowed, end + 5.0, 0.02);
    while (boss->weapons.flakActive == 0)
        Step();
    EXPECT_GE(timer.clock, end + 5.0) << "no burst before the pause is over";
    // Leaving twice the range ends a burst at once, with no pause.
    targetY = 900;
    // At 900 the player is past 800, twice the trigger distance, which cancels even a burst that
    // has only just opened.
    Step();
    EXPECT_EQ(boss->weapons.flakActive, 0u);
    EXPECT_EQ(boss->weapons.flakNextAllowed, 0.0);
}

TEST_F(GroundBossTest, EverySearchlightSweepTurnsTowardThePlayer)
{
    GroundBossPropertiesResource r = PlainRecord();
    r.glowImageFlag = 1, r.glowImageID = kBeamSheet;
    r.glowTriggerDistance = 500;
    r.glowSweepMin = 20, r.glowSweepMax = 40;
    r.glowTimeMin = 0.5f, r.glowTimeMax = 1;
    r.attackRangeMin = 100, r.attackRangeMax = 200;
    ASSERT_TRUE(LoadRecords({r}));
    ASSERT_TRUE(MakePool());
    targetX = 300, targetY = 0; // to the east: bearing pi/2
    GroundBoss* boss = Start(0, 0, 0);
    ASSERT_NE(boss, nullptr);
    ASSERT_EQ(boss->weapons.searchlightEnabled, 1u);
    Step();
    ASSERT_EQ(boss->weapons.searchlightActive, 1u);
    int sweeps = 0;
    double lastStart = boss->weapons.sweepStart;
    // Twenty seconds of sweeps lasting half a second to one second each, which gives around twenty
    // at the slowest and leaves the check for more than ten a wide margin.
    for (int i = 0; i < 2000; i++)
    {
        Step();
        // A changed start time is the only sign used here that a new sweep has begun.
        if (boss->weapons.sweepStart != lastStart)
        {
            sweeps++;
            lastStart = boss->weapons.sweepStart;
            // The turn from the sweep's base angle to the player, by the shorter way; its sign
            // must match that of the sweep. When the light already points at the player the sign
            // means nothing, so that sweep is passed over.
            double delta = std::remainder(kPi / 2.0 - boss->weapons.searchlightBaseAngle, 2 * kPi);
            if (std::fabs(delta) > 1e-6)
            {
                EXPECT_EQ(delta < 0.0, boss->weapons.searchlightAngleChange < 0.0) << "sweep " << sweeps;
            }
        }
        // The shortest length allowed is half of the record's minimum range of 100, the longest
        // its maximum of 200.
        EXPECT_GE(boss->weapons.searchlightLength, 50.0 - 1e-9);
        EXPECT_LE(boss->weapons.searchlightLength, 200.0 + 1e-9);
    }
    EXPECT_GT(sweeps, 10);
    targetX = 1001; // beyond twice the range
    Step();
    EXPECT_EQ(boss->weapons.searchlightActive, 0u);
}

TEST_F(GroundBossTest, TheRepeatedMessageAloneComesAtEveryInterval)
{
    ASSERT_TRUE(LoadRecords({PlainRecord()}));
    ASSERT_TRUE(MakePool());
    GroundBoss* boss = Start(0, 0, 0);
    ASSERT_NE(boss, nullptr);
    // The message is written after the start, so the radio has to be set up again to take it into
    // account.
    boss->properties.messageTaunt = {1, 5000, 5};
    boss->properties.messageIntervalMin = boss->properties.messageIntervalMax = 10;
    boss->InitializePilotInteraction();
    EXPECT_EQ(boss->radio.anyMessage, 1u);
    EXPECT_EQ(boss->radio.alternateMode, 0u);
    Step();
    EXPECT_EQ(boss->radio.repeatCount, 1u) << "at once, no first sight to wait for";
    EXPECT_NEAR(boss->radio.nextMessageTime, timer.clock + 10.0, 1e-9);
    // This makes 9.9 seconds, just short of the interval; the 11 steps that follow bring it to
    // 10.01 and release the second message.
    Step(990);
    EXPECT_EQ(boss->radio.repeatCount, 1u) << "not before the interval";
    Step(11);
    EXPECT_EQ(boss->radio.repeatCount, 2u);
    Step(1001);
    EXPECT_EQ(boss->radio.repeatCount, 3u);

    // A first-sight message holds the others back until the boss has been seen.
    GroundBoss* shy = Start(0, 1e6, 0);
    ASSERT_NE(shy, nullptr);
    shy->properties.messageEnter = {1, 5001, 6};
    shy->properties.messageTaunt = {1, 5000, 5};
    shy->InitializePilotInteraction();
    EXPECT_EQ(shy->radio.alternateMode, 1u);
    // The repeated message alone came on the first step, so a whole second of silence shows that
    // it is being held back.
    Step(100);
    EXPECT_EQ(shy->radio.repeatCount, 0u);
    EXPECT_EQ(shy->radio.firstSightingPending, 1u);
}

TEST_F(GroundBossTest, AFrozenBossKeepsItsPlaceButStillBurnsOut)
{
    GroundBossPropertiesResource r = PlainRecord();
    // On a circle an unfrozen boss would change both place and heading, so standing still proves
    // the freeze.
    r.movementPattern = 4, r.speed = 50, r.patternSize = 200;
    r.finalExplosion.used = 1, r.dyingDuration = 1;
    ASSERT_TRUE(LoadRecords({r}));
    ASSERT_TRUE(MakePool());
    GroundBoss* boss = Start(0, 0, 0);
    ASSERT_NE(boss, nullptr);
    // One step before the freeze lifts the shield, without which the later hit would not count.
    Step();
    enemies.enemyUnitsFrozen = true;
    const double x = boss->x, y = boss->y, heading = boss->hullHeading;
    Step(100);
    EXPECT_EQ(boss->x, x);
    EXPECT_EQ(boss->y, y);
    EXPECT_EQ(boss->hullHeading, heading);
    boss->DamageGroundBoss(100, 0, 0);
    // 1.2 seconds, past the one second of dying.
    Step(120);
    EXPECT_EQ(boss->state, GroundBoss::kDestroyed) << "the dying phase runs on while frozen";
}

TEST_F(GroundBossTest, AStepOfEverythingAllocatesNothing)
{
    GroundBossPropertiesResource r = PlainRecord();
    r.movementPattern = 7, r.speed = 60, r.patternSize = 500;
    r.topAimMode = 5;
    r.glowImageFlag = 1, r.glowImageID = kBeamSheet, r.glowTriggerDistance = 500;
    // The long interval keeps the first launch outside the ten seconds measured, so the bay only
    // counts time here.
    r.launchBaysEnabled = 1, r.launchBayUsed[0] = 1, r.launchInterval = 100;
    r.damageImages[0] = 1, r.hitPointsMin = 50, r.hitPointsMax = 50;
    ASSERT_TRUE(LoadRecords({r}));
    ASSERT_TRUE(MakePool());
    for (int i = 0; i < 4; i++)
        ASSERT_NE(Start(0, 200.0 * i, 0), nullptr);
    targetX = 100, targetY = 100;
    // Settles the bosses before the count is taken, so that anything set up in their first steps
    // is not charged to the 1000 steps measured.
    Step(10);
    const size_t before = AllocationsSoFar();
    Step(1000);
    EXPECT_EQ(AllocationsSoFar() - before, 0u);
}

} // namespace

// The air boss object: its start and split generations, damage to death with
// damage spots and the dying sequence, collisions and arrival, the flight
// (turn law, map edge, wander, freeze, dying), the pilot radio, the pool, and
// no allocation while bosses fly.
#include <cmath>
#include <cstring>

#include "AllocationCounter.h"
#include "BossFixture.h"
#include "DamageRules.h"
#include "GroundBossList.h"
#include "SharedWorld.h"
#include "World.h"

namespace {

using namespace boss_test;

constexpr double kPi = 3.14159265358979323846;

using BossTest = BossFixture;

TEST_F(BossTest, AStartSetsUpHitPointsCirclesSplitsAndThePilotsName)
{
    BossPropertiesResource r = PlainRecord();
    r.minimumHitPoints = 40, r.maximumHitPoints = 60;
    r.damageStageFlag[0] = r.damageStageFlag[2] = 1; // the highest set stage counts: three thresholds
    r.splitFlag = 1;
    r.aircraftSplitFlag[1] = 1, r.aircraftSplitID[1] = 1000; // no aircraft kinds loaded: inactive
    r.bossSplitFlag[0] = 1, r.bossSplitID[0] = 1000, r.bossSplitX[0] = 10;
    r.bossSplitMinimumHeading[0] = 20, r.bossSplitMaximumHeading[0] = 30;
    // Names with spaces around them, and a second part that fills its field
    // without a terminator.
    std::snprintf(r.text4, sizeof r.text4, "%s", "  Colonel ");
    std::memset(r.text3, 'V', sizeof r.text3);
    ASSERT_TRUE(LoadRecords({r}) && MakePool());
    Boss* boss = Start(0, 100, -50, 0.5);
    ASSERT_NE(boss, nullptr);
    EXPECT_EQ(boss->state, Boss::kAlive);
    EXPECT_GE(boss->maximumHitPoints, 40.0f);
    EXPECT_LT(boss->maximumHitPoints, 60.0f);
    EXPECT_EQ(boss->hitPoints, boss->maximumHitPoints);
    EXPECT_FLOAT_EQ(boss->damageThreshold[0], 0.75f * boss->maximumHitPoints);
    EXPECT_FLOAT_EQ(boss->damageThreshold[2], 0.25f * boss->maximumHitPoints);
    EXPECT_EQ(boss->damageThreshold[3], -1.0f);
    EXPECT_FLOAT_EQ(boss->boundingRadius, 80.0f) << "the far circle: 60 out, radius 20";
    EXPECT_EQ(boss->explodeAtCentre, 0) << "a circle has its death flag";
    EXPECT_EQ(boss->generation, 0);
    EXPECT_EQ(boss->bossSplit[0].active, 1);
    EXPECT_GE(boss->bossSplit[0].headingOffset, 20.0f);
    EXPECT_LT(boss->bossSplit[0].headingOffset, 30.0f);
    EXPECT_EQ(boss->aircraftSplit[1].active, 0);
    EXPECT_EQ(boss->aircraftSplit[1].index, BossLayout::kNone);
    EXPECT_EQ(boss->pilotNamed, 1);
    EXPECT_EQ(std::strncmp(boss->pilotName, "Colonel VVV", 11), 0);
    EXPECT_EQ(std::strlen(boss->pilotName), 255u) << "cut to the name's room";
}

// A boss draws from the generator its pool was lent (its hit points, its
// split headings), never from the world's; a pool lent none is not made ready.
TEST_F(BossTest, ABossDrawsFromTheGeneratorItsPoolWasLentAndNoneIsNotMadeReady)
{
    BossPropertiesResource r = PlainRecord();
    r.minimumHitPoints = 40, r.maximumHitPoints = 60;
    r.splitFlag = 1;
    r.bossSplitFlag[0] = 1, r.bossSplitID[0] = 1000;
    r.bossSplitMinimumHeading[0] = 20, r.bossSplitMaximumHeading[0] = 30;
    ASSERT_TRUE(LoadRecords({r}) && MakePool());
    const auto started = [&](RandomGenerator& lent, uint32_t seed) {
        pool->random = &lent;
        EXPECT_TRUE(pool->Initialize());
        lent.Seed(seed);
        const RandomGenerator worldBefore = world.random;
        Boss* boss = Start(0, 100, -50, 0.5);
        EXPECT_NE(boss, nullptr);
        if (boss == nullptr)
            return std::pair<float, float>();
        EXPECT_GT(lent.numberCranks, 1u);
        if (&lent != &world.random)
        {
            EXPECT_EQ(world.random, worldBefore) << "the start drew nothing from the world's generator";
        }
        return std::pair<float, float>(boss->maximumHitPoints, boss->bossSplit[0].headingOffset);
    };
    RandomGenerator own;
    const auto onOwn = started(own, 0xB055u);
    const auto onWorld = started(world.random, 0xB055u);
    EXPECT_EQ(world.random.numberCranks, own.numberCranks);
    EXPECT_EQ(onWorld, onOwn) << "the same numbers, whichever generator holds the seed";

    pool->random = nullptr;
    EXPECT_FALSE(pool->Initialize());
    EXPECT_EQ(pool->initialized, 0);
    EXPECT_TRUE(log.Contains("No generator was lent to the pool of the bosses."));
    EXPECT_EQ(Start(0, 0, 0), nullptr) << "nothing starts in a pool not made ready";
}

// A boss times by the clock its pool was lent (the world's), not by the
// program's: its start, its heading-mode draw, its move and a release from a
// destroyed ground boss follow the lent clock's time and step, while the
// fixture's clock stands elsewhere. A pool lent no clock is not made ready.
TEST_F(BossTest, ABossTimesByTheClockItsPoolWasLentAndNoneIsNotMadeReady)
{
    ASSERT_TRUE(LoadRecords({PlainRecord()}));
    VideoTimer lent;
    lent.ResetTiming(videoTimerFixedStep);
    lent.fixedStep = 0.05;
    lent.clock = 700.0;
    ASSERT_NE(timer.clock, lent.clock);
    ASSERT_NE(timer.FrameDuration(), lent.FrameDuration());
    effects.timer = &lent;
    ASSERT_TRUE(MakePool());
    Boss* boss = Start(0, 0, 0);
    ASSERT_NE(boss, nullptr);
    EXPECT_EQ(boss->arrivalStart, 700.0f);

    // The first step draws the next heading mode 5 to 10 s after the lent time.
    lent.clock += lent.FrameDuration();
    pool->Update();
    EXPECT_GE(boss->nextHeadingModeTime, lent.clock + 5.0);
    EXPECT_LT(boss->nextHeadingModeTime, lent.clock + 10.0);

    // Straight on: one step moves it by its speed times the lent step.
    boss->headingMode = Boss::kStraight;
    boss->targetHeading = boss->heading;
    boss->turnRate = 0;
    ASSERT_GT(boss->speed, 0.0f);
    const double x0 = boss->x, y0 = boss->y;
    lent.clock += lent.FrameDuration();
    pool->Update();
    EXPECT_NEAR(std::hypot(boss->x - x0, boss->y - y0), boss->speed * 0.05, 1e-3);

    Boss* released = nullptr;
    ASSERT_TRUE(StartReleasedAirBoss(*pool, 0, 300, 300, 0));
    for (Boss* b = pool->GetFirstLinkedObject(); b != nullptr; b = pool->GetNextLinkedObject())
        if (b != boss)
            released = b;
    ASSERT_NE(released, nullptr);
    EXPECT_EQ(released->arrived, 0);
    EXPECT_EQ(released->arrivalStart, static_cast<float>(lent.clock)) << "its arrival starts at the lent time";

    EffectPools clockless;
    pool->effects = &clockless;
    EXPECT_FALSE(pool->Initialize());
    EXPECT_EQ(pool->initialized, 0);
    EXPECT_TRUE(log.Contains("No clock was lent to the pool of the bosses."));
    EXPECT_EQ(Start(0, 0, 0), nullptr) << "nothing starts in a pool not made ready";
}

TEST_F(BossTest, SplitsGoOnlyAsDeepAsTheRecordsMaximumGeneration)
{
    BossPropertiesResource r = PlainRecord();
    r.maximumGeneration = 1;
    ASSERT_TRUE(LoadRecords({r}) && MakePool());
    Boss* parent = Start(0, 0, 0);
    ASSERT_NE(parent, nullptr);
    Boss* child = Start(0, 50, 0, 0, parent);
    ASSERT_NE(child, nullptr);
    EXPECT_EQ(child->generation, 1);
    EXPECT_EQ(Start(0, 80, 0, 0, child), nullptr);
    EXPECT_TRUE(log.Contains("The generation of 2 is too large."));
    EXPECT_TRUE(log.Contains("The boss could not be started."));
    EXPECT_EQ(pool->numberObjects, 3u) << "the refused slot was handed out";
    Step();
    EXPECT_EQ(pool->numberObjects, 2u) << "and is freed by the next update";
}

TEST_F(BossTest, AKilledBossReleasesItsSplitAtItsOffsetsUntilTheGenerationsRunOut)
{
    BossPropertiesResource r = PlainRecord();
    r.maximumGeneration = 1;
    r.splitFlag = 1;
    r.bossSplitFlag[0] = r.bossSplitFlag[1] = 1;
    r.bossSplitID[0] = r.bossSplitID[1] = 1000; // itself
    r.bossSplitX[0] = -50, r.bossSplitX[1] = 50, r.bossSplitY[1] = 20;
    r.bossSplitMinimumHeading[1] = r.bossSplitMaximumHeading[1] = 90;
    ASSERT_TRUE(LoadRecords({r}) && MakePool());
    Boss* boss = Start(0, 300, 200, kPi / 2); // flying along +x: its right is -y
    ASSERT_NE(boss, nullptr);
    saved.Save(world.statistics);
    const uint32_t kills = world.statistics.events[kCombatAirBossDestroyed];
    EXPECT_FALSE(DamageBoss(world, boss, 10, 300, 200, Projectile::kProjectileOwnerPlayer));
    EXPECT_EQ(pool->numberObjects, 1u) << "a boss that survives releases nothing";
    EXPECT_TRUE(DamageBoss(world, boss, 1000, 300, 200, Projectile::kProjectileOwnerAirEnemy));
    EXPECT_EQ(world.statistics.events[kCombatAirBossDestroyed], kills + 1) << "counted whoever shot it";
    ASSERT_EQ(pool->numberObjects, 3u);
    Boss* pieces[2] = {};
    int n = 0;
    for (Boss* b = pool->GetFirstLinkedObject(); b != nullptr; b = pool->GetNextLinkedObject())
        if (b != boss && n < 2)
            pieces[n++] = b;
    ASSERT_EQ(n, 2);
    Boss* left = pieces[0];
    EXPECT_EQ(left->generation, 1);
    EXPECT_NEAR(left->x, 300, 0.5);
    EXPECT_NEAR(left->y, 250, 0.5) << "50 to the left of a boss flying along +x";
    EXPECT_NEAR(left->heading, kPi / 2, 1e-4);
    EXPECT_NEAR(pieces[1]->x, 320, 0.5);
    EXPECT_NEAR(pieces[1]->y, 150, 0.5);
    EXPECT_NEAR(pieces[1]->heading, kPi, 1e-4) << "the slot's 90 degrees added";
    // The pieces are the last generation: killing one releases nothing more.
    EXPECT_TRUE(DamageBoss(world, left, 1000, left->x, left->y, Projectile::kProjectileOwnerPlayer));
    EXPECT_TRUE(log.Contains("The generation of 2 is too large."));
    Step();
    Step();
    EXPECT_EQ(pool->numberObjects, 1u) << "the two killed and the refused slots are freed";
}

TEST_F(BossTest, DamageMarksSpotsAtMostOncePerSecondAndTheKillEndsTheBoss)
{
    BossPropertiesResource r = PlainRecord();
    r.damageSpotParticleID[1] = 1000; // no particle kinds loaded: no kind resolves
    r.damageSpotMaximum = 4;
    ASSERT_TRUE(LoadRecords({r}) && MakePool());
    Boss* boss = Start(0, 0, 0);
    ASSERT_NE(boss, nullptr);
    EXPECT_EQ(boss->damage.spotsEnabled, 0) << "spots need a particle kind";
    // With a kind, two hits within a second add one spot.
    boss->damage.spotKinds[0] = 7, boss->damage.spotKindCount = 1, boss->damage.spotsEnabled = 1, boss->damage.spotMaximum = 4;
    EXPECT_FALSE(boss->DamageBoss(10, 10, 20));
    EXPECT_EQ(boss->state, Boss::kHit);
    EXPECT_FALSE(boss->DamageBoss(10, -10, 0));
    EXPECT_EQ(boss->damage.spotCount, 1u);
    EXPECT_NEAR(boss->damage.spotX[0], 10, 1e-9);
    EXPECT_NEAR(boss->damage.spotY[0], 20, 1e-9);
    Step(101);
    EXPECT_FALSE(boss->DamageBoss(10, 0, 5));
    EXPECT_EQ(boss->damage.spotCount, 2u);
    EXPECT_FLOAT_EQ(boss->hitPoints, 70);
    // A hit that leaves exactly 0 kills it; without a dying sequence it is
    // destroyed at once, and freed two updates later.
    EXPECT_TRUE(boss->DamageBoss(70, 0, 0));
    EXPECT_EQ(boss->state, Boss::kDestroyed);
    EXPECT_FALSE(boss->alive);
    EXPECT_FALSE(boss->DamageBoss(1, 0, 0)) << "nothing more to kill";
    Step();
    EXPECT_EQ(boss->state, Boss::kInactive);
    Step();
    EXPECT_FALSE(boss->objectActive);
    EXPECT_EQ(pool->numberObjects, 0u);
}

// A death asks the goody pool for the slot's goodies only until it refuses
// one: a count read from a record never keeps the game in the loop.
TEST_F(BossTest, ADeathStopsDroppingGoodiesWhenThePoolRefusesOne)
{
    BossPropertiesResource r = PlainRecord();
    r.goodyFlag = 1;
    r.goodySlotFlag[0] = r.goodySlotFlag[2] = 1;
    ASSERT_TRUE(LoadRecords({r}) && MakePool());
    Boss* boss = Start(0, 0, 0);
    ASSERT_NE(boss, nullptr);
    // No goody kinds are loaded: the pool refuses every goody.
    for (uint32_t slot : {0u, 2u})
    {
        boss->properties.goodyIndex[slot] = 7;
        boss->properties.goodyMinimumCount[slot] = boss->properties.goodyMaximumCount[slot] = 1000;
    }
    const size_t before = log.Count("The resource pointer was NULL.");
    EXPECT_TRUE(boss->DamageBoss(1000, 0, 0));
    EXPECT_EQ(boss->state, Boss::kDestroyed);
    EXPECT_EQ(log.Count("The resource pointer was NULL.") - before, 2u) << "one refusal per slot";
}

TEST_F(BossTest, TheDyingSequenceSlowsSinksAndEndsOnTime)
{
    BossPropertiesResource r = PlainRecord();
    r.dyingSequenceFlag = 1, r.dyingTime = 2;
    r.minimumSpeed = r.maximumSpeed = 100;
    ASSERT_TRUE(LoadRecords({r}) && MakePool());
    Boss* boss = Start(0, 0, 0);
    ASSERT_NE(boss, nullptr);
    boss->nextHeadingModeTime = 1e9; // straight on
    Step();
    EXPECT_TRUE(boss->DamageBoss(1000, 0, 0));
    EXPECT_EQ(boss->state, Boss::kDying);
    Step(100);
    EXPECT_NEAR(boss->damage.dyingProgress, 0.5, 0.02);
    EXPECT_NEAR(boss->velocityY, 50, 2) << "half speed at half way";
    EXPECT_NEAR(boss->altitude, 16, 1) << "half the record's altitude";
    EXPECT_FALSE(boss->IsColliding(0, boss->y)) << "a dying boss is not hit";
    Step(99);
    EXPECT_EQ(boss->state, Boss::kDying);
    Step(3);
    EXPECT_EQ(boss->state, Boss::kInactive) << "destroyed once the dying time is over, then out";
}

TEST_F(BossTest, CirclesCollideByTheirSlotsAndAnArrivingBossStaysOutOfTheGrid)
{
    BossPropertiesResource r = PlainRecord();
    r.circleCount = 16; // validated to 15: slot 15 never collides
    r.circleFlag[15] = 1, r.circleX[15] = -300, r.circleRadius[15] = 30;
    ASSERT_TRUE(LoadRecords({r}) && MakePool());
    Boss* boss = Start(0, 500, 500, kPi / 2); // heading along +x: x to the right is -y
    ASSERT_NE(boss, nullptr);
    EXPECT_TRUE(boss->IsColliding(539, 500));
    EXPECT_FALSE(boss->IsColliding(541, 500));
    // The second circle lies 60 to the boss's right: at (500, 440).
    double cx = 0, cy = 0, radius = 0;
    ASSERT_TRUE(boss->GetCollisionCircleInformation(1, &cx, &cy, &radius));
    // (The sine and cosine come from tables of 7200 steps a turn.)
    EXPECT_NEAR(cx, 500, 0.1);
    EXPECT_NEAR(cy, 440, 0.1);
    EXPECT_EQ(radius, 20);
    EXPECT_TRUE(boss->IsColliding(500, 425));
    EXPECT_FALSE(boss->GetCollisionCircleInformation(15, nullptr, nullptr, nullptr));
    EXPECT_FALSE(boss->IsColliding(500, 800));
    EXPECT_EQ(boss->GetCollisionCircleX(15), 0.0);
    EXPECT_TRUE(boss->IsShipColliding(500, 540.4, 36)) << "within 40 of the centre plus the ship's own size";
    EXPECT_FALSE(boss->IsShipColliding(500, 540.6, 36));

    boss->BeginArrival(timer.clock);
    boss->nextHeadingModeTime = 1e9;
    Step();
    EXPECT_FALSE(InGrid(*boss, boss->x, boss->y)) << "not while arriving";
    EXPECT_GT(boss->arrivalFactor, 0.9f);
    Step(401);
    EXPECT_EQ(boss->arrived, 1);
    EXPECT_EQ(boss->shakeX, 0.0f);
    EXPECT_TRUE(InGrid(*boss, boss->x, boss->y));
}

TEST_F(BossTest, TheTurnLawBrakesTurnsTheShortWayAndFreezes)
{
    // 10 degrees per second, 10 per second squared: a braking window of half
    // of 10 degrees.
    BossPropertiesResource r = PlainRecord();
    r.minimumTurnRate = r.maximumTurnRate = 10;
    r.minimumTurnAcceleration = r.maximumTurnAcceleration = 10;
    ASSERT_TRUE(LoadRecords({r}) && MakePool());
    Boss* boss = Start(0, 0, 0, 0.1);
    ASSERT_NE(boss, nullptr);
    EXPECT_NEAR(boss->brakingWindow, 0.5 * kPi / 18, 1e-5);
    boss->nextHeadingModeTime = 1e9;
    boss->targetHeading = 4.0f;
    Step();
    EXPECT_NEAR(boss->wantedTurnRate, -10 * kPi / 180, 1e-5) << "the short way round is down through 0";
    Step(150);
    EXPECT_GT(boss->heading, 4.0f) << "it wrapped to just below a full turn";
    EXPECT_LT(boss->heading, 2 * kPi);
    // Inside the window the wanted rate falls with the remaining difference.
    boss->heading = 1.0f, boss->targetHeading = 1.0f + 0.5f * boss->brakingWindow;
    Step();
    EXPECT_NEAR(boss->wantedTurnRate, 0.5 * 10 * kPi / 180, 2e-3);

    // Frozen, a chasing boss keeps its place but still aims at the player.
    PlacePlayer(0, 1500);
    boss->headingMode = Boss::kChase;
    enemies.enemyUnitsFrozen = 1;
    const double x = boss->x, y = boss->y;
    const float heading = boss->heading;
    Step(50);
    EXPECT_EQ(boss->x, x);
    EXPECT_EQ(boss->y, y);
    EXPECT_EQ(boss->heading, heading);
    EXPECT_NEAR(boss->targetHeading, std::atan2(0 - x, 1500 - y) + (boss->targetHeading > kPi ? 2 * kPi : 0), 1e-3);
}

TEST_F(BossTest, RecordsThatCannotTurnFlyOnWithoutBreakingTheTurnLaw)
{
    // No turn acceleration: no braking window (not a division by zero).
    // A wander turn drawn at rate 0 by a boss without circles: flown at the
    // fastest rate (not an unbounded one).
    BossPropertiesResource still = PlainRecord(), sizeless = PlainRecord();
    still.minimumTurnAcceleration = still.maximumTurnAcceleration = 0;
    sizeless.circleCount = 0;
    sizeless.minimumTurnRate = sizeless.maximumTurnRate = 0;
    ASSERT_TRUE(LoadRecords({still, sizeless}) && MakePool());
    Boss* a = Start(0, -500, 0);
    Boss* b = Start(1, 500, 0);
    ASSERT_NE(a, nullptr);
    ASSERT_NE(b, nullptr);
    EXPECT_EQ(a->brakingWindow, 0.0f);
    EXPECT_EQ(b->boundingRadius, 0.0f);
    for (Boss* boss : {a, b})
    {
        boss->headingMode = Boss::kWander;
        boss->nextHeadingModeTime = 1e9;
        boss->targetHeading = 1.0f;
    }
    b->targetHeading = b->heading; // its next wander turn is drawn at once
    Step(300);
    for (Boss* boss : {a, b})
    {
        EXPECT_TRUE(std::isfinite(boss->heading));
        EXPECT_TRUE(std::isfinite(boss->turnRate));
        EXPECT_TRUE(std::isfinite(boss->x) && std::isfinite(boss->y));
    }
    EXPECT_NEAR(b->y, 60, 1) << "the sizeless boss flies on at its speed of 20";
}

TEST_F(BossTest, ABossBeyondTheMapIsBroughtBackAndSentTowardTheMiddle)
{
    BossPropertiesResource r = PlainRecord();
    ASSERT_TRUE(LoadRecords({r}) && MakePool());
    Boss* boss = Start(0, 2000 + 80 + 50, 0, 0); // map to 2000, bounding radius 80
    ASSERT_NE(boss, nullptr);
    Step();
    EXPECT_EQ(boss->headingMode, Boss::kCentring);
    EXPECT_LE(boss->x, 2080.0);
    EXPECT_GT(boss->x, 2000.0);
    const CollisionZone& destination = world.field.targetFlightBoundary;
    EXPECT_GE(boss->returnX, destination.minX);
    EXPECT_LE(boss->returnX, destination.maxX);
    // Turned at once toward the return point.
    const double toward = kPi / 2 - std::atan2(boss->returnY - boss->y, boss->returnX - boss->x);
    EXPECT_NEAR(std::sin(boss->heading), std::sin(toward), 0.02);
    EXPECT_NEAR(std::cos(boss->heading), std::cos(toward), 0.02);
    // It flies back inside the centre zone and leaves centring there.
    for (int i = 0; i < 20000 && boss->headingMode == Boss::kCentring; i++)
        Step();
    EXPECT_NE(boss->headingMode, Boss::kCentring);
    const CollisionZone& centre = world.field.openZone;
    EXPECT_GE(boss->x, centre.minX - 50);
    EXPECT_LE(boss->x, centre.maxX + 50);
}

TEST_F(BossTest, AWanderTurnThatWouldLeaveTheRoamingZoneTurnsTheOtherWayAtFullRate)
{
    BossPropertiesResource r = PlainRecord();
    r.minimumTurnRate = 1, r.maximumTurnRate = 2; // slow: a wide circle
    r.minimumWanderAngle = r.maximumWanderAngle = 40;
    ASSERT_TRUE(LoadRecords({r}) && MakePool());
    const CollisionZone& roam = world.field.edgeZone;
    // Flying north close to the roaming zone's east edge: a right turn's
    // circle would cross it.
    int turnedLeft = 0;
    for (uint32_t seed = 1; seed <= 8; seed++)
    {
        world.random.Seed(seed);
        Boss* boss = Start(0, roam.maxX - 60, 0, 0);
        ASSERT_NE(boss, nullptr);
        boss->headingMode = Boss::kWander;
        boss->nextHeadingModeTime = 1e9;
        Step();
        EXPECT_LT(boss->targetHeading, 0.0f) << "seed " << seed << ": always to the left, away from the edge";
        EXPECT_NEAR(std::fabs(boss->turnRate), 2 * kPi / 180, 0.01) << "at the fastest rate";
        turnedLeft += boss->targetHeading < 0 ? 1 : 0;
        boss->objectActive = false;
        Step();
    }
    EXPECT_EQ(turnedLeft, 8);
}

TEST_F(BossTest, TurretsGoOneByOneAsHitPointsFallAndTheFirstOnlyWithTheKill)
{
    ASSERT_TRUE(LoadTurretKind()) << log.Content();
    BossPropertiesResource r = PlainRecord();
    for (uint32_t i = 0; i < 4; i++)
        r.turretFlag[i] = 1, r.turretID[i] = 1000, r.turretX[i] = 10.0f * i;
    r.turretLossFlag = 1;
    ASSERT_TRUE(LoadRecords({r}) && MakePool());
    ASSERT_EQ(manager->GetBossRecord(0)->turretCount, 4u);
    Boss* boss = Start(0, 0, 0);
    ASSERT_NE(boss, nullptr);
    const float expected[4] = {0, 25, 50, 75};
    for (uint32_t i = 0; i < 4; i++)
    {
        EXPECT_EQ(boss->mounts.turretStarted[i], 1) << i;
        EXPECT_FLOAT_EQ(boss->mounts.turretLossThreshold[i], expected[i]) << i;
    }
    EXPECT_EQ(boss->mounts.turretStarted[4], 0);
    EXPECT_EQ(boss->mounts.turretDestroyed[4], 1) << "an empty slot counts as lost";
    // A table of hits: the hit points left and the turrets standing after each.
    const struct
    {
        float damage;
        int32_t destroyed[4];
    } hits[] = {{20, {0, 0, 0, 0}}, {5, {0, 0, 0, 0}}, {0.5f, {0, 0, 0, 1}}, {50, {0, 1, 1, 1}}, {24.5f, {0, 1, 1, 1}}};
    for (const auto& hit : hits)
    {
        const bool killed = boss->DamageBoss(hit.damage, 0, 0);
        SCOPED_TRACE(boss->hitPoints);
        for (uint32_t i = 0; i < 4; i++)
            EXPECT_EQ(boss->mounts.turretDestroyed[i], hit.destroyed[i]) << i;
        EXPECT_EQ(boss->mounts.turrets[3].state == Turret::kDestroyed, hit.destroyed[3] == 1);
        EXPECT_EQ(killed, boss->hitPoints <= 0);
    }
    EXPECT_EQ(boss->hitPoints, 0) << "the last hit left exactly 0: killed, the first turret standing";
    EXPECT_EQ(boss->mounts.turretDestroyed[0], 0);
}

TEST_F(BossTest, TurretsWakeInsideTheAwarenessDistanceAndSleepBeyondIt)
{
    ASSERT_TRUE(LoadTurretKind()) << log.Content();
    BossPropertiesResource r = PlainRecord();
    r.turretFlag[0] = 1, r.turretID[0] = 1000;
    r.awarenessDistance = 300;
    ASSERT_TRUE(LoadRecords({r}) && MakePool());
    Boss* boss = Start(0, 0, 0);
    ASSERT_NE(boss, nullptr);
    boss->speed = 0;
    boss->nextHeadingModeTime = 1e9;
    EXPECT_EQ(boss->mounts.turretsAwake, 1) << "a start wakes them";
    // Exactly at the distance an awake boss stays awake, aiming at its goal.
    PlacePlayer(0, 300);
    boss->goalX = 40, boss->goalY = 70;
    Step();
    EXPECT_EQ(boss->mounts.turretsAwake, 1);
    EXPECT_EQ(boss->mounts.turrets[0].targetX, 40.0f);
    EXPECT_EQ(boss->mounts.turrets[0].targetY, 70.0f);
    // Beyond it they park; exactly at it an asleep boss stays asleep.
    PlacePlayer(0, 300.5);
    Step();
    EXPECT_EQ(boss->mounts.turretsAwake, 0);
    EXPECT_EQ(boss->mounts.turrets[0].state, Turret::kParked);
    PlacePlayer(0, 300);
    Step();
    EXPECT_EQ(boss->mounts.turretsAwake, 0);
    PlacePlayer(0, 299.5);
    Step();
    EXPECT_EQ(boss->mounts.turretsAwake, 1);
    EXPECT_EQ(boss->mounts.turrets[0].state, Turret::kActive);
    // The turret rides on its mount as the boss turns and moves.
    boss->x = 100, boss->heading = 1.0f;
    Step();
    EXPECT_NEAR(boss->mounts.turrets[0].x, boss->x, 0.5);
    EXPECT_NEAR(boss->mounts.turrets[0].carrierHeading, boss->heading, 1e-3);
}

TEST_F(BossTest, TheRadioGreetsOnSightTauntsAfterwardsAndSpeaksTheLastWordAtTheKill)
{
    BossPropertiesResource r = PlainRecord();
    r.radio[0] = {1, 1000, BossLayout::kNone};
    r.radio[2] = {1, 1000, BossLayout::kNone};
    r.radio[3] = {1, 1000, BossLayout::kNone};
    r.minimumRadioPause = r.maximumRadioPause = 10;
    ASSERT_TRUE(LoadRecords({r}) && MakePool());
    Boss* boss = Start(0, 2000, 0); // out of view
    ASSERT_NE(boss, nullptr);
    // No sound kinds are loaded: enable the entries by hand, as a resolved record would.
    for (uint32_t k : {0u, 2u, 3u})
        boss->properties.radio[k].index = 5;
    boss->InitializePilotInteraction();
    EXPECT_EQ(boss->radio.rearmAfterTaunts, 1);
    boss->nextHeadingModeTime = 1e9;
    boss->speed = 0;
    Step(10);
    EXPECT_EQ(boss->radio.greetingPending, 1) << "no word while out of view";
    EXPECT_EQ(boss->radio.tauntCount, 0u) << "no taunt before the greeting";
    boss->x = 100;
    Step();
    EXPECT_EQ(boss->radio.greetingPending, 0);
    EXPECT_NEAR(boss->radio.nextMessageTime, timer.clock + 10, 1e-3);
    const float greeted = boss->radio.nextMessageTime;
    Step(999);
    EXPECT_EQ(boss->radio.tauntCount, 0u) << "a pause of exactly 10 s";
    Step(2);
    EXPECT_EQ(boss->radio.tauntCount, 1u);
    EXPECT_NEAR(boss->radio.nextMessageTime, greeted + 10, 0.02);
    // Out of view, the greeting is armed again only after two taunts.
    boss->x = 2000;
    Step(1001);
    EXPECT_EQ(boss->radio.greetingArmed, 0);
    EXPECT_EQ(boss->radio.tauntCount, 2u);
    Step(1001);
    EXPECT_EQ(boss->radio.greetingArmed, 1);
    EXPECT_EQ(boss->radio.tauntCount, 1u) << "the count starts again, and the taunt of that call is its first";
    // The kill: the last word at once, whatever the pause.
    EXPECT_EQ(boss->radio.defeatPending, 1);
    EXPECT_TRUE(boss->DamageBoss(1000, 0, 0));
    EXPECT_EQ(boss->radio.defeatPending, 0);
}

// The radio sees the screen through the view its pool was lent: the view
// moving onto the boss is a sighting, and without a view nothing is in sight.
TEST_F(BossTest, TheRadioSeesThroughTheViewItsPoolWasLent)
{
    BossPropertiesResource r = PlainRecord();
    r.radio[0] = {1, 1000, BossLayout::kNone};
    r.minimumRadioPause = r.maximumRadioPause = 10;
    ASSERT_TRUE(LoadRecords({r}) && MakePool());
    Boss* boss = Start(0, 2000, 0);
    ASSERT_NE(boss, nullptr);
    boss->properties.radio[0].index = 5;
    boss->InitializePilotInteraction();
    boss->nextHeadingModeTime = 1e9;
    boss->speed = 0;
    Step(10);
    EXPECT_EQ(boss->radio.greetingPending, 1) << "the view is 2000 units away";
    effects.view = nullptr;
    view.shipTargetX = 2000;
    Step(10);
    EXPECT_EQ(boss->radio.greetingPending, 1) << "no view lent: nothing is on the screen";
    effects.view = &view;
    Step();
    EXPECT_EQ(boss->radio.greetingPending, 0) << "the lent view moved onto the boss";
}

TEST_F(BossTest, APoolOfElevenHoldsTenBossesAndALevelEmptiesIt)
{
    ASSERT_TRUE(LoadRecords({PlainRecord()}) && MakePool());
    for (int i = 0; i < 10; i++)
        ASSERT_NE(Start(0, 100.0 * i, 0), nullptr) << i;
    EXPECT_EQ(Start(0, 0, 0), nullptr);
    EXPECT_TRUE(log.Contains("A new boss could not be started."));
    EXPECT_EQ(pool->StartBoss(3, 0, 0, 0, nullptr, nullptr), false) << "an index the manager does not hold";
    EXPECT_TRUE(log.Contains("The resource pointer was NULL."));
    pool->EmptyPool();
    EXPECT_EQ(pool->numberObjects, 0u);
    EXPECT_NE(Start(0, 0, 0), nullptr);
}

TEST_F(BossTest, FlyingFightingAndDyingAllocateNothing)
{
    BossPropertiesResource r = PlainRecord();
    r.dyingSequenceFlag = 1, r.dyingTime = 1;
    r.radio[0] = {1, 1000, BossLayout::kNone};
    ASSERT_TRUE(LoadRecords({r}) && MakePool());
    PlacePlayer(0, 300);
    Boss* bosses[3] = {Start(0, 0, 0), Start(0, 400, 0), Start(0, -400, 0)};
    for (Boss* boss : bosses)
        ASSERT_NE(boss, nullptr);
    Step(5);
    const size_t before = AllocationsSoFar();
    for (int i = 0; i < 600; i++)
    {
        if (i % 50 == 0)
            bosses[0]->DamageBoss(3, bosses[0]->x, bosses[0]->y);
        Step();
    }
    bosses[1]->DamageBoss(1e6, 0, 0);
    Step(200);
    EXPECT_EQ(AllocationsSoFar(), before);
    EXPECT_EQ(bosses[1]->objectActive, false);
}

} // namespace

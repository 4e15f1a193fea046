// The goody and its pool: arrival, collection and fade, hits and destruction,
// wandering inside the bounds, the pull toward the player, the carrier push
// and follow, and the pool's fixed slots.
#include <cmath>
#include <cstring>
#include <limits>
#include <string>

#include "AllocationCounter.h"
#include "GoodyFixture.h"
#include "Logger.h"
#include "SharedWorld.h"
#include "SpriteImage.h"
#include "VideoTimer.h"
#include "World.h"

namespace {

using namespace goody_test;

constexpr double kPi = 3.14159265358979323846;

class GoodyTest : public GoodyFixture
{
protected:
    // The records loaded and the pool made; the first record is `record`.
    void Prepare(const GoodyPropertiesResource& record)
    {
        ASSERT_TRUE(LoadRecords({record})) << log.Content();
        ASSERT_TRUE(MakePool());
    }
    bool InGrid(const Goody& goody) const
    {
        const CollisionSector& sector = world.field.Sector(world.field.SectorOf(goody.x, world.field.fieldMinX),
                                                          world.field.SectorOf(goody.y, world.field.fieldMinY));
        for (const CollisionEntry* e = sector.firstEntry; e != nullptr; e = e->link)
            if (e->family == kCollisionGoody && e->index == goody.slotNumber)
                return true;
        return false;
    }
};

TEST_F(GoodyTest, ArrivesOverTwoSecondsIsCollectedFadesOutAndLeavesThePool)
{
    Prepare(PlainRecord());
    Goody* goody = Start(0, 100, 200);
    ASSERT_NE(goody, nullptr);
    EXPECT_EQ(goody->state, Goody::kActive);
    EXPECT_EQ(goody->arrivalDone, 0u);
    EXPECT_NEAR(goody->radius, std::sqrt(32.0), 1e-5) << "the half-diagonal of its 8 x 8 frame";
    Step();
    EXPECT_TRUE(InGrid(*goody));
    EXPECT_FALSE(goody->CanBeCollected()) << "not while it fades in";
    Step(200);
    EXPECT_EQ(goody->arrivalDone, 1u);
    EXPECT_TRUE(goody->CanBeCollected());
    EXPECT_FLOAT_EQ(goody->shakeX, 0.0f);

    goody->GoodyCollected();
    EXPECT_EQ(goody->state, Goody::kFadingOut);
    goody->GoodyCollected(); // a fading goody is not collected twice
    Step();
    EXPECT_FALSE(InGrid(*goody)) << "a fading goody is out of the grid";
    Step(24);
    EXPECT_EQ(goody->state, Goody::kFadingOut);
    EXPECT_NEAR(goody->fadeProgress, 0.5, 0.03);
    Step(30);
    EXPECT_EQ(goody->state, Goody::kInactive);
    Step();
    EXPECT_FALSE(goody->objectActive);
    EXPECT_EQ(pool->numberObjects, 0u);
}

TEST_F(GoodyTest, WithoutFadeOutACollectedGoodyIsGoneAtTheNextStepAndATestCollectionStays)
{
    GoodyPropertiesResource r = PlainRecord();
    r.fadeOutFlag = 0;
    Prepare(r);
    Goody* goody = Start(0, 0, 0);
    ASSERT_NE(goody, nullptr);
    goody->StartTestCollection();
    EXPECT_EQ(goody->state, Goody::kActive) << "a test collection without fade-out leaves it in play";
    goody->GoodyCollected();
    Step();
    EXPECT_FALSE(goody->objectActive);
    EXPECT_EQ(pool->numberObjects, 0u);
}

TEST_F(GoodyTest, AFadeOfNoLengthEndsAtOnce)
{
    GoodyPropertiesResource r = PlainRecord();
    r.fadeOutTime = 0;
    Prepare(r);
    Goody* goody = Start(0, 0, 0);
    ASSERT_NE(goody, nullptr);
    goody->GoodyCollected();
    Step();
    EXPECT_EQ(goody->fadeProgress, 1.0f) << "no division by the zero fade time";
    EXPECT_EQ(goody->state, Goody::kInactive);
}

TEST_F(GoodyTest, HitsDamageThenDestroyAndTheFlashQuickensAsTheyRunOut)
{
    // Records 0, 1 and 2 take 2, 0 and 3 hits; destruction fades whatever the flag.
    std::vector<GoodyPropertiesResource> records(3, PlainRecord());
    records[0].hitCount = 2, records[1].hitCount = 0, records[2].hitCount = 3;
    for (GoodyPropertiesResource& r : records)
        r.fadeOutFlag = 0;
    ASSERT_TRUE(LoadRecords(records));
    ASSERT_TRUE(MakePool());
    struct Case
    {
        uint32_t record;
        std::vector<bool> results;
    };
    for (const Case& c : {Case{0, {false, false, true}}, Case{1, {true}}})
    {
        SCOPED_TRACE(c.record);
        Goody* goody = Start(c.record, 0, 0);
        ASSERT_NE(goody, nullptr);
        for (bool destroyed : c.results)
            EXPECT_EQ(goody->DamageGoody(0, 0, true), destroyed);
        EXPECT_EQ(goody->state, Goody::kFadingOut);
    }

    Goody* goody = Start(2, 0, 0);
    ASSERT_NE(goody, nullptr);
    Step();
    EXPECT_EQ(goody->flashPhase, 0.0f) << "an undamaged goody does not flash";
    // One, two and four cycles a second after the first, second and third hit.
    for (double cycles : {1.0, 2.0, 4.0})
    {
        goody->DamageGoody(0, 0, true);
        Step(10);
        EXPECT_NEAR(goody->flashPhase, 2 * kPi * cycles * 0.1, 1e-4) << cycles;
    }
}

TEST_F(GoodyTest, TheWarningPausesForASecondEvenWhenItIsSkipped)
{
    GoodyPropertiesResource r = PlainRecord();
    r.hitCount = 5;
    Prepare(r);
    Goody* goody = Start(0, 0, 0);
    ASSERT_NE(goody, nullptr);
    goody->DamageGoody(0, 0, true);
    EXPECT_NEAR(goody->nextMessageTime, timer.clock + 1.0, 1e-3);
    const float first = goody->nextMessageTime;
    timer.clock += 0.5;
    goody->DamageGoody(0, 0, false);
    EXPECT_EQ(goody->nextMessageTime, first) << "a second hit within the second starts nothing";
}

TEST_F(GoodyTest, MovesOnItsHeadingAndTurnsBackAtTheWanderBounds)
{
    GoodyPropertiesResource r = PlainRecord();
    r.minimumSpeed = r.maximumSpeed = 100;
    Prepare(r);
    Goody* goody = Start(0, 0, 0);
    ASSERT_NE(goody, nullptr);
    goody->heading = goody->targetHeading = static_cast<float>(kPi / 2); // along +x
    Step(100);
    EXPECT_NEAR(goody->x, 100.0, 0.1);
    EXPECT_NEAR(goody->y, 0.0, 0.1);

    // The wander bounds lie 256 outside the map: beyond +1256 heading right it turns.
    const double h = kPi / 3;
    goody->x = 1260;
    goody->heading = goody->targetHeading = static_cast<float>(h);
    Step();
    EXPECT_NEAR(goody->heading, 2 * kPi - h, 1e-5);
    // Beyond it while already heading left it keeps its heading.
    goody->x = 1300;
    Step();
    EXPECT_NEAR(goody->heading, 2 * kPi - h, 1e-5);
}

// A goody times and moves by the clock of the world it is lent through the
// effects' table, whatever the program's clock says; a pool lent a table
// without a clock is not made ready.
TEST_F(GoodyTest, TimesAndMovesByTheClockItIsLentNotTheProgramsOne)
{
    // The program's clock far from the lent one and at five times its step;
    // it stands still while the lent one moves.
    VideoTimer program;
    program.clock = 5000.0;
    program.fixedStep = 0.05;
    VideoTimer::videoTimer = &program;

    GoodyPropertiesResource r = PlainRecord();
    r.minimumSpeed = r.maximumSpeed = 100;
    r.hitCount = 5;
    Prepare(r);
    Goody* goody = Start(0, 0, 0);
    ASSERT_NE(goody, nullptr);
    goody->heading = goody->targetHeading = static_cast<float>(kPi / 2); // along +x
    Step(100);
    EXPECT_NEAR(goody->x, 100.0, 0.1) << "a hundred steps of 0.01 s at 100 units a second";
    EXPECT_EQ(goody->arrivalDone, 0u) << "the arrival lasts two seconds of the lent clock";
    Step(101);
    EXPECT_EQ(goody->arrivalDone, 1u);
    goody->DamageGoody(0, 0, true);
    EXPECT_NEAR(goody->nextMessageTime, timer.clock + 1.0, 1e-3);

    GoodyList unlent;
    const EffectPools noClock = [this] {
        EffectPools table;
        table.random = &random;
        return table;
    }();
    unlent.collisions = &world.field;
    unlent.playerAircraftList = players.pool;
    unlent.effects = &noClock;
    unlent.tables = &tables;
    EXPECT_FALSE(unlent.Initialize());
    EXPECT_NE(log.Content().find("No clock was lent to the pool of the goodies."), std::string::npos);
}

TEST_F(GoodyTest, ANearPlayerPullsItWithAtLeastTheMinimumOffset)
{
    GoodyPropertiesResource r = PlainRecord();
    r.attractionFlag = 1;
    Prepare(r);
    Goody* goody = Start(0, 0, 0);
    ASSERT_NE(goody, nullptr);
    PlacePlayer(50, -200);
    Step();
    EXPECT_EQ(goody->attracted, 1u);
    // The pull (8 x 128, 8 x -200) for one step of 0.01 s.
    EXPECT_NEAR(goody->attractionVelocityX, 10.24, 1e-4);
    EXPECT_NEAR(goody->attractionVelocityY, -16.0, 1e-4);
    EXPECT_EQ(goody->trail[0].set, 1u);

    PlacePlayer(640, 0);
    goody->x = goody->y = 0;
    Step();
    EXPECT_EQ(goody->attracted, 0u) << "640 units away is out of reach";
    EXPECT_EQ(goody->trail[0].set, 0u);
}

TEST_F(GoodyTest, PushesDriftACarrierGoodyWhichThenFollowsTheCarrierHome)
{
    GoodyPropertiesResource r = PlainRecord();
    r.carrierGoodyFlag = 1;
    r.pushFactor = 2;
    Prepare(r);
    int32_t carrierActive = 1;
    double carrierX = 600, carrierY = 0;
    pool->carrierLinked = 1;
    pool->carrierActive = &carrierActive;
    pool->carrierX = &carrierX;
    pool->carrierY = &carrierY;
    Goody* goody = Start(0, 0, 0);
    ASSERT_NE(goody, nullptr);
    ASSERT_EQ(goody->followTargetSet, 1u);

    // From behind (the pusher heads away from the goody): counted, no drift.
    goody->BounceGoody(-10, 0, -kPi / 2, 200);
    EXPECT_EQ(goody->bouncing, 0u);
    EXPECT_EQ(goody->pushesSinceMessage, 1u);
    goody->BounceGoody(-10, 0, kPi / 2, 200);
    EXPECT_EQ(goody->pushesSinceMessage, 1u) << "within 0.1 s of the last push: ignored";
    timer.clock += 0.2;
    goody->BounceGoody(-10, 0, kPi / 2, 200);
    EXPECT_EQ(goody->bouncing, 1u);
    EXPECT_NEAR(goody->bounceSpeed, 400.0, 1e-3);
    EXPECT_NEAR(goody->bounceBearing, kPi / 2, 1e-6);
    EXPECT_NEAR(goody->bounceDeceleration, 200.0, 1e-3);

    // It drifts toward the carrier until it is captured, then follows it in.
    for (int i = 0; i < 2000 && goody->delivered == 0; i++)
        Step();
    EXPECT_EQ(goody->following, 1u);
    EXPECT_EQ(goody->delivered, 1u);
    EXPECT_LT(std::hypot(goody->x - carrierX, goody->y - carrierY), 32.0);
    const double lastPush = goody->lastPushTime;
    timer.clock += 1.0;
    goody->BounceGoody(goody->x - 10, goody->y, kPi / 2, 200);
    EXPECT_EQ(goody->lastPushTime, lastPush) << "a following goody is not pushed";
}

TEST_F(GoodyTest, ARandomStartFramePicksEachSpritesFrameWithinItsOwnImage)
{
    GoodyPropertiesResource r = PlainRecord();
    r.randomStartFrameFlag = 1;
    r.overlayFlag = 1;
    r.overlayImageID = kOverlaySheet;
    Prepare(r);
    for (int i = 0; i < 20; i++)
    {
        Goody* goody = Start(0, 0, 0);
        ASSERT_NE(goody, nullptr);
        EXPECT_LE(goody->sprite.currentFrame, goody->images.sprite->lastFrame);
        EXPECT_LE(goody->overlay.currentFrame, goody->images.overlay->lastFrame);
        EXPECT_GE(goody->overlay.framePosition, goody->images.overlay->firstFrame);
    }
}

TEST_F(GoodyTest, ThePoolNumbersItsSlotsFillsUpAndStartsAndStepsWithoutAllocating)
{
    Prepare(PlainRecord());
    for (uint16_t i = 0; i < GoodyList::kCapacity; i++)
        EXPECT_EQ(pool->GetObject(i)->slotNumber, i);

    Goody* out = reinterpret_cast<Goody*>(&out);
    EXPECT_FALSE(pool->StartGoody(1, 0, 0, 32, false, &out));
    EXPECT_EQ(out, reinterpret_cast<Goody*>(&out)) << "a bad index leaves the caller's pointer";
    EXPECT_TRUE(log.Contains("The resource pointer was NULL."));
    EXPECT_FALSE(pool->StartGoodyWithResourceID(1050, 0, 0, 32, false, &out));
    EXPECT_TRUE(log.Contains("Could not get goody resource index from resource 1050."));

    // The trace log is off while counting, as in a game without log files.
    size_t during = 0;
    uint32_t started = 0;
    {
        SavedGlobals logOff(Logger::logger);
        Logger::logger = nullptr;
        const size_t before = AllocationsSoFar();
        for (int i = 0; i < GoodyList::kCapacity + 5; i++)
            started += Start(0, 10.0 * i, 0) != nullptr ? 1 : 0;
        Step(100);
        during = AllocationsSoFar() - before;
    }
    EXPECT_EQ(started, GoodyList::kCapacity - 1u) << "a pool holds one object fewer than its slots";
    EXPECT_EQ(pool->numberObjects, GoodyList::kCapacity - 1u);
    EXPECT_EQ(out, reinterpret_cast<Goody*>(&out));
    EXPECT_FALSE(pool->StartGoody(0, 0, 0, 32, false, &out));
    EXPECT_EQ(out, nullptr) << "a full pool clears the caller's pointer";
    EXPECT_TRUE(log.Contains("A new goody could not be started."));
    EXPECT_EQ(during, 0u);
}

} // namespace

namespace {

// A flight particle rate beyond any count a step could start (found by the
// record's fuzz target) starts at most what the particle pool holds and
// leaves no debt behind.
TEST_F(GoodyTest, AnImpossibleFlightParticleRateIsCutToThePoolsSize)
{
    std::vector<GoodyPropertiesResource> records(2, PlainRecord());
    records[0].flightParticleRate = 1e21f;
    records[1].flightParticleRate = std::numeric_limits<float>::infinity();
    for (GoodyPropertiesResource& r : records)
        r.flightParticleFlag = 1;
    ASSERT_TRUE(LoadRecords(records));
    ASSERT_TRUE(MakePool());
    for (uint32_t index : {0u, 1u})
    {
        SCOPED_TRACE(index);
        Goody* goody = Start(index, 0, 0);
        ASSERT_NE(goody, nullptr);
        Step(2);
        EXPECT_EQ(goody->flightParticleAccumulator, 0.0f);
    }
}

} // namespace

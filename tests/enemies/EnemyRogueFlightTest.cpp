// A rogue in flight: its maneuver choices and the harass target, steering,
// the fade-in and its entry in the field, damage to death (explosion or
// spiral crash) with the pilot's bail-out and parachute, the escape, the
// pilot's lines, the pool and a flight without allocation.
#include <cmath>

#include "AllocationCounter.h"
#include "EnemyRogueFixture.h"
#include "HudItems.h"
#include "SharedWorld.h"
#include "ViewTransform.h"
#include "World.h"

namespace {

using namespace rogue_test;

constexpr double kPi = 3.14159265358979323846;

class EnemyRogueFlightTest : public EnemyRogueFixture
{
protected:
    void SetUp() override
    {
        EnemyRogueFixture::SetUp();
        ASSERT_TRUE(LoadRecords({AceRecord()}));
        ASSERT_TRUE(MakePool());
    }
    // Steps until `done` or `seconds` have passed; true when done.
    template <class Done>
    bool StepUntil(EnemyRogue& rogue, double seconds, Done done)
    {
        for (int i = 0; i < static_cast<int>(seconds * 100); ++i)
        {
            Step(rogue);
            if (done())
                return true;
        }
        return false;
    }
    size_t Registered(uint32_t kind) const
    {
        size_t n = 0;
        for (const Registration& r : registrations)
            n += r.kind == kind ? 1 : 0;
        return n;
    }
};

TEST_F(EnemyRogueFlightTest, WithoutDecisionFlagsItAlternatesCruiseAndHarass)
{
    PlacePlayer(0, 0, 0);
    EnemyRogue* rogue = Start(0, 200, 0, 0);
    ASSERT_NE(rogue, nullptr);
    bool cruised = false, harassed = false;
    for (int i = 0; i < 3000; ++i)
    {
        Step(*rogue);
        EXPECT_TRUE(rogue->maneuver == EnemyRogue::kManeuverCruise || rogue->maneuver == EnemyRogue::kManeuverHarass ||
                    rogue->maneuver == EnemyRogue::kManeuverReentry)
            << rogue->maneuver;
        cruised |= rogue->maneuver == EnemyRogue::kManeuverCruise;
        if (rogue->maneuver == EnemyRogue::kManeuverHarass)
        {
            harassed = true;
            // The target is the player's position plus an offset within 256 on each of its axes.
            EXPECT_LE(std::fabs(rogue->harassOffsetX), 256.0);
            EXPECT_LE(std::fabs(rogue->harassOffsetY), 256.0);
        }
    }
    EXPECT_TRUE(cruised);
    EXPECT_TRUE(harassed);
}

TEST_F(EnemyRogueFlightTest, TheHarassTargetMovesWithThePlayerInItsFrame)
{
    EnemyRogue* rogue = Start(0, 300, 300, 0);
    ASSERT_NE(rogue, nullptr);
    rogue->maneuver = EnemyRogue::kManeuverHarass;
    rogue->nextDecisionTime = timer.clock + 100;
    rogue->harassTime = timer.clock + 100; // no new offset in this test
    rogue->harassOffsetX = 100;
    rogue->harassOffsetY = 50;
    const struct
    {
        double px, py, heading, tx, ty;
    } cases[] = {
        {0, 0, 0, 100, 50},              // across is +x, along is +y
        {10, 20, kPi / 2, 60, -80},      // heading +x: across is -y, along is +x
        {-5, 0, kPi, -105, -50},
    };
    for (const auto& c : cases)
    {
        PlacePlayer(c.px, c.py, c.heading);
        Step(*rogue);
        EXPECT_NEAR(rogue->targetX, c.tx, 0.5) << c.heading;
        EXPECT_NEAR(rogue->targetY, c.ty, 0.5) << c.heading;
    }
}

TEST_F(EnemyRogueFlightTest, SteersTheShortWayRound)
{
    EnemyRogue* rogue = Start(0, 0, 0, 1.0);
    ASSERT_NE(rogue, nullptr);
    const double tenDegrees = 10 * kPi / 180;
    for (double offset : {-tenDegrees, tenDegrees, 350 * kPi / 180})
    {
        rogue->targetBearing = rogue->bearing + offset;
        const double expected = offset > 0 && offset < kPi ? 1.0 : -1.0;
        EXPECT_EQ(std::copysign(1.0, rogue->SteeringTurnRate()), expected) << offset;
    }
}

TEST_F(EnemyRogueFlightTest, ThePlayerPointingAtItOrFleeingAheadOfItCallsForAnEvasion)
{
    EnemyRogue* rogue = Start(0, 0, 200, 0);
    ASSERT_NE(rogue, nullptr);
    rogue->awarenessDistance = 300;
    rogue->awarenessDistanceSquared = 300 * 300;
    const struct
    {
        double px, py, heading;
        bool needed;
    } cases[] = {
        {0, 0, 0, true},                 // the player points at it
        {0, 0, 20 * kPi / 180, true},    // within 30 degrees
        {0, 0, 40 * kPi / 180, false},
        {0, 400, 0, true},               // flying straight away ahead of it
        {0, 400, kPi / 2, false},
        {0, -200, 0, false},             // beyond the awareness distance
    };
    for (const auto& c : cases)
    {
        PlacePlayer(c.px, c.py, c.heading);
        EXPECT_EQ(rogue->EvasiveManeuverNeeded(), c.needed) << c.py << " " << c.heading;
    }
}

TEST_F(EnemyRogueFlightTest, DuringARollItCannotBeHitAndComesBackToCruise)
{
    PlacePlayer(0, 0, 0);
    EnemyRogue* rogue = Start(0, 0, 100, 0);
    ASSERT_NE(rogue, nullptr);
    // A roller: the record's flag (its full-roll image is there) and a quick roll.
    rogue->properties.canRoll = 1;
    rogue->properties.rollHalfTime = 0.5f;
    timer.clock += 5; // past the evasive interval
    rogue->StartEvasiveManeuver();
    ASSERT_TRUE(rogue->maneuver == EnemyRogue::kManeuverRollNegative ||
                rogue->maneuver == EnemyRogue::kManeuverRollPositive);
    Step(*rogue);
    EXPECT_EQ(rogue->targetable, 0u);
    EXPECT_FALSE(rogue->IsColliding(rogue->x, rogue->y + 4));
    EXPECT_FALSE(rogue->DamageRogue(1000, rogue->x, rogue->y)) << "no hit lands during a roll";
    EXPECT_EQ(rogue->hitPoints, rogue->maxHitPoints);
    ASSERT_TRUE(StepUntil(*rogue, 2.0, [&] { return !EnemyRogue::Acrobatic(rogue->maneuver); }));
    EXPECT_EQ(rogue->roll, 0.0);
    Step(*rogue);
    EXPECT_EQ(rogue->targetable, 1u);
}

TEST_F(EnemyRogueFlightTest, FadesInBeforeEnteringTheField)
{
    EnemyRogue* rogue = Start(0, 0, 0, 0);
    ASSERT_NE(rogue, nullptr);
    rogue->arrived = 0;
    rogue->arrivalTime = timer.clock;
    rogue->arrivalFade = 1.0;
    Step(*rogue);
    EXPECT_EQ(Registered(EnemyRogue::kCollisionKind), 0u) << "not in the field while fading in";
    EXPECT_LE(std::fabs(rogue->jitterX), 16.0);
    ASSERT_TRUE(StepUntil(*rogue, 2.5, [&] { return rogue->arrived == 1; }));
    EXPECT_NEAR(timer.clock - rogue->arrivalTime, 2.0, 0.02);
    registrations.clear();
    Step(*rogue);
    ASSERT_EQ(Registered(EnemyRogue::kCollisionKind), 1u);
    EXPECT_EQ(registrations.back().index, rogue->slotIndex);
    EXPECT_EQ(rogue->jitterX, 0.0);
}

TEST_F(EnemyRogueFlightTest, AHitOnlyKillsAtZeroAndThePilotBailsOutAndComesDown)
{
    // Each seed takes the death choice one way; both end with the slot free
    // once the parachute has landed.
    bool exploded = false, crashed = false;
    for (uint32_t seed = 1; seed < 40 && !(exploded && crashed); ++seed)
    {
        for (uint16_t i = 0; i < pool->numberAllocated; ++i)
            pool->GetObject(i)->mode = EnemyRogue::kRogueInactive;
        pool->Update();
        world.random.Seed(seed);
        EnemyRogue* rogue = Start(0, 0, 0, 0);
        ASSERT_NE(rogue, nullptr);
        Step(*rogue);
        EXPECT_FALSE(rogue->DamageRogue(9.5, 0, 4));
        EXPECT_EQ(rogue->mode, EnemyRogue::kRogueFlying);
        EXPECT_TRUE(rogue->DamageRogue(0.5, 0, 4)) << "exactly 0 kills";
        EXPECT_EQ(rogue->targetable, 0u);
        EXPECT_FALSE(rogue->DamageRogue(5, 0, 4)) << "a dying rogue takes no more hits";
        EXPECT_FALSE(rogue->IsColliding(0, 4));
        ASSERT_EQ(rogue->parachute.active, 1u) << "the pilot bails out";
        if (rogue->mode == EnemyRogue::kRogueSpiralCrash)
        {
            crashed = true;
            // From altitude 32 the crash lasts about a second, the roll reaching 180.
            ASSERT_TRUE(StepUntil(*rogue, 1.2, [&] { return rogue->mode == EnemyRogue::kRogueExploding; }));
        }
        else
        {
            ASSERT_EQ(rogue->mode, EnemyRogue::kRogueExploding);
            exploded = true;
        }
        // The fade is over long before the pilot lands; the slot waits for the parachute.
        ASSERT_TRUE(StepUntil(*rogue, 1.0, [&] { return rogue->deathFraction > 1.0; }));
        EXPECT_EQ(rogue->mode, EnemyRogue::kRogueExploding);
        registrations.clear();
        Step(*rogue);
        ASSERT_EQ(Registered(EnemyRogue::kParachuteKind), 1u) << "shots can meet the parachute";
        EXPECT_EQ(registrations.back().radius, rogue->parachuteRadius);
        EXPECT_NE(rogue->parachuteRadius, 32.0) << "its image's half diagonal";
        ASSERT_TRUE(StepUntil(*rogue, 15, [&] { return rogue->parachute.active == 0; }));
        Step(*rogue);
        Step(*rogue);
        EXPECT_EQ(rogue->active, 0u);
        pool->Update();
        EXPECT_EQ(pool->numberObjects, 0u);
    }
    EXPECT_TRUE(exploded);
    EXPECT_TRUE(crashed);
}

TEST_F(EnemyRogueFlightTest, AnEscapingRogueNeverDiesAndLeavesAfterThreeSeconds)
{
    EnemyRogue* rogue = Start(0, 0, 0, kPi / 2);
    ASSERT_NE(rogue, nullptr);
    rogue->escapes = 1;
    Step(*rogue);
    rogue->roll = 40;
    EXPECT_TRUE(rogue->DamageRogue(100, 0, 0));
    EXPECT_EQ(rogue->mode, EnemyRogue::kRogueEscaping);
    EXPECT_EQ(rogue->parachute.active, 0u) << "no bail-out";
    const double startX = rogue->x, bearing = rogue->bearing;
    Step(*rogue);
    EXPECT_GT(rogue->x, startX) << "it flies straight on";
    EXPECT_EQ(rogue->bearing, bearing);
    EXPECT_LT(rogue->roll, 40.0) << "and levels its wings";
    EXPECT_TRUE(StepUntil(*rogue, 3.1, [&] { return rogue->mode == EnemyRogue::kRogueInactive; }));
    EXPECT_GT(timer.clock - rogue->escapeTime, 2.99);
    EXPECT_EQ(rogue->roll, 0.0);
}

TEST_F(EnemyRogueFlightTest, WhileFrozenItHoldsItsPlaceYetFadesIn)
{
    EnemyRogue* rogue = Start(0, 100, 100, 1.0);
    ASSERT_NE(rogue, nullptr);
    rogue->arrived = 0;
    rogue->arrivalTime = timer.clock;
    enemies.enemyUnitsFrozen = 1;
    ASSERT_TRUE(StepUntil(*rogue, 2.5, [&] { return rogue->arrived == 1; }));
    EXPECT_EQ(rogue->x, 100.0);
    EXPECT_EQ(rogue->y, 100.0);
    EXPECT_EQ(rogue->bearing, 1.0);
}

TEST_F(EnemyRogueFlightTest, PilotLinesFollowTheViewAndTheTimer)
{
    EnemyRogue* rogue = Start(0, 0, 0, 0);
    ASSERT_NE(rogue, nullptr);
    EXPECT_EQ(rogue->messagesEnabled, 0u) << "a record without lines says nothing";
    // With usable lines (as a loaded record gives them) the sighting waits for the view.
    rogue->sightingEnabled = rogue->sightingArmed = rogue->sightingPending = 1;
    rogue->tauntEnabled = rogue->messagesEnabled = rogue->rearmAfterTaunts = 1;
    rogue->properties.minMessageInterval = rogue->properties.maxMessageInterval = 10;
    // The view the rogue is lent with its effects.
    ViewTransform view;
    view.visibleAreaHalfWidth = view.visibleAreaHalfHeight = 100;
    view.shipTargetX = 5000;
    view.shipTargetY = 5000;
    EffectPools lent;
    lent.view = &view;
    rogue->effects = &lent;
    rogue->UpdatePilotInteraction();
    EXPECT_EQ(rogue->sightingArmed, 1u) << "out of view: no sighting";
    EXPECT_EQ(rogue->tauntCount, 0u) << "nor a taunt before the sighting";
    view.shipTargetX = rogue->x;
    view.shipTargetY = rogue->y;
    // In view: the sighting line, and (the HUD staying free, as no sound
    // plays here) the first taunt in the same step.
    ASSERT_TRUE(world.hud.SpeechSlotFree());
    rogue->UpdatePilotInteraction();
    EXPECT_EQ(rogue->sightingArmed, 0u);
    EXPECT_EQ(rogue->tauntCount, 1u);
    EXPECT_GE(rogue->nextMessageTime, timer.clock + 10);
    // Before the timer nothing more.
    rogue->UpdatePilotInteraction();
    EXPECT_EQ(rogue->tauntCount, 1u);
    // Out of view after the timer: one taunt since the sighting is not
    // enough to arm it again, two are.
    view.shipTargetX = 5000;
    timer.clock = rogue->nextMessageTime + 0.01;
    rogue->UpdatePilotInteraction();
    EXPECT_EQ(rogue->sightingArmed, 0u);
    EXPECT_EQ(rogue->tauntCount, 2u);
    timer.clock = rogue->nextMessageTime + 0.01;
    rogue->UpdatePilotInteraction();
    EXPECT_EQ(rogue->sightingArmed, 1u);
    EXPECT_EQ(rogue->tauntCount, 1u) << "counted afresh from the re-arming";
}

TEST_F(EnemyRogueFlightTest, AFullPoolStartsNoMoreUntilAnEndedRogueFreesItsSlot)
{
    // The six slots hold as many live rogues as the generic pool hands out.
    std::vector<EnemyRogue*> rogues;
    EnemyRogue* rogue = nullptr;
    while (rogues.size() < 10 && (rogue = Start(0, rogues.size() * 50.0, 0, 0)) != nullptr)
        rogues.push_back(rogue);
    ASSERT_GE(rogues.size(), 5u);
    ASSERT_LE(rogues.size(), 6u);
    EnemyRogue* none = rogues[0];
    EXPECT_FALSE(pool->StartEnemyRogue(0, 0, 0, 0, 32, nullptr, nullptr, nullptr, nullptr, 0, 0, 0, 0, 0, &none));
    EXPECT_EQ(none, nullptr);
    EXPECT_TRUE(log.Contains("A new enemy rogue could not be started."));
    EXPECT_FALSE(pool->StartEnemyRogue(7, 0, 0, 0, 32, nullptr, nullptr, nullptr, nullptr, 0, 0, 0, 0, 0, nullptr));
    EXPECT_TRUE(log.Contains("The resource pointer was NULL."));
    EXPECT_FALSE(pool->StartEnemyRogueWithResourceID(4242, 0, 0, 0, 32, nullptr, nullptr, nullptr, nullptr, 0, 0, 0,
                                                     0, 0, nullptr));
    EXPECT_TRUE(log.Contains("Could not get enemy rogue resource index from resource 4242."));
    const size_t full = rogues.size();
    rogues[2]->escapes = 1;
    ASSERT_TRUE(rogues[2]->DamageRogue(100, 0, 0));
    for (int i = 0; i < 320; ++i)
    {
        timer.clock += timer.FrameDuration();
        pool->Update();
    }
    EXPECT_EQ(pool->numberObjects, full - 1);
    EXPECT_NE(Start(0, 0, 0, 0), nullptr) << "the escaped rogue's slot is free again";
}

TEST_F(EnemyRogueFlightTest, AFlightAllocatesNothing)
{
    PlacePlayer(0, 0, 0);
    EnemyRogue* rogue = Start(0, 150, 150, 0);
    ASSERT_NE(rogue, nullptr);
    Step(*rogue);
    const size_t before = AllocationsSoFar();
    for (int i = 0; i < 500; ++i)
    {
        registrations.clear();
        Step(*rogue);
    }
    rogue->DamageRogue(100, rogue->x, rogue->y);
    for (int i = 0; i < 300; ++i)
    {
        registrations.clear();
        Step(*rogue);
    }
    EXPECT_EQ(AllocationsSoFar(), before);
}

} // namespace

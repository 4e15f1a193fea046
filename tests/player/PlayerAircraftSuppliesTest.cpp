// Fuel and shield of the controlled aircraft flown headless on the fixed step:
// the thresholds derived from the capacities, burning per throttle and
// afterburner, refuelling and regeneration, running out of fuel, the fuel
// warnings with their speeches asked for once, the damage smoke points and
// invincibility.
#include <gtest/gtest.h>

#include <cmath>

#include "PlayerAircraftRulesFixture.h"
#include "SharedWorld.h"
#include "World.h"

namespace {

using namespace player_test;
using A = PlayerAircraft;

class PlayerAircraftSuppliesTest : public PlayerAircraftRulesFixture
{
};

TEST_F(PlayerAircraftSuppliesTest, ThresholdsAndRatesFollowTheCapacities)
{
    struct Case
    {
        float capacity, burn, refuelTime, regenerationTime;
        float low, critical, refuelRate, regenerationRate;
    };
    const std::vector<Case> cases = {
        {100, 1, 10, 20, 30, 10, 10, 5},
        {40, 2, 0, -1, 20, 20, 0, 0}, // half the tank when 30 s of burn exceed it; no time, no refill
        {15, 2, 5, 0, 7.5f, 3.75f, 3, 0},
        {0, 1, 10, 10, 0, 0, 0, 10}, // an empty tank: no division by its size
    };
    ForEachCase<Case>(
        cases,
        [](PlayerAircraftPropertiesResource& r, const Case& c) {
            r.fuelCapacity = c.capacity;
            r.fuelBurnRate = c.burn;
            r.refuelTime = c.refuelTime;
            r.shieldRegenerationTime = c.regenerationTime;
        },
        [&](const Case& c) {
        EXPECT_FLOAT_EQ(aircraft->supplies.lowFuelThreshold, c.low);
        EXPECT_FLOAT_EQ(aircraft->supplies.criticalFuelThreshold, c.critical);
        EXPECT_FLOAT_EQ(aircraft->supplies.refuelRate, c.refuelRate);
        EXPECT_FLOAT_EQ(aircraft->supplies.shieldRegenRate, c.regenerationRate);
        EXPECT_FLOAT_EQ(aircraft->supplies.inverseMaxFuel, c.capacity > 0 ? 1 / c.capacity : 0);
        EXPECT_FLOAT_EQ(aircraft->supplies.lowShieldThreshold, 25);
        EXPECT_FLOAT_EQ(aircraft->supplies.criticalShieldThreshold, 10);
        });
}

TEST_F(PlayerAircraftSuppliesTest, NoBurnGivesAnUnboundedRange)
{
    fuelCheat = 2;
    Fly();
    EXPECT_EQ(aircraft->supplies.burnRate, 0);
    EXPECT_TRUE(std::isinf(aircraft->supplies.rangeFactor));
    const float before = aircraft->supplies.fuel;
    Run(5);
    EXPECT_EQ(aircraft->supplies.fuel, before);
}

TEST_F(PlayerAircraftSuppliesTest, FuelBurnsByThrottleAndAfterburner)
{
    Fly([](PlayerAircraftPropertiesResource& r) { r.accelerationTime = 0; }); // full throttle at once
    // Cruise: 1 unit a second.
    Run(2);
    EXPECT_NEAR(aircraft->supplies.fuel, 98, 1e-3);
    // Full afterburner: throttle 2 (maximum speed twice the cruise speed),
    // factor 2: 1 + (2 - 1) * 2 = 3 units a second.
    for (int i = 0; i < 100; i++)
    {
        aircraft->ActivateAfterburner(1.0);
        Step(*aircraft);
    }
    EXPECT_FLOAT_EQ(aircraft->throttle, 2);
    EXPECT_NEAR(aircraft->supplies.fuel, 95.01f, 0.02);
    EXPECT_NEAR(aircraft->supplies.range, aircraft->supplies.fuel * 100 * 0.9, 0.1);
}

TEST_F(PlayerAircraftSuppliesTest, ParkedAircraftRefuelAndRecharge)
{
    LoadKinds({{}, {}});
    for (int32_t fast : {0, 1})
    {
        SCOPED_TRACE(fast);
        fastRefuelCheat = fast;
        Take(static_cast<uint32_t>(fast));
        aircraft->SetMode(A::Parked);
        aircraft->supplies.fuel = 0;
        aircraft->supplies.shield = 50;
        Run(5);
        EXPECT_NEAR(aircraft->supplies.fuel, fast ? 100 : 50, 0.05);
        EXPECT_NEAR(aircraft->supplies.shield, 75, 0.05);
        Run(20);
        EXPECT_EQ(aircraft->supplies.fuel, 100);
        EXPECT_EQ(aircraft->supplies.shield, 100);
    }
}

TEST_F(PlayerAircraftSuppliesTest, ShieldRegeneratesInFlightOnlyOnTheEasiestLevelOrWithTheCheat)
{
    struct Case
    {
        uint32_t difficulty;
        int32_t cheat;
        float after4s;
    };
    ForEachCase<Case>({{0, 0, 60}, {2, 1, 70}, {2, 0, 50}}, nullptr, [&](const Case& c) {
        tables.conversions = WorldConversions::For(c.difficulty, 0);
        regenerationCheat = c.cheat;
        aircraft->supplies.shield = 50;
        Run(4);
        EXPECT_NEAR(aircraft->supplies.shield, c.after4s, 0.05);
    });
}

TEST_F(PlayerAircraftSuppliesTest, FuelWarningsComeOncePerCrossingWithTheirSpeeches)
{
    Fly([](PlayerAircraftPropertiesResource& r) { r.fuelBurnRate = 1; });
    aircraft->properties.fuelLowSpeech = Speech(3);
    aircraft->properties.fuelCriticalSpeech = Speech(4);
    aircraft->supplies.bingoGiven = 1; // the bingo call at half a tank has its own test
    aircraft->supplies.fuel = 30.5f;
    Run(1);
    EXPECT_EQ(aircraft->supplies.lowFuelGiven, 1u);
    EXPECT_EQ(world.hud.speechRequests, 1u);
    EXPECT_EQ(world.hud.lastSpeechSound, 3u);
    EXPECT_EQ(world.hud.lastSpeechType, kHudKessaWarning);
    Run(5);
    EXPECT_EQ(Texts(), std::vector<std::string>{"Fuel level is low !"});
    EXPECT_EQ(world.hud.speechRequests, 1u);

    // Refuelled above the threshold, the warning may come again.
    aircraft->supplies.fuel = 40;
    Run(0.5);
    EXPECT_EQ(aircraft->supplies.lowFuelGiven, 0u);
    aircraft->supplies.fuel = 29.9f;
    Run(2);
    EXPECT_EQ(world.hud.speechRequests, 2u);

    // Below 10 the critical one, once.
    aircraft->supplies.fuel = 10.2f;
    Run(3);
    EXPECT_EQ(aircraft->supplies.criticalFuelGiven, 1u);
    EXPECT_EQ(world.hud.lastSpeechSound, 4u);
    EXPECT_EQ(world.hud.speechRequests, 3u);
    EXPECT_EQ(Texts().back(), "Fuel level critical !");
}

// The game shows no fuel gauge: the bingo call, once the range left is what
// half a full tank flies, is the pilot's first word of the tank, with the
// guide's bingo speech; it comes once per crossing, before the low-fuel one.
TEST_F(PlayerAircraftSuppliesTest, BingoFuelIsCalledAtHalfATankWithItsSpeech)
{
    Fly([](PlayerAircraftPropertiesResource& r) {
        r.fuelCapacity = 100;
        r.fuelBurnRate = 1;
    });
    aircraft->properties.bingoFuelSpeech = Speech(6);
    aircraft->supplies.fuel = 50.5f;
    Run(0.3);
    EXPECT_EQ(aircraft->supplies.bingoGiven, 0u);
    EXPECT_TRUE(Texts().empty());
    Run(1);
    EXPECT_EQ(aircraft->supplies.bingoGiven, 1u);
    EXPECT_EQ(Texts(), std::vector<std::string>{"Bingo fuel !"});
    EXPECT_EQ(world.hud.speechRequests, 1u);
    EXPECT_EQ(world.hud.lastSpeechSound, 6u);
    EXPECT_EQ(world.hud.lastSpeechType, kHudKessaGoodNews);
    Run(5);
    EXPECT_EQ(Texts().size(), 1u) << "once per crossing";
}

TEST_F(PlayerAircraftSuppliesTest, AWarningWithoutSpeechBlocksTheNextForASecond)
{
    Fly();
    aircraft->supplies.bingoGiven = 1;
    // Both thresholds crossed at once: both warnings in the same step.
    aircraft->supplies.fuel = 9.0f;
    Step(*aircraft);
    EXPECT_EQ(Texts().size(), 2u);
    EXPECT_NEAR(aircraft->supplies.nextWarningTime, timer.clock + 1.0, 1e-9);
    EXPECT_EQ(world.hud.speechRequests, 0u);
    // A busy speech slot drops the speech, never the message.
    aircraft->SetMode(A::Flying);
    timer.clock += 2;
    world.hud.speechPhase = 3;
    aircraft->properties.fuelLowSpeech = Speech(3);
    aircraft->supplies.fuel = 29;
    Step(*aircraft);
    EXPECT_EQ(aircraft->supplies.lowFuelGiven, 1u);
    EXPECT_EQ(world.hud.speechRequests, 0u);
}

// Running dry is a loss like being shot down: counted once, on the aircraft
// and in the game's counts, however long the fall and the wreck take.
TEST_F(PlayerAircraftSuppliesTest, RunningDryStartsTheFallOnlyOnceNoManeuverRuns)
{
    Fly();
    CombatStatistics game;
    tables.statistics.game = &game;
    tables.statistics.countLoss = [](CombatStatistics* counts) { counts->Count(kCombatCraftLost); };
    aircraft->properties.outOfFuelSpeech = Speech(5);
    // Exactly 0 is not yet empty (no burn keeps it there).
    aircraft->supplies.fuel = 0;
    aircraft->supplies.burnRate = 0;
    Step(*aircraft);
    EXPECT_EQ(aircraft->mode, A::Flying);
    aircraft->supplies.burnRate = 1;

    aircraft->StartRollManeuver(true);
    ASSERT_NE(aircraft->maneuver, A::kNoManeuver);
    Step(*aircraft);
    EXPECT_EQ(aircraft->mode, A::Flying);
    EXPECT_EQ(aircraft->supplies.fuel, 0);
    int steps = 0;
    while (aircraft->mode == A::Flying && steps < 500)
    {
        Step(*aircraft);
        steps++;
    }
    EXPECT_EQ(aircraft->mode, A::DeathFall);
    EXPECT_EQ(aircraft->maneuver, A::kNoManeuver);
    EXPECT_EQ(aircraft->damage.aircraftLostCount, 1u);
    EXPECT_EQ(game.game[kGameCraftLost], 1u);
    EXPECT_EQ(game.events[kCombatCraftLost], 1u);
    // The empty tank called bingo and warned low and critical while flying;
    // the fall repeats none of them after the out-of-fuel message.
    Run(1);
    EXPECT_EQ(Texts(), (std::vector<std::string>{"Bingo fuel !", "Fuel level is low !", "Fuel level critical !",
                                                  "You are out of fuel !"}));
    EXPECT_EQ(world.hud.lastSpeechSound, 5u);
    // The fall ends in a wreck; nothing of it counts the loss again.
    Run(10);
    EXPECT_NE(aircraft->mode, A::DeathFall);
    EXPECT_EQ(aircraft->damage.aircraftLostCount, 1u);
    EXPECT_EQ(game.game[kGameCraftLost], 1u);
    tables.statistics = WorldStatistics();
}

TEST_F(PlayerAircraftSuppliesTest, DamageSmokeComesFromMorePointsAsTheShieldFalls)
{
    struct Case
    {
        uint32_t second, third;
        float shield;
        float threshold2, threshold3;
        size_t points;
    };
    const std::vector<Case> cases = {
        {1, 1, 100, 66.666667f, 33.333333f, 0},
        {1, 1, 80, 66.666667f, 33.333333f, 1},
        {1, 1, 60, 66.666667f, 33.333333f, 2},
        {1, 1, 30, 66.666667f, 33.333333f, 3},
        {1, 0, 50, 50, -1, 2},
        {1, 0, 10, 50, -1, 2},
        {0, 1, 10, -1, -1, 1},
    };
    ForEachCase<Case>(
        cases,
        [](PlayerAircraftPropertiesResource& r, const Case& c) {
            r.damageSmokeEnabled = 1;
            r.damageSmokeRate = 100; // one particle a step
            r.damageSmokeSecondEmitter = c.second;
            r.damageSmokeThirdEmitter = c.third;
            r.damageSmokeOffset1[1] = 10;
            r.damageSmokeOffset2[0] = -12;
            r.damageSmokeOffset3[0] = 12;
        },
        [&](const Case& c) {
        aircraft->properties.damageSmokeParticleIndex = SmokeIndex();
        EXPECT_NEAR(aircraft->supplies.smokeThreshold2, c.threshold2, 1e-3);
        EXPECT_NEAR(aircraft->supplies.smokeThreshold3, c.threshold3, 1e-3);
        aircraft->supplies.shield = c.shield;
        const uint16_t before = particles->numberObjects;
        Step(*aircraft);
        EXPECT_EQ(static_cast<size_t>(particles->numberObjects - before), c.points);
        });
}

TEST_F(PlayerAircraftSuppliesTest, InvincibilityRunsPulsesFadesAndEnds)
{
    Fly([](PlayerAircraftPropertiesResource& r) {
        r.invincibilityDuration = 5;
        r.invincibilityFadeTime = 2;
        r.invincibilityPulseDepth = 100;
        r.invincibilityPulseFrequency = 1;
    });
    aircraft->StartInvincibility(0, false);
    EXPECT_EQ(aircraft->supplies.invincible, 1u);
    EXPECT_DOUBLE_EQ(aircraft->supplies.invincibleFadeEndTime, timer.clock + 7);
    EXPECT_FALSE(aircraft->IsColliding(aircraft->x, aircraft->y + 4));
    EXPECT_FALSE(aircraft->DamageAircraft(50, aircraft->x, aircraft->y, true));

    // A shorter request is ignored unless forced.
    aircraft->StartInvincibility(1, false);
    EXPECT_DOUBLE_EQ(aircraft->supplies.invincibleFadeEndTime, timer.clock + 7);
    aircraft->StartInvincibility(1, true);
    EXPECT_DOUBLE_EQ(aircraft->supplies.invincibleFadeEndTime, timer.clock + 3);

    Run(0.5);
    EXPECT_EQ(aircraft->supplies.invincibilityFade, 0);
    EXPECT_NEAR(aircraft->supplies.invincibilityPulse, 0.0, 1e-3); // half a cycle: the pulse's low point
    Run(1.5);
    EXPECT_NEAR(aircraft->supplies.invincibilityFade, 0.5, 1e-3);
    // SetMode leaves it running.
    aircraft->SetMode(A::Flying);
    EXPECT_EQ(aircraft->supplies.invincible, 1u);
    Run(1.01);
    EXPECT_EQ(aircraft->supplies.invincible, 0u);
    EXPECT_TRUE(aircraft->IsColliding(aircraft->x, aircraft->y + 4));

    // A parked aircraft takes none.
    aircraft->SetMode(A::Parked);
    aircraft->StartInvincibility(3, true);
    EXPECT_EQ(aircraft->supplies.invincible, 0u);
}

} // namespace

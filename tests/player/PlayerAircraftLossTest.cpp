// Hits on the controlled aircraft and the ways it is lost, headless on the
// fixed step with a fixed random seed: which hits count, the view shake, the
// shield warnings, impacts spaced in time, destruction by ejection or by the
// spinning fall, the wreck, the lost and destroyed modes, and the stolen
// aircraft dragged off to the thief.
#include <gtest/gtest.h>

#include <cmath>

#include "PlayerAircraftRulesFixture.h"
#include "SharedWorld.h"
#include "World.h"

namespace {

using namespace player_test;
using A = PlayerAircraft;

// A seed whose next draw gives bit 16 as asked (the game's coin toss).
uint32_t SeedForCoin(bool bit)
{
    // Tries the seeds from 1 upward and works out by hand the generator's next state for each, so
    // a test can fix the coin without drawing from the generator it is about to use.
    for (uint32_t seed = 1;; seed++)
    {
        // Unsigned 32-bit arithmetic wraps by itself, so the product needs no explicit modulus.
        const uint32_t next = seed * RandomNumber::kMultiplier + RandomNumber::kIncrement;
        if (((next & 0x10000u) != 0) == bit)
            return seed;
    }
}

class PlayerAircraftLossTest : public PlayerAircraftRulesFixture
{
protected:
    // Steps until the mode changes from `mode` or `limit` seconds passed; the seconds it took.
    double RunWhile(A::PlayerAircraftMode mode, double limit)
    {
        double t = 0;
        // The limit keeps a mode that never ends from hanging the test: the result then comes out
        // near `limit` and fails the caller's comparison. Time is counted in whole steps of 0.01
        // s, which is why callers allow 0.02.
        while (aircraft->mode == mode && t < limit)
        {
            Step(*aircraft);
            t += timer.FrameDuration();
        }
        return t;
    }
};

TEST_F(PlayerAircraftLossTest, OnlyAFlyingAircraftOutOfManeuversTakesHits)
{
    // `shieldAfter` also tells whether the hit counted: 100 means it was refused, 90 that the 10
    // points were taken. Strafing is the one maneuver here that gives no protection.
    struct Case
    {
        const char* what;
        std::function<void(A&)> prepare;
        float shieldAfter;
    };
    const std::vector<Case> cases = {
        {"invincible", [](A& a) { a.supplies.invincible = 1; }, 100},
        {"warp spin", [](A& a) { a.warpSpin = 1; }, 100},
        {"rolling", [](A& a) { a.StartRollManeuver(false); }, 100},
        {"parked", [](A& a) { a.SetMode(A::Parked); }, 100},
        {"inactive", [](A& a) { a.active = 0; }, 100},
        {"strafing", [](A& a) { a.maneuver = A::kStrafe; }, 90},
    };
    ForEachCase<Case>(cases, nullptr, [&](const Case& c) {
        SCOPED_TRACE(c.what);
        c.prepare(*aircraft);
        // The result is true only when a hit destroys the aircraft, so it is false for refused and
        // survived hits alike; the shield and the shake below tell the two apart.
        EXPECT_FALSE(aircraft->DamageAircraft(10, 0, 0, true));
        EXPECT_EQ(aircraft->supplies.shield, c.shieldAfter);
        EXPECT_EQ(aircraft->damage.hitShakeActive, c.shieldAfter < 100 ? 1u : 0u);
        // Undoes the "inactive" case, so that the cleared flag is not left behind on the aircraft.
        aircraft->active = 1;
    });
}

TEST_F(PlayerAircraftLossTest, AHitShakesTheViewInProportionAndTheShakeDiesDown)
{
    Fly();
    EXPECT_FALSE(aircraft->DamageAircraft(20, 0, 0, false));
    EXPECT_EQ(aircraft->supplies.shield, 80);
    EXPECT_FLOAT_EQ(aircraft->damage.hitShakeAmplitude, 8);
    EXPECT_FLOAT_EQ(aircraft->damage.hitShakeDuration, 1.2f);
    // Half of the 1.2 s shake: the amplitude falls evenly with time, so 8 has become 4, and the
    // offsets on both axes stay within it.
    Run(0.6);
    EXPECT_NEAR(aircraft->damage.hitShakeCurrent, 4, 0.05);
    EXPECT_LE(std::fabs(aircraft->damage.hitShakeX), aircraft->damage.hitShakeCurrent);
    EXPECT_LE(std::fabs(aircraft->damage.hitShakeY), aircraft->damage.hitShakeCurrent);
    // 0.6 + 0.61 = 1.21 s, just past the duration. The offsets must return to exactly 0, or the
    // view would stay displaced.
    Run(0.61);
    EXPECT_EQ(aircraft->damage.hitShakeActive, 0u);
    EXPECT_EQ(aircraft->damage.hitShakeX, 0);
    EXPECT_EQ(aircraft->damage.hitShakeY, 0);
    // Without impact: no explosion timing and no warning, even far below the thresholds.
    EXPECT_FALSE(aircraft->DamageAircraft(75, 0, 0, false));
    EXPECT_EQ(aircraft->damage.nextImpactTime, 0);
    // The shield is down to 80 - 75 = 5 here, so the silence comes from the false impact argument
    // and not from the level.
    EXPECT_TRUE(Texts().empty());
}

TEST_F(PlayerAircraftLossTest, ShieldWarningsComeOnceEachTheCriticalFirst)
{
    Fly([](PlayerAircraftPropertiesResource& r) { r.impactExplosionEnabled = 1; });
    aircraft->properties.shieldLowSpeech = Speech(6);
    aircraft->properties.shieldCriticalSpeech = Speech(7);
    // One hit from 100 to 5 passes both warning levels, yet only the critical warning is given.
    EXPECT_FALSE(aircraft->DamageAircraft(95, 1, 2, true));
    EXPECT_EQ(Texts(), std::vector<std::string>{"Shield level is critical !"});
    EXPECT_EQ(world.hud.lastSpeechSound, 7u);
    EXPECT_NEAR(aircraft->supplies.nextWarningTime, timer.clock + 1.0, 1e-9); // the speech did not play: 1 s
    // The low warning was never given: the next hit gives it, then nothing more.
    aircraft->DamageAircraft(1, 1, 2, true);
    aircraft->DamageAircraft(1, 1, 2, true);
    // The clock does not move between these hits, so the one-second wait set above does not hold
    // back the low warning. The shield goes 5, 4, 3, and the hit down to 3 adds no text.
    EXPECT_EQ(Texts(), (std::vector<std::string>{"Shield level is critical !", "Shield level is low !"}));
    EXPECT_EQ(world.hud.speechRequests, 2u);
    EXPECT_EQ(world.hud.lastSpeechSound, 6u);
    // Exactly the 3 points left: a shield that reaches 0 is a destroyed aircraft.
    EXPECT_TRUE(aircraft->DamageAircraft(3, 1, 2, true));
    EXPECT_EQ(Texts().back(), "Destroyed !");
}

TEST_F(PlayerAircraftLossTest, HitsInQuickSuccessionShowOneImpact)
{
    Fly([](PlayerAircraftPropertiesResource& r) { r.impactExplosionEnabled = 1; });
    const double first = timer.clock;
    aircraft->DamageAircraft(1, 0, 0, true);
    EXPECT_DOUBLE_EQ(aircraft->damage.nextImpactTime, first + 0.25); // no impact sound: a quarter second
    // Still inside the 0.25 s window, so the second hit must not push the next impact time back.
    Run(0.1);
    aircraft->DamageAircraft(1, 0, 0, true);
    EXPECT_DOUBLE_EQ(aircraft->damage.nextImpactTime, first + 0.25);
    // 0.3 s after the first hit the window has passed, and the third hit opens a new one counted
    // from its own time.
    Run(0.2);
    aircraft->DamageAircraft(1, 0, 0, true);
    EXPECT_DOUBLE_EQ(aircraft->damage.nextImpactTime, timer.clock + 0.25);
}

TEST_F(PlayerAircraftLossTest, TheShieldCheatKeepsTheShieldButShakes)
{
    shieldCheat = 2;
    Fly();
    // Ten times the full shield, so a hit that took even part of its damage would show.
    EXPECT_FALSE(aircraft->DamageAircraft(1000, 0, 0, true));
    EXPECT_EQ(aircraft->supplies.shield, 100);
    EXPECT_EQ(aircraft->damage.hitShakeActive, 1u);
    EXPECT_TRUE(Texts().empty());
}

// With the coin false the aircraft goes straight to Wrecked; with it true it passes through
// DeathFall first. From Wrecked on, both ways share the same modes and times.
TEST_F(PlayerAircraftLossTest, DestructionEjectsOrFallsByTheCoinAndEndsDestroyed)
{
    struct Case
    {
        bool coin;
        A::PlayerAircraftMode mode;
    };
    ForEachCase<Case>(
        {{false, A::Wrecked}, {true, A::DeathFall}},
        [](PlayerAircraftPropertiesResource& r, const Case&) {
            r.parachuteEnabled = 1;
            r.ejectGlideTime = 1.5f;
        },
        [&](const Case& c) {
            aircraft->properties.destroyedSpeech = Speech(8);
            // The message would draw random numbers before the coin.
            aircraft->messageList = nullptr;
            // Seeded directly before the hit, because a draw in between would use up the chosen
            // coin.
            world.random.Seed(SeedForCoin(c.coin));
            // Damage equal to the shield destroys.
            EXPECT_TRUE(aircraft->DamageAircraft(100, 0, 0, false));
            EXPECT_EQ(aircraft->mode, c.mode);
            EXPECT_EQ(aircraft->supplies.shield, 0);
            EXPECT_EQ(aircraft->damage.aircraftLostCount, 1u);
            EXPECT_EQ(aircraft->damage.parachute.active, 1u);
            EXPECT_EQ(world.hud.lastSpeechSound, 8u);
            // No more hits once down.
            EXPECT_FALSE(aircraft->DamageAircraft(100, 0, 0, false));
            if (c.mode == A::DeathFall)
            {
                // Falling 32 units from rest takes sqrt(2 x 32 / 64) = 1 s.
                EXPECT_NEAR(RunWhile(A::DeathFall, 5), 1.0, 0.02); // 32 units at 64 per second squared
            }
            EXPECT_EQ(aircraft->mode, A::Wrecked);
            const double x0 = aircraft->x, y0 = aircraft->y;
            // The wreck slides for the record's `ejectGlideTime`, set to 1.5 above.
            EXPECT_NEAR(RunWhile(A::Wrecked, 5), 1.5, 0.02);
            EXPECT_GT(std::hypot(aircraft->x - x0, aircraft->y - y0), 10.0); // the wreck slid on
            EXPECT_EQ(aircraft->mode, A::Lost);
            EXPECT_NEAR(RunWhile(A::Lost, 5), 2.0, 0.02);
            EXPECT_EQ(aircraft->mode, A::Destroyed);
            EXPECT_EQ(aircraft->destroyed, 1u);
            EXPECT_EQ(aircraft->controlled, 0u);
        });
}

// A level aircraft spins by the coin: false to -180, true to 180. One already banked keeps its own
// side whatever the coin says, so -10 with a true coin still ends at -180. Without full-roll
// images the spin stops at the maximum bank.
TEST_F(PlayerAircraftLossTest, TheDeathFallSpinsTheWayItBanksToTheTargetBank)
{
    struct Case
    {
        float bank;
        bool coin;
        uint32_t fullRoll;
        float endBank;
    };
    const std::vector<Case> cases = {
        {0, false, 1, -180}, {0, true, 1, 180}, {-10, true, 1, -180}, {10, false, 1, 180},
        {5, false, 0, 0 /* the record's maximum bank, below */},
    };
    ForEachCase<Case>(
        cases, [](PlayerAircraftPropertiesResource& r, const Case& c) { r.fullRollImageEnabled = c.fullRoll; },
        [&](const Case& c) {
            // Bank and seed must both be in place before the fall starts, since they decide its
            // direction.
            aircraft->bank = c.bank;
            world.random.Seed(SeedForCoin(c.coin));
            aircraft->InitiateDeathFall();
            EXPECT_EQ(aircraft->mode, A::DeathFall);
            float last = aircraft->bank;
            while (aircraft->mode == A::DeathFall)
            {
                // Read before each step, so after the loop it holds the bank from just before the
                // step that ended the fall. It may lie a little short of the target, hence the
                // tolerance of 6 degrees.
                last = aircraft->bank;
                Step(*aircraft);
            }
            const float target = c.fullRoll == 1 ? c.endBank : aircraft->maxBank;
            EXPECT_NEAR(last, target, 6.0f);
            EXPECT_EQ(aircraft->height, 0);
        });
}

TEST_F(PlayerAircraftLossTest, TheStolenAircraftIsDraggedToTheThiefAndGone)
{
    Fly();
    EXPECT_TRUE(aircraft->StealAircraft(300, 400, 2));
    EXPECT_EQ(aircraft->mode, A::Stolen);
    EXPECT_EQ(aircraft->supplies.shield, 0);
    // A second steal changes nothing.
    const double end = aircraft->damage.stealEndTime;
    // The refused call must leave the end time and the thief's position of the first one alone.
    EXPECT_FALSE(aircraft->StealAircraft(0, 0, 10));
    EXPECT_EQ(aircraft->damage.stealEndTime, end);
    EXPECT_EQ(aircraft->damage.thiefX, 300);

    // A guide speech keeps the sequence going past its time.
    world.hud.speechPhase = 4;
    // Longer than the 2 s of the steal, so only the speech phase still holds the sequence open,
    // with the fade already full.
    Run(3);
    EXPECT_EQ(aircraft->stealInProgress, 1u);
    EXPECT_EQ(aircraft->mode, A::Stolen);
    EXPECT_FLOAT_EQ(aircraft->damage.stealFade, 1);
    EXPECT_GT(aircraft->x, 50); // pulled toward the thief
    EXPECT_GT(aircraft->y, 50);
    int used = 0;
    for (uint32_t u : aircraft->damage.stealTrailUsed)
        used += u != 0;
    EXPECT_GT(used, 3);

    world.hud.speechPhase = 7;
    // The end takes two steps: the first clears `stealInProgress` while the mode is still Stolen,
    // the next moves on to Lost.
    Step(*aircraft);
    EXPECT_EQ(aircraft->stealInProgress, 0u);
    EXPECT_EQ(aircraft->mode, A::Stolen);
    Step(*aircraft);
    EXPECT_EQ(aircraft->mode, A::Lost);
    // After a steal the Lost mode lasts 6 s, against 2 s after a destruction.
    EXPECT_NEAR(RunWhile(A::Lost, 10), 6.0, 0.02);
    EXPECT_EQ(aircraft->mode, A::Destroyed);
}

// A record may hold 0 for every capacity and time: no rule divides by it.
TEST_F(PlayerAircraftLossTest, ZeroCapacitiesAndTimesStayFinite)
{
    const Change zeros = [](PlayerAircraftPropertiesResource& r) {
        r.shieldCapacity = 0;
        r.fuelCapacity = 0;
        r.fuelBurnRate = 0;
        r.refuelTime = 0;
        r.shieldRegenerationTime = 0;
        r.ejectGlideTime = 0;
        r.invincibilityDuration = 0;
        r.invincibilityFadeTime = 0;
        r.normalImageEnabled = 0;
    };
    // Two equal kinds, because the first aircraft is lost on the way and the steal needs a fresh
    // one.
    LoadKinds({zeros, zeros});
    Take(0);
    // An ASSERT inside a lambda leaves only the lambda, so the later stages still run after a
    // failure. The aircraft is looked up at each call, so after `Take(1)` the second one is
    // checked.
    auto finite = [&](const char* when) {
        SCOPED_TRACE(when);
        const A& a = *aircraft;
        for (double v : {a.x, a.y, a.heading, double(a.supplies.shield), double(a.supplies.fuel), double(a.supplies.range),
                         double(a.supplies.inverseMaxShield), double(a.supplies.inverseMaxFuel), double(a.damage.hitShakeAmplitude),
                         double(a.damage.hitShakeX), double(a.damage.spinRate), double(a.bank), double(a.damage.crashFraction),
                         double(a.damage.stealProgress), double(a.supplies.invincibilityFade), double(a.mecha.shipOpacity),
                         double(a.mecha.pieceAlpha[0]), double(a.mecha.pieceX[255])})
            ASSERT_TRUE(std::isfinite(v)) << v;
    };
    aircraft->StartInvincibility(0, false);
    aircraft->InitializeMechaMode(0);
    aircraft->StartEscortMode(0);
    // Also lets the invincibility of no length run out; while it lasted, the hit below would be
    // refused.
    Run(0.5);
    finite("invincibility, mecha and escorts of no time");
    aircraft->cruiseHeight = aircraft->height = 0;
    // The true coin picks the death fall, the way down that depends on the height just set to 0.
    world.random.Seed(SeedForCoin(true));
    aircraft->messageList = nullptr;
    EXPECT_TRUE(aircraft->DamageAircraft(1, 0, 0, true));
    finite("destroyed with no shield");
    // Fall and glide take next to no time, so one second ends inside the 2 s of Lost.
    Run(1);
    EXPECT_EQ(aircraft->mode, A::Lost); // no height to fall, no glide
    Take(1);
    EXPECT_TRUE(aircraft->StealAircraft(50, 50, 0));
    Run(0.5);
    finite("stolen in no time");
    EXPECT_EQ(aircraft->mode, A::Lost);
}

} // namespace

// The controlled aircraft flown headless under scripted pilot commands, as the
// game loop passes them in every world step, with positions, modes,
// maneuvers and image frames checked at given times; and the pool's choice
// of the controlled aircraft.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <iterator>
#include <functional>
#include <vector>

#include "AllocationCounter.h"
#include "Input.h"
#include "PlayerAircraftFixture.h"
#include "Trigonometry.h"

namespace {

using namespace player_test;
constexpr double kPi = 3.14159265358979323846;
using A = PlayerAircraft;

// What the game loop does with the pilot's commands before a world step.
void ApplyCommands(PlayerAircraft& aircraft, const InputCommands& commands)
{
    aircraft.TurnAircraft(commands.turn);
    aircraft.ActivateAfterburner(commands.thrust);
    if (commands.strafe != 0)
        aircraft.SetStrafing();
}

InputCommands Commands(double turn = 0, double thrust = 0, uint32_t strafe = 0)
{
    InputCommands c{};
    c.turn = turn;
    c.thrust = thrust;
    c.strafe = strafe;
    return c;
}

// From `from` (inclusive) to `to` (exclusive) seconds of the flight, these
// commands are given in every step, and `action` runs before the step.
struct Segment
{
    double from, to;
    InputCommands commands;
    std::function<void(PlayerAircraft&)> action = nullptr;
};

// At `time` seconds, after the step that reaches it, `check` holds.
struct Check
{
    double time;
    const char* what;
    std::function<void(const PlayerAircraft&)> check;
};

class PlayerAircraftFlightTest : public PlayerAircraftFixture
{
protected:
    void SetUp() override
    {
        PlayerAircraftFixture::SetUp();
        ASSERT_TRUE(Load({RecordBytes(AgileRecord(), ResourceLayout::kBigEndian)}, ResourceLayout::kBigEndian));
        ASSERT_TRUE(MakePool(&tables));
        ASSERT_TRUE(pool->StartPlayerAircraft(0, 0, 0, 0, 0, 32, &aircraft));
        ASSERT_TRUE(pool->SetControlledAircraft(0));
        images = manager->GetAircraftImages(0);
    }

    // The pool's controlled aircraft as the overlay effects reach it.
    const ControlledAircraftOperations& Overlay() const { return pool->overlayOperations; }

    // Runs the script step by step; the checks run once their time is reached.
    void Fly(const std::vector<Segment>& script, const std::vector<Check>& checks, double duration)
    {
        const double start = timer.clock;
        size_t next = 0;
        const int steps = static_cast<int>(std::lround(duration / timer.FrameDuration()));
        for (int step = 1; step <= steps; step++)
        {
            const double t = (step - 1) * timer.FrameDuration();
            InputCommands commands = Commands();
            for (const Segment& segment : script)
                if (t >= segment.from - 1e-9 && t < segment.to - 1e-9)
                {
                    commands = segment.commands;
                    if (segment.action)
                        segment.action(*aircraft);
                }
            ApplyCommands(*aircraft, commands);
            Step(*aircraft);
            const double flown = timer.clock - start;
            while (next < checks.size() && flown >= checks[next].time - 1e-9)
            {
                SCOPED_TRACE(checks[next].what);
                checks[next].check(*aircraft);
                next++;
            }
        }
        EXPECT_EQ(next, checks.size()) << "every check was reached";
    }

    PlayerAircraft* aircraft = nullptr;
    const PlayerAircraftImages* images = nullptr;
    // The world's table the aircraft count their maneuvers through.
    WorldTables tables;
};

TEST_F(PlayerAircraftFlightTest, ScriptedFlight)
{
    // The record's angle steps: roll step 360 / 23, loop step 22.5 degrees.
    const double rollStep = 360.0 / 23.0, half = rollStep / 2, maxBank = 8 * half + half;
    EXPECT_FLOAT_EQ(aircraft->maxBank, static_cast<float>(maxBank));
    EXPECT_FLOAT_EQ(aircraft->loopLimit, static_cast<float>(22.5 * 0.16667 * 15));
    double xBeforePush = 0;

    const std::vector<Segment> script = {
        // 1-4.2: the special loop toward pi/2 with its half loop and roll-out.
        {1.0, 1.01, Commands(), [](A& a) { a.StartSpecialLoopManeuver(kPi / 2); }},
        // 4.5-6.5: a push of 100 toward +y.
        {4.5, 4.51, Commands(), [&xBeforePush](A& a) {
             // Flying straight along +y, pushed toward +x.
             a.heading = a.trackHeading = 0;
             xBeforePush = a.x;
             a.InitiateExtraPush(100, kPi / 2);
         }},
        // 7-8: full right turn; 8-8.5 released.
        {7.0, 8.0, Commands(1)},
        // 8.5-9.6: full afterburner; then released.
        {8.5, 9.6, Commands(0, 1)},
        // 11: strafe, then a double tap to the right rolls the aircraft.
        {11.0, 11.1, Commands(0, 0, 1)},
        {11.1, 11.2, Commands(1, 0, 1)},
        {11.2, 11.3, Commands(0, 0, 1)},
        {11.3, 12.0, Commands(1, 0, 1)},
        {12.0, 14.5, Commands(1)},
        // 15: a loop, held: a full loop.
        {15.0, 18.5, Commands(), [](A& a) { a.StartLoopManeuver(); }},
        // 19: the aerobrake, held for 1.5 s.
        {19.0, 20.5, Commands(), [](A& a) { a.StartAerobrakeManeuver(); }},
    };
    const std::vector<Check> checks = {
        {1.0, "straight at cruise", [this](const A& a) {
             EXPECT_EQ(a.mode, A::Flying);
             EXPECT_NEAR(a.x, 0, 1e-9);
             EXPECT_NEAR(a.y, 100, 1e-6);
             EXPECT_EQ(a.look.currentImage, images->normalImage);
             EXPECT_LT(a.look.currentFrame, 2u);
         }},
        {1.5, "pulling up while turning", [this](const A& a) {
             EXPECT_EQ(a.maneuver, A::kSpecialLoop);
             EXPECT_NEAR(a.pitch, 90, 2); // the first step levels the wings
             EXPECT_NEAR(a.heading, kPi / 4, 0.02);
             EXPECT_NEAR(a.height, 48, 1);
             EXPECT_EQ(a.look.currentImage, images->loopImage);
             EXPECT_EQ(a.look.currentFrame, 3u); // (90 - 11.25) / 22.5
         }},
        {2.5, "inverted at the top, before the reversal", [](const A& a) {
             EXPECT_EQ(a.maneuver, A::kSpecialLoopRollOut);
             EXPECT_EQ(a.flight.maneuverPhase, 0u);
             EXPECT_NEAR(a.heading, kPi / 2, 0.02);
             EXPECT_FLOAT_EQ(a.pitch, 180);
         }},
        {3.3, "reversed, rolling out", [](const A& a) {
             EXPECT_EQ(a.flight.maneuverPhase, 1u);
             EXPECT_NEAR(a.heading, 3 * kPi / 2, 0.02);
             EXPECT_GT(a.bank, 0);
         }},
        {4.4, "level again, no cool-down", [this](const A& a) {
             EXPECT_EQ(a.maneuver, A::kNoManeuver);
             EXPECT_EQ(a.flight.maneuverTime, 0.0f);
             EXPECT_EQ(a.bank, 0.0f);
             EXPECT_EQ(a.look.currentImage, images->normalImage);
             EXPECT_EQ(a.flight.maneuverCounts[A::kHalfLoops], 1u);
         }},
        {6.6, "the push moved it 100 toward +x", [&xBeforePush](const A& a) {
             EXPECT_EQ(a.flight.pushActive, 0u);
             EXPECT_NEAR(a.x - xBeforePush, 99.5, 0.2);
         }},
        {8.0, "turning right, banked", [this, maxBank](const A& a) {
             EXPECT_NEAR(a.flight.turnRate, kPi, 1e-4);
             EXPECT_NEAR(a.bank, 0.99 * maxBank, 1.81);
             EXPECT_EQ(a.look.currentImage, images->rollImage);
             EXPECT_EQ(a.look.currentFrame, 3u);
         }},
        {8.5, "released: level", [this](const A& a) {
             EXPECT_EQ(a.flight.turnRate, 0.0f);
             EXPECT_EQ(a.bank, 0.0f);
             EXPECT_EQ(a.look.currentImage, images->normalImage);
         }},
        {9.6, "full afterburner", [](const A& a) {
             EXPECT_NEAR(a.throttle, 2, 1e-5);
             EXPECT_NEAR(a.flight.overspeed, 1, 1e-4);
             // The throttle enters once: the reported velocity is the flown one.
             EXPECT_NEAR(std::hypot(a.GetVelocityX(), a.GetVelocityY()), 200, 0.5);
             EXPECT_NEAR(a.GetVelocity(), 200, 1e-3);
         }},
        {10.8, "back at cruise", [](const A& a) { EXPECT_NEAR(a.throttle, 1, 1e-5); }},
        {11.05, "strafing", [](const A& a) { EXPECT_EQ(a.maneuver, A::kStrafe); }},
        {11.35, "the double tap rolls to the right", [](const A& a) {
             EXPECT_EQ(a.maneuver, A::kRollPositive);
             EXPECT_EQ(a.flight.strafeRequested, 0u);
         }},
        {12.4, "inverted pause of the full roll", [this](const A& a) {
             EXPECT_EQ(a.maneuver, A::kRollPositive);
             EXPECT_EQ(a.flight.maneuverPhase, 2u);
             EXPECT_FLOAT_EQ(a.bank, -180);
             EXPECT_EQ(a.look.currentImage, images->fullRollImage);
             EXPECT_EQ(a.flight.maneuverCounts[A::kFullRolls], 1u);
             EXPECT_FALSE(a.IsColliding(a.x, a.y));
         }},
        {14.6, "rolled out", [](const A& a) {
             EXPECT_EQ(a.maneuver, A::kNoManeuver);
             EXPECT_GT(a.flight.maneuverTime, 0.0f);
         }},
        {16.5, "top of the held loop", [](const A& a) {
             EXPECT_EQ(a.maneuver, A::kLoop);
             EXPECT_EQ(a.flight.maneuverPhase, 3u);
         }},
        {18.6, "the full loop is over", [this](const A& a) {
             EXPECT_EQ(a.maneuver, A::kNoManeuver);
             EXPECT_EQ(a.pitch, 0.0f);
             EXPECT_EQ(a.flight.maneuverCounts[A::kFullLoops], 1u);
             EXPECT_EQ(a.look.currentImage, images->normalImage);
         }},
        {20.2, "aerobraking at the pitch limit", [](const A& a) {
             EXPECT_EQ(a.maneuver, A::kAerobrake);
             EXPECT_EQ(a.flight.maneuverPhase, 2u);
             EXPECT_FLOAT_EQ(a.pitch, a.loopLimit);
             // Half the cruise speed along the nose.
             EXPECT_NEAR(std::hypot(a.velocityX, a.velocityY), 50, 0.5);
         }},
        {21.6, "pitched back down", [](const A& a) {
             EXPECT_EQ(a.maneuver, A::kNoManeuver);
             EXPECT_EQ(a.flight.maneuverCounts[A::kAerobrakes], 1u);
         }},
    };
    // Every maneuver counted on the aircraft reaches the pilots' statistics too.
    static uint32_t reported[A::kManeuverCounts];
    std::fill(std::begin(reported), std::end(reported), 0u);
    tables.statistics.countManeuver = [](uint32_t maneuver) {
        if (maneuver < A::kManeuverCounts)
            reported[maneuver]++;
    };
    Fly(script, checks, 22.0);
    tables.statistics.countManeuver = nullptr;
    for (uint32_t m = 0; m < A::kManeuverCounts; m++)
        EXPECT_EQ(reported[m], aircraft->flight.maneuverCounts[m]) << "maneuver " << m;
    EXPECT_EQ(reported[A::kFullRolls] + reported[A::kFullLoops] + reported[A::kHalfLoops] + reported[A::kAerobrakes],
              4u);
}

// The aircraft draw from the generator their pool was lent: a pool lent none
// is not made ready.
TEST_F(PlayerAircraftFlightTest, APoolLentNoGeneratorIsNotMadeReady)
{
    ASSERT_TRUE(MakePool());
    pool->random = nullptr;
    EXPECT_FALSE(pool->Initialize());
    EXPECT_EQ(pool->initialized, 0);
    EXPECT_TRUE(log.Contains("No generator was lent to the pool of the player's aircraft."));
}

TEST_F(PlayerAircraftFlightTest, TurningFromRestAndTheTrackLag)
{
    // Turn rate ramps by the turn acceleration (1440 deg/s^2) per second.
    aircraft->TurnAircraft(1);
    Step(*aircraft);
    EXPECT_NEAR(aircraft->flight.turnRate, 14.4 * kPi / 180, 1e-6);
    // With throttle 2 the heading turns half as fast.
    aircraft->heading = 0;
    aircraft->trackHeading = 0;
    aircraft->flight.turnRate = 1;
    aircraft->throttle = 2;
    aircraft->TurnAircraft(0.5);
    aircraft->ActivateAfterburner(1); // holds the throttle at its target
    const double before = aircraft->heading;
    Step(*aircraft);
    EXPECT_NEAR(aircraft->heading - before, 0.01 * aircraft->flight.turnRate / 2, 1e-3);

    // A gap of 1 rad closes by 4 x 1 x 0.01 + pi/2 x 0.01 in one step.
    aircraft->throttle = 1;
    aircraft->flight.turnRate = 0;
    aircraft->heading = 1;
    aircraft->trackHeading = 0;
    Step(*aircraft);
    EXPECT_NEAR(aircraft->trackHeading, 0.04 + kPi / 2 * 0.01, 1e-5);
}

TEST_F(PlayerAircraftFlightTest, StepsAllocateNothing)
{
    const size_t before = AllocationsSoFar();
    for (int i = 0; i < 500; i++)
    {
        ApplyCommands(*aircraft, Commands(i % 100 < 50 ? 1 : -1, i % 200 < 100 ? 1 : 0, 0));
        if (i == 250)
            aircraft->StartLoopManeuver();
        Step(*aircraft);
    }
    EXPECT_EQ(AllocationsSoFar(), before);
}

TEST_F(PlayerAircraftFlightTest, TheControlledAircraftIsChosenByNumber)
{
    // Aircraft 0, 1 and 2 in slots 0, 1 and 2.
    PlayerAircraft* second = nullptr;
    PlayerAircraft* third = nullptr;
    ASSERT_TRUE(pool->StartPlayerAircraft(1, 0, 0, 0, 0, 32, &second));
    ASSERT_TRUE(pool->StartPlayerAircraft(2, 0, 0, 0, 0, 32, &third));
    ASSERT_TRUE(pool->SetControlledAircraft(2));
    third->x = 40;
    third->y = 50;
    third->heading = 1.25;

    ASSERT_TRUE(pool->SetControlledAircraft(1));
    EXPECT_EQ(pool->controlledAircraft, second);
    EXPECT_EQ(second->mode, A::Flying);
    EXPECT_EQ(aircraft->mode, A::Parked);
    // Only one aircraft flies: the one flown before is parked too.
    EXPECT_EQ(third->mode, A::Parked);
    EXPECT_EQ(third->controlled, 0u);
    EXPECT_EQ(second->x, 40);
    EXPECT_EQ(second->y, 50);
    EXPECT_EQ(second->heading, 1.25);
    EXPECT_FLOAT_EQ(second->trackHeading, 1.25f);

    // No aircraft numbered 7: the first usable one flies.
    aircraft->destroyed = 1;
    ASSERT_TRUE(pool->SetControlledAircraft(7));
    EXPECT_EQ(pool->controlledAircraft, second);
    ASSERT_TRUE(pool->SetControlledAircraft(PlayerAircraftLayout::kNone));
    EXPECT_EQ(pool->controlledAircraft, second);

    // Counts: one destroyed, one sold, one owned.
    third->owned = 0;
    third->sold = 1;
    pool->CountAircraft();
    EXPECT_EQ(pool->totalAircraft, 3u);
    EXPECT_EQ(pool->availableAircraft, 1u);
    EXPECT_EQ(pool->destroyedAircraft, 1u);

    // With every aircraft lost there is none to fly.
    second->destroyed = third->destroyed = 1;
    EXPECT_FALSE(pool->SetControlledAircraft(PlayerAircraftLayout::kNone));
    EXPECT_EQ(pool->controlledAircraft, nullptr);
    double x = 0, y = 0;
    EXPECT_FALSE(Overlay().getPosition(Overlay().owner, &x, &y));
}

// An aircraft taken out of the pool keeps its own flags (active, not
// destroyed) in its slot: it is never chosen to fly again, the aircraft
// started after it is.
TEST_F(PlayerAircraftFlightTest, AnAircraftGoneFromThePoolIsNeverChosenToFly)
{
    // Aircraft 0 in slot 0 leaves the pool; aircraft 1 in slot 1 stays.
    PlayerAircraft* next = nullptr;
    ASSERT_TRUE(pool->StartPlayerAircraft(1, 0, 0, 0, 0, 32, &next));
    aircraft->objectActive = false;
    pool->Update();
    ASSERT_EQ(aircraft->active, 1u) << "the slot keeps the flags of its last aircraft";
    for (uint32_t wanted : {0u, 1u, static_cast<uint32_t>(PlayerAircraftLayout::kNone)})
    {
        SCOPED_TRACE(wanted);
        ASSERT_TRUE(pool->SetControlledAircraft(wanted));
        EXPECT_EQ(pool->controlledAircraft, next);
    }
    // With the last one gone as well, there is none to fly.
    next->objectActive = false;
    pool->Update();
    EXPECT_FALSE(pool->SetControlledAircraft(PlayerAircraftLayout::kNone));
    EXPECT_EQ(pool->controlledAircraft, nullptr);
}

TEST_F(PlayerAircraftFlightTest, AFullPoolRefusesQuietly)
{
    for (uint32_t n = 1; n < PlayerAircraftList::kMaxAircraft; n++)
        ASSERT_TRUE(pool->StartPlayerAircraft(n, 0, 0, 0, 0, 32, nullptr)) << n;
    const size_t lines = log.Content().size();
    EXPECT_FALSE(pool->StartPlayerAircraft(99, 0, 0, 0, 0, 32, nullptr));
    EXPECT_EQ(log.Content().size(), lines);
}

TEST_F(PlayerAircraftFlightTest, CollisionCirclesAndTheOverlayPosition)
{
    // One circle of radius 8, 4 ahead of the centre; heading 0.
    EXPECT_TRUE(aircraft->IsColliding(0, 12));  // on the boundary
    EXPECT_FALSE(aircraft->IsColliding(0, 12.01));
    EXPECT_TRUE(aircraft->IsColliding(-8, 4));
    aircraft->x = 3;
    aircraft->y = -2;
    double x = 0, y = 0;
    ASSERT_TRUE(Overlay().getPosition(Overlay().owner, &x, &y));
    EXPECT_EQ(x, 3);
    EXPECT_EQ(y, -2);
}

// The billboard's slides make the controlled aircraft invincible for their
// time; without `force` a longer invincibility already running stays.
TEST_F(PlayerAircraftFlightTest, TheOverlaysStartTheControlledAircraftsInvincibility)
{
    ASSERT_EQ(aircraft->mode, PlayerAircraft::Flying);
    ASSERT_EQ(aircraft->supplies.invincible, 0u);
    Overlay().startInvincibility(Overlay().owner, 3.0, false);
    EXPECT_EQ(aircraft->supplies.invincible, 1u);
    EXPECT_DOUBLE_EQ(aircraft->supplies.invincibleEndTime, timer.clock + 3.0);
    Overlay().startInvincibility(Overlay().owner, 1.0, false);
    EXPECT_DOUBLE_EQ(aircraft->supplies.invincibleEndTime, timer.clock + 3.0) << "the longer one stays";
    Overlay().startInvincibility(Overlay().owner, 1.0, true);
    EXPECT_DOUBLE_EQ(aircraft->supplies.invincibleEndTime, timer.clock + 1.0);
}

} // namespace

namespace {

TEST_F(PlayerAircraftFlightTest, AbsurdTurnRatesKeepTheHeadingInOneTurn)
{
    // A record may hold any turn rate; the nose and track gaps are wrapped in
    // one go, so a huge heading neither hangs the step nor leaves the turn.
    aircraft->properties.maximumTurnRate = 1e30f;
    aircraft->properties.turnAcceleration = 1e30f;
    for (int step = 0; step < 50; step++)
    {
        aircraft->TurnAircraft(1);
        Step(*aircraft);
        ASSERT_GE(aircraft->heading, 0.0);
        ASSERT_LT(aircraft->heading, 2 * kPi);
        ASSERT_GE(aircraft->trackHeading, 0.0f);
        ASSERT_LT(aircraft->trackHeading, static_cast<float>(2 * kPi) + 1e-6f);
    }
}

// The aircraft move and time by the clock of the world whose effects their
// pool was lent; the program's clock (the screens'), here standing still far
// from it and with a step of its own, moves nothing of theirs.
TEST_F(PlayerAircraftFlightTest, TheAircraftMoveAndTimeByTheWorldsClockNotTheProgramsOne)
{
    VideoTimer program;
    program.ResetTiming(videoTimerFixedStep);
    program.fixedStep = 0.05;
    program.clock = 5000.0;
    SavedGlobals programClock{VideoTimer::videoTimer};
    VideoTimer::videoTimer = &program;
    // A pool made ready while the program's clock is another.
    ASSERT_TRUE(MakePool(&tables));
    ASSERT_TRUE(pool->StartPlayerAircraft(0, 0, 0, 0, 0, 32, &aircraft));
    ASSERT_TRUE(pool->SetControlledAircraft(0));

    const double startY = aircraft->y;
    Step(*aircraft);
    ASSERT_GT(aircraft->velocityY, 0.0);
    EXPECT_NEAR(aircraft->y - startY, aircraft->velocityY * timer.FrameDuration(), 1e-3)
        << "one step of the world's clock";

    Overlay().startInvincibility(Overlay().owner, 1.0, true);
    EXPECT_DOUBLE_EQ(aircraft->supplies.invincibleEndTime, timer.clock + 1.0);
    const double over = aircraft->supplies.invincibleFadeEndTime;
    int steps = 0, invincibleSteps = 0;
    for (; timer.clock < over - 1e-9; steps++)
    {
        invincibleSteps += aircraft->supplies.invincible == 1u;
        Step(*aircraft);
    }
    EXPECT_GE(steps, 100);
    EXPECT_EQ(invincibleSteps, steps) << "invincible until the world's clock reaches the end of the fade";
    Step(*aircraft);
    EXPECT_EQ(aircraft->supplies.invincible, 0u) << "over once the world's clock has passed its end";
    EXPECT_EQ(program.clock, 5000.0);
}

} // namespace

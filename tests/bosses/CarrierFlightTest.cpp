// The carrier at sea: how it steers, comes back into the map and escorts;
// the takeoff run from its deck and the landing run onto it, with the
// aircraft held by the carrier meanwhile, and the game's hooks around them
// (the landed state, the launch after the ship selection, the close view).
#include <cmath>

#include "CarrierFlightFixture.h"
#include "CarrierLanding.h"
#include "SharedWorld.h"
#include "WorldView.h"

namespace {

using namespace carrier_test;
using C = Carrier;

class CarrierFlightTest : public CarrierFlightFixture
{
};

TEST_F(CarrierFlightTest, TakeoffRunFromTheRearEndOfTheRunway)
{
    Start(4096, 4096, 0.5);
    ASSERT_TRUE(deck->BeginTakeoffRun());
    EXPECT_EQ(aircraft->carrierControlled, 1u);
    EXPECT_EQ(aircraft->onCarrier, 1u);
    EXPECT_EQ(aircraft->look.carrierFade, 1.0f);
    // v = 100 on a runway of 128: even acceleration over the first half, full speed over the second.
    EXPECT_FLOAT_EQ(deck->runs.takeoffAcceleration, 78.125f);
    EXPECT_FLOAT_EQ(deck->runs.takeoffAccelerationTime, 1.28f);
    EXPECT_FLOAT_EQ(deck->runs.takeoffRollTime, 0.64f);
    double lx = 0, ly = 0;
    Local(&lx, &ly);
    EXPECT_NEAR(lx, 0, 1e-3);
    EXPECT_NEAR(ly, -64, 1e-3);
    EXPECT_NEAR(aircraft->heading, 0.5, 1e-6);

    // Held on deck for a second, fading in, while the carrier sails on; the pilot's commands wait.
    Run(0.5);
    aircraft->TurnAircraft(1.0);
    EXPECT_EQ(aircraft->flight.turnInput, 0.0f);
    EXPECT_EQ(deck->runPhase, C::kTakeoffHeld);
    EXPECT_NEAR(aircraft->look.carrierFade, 0.5, 0.02);
    Local(&lx, &ly);
    EXPECT_NEAR(ly, -64, 1e-2) << "the deck carries the aircraft";
    EXPECT_NEAR(RunUntil([&] { return deck->runPhase == C::kTakeoffRoll; }, 1.0), 0.5, 0.02);
    EXPECT_EQ(aircraft->onCarrier, 0u);
    EXPECT_NEAR(RunUntil([&] { return deck->runPhase == C::kTakeoffFullSpeed; }, 2.0), 1.28, 0.02);
    Local(&lx, &ly);
    EXPECT_NEAR(ly, 0, 1.5) << "half the runway in the acceleration";
    EXPECT_NEAR(RunUntil([&] { return deck->runPhase == C::kNoRun; }, 2.0), 0.64, 0.02);
    Local(&lx, &ly);
    EXPECT_NEAR(ly, 64, 1.5) << "off the front end";
    EXPECT_EQ(aircraft->carrierControlled, 0u);
    EXPECT_FLOAT_EQ(aircraft->throttle, 1.0f + aircraft->flight.boostFraction) << "leaves at full throttle";
    EXPECT_EQ(aircraft->supplies.invincible, 1u);
    // Then it flies by itself.
    const double y0 = aircraft->y;
    aircraft->ActivateAfterburner(0);
    StepWorld();
    EXPECT_GT(std::hypot(aircraft->x - lx, aircraft->y - y0), 0.5);
}

TEST_F(CarrierFlightTest, NoRunWithoutSpeedOrWhileManeuvering)
{
    Start();
    aircraft->speed = 0;
    EXPECT_FALSE(deck->BeginTakeoffRun()) << "its times would be endless";
    EXPECT_FALSE(deck->BeginLandingRun(true));
    EXPECT_EQ(deck->runPhase, C::kNoRun);
    EXPECT_EQ(aircraft->carrierControlled, 0u);
    aircraft->speed = 100;
    aircraft->maneuver = PlayerAircraft::kLoop;
    EXPECT_FALSE(deck->BeginTakeoffRun());
    aircraft->maneuver = PlayerAircraft::kStrafe;
    EXPECT_TRUE(deck->BeginTakeoffRun());
}

// A runway through the carrier's centre with its approach areas right at its
// ends: the rear area from -64 to -128, the front one from 64 to 128.
class CarrierLandingTest : public CarrierFlightFixture
{
protected:
    void SetUp() override
    {
        CarrierFlightFixture::SetUp();
        record.captureWidth = 64, record.approachLength = 64, record.captureAngle = 20;
        record.cruiseYawRate = 0; // straight ahead, so the deck's frame is easy to follow
        Start(4096, 4096, 0.3);
        deck->landingEnabled = 1;
        savedKey = world.view.key7Down;
        world.view.key7Down = 0;
    }
    void TearDown() override
    {
        world.view.key7Down = savedKey;
        CarrierFlightFixture::TearDown();
    }
    // The aircraft at (lx, ly) of the carrier's frame, flying along `heading`.
    void PlaceAircraft(double lx, double ly, double heading)
    {
        aircraft->x = deck->x + lx * std::cos(deck->heading) + ly * std::sin(deck->heading);
        aircraft->y = deck->y - lx * std::sin(deck->heading) + ly * std::cos(deck->heading);
        aircraft->heading = aircraft->trackHeading = static_cast<float>(heading);
    }
    int32_t savedKey = 0;
};

TEST_F(CarrierLandingTest, FromBehindOntoTheDeckIntoTheHangarAndOffAgain)
{
    ASSERT_EQ(statistics.events[kCombatCarrierLanding], 0u);
    PlaceAircraft(0, -100, 0.3);
    StepWorld();
    EXPECT_EQ(deck->runs.rearLightsOn, 1u);
    ASSERT_EQ(deck->runPhase, C::kApproachFromBehind) << "lined up in the rear area: captured";
    EXPECT_EQ(deck->runs.captureState, 2.0f);
    EXPECT_EQ(deck->runs.nextTakeoffDirection, 0u) << "the next takeoff runs from the front end";
    EXPECT_TRUE(CarrierRunUnderway(*deck));
    EXPECT_FALSE(deck->IsColliding(deck->x, deck->y, 0, nullptr, nullptr));

    // The approach covers the 35 units to the rear end at 100 a second, then touches down.
    EXPECT_NEAR(RunUntil([&] { return deck->runPhase == C::kTouchdownAlong; }, 1.0), 0.35, 0.03);
    double lx = 0, ly = 0;
    Local(&lx, &ly);
    // (Within a few steps' travel: phases change on whole steps.)
    EXPECT_NEAR(lx, 0, 1.0);
    EXPECT_NEAR(ly, -64, 3.0);
    EXPECT_NEAR(aircraft->heading, deck->heading, 1e-5);
    FollowCarrierRunWithView(world, *deck);
    EXPECT_EQ(world.view.key7Down, 1) << "the view closes in on the touchdown";
    EXPECT_NEAR(RunUntil([&] { return deck->runPhase == C::kRollOutAlong; }, 1.0), 0.64, 0.02);
    EXPECT_EQ(aircraft->onCarrier, 1u);
    EXPECT_EQ(statistics.events[kCombatCarrierLanding], 1u) << "one landing counted";
    EXPECT_NEAR(RunUntil([&] { return deck->runPhase == C::kParked; }, 2.0), 1.28, 0.02);
    Local(&lx, &ly);
    EXPECT_NEAR(ly, 64, 3.0) << "rolled out to the front end";
    EXPECT_FALSE(CarrierLanded(*deck));
    EXPECT_NEAR(RunUntil([&] { return deck->runPhase == C::kLanded; }, 3.0), 2.0, 0.02);
    EXPECT_TRUE(CarrierLanded(*deck)) << "the level script now sends the pilot to the ship selection";

    // Parked, the aircraft turns with the carrier.
    Run(1.0);
    Local(&lx, &ly);
    EXPECT_NEAR(ly, 64, 3.0) << "it rides the deck";
    const double before = aircraft->heading;
    deck->SetNewBearing(deck->heading + kPi / 2);
    double turnedX = 0, turnedY = 0;
    Local(&turnedX, &turnedY);
    EXPECT_NEAR(turnedX, lx, 1e-2);
    EXPECT_NEAR(turnedY, ly, 1e-2);
    EXPECT_NEAR(std::remainder(aircraft->heading - before - kPi / 2, 2 * kPi), 0, 1e-5);

    // Back from the ship selection: off the front end, against the heading.
    TakeOffAfterLanding(*deck);
    ASSERT_EQ(deck->runPhase, C::kTakeoffHeld);
    Local(&lx, &ly);
    EXPECT_NEAR(ly, 64, 1e-2);
    EXPECT_NEAR(std::remainder(aircraft->heading - deck->heading - kPi, 2 * kPi), 0, 1e-5);
    EXPECT_FALSE(CarrierLanded(*deck));
    RunUntil([&] { return deck->runPhase == C::kTakeoffRoll; }, 2.0);
    FollowCarrierRunWithView(world, *deck);
    EXPECT_EQ(world.view.key7Down, 0) << "the normal view from the roll on";
    RunUntil([&] { return deck->runPhase == C::kNoRun; }, 3.0);
    Local(&lx, &ly);
    EXPECT_NEAR(ly, -64, 2.0) << "off the rear end";
    EXPECT_EQ(aircraft->carrierControlled, 0u);
}

TEST_F(CarrierLandingTest, CapturedFromBehindCloseToTheStern)
{
    // 66 behind the centre the aircraft is as near the front capture point
    // (130 in y, within the capture radius of 132) as the rear one: behind
    // the carrier, the rear area decides.
    ASSERT_NEAR(deck->runs.captureRadius, std::hypot(32.0, 128.0), 1e-3);
    PlaceAircraft(0, -67, 0.3);
    StepWorld();
    EXPECT_EQ(deck->runs.rearLightsOn, 1u);
    EXPECT_EQ(deck->runPhase, C::kApproachFromBehind);
}

TEST_F(CarrierLandingTest, OnceTheWarpIsReadyNoAircraftStaysOnDeck)
{
    AllowCarrierLandings(*deck, false);
    EXPECT_EQ(deck->landingEnabled, 0u);
    PlaceAircraft(0, -100, 0.3);
    StepWorld();
    EXPECT_EQ(deck->runPhase, C::kNoRun) << "no more landings";
    // One that stands landed already is sent off again: no ship selection comes for it.
    AllowCarrierLandings(*deck, true);
    StepWorld();
    ASSERT_EQ(deck->runPhase, C::kApproachFromBehind);
    RunUntil([&] { return deck->runPhase == C::kLanded; }, 10.0);
    AllowCarrierLandings(*deck, false);
    EXPECT_EQ(deck->runPhase, C::kTakeoffHeld);
    // And a level with a carrier starts with a takeoff.
    deck->runPhase = C::kNoRun;
    deck->ReleaseAircraft();
    LaunchFromCarrier(*deck);
    EXPECT_EQ(deck->runPhase, C::kTakeoffHeld);
}

TEST_F(CarrierLandingTest, FromAheadAgainstTheHeading)
{
    PlaceAircraft(10, 100, 0.3 + kPi);
    StepWorld();
    EXPECT_EQ(deck->runs.frontLightsOn, 1u);
    ASSERT_EQ(deck->runPhase, C::kApproachFromAhead);
    EXPECT_EQ(deck->runs.nextTakeoffDirection, 1u);
    RunUntil([&] { return deck->runPhase == C::kParked; }, 5.0);
    double lx = 0, ly = 0;
    Local(&lx, &ly);
    EXPECT_NEAR(lx, 0, 1.0);
    EXPECT_NEAR(ly, -64, 3.0) << "rolled out to the rear end";
}

TEST_F(CarrierLandingTest, NoCaptureOffTheLineOrOffTheHeading)
{
    const struct
    {
        double lx, ly, heading;
        const char* what;
    } cases[] = {
        {0, -100, 0.3 + 1.0, "heading 57 degrees off"},
        {40, -100, 0.3, "beside the approach area"},
        {0, -150, 0.3, "behind the approach area"},
        {0, -300, 0.3, "far behind"},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.what);
        PlaceAircraft(c.lx, c.ly, c.heading);
        deck->Update();
        EXPECT_EQ(deck->runPhase, C::kNoRun);
        EXPECT_EQ(aircraft->carrierControlled, 0u);
    }
    deck->landingEnabled = 0;
    PlaceAircraft(0, -100, 0.3);
    deck->Update();
    EXPECT_EQ(deck->runPhase, C::kNoRun) << "landings not allowed";
}

TEST_F(CarrierLandingTest, SteeringGivesTheApproachUp)
{
    PlaceAircraft(0, -120, 0.3);
    StepWorld();
    ASSERT_EQ(deck->runPhase, C::kApproachFromBehind);
    PilotSteersOnCarrier(*deck, *aircraft, false);
    EXPECT_EQ(deck->runPhase, C::kApproachFromBehind) << "no steering, no change";
    PilotSteersOnCarrier(*deck, *aircraft, true);
    EXPECT_EQ(deck->runPhase, C::kNoRun);
    EXPECT_EQ(deck->runs.abortRun, 1u);
    EXPECT_EQ(aircraft->carrierControlled, 0u);
    aircraft->TurnAircraft(1.0);
    EXPECT_EQ(aircraft->flight.turnInput, 1.0f) << "the pilot flies again";
    // Outside an approach the pilot cannot give a run up.
    ASSERT_TRUE(deck->BeginTakeoffRun());
    deck->PlayerAttemptingManeuver();
    EXPECT_EQ(deck->runPhase, C::kTakeoffHeld);
}

TEST_F(CarrierLandingTest, ARunEndsWhenItsAircraftOrItsCarrierIsGone)
{
    ASSERT_TRUE(deck->BeginTakeoffRun());
    aircraft->SetMode(PlayerAircraft::Wrecked);
    EXPECT_EQ(aircraft->carrierControlled, 0u);
    deck->Update();
    EXPECT_EQ(deck->runPhase, C::kNoRun);

    aircraft->SetMode(PlayerAircraft::Flying);
    ASSERT_TRUE(deck->BeginTakeoffRun());
    deck->state = C::kDestroyed;
    deck->Update();
    EXPECT_EQ(deck->active, 0);
    EXPECT_EQ(deck->runPhase, C::kNoRun);
    EXPECT_EQ(aircraft->carrierControlled, 0u) << "a sinking carrier lets the aircraft fly on";
}

TEST_F(CarrierLandingTest, TheRearLightsLieAlongTheRearApproachArea)
{
    // A runway off the carrier's centre: its rear approach starts at its own rear end.
    record.runwayY = -10, record.runwayLength = 150;
    Start(4096, 4096, 0);
    deck->Update();
    const double rearNear = -10 - 75;
    for (int side = 0; side < 2; side++)
    {
        EXPECT_NEAR(deck->runs.lightRowY[4 + side] - deck->y, rearNear, 1e-2);
        EXPECT_NEAR(deck->runs.lightRowY[6 + side] - deck->y, rearNear - 64, 1e-2);
        EXPECT_NEAR(deck->runs.lightRowY[side] - deck->y, -10 + 75, 1e-2);
        EXPECT_NEAR(deck->runs.lightRowY[2 + side] - deck->y, -10 + 75 + 64, 1e-2);
    }
    EXPECT_NEAR(deck->runs.lightRowX[4] - deck->x, -32, 1e-2);
    EXPECT_NEAR(deck->runs.lightRowX[5] - deck->x, 32, 1e-2);
    // An aircraft lined up behind that area is captured.
    deck->landingEnabled = 1;
    PlaceAircraft(0, rearNear - 20, 0);
    deck->Update();
    EXPECT_EQ(deck->runPhase, C::kApproachFromBehind);
}

TEST_F(CarrierFlightTest, CruiseSteering)
{
    record.cruiseYawRate = 10, record.cruiseYawAcceleration = 10;
    // Bearing 0.1, target 6.2: the short way is to the left, through 0.
    Start(4096, 4096, 0.1);
    deck->targetHeading = 6.2f;
    Run(0.5);
    EXPECT_LT(deck->yawRate, 0.0f);
    EXPECT_LT(RunUntil([&] { return deck->heading > kPi; }, 2.0), 1.5) << "through 0";
    EXPECT_GT(deck->heading, 6.0) << "wrapped to just below 2 pi";
    EXPECT_LT(deck->heading, 2 * kPi);

    // Without a yaw acceleration the carrier never turns.
    record.cruiseYawAcceleration = 0;
    Start(4096, 4096, 0.1);
    deck->targetHeading = 2.0f;
    Run(2.0);
    EXPECT_NEAR(deck->heading, 0.1, 1e-9);
    EXPECT_NEAR(deck->y - 4096, 40 * std::cos(0.1), 0.05) << "cruising at 20 a second";

    // A target heading reached draws the next one at once.
    record.cruiseYawAcceleration = 10;
    Start(4096, 4096, 1.0);
    deck->targetHeading = 1.001f;
    StepWorld();
    EXPECT_GT(std::fabs(deck->targetHeading - 1.001f), 1e-3);
}

TEST_F(CarrierFlightTest, BackIntoTheMapAndNeverFarOut)
{
    // The return zone lies 1024 inside the field, which reaches 512 past the map: from 512 on.
    Start(300, 4096, 1.5 * kPi);
    StepWorld();
    EXPECT_EQ(deck->returning, 1u);
    EXPECT_GE(deck->returnX, 2048.0);
    EXPECT_LE(deck->returnX, 6144.0);
    EXPECT_NEAR(deck->targetHeading, kPi / 2 - std::atan2(deck->returnY - deck->y, deck->returnX - deck->x), 1e-4);
    // Heading into the map again and inside: no longer returning.
    Start(600, 4096, 0.5 * kPi);
    deck->returning = 1, deck->returnX = 4096, deck->returnY = 4096;
    StepWorld();
    EXPECT_EQ(deck->returning, 0u);
    // Far out, clamped to 512 past the turning zone (768 inside the field).
    Start(-2000, 9500, 0);
    StepWorld();
    EXPECT_NEAR(deck->x, -512 + 768 - 512, 1e-9);
    EXPECT_NEAR(deck->y, 8192 + 512 - 768 + 512, 1e-9);
}

TEST_F(CarrierFlightTest, EscortToADestination)
{
    record.escortYawRate = 22.5, record.escortYawAcceleration = 45;
    Start(4096, 4096, kPi / 2);
    deck->escortMode = 1;
    deck->escortDestinationX = 4096, deck->escortDestinationY = 6096;
    Run(10.0);
    EXPECT_LT(std::fabs(std::remainder(deck->heading, 2 * kPi)), 0.05) << "turned towards the destination";
    EXPECT_LT(std::hypot(deck->x - 4096, deck->y - 6096), 1800.0);
    EXPECT_LE(deck->escortSpeed, record.escortSpeed);
    Run(60.0);
    EXPECT_LT(std::hypot(deck->x - 4096, deck->y - 6096), 150.0) << "arrived";
    EXPECT_LT(deck->escortSpeed, 5.0f) << "and slowed down";
}

TEST_F(CarrierFlightTest, EscortTurnsStayWithinTheirLimits)
{
    // A sharp escort ramp inside the gentler cruise ramp: the turn asked for
    // near the destination's bearing must not exceed the escort's rate.
    record.escortYawRate = 22.5, record.escortYawAcceleration = 100000;
    Start(4096, 4096, 0.05);
    deck->escortMode = 1;
    deck->escortDestinationX = 4096, deck->escortDestinationY = 8000;
    StepWorld();
    EXPECT_LE(std::fabs(deck->yawRate), 22.5 * kPi / 180 + 1e-6);
    // A carrier without collision circles has no size to slow down by.
    record.collisionCircleCount = 0;
    Start(4096, 4096, 0);
    deck->escortMode = 1;
    deck->escortDestinationX = 4096, deck->escortDestinationY = 4096.5;
    Run(1.0);
    EXPECT_TRUE(std::isfinite(deck->x) && std::isfinite(deck->y) && std::isfinite(deck->heading));
    EXPECT_TRUE(std::isfinite(deck->escortSpeed));
}

} // namespace

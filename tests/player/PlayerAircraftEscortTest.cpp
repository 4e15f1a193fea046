// The escort wingmen and the mecha mode of the controlled aircraft, headless
// on the fixed step with a fixed seed: the escorts take their slots behind the
// wing tips, follow a turn the short way, fire only until they leave and end
// by their own time; the mecha pieces assemble, ride along and fly apart while
// the plain image fades out and back in.
#include <gtest/gtest.h>

#include <cmath>

#include "AllocationCounter.h"
#include "PlayerAircraftRulesFixture.h"
#include "SharedWorld.h"
#include "SpriteImage.h"
#include "World.h"

namespace {

using namespace player_test;
using A = PlayerAircraft;
constexpr double kPi = 3.14159265358979323846;

class PlayerAircraftEscortTest : public PlayerAircraftRulesFixture
{
};

TEST_F(PlayerAircraftEscortTest, EscortsTakeTheirSlotsBehindTheWingTipsAndFollowATurn)
{
    Fly();
    aircraft->StartEscortMode(30);
    EXPECT_EQ(aircraft->escorts.escort1X, aircraft->x);
    EXPECT_EQ(aircraft->escorts.escort2Y, aircraft->y);
    const float side = 1.25f * aircraft->imageHalfWidth, back = -0.75f * aircraft->imageHalfHeight;
    ASSERT_GT(side, 0);
    Run(3);
    // Heading north: escort 1 on the left, escort 2 on the right, both
    // behind; each is one step of travel ahead of its slot, since its slot is
    // taken where the aircraft already moved this step.
    const double travel = aircraft->velocityY * timer.FrameDuration();
    EXPECT_NEAR(aircraft->escorts.escort1X - aircraft->x, -side, 0.01);
    EXPECT_NEAR(aircraft->escorts.escort2X - aircraft->x, side, 0.01);
    EXPECT_NEAR(aircraft->escorts.escort1Y - aircraft->y, back + travel, 0.05);
    EXPECT_NEAR(aircraft->escorts.escort2Y - aircraft->y, back + travel, 0.05);

    // A steady turn: the escorts turn with the aircraft, lagging by the turn
    // damping over the turn spring times the turn rate, and keep their order
    // and their slots, swung out by no more than the slots' acceleration
    // over the spring.
    for (int i = 0; i < 300; i++)
    {
        aircraft->TurnAircraft(0.6);
        Step(*aircraft);
    }
    ASSERT_GT(aircraft->heading, 0.5);
    const double lag = 10.0 / 50.0 * aircraft->flight.turnRate;
    for (double h : {aircraft->escorts.escort1Heading, aircraft->escorts.escort2Heading})
        EXPECT_NEAR(std::remainder(aircraft->heading - h, 2 * kPi), lag, 0.02);
    auto across = [&](double ex, double ey) {
        return (ex - aircraft->x) * aircraft->headingCos - (ey - aircraft->y) * aircraft->headingSin;
    };
    EXPECT_LT(across(aircraft->escorts.escort1X, aircraft->escorts.escort1Y), across(aircraft->escorts.escort2X, aircraft->escorts.escort2Y));
    const double swing = aircraft->GetVelocity() * aircraft->flight.turnRate / 10.0 + 1.0;
    EXPECT_LT(std::hypot(aircraft->escorts.escort1X - aircraft->escorts.escortSlot1X, aircraft->escorts.escort1Y - aircraft->escorts.escortSlot1Y),
              swing);
    EXPECT_LT(std::hypot(aircraft->escorts.escort2X - aircraft->escorts.escortSlot2X, aircraft->escorts.escort2Y - aircraft->escorts.escortSlot2Y),
              swing);
}

TEST_F(PlayerAircraftEscortTest, AnEscortTurnsTheShortWay)
{
    Fly();
    aircraft->StartEscortMode(30);
    aircraft->escorts.escort1Heading = static_cast<float>(350 * kPi / 180); // 10 degrees left of north
    aircraft->escorts.escort2Heading = static_cast<float>(10 * kPi / 180);  // 10 degrees right
    Run(2);
    EXPECT_NEAR(aircraft->escorts.escort1Heading, 2 * kPi, 0.01); // on up through 360, not back down
    EXPECT_NEAR(aircraft->escorts.escort2Heading, 0, 0.01);
}

TEST_F(PlayerAircraftEscortTest, EscortsLeaveAndEndByTheirOwnTime)
{
    Fly();
    aircraft->StartEscortMode(2);
    const double end = aircraft->escorts.escortEndTime;
    // A second escort goody changes nothing, nor does the special's end.
    Run(1);
    aircraft->StartEscortMode(30);
    EXPECT_EQ(aircraft->escorts.escortEndTime, end);
    aircraft->EndEscortMode();
    EXPECT_EQ(aircraft->escorts.escortActive, 1u);

    Run(1.5);
    EXPECT_EQ(aircraft->escorts.escortLeaving, 1u);
    EXPECT_NEAR(aircraft->escorts.escortLeaveFraction, 0.49, 0.02);
    Run(0.6);
    EXPECT_EQ(aircraft->escorts.escortActive, 0u);

    // The next goody forms up afresh at the aircraft.
    aircraft->StartEscortMode(5);
    EXPECT_EQ(aircraft->escorts.escortActive, 1u);
    EXPECT_EQ(aircraft->escorts.escortLeaving, 0u);
    EXPECT_EQ(aircraft->escorts.escort1X, aircraft->x);
    EXPECT_EQ(aircraft->escorts.escort2Y, aircraft->y);
}

TEST_F(PlayerAircraftEscortTest, WithoutThePilotsAircraftTheEscortsHoldTheirPlace)
{
    Fly();
    aircraft->StartEscortMode(30);
    Run(1);
    aircraft->controlled = 0;
    const float x1 = aircraft->escorts.escort1X, y2 = aircraft->escorts.escort2Y;
    aircraft->supplies.fuel = 5; // below both fuel thresholds
    Run(1);
    EXPECT_EQ(aircraft->escorts.escort1X, x1);
    EXPECT_EQ(aircraft->escorts.escort2Y, y2);
    EXPECT_TRUE(Texts().empty());
    EXPECT_EQ(world.hud.speechRequests, 0u);
}

TEST_F(PlayerAircraftEscortTest, EscortsComeOutOfAHalfLoopReversedWithTheAircraft)
{
    Fly();
    aircraft->StartEscortMode(30);
    Run(1);
    const double before = aircraft->heading;
    const float e1 = aircraft->escorts.escort1Heading, e2 = aircraft->escorts.escort2Heading;
    // The roll-out of a half loop, its hold time over.
    aircraft->maneuver = A::kLoopRollOut;
    aircraft->flight.maneuverPhase = 0;
    aircraft->flight.maneuverTime = static_cast<float>(timer.clock - 10);
    Step(*aircraft);
    EXPECT_NEAR(std::fabs(std::remainder(aircraft->heading - before, 2 * kPi)), kPi, 0.01);
    EXPECT_NEAR(std::fabs(std::remainder(aircraft->escorts.escort1Heading - e1, 2 * kPi)), kPi, 0.05);
    EXPECT_NEAR(std::fabs(std::remainder(aircraft->escorts.escort2Heading - e2, 2 * kPi)), kPi, 0.05);
}

TEST_F(PlayerAircraftEscortTest, PowerUpsAndLossesAllocateNothing)
{
    Fly([](PlayerAircraftPropertiesResource& r) { r.impactExplosionEnabled = r.parachuteEnabled = 1; });
    const size_t before = AllocationsSoFar();
    aircraft->StartEscortMode(3);
    aircraft->InitializeMechaMode(2);
    Run(2.5);
    aircraft->DamageAircraft(30, 0, 0, true);
    Run(0.5);
    aircraft->DamageAircraft(100, 0, 0, true);
    Run(5);
    EXPECT_EQ(aircraft->mode, A::Destroyed);
    EXPECT_EQ(AllocationsSoFar(), before);
}

TEST_F(PlayerAircraftEscortTest, MechaModeAssemblesRidesAlongAndDissolves)
{
    struct Case
    {
        double duration, assemble, dissolve;
    };
    ForEachCase<Case>({{0.8, 0.4, 0.4}, {6, 0.5, 0.5}}, nullptr, [&](const Case& c) {
        const double start = timer.clock;
        aircraft->InitializeMechaMode(c.duration);
        EXPECT_EQ(aircraft->mecha.mechaActive, 1u);
        EXPECT_DOUBLE_EQ(aircraft->mecha.assembleEndTime, start + c.assemble);
        EXPECT_DOUBLE_EQ(aircraft->mecha.dissolveStartTime, start + c.duration - c.dissolve);
        // Maneuvers wait for the mode's end.
        aircraft->StartRollManeuver(true);
        EXPECT_EQ(aircraft->maneuver, A::kNoManeuver);

        Run(c.assemble / 2);
        EXPECT_NEAR(aircraft->mecha.shipOpacity, 0.5, 0.03);
        if (c.duration > 2)
        {
            Run(1.6);
            EXPECT_EQ(aircraft->mecha.shipOpacity, 0);
            for (int k = 0; k < A::kMechaPieces; k++)
            {
                ASSERT_EQ(aircraft->mecha.pieceStarted[k], 1) << k;
                ASSERT_EQ(aircraft->mecha.pieceAlpha[k], 1) << k;
            }
            // Attached pieces trail their slots by damping / spring times the
            // aircraft's velocity (north at cruise speed).
            const int k = 16 * 8 + 3;
            const double lag = aircraft->mecha.pieceDamping[k] / aircraft->mecha.pieceSpring[k] * aircraft->velocityY;
            EXPECT_NEAR(aircraft->mecha.pieceX[k], aircraft->mecha.slotX[k], 0.5);
            EXPECT_NEAR(aircraft->mecha.pieceY[k], aircraft->mecha.slotY[k] - lag, 0.1 * lag + 0.5);
        }
        while (timer.clock < start + c.duration + 0.005)
            Step(*aircraft);
        EXPECT_EQ(aircraft->mecha.mechaActive, 0u);
        EXPECT_EQ(aircraft->mecha.shipOpacity, 1);
        Run(4.5);
        for (int k = 0; k < A::kMechaPieces; k++)
            ASSERT_EQ(aircraft->mecha.pieceDone[k], 1) << k;
        EXPECT_EQ(aircraft->mecha.piecesMoving, 1u); // done pieces keep the step running
    });
}

TEST_F(PlayerAircraftEscortTest, MechaPiecesAreCutFromTheImageItHas)
{
    struct Case
    {
        uint32_t normal;
        bool image;
    };
    ForEachCase<Case>(
        {{1, true}, {0, false}},
        [](PlayerAircraftPropertiesResource& r, const Case& c) {
            r.normalImageEnabled = c.normal;
            r.rollImageEnabled = r.fullRollImageEnabled = r.loopImageEnabled = c.normal;
        },
        [&](const Case& c) {
            aircraft->InitializeMechaMode(3);
            EXPECT_EQ(aircraft->mecha.mechaSourceImage != nullptr, c.image);
            const double width = c.image ? aircraft->images.normalImage->scaledFrameWidth / 16 : 4;
            EXPECT_FLOAT_EQ(aircraft->mecha.pieceWidth, static_cast<float>(width));
            EXPECT_EQ(aircraft->mecha.mechaTexture, c.image ? aircraft->images.normalImage->textureID : 1u);
            EXPECT_EQ(aircraft->mecha.mechaScale, 1);
            EXPECT_FLOAT_EQ(aircraft->mecha.slotX[16 * 2 + 15], static_cast<float>(width * 7.5));
            EXPECT_FLOAT_EQ(aircraft->mecha.pieceV[16 * 4], 0.75f);
        });
}

TEST_F(PlayerAircraftEscortTest, StartingMechaModeAgainRestartsEveryPiece)
{
    Fly();
    aircraft->InitializeMechaMode(10);
    Run(2);
    ASSERT_EQ(aircraft->mecha.pieceStarted[17], 1);
    const double again = timer.clock;
    aircraft->InitializeMechaMode(10);
    for (int k = 0; k < A::kMechaPieces; k++)
    {
        ASSERT_EQ(aircraft->mecha.pieceStarted[k], 0);
        ASSERT_GE(aircraft->mecha.pieceStartTime[k], again);
        ASSERT_LT(aircraft->mecha.pieceStartTime[k], again + 0.5);
    }
    Run(0.6);
    // Started anew from the aircraft's centre: still close to it.
    EXPECT_EQ(aircraft->mecha.pieceStarted[17], 1);
    EXPECT_LT(std::hypot(aircraft->mecha.pieceX[17], aircraft->mecha.pieceY[17]), 40);
    EXPECT_EQ(aircraft->mecha.shipOpacity, 0);
}

} // namespace

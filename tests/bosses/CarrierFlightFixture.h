// The carrier at sea with the player's aircraft: a pool with one agile
// aircraft (speed 100, the controlled one), a carrier of the test's own on a
// collision field of 8192 x 8192 map units, and a fixed-step clock. The
// carrier record has a 128-unit runway through its centre, no turrets and
// two collision circles; the aircraft flies at 100 units a second.
#pragma once

#include <cmath>
#include <memory>

#include "../player/PlayerAircraftFixture.h"
#include "Carrier.h"
#include "Collisions.h"
#include "DamageRules.h"
#include "HudItems.h"
#include "RandomNumber.h"
#include "SharedWorld.h"
#include "World.h"

namespace carrier_test {

using namespace player_test;
constexpr double kPi = 3.14159265358979323846;

class CarrierFlightFixture : public PlayerAircraftFixture
{
protected:
    void SetUp() override
    {
        PlayerAircraftFixture::SetUp();
        ASSERT_TRUE(Load({RecordBytes(AgileRecord(), ResourceLayout::kBigEndian)}, ResourceLayout::kBigEndian));
        ASSERT_TRUE(MakePool());
        ASSERT_TRUE(pool->StartPlayerAircraft(0, 0, 0, 0, 0, 32, &aircraft));
        ASSERT_TRUE(pool->SetControlledAircraft(0));
        field->SetCollisionField(0, 8192, 0, 8192);
        world.random.Seed(11);
        // The carrier carries no turrets here: their kinds are empty.
        deck->tables = EmptyRecordTables();
        deck->collisions = field.get();
        deck->statistics = &statistics;
        deck->playerAircraftList = pool.get();
        deck->random = &world.random;
        deckEffects.timer = &timer;
        deck->effects = &deckEffects;
        ASSERT_TRUE(deck->Initialize());
        MakeDefaultCarrierRecord(&record);
        record.hitPointsMinimum = record.hitPointsMaximum = 100;
        record.collisionCircleCount = 2;
        record.collisionCircleEnabled[0] = record.collisionCircleEnabled[1] = 1;
        record.collisionCircleY[0] = 40, record.collisionCircleRadius[0] = 30;
        record.collisionCircleY[1] = -40, record.collisionCircleRadius[1] = 30;
        record.runwayLength = 128;
    }
    void TearDown() override
    {
        deck.reset();
        field.reset();
        PlayerAircraftFixture::TearDown();
    }

    void Start(double atX = 4096, double atY = 4096, double bearing = 0)
    {
        ASSERT_TRUE(deck->StartCarrier(&record, nullptr, atX, atY, bearing, 0));
    }
    // One world step: the aircraft first, then the carrier, as the game runs them.
    void StepWorld()
    {
        timer.clock += timer.FrameDuration();
        aircraft->Update();
        deck->Update();
    }
    // Runs world steps for `seconds`, or until `done`; the seconds run.
    template <typename Done>
    double RunUntil(Done done, double seconds)
    {
        const double start = timer.clock;
        while (timer.clock - start < seconds - 1e-9)
        {
            StepWorld();
            if (done())
                break;
        }
        return timer.clock - start;
    }
    void Run(double seconds)
    {
        RunUntil([] { return false; }, seconds);
    }
    // The aircraft's position in the carrier's frame.
    void Local(double* lx, double* ly) const
    {
        const double dx = aircraft->x - deck->x, dy = aircraft->y - deck->y;
        const double c = std::cos(deck->heading), s = std::sin(deck->heading);
        *lx = dx * c - dy * s;
        *ly = dx * s + dy * c;
    }

    SavedGlobals savedCarrier{world.random};
    // The statistics the deck is lent: its landings count here.
    CombatStatistics statistics;
    std::unique_ptr<Collisions> field = std::make_unique<Collisions>();
    // The effects' table the deck is lent: the test's clock, and no effect.
    EffectPools deckEffects;
    std::unique_ptr<Carrier> deck = std::make_unique<Carrier>();
    CarrierPropertiesResource record;
    PlayerAircraft* aircraft = nullptr;
};

} // namespace carrier_test

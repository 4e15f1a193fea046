// The carrier's start from a record: hit points for the difficulty, the
// turrets placed on its deck and the order they fail in, the glow ring, the
// guide lights, the collision circles and the takeoff point.
#include <cmath>
#include <memory>

#include "../ground/TurretFixture.h"
#include "Carrier.h"
#include "DamageRules.h"
#include "EnemyAircraftList.h"
#include "Collisions.h"
#include "LogCapture.h"
#include "SharedWorld.h"
#include "SpriteImage.h"
#include "World.h"

namespace {

using namespace turret_test;

constexpr double kPi = 3.14159265358979323846;

class CarrierTest : public TurretFixture
{
protected:
    CarrierTest() = default;

    void SetUp() override
    {
        TurretFixture::SetUp();
        ASSERT_TRUE(LoadRecords({TrackingRecord()}));
        // The fixture's table: its turret kinds, values as stored.
        deck->tables = &tables;
        deck->collisions = &world.field;
        deck->random = &world.random;
        deckEffects.timer = &state.timer;
        deck->effects = &deckEffects;
        deck->statistics = &statistics;
        ASSERT_TRUE(deck->Initialize());
        MakeDefaultCarrierRecord(&record);
        record.hitPointsMinimum = record.hitPointsMaximum = 300;
        record.collisionCircleCount = 2;
        record.collisionCircleEnabled[0] = record.collisionCircleEnabled[1] = 1;
        record.collisionCircleY[0] = 40, record.collisionCircleRadius[0] = 20;
        record.collisionCircleY[1] = -40, record.collisionCircleRadius[1] = 30;
    }
    void Start(double atX = 1000, double atY = 2000, double bearing = 0, uint32_t difficulty = 0)
    {
        ASSERT_TRUE(deck->StartCarrier(&record, &images, atX, atY, bearing, difficulty));
    }

    // The effects' table the deck is lent: the test's clock, and no effect.
    EffectPools deckEffects;
    std::unique_ptr<Carrier> deck = std::make_unique<Carrier>();
    // The statistics the deck is lent: its losses count here.
    CombatStatistics statistics;
    CarrierPropertiesResource record;
    CarrierImages images;
};

// The carrier and its turrets draw from the generator the world lends it and
// time by its clock: without either it is not made ready, and starts nothing.
TEST_F(CarrierTest, ACarrierLentNoGeneratorIsNotMadeReady)
{
    Carrier bare;
    bare.tables = &tables;
    bare.collisions = &world.field;
    bare.effects = &deckEffects;
    EXPECT_FALSE(bare.Initialize());
    EXPECT_EQ(bare.initialized, 0);
    // Nor does it sail: it would draw its shield on no generator.
    LogCapture log;
    CarrierPropertiesResource props;
    MakeDefaultCarrierRecord(&props);
    EXPECT_FALSE(bare.StartCarrier(&props, nullptr, 0, 0, 0, 0));
    EXPECT_EQ(bare.active, 0);
    EXPECT_TRUE(log.Contains("The carrier was lent no generator; it does not start."));
    bare.random = &world.random;
    // A table without a clock, or none at all: not made ready either.
    EffectPools clockless;
    size_t refusals = 0;
    const EffectPools* const refusing[] = {&clockless, nullptr};
    for (const EffectPools* lent : refusing)
    {
        bare.effects = lent;
        EXPECT_FALSE(bare.Initialize());
        EXPECT_EQ(bare.initialized, 0);
        EXPECT_EQ(log.Count("The carrier was lent no clock; it is not made ready."), ++refusals);
    }
    bare.effects = &deckEffects;
    EXPECT_TRUE(bare.Initialize());
    EXPECT_EQ(bare.initialized, 1);
    for (const Turret& turret : bare.turrets)
        EXPECT_EQ(turret.initialized, 1) << "its turrets are lent the same generator";
}

TEST_F(CarrierTest, TheTakeoffPointIsTheRunwaysRearEndInTheWorld)
{
    double tx = -1, ty = -1;
    EXPECT_FALSE(deck->GetNextTakeoffLocation(&tx, &ty)) << "no carrier in play: no deck to take off from";
    EXPECT_EQ(tx, -1.0);
    EXPECT_EQ(ty, -1.0);
    Start(1000, 2000, 0);
    EXPECT_TRUE(deck->GetNextTakeoffLocation(&tx, &ty));
    EXPECT_NEAR(tx, 1000, 1e-9);
    EXPECT_NEAR(ty, 1936, 1e-9);
    // Facing +x, with the runway 10 to the right of the centre line: its rear end lies behind, 10 below.
    record.runwayX = 10;
    Start(1000, 2000, kPi / 2);
    EXPECT_TRUE(deck->GetNextTakeoffLocation(&tx, nullptr));
    EXPECT_TRUE(deck->GetNextTakeoffLocation(nullptr, &ty));
    EXPECT_NEAR(tx, 936, 1e-4);
    EXPECT_NEAR(ty, 1990, 1e-4);
}

TEST_F(CarrierTest, HitPointsGrowWithTheDifficultyAndTurretsFailLastFirst)
{
    record.hitPointsPerDifficulty = 10;
    for (uint32_t slot : {2u, 4u, 9u})
    {
        record.turretEnabled[slot] = 1, record.turretID[slot] = 1000;
        record.turretY[slot] = 10.0f * slot;
    }
    record.turretEnabled[11] = 1, record.turretID[11] = 1077; // no such turret
    record.turretCount = 3;
    Start(0, 0, 0, 0);
    EXPECT_EQ(deck->maximumShield, 300.0f);
    EXPECT_EQ(deck->shield, 300.0f);
    const struct
    {
        uint32_t slot;
        uint32_t started;
        float threshold;
    } cases[] = {{2, 1, 0}, {4, 1, 100}, {9, 1, 200}, {11, 0, 0}, {0, 0, 0}};
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.slot);
        EXPECT_EQ(deck->turretStarted[c.slot], c.started);
        EXPECT_EQ(deck->turretThreshold[c.slot], c.threshold);
        EXPECT_EQ(deck->turretDestroyed[c.slot], 1 - c.started);
    }
    EXPECT_EQ(deck->turrets[4].state, static_cast<uint32_t>(Turret::kActive));
    EXPECT_NEAR(deck->turrets[4].y, 40, 1e-4) << "placed on the deck";
    Start(0, 0, 0, 2);
    EXPECT_EQ(deck->maximumShield, 320.0f) << "ten more per difficulty level";
}

TEST_F(CarrierTest, TheGlowRingAndTheGuideLights)
{
    auto glowSheet = EffectsTestState::MakeSheet(1, 0.0, 0, 16);
    record.glowEnabled = 1, record.glowCount = 4;
    record.glowRadiusFront = 100, record.glowRadiusBack = 60, record.glowRadiusLeft = 40, record.glowRadiusRight = 50;
    images.glow = glowSheet.get();
    Start();
    const double expected[4][2] = {{0, 100}, {50, 0}, {0, -60}, {-40, 0}};
    for (int i = 0; i < 4; i++)
    {
        EXPECT_NEAR(deck->glowX[i], expected[i][0], 1e-9) << i;
        EXPECT_NEAR(deck->glowY[i], expected[i][1], 1e-9) << i;
    }
    record.glowCount = 0;
    Start();
    EXPECT_EQ(deck->properties.glowEnabled, 0u) << "no sprites: no glow ring";
    // The guide lights of the approach areas: one per 16 units and one more,
    // at least three, spread evenly over the approach; a start puts out the
    // lights lit before and starts their pulse and the chevrons afresh.
    for (auto [length, count, spacing] :
         {std::tuple{64.0f, 5u, 16.0f}, std::tuple{20.0f, 3u, 10.0f}, std::tuple{31.0f, 3u, 15.5f},
          std::tuple{32.0f, 3u, 16.0f}, std::tuple{48.0f, 4u, 16.0f}, std::tuple{100.0f, 7u, 100.0f / 6.0f},
          std::tuple{0.0f, 3u, 0.0f}})
    {
        SCOPED_TRACE(length);
        deck->runs.frontLightsOn = deck->runs.rearLightsOn = 1;
        deck->runs.lightPhase = 1.5f;
        deck->runs.chevronPhase = 0.75;
        record.approachLength = length;
        Start();
        EXPECT_EQ(deck->runs.lightCount, count);
        EXPECT_FLOAT_EQ(deck->runs.lightSpacing, spacing);
        EXPECT_FLOAT_EQ(deck->runs.inverseLightCount, 1.0f / static_cast<float>(count));
        EXPECT_EQ(deck->runs.frontLightsOn + deck->runs.rearLightsOn, 0u);
        EXPECT_EQ(deck->runs.lightPhase, 0.0f);
        EXPECT_EQ(deck->runs.chevronPhase, 0.0);
    }
}

TEST_F(CarrierTest, CollisionCircles)
{
    record.collisionCircleCount = 15;
    Start(100, 100, 0);
    EXPECT_EQ(deck->GetCollisionCircleX(15), 0.0);
    EXPECT_EQ(deck->GetCollisionCircleY(14), 0.0) << "a circle not enabled";
    EXPECT_EQ(deck->GetCollisionCircleY(1), 60.0);
    EXPECT_NEAR(deck->boundingRadius, 70, 1e-5);
    EXPECT_EQ(deck->boxBottom, -70.0f);
    double cx = 0, cy = 0;
    // The centre of a circle is its own contact point; its edge widened by `extra` still collides.
    EXPECT_TRUE(deck->IsColliding(100, 140, 0, &cx, &cy));
    EXPECT_EQ(cx, 100.0);
    EXPECT_EQ(cy, 140.0);
    EXPECT_TRUE(deck->IsColliding(100, 165, 225, &cx, &cy)); // 25² = 20² + 225
    EXPECT_LT(std::hypot(cx - 100, cy - 140), 20.0) << "the contact point is pulled into the circle";
    EXPECT_FALSE(deck->IsColliding(100, 165.5, 225, nullptr, nullptr));
    deck->runPhase = 1; // a takeoff or landing run
    EXPECT_FALSE(deck->IsColliding(100, 140, 0, nullptr, nullptr));
}

// Damage and death.

class CarrierDamageTest : public CarrierTest
{
protected:
    void SetUp() override
    {
        CarrierTest::SetUp();
        record.hitPointsMinimum = record.hitPointsMaximum = 100;
    }
};

TEST_F(CarrierDamageTest, AHitIsRefusedOutsidePlay)
{
    const struct
    {
        const char* why;
        void (*set)(Carrier&);
    } cases[] = {
        {"a takeoff run", [](Carrier& c) { c.runPhase = 2; }},
        {"a landing roll-out", [](Carrier& c) { c.runPhase = 8; }},
        {"not active", [](Carrier& c) { c.active = 0; }},
        {"destroyed", [](Carrier& c) { c.state = Carrier::kDestroyed; }},
        {"in the test pose", [](Carrier& c) { c.TestCollision(); }},
    };
    for (const auto& refused : cases)
    {
        Start();
        refused.set(*deck);
        const uint32_t state = deck->state;
        EXPECT_FALSE(deck->DamageCarrier(500, 1000, 2000)) << refused.why;
        EXPECT_EQ(deck->shield, 100.0f) << refused.why;
        EXPECT_EQ(deck->state, state) << refused.why;
    }
}

TEST_F(CarrierDamageTest, WarningsComeOnceEachAndUnderAttackEveryTenSeconds)
{
    Start();
    EXPECT_FALSE(deck->DamageCarrier(95, 1000, 2000));
    EXPECT_EQ(deck->shield, 5.0f);
    EXPECT_EQ(deck->state, uint32_t{Carrier::kHit});
    EXPECT_EQ(deck->damage.criticalAnnounced, 1u);
    EXPECT_EQ(deck->damage.halfAnnounced, 0u) << "only the first warning that applies";
    EXPECT_EQ(deck->damage.nextUnderAttackTime, 0.0f);
    deck->DamageCarrier(1, 1000, 2000);
    EXPECT_EQ(deck->damage.halfAnnounced, 1u);
    EXPECT_EQ(deck->damage.nextUnderAttackTime, 0.0f);
    Tick();
    deck->DamageCarrier(1, 1000, 2000);
    const float next = deck->damage.nextUnderAttackTime;
    EXPECT_NEAR(next, Now() + 10.0, 1e-3);
    Tick();
    deck->DamageCarrier(1, 1000, 2000);
    EXPECT_EQ(deck->damage.nextUnderAttackTime, next) << "not again within ten seconds";
    // A new start gives every warning again.
    Start();
    EXPECT_EQ(deck->damage.criticalAnnounced + deck->damage.halfAnnounced, 0u);
}

TEST_F(CarrierDamageTest, AHitToExactlyNothingDestroysItAndCountsTheLoss)
{
    ASSERT_EQ(statistics.events[kCombatCarrierLost], 0u);
    Start();
    EXPECT_FALSE(deck->DamageCarrier(60, 1000, 2000));
    EXPECT_TRUE(deck->DamageCarrier(40, 1000, 2000));
    EXPECT_EQ(deck->shield, 0.0f);
    EXPECT_EQ(deck->state, uint32_t{Carrier::kDestroyed});
    EXPECT_EQ(statistics.events[kCombatCarrierLost], 1u);
    EXPECT_FALSE(deck->DamageCarrier(40, 1000, 2000)) << "a wreck takes no more hits";
    // Its safe zone stays where it sank.
    EXPECT_TRUE(deck->InSafeZone(1000, 2000));
}

TEST_F(CarrierDamageTest, TurretsFailLastFirstAsTheHitPointsFall)
{
    record.hitPointsMinimum = record.hitPointsMaximum = 300;
    for (uint32_t slot : {0u, 1u, 2u})
        record.turretEnabled[slot] = 1, record.turretID[slot] = 1000;
    record.turretCount = 3;
    Start();
    auto destroyed = [&] {
        return std::tuple{deck->turretDestroyed[0], deck->turretDestroyed[1], deck->turretDestroyed[2]};
    };
    deck->DamageCarrier(150, 1000, 2000);
    EXPECT_EQ(destroyed(), std::tuple(0u, 0u, 1u));
    EXPECT_EQ(deck->turrets[2].state, uint32_t{Turret::kDestroyed});
    deck->DamageCarrier(100, 1000, 2000);
    EXPECT_EQ(destroyed(), std::tuple(0u, 1u, 1u));
    deck->DamageCarrier(49, 1000, 2000);
    EXPECT_EQ(destroyed(), std::tuple(0u, 1u, 1u)) << "the first turret holds to the last hit point";
    EXPECT_TRUE(deck->DamageCarrier(5, 1000, 2000));
    EXPECT_EQ(destroyed(), std::tuple(1u, 1u, 1u)) << "and goes with the hit that sinks the carrier";
}

TEST_F(CarrierDamageTest, DamagePointsDecalsAndSmokeGrowWithTheHits)
{
    auto decal = EffectsTestState::MakeSheet(1, 0.0, 0, 16);
    images.damageDecal = decal.get();
    record.damageDecalImageEnabled = 1;
    record.smokeEnabled[0] = 1, record.smokeParticleIndex[0] = 0;
    record.smokeEmitterLimit = 10;
    record.hitPointsMinimum = record.hitPointsMaximum = 1000;
    Start(1000, 2000, kPi / 2);
    // Facing +x: a hit 30 ahead and 10 to the left lies at (30, 10) in the world from the centre.
    deck->DamageCarrier(10, 1030, 2010);
    EXPECT_NEAR(deck->damage.damagePointLocalX[0], -10, 1e-9);
    EXPECT_NEAR(deck->damage.damagePointLocalY[0], 30, 1e-9);
    EXPECT_EQ(deck->damage.decalCount, 1u);
    EXPECT_EQ(deck->damage.smokeEmitterCount, 0u) << "99 % of the hit points left: no smoke yet";
    // Turned to face +y and moved, the point rides along with the deck.
    deck->x = 0, deck->y = 0, deck->heading = 0;
    deck->sinHeading = 0, deck->cosHeading = 1;
    deck->UpdateDamage(0.01);
    EXPECT_NEAR(deck->damage.damagePointWorldX[0], -10, 1e-6);
    EXPECT_NEAR(deck->damage.damagePointWorldY[0], 30, 1e-6);
    EXPECT_NEAR(deck->damage.decals[0].x, -10, 1e-6);
    // At 35 % of the start the wanted count is 6; one emitter comes per hit until then.
    deck->DamageCarrier(640, 0, 0);
    EXPECT_EQ(deck->damage.wantedSmokeEmitters, 6u);
    EXPECT_EQ(deck->damage.smokeEmitterCount, 1u);
    for (int hit = 0; hit < 10; hit++)
        deck->DamageCarrier(0.001, 0, 0);
    EXPECT_EQ(deck->damage.smokeEmitterCount, 6u);
    // Sixty-four points at most: the 65th hit adds none, nor a decal or an emitter.
    while (deck->damage.damagePointCount < Carrier::kDamagePoints)
        deck->DamageCarrier(0.001, 0, 0);
    deck->DamageCarrier(300, 0, 0);
    EXPECT_EQ(deck->damage.damagePointCount, 64u);
    EXPECT_EQ(deck->damage.decalCount, 64u);
    EXPECT_LE(deck->damage.smokeEmitterCount, 10u);
}

TEST_F(CarrierDamageTest, AHeavyHitAndTheSafeZone)
{
    record.smokeEnabled[3] = 1;
    Start(1000, 2000, 0);
    deck->Damage();
    EXPECT_NEAR(deck->shield, 19.99f, 1e-4) << "just below the last damage stage";
    EXPECT_EQ(deck->state, uint32_t{Carrier::kHit});
    // The zone is the square of half size the bounding radius (70) around the carrier.
    EXPECT_TRUE(deck->InSafeZone(1070, 1930));
    EXPECT_FALSE(deck->InSafeZone(1070.5, 2000));
    EXPECT_FALSE(deck->InSafeZone(1000, 2071));
    deck->Withdraw();
    EXPECT_FALSE(deck->InSafeZone(1000, 2000)) << "no carrier in the level: no zone";
    EXPECT_FALSE(deck->present);
    auto fresh = std::make_unique<Carrier>();
    EXPECT_FALSE(fresh->InSafeZone(0, 0)) << "never started: no zone at the origin";
}

TEST_F(CarrierTest, TurretsFollowTheirTargetWithinTheAwarenessDistance)
{
    auto field = std::make_unique<Collisions>();
    field->SetCollisionField(0, 8192, 0, 8192);
    deck->collisions = field.get();
    record.turretEnabled[0] = 1, record.turretID[0] = 1000, record.turretY[0] = 40;
    record.turretCount = 1;
    record.awarenessDistance = 300;
    record.cruiseSpeed = 0;
    Start(4096, 4096, 0);
    ASSERT_EQ(deck->turretStarted[0], 1u);
    ASSERT_EQ(deck->targetAircraft, nullptr) << "no craft to aim at but the test's";
    // A target near the bow turret.
    uint32_t alive = 1;
    double targetX = 4196, targetY = 4236;
    deck->targeting.turretHasTarget[0] = 1;
    deck->targeting.turretTargetActive[0] = &alive;
    deck->targeting.turretTargetX[0] = &targetX, deck->targeting.turretTargetY[0] = &targetY;
    Tick();
    deck->Update();
    EXPECT_EQ(deck->turrets[0].targetX, 4196.0f) << "aimed at the target";
    EXPECT_EQ(deck->turrets[0].state, static_cast<uint32_t>(Turret::kActive));
    // Out of reach: dropped and silent at once.
    targetX = 4500;
    Tick();
    deck->Update();
    EXPECT_EQ(deck->targeting.turretHasTarget[0], 0u);
    EXPECT_EQ(deck->targeting.turretTargetActive[0], nullptr);
    EXPECT_EQ(deck->turrets[0].state, static_cast<uint32_t>(Turret::kParked));
    // The next step looks for another (there is none) and then waits a second.
    Tick();
    deck->Update();
    EXPECT_NEAR(deck->targeting.turretRetargetTime[0], Now() + 1.0, 1e-3);
    // A target that is no longer alive is dropped as well.
    targetX = 4196, alive = 0;
    deck->targeting.turretHasTarget[0] = 1;
    deck->targeting.turretTargetActive[0] = &alive;
    Tick();
    deck->Update();
    EXPECT_EQ(deck->targeting.turretHasTarget[0], 0u);
    // Escorting with an aircraft parked on deck, the guns stay quiet.
    alive = 1;
    deck->targeting.turretHasTarget[0] = 1;
    deck->targeting.turretTargetActive[0] = &alive;
    deck->escortMode = 1;
    deck->runPhase = Carrier::kLanded;
    Tick();
    deck->Update();
    EXPECT_EQ(deck->targeting.turretHasTarget[0], 0u);
    EXPECT_NEAR(deck->targeting.turretRetargetTime[0], Now() + 1.0, 1e-3);
    EXPECT_FALSE(deck->SelectNewTarget(0));
    deck->runPhase = Carrier::kNoRun;
    deck.reset();
}

} // namespace

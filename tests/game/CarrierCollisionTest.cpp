// The enemy's fire against the carrier: shots and landing bombs inside its
// circles wear its hit points down; the player's own shots, misses and
// anything during a takeoff or landing run leave it alone.
#include "Carrier.h"
#include "CollisionFixture.h"
#include "SharedWorld.h"
#include "World.h"

namespace {

using namespace collision_test;

class CarrierCollisionTest : public CollisionFixture
{
protected:
    // The collision pass meets the world's carrier: the test starts that one
    // and withdraws it again in TearDown.
    void SetUp() override
    {
        CollisionFixture::SetUp();
        savedCarrier.Save(deck->collisions);
        MakeDefaultCarrierRecord(&record);
        record.hitPointsMinimum = record.hitPointsMaximum = 100;
        record.collisionCircleCount = 1;
        record.collisionCircleEnabled[0] = 1;
        record.collisionCircleRadius[0] = 50;
        deck->collisions = &world.field;
        // Nothing moves the carrier here: it lies at (0, 500) facing north.
        ASSERT_TRUE(deck->StartCarrier(&record, nullptr, 0, 500, 0, 0));
    }

    void TearDown() override
    {
        deck->ResetPlay();
        savedCarrier.Restore();
        CollisionFixture::TearDown();
    }

    SavedGlobals savedCarrier;
    Carrier* deck = &world.carrier;
    CarrierPropertiesResource record;
};

TEST_F(CarrierCollisionTest, EnemyShotsAndBombsHitTheCarrier)
{
    NextStep();
    Projectile* shot = Shot(Projectile::kProjectileOwnerAirEnemy, Kind::kBullet, 10, 510, 0, 300, 30);
    ASSERT_NE(shot, nullptr);
    CollisionDetection(world);
    EXPECT_EQ(deck->shield, 70.0f);
    EXPECT_EQ(shot->active, 0) << "the shot ends in the hit";
    EXPECT_EQ(deck->damage.damagePointCount, 0u) << "the demo-less record has no decals or smoke";

    NextStep();
    Projectile* bomb = Shot(Projectile::kProjectileOwnerGroundEnemy, Kind::kBomb, -20, 530, 0, 0, 20);
    ASSERT_NE(bomb, nullptr);
    CollisionDetection(world);
    EXPECT_EQ(deck->shield, 70.0f) << "a bomb in flight passes over";
    bomb->state = Projectile::kProjectileLanded;
    CollisionDetection(world);
    EXPECT_EQ(deck->shield, 50.0f) << "it hits where it lands";
    EXPECT_EQ(bomb->active, 0);
}

TEST_F(CarrierCollisionTest, ShotsThatMustNotHitTheCarrierFlyOn)
{
    struct Case
    {
        const char* name;
        Projectile::ProjectileOwner owner;
        double x, y;
        uint32_t runPhase;
    } cases[] = {
        {"the player's own shot", Projectile::kProjectileOwnerPlayer, 0, 500, 0},
        {"an enemy shot that misses", Projectile::kProjectileOwnerAirEnemy, 0, 551, 0},
        {"an enemy shot during a takeoff run", Projectile::kProjectileOwnerAirEnemy, 0, 500, 2},
        {"an enemy shot during a landing approach", Projectile::kProjectileOwnerAirEnemy, 0, 500, 4},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        deck->runPhase = c.runPhase;
        NextStep();
        Projectile* shot = Shot(c.owner, Kind::kBullet, c.x, c.y, 0, 300, 30);
        ASSERT_NE(shot, nullptr);
        CollisionDetection(world);
        EXPECT_EQ(shot->active, 1);
        EXPECT_EQ(deck->shield, 100.0f);
        shot->active = 0;
    }
    // The last shot of the enemy sinks it.
    deck->runPhase = 0;
    deck->shield = 10;
    NextStep();
    Shot(Projectile::kProjectileOwnerAirEnemy, Kind::kBullet, 0, 500, 0, 300, 30);
    CollisionDetection(world);
    EXPECT_EQ(deck->state, uint32_t{Carrier::kDestroyed});
}

} // namespace

// A ground boss's tentacles: the pool numbers them for the collision field,
// a tentacle with hit points of its own shields the boss until it dies, and
// one without shields nothing; the boss parks them beyond its awareness.
#include "GroundBossFixture.h"
#include "TentaclePropertiesResource.h"

namespace {

using namespace ground_boss_test;

class GroundBossTentacleTest : public GroundBossFixture
{
protected:
    // A short arm of three segments with `hitPoints` (0: none of its own).
    static std::vector<uint8_t> Arm(float hitPoints)
    {
        TentaclePropertiesResource r;
        MakeDefaultTentacleRecord(&r);
        r.segmentCount = 3;
        r.collisionRadius = 8;
        r.hitPointFlag = hitPoints > 0.0f ? 1 : 0;
        r.hitPoints = hitPoints;
        std::vector<uint8_t> bytes(sizeof(r));
        TentacleManager::WriteRecord(r, ResourceLayout::kBigEndian, bytes.data());
        return bytes;
    }
    // A boss with one tentacle of kind `kind` (1000 or 1001) on its hull.
    static GroundBossPropertiesResource WithArm(uint32_t kind)
    {
        GroundBossPropertiesResource r = PlainRecord();
        r.tentacleUsed[0] = 1, r.tentacleID[0] = kind;
        r.tentacleY[0] = 40, r.tentacleOnHull[0] = 1;
        r.awarenessDistance = 400;
        return r;
    }
};

TEST_F(GroundBossTentacleTest, ThePoolNumbersEveryTentacleForTheCollisionField)
{
    ASSERT_TRUE(LoadRecords({PlainRecord()}));
    ASSERT_TRUE(MakePool());
    const GroundBoss* third = pool->GetObject(3);
    for (uint32_t j = 0; j < GroundBossMounts::kSlots; j++)
        EXPECT_EQ(third->mounts.tentacles[j].collisionIdentifier, 0x2030u + j);
}

TEST_F(GroundBossTentacleTest, ALivingTentacleWithHitPointsShieldsTheBossUntilItDies)
{
    tentacleRecords = {Arm(5), Arm(0)};
    ASSERT_TRUE(LoadRecords({WithArm(1000), WithArm(1001)})) << log.Content();
    ASSERT_EQ(manager->GetGroundBossRecord(0)->tentacleCount, 1u);
    ASSERT_TRUE(MakePool());
    targetX = 0, targetY = 200; // within the awareness
    GroundBoss* shielded = Start(0, 0, 0);
    ASSERT_NE(shielded, nullptr);
    ASSERT_EQ(shielded->tentacle[0].present, 1u);
    Step(5);
    EXPECT_EQ(shielded->shielded, 1u);
    EXPECT_FALSE(shielded->IsColliding(0, 0, 0.0)) << "shots pass through a shielded boss";
    EXPECT_FALSE(shielded->DamageGroundBoss(100, 0, 0));
    EXPECT_DOUBLE_EQ(shielded->hitPoints, 10.0);
    EXPECT_TRUE(Registered(Tentacle::kCollisionFamily)) << "the tentacle enters itself in the field";

    Tentacle& arm = shielded->mounts.tentacles[0];
    for (int i = 0; i < 20 && arm.active != 0 && arm.state != Tentacle::kInactive; i++)
        arm.DamageTentacle(1, arm.tipX, arm.tipY);
    Step(2);
    EXPECT_EQ(shielded->tentacle[0].destroyed, 1u) << "a dead tentacle counts as destroyed";
    EXPECT_EQ(shielded->shielded, 0u);
    EXPECT_FALSE(shielded->DamageGroundBoss(4, 0, 0));
    EXPECT_DOUBLE_EQ(shielded->hitPoints, 6.0) << "now the boss takes its hits";

    GroundBoss* open = Start(1, 600, 600);
    ASSERT_NE(open, nullptr);
    Step(2);
    EXPECT_EQ(open->tentacleDoesNotShield[0], 1u);
    EXPECT_EQ(open->shielded, 0u) << "a tentacle without hit points shields nothing";

    // Beyond the awareness the tentacles rest.
    targetX = 5000;
    Step(2);
    EXPECT_EQ(open->tentaclesAwake, 0u);
    EXPECT_EQ(open->mounts.tentacles[0].state, Tentacle::kParked);
}

} // namespace

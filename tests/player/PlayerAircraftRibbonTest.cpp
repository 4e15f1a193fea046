// Contrails and swooshes: how many records a trigger lays, when they fade and
// free themselves, the break between two ribbons, and the swoosh's fade time
// by overspeed.
#include <gtest/gtest.h>

#include "PlayerAircraftFixture.h"
#include "RandomNumber.h"
#include "SavedGlobals.h"
#include "SharedWorld.h"
#include "World.h"

namespace {

using namespace player_test;

class PlayerAircraftRibbonTest : public PlayerAircraftFixture
{
protected:
    void SetUp() override
    {
        PlayerAircraftFixture::SetUp();
        PlayerAircraftPropertiesResource record = AgileRecord();
        record.contrailEnabled = 1;
        record.swooshEnabled = 1;
        record.swooshMinimumIntensity = 1;
        ASSERT_TRUE(Load({RecordBytes(record, ResourceLayout::kBigEndian)}, ResourceLayout::kBigEndian));
        ASSERT_TRUE(MakePool());
        pool->contrailSpriteID = kContrailSheet;
        pool->swooshSpriteID = kSwooshSheet;
        ASSERT_TRUE(pool->Initialize());
        ASSERT_TRUE(pool->StartPlayerAircraft(0, 0, 0, 0, 0, 32, &aircraft));
        ASSERT_TRUE(pool->SetControlledAircraft(0));
        ASSERT_EQ(aircraft->trails.contrailActive, 1u);
        ASSERT_EQ(aircraft->trails.swooshActive, 1u);
    }

    int ContrailsIn(uint32_t state) const
    {
        int n = 0;
        for (const ContrailRecord& r : aircraft->trails.contrails)
            n += r.state == state;
        return n;
    }

    PlayerAircraft* aircraft = nullptr;
};

// The ribbons are laid whether or not their images are loaded (only the
// drawing needs them): their drift draws on the world's numbers, which must
// not follow what a drawing context happened to load.
TEST_F(PlayerAircraftRibbonTest, RibbonsAreLaidOnTheSameNumbersWithoutTheirImages)
{
    SavedGlobals savedRandom{world.random};
    const double clock = timer.clock;
    const auto fly = [&](PlayerAircraft& a) {
        timer.clock = clock;
        world.random.Seed(5);
        a.StartLoopManeuver();
        for (int step = 0; step < 20; step++)
            Step(a);
        return world.random.numberCranks;
    };
    auto bare = std::make_unique<PlayerAircraftList>();
    bare->contrailSpriteID = bare->swooshSpriteID = 29999; // no such sheet
    bare->tables = pool->tables;
    bare->random = pool->random;
    bare->effects = pool->effects;
    ASSERT_TRUE(bare->Initialize());
    PlayerAircraft* plain = nullptr;
    ASSERT_TRUE(bare->StartPlayerAircraft(0, 0, 0, 0, 0, 32, &plain));
    ASSERT_TRUE(bare->SetControlledAircraft(0));
    ASSERT_EQ(plain->trails.contrailImage, nullptr);
    ASSERT_EQ(plain->trails.swooshImage, nullptr);
    const uint32_t drawn = fly(*aircraft);
    EXPECT_GT(drawn, 0u);
    EXPECT_EQ(fly(*plain), drawn);
    EXPECT_EQ(plain->trails.contrailEmpty, 0u) << "laid, though never drawn";
}

TEST_F(PlayerAircraftRibbonTest, AContrailLaysFadesAndFrees)
{
    // The trigger on for 0.2 s (a maneuver runs), then off for good.
    aircraft->StartLoopManeuver();
    for (int step = 0; step < 20; step++)
        Step(*aircraft);
    aircraft->maneuver = PlayerAircraft::kNoManeuver;
    aircraft->trails.contrailKeepAliveTime = 0;
    // Three start records (a break, an anchor, the tip), then one live record
    // every 0.05 s: about four.
    EXPECT_GE(ContrailsIn(1), 4);
    EXPECT_LE(ContrailsIn(1), 5);
    EXPECT_EQ(ContrailsIn(3), 1);
    EXPECT_EQ(aircraft->trails.contrailEmpty, 0u);

    for (int step = 0; step < 190; step++) // 2.1 s in all: the oldest start fading
        Step(*aircraft);
    EXPECT_GT(ContrailsIn(2), 0);
    EXPECT_EQ(aircraft->trails.contrailEmpty, 0u);
    for (int step = 0; step < 200; step++) // past 3.75 s after the last was laid
        Step(*aircraft);
    EXPECT_EQ(ContrailsIn(1) + ContrailsIn(2), 0);
    EXPECT_EQ(aircraft->trails.contrailEmpty, 1u);
}

TEST_F(PlayerAircraftRibbonTest, ARestartedContrailBeginsWithABreak)
{
    aircraft->StartLoopManeuver();
    for (int step = 0; step < 10; step++)
        Step(*aircraft);
    const uint32_t head = aircraft->trails.contrailHead;
    aircraft->trails.contrailLaying = 0; // the trigger went off and on again
    Step(*aircraft);
    EXPECT_EQ(aircraft->trails.contrails[(head + 1) % PlayerAircraft::kContrailRecords].state, 0u);
    EXPECT_EQ(aircraft->trails.contrails[(head + 3) % PlayerAircraft::kContrailRecords].state, 3u);
    EXPECT_EQ(aircraft->trails.contrails[(head + 4) % PlayerAircraft::kContrailRecords].state, 1u);
}

TEST_F(PlayerAircraftRibbonTest, TheSwooshFadeTimeFollowsTheOverspeed)
{
    struct Case
    {
        float overspeed;
        float fadeDuration;
    };
    for (const Case c : {Case{1.0f, 1.0f}, Case{0.0f, 0.05f}, Case{0.5f, 0.525f}})
    {
        aircraft->trails.swooshLaying = 0;
        aircraft->flight.overspeed = c.overspeed;
        aircraft->trails.ActivateSwoosh(*aircraft);
        EXPECT_FLOAT_EQ(aircraft->trails.swooshes[aircraft->trails.swooshHead].fadeDuration, c.fadeDuration) << c.overspeed;
        EXPECT_EQ(aircraft->trails.swooshEmpty, 0u);
    }
    // Laid at full overspeed, a swoosh is gone a second later.
    aircraft->trails.swooshLaying = 0;
    aircraft->flight.overspeed = 1;
    aircraft->trails.ActivateSwoosh(*aircraft);
    for (int step = 0; step < 101; step++)
    {
        timer.clock += timer.FrameDuration();
        aircraft->trails.UpdateSwoosh(*aircraft);
    }
    EXPECT_EQ(aircraft->trails.swooshEmpty, 1u);
}

} // namespace

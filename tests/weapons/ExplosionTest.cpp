// Starting explosions: the record's particle clusters, debris clusters and
// sound, the counts scaled for the graphical complexity, and what each
// argument reaches.
#include <gtest/gtest.h>

#include <cmath>

#include "ExplosionFixture.h"
#include "LogCapture.h"
#include "RandomNumber.h"

namespace {

using Expl = ExplosionPropertiesResource;

// Every test starts from the same kinds: particles 1000 and 1001 and debris 1000. A test adds an
// explosion record naming those IDs, starts it through the fixture's pools and counts what is live
// there. The kinds have to be held before the explosion is added, because AddExplosion resolves
// its references at once and a slot whose ID is not found is left unused.
class ExplosionTest : public ExplosionFixture
{
protected:
    void SetUp() override
    {
        ExplosionFixture::SetUp();
        state.timer.clock = 20.0;
        state.random.Seed(99);
        ParticlePropertiesResource spark = ParticleKind();
        // Equal bounds leave the lifetime no random spread.
        spark.lifetimeMin = spark.lifetimeMax = 5;
        AddParticle(1000, spark);
        AddParticle(1001, spark);
        // The starts in these tests pass a null source image, so the pieces must not depend on one
        // for their colour.
        AddDebris(1000, DebrisKind([](DebrisPropertiesResource& r) { r.useSourceColor = 0; }));
    }
    // Takes the category's index in its manager, not its resource ID; callers convert with
    // GetResourceIndex first.
    bool SoundPlayed(uint32_t category) const
    {
        for (const SoundEffectsHistoryEntry& entry : player.program.memory->history)
            if (entry.category == category)
                return true;
        return false;
    }
};

TEST_F(ExplosionTest, AnExplosionStartsItsParticleClustersDebrisClustersAndSound)
{
    // The filled slots are apart and not all first, so a start that read only slot 0 or stopped at
    // an empty slot would fail the counts below.
    const uint32_t blast = AddExplosion(1000, ExplosionKind([](Expl& r) {
        r.particleID[0] = 1000, r.particleCount[0] = 6;
        r.particleID[5] = 1001, r.particleCount[5] = 4;
        r.debrisID[2] = 1000, r.debrisCount[2] = 5;
        r.soundID = kSoundCategory;
    }));
    ASSERT_TRUE(explosions->StartExplosion(&pools, blast, nullptr, 300, 400, 25, 0.5, 10, -10));
    // 6 from slot 0 and 4 from slot 5; complexity 0 leaves the counts as stored.
    EXPECT_EQ(LiveParticles().size(), 10u);
    const auto pieces = LivePieces();
    ASSERT_EQ(pieces.size(), 5u);
    for (const Debris* piece : pieces)
    {
        EXPECT_EQ(piece->pieceHeight, 25.0f);
        // Three full channels of 1.0 add up to 3: the pieces are untinted.
        EXPECT_EQ(piece->colorRed + piece->colorGreen + piece->colorBlue, 3.0f);
    }
    uint32_t category = 0;
    ASSERT_TRUE(categories.GetResourceIndex(kSoundCategory, &category));
    EXPECT_TRUE(SoundPlayed(category));

    // The pieces fly, land and are gone; the particles outlive nothing they were not given.
    Step(1200);
    EXPECT_TRUE(LivePieces().empty());
}

TEST_F(ExplosionTest, CountsAreScaledForTheGraphicalComplexity)
{
    struct Case
    {
        uint32_t complexity, particleCount, debrisCount;
        size_t particles, pieces;
    };
    // The first row works out as 5 * 0.6 + 0.5 = 3.5, truncated to 3. A cluster may scale down to
    // nothing and the start still succeeds.
    const Case cases[] = {
        {2, 5, 5, 3, 3},   // x0.6
        {4, 1, 3, 0, 1},   // x0.2: 0.2 + 0.5 and 0.6 + 0.5, truncated
        {0, 7, 2, 7, 2},
    };
    uint32_t id = 1000;
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.complexity);
        // The managers were initialized with this member's address, so assigning to it changes the
        // scaling without building them again.
        complexity = WorldConversions::For(2, c.complexity);
        const uint32_t blast = AddExplosion(id++, ExplosionKind([&](Expl& r) {
            r.particleID[0] = 1000, r.particleCount[0] = c.particleCount;
            r.debrisID[0] = 1000, r.debrisCount[0] = c.debrisCount;
        }));
        // Objects left from the previous case would be counted in this one.
        ClearPools();
        ASSERT_TRUE(explosions->StartExplosion(&pools, blast, nullptr, 0, 0, 10, 0, 0, 0));
        EXPECT_EQ(LiveParticles().size(), c.particles);
        EXPECT_EQ(LivePieces().size(), c.pieces);
    }
}

TEST_F(ExplosionTest, BearingReachesOnlyTheParticlesAndHeightOnlyTheDebris)
{
    const uint32_t blast = AddExplosion(1000, ExplosionKind([](Expl& r) {
        r.particleID[0] = 1000, r.particleCount[0] = 3;
        r.debrisID[0] = 1000, r.debrisCount[0] = 2;
    }));
    struct Start
    {
        double height, bearing;
    };
    std::vector<std::vector<float>> particleRotations;
    std::vector<std::vector<float>> pieceHeights;
    // The second start differs from the first only in height, the third only in bearing.
    for (Start start : {Start{0, 1.0}, Start{100, 1.0}, Start{0, 2.0}})
    {
        ClearPools();
        // The same seed before each start repeats the random draws, so a difference between the
        // lists can come only from the changed argument.
        state.random.Seed(7);
        ASSERT_TRUE(explosions->StartExplosion(&pools, blast, nullptr, 0, 0, start.height, start.bearing, 0, 0));
        std::vector<float> rotations, heights;
        for (const Particle* p : LiveParticles())
            rotations.push_back(p->rotation);
        for (const Debris* d : LivePieces())
            heights.push_back(d->pieceHeight);
        particleRotations.push_back(rotations);
        pieceHeights.push_back(heights);
    }
    EXPECT_EQ(particleRotations[0], particleRotations[1]);  // the height does not reach the particles
    EXPECT_NE(particleRotations[0], particleRotations[2]);  // the bearing does
    EXPECT_EQ(pieceHeights[0], pieceHeights[2]);            // the bearing does not reach the debris
    EXPECT_EQ(pieceHeights[1], std::vector<float>(2, 100.0f));
}

TEST_F(ExplosionTest, AMissingRecordStartsNothingAndSaysSo)
{
    LogCapture log;
    // No explosion has been added, so index 3 has no record; the start by ID below fails earlier,
    // at the index lookup, and logs a different line.
    EXPECT_FALSE(explosions->StartExplosion(&pools, 3, nullptr, 0, 0, 0, 0, 0, 0));
    EXPECT_TRUE(log.Contains("The resource pointer was NULL."));
    EXPECT_FALSE(explosions->StartExplosionWithResourceID(&pools, 1099, nullptr, 0, 0, 0, 0, 0, 0));
    EXPECT_TRUE(log.Contains("Could not get explosion resource index from resource 1099."));
    EXPECT_TRUE(LiveParticles().empty());
    EXPECT_TRUE(LivePieces().empty());
}

} // namespace

namespace {

TEST_F(ExplosionTest, ACountFarBeyondThePoolFillsItAndReturns)
{
    // The largest count that is still positive as a signed word; with the top bit set the slot
    // would be marked unused and start nothing.
    const uint32_t blast = AddExplosion(1000, ExplosionKind([](Expl& r) {
        r.particleID[0] = 1000, r.particleCount[0] = 0x7FFFFFFF;
        r.debrisID[0] = 1000, r.debrisCount[0] = 0x7FFFFFFF;
    }));
    EXPECT_TRUE(explosions->StartExplosion(&pools, blast, nullptr, 0, 0, 10, 0, 0, 0));
    // Each pool holds at most one object fewer than its capacity, and running out does not make
    // the start fail.
    EXPECT_EQ(LiveParticles().size(), ParticleList::kCapacity - 1u);
    EXPECT_EQ(LivePieces().size(), DebrisList::kCapacity - 1u);
}

} // namespace

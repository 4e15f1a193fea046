// Seeded runs of the particle pool without a window: the draws a start makes,
// clusters in a nearly full pool, children (bearings, generations, the
// per-step limit), delays, the end of a life and the fade.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <set>

#include "AllocationCounter.h"
#include "LogCapture.h"
#include "ParticleFixture.h"
#include "RandomNumber.h"

namespace {

using Record = ParticlePropertiesResource;
constexpr double kPi = 3.141592653589793;

class ParticleListTest : public ParticleFixture
{
};

TEST_F(ParticleListTest, DrawsOfOneStartInTheirOrder)
{
    struct Case
    {
        const char* name;
        std::function<void(Record&)> change;
        uint32_t draws;
    } cases[] = {
        {"default: 6 ranges, 8 colour channels, the spin rate", {}, 15},
        {"spinning adds the start rotation", [](Record& r) { r.spins = 1; }, 16},
        {"random spin direction adds its coin", [](Record& r) { r.randomSpinDirection = 1; }, 16},
        {"random colour channels: the pick, 2 x the varying ones, 2 alphas", [](Record& r) { r.randomColorChannels = 1; }, 0},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        const Record record = Kind(c.change);
        state.random.Seed(777);
        ParticleProperties p;
        ParticleList::SetParticleProperties(state.random, &p, &record, 0.5);
        if (c.draws != 0)
            EXPECT_EQ(state.random.numberCranks, c.draws);
        else
        {
            // The pick is the 1st draw after the 6 ranges: 1 or 2 channels vary.
            state.random.Seed(777);
            for (int i = 0; i < 6; i++)
                state.random.Crank();
            const int pick = static_cast<int>(state.random.Unit() * 6.0);
            EXPECT_EQ(state.random.numberCranks + 0u, 7u);
            const uint32_t varying = pick < 3 ? 1 : 2;
            state.random.Seed(777);
            ParticleList::SetParticleProperties(state.random, &p, &record, 0.5);
            EXPECT_EQ(state.random.numberCranks, 6 + 1 + 2 * varying + 2 + 1);
        }
    }
    const Record record = Kind();
    ParticleProperties p;
    ParticleList::SetParticleProperties(state.random, &p, &record, 0.5);
    EXPECT_EQ(p.speed, 100.0);
    EXPECT_GE(p.direction, 0.0);
    EXPECT_LT(p.direction, 2 * kPi);
    EXPECT_EQ(p.lifetime, 1.0);
    EXPECT_EQ(p.delay, 0.0);
    EXPECT_EQ(p.startRotation, 0.5);
    EXPECT_NEAR(p.spinRate, 2 * kPi, 1e-12);
    EXPECT_EQ(p.startRed + p.startGreen + p.startBlue + p.startAlpha + p.endRed + p.endGreen + p.endBlue + p.endAlpha, 8.0);
    EXPECT_EQ(p.startScale, 1.0);
    EXPECT_EQ(p.endScale, 0.0);
    EXPECT_EQ(p.hasChild, 0u);
}

// A pool lent no generator (a tool's, a test's) still draws, from one of its
// own that starts at the same seed in every pool, and moves no other.
TEST_F(ParticleListTest, APoolLentNoGeneratorDrawsAlikeFromItsOwnAndMovesNoOther)
{
    const uint32_t kind = Add(1000, Kind());
    const RandomGenerator lentBefore = state.random;
    std::vector<std::vector<float>> runs;
    for (int run = 0; run < 2; run++)
    {
        ParticleList own;
        own.tables = &tables;
        own.videoTimer = &state.timer;
        ASSERT_TRUE(own.InitializeParticles());
        own.StartParticleCluster(kind, 3, 0, 0, 0, 0, 0);
        // The cluster's draw, then for each particle the default kind's 15
        // and the 2 of its first turbulence.
        EXPECT_EQ(own.random.Draws().numberCranks, 1u + 3u * 17u);
        std::vector<float> directions;
        for (Particle* p = own.GetFirstLinkedObject(); p != nullptr; p = own.GetNextLinkedObject())
            directions.push_back(static_cast<float>(std::atan2(p->velocityX, p->velocityY)));
        ASSERT_EQ(directions.size(), 3u);
        EXPECT_NE(directions[0], directions[1]) << "each particle draws its own direction";
        runs.push_back(directions);
    }
    EXPECT_EQ(runs[0], runs[1]);
    EXPECT_EQ(state.random, lentBefore);
    // The fixture's pool, lent the test's generator, draws on it instead.
    list->StartParticleCluster(kind, 1, 0, 0, 0, 0, 0);
    EXPECT_EQ(state.random.numberCranks, lentBefore.numberCranks + 1u + 17u);
}

TEST_F(ParticleListTest, RandomColourChannelsVaryOnlyThePickedOnes)
{
    const Record record = Kind([](Record& r) {
        r.randomColorChannels = 1;
        r.startRedMin = r.startGreenMin = r.startBlueMin = r.endRedMin = r.endGreenMin = r.endBlueMin = 0.0f;
    });
    // Find a seed whose pick is 4 (green and blue).
    for (uint32_t seed = 1;; seed++)
    {
        state.random.Seed(seed);
        for (int i = 0; i < 6; i++)
            state.random.Crank();
        if (static_cast<int>(state.random.Unit() * 6.0) != 4)
            continue;
        state.random.Seed(seed);
        ParticleProperties p;
        ParticleList::SetParticleProperties(state.random, &p, &record, 0.0);
        EXPECT_EQ(p.startRed, 0.0);
        EXPECT_EQ(p.endRed, 0.0);
        EXPECT_GT(p.startGreen, 0.0);
        EXPECT_GT(p.endBlue, 0.0);
        EXPECT_EQ(state.random.numberCranks, 6u + 7u + 1u);
        break;
    }
}

TEST_F(ParticleListTest, ClusterInANearlyFullPoolStartsWhatFits)
{
    const uint32_t kind = Add(1000, Kind([](Record& r) { r.lifetimeMin = r.lifetimeMax = 100; }));
    // The pool hands out one object fewer than it holds.
    list->StartParticleCluster(kind, ParticleList::kCapacity - 6, 0, 0, 0, 0, 0);
    ASSERT_EQ(list->numberObjects, ParticleList::kCapacity - 6);
    list->StartParticleCluster(kind, 20, 0, 0, 0, 0, 0);
    EXPECT_EQ(list->numberObjects, ParticleList::kCapacity - 1);
    EXPECT_EQ(Live().size(), ParticleList::kCapacity - 1u);

    // A full pool: a count of 0 and a full pool still step the generator once
    // for the cluster; a kind without a ready image, or no kind, steps nothing.
    const uint32_t unseen = Add(1001, Kind([](Record& r) { r.imageID = 20999; }));
    LogCapture log;
    struct
    {
        uint32_t index, count, draws;
    } starts[] = {{kind, 0, 1}, {kind, 5, 1}, {unseen, 5, 0}, {Record::kNone, 5, 0}, {7, 5, 0}};
    for (const auto& start : starts)
    {
        state.random.Seed(5);
        list->StartParticleCluster(start.index, start.count, 0, 0, 0, 0, 0);
        EXPECT_EQ(state.random.numberCranks, start.draws) << start.index << " x " << start.count;
    }
    EXPECT_EQ(log.Content().find("particle"), std::string::npos);
}

// The operations the overlay effects are handed start in the pool that made
// them, never in another world's pool beside it.
TEST_F(ParticleListTest, ThePoolsOperationsStartInThatPoolAlone)
{
    const uint32_t kind = Add(1000, Kind([](Record& r) { r.lifetimeMin = r.lifetimeMax = 100; }));
    ParticleList other;
    other.tables = &tables;
    other.videoTimer = &state.timer;
    ASSERT_TRUE(other.InitializeParticles());
    const ParticleOperations& ops = list->operations;
    ASSERT_EQ(ops.pool, list.get());
    ops.startParticle(ops.pool, static_cast<int32_t>(kind), 5, 6, 0, 0, 0, -1);
    ops.startParticleCluster(ops.pool, static_cast<int32_t>(kind), 3, 5, 6, 0, 0, 0);
    ops.startParticleCluster(ops.pool, static_cast<int32_t>(kind), 0, 5, 6, 0, 0, 0);
    ops.startParticleCluster(ops.pool, static_cast<int32_t>(kind), -4, 5, 6, 0, 0, 0);
    EXPECT_EQ(list->numberObjects, 4u) << "one, then a cluster of three; none for counts of 0 or less";
    EXPECT_EQ(other.numberObjects, 0u);
    other.operations.startParticle(other.operations.pool, static_cast<int32_t>(kind), 0, 0, 0, 0, 0, -1);
    EXPECT_EQ(other.numberObjects, 1u);
    EXPECT_EQ(list->numberObjects, 4u);
}

TEST_F(ParticleListTest, ChildrenSpreadOverTheirArcAtTheParentsPlace)
{
    Add(1001, Kind([](Record& r) { r.speedMin = r.speedMax = 0; r.lifetimeMin = r.lifetimeMax = 5; r.maxGeneration = 5; }));
    Add(1000, Kind([](Record& r) {
        r.childParticleID = 1001, r.childCount = 3, r.childSpread = 90, r.childSpawnPercent = 50;
        r.directionMin = r.directionMax = 90, r.speedMin = r.speedMax = 100, r.endSpeedMin = r.endSpeedMax = 100;
        r.lifetimeMin = r.lifetimeMax = 1;
    }));
    list->StartParticle(0, 10, 20, 0, 0, 0);
    Particle* parent = Live().at(0);
    // Half the life: the request is made; the next step gathers it before the parent moves on.
    for (int i = 0; i < 100 && parent->spawnRequested == 0; i++)
        Step();
    ASSERT_EQ(parent->spawnRequested, 1);
    const float x = parent->x, y = parent->y;
    Step();
    std::vector<Particle*> live = Live();
    ASSERT_EQ(live.size(), 4u);
    const double expected[] = {-30, 0, 30};
    for (int k = 0; k < 3; k++)
    {
        EXPECT_NEAR(live[k + 1]->rotation * 180 / kPi, expected[k], 1e-4);
        EXPECT_FLOAT_EQ(live[k + 1]->x, x);
        EXPECT_FLOAT_EQ(live[k + 1]->y, y);
        EXPECT_EQ(live[k + 1]->generation, 1u);
    }
    EXPECT_GT(parent->x, x);  // the parent went on
}

TEST_F(ParticleListTest, AKindNamingItselfStopsAtItsLastGeneration)
{
    Add(1000, Kind([](Record& r) {
        r.childParticleID = 1000, r.childCount = 2, r.maxGeneration = 3, r.lifetimeMin = r.lifetimeMax = 0.05f;
    }));
    list->StartParticle(0, 0, 0, 0, 0, 0);
    std::set<uint32_t> generations;
    for (int i = 0; i < 200; i++)
    {
        for (Particle* p : Live())
            generations.insert(p->generation);
        Step();
    }
    EXPECT_EQ(generations, (std::set<uint32_t>{0, 1, 2, 3}));
    EXPECT_TRUE(Live().empty());
}

TEST_F(ParticleListTest, NoMoreThan1024ChildrenStartInOneStep)
{
    Add(1001, Kind([](Record& r) { r.lifetimeMin = r.lifetimeMax = 100; }));
    Add(1000, Kind([](Record& r) {
        r.childParticleID = 1001, r.childCount = 100, r.childSpawnPercent = 50, r.lifetimeMin = r.lifetimeMax = 1;
    }));
    list->StartParticleCluster(0, 12, 0, 0, 0, 0, 0);
    ASSERT_EQ(Live().size(), 12u);
    auto children = [&] {
        size_t n = 0;
        for (Particle* p : Live())
            n += p->generation == 1 ? 1 : 0;
        return n;
    };
    // Half way through their life all twelve ask in the same step; the next
    // step gathers 1,200 requests.
    for (int i = 0; i < 100 && Live().at(0)->spawnRequested == 0; i++)
        Step();
    ASSERT_EQ(Live().at(11)->spawnRequested, 1);
    Step();
    // Ten parents and 24 children of the eleventh: its other 76 are dropped;
    // the twelfth keeps its request for the next step.
    EXPECT_EQ(children(), 1024u);
    EXPECT_EQ(Live().at(11)->spawnRequested, 1);
    Step();
    EXPECT_EQ(children(), 1124u);
    Step(10);
    EXPECT_EQ(children(), 1124u);
    EXPECT_EQ(Live().size(), 1136u);
}

TEST_F(ParticleListTest, ADelayedParticleWaitsThenLivesItsLifetime)
{
    Add(1000, Kind([](Record& r) { r.delayMin = r.delayMax = 0.5f; r.directionMax = 0; r.lifetimeMin = r.lifetimeMax = 0.3f; }));
    list->StartParticle(0, 50, 60, 0, 0, 0);
    Particle* p = Live().at(0);
    const double start = state.timer.clock;
    while (state.timer.clock < start + 0.5 - 1e-9)
    {
        EXPECT_EQ(p->x, 50.0f);
        EXPECT_EQ(p->y, 60.0f);
        EXPECT_LT(p->lastUpdateTime, p->startTime);
        Step();
    }
    Step();
    EXPECT_GT(p->y, 60.0f);
    int steps = 1;
    while (p->objectActive && steps < 100)
        Step(), steps++;
    EXPECT_NEAR(steps * 0.01, 0.3, 0.011);
}

TEST_F(ParticleListTest, SpeedFallsLinearlyAndTheFadeScalesTheStartAlpha)
{
    Add(1000, Kind([](Record& r) {
        r.directionMax = 0, r.lifetimeMin = r.lifetimeMax = 1, r.fadeCurve = 2;
        r.startAlphaMin = r.startAlphaMax = r.endAlphaMin = r.endAlphaMax = 0.5f;
    }));
    list->StartParticle(0, 0, 0, 0, 0, 0);
    Particle* p = Live().at(0);
    for (int i = 0; i < 50; i++)
        Step();
    const double t = (state.timer.clock - p->startTime) * p->inverseLifetime;
    EXPECT_NEAR(p->velocityY, 100 * (1 - t), 1.5);
    EXPECT_EQ(p->colorChanges, 0);
    EXPECT_NEAR(p->alpha, 0.5 * (1 - t), 1e-4);
}

TEST_F(ParticleListTest, ALifeOfZeroEndsWithoutDividingByIt)
{
    Add(1000, Kind([](Record& r) { r.lifetimeMin = r.lifetimeMax = 0; r.sizeCurve = 2; r.fadeCurve = 3; }));
    Add(1001, Kind([](Record& r) { r.lifetimeMin = r.lifetimeMax = NAN; }));
    list->StartParticle(0, 0, 0, 0, 0, 0);
    list->StartParticle(1, 0, 0, 0, 0, 0);
    ASSERT_EQ(Live().size(), 2u);
    for (Particle* p : Live())
    {
        p->Update();  // at the very end of its life: steered in one step, fully faded
        EXPECT_TRUE(std::isfinite(p->velocityX) && std::isfinite(p->velocityY));
        EXPECT_TRUE(std::isfinite(p->alpha) && std::isfinite(p->scale));
    }
    Step(2);
    EXPECT_TRUE(Live().empty());
}

TEST_F(ParticleListTest, ParticlesLeaveAParentFrameThatEnds)
{
    Add(1000, Kind([](Record& r) { r.speedMin = r.speedMax = r.endSpeedMin = r.endSpeedMax = 0; r.lifetimeMin = r.lifetimeMax = 10; }));
    bool active = true;
    double px = 100, py = 0, angle = kPi / 2;
    list->StartParticle(0, 100, 10, 0, 0, 0, -1, &active, &px, &py, &angle);
    Particle* p = Live().at(0);
    ASSERT_EQ(p->attached, 1);
    px = 200;
    Step();
    active = false;
    Step();
    EXPECT_EQ(p->attached, 0);
    EXPECT_NEAR(p->x, 200, 1e-3);
    EXPECT_NEAR(p->y, 10, 1e-3);
}

TEST_F(ParticleListTest, AParentAskingAtItsEndIsHeldUntilThePoolTakesItsChildren)
{
    Add(1001, Kind([](Record& r) { r.lifetimeMin = r.lifetimeMax = 5; }));
    Add(1000, Kind([](Record& r) { r.childParticleID = 1001, r.childCount = 4, r.lifetimeMin = r.lifetimeMax = 0.1f; }));
    list->StartParticle(0, 0, 0, 0, 0, 0);
    Particle* parent = Live().at(0);
    for (int i = 0; i < 30 && parent->holdForChildren == 0; i++)
        Step();
    ASSERT_EQ(parent->holdForChildren, 1);
    EXPECT_EQ(Live().size(), 1u);
    Step();
    // Taken at the start of this step: the parent ended in it (its slot went
    // to one of them), its children live.
    ASSERT_EQ(Live().size(), 4u);
    for (Particle* child : Live())
        EXPECT_EQ(child->generation, 1u);
}

TEST_F(ParticleListTest, FramesSpreadOverTheLife)
{
    // The sheet's frames run 0 to 7.
    Add(1000, Kind([](Record& r) { r.frameMode = 2, r.lifetimeMin = r.lifetimeMax = 1; }));
    list->StartParticle(0, 0, 0, 0, 0, 0);
    Particle* p = Live().at(0);
    const struct
    {
        int steps;
        unsigned frame;
    } cases[] = {{1, 0}, {50, 4}, {88, 7}, {99, 7}};
    int done = 0;
    for (const auto& c : cases)
    {
        Step(c.steps - done);
        done = c.steps;
        EXPECT_EQ(static_cast<unsigned>(p->frame), c.frame) << "after " << c.steps << " steps";
    }
}

TEST_F(ParticleListTest, ChildrenOfAParticleInAMovingFrameStartWhereItIsInTheWorld)
{
    Add(1001, Kind([](Record& r) { r.lifetimeMin = r.lifetimeMax = 5; }));
    Add(1000, Kind([](Record& r) {
        r.childParticleID = 1001, r.childCount = 1, r.childSpawnPercent = 50, r.lifetimeMin = r.lifetimeMax = 1;
        r.speedMin = r.speedMax = r.endSpeedMin = r.endSpeedMax = 0;
    }));
    // A parent frame at (500, 300) turned a quarter turn; the particle starts 40 units east of it.
    bool active = true;
    double px = 500, py = 300, angle = kPi / 2;
    list->StartParticle(0, 540, 300, 0, 0, 0, -1, &active, &px, &py, &angle);
    for (int i = 0; i < 100 && Live().size() < 2; i++)
        Step();
    std::vector<Particle*> live = Live();
    ASSERT_EQ(live.size(), 2u);
    EXPECT_EQ(live[1]->attached, 0);
    EXPECT_NEAR(live[1]->x, 540, 1e-3);
    EXPECT_NEAR(live[1]->y, 300, 1e-3);
}

} // namespace

// Particles that start, ask for children, hand them the pool's slots and end
// while the pool steps: none of it reaches the heap.
TEST_F(ParticleListTest, SteppingThePoolAllocatesNothing)
{
    Add(1001, Kind([](Record& r) { r.lifetimeMin = 0.05f, r.lifetimeMax = 0.3f; }));
    Add(1000, Kind([](Record& r) {
        r.childParticleID = 1001, r.childCount = 8, r.childSpawnPercent = 50, r.lifetimeMin = 0.1f,
        r.lifetimeMax = 0.2f;
    }));
    list->StartParticleCluster(0, 40, 0, 0, 0, 0, 0);
    Step();
    size_t most = 0;
    const size_t before = AllocationsSoFar();
    for (int i = 0; i < 100; i++)
    {
        if (i % 10 == 0)
            list->StartParticleCluster(1, 40, 0, 0, 0, 0, 0);
        Step();
        most = std::max(most, size_t(list->numberObjects));
    }
    EXPECT_EQ(AllocationsSoFar(), before);
    EXPECT_GT(most, 200u);  // children did start and live
}

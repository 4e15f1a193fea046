// The pool walks its particles for child requests only while one that can
// ask for children is in it: a pool that found none stops walking, and a
// parent started after that, alone or in a cluster, still gets its children.
#include <gtest/gtest.h>

#include "ParticleFixture.h"

namespace {

using Record = ParticlePropertiesResource;

class ParticleChildRequestTest : public ParticleFixture
{
protected:
    // Kinds: 0 a long-lived plain particle, 1 a child, 2 a parent of three.
    void SetUp() override
    {
        ParticleFixture::SetUp();
        Add(1000, Kind([](Record& r) { r.lifetimeMin = r.lifetimeMax = 100; }));
        Add(1001, Kind([](Record& r) { r.lifetimeMin = r.lifetimeMax = 100; }));
        Add(1002, Kind([](Record& r) {
            r.childParticleID = 1001, r.childCount = 3, r.childSpawnPercent = 50;
            r.lifetimeMin = r.lifetimeMax = 1;
        }));
    }
    size_t Children()
    {
        size_t n = 0;
        for (Particle* p : Live())
            n += p->generation == 1 ? 1 : 0;
        return n;
    }
};

TEST_F(ParticleChildRequestTest, AParentStartedAfterStepsWithoutOneGetsItsChildren)
{
    struct Case { const char* name; bool cluster; size_t parents; };
    const Case cases[] = {{"one parent", false, 1}, {"a cluster of parents", true, 4}};
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        list->Clear();
        // Steps of plain particles only: nothing can ask for children.
        list->StartParticleCluster(0, 50, 0, 0, 0, 0, 0);
        Step(5);
        ASSERT_EQ(Children(), 0u);
        if (c.cluster)
            list->StartParticleCluster(2, static_cast<uint32_t>(c.parents), 0, 0, 0, 0, 0);
        else
            list->StartParticle(2, 0, 0, 0, 0, 0);
        // Half its life on, each parent asks; the step after gathers the requests.
        Step(100);
        EXPECT_EQ(Children(), 3 * c.parents);
    }
}

} // namespace

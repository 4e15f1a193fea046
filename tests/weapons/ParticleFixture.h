// A particle manager and pool of the test's own over a fixed-step timer and
// a sprite manager holding sheet 20000; the fixture's table holds the manager
// and is lent to the pool. Records are added in host order as the reader
// leaves them.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "EffectPools.h"
#include "EffectsTestState.h"
#include "MResource.h"
#include "ParticleList.h"
#include "ParticleManager.h"
#include "WorldTables.h"

class ParticleFixture : public ::testing::Test
{
public:
    static constexpr uint32_t kSheetID = 20000;

    void SetUp() override
    {
        ASSERT_TRUE(state.AddSheet(kSheetID, 8, 20.0, 0, 16));
        manager = std::make_unique<ParticleManager>();
        ASSERT_TRUE(manager->Initialize());
        tables.records.particles = manager.get();
        list = std::make_unique<ParticleList>();
        list->random.lent = &state.random;
        list->videoTimer = &state.timer;
        list->tables = &tables;
        ASSERT_TRUE(list->InitializeParticles());
        effects.particles = list.get();
        effects.random = &state.random;
        effects.timer = &state.timer;
    }
    void TearDown() override
    {
        list.reset();
        manager.reset();
    }

    // A default record drawing sheet 20000, changed by `change`.
    static ParticlePropertiesResource Kind(const std::function<void(ParticlePropertiesResource&)>& change = {})
    {
        ParticlePropertiesResource record;
        ParticleManager::FillDefaultRecord(&record);
        record.imageID = kSheetID;
        if (change)
            change(record);
        return record;
    }

protected:
    // Adds a record under `id` and resolves every record's references; its index.
    uint32_t Add(uint32_t id, const ParticlePropertiesResource& record)
    {
        auto* resource = new MResource();
        EXPECT_TRUE(resource->CreateResource(ParticlePropertiesResource::kType, id, "test kind", sizeof(record), &record));
        EXPECT_TRUE(manager->AddResource(resource));
        manager->UpdateImageReferences();
        uint32_t index = 0;
        EXPECT_TRUE(manager->GetResourceIndex(id, &index));
        return index;
    }
    // One world step: the clock advances, then the pool updates.
    void Step(int steps = 1)
    {
        for (int i = 0; i < steps; i++)
        {
            state.timer.TimeFrame();
            list->Update();
        }
    }
    // The live particles in list order.
    std::vector<Particle*> Live()
    {
        std::vector<Particle*> live;
        for (Particle* p = list->GetFirstLinkedObject(); p != nullptr; p = list->GetNextLinkedObject())
            if (p->objectActive)
                live.push_back(p);
        return live;
    }

    EffectsTestState state;
    // The test's table: its particle manager.
    WorldTables tables;
    std::unique_ptr<ParticleManager> manager;
    std::unique_ptr<ParticleList> list;
    // The pool above, as a family is lent it.
    EffectPools effects;
};

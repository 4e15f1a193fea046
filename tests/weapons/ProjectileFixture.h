// A projectile manager and pool of the test's own, with a particle pool and a
// doodad pool, over a fixed-step timer and a sprite manager holding sheets
// 20000 (the bodies, 4 frames of 16 units), 20001 (crater) and 20002
// (splash); the program's singletons are put back afterwards. Records are
// added in host order as the reader leaves them.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "DoodadList.h"
#include "EffectsTestState.h"
#include "MResource.h"
#include "ParticleList.h"
#include "ParticleManager.h"
#include "ProjectileList.h"
#include "WorldTables.h"
#include "ProjectileManager.h"
#include "SavedGlobals.h"

class ProjectileFixture : public ::testing::Test
{
public:
    static constexpr uint32_t kBodySheet = 20000;
    static constexpr uint32_t kCraterSheet = 20001;
    static constexpr uint32_t kSplashSheet = 20002;
    static constexpr uint32_t kSparkSheet = 20003;

    void SetUp() override
    {
        ASSERT_TRUE(state.AddSheet(kBodySheet, 4, 10.0, 0, 16));
        ASSERT_TRUE(state.AddSheet(kCraterSheet));
        ASSERT_TRUE(state.AddSheet(kSplashSheet));
        ASSERT_TRUE(state.AddSheet(kSparkSheet));
        particles = std::make_unique<ParticleManager>();
        ASSERT_TRUE(particles->Initialize());
        tables.records.particles = particles.get();
        particleList = std::make_unique<ParticleList>();
        particleList->random.lent = &state.random;
        particleList->videoTimer = &state.timer;
        particleList->tables = &tables;
        ASSERT_TRUE(particleList->InitializeParticles());
        doodads = std::make_unique<DoodadList>();
        doodads->videoTimer = &state.timer;
        ASSERT_TRUE(doodads->Initialize(state.view));
        effects.particles = particleList.get();
        effects.random = &state.random;
        effects.timer = &state.timer;
        effects.doodads = doodads.get();
        services.effects = &effects;
        manager = std::make_unique<ProjectileManager>();
        manager->tables = &tables;
        ASSERT_TRUE(manager->Initialize());
        tables.records.projectiles = manager.get();
        list = std::make_unique<ProjectileList>();
        list->tables = &tables;
        ASSERT_TRUE(list->Initialize(&services));
    }
    void TearDown() override
    {
        list.reset();
        manager.reset();
        doodads.reset();
        particleList.reset();
        particles.reset();
    }

    // A default record of `kind` drawing sheet 20000, changed by `change`.
    static ProjectilePropertiesResource Kind(uint32_t kind,
                                             const std::function<void(ProjectilePropertiesResource&)>& change = {})
    {
        ProjectilePropertiesResource record;
        ProjectileManager::FillDefaultRecord(&record);
        record.imageID = kBodySheet;
        record.projectileType = kind;
        record.bulletRandomSideDirection = 0;
        if (change)
            change(record);
        return record;
    }

protected:
    // Adds a record under `id` and resolves every record's references; its index.
    uint32_t Add(uint32_t id, const ProjectilePropertiesResource& record)
    {
        auto* resource = new MResource();
        EXPECT_TRUE(resource->CreateResource(ProjectilePropertiesResource::kType, id, "test kind", sizeof(record),
                                             &record));
        EXPECT_TRUE(manager->AddResource(resource));
        manager->UpdateExternalReferences();
        uint32_t index = 0;
        EXPECT_TRUE(manager->GetResourceIndex(id, &index));
        return index;
    }
    // Adds a particle kind drawing the spark sheet; its index.
    uint32_t AddParticleKind(uint32_t id)
    {
        ParticlePropertiesResource record;
        ParticleManager::FillDefaultRecord(&record);
        record.imageID = kSparkSheet;
        auto* resource = new MResource();
        EXPECT_TRUE(resource->CreateResource(ParticlePropertiesResource::kType, id, "spark", sizeof(record), &record));
        EXPECT_TRUE(particles->AddResource(resource));
        uint32_t index = 0;
        EXPECT_TRUE(particles->GetResourceIndex(id, &index));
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
    // The live projectiles in slot order.
    std::vector<Projectile*> Live()
    {
        std::vector<Projectile*> live;
        for (uint16_t i = 0; i < list->Count(); i++)
            if ((*list)[i].active)
                live.push_back(&(*list)[i]);
        return live;
    }
    uint32_t LiveParticles() const { return particleList->numberObjects; }
    uint32_t LiveDoodads() const { return doodads->numberObjects; }

    EffectsTestState state;
    SavedGlobals saved;
    EffectPools effects;
    ProjectileServices services;
    std::unique_ptr<ParticleManager> particles;
    std::unique_ptr<ParticleList> particleList;
    std::unique_ptr<DoodadList> doodads;
    std::unique_ptr<ProjectileManager> manager;
    // The projectile kinds the pool is lent: the manager above.
    WorldTables tables;
    std::unique_ptr<ProjectileList> list;
};

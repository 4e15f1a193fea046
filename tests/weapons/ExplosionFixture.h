// The world's effect families of the test's own: particle and debris
// managers and pools and an explosion manager, over a fixed-step timer, a
// sprite manager holding sheets 20000 (particles), 20001 (debris, 4 frames)
// and 20002 (glow), and a sound player on a null mixer with sound category
// 1000 of one tone. The settings' graphical complexity scales counts as the
// program's start-up hands it down. The fixture's table holds the managers
// and is lent to the pools and managers that read through it.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "DebrisList.h"
#include "DebrisManager.h"
#include "EffectPools.h"
#include "EffectsTestState.h"
#include "ExplosionManager.h"
#include "General.h"
#include "MFile.h"
#include "MResource.h"
#include "ParticleList.h"
#include "ParticleManager.h"
#include "SharedWorld.h"
#include "SoundRecordFixture.h"

class ExplosionFixture : public SoundRecordFixture
{
public:
    static constexpr uint32_t kParticleSheet = 20000;
    static constexpr uint32_t kDebrisSheet = 20001;
    static constexpr uint32_t kGlowSheet = 20002;
    static constexpr uint32_t kSoundCategory = 1000;

    ExplosionFixture() : world(general.graphicalComplexity) {}

    void SetUp() override
    {
        ASSERT_TRUE(state.AddSheet(kParticleSheet, 1, 0.0, 0, 16));
        ASSERT_TRUE(state.AddSheet(kDebrisSheet, 4, 10.0, 0, 16));
        ASSERT_TRUE(state.AddSheet(kGlowSheet, 1, 0.0, 0, 32));
        SoundRecordFixture::SetUp();
        const int order = ResourceLayout::kBigEndian;
        ContainerBuilder sounds(order);
        sounds.Add(SoundCategoryPropertiesResource::kType, kSoundCategory, SoundRecords::Category(1, 1, order))
            .Add(SoundEffectPropertiesResource::kType, 20000, SoundRecords::Effect({kSoundCategory}, 1.0f, SoundRecords::Tone(22050, 64), order));
        Load(sounds);
        general.graphicalComplexity = 0;

        particles = std::make_unique<ParticleManager>();
        ASSERT_TRUE(particles->Initialize());
        tables.records.particles = particles.get();
        particlePool = std::make_unique<ParticleList>();
        particlePool->random.lent = &state.random;
        particlePool->videoTimer = &state.timer;
        particlePool->tables = &tables;
        ASSERT_TRUE(particlePool->InitializeParticles());
        debris = std::make_unique<DebrisManager>();
        debris->tables = &tables;
        ASSERT_TRUE(debris->Initialize());
        debrisPool = std::make_unique<DebrisList>();
        pools.particles = particlePool.get();
        pools.random = &state.random;
        pools.timer = &state.timer;
        pools.debris = debrisPool.get();
        debrisPool->effects = &pools;
        tables.records.debris = debris.get();
        debrisPool->tables = &tables;
        ASSERT_TRUE(debrisPool->Initialize(&complexity));
        explosions = std::make_unique<ExplosionManager>();
        tables.records.explosions = explosions.get();
        explosions->tables = &tables;
        ASSERT_TRUE(explosions->Initialize(&complexity));
    }
    void TearDown() override
    {
        explosions.reset();
        debrisPool.reset();
        debris.reset();
        particlePool.reset();
        particles.reset();
    }

    // A default particle kind drawing the particle sheet, living a second.
    static ParticlePropertiesResource ParticleKind()
    {
        ParticlePropertiesResource record;
        ParticleManager::FillDefaultRecord(&record);
        record.imageID = kParticleSheet;
        return record;
    }
    // A default debris kind drawing the debris sheet, changed by `change`.
    static DebrisPropertiesResource DebrisKind(const std::function<void(DebrisPropertiesResource&)>& change = {})
    {
        DebrisPropertiesResource record;
        DebrisManager::FillDefaultRecord(&record);
        record.imageID = kDebrisSheet;
        if (change)
            change(record);
        return record;
    }
    static ExplosionPropertiesResource ExplosionKind(const std::function<void(ExplosionPropertiesResource&)>& change = {})
    {
        ExplosionPropertiesResource record;
        ExplosionManager::FillDefaultRecord(&record);
        if (change)
            change(record);
        return record;
    }

public:
    // Adds a record in host order, as the reader leaves it, validates it and
    // resolves the manager's references; its index.
    template <class Manager, class Record>
    uint32_t AddTo(Manager& manager, uint32_t id, const Record& record)
    {
        auto* resource = new MResource();
        EXPECT_TRUE(resource->CreateResource(Record::kType, id, "test kind", sizeof(record), &record));
        EXPECT_TRUE(manager.AddResource(resource));
        uint32_t index = 0;
        EXPECT_TRUE(manager.GetResourceIndex(id, &index));
        return index;
    }
    uint32_t AddParticle(uint32_t id, const ParticlePropertiesResource& record)
    {
        const uint32_t index = AddTo(*particles, id, record);
        particles->UpdateImageReferences();
        return index;
    }
    uint32_t AddDebris(uint32_t id, const DebrisPropertiesResource& record)
    {
        const uint32_t index = AddTo(*debris, id, record);
        debris->ValidateDebrisProperties(index);
        debris->UpdateExternalReferences();
        return index;
    }
    uint32_t AddExplosion(uint32_t id, const ExplosionPropertiesResource& record)
    {
        const uint32_t index = AddTo(*explosions, id, record);
        explosions->ValidateExplosionProperties(index);
        explosions->UpdateExternalReferences();
        return index;
    }
    // One world step: the clock advances, then the pools update.
    void Step(int steps = 1)
    {
        for (int i = 0; i < steps; i++)
        {
            state.timer.TimeFrame();
            particlePool->Update();
            debrisPool->Update();
        }
    }
    // Empties both pools as the game loop does when a mode starts.
    void ClearPools()
    {
        for (Particle* p : LiveParticles())
            p->objectActive = false;
        particlePool->Update();
        for (Debris* d : LivePieces())
            d->objectActive = false;
        debrisPool->Update();
    }
    std::vector<Debris*> LivePieces()
    {
        std::vector<Debris*> live;
        for (Debris* d = debrisPool->GetFirstLinkedObject(); d != nullptr; d = debrisPool->GetNextLinkedObject())
            if (d->objectActive)
                live.push_back(d);
        return live;
    }
    std::vector<Particle*> LiveParticles()
    {
        std::vector<Particle*> live;
        for (Particle* p = particlePool->GetFirstLinkedObject(); p != nullptr; p = particlePool->GetNextLinkedObject())
            if (p->objectActive)
                live.push_back(p);
        return live;
    }

    EffectsTestState state;
    SavedGlobals world;
    // The table's conversions the pools are handed (complexity 0: as stored).
    WorldConversions complexity;
    std::unique_ptr<ParticleManager> particles;
    std::unique_ptr<ParticleList> particlePool;
    std::unique_ptr<DebrisManager> debris;
    std::unique_ptr<DebrisList> debrisPool;
    // The pools of this fixture, as the explosions are lent them.
    EffectPools pools;
    // The records of this fixture, as the pools and the explosions are lent them.
    WorldTables tables;
    std::unique_ptr<ExplosionManager> explosions;
};

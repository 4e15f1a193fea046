// The controlled aircraft of a test scenario with the services its fuel,
// damage and escort rules talk to: a message list of the test's own (the
// warnings' texts), the HUD's speech slot (the speeches asked for) and a
// particle list with one smoke kind (the damage smoke). Records are changed
// before loading with `Change`; the random seed is fixed per test.
#pragma once

#include <cstring>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "HudItems.h"
#include "MResource.h"
#include "MessageList.h"
#include "ParticleList.h"
#include "ParticleManager.h"
#include "PlayerAircraftFixture.h"
#include "RandomNumber.h"
#include "SavedGlobals.h"
#include "SharedWorld.h"
#include "World.h"

namespace player_test {

constexpr uint32_t kSmokeKindID = 1700;

class PlayerAircraftRulesFixture : public PlayerAircraftFixture
{
protected:
    using Change = std::function<void(PlayerAircraftPropertiesResource&)>;

    // Loads one kind per change: AgileRecord with fuel, shield and glide
    // values, changed by it.
    void LoadKinds(const std::vector<Change>& changes)
    {
        std::vector<std::vector<uint8_t>> records;
        for (const Change& change : changes)
        {
            PlayerAircraftPropertiesResource record = AgileRecord();
            record.fuelCapacity = 100;
            record.fuelBurnRate = 1;
            record.afterburnerFuelFactor = 2;
            record.refuelTime = 10;
            record.shieldCapacity = 100;
            record.shieldRegenerationTime = 20;
            record.ejectGlideTime = 2;
            if (change)
                change(record);
            records.push_back(RecordBytes(record, ResourceLayout::kBigEndian));
        }
        ASSERT_TRUE(Load(records, ResourceLayout::kBigEndian));
        tables.cheats.shield = &shieldCheat;
        tables.cheats.fuel = &fuelCheat;
        tables.cheats.shieldRegeneration = &regenerationCheat;
        tables.cheats.fastRefuel = &fastRefuelCheat;
        ASSERT_TRUE(MakePool(&tables));
    }

    // Starts an aircraft of kind `kind` (numbered by it) and makes it the
    // controlled, flying one at (0, 0) heading north.
    void Take(uint32_t kind)
    {
        ASSERT_TRUE(pool->StartPlayerAircraft(kind, kind, 0, 0, 0, 32, &aircraft));
        ASSERT_TRUE(pool->SetControlledAircraft(kind));
        ASSERT_EQ(aircraft->mode, PlayerAircraft::Flying);
        aircraft->messageList = messages.get();
        aircraft->particleList = particles.get();
        world.hud.speechRequests = 0;
    }

    void Fly(const Change& change = {})
    {
        LoadKinds({change});
        Take(0);
    }

    // One kind per case of a table, each started in turn by `run`.
    template <typename Case>
    void ForEachCase(const std::vector<Case>& cases, const std::function<void(PlayerAircraftPropertiesResource&, const Case&)>& change,
                     const std::function<void(const Case&)>& run)
    {
        std::vector<Change> changes;
        for (const Case& c : cases)
            changes.push_back([&change, &c](PlayerAircraftPropertiesResource& r) {
                if (change)
                    change(r, c);
            });
        LoadKinds(changes);
        for (uint32_t i = 0; i < cases.size(); i++)
        {
            SCOPED_TRACE(testing::Message() << "case " << i);
            Take(i);
            run(cases[i]);
        }
    }

    void SetUp() override
    {
        PlayerAircraftFixture::SetUp();
        globals.Save(world.random);
        globals.Set(world.hud.initialized, 1);
        globals.Set(world.hud.speechRequests, 0u);
        globals.Set(world.hud.speechPhase, 1u);
        world.random.Seed(20261214u);
        messages = std::make_unique<MessageList>();
        messages->videoTimer = &timer;
        ASSERT_TRUE(messages->Initialize());
        particleManager = std::make_unique<ParticleManager>();
        ASSERT_TRUE(particleManager->Initialize());
        ParticlePropertiesResource smoke;
        ParticleManager::FillDefaultRecord(&smoke);
        smoke.imageID = kNormalSheet;
        auto* resource = new MResource();
        ASSERT_TRUE(resource->CreateResource(ParticlePropertiesResource::kType, kSmokeKindID, "smoke", sizeof(smoke),
                                             &smoke));
        ASSERT_TRUE(particleManager->AddResource(resource));
        // The aircraft's particles start from the test's smoke kind.
        particleTables.records.particles = particleManager.get();
        particles = std::make_unique<ParticleList>();
        particles->tables = &particleTables;
        particles->videoTimer = &timer;
        ASSERT_TRUE(particles->InitializeParticles());
    }
    void TearDown() override
    {
        particles.reset();
        particleManager.reset();
        messages.reset();
        globals.Restore();
        PlayerAircraftFixture::TearDown();
    }

    // The index of the smoke kind, once the sheets are read.
    uint32_t SmokeIndex()
    {
        particleManager->UpdateImageReferences();
        uint32_t index = 0;
        EXPECT_TRUE(particleManager->GetResourceIndex(kSmokeKindID, &index));
        return index;
    }

    // The texts of the messages started so far, oldest first.
    std::vector<std::string> Texts()
    {
        std::vector<std::string> texts;
        for (Message* m = messages->GetFirstLinkedObject(); m != nullptr; m = messages->GetNextLinkedObject())
            if (m->objectActive)
                texts.emplace_back(m->text);
        return texts;
    }

    // World steps for `seconds` of game time.
    void Run(double seconds)
    {
        const int steps = static_cast<int>(std::lround(seconds / timer.FrameDuration()));
        for (int i = 0; i < steps; i++)
            Step(*aircraft);
    }

    static PlayerAircraftSound Speech(uint32_t index) { return {1, 30000 + index, index}; }

    // The world's table the aircraft read: difficulty 2, complexity 0 unless
    // a test sets other conversions; the cheats below, read live.
    WorldTables tables;
    int32_t shieldCheat = 0, fuelCheat = 0, regenerationCheat = 0, fastRefuelCheat = 0;
    PlayerAircraft* aircraft = nullptr;
    SavedGlobals globals;
    std::unique_ptr<MessageList> messages;
    std::unique_ptr<ParticleManager> particleManager;
    WorldTables particleTables;
    std::unique_ptr<ParticleList> particles;
};

} // namespace player_test

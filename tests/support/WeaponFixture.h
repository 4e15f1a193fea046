// A small armed world for the tests of weapons and of what carries them: the
// sound records and player of SoundRecordFixture (one fire-sound category,
// ID 1000, index 0, with one tone), a fixed-step timer and sprite manager
// (EffectsTestState) with a 16-unit sheet 20000, and particle, doodad,
// projectile, emitter and weapon managers and pools of the test's own, which
// the fixture's table (`tables`) holds (with an empty explosions' manager) and
// lends to the pools, the managers and the weapons. Records are added in host order, as the readers leave
// them.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "DoodadList.h"
#include "EffectsTestState.h"
#include "EmitterManager.h"
#include "MResource.h"
#include "ParticleList.h"
#include "ParticleManager.h"
#include "ProjectileList.h"
#include "ProjectileManager.h"
#include "RecordTables.h"
#include "SavedGlobals.h"
#include "SoundRecordFixture.h"
#include "Trigonometry.h"
#include "WeaponManager.h"
#include "WorldTables.h"

class WeaponFixture : public SoundRecordFixture
{
public:
    static constexpr uint32_t kSheet = 20000;
    static constexpr uint32_t kFireSound = 1000;
    static constexpr uint32_t kFireSoundIndex = 0;

    void SetUp() override
    {
        SoundRecordFixture::SetUp();
        const int order = ResourceLayout::HostByteOrder();
        ContainerBuilder builder(order);
        builder.Add(SoundCategoryPropertiesResource::kType, kFireSound, SoundRecords::Category(1, 1, order));
        builder.Add(SoundEffectPropertiesResource::kType, 20000,
                    SoundRecords::Effect({kFireSound}, 1.0f, SoundRecords::Tone(22050, 441), order));
        Load(builder);
        ASSERT_TRUE(state.AddSheet(kSheet, 1, 0.0, 0, 16));
        Trigonometry tables;
        tables.Initialize();
        particles = std::make_unique<ParticleManager>();
        ASSERT_TRUE(particles->Initialize());
        this->tables.records.particles = particles.get();
        // What carries the weapons blows up into no kind of the fixture's.
        this->tables.records.explosions = EmptyRecordTables()->records.explosions;
        particleList = std::make_unique<ParticleList>();
        particleList->random.lent = &state.random;
        particleList->videoTimer = &state.timer;
        particleList->tables = &this->tables;
        ASSERT_TRUE(particleList->InitializeParticles());
        doodads = std::make_unique<DoodadList>();
        doodads->videoTimer = &state.timer;
        ASSERT_TRUE(doodads->Initialize(state.view));
        effects.particles = particleList.get();
        effects.random = &state.random;
        effects.timer = &state.timer;
        effects.doodads = doodads.get();
        projectileServices.effects = &effects;
        projectiles = std::make_unique<ProjectileManager>();
        projectiles->tables = &this->tables;
        ASSERT_TRUE(projectiles->Initialize());
        this->tables.records.projectiles = projectiles.get();
        list = std::make_unique<ProjectileList>();
        list->tables = &this->tables;
        ASSERT_TRUE(list->Initialize(&projectileServices));
        effects.projectiles = list.get();
        emitters = std::make_unique<EmitterManager>();
        emitters->tables = &this->tables;
        ASSERT_TRUE(emitters->Initialize());
        weapons = std::make_unique<WeaponManager>();
        LendTables();
        ASSERT_TRUE(weapons->Initialize());
    }
    void TearDown() override
    {
        weapons.reset();
        emitters.reset();
        list.reset();
        projectiles.reset();
        doodads.reset();
        particleList.reset();
        particles.reset();
    }

    // A bullet of `speed` drawing sheet 20000 that flies straight for 5 s, changed by `change`.
    static ProjectilePropertiesResource Shot(const std::function<void(ProjectilePropertiesResource&)>& change = {},
                                             float speed = 600.0f)
    {
        ProjectilePropertiesResource r;
        ProjectileManager::FillDefaultRecord(&r);
        r.imageID = kSheet;
        r.projectileType = ProjectilePropertiesResource::kBullet;
        r.bulletRandomSideDirection = 0;
        r.bulletSpeed = speed;
        r.bulletLifetime = 5.0f;
        if (change)
            change(r);
        return r;
    }
    // The default emitter firing projectile `projectileID`, changed by `change`.
    static EmitterPropertiesResource Gun(uint32_t projectileID,
                                         const std::function<void(EmitterPropertiesResource&)>& change = {})
    {
        EmitterPropertiesResource r;
        EmitterManager::FillDefaultRecord(&r);
        r.projectileID = projectileID;
        if (change)
            change(r);
        return r;
    }
    // A weapon with `emitterID` in slot 0 at the carrier's centre and the fire sound, changed by `change`.
    static WeaponPropertiesResource Mount(uint32_t emitterID,
                                          const std::function<void(WeaponPropertiesResource&)>& change = {})
    {
        WeaponPropertiesResource r;
        WeaponManager::FillDefaultRecord(&r);
        r.hasEmitter[0] = 1;
        r.emitterID[0] = emitterID;
        r.hasFireSound = 1;
        r.fireSoundID = kFireSound;
        if (change)
            change(r);
        return r;
    }

protected:
    template <typename Record>
    static bool AddTo(ResourceManager& manager, uint32_t id, const Record& record)
    {
        auto* resource = new MResource();
        if (!resource->CreateResource(Record::kType, id, "test kind", sizeof(record), &record))
        {
            delete resource;
            return false;
        }
        return manager.AddResource(resource);
    }
    // Adds the three records under ID 1000 each and resolves their references.
    void Arm(const ProjectilePropertiesResource& shot, const EmitterPropertiesResource& gun,
             const WeaponPropertiesResource& mount)
    {
        ASSERT_TRUE(AddTo(*projectiles, 1000, shot));
        ASSERT_TRUE(AddTo(*emitters, 1000, gun));
        ASSERT_TRUE(AddTo(*weapons, 1000, mount));
        Resolve();
    }
    // Points the table at the fixture's managers and lends it to the weapon
    // manager (again after a test makes new managers).
    void LendTables()
    {
        tables.records.particles = particles.get();
        tables.records.emitters = emitters.get();
        tables.records.weapons = weapons.get();
        weapons->tables = &tables;
    }
    void Resolve()
    {
        projectiles->UpdateExternalReferences();
        emitters->UpdateExternalReferences();
        weapons->UpdateExternalReferences();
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
    // How often the fire sound has been played.
    uint32_t FireSoundsPlayed() const
    {
        uint32_t plays = 0;
        for (const SoundEffectsCategoryMember& member : player.categories[kFireSoundIndex].members)
            plays += member.playCount;
        return plays;
    }
    double Now() const { return state.timer.clock; }
    // One fixed step of the game clock.
    void Tick() { state.timer.clock += state.timer.FrameDuration(); }

    EffectsTestState state;
    EffectPools effects;
    ProjectileServices projectileServices;
    // The table the weapons are lent: the fixture's managers, the weapons'
    // cheats (off) and the conversions (values as stored).
    WorldTables tables;
    std::unique_ptr<ParticleManager> particles;
    std::unique_ptr<ParticleList> particleList;
    std::unique_ptr<DoodadList> doodads;
    std::unique_ptr<ProjectileManager> projectiles;
    std::unique_ptr<ProjectileList> list;
    std::unique_ptr<EmitterManager> emitters;
    std::unique_ptr<WeaponManager> weapons;
};

// What the emitter and weapon fuzz targets share: the program's managers and
// pools set up once with one sprite sheet, a bullet (projectile 1000) and a
// bomb (1001), and the cutting of an input into records of one type: before
// each record a length choice (below 160: the record's own size; else that
// many bytes), with the versioned header written in front of most of them so
// that the size rules, references and validation are reached.
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <vector>

#include "ContainerBuilder.h"
#include "DoodadList.h"
#include "EmitterManager.h"
#include "FuzzSetUp.h"
#include "FuzzSupport.h"
#include "MFile.h"
#include "MResource.h"
#include "MResourceFile.h"
#include "ParticleList.h"
#include "ParticleManager.h"
#include "PreferencesFolder.h"
#include "ScenarioRecords.h"
#include "ProjectileList.h"
#include "ProjectileManager.h"
#include "SharedWorld.h"
#include "SpriteManager.h"
#include "SpriteRecordBuilder.h"
#include "Trigonometry.h"
#include "VideoTimer.h"
#include "WeaponManager.h"
#include "WorldTables.h"

namespace fuzz {

struct WeaponWorld
{
    WeaponWorld()
    {
        FUZZ_REQUIRE(trigonometry.Initialize());
        videoTimer.ResetTiming(videoTimerFixedStep);
        FUZZ_REQUIRE(spriteManager.Initialize());
        const std::vector<uint8_t> sheet = SpriteRecordBuilder(ResourceLayout::HostByteOrder())
                                               .Format(SpriteRecord::kRGBA)
                                               .Size(16, 16)
                                               .Fill({255, 255, 255, 255})
                                               .Build();
        FUZZ_REQUIRE(
            spriteManager.InitializeNewSpriteFromData(sheet.data(), static_cast<uint32_t>(sheet.size()), 20000));
        FUZZ_REQUIRE(particleManager.Initialize());
        tables.records.particles = &particleManager;
        tables.records.weapons = &weaponManager;
        particles.tables = projectileManager.tables = &tables;
        // The clock the steps move, lent to the pools and the guns.
        particles.videoTimer = &videoTimer;
        FUZZ_REQUIRE(particles.InitializeParticles());
        doodads.videoTimer = &videoTimer;
        FUZZ_REQUIRE(doodads.Initialize(view));
        effects.timer = &videoTimer;
        effects.particles = &particles;
        effects.doodads = &doodads;
        services.effects = &effects;
        FUZZ_REQUIRE(projectileManager.Initialize());
        tables.records.projectiles = &projectileManager;
        projectiles.tables = emitterManager.tables = &tables;
        FUZZ_REQUIRE(projectiles.Initialize(&services));
        // The guns the targets arm fire into the world's own pool.
        effects.projectiles = &projectiles;
        FUZZ_REQUIRE(emitterManager.Initialize());
        tables.records.emitters = &emitterManager;
        weaponManager.tables = &tables;
        FUZZ_REQUIRE(weaponManager.Initialize());
        for (uint32_t kind : {ProjectilePropertiesResource::kBullet, ProjectilePropertiesResource::kBomb})
        {
            ProjectilePropertiesResource r;
            ProjectileManager::FillDefaultRecord(&r);
            r.imageID = 20000;
            r.projectileType = kind;
            auto* resource = new MResource();
            FUZZ_REQUIRE(
                resource->CreateResource(ProjectilePropertiesResource::kType, 999 + kind, "kind", sizeof(r), &r));
            FUZZ_REQUIRE(projectileManager.AddResource(resource));
        }
    }
    PreferencesFolder folder;
    ParticleList particles;
    // The view the doodads measure their stay against: the world's origin at the screen's.
    ViewTransform view;
    DoodadList doodads;
    EffectPools effects;
    ProjectileServices services;
    ProjectileList projectiles;
    // The table the weapons and emitters are lent: the shell's managers.
    WorldTables tables;
};

inline WeaponWorld& TheWeaponWorld()
{
    static WeaponWorld world;
    return world;
}

// Cuts `data` after its control byte into at most eight records of `type`
// (IDs from 1000) of `recordSize`, into a container of the order the control
// byte picks, and opens it as `file`; false when nothing could be written.
inline bool OpenRecords(const uint8_t* data, size_t size, uint32_t type, uint32_t version, size_t recordSize,
                        WeaponWorld& world, MResourceFile& file)
{
    const int order = OrderOf(data[0]);
    ContainerBuilder builder(order);
    size_t at = 1;
    for (uint32_t id = 1000; at < size && id < 1008; id++)
    {
        const uint8_t choice = data[at++];
        const size_t wanted = choice < 160 ? recordSize : choice;
        const size_t body = std::min(wanted, size - at);
        std::vector<uint8_t> record(data + at, data + at + body);
        at += body;
        if ((choice & 3) != 3 && record.size() >= 32)
            VersionedRecordHeader::Make(type, version).Write(record.data(), Foreign(order));
        builder.Add(type, id, std::move(record));
    }
    return builder.WriteTo(world.folder.File("weapons.orvx")) &&
           file.OpenResourceFile(&world.folder.path, "weapons.orvx");
}

// Runs the world's projectile pool for `steps` fixed steps with `each` before every step, then empties it.
template <typename Each>
void RunSteps(WeaponWorld& world, int steps, Each each)
{
    for (int step = 0; step < steps; step++)
    {
        videoTimer.TimeFrame();
        each(step);
        world.projectiles.Update();
    }
    world.projectiles.TerminateAll();
}

} // namespace fuzz

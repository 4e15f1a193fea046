// Arbitrary bytes as projectile records: the input is cut into records of the
// lengths its first bytes choose, with the versioned header written in front
// of most of them (so the size rules, references and validation are reached),
// put into a container of the byte order the first byte chooses, read by the
// projectile manager; every kind kept is fired in the three ways (bearing,
// aimed, predictive), flown for a few steps with its splits, hit (pierced,
// ended, landed) and the pool emptied. Nothing may crash or read out of bounds.
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <memory>
#include <vector>

#include "ContainerBuilder.h"
#include "DoodadList.h"
#include "FuzzSetUp.h"
#include "FuzzSupport.h"
#include "MFile.h"
#include "MResourceFile.h"
#include "ParticleList.h"
#include "ParticleManager.h"
#include "PreferencesFolder.h"
#include "ProjectileList.h"
#include "ProjectileManager.h"
#include "ScenarioRecords.h"
#include "SpriteManager.h"
#include "SpriteRecordBuilder.h"
#include "Trigonometry.h"
#include "TypeLayer.h"
#include "VideoTimer.h"
#include "WorldTables.h"

namespace {

struct World
{
    World()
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
        particles.tables = projectileManager.tables = &tables;
        // The clock the steps move, lent to the pools.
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
        projectiles.tables = &tables;
        FUZZ_REQUIRE(projectiles.Initialize(&services));
        FUZZ_REQUIRE(water.InitializeLayer(8, 8, 64, 64));
        for (uint32_t i = 0; i < 64; i += 2)
            water.cells[i] = TypeLayer::kWater;
        projectiles.SetTypeLayer(&water);
    }
    PreferencesFolder folder;
    ParticleList particles;
    // The view the doodads measure their stay against: the world's origin at the screen's.
    ViewTransform view;
    DoodadList doodads;
    EffectPools effects;
    ProjectileServices services;
    WorldTables tables;
    ProjectileList projectiles;
    TypeLayer water;
};

World& TheWorld()
{
    static World world;
    return world;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    World& world = TheWorld();
    if (size < 2)
        return 0;
    fuzz::ByteOrderGuard orderGuard;
    const int order = fuzz::OrderOf(data[0]);
    ContainerBuilder builder(order);
    size_t at = 1;
    for (uint32_t id = 1000; at < size && id < 1008; id++)
    {
        // A length choice: mostly the record's size, sometimes any.
        const uint8_t choice = data[at++];
        const size_t wanted = choice < 160 ? sizeof(ProjectilePropertiesResource) : choice;
        const size_t body = std::min(wanted, size - at);
        std::vector<uint8_t> record(data + at, data + at + body);
        at += body;
        if ((choice & 3) != 3 && record.size() >= 32)
            VersionedRecordHeader::Make(ProjectilePropertiesResource::kType, ProjectilePropertiesResource::kVersion)
                .Write(record.data(), fuzz::Foreign(order));
        builder.Add(ProjectilePropertiesResource::kType, id, std::move(record));
    }
    if (!builder.WriteTo(world.folder.File("projectiles.orvx")))
        return 0;
    MResourceFile file;
    if (file.OpenResourceFile(&world.folder.path, "projectiles.orvx"))
    {
        projectileManager.ReadProjectileResources(&file, nullptr);
        file.CloseResourceFile();
    }
    MFile::currentEndianness = MFile::hostEndianness;
    uint32_t alive = 1;
    double targetX = 120, targetY = 90;
    for (uint32_t i = 0; i < projectileManager.ResourceCount(); i++)
    {
        Projectile* shot = nullptr;
        const auto owner = (i & 1) ? Projectile::kProjectileOwnerAirEnemy : Projectile::kProjectileOwnerPlayer;
        world.projectiles.StartProjectile(i, 100, 100, 0.5, 30, 2, 4, -5, &shot, owner, true, 2.0);
        if (shot != nullptr)
            shot->NewTargetAcquired(Projectile::kMissileTargetEnemy, &alive, &alive, &targetX, &targetY, 8);
        world.projectiles.StartAimedProjectile(i, 100, 100, 100, 100, 0, 1, 0, 0, nullptr, owner, false, 1.0);
        world.projectiles.StartPredictiveProjectile(i, 0, 0, 50, 80, -30, 10, 10, 1, 0, 0, nullptr, owner, false, 1.0);
    }
    for (int step = 0; step < 30; step++)
    {
        videoTimer.TimeFrame();
        world.projectiles.Update();
        if (step % 10 == 9)
            for (uint16_t slot = 0; slot < world.projectiles.Count(); slot++)
                if (world.projectiles[slot].active)
                    world.projectiles[slot].Terminate(step % 20 == 9);
    }
    world.projectiles.TerminateAll();
    particleManager.DeleteResources(0, UINT32_MAX);
    projectileManager.DeleteResources(0, UINT32_MAX);
    return 0;
}

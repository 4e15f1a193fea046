// Arbitrary bytes as debris and explosion records: the input is cut into
// records of the kinds and lengths its bytes choose (mostly the record's own
// size, with the versioned header written in front of most of them, so the
// size rules, validation and the references are reached), put into a
// container of the byte order the first byte chooses and read by the debris
// and explosion managers; every explosion kept is started, every debris kind
// started as a cluster, and the pools run for a while. Nothing may crash or
// read out of bounds.
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <vector>

#include "ContainerBuilder.h"
#include "DebrisList.h"
#include "DebrisManager.h"
#include "EffectPools.h"
#include "ExplosionManager.h"
#include "FuzzSetUp.h"
#include "FuzzSupport.h"
#include "MFile.h"
#include "MResourceFile.h"
#include "ParticleList.h"
#include "ParticleManager.h"
#include "PreferencesFolder.h"
#include "ScenarioRecords.h"
#include "SpriteManager.h"
#include "SpriteRecordBuilder.h"
#include "Trigonometry.h"
#include "VideoTimer.h"

namespace {

struct World
{
    World()
    {
        FUZZ_REQUIRE(trigonometry.Initialize());
        videoTimer.ResetTiming(videoTimerFixedStep);
        FUZZ_REQUIRE(spriteManager.Initialize());
        // Sheets 1000 (particles, and debris records naming 1000) and 1001 (four frames).
        for (uint32_t id : {1000u, 1001u})
        {
            const std::vector<uint8_t> sheet = SpriteRecordBuilder(ResourceLayout::HostByteOrder())
                                                   .Format(SpriteRecord::kRGBA)
                                                   .Size(16, 16)
                                                   .Fill({200, 120, 40, 255})
                                                   .Build();
            FUZZ_REQUIRE(
                spriteManager.InitializeNewSpriteFromData(sheet.data(), static_cast<uint32_t>(sheet.size()), id));
        }
        FUZZ_REQUIRE(particleManager.Initialize());
        tables.records.particles = &particleManager;
        tables.records.explosions = &explosionManager;
        particles.tables = debrisManager.tables = &tables;
        // The clock the steps move, lent to the pools.
        particles.videoTimer = &videoTimer;
        FUZZ_REQUIRE(particles.InitializeParticles());
        effects.timer = &videoTimer;
        effects.particles = &particles;
        ParticlePropertiesResource spark;
        ParticleManager::FillDefaultRecord(&spark);
        spark.imageID = 1000;
        auto* resource = new MResource();
        FUZZ_REQUIRE(resource->CreateResource(ParticlePropertiesResource::kType, 1000, "spark", sizeof(spark),
                                              reinterpret_cast<uint8_t*>(&spark)));
        FUZZ_REQUIRE(particleManager.AddResource(resource));
        FUZZ_REQUIRE(debrisManager.Initialize());
        tables.records.debris = &debrisManager;
        effects.debris = &debris;
        debris.effects = &effects;
        debris.tables = &tables;
        FUZZ_REQUIRE(debris.Initialize());
        explosionManager.tables = &tables;
        FUZZ_REQUIRE(explosionManager.Initialize());
    }
    ParticleList particles;
    DebrisList debris;
    EffectPools effects;
    WorldTables tables;
    PreferencesFolder folder;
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
    for (uint32_t n = 0; at < size && n < 12; n++)
    {
        // A choice byte: bit 0 the kind; mostly the kind's own size, sometimes any.
        const uint8_t choice = data[at++];
        const bool isDebris = (choice & 1) == 0;
        const uint32_t type = isDebris ? DebrisPropertiesResource::kType : ExplosionPropertiesResource::kType;
        const size_t own = isDebris ? sizeof(DebrisPropertiesResource) : sizeof(ExplosionPropertiesResource);
        const size_t wanted = choice < 160 ? own : choice;
        const size_t body = std::min(wanted, size - at);
        std::vector<uint8_t> record(data + at, data + at + body);
        at += body;
        if ((choice & 6) != 6 && record.size() >= VersionedRecordHeader::kSize)
        {
            const uint32_t version = (choice & 8) ? 0x01010100u : VersionedRecordHeader::kCurrentVersion;
            VersionedRecordHeader::Make(type, version).Write(record.data(), fuzz::Foreign(order));
        }
        builder.Add(type, 1000 + n / 2, std::move(record));
    }
    if (!builder.WriteTo(world.folder.File("effects.orvx")))
        return 0;
    MResourceFile file;
    if (file.OpenResourceFile(&world.folder.path, "effects.orvx"))
    {
        debrisManager.ReadDebrisResources(&file, nullptr);
        explosionManager.ReadExplosionResources(&file, nullptr);
        file.CloseResourceFile();
    }
    MFile::currentEndianness = MFile::hostEndianness;
    SpriteImage* source = spriteManager.GetSpriteFromResourceID(1001);
    for (uint32_t i = 0; i < explosionManager.ResourceCount(); i++)
        explosionManager.StartExplosion(&world.effects, i, source, 100, 100, 30, 0.5, 3, -4);
    for (uint32_t i = 0; i < debrisManager.ResourceCount(); i++)
        world.debris.StartDebrisCluster(i, source, 5, 100, 100, 20, 0, 0);
    for (int step = 0; step < 60; step++)
    {
        videoTimer.TimeFrame();
        world.particles.Update();
        world.debris.Update();
    }
    for (Particle* p = world.particles.GetFirstLinkedObject(); p != nullptr; p = world.particles.GetNextLinkedObject())
        p->objectActive = false;
    world.particles.Update();
    for (Debris* d = world.debris.GetFirstLinkedObject(); d != nullptr; d = world.debris.GetNextLinkedObject())
        d->objectActive = false;
    world.debris.Update();
    debrisManager.DeleteResources(0, UINT32_MAX);
    explosionManager.DeleteResources(0, UINT32_MAX);
    return 0;
}

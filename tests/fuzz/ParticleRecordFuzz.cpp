// Arbitrary bytes as particle records: the input is cut into records of the
// lengths its first bytes choose, with the versioned header written in front
// of most of them (so the upgrade, the size rules and validation are reached),
// put into a container of the byte order the first byte chooses, read by the
// particle manager, and every kind kept is started as a cluster and run for
// a few steps. Nothing may crash or read out of bounds.
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <memory>
#include <vector>

#include "ContainerBuilder.h"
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
        // The pool reads its kinds through a table of the target's own.
        tables.records.particles = &particleManager;
        particles.tables = &tables;
        // The clock the steps move.
        particles.videoTimer = &videoTimer;
        particles.InitializeParticles();
    }
    WorldTables tables;
    ParticleList particles;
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
    for (uint32_t id = 1000; at < size && id < 1008; id++)
    {
        // A length choice: mostly the current and the older size, sometimes any.
        const uint8_t choice = data[at++];
        const size_t wanted = choice < 96 ? 376 : choice < 160 ? 240 : choice;
        const size_t body = std::min(wanted, size - at);
        std::vector<uint8_t> record(data + at, data + at + body);
        at += body;
        if ((choice & 3) != 3 && record.size() >= 32)
        {
            const uint32_t version = (choice & 4) ? 0x01010101u : 0x02020202u;
            VersionedRecordHeader::Make(ParticlePropertiesResource::kType, version)
                .Write(record.data(), fuzz::Foreign(order));
        }
        builder.Add(ParticlePropertiesResource::kType, id, std::move(record));
    }
    if (!builder.WriteTo(world.folder.File("particles.orvx")))
        return 0;
    MResourceFile file;
    if (file.OpenResourceFile(&world.folder.path, "particles.orvx"))
    {
        particleManager.ReadParticleResources(&file, nullptr);
        file.CloseResourceFile();
    }
    MFile::currentEndianness = MFile::hostEndianness;
    for (uint32_t i = 0; i < particleManager.ResourceCount(); i++)
        world.particles.StartParticleCluster(i, 20, 100, 100, 0.5, 3, -4);
    for (int step = 0; step < 20; step++)
    {
        videoTimer.TimeFrame();
        world.particles.Update();
    }
    // Every particle ends once the game clock passes its end.
    for (Particle* p = world.particles.GetFirstLinkedObject(); p != nullptr; p = world.particles.GetNextLinkedObject())
        p->objectActive = false;
    world.particles.Update();
    particleManager.DeleteResources(0, UINT32_MAX);
    return 0;
}

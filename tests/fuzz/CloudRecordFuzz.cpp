// The cloud records: arbitrary bytes as the 'MOLN' resources of a scenario
// file, read by the cloud manager (header and exact size, byte order, the
// image reference, validation); every record kept is then started in the
// cloud pool over a small field and flown for a while, with its heading,
// spin and position disturbed by the same bytes. Nothing may crash, leak,
// read out of bounds or convert a value it cannot hold.
//
// Input: byte 0 chooses the byte order (bit 0) and whether the input is laid
// over a well-formed record (bit 1), so that short inputs reach every field;
// the rest is record 1000. Record 1001 is the same bytes cut in half.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <vector>

#include "CloudList.h"
#include "CloudManager.h"
#include "Collisions.h"
#include "ContainerBuilder.h"
#include "FuzzSetUp.h"
#include "MFile.h"
#include "OpenedContainer.h"
#include "ScenarioRecords.h"
#include "SharedWorld.h"
#include "SpriteManager.h"
#include "Trigonometry.h"
#include "VersionedRecordHeader.h"
#include "VideoTimer.h"
#include "World.h"
#include "WorldTables.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    using namespace CloudLayout;
    [[maybe_unused]] static const bool ready = [] {
        FUZZ_REQUIRE(trigonometry.Initialize());
        FUZZ_REQUIRE(world.field.Initialize());
        world.clouds.collisions = &world.field;
        worldTables.records.clouds = &cloudManager;
        world.clouds.tables = &worldTables;
        world.field.SetCollisionField(-2000, 2000, -2000, 2000);
        FUZZ_REQUIRE(spriteManager.initialized != 0 || spriteManager.Initialize());
        FUZZ_REQUIRE(cloudManager.Initialize());
        FUZZ_REQUIRE(world.clouds.Initialize());
        return true;
    }();
    if (size == 0)
        return 0;
    const int order = (data[0] & 1) ? ResourceLayout::kLittleEndian : ResourceLayout::kBigEndian;
    std::vector<uint8_t> bytes(data + 1, data + size);
    if (data[0] & 2)
    {
        CloudPropertiesResource record;
        MakeDefaultCloudRecord(&record);
        std::vector<uint8_t> whole(sizeof(record));
        CloudManager::WriteRecord(record, order, whole.data());
        std::copy_n(bytes.begin(), std::min(bytes.size(), whole.size() - VersionedRecordHeader::kSize),
                    whole.begin() + VersionedRecordHeader::kSize);
        bytes = std::move(whole);
    }
    if (bytes.empty())
        return 0;

    ContainerBuilder builder(order);
    builder.Add(kType, 1000, bytes);
    builder.Add(kType, 1001, std::vector<uint8_t>(bytes.begin(), bytes.begin() + bytes.size() / 2));
    OpenedContainer opened;
    if (!opened.Open(builder, "Clouds.orvx"))
        return 0;
    cloudManager.ReadCloudResources(opened.File(), nullptr);
    MFile::currentEndianness = MFile::hostEndianness;

    world.clouds.Initialize(); // every slot free again
    for (uint32_t index = 0; index < cloudManager.ResourceCount(); index++)
    {
        Cloud* cloud = nullptr;
        if (!world.clouds.StartCloud(index, 0, 0, &cloud) || cloud == nullptr)
            continue;
        for (int step = 0; step < 3000; step++)
        {
            const uint8_t command = bytes[static_cast<size_t>(step) % bytes.size()];
            world.timer.clock += 0.01;
            if (command == 0xF1)
                cloud->x = 1900.0f; // beyond the edge zone
            if (command == 0xF2)
                cloud->heading = -40.0f;
            world.clouds.Update();
            cloud->Draw(world.viewTransform); // culled or not, no context: nothing reaches the screen
            cloud->DrawShadow(world.viewTransform);
        }
    }
    cloudManager.DeleteResources(kFirstID, kLastID);
    return 0;
}

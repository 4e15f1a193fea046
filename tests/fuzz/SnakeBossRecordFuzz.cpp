// The snake boss records: arbitrary bytes as the 'ESBS' resources of a
// scenario file, read by the snake boss manager (header and exact size, byte
// order, references, validation); every record kept is then started as a
// snake boss and played for a while with the player's position, hits at
// points the same bytes choose, the frozen time, hit tests, target queries
// and its death. Nothing may crash, leak, read out of bounds or convert a
// value it cannot hold.
//
// Input: byte 0 chooses the byte order (bit 0) and whether the input is laid
// over a well-formed record (bit 1), so that short inputs reach every field;
// the rest is record 1000. Record 1001 is the same bytes cut in half.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <vector>

#include "Collisions.h"
#include "ContainerBuilder.h"
#include "EffectPools.h"
#include "FuzzSetUp.h"
#include "MFile.h"
#include "OpenedContainer.h"
#include "RecordTables.h"
#include "ScenarioRecords.h"
#include "SharedWorld.h"
#include "SnakeBoss.h"
#include "SnakeBossManager.h"
#include "SpriteManager.h"
#include "Trigonometry.h"
#include "Turret.h"
#include "VersionedRecordHeader.h"
#include "VideoTimer.h"
#include "World.h"
#include "WorldTables.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    using namespace SnakeBossLayout;
    static SnakeBoss boss;
    [[maybe_unused]] static const bool ready = [] {
        // The shell's managers through the program's table, as the start-up
        // installs them; the turrets read their kinds through it too.
        InstallScenarioRecords(worldTables);
        snakeBossManager.tables = EmptyRecordTables();
        boss.tables = EmptyRecordTables();
        FUZZ_REQUIRE(trigonometry.Initialize());
        FUZZ_REQUIRE(world.field.Initialize());
        boss.collisions = &world.field;
        // Its moves and damage draw from the world's generator.
        boss.random = &world.random;
        // The boss times by the world's clock, and starts no effect.
        static EffectPools clockOnly;
        clockOnly.timer = &world.timer;
        clockOnly.enemies = &world.enemyFlags;
        boss.effects = &clockOnly;
        world.field.SetCollisionField(-2000, 2000, -2000, 2000);
        FUZZ_REQUIRE(spriteManager.initialized != 0 || spriteManager.Initialize());
        FUZZ_REQUIRE(snakeBossManager.Initialize());
        FUZZ_REQUIRE(boss.Initialize());
        return true;
    }();
    if (size == 0)
        return 0;
    const int order = (data[0] & 1) ? ResourceLayout::kLittleEndian : ResourceLayout::kBigEndian;
    std::vector<uint8_t> bytes(data + 1, data + size);
    if (data[0] & 2)
    {
        SnakeBossPropertiesResource record;
        MakeDefaultSnakeBossRecord(&record);
        std::vector<uint8_t> whole(sizeof(record));
        SnakeBossManager::WriteRecord(record, order, whole.data());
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
    if (!opened.Open(builder, "SnakeBosses.orvx"))
        return 0;
    snakeBossManager.ReadSnakeBossResources(opened.File(), nullptr);
    MFile::currentEndianness = MFile::hostEndianness;

    for (uint32_t index = 0; index < snakeBossManager.ResourceCount(); index++)
    {
        const SnakeBossPropertiesResource* record = snakeBossManager.GetSnakeBossRecord(index);
        if (record == nullptr)
            continue;
        boss.StartSnakeBoss(record, snakeBossManager.GetSnakeBossImages(index), index, 0, 0, bytes[0] * 0.1);
        double cx = 0, cy = 0, r2 = 0, push = 0, x = 0, y = 0, radius = 0;
        for (int step = 0; step < 1500 && boss.active != 0; step++)
        {
            const uint8_t command = bytes[static_cast<size_t>(step) % bytes.size()];
            world.timer.clock += 0.01;
            world.field.ClearSectors();
            boss.playerX = static_cast<float>(command * 4 - 512);
            boss.playerY = static_cast<float>((command >> 2) * 8 - 256);
            world.enemyFlags.enemyUnitsFrozen = command == 0x3F ? 1 : 0;
            if ((command & 0xC0) == 0x40)
                boss.DamageSnakeBoss(command & 0x1f, boss.GetCollisionCircleX(command), boss.GetCollisionCircleY(command));
            if (command == 0xFE)
                boss.TestCollision(command & 0x0f);
            boss.Update();
            boss.IsColliding(boss.playerX, boss.playerY, &cx, &cy, &r2);
            boss.IsShipColliding(boss.playerX, boss.playerY, 100, &cx, &cy, &r2, &push);
            boss.GetCollisionCircleInformation(command, &x, &y, &radius);
            boss.IsTargetActive(command % 40);
            boss.GetRadius(command % 40);
        }
        boss.state = SnakeBoss::kInactive;
        boss.Update();
        world.enemyFlags.enemyUnitsFrozen = 0;
    }
    snakeBossManager.DeleteResources(kFirstID, kLastID);
    return 0;
}

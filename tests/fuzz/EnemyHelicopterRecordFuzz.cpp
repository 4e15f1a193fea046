// The enemy helicopter records: arbitrary bytes as the 'EHEL' resources of a
// scenario file, read by the enemy helicopter manager (header and size rules,
// byte order, references, validation); every record kept is then started in
// the helicopter pool over a small field and flown for a while, with hits,
// pushes and evasive maneuvers asked for by the same bytes, until it has
// crashed or exploded. Nothing may crash, leak, read out of bounds or convert
// a value it cannot hold.
//
// Input: byte 0 chooses the byte order (bit 0) and whether the input is laid
// over a well-formed record (bit 1), so that short inputs reach every field;
// the rest is record 1000. Record 1001 is the same bytes cut in half.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <vector>

#include "ContainerBuilder.h"
#include "EffectPools.h"
#include "EnemyHelicopterList.h"
#include "EnemyHelicopterManager.h"
#include "FuzzSetUp.h"
#include "MFile.h"
#include "OpenedContainer.h"
#include "ScenarioRecords.h"
#include "SharedWorld.h"
#include "SpriteManager.h"
#include "Trigonometry.h"
#include "Turret.h"
#include "VersionedRecordHeader.h"
#include "VideoTimer.h"
#include "World.h"
#include "WorldTables.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    using namespace EnemyHelicopterLayout;
    [[maybe_unused]] static const bool ready = [] {
        // The shell's managers through the program's table, as the start-up
        // installs them; the turrets read their kinds through it too.
        InstallScenarioRecords(worldTables);
        world.enemyHelicopterList.tables = &worldTables;
        FUZZ_REQUIRE(trigonometry.Initialize());
        EnemyFlightField& f = world.enemyHelicopterList.field;
        f.set = true;
        f.minX = f.minY = -500;
        f.maxX = f.maxY = 500;
        f.steerBack = {-400, 400, -400, 400};
        f.reentry = {-300, 300, -300, 300};
        f.centring = {-200, 200, -200, 200};
        world.enemyHelicopterList.playerAircraftList = &world.playerAircraftList;
        // The helicopters time by the world's clock, and start no effect.
        static EffectPools clockOnly;
        clockOnly.timer = &world.timer;
        world.enemyHelicopterList.effects = &clockOnly;
        FUZZ_REQUIRE(spriteManager.initialized != 0 || spriteManager.Initialize());
        FUZZ_REQUIRE(enemyHelicopterManager.Initialize());
        FUZZ_REQUIRE(world.enemyHelicopterList.Initialize());
        return true;
    }();
    if (size == 0)
        return 0;
    const int order = (data[0] & 1) ? ResourceLayout::kLittleEndian : ResourceLayout::kBigEndian;
    std::vector<uint8_t> bytes(data + 1, data + size);
    if (data[0] & 2)
    {
        EnemyHelicopterPropertiesResource record;
        MakeDefaultEnemyHelicopterRecord(&record);
        std::vector<uint8_t> whole(sizeof(record));
        EnemyHelicopterManager::WriteRecord(record, order, whole.data());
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
    if (!opened.Open(builder, "Helicopters.orvx"))
        return 0;
    enemyHelicopterManager.ReadEnemyHelicopterResources(opened.File(), nullptr);
    MFile::currentEndianness = MFile::hostEndianness;

    world.enemyHelicopterList.Initialize(); // every slot free again
    world.enemyHelicopterList.RaiseActiveLimit(10);
    for (uint32_t index = 0; index < enemyHelicopterManager.ResourceCount(); index++)
    {
        EnemyHelicopter* helicopter = nullptr;
        if (!world.enemyHelicopterList.StartEnemyHelicopter(index, 0, 0, bytes[0] * 0.1, 32, nullptr, nullptr, nullptr,
                                                  nullptr, 0, 0, 0, 0, 0, &helicopter) ||
            helicopter == nullptr)
            continue;
        for (int step = 0; step < 1500 && helicopter->active != 0; step++)
        {
            const uint8_t command = bytes[static_cast<size_t>(step) % bytes.size()];
            world.timer.clock += 0.01;
            if ((command & 0x0f) == 1)
                helicopter->DamageHelicopter(command * 0.05, helicopter->x, helicopter->y);
            if ((command & 0x0f) == 2)
                helicopter->InitiateExtraPush(command * 4.0, step * 0.1);
            if ((command & 0x0f) == 3)
                helicopter->StartEvasiveManeuver();
            if (command == 0xF0)
                helicopter->x += 5000;
            world.enemyHelicopterList.Update();
            helicopter->IsColliding(helicopter->x, helicopter->y);
        }
        helicopter->DamageHelicopter(1e9, helicopter->x, helicopter->y);
        for (int step = 0; step < 1500 && helicopter->active != 0; step++)
        {
            world.timer.clock += 0.01;
            world.enemyHelicopterList.Update();
        }
    }
    enemyHelicopterManager.DeleteResources(kFirstID, kLastID);
    return 0;
}

// The rogue records: arbitrary bytes as the 'EROG' resources of a
// scenario file, read by the rogue manager (header and size rules, byte
// order, references, validation); every record kept is then started in the
// rogue pool over a small field and flown for a while, with hits, hits on
// the pilot's parachute, escapes and evasions asked for by the same bytes,
// until it has crashed, exploded or escaped. Nothing may crash, leak, read out of bounds or convert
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
#include "EnemyRogueList.h"
#include "EnemyRogueManager.h"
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
    using namespace EnemyRogueLayout;
    [[maybe_unused]] static const bool ready = [] {
        // The shell's managers through the program's table, as the start-up
        // installs them; the turrets read their kinds through it too.
        InstallScenarioRecords(worldTables);
        world.enemyRogueList.tables = &worldTables;
        FUZZ_REQUIRE(trigonometry.Initialize());
        EnemyFlightField& f = world.enemyRogueList.field;
        f.set = true;
        f.minX = f.minY = -500;
        f.maxX = f.maxY = 500;
        f.steerBack = {-400, 400, -400, 400};
        f.reentry = {-300, 300, -300, 300};
        f.centring = {-200, 200, -200, 200};
        world.enemyRogueList.playerAircraftList = &world.playerAircraftList;
        // The rogues time by the world's clock, and start no effect.
        static EffectPools clockOnly;
        clockOnly.timer = &world.timer;
        world.enemyRogueList.effects = &clockOnly;
        FUZZ_REQUIRE(spriteManager.initialized != 0 || spriteManager.Initialize());
        FUZZ_REQUIRE(enemyRogueManager.Initialize());
        FUZZ_REQUIRE(world.enemyRogueList.Initialize());
        return true;
    }();
    if (size == 0)
        return 0;
    const int order = (data[0] & 1) ? ResourceLayout::kLittleEndian : ResourceLayout::kBigEndian;
    std::vector<uint8_t> bytes(data + 1, data + size);
    if (data[0] & 2)
    {
        EnemyRoguePropertiesResource record;
        MakeDefaultEnemyRogueRecord(&record);
        std::vector<uint8_t> whole(sizeof(record));
        EnemyRogueManager::WriteRecord(record, order, whole.data());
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
    if (!opened.Open(builder, "Rogues.orvx"))
        return 0;
    enemyRogueManager.ReadEnemyRogueResources(opened.File(), nullptr);
    MFile::currentEndianness = MFile::hostEndianness;

    world.enemyRogueList.Initialize(); // every slot free again
    for (uint32_t index = 0; index < enemyRogueManager.ResourceCount(); index++)
    {
        EnemyRogue* rogue = nullptr;
        if (!world.enemyRogueList.StartEnemyRogue(index, 0, 0, bytes[0] * 0.1, 32, nullptr, nullptr, nullptr,
                                                  nullptr, 0, 0, 0, 0, 0, &rogue) ||
            rogue == nullptr)
            continue;
        for (int step = 0; step < 1500 && rogue->active != 0; step++)
        {
            const uint8_t command = bytes[static_cast<size_t>(step) % bytes.size()];
            world.timer.clock += 0.01;
            if ((command & 0x0f) == 1)
                rogue->DamageRogue(command * 0.05, rogue->x, rogue->y);
            if ((command & 0x0f) == 2)
                rogue->DamageParachute(rogue->x, rogue->y);
            if ((command & 0x0f) == 4)
                rogue->escapes = 1;
            if ((command & 0x0f) == 3)
                rogue->StartEvasiveManeuver();
            if (command == 0xF0)
                rogue->x += 5000;
            world.enemyRogueList.Update();
            rogue->IsColliding(rogue->x, rogue->y);
        }
        rogue->DamageRogue(1e9, rogue->x, rogue->y);
        for (int step = 0; step < 3000 && rogue->active != 0; step++)
        {
            world.timer.clock += 0.01;
            world.enemyRogueList.Update();
        }
    }
    enemyRogueManager.DeleteResources(kFirstID, kLastID);
    return 0;
}

// The level records and the level progression: arbitrary bytes as the
// 'GLVL' and 'LVLS' resources of a scenario file, read by the level manager
// (header and size rules, byte order, references, validation), then used
// through its status checks and comparison, and unloaded. Nothing may crash,
// leak or read out of bounds.
//
// Input: byte 0 chooses the byte order (bit 0) and whether the input is laid
// over a well-formed level record (bit 1), so that short inputs reach every
// field; the rest is the level record 1000. Record 1001 is the same bytes cut
// in half, and the progression is the same bytes again.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <vector>

#include "ContainerBuilder.h"
#include "FuzzSetUp.h"
#include "GameLevelManager.h"
#include "MFile.h"
#include "MResource.h"
#include "OpenedContainer.h"
#include "RecordTables.h"
#include "SpriteManager.h"
#include "VersionedRecordHeader.h"
#include "ScenarioRecords.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    using namespace GameLevelLayout;
    gameLevelManager.tables = EmptyRecordTables();
    [[maybe_unused]] static const bool ready = [] {
        FUZZ_REQUIRE(spriteManager.initialized != 0 || spriteManager.Initialize());
        FUZZ_REQUIRE(gameLevelManager.Initialize());
        return true;
    }();
    if (size == 0)
        return 0;
    const int order = (data[0] & 1) ? ResourceLayout::kLittleEndian : ResourceLayout::kBigEndian;
    std::vector<uint8_t> bytes(data + 1, data + size);
    if (data[0] & 2)
    {
        GameLevelPropertiesResource level;
        MakeDefaultLevel(&level);
        std::vector<uint8_t> whole(sizeof(level));
        StoreLevel(level, order, whole.data());
        std::copy_n(bytes.begin(), std::min(bytes.size(), whole.size() - VersionedRecordHeader::kSize),
                    whole.begin() + VersionedRecordHeader::kSize);
        bytes = std::move(whole);
    }

    ContainerBuilder builder(order);
    builder.Add(kLevelType, 1000, bytes);
    builder.Add(kLevelType, 1001, std::vector<uint8_t>(bytes.begin(), bytes.begin() + bytes.size() / 2));
    builder.Add(kProgressionType, kProgressionID, bytes);
    OpenedContainer opened;
    if (!opened.Open(builder, "Levels.orvx"))
        return 0;
    gameLevelManager.ReadGameLevelResources(opened.File(), nullptr);
    MFile::currentEndianness = MFile::hostEndianness;

    uint32_t count = 0;
    gameLevelManager.StatusLevelsHaveLevels(&count);
    gameLevelManager.StatusLevelsHaveLevelNames(&count);
    gameLevelManager.StatusLevelsHaveBackgroundMaps(&count);
    gameLevelManager.StatusLevelsHaveEnemyAircraft(&count);
    gameLevelManager.StatusLevelsHaveGoodies(&count);
    gameLevelManager.StatusLevelsHaveComponents(&count);
    gameLevelManager.StatusLevelsHaveTimeBonus(&count);
    if (gameLevelManager.ResourceCount() > 0)
    {
        MResource copy(*gameLevelManager.GetResource(0));
        uint32_t id = 0;
        gameLevelManager.DoesResourceAlreadyExist(&copy, &id);
        gameLevelManager.TranslateResourceIDs(&copy);
    }
    gameLevelManager.DeleteResources(kFirstLevelID, kLastLevelID);
    gameLevelManager.CreateNewDefaultGameLevelProgression();
    return 0;
}

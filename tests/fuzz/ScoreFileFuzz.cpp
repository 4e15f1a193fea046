// The score file from outside: arbitrary bytes as the file in the
// Preferences folder, or as one 'SCOR' record in a container of either byte
// order beside a picture, read by the score table manager with its pictures;
// every table ranked against, a result added, and the file written and read
// again.
//
// Input: byte 0 — bit 1 set: the rest is the whole file (with bit 2
// also set, the rest repeated up to 1 MiB: fuzz::WholeFile); clear: the rest is
// one table (ID 1000) with the picture 20000, in the byte order of bit 0.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

#include "FuzzSetUp.h"
#include "FuzzSupport.h"
#include "PreferencesFolder.h"
#include "SavedGame.h"
#include "Scenario.h"
#include "ScoreTableManager.h"
#include "SharedWorld.h"
#include "ThumbnailManager.h"
#include "VersionedRecordHeader.h"
#include "World.h"

namespace {

constexpr const char* kFile = "fuzz.scores";

PreferencesFolder& Folder()
{
    static PreferencesFolder folder;
    return folder;
}

std::vector<uint8_t> Picture(int order)
{
    std::vector<uint8_t> bytes(VersionedRecordHeader::kSize + 4 * 4 * 3, 0x7F);
    VersionedRecordHeader::Make(ThumbnailManager::kThumbnailType).Write(bytes.data(), fuzz::Foreign(order));
    return bytes;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size < 1)
        return 0;
    fuzz::ByteOrderGuard order;
    static uint32_t gameType = 0, difficulty = 0;
    static GameSettingsAccess settings = [] {
        GameSettingsAccess access;
        access.gameType = &gameType;
        access.difficulty = &difficulty;
        return access;
    }();
    const std::vector<uint8_t> rest(data + 1, data + size);
    bool written = false;
    if (data[0] & 2)
        written = ContainerBuilder::WriteBytes(Folder().File(kFile), fuzz::WholeFile(data[0], rest));
    else
        written = ContainerBuilder(fuzz::OrderOf(data[0]))
                      .Add(ScoreTableLayout::kType, ScoreTableLayout::kFirstID, rest)
                      .Add(ThumbnailManager::kThumbnailType, ScoreTableLayout::kFirstPictureID,
                           Picture(fuzz::OrderOf(data[0])))
                      .WriteTo(Folder().File(kFile));
    if (!written)
        return 0;

    ScoreTableManager* const savedScores = ScoreTableManager::scoreTableManager;
    ThumbnailManager* const savedThumbnails = ThumbnailManager::thumbnailManager;
    const MString fileName = scenario.fileName;
    {
        auto thumbnails = std::make_unique<ThumbnailManager>();
        auto manager = std::make_unique<ScoreTableManager>();
        manager->settingsAccess = &settings;
        manager->gameControl = &world.control;
        FUZZ_REQUIRE(thumbnails->Initialize());
        FUZZ_REQUIRE(manager->Initialize(kFile));
        manager->ReadHighScoreTables();
        manager->IdentifyScenarios();
        // Rank and add against every table read, under its own names.
        for (uint32_t i = 0; i < manager->ResourceCount(); i++)
        {
            const auto* table =
                reinterpret_cast<const ScoreTablePropertiesResource*>(manager->GetResourceDataPointer(i));
            if (table == nullptr || manager->GetResourceDataLength(i) < ScoreTableLayout::kRecordSize)
                continue;
            scenario.fileName = table->scenarioFileName;
            gameType = table->gameType % 6;
            difficulty = table->difficulty;
            manager->GetNextScenarioFileName(table->scenarioFileName);
            manager->GetScoreRank(table->entries[0].score, 0, table->entries[0].gameTime);
            manager->AddScoreToTable(table->entries[19].pilotName, table->entries[0].score + 1, 1, 1.0f,
                                     nullptr);
        }
        manager->SaveHighScoreTables();
        auto again = std::make_unique<ScoreTableManager>();
        again->settingsAccess = &settings;
        again->gameControl = &world.control;
        auto pictures = std::make_unique<ThumbnailManager>();
        FUZZ_REQUIRE(pictures->Initialize());
        FUZZ_REQUIRE(again->Initialize(kFile));
        again->ReadHighScoreTables();
    }
    scenario.fileName = fileName;
    ScoreTableManager::scoreTableManager = savedScores;
    ThumbnailManager::thumbnailManager = savedThumbnails;
    return 0;
}

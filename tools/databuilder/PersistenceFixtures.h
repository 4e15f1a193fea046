// What the data builder puts into its sample saved games and score files
// (the folder "Orvex Saltra Fixtures" beside the data folder): records in the
// host's order, made through the records' own layouts. The builder writes
// them in both byte orders; the tests read those files back and compare them
// with these records, and the fuzz seeds are cut from them.
#pragma once

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "SavedGameRecord.h"
#include "ScoreTableRecord.h"
#include "VersionedRecordHeader.h"

namespace PersistenceFixtures {

inline constexpr const char* kFolderName = "Orvex Saltra Fixtures";
inline constexpr const char* kScenarioFileName = "Orvex Saltra.orvx";
inline constexpr const char* kScenarioTitle = "Orvex Saltra";
inline constexpr uint32_t kThumbnailType = FourCharCode("THUM");
inline constexpr uint32_t kPictureSide = 8;

// The file of a kind ("games" or "scores") in a byte order.
inline std::string FileName(const char* kind, bool bigEndian)
{
    return std::string("Fixture ") + (bigEndian ? "big-endian." : "little-endian.") + kind;
}

struct SavedGameFixture
{
    uint32_t id;
    const char* description;
    SavedGamePropertiesResource record;
};

inline std::vector<SavedGameFixture> SavedGames()
{
    std::vector<SavedGameFixture> games;
    const uint32_t date[6] = {2024, 3, 14, 15, 9, 26};
    struct Plan
    {
        uint32_t id;
        const char* description;
        const char* pilot;
        uint32_t levelIndex, score, money, aircraft;
        float time;
        uint8_t cheat;
    };
    const Plan plans[] = {
        {SavedGameLayout::kAutoSaveID, SavedGameLayout::kAutoSaveDescription, "Mira", 1, 12500, 340, 2, 412.5f, 0},
        {10000, "Before the storm", "Mira", 1, 9800, 120, 1, 305.25f, 0},
        {10001, "Cheating at the last stand", "Jun", 2, 41000, 2600, 3, 1190.0f, 1},
    };
    for (const Plan& plan : plans)
    {
        SavedGameFixture game{plan.id, plan.description, {}};
        SavedGamePropertiesResource& r = game.record;
        SavedGameLayout::MakeFreshRecord(&r, date);
        std::snprintf(r.scenarioFileName, sizeof(r.scenarioFileName), "%s", kScenarioFileName);
        std::snprintf(r.scenarioName, sizeof(r.scenarioName), "%s", kScenarioTitle);
        r.scenarioFingerprint = 0x5A17C0DEu;
        std::snprintf(r.pilotName, sizeof(r.pilotName), "%s", plan.pilot);
        r.gameType = plan.cheat;
        r.difficulty = 2;
        r.levelIndex = plan.levelIndex;
        r.score = plan.score;
        r.gameTime = plan.time;
        r.aircraftCount = plan.aircraft;
        for (uint32_t a = 0; a < plan.aircraft; a++)
        {
            SavedGameAircraftEntry& e = r.aircraft[a];
            e.active = 1;
            e.aircraftID = 1000 + a;
            e.destroyed = a == 1 ? 1 : 0;
            e.shield = 80.0f - 10.0f * static_cast<float>(a);
            e.fuel = 55.5f + static_cast<float>(a);
            e.primaryLevel = 2 + a;
            e.secondaryLevel = a;
            e.tertiaryLevel = 1;
            e.primaryTriggerMode = a % 3;
            e.owned = 1;
            e.extraFuel = 5.0f * static_cast<float>(a);
            e.extraShield = 2.5f;
        }
        r.anyCheat = plan.cheat;
        if (plan.cheat != 0)
        {
            r.cheatValues[0] = 1; // shield
            r.cheatValues[6] = 5; // starting weapon level
            r.cheatValues[9] = 1; // every aircraft
        }
        r.money = plan.money;
        r.controlledAircraftIndex = plan.aircraft - 1;
        r.goodyIDs[0] = 3001;
        r.goodyCounts[0] = 2;
        r.goodyIDs[1] = 3004;
        r.goodyCounts[1] = 1;
        for (uint32_t s = 0; s < SavedGameLayout::kStatistics; s++)
            r.gameStatistics[s] = 10 * (s + 1) + plan.levelIndex;
        r.checkValue = SavedGameLayout::CheckValue(r);
        games.push_back(game);
    }
    return games;
}

struct ScoreFixture
{
    uint32_t id;
    std::string description;
    ScoreTablePropertiesResource record;
};

inline std::vector<ScoreFixture> ScoreTables()
{
    std::vector<ScoreFixture> tables;
    const struct
    {
        uint32_t gameType, difficulty;
    } kinds[] = {{0, 0}, {2, 1}, {3, 4}};
    uint32_t id = ScoreTableLayout::kFirstID;
    uint32_t picture = ScoreTableLayout::kFirstPictureID;
    for (const auto& kind : kinds)
    {
        ScoreFixture table{id++, {}, {}};
        ScoreTablePropertiesResource& r = table.record;
        std::memset(&r, 0, sizeof(r));
        VersionedRecordHeader::Make(ScoreTableLayout::kType).Write(r.header, false);
        std::snprintf(r.scenarioFileName, sizeof(r.scenarioFileName), "%s", kScenarioFileName);
        std::snprintf(r.scenarioName, sizeof(r.scenarioName), "%s", kScenarioTitle);
        r.gameType = kind.gameType;
        r.difficulty = kind.difficulty;
        for (uint32_t i = 0; i < ScoreTableLayout::kEntries; i++)
        {
            ScoreTableEntry& e = r.entries[i];
            std::snprintf(e.pilotName, sizeof(e.pilotName), "Pilot %c%u", 'A' + kind.gameType, i);
            e.score = 50000 - 2000 * i;
            e.levelIndex = i % 3;
            e.gameTime = 300.0f + 15.0f * static_cast<float>(i);
            const uint32_t date[6] = {2024, 2, 1 + i, 12, 30, i};
            std::memcpy(e.entryDate, date, sizeof(date));
            // Entries 0 and 6 of each table have a picture (a file of the
            // other byte order keeps the first one only).
            e.pictureID = i == 0 || i == 6 ? picture++ : ScoreTableLayout::kNone;
        }
        char description[64];
        std::snprintf(description, sizeof(description), "%.36s %c%c", kScenarioFileName,
                      static_cast<char>('A' + kind.gameType), static_cast<char>('A' + kind.difficulty));
        table.description = description;
        tables.push_back(table);
    }
    return tables;
}

// The 'THUM' record of score picture `id`: the header (its words swapped
// when `swap` is set) and an RGB square.
inline std::vector<uint8_t> PictureRecord(uint32_t id, bool swap)
{
    std::vector<uint8_t> bytes(VersionedRecordHeader::kSize + kPictureSide * kPictureSide * 3);
    VersionedRecordHeader::Make(kThumbnailType).Write(bytes.data(), swap);
    for (size_t i = VersionedRecordHeader::kSize; i < bytes.size(); i++)
        bytes[i] = static_cast<uint8_t>((i * 7 + id) & 0xFF);
    return bytes;
}

} // namespace PersistenceFixtures

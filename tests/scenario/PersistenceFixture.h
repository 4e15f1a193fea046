// The common ground of the saved games and score table tests: settings and
// pilot values of the test's own handed to the managers, a stand-in
// Preferences folder, the program's scenario, game control and goody
// inventory put back afterwards, and the failure injection for the writers.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "FileSizeLimit.h"
#include "GameControl.h"
#include "GoodyInventory.h"
#include "LogCapture.h"
#include "MFile.h"
#include "MResourceFile.h"
#include "PreferencesFolder.h"
#include "ResourceContainerLayout.h"
#include "SavedGame.h"
#include "SavedGlobals.h"
#include "Scenario.h"
#include "SharedWorld.h"
#include "TempFolder.h"
#include "World.h"

namespace persistence_test {

// The settings and pilot values the managers read and write.
struct TestSettings
{
    uint32_t gameType = 0;
    uint32_t difficulty = 0;
    int32_t anyCheat = 0;
    int32_t cheats[SavedGameLayout::kCheatValues] = {};
    uint32_t statistics[SavedGameLayout::kStatistics] = {};
    std::string pilot = "Test Pilot";
    int resets = 0;
    GameSettingsAccess access;

    static inline TestSettings* current = nullptr;

    TestSettings()
    {
        current = this;
        access.gameType = &gameType;
        access.difficulty = &difficulty;
        access.anyCheat = &anyCheat;
        for (uint32_t i = 0; i < SavedGameLayout::kCheatValues; i++)
            access.cheatValues[i] = &cheats[i];
        access.resetCheats = [] {
            current->resets++;
            current->anyCheat = 0;
            std::fill(std::begin(current->cheats), std::end(current->cheats), 0);
        };
        access.pilotName = [] { return current->pilot.c_str(); };
        access.gameStatistics = statistics;
    }
    ~TestSettings()
    {
        if (current == this)
            current = nullptr;
    }
    TestSettings(const TestSettings&) = delete;
    TestSettings& operator=(const TestSettings&) = delete;
};

class PersistenceFixture : public ::testing::Test
{
protected:
    PersistenceFixture()
    {
        saved.Save(scenario.fileName, scenario.name, scenario.fingerprint, world.control.levelIndex, world.control.score,
                   world.control.money, world.control.totalGameTime, world.control.levelClock,
                   world.inventory.numberEntries);
        scenario.fileName = "Orvex Saltra.orvx";
        scenario.name = "Orvex Saltra";
        scenario.fingerprint = 0x5A17C0DEu;
        world.inventory.numberEntries = 0;
    }

    // The file's bytes, or "" when it is not there.
    std::string FileBytes(const std::string& name) const
    {
        return std::filesystem::exists(prefs.File(name)) ? TempFolder::ReadFile(prefs.File(name)) : std::string();
    }

    // Every offset at which the container writer begins one of its write
    // calls for a file of these record lengths: the file header, each table
    // entry, each record header and each record's data.
    static std::vector<uint32_t> WriteCallOffsets(const std::vector<uint32_t>& lengths)
    {
        using namespace ResourceLayout;
        std::vector<uint32_t> offsets{0};
        uint32_t at = kFileHeaderSize;
        for (size_t i = 0; i < lengths.size(); i++, at += kTOCEntrySize)
            offsets.push_back(at);
        for (uint32_t length : lengths)
        {
            offsets.push_back(at);
            offsets.push_back(at + kRecordHeaderSize);
            at += kRecordHeaderSize + length;
        }
        return offsets;
    }

    // Makes `save` fail at every write call of a file of `lengths` (a limit at
    // the call's first byte and one byte into it) and checks that the file
    // named stays byte-identical each time and that no temporary file is left.
    void ExpectEveryFailedWriteKeepsTheOldFile(const std::string& name, const std::vector<uint32_t>& lengths,
                                               const std::function<bool()>& save)
    {
        const std::string before = FileBytes(name);
        ASSERT_FALSE(before.empty());
        const std::vector<uint32_t> offsets = WriteCallOffsets(lengths);
        for (uint32_t offset : offsets)
            for (uint32_t into : {0u, 1u})
            {
                bool saved = true;
                {
                    FileSizeLimit limit(offset + into);
                    ASSERT_TRUE(limit.applied);
                    saved = save();
                }
                EXPECT_FALSE(saved) << "limit " << offset + into;
                EXPECT_EQ(FileBytes(name), before) << "limit " << offset + into;
                size_t items = 0;
                for (const auto& entry : std::filesystem::directory_iterator(prefs.Folder()))
                    items += entry.is_regular_file() ? 1 : 0;
                EXPECT_EQ(items, 1u) << "a temporary file was left at limit " << offset + into;
            }
        // Without the limit the same save replaces the file.
        EXPECT_TRUE(save());
        EXPECT_NE(FileBytes(name), before);
    }

    SavedGlobals saved{MFile::currentEndianness};
    LogCapture log;
    PreferencesFolder prefs;
    TestSettings settings;
};

} // namespace persistence_test

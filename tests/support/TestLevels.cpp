#include "TestLevels.h"
#include "SharedWorld.h"

#include <cstdio>
#include <cstring>
#include <memory>

#include "GameControl.h"
#include "GameLevelManager.h"
#include "SavedGlobals.h"
#include "ScenarioRecords.h"
#include "SpriteManager.h"
#include "WorldTables.h"
#include "World.h"

TestLevels::TestLevels(uint32_t count, uint32_t timeLimit)
{
    GameLevelManager& manager = gameLevelManager;
    if (manager.managerInitialized == 0)
    {
        // The program's level manager is made once and keeps the sprite
        // manager it finds then: the program's own, not one a test has put
        // in its place for a while.
        SavedGlobals programs(SpriteManager::spriteManager);
        SpriteManager::spriteManager = &spriteManager;
        InstallScenarioRecords(worldTables);
        if (!manager.Initialize())
            return;
    }
    // The program's game control counts the levels of the manager its table
    // names, as the start-up lends it.
    world.control.tables = &worldTables;
    savedProgression = manager.progression;
    auto record = std::make_unique<GameLevelPropertiesResource>();
    std::memset(record.get(), 0, sizeof *record);
    record->mapID = GameLevelLayout::kNone;
    record->mapIndex = GameLevelLayout::kNone;
    record->timeLimit = timeLimit;
    for (uint32_t& id : record->musicTrackID)
        id = GameLevelLayout::kNone;
    GameLevelProgressionResource& progression = manager.progression;
    for (uint32_t n = 0; n < count && n < GameLevelLayout::kProgressionEntries; ++n)
    {
        const uint32_t id = manager.GetNextUnusedResourceID(GameLevelLayout::kFirstLevelID);
        if (!manager.AddResourceFromMemory("test level", sizeof *record, record.get()))
            return;
        ids.push_back(id);
    }
    std::memset(progression.entries, 0, sizeof progression.entries);
    for (uint32_t n = 0; n < ids.size(); ++n)
    {
        uint32_t index = 0;
        manager.GetResourceIndex(ids[n], &index);
        progression.entries[n].gameLevelID = ids[n];
        progression.entries[n].gameLevelIndex = index;
        std::snprintf(progression.entries[n].levelName, sizeof progression.entries[n].levelName, "Level %u", n + 1);
    }
    progression.levelCount = static_cast<uint32_t>(ids.size());
    ok = ids.size() == count;
}

TestLevels::~TestLevels()
{
    // A game started on these levels holds its level's record: it goes with
    // the records, as at the scenario's unload.
    for (uint32_t n = 0; n < ids.size(); ++n)
        if (world.control.CurrentLevelRecord() != nullptr && world.control.CurrentLevelRecord() == Record(n))
            world.control.ForgetLevelRecord();
    for (uint32_t id : ids)
        gameLevelManager.DeleteResource(id, true);
    if (gameLevelManager.managerInitialized != 0)
        gameLevelManager.progression = savedProgression;
}

GameLevelPropertiesResource* TestLevels::Record(uint32_t n) const
{
    uint32_t index = 0;
    if (n >= ids.size() || !gameLevelManager.GetResourceIndex(ids[n], &index))
        return nullptr;
    return gameLevelManager.GetGameLevel(index);
}

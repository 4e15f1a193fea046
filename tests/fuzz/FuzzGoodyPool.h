// The world's goody pool made ready for a fuzz target whose objects drop
// goodies when they die: one plain goody kind is loaded (index 0), so a
// death's drop loop starts real goodies until the pool is full and then
// meets its refusals, as in a long game.
#pragma once

#include <cstdint>
#include <vector>

#include "ContainerBuilder.h"
#include "EffectPools.h"
#include "GoodyManager.h"
#include "GoodyPropertiesResource.h"
#include "MFile.h"
#include "OpenedContainer.h"
#include "RecordTables.h"
#include "ScenarioRecords.h"
#include "SharedWorld.h"
#include "World.h"
#include "WorldTables.h"

namespace fuzz {

// Loads the goody kind and makes world.goodies ready on the world's field and
// clock. Call once, after the program's table is installed.
inline bool MakeGoodyPoolReady()
{
    worldTables.records.goodies = &goodyManager;
    goodyManager.tables = &worldTables;
    if (goodyManager.managerInitialized == 0 && !goodyManager.Initialize())
        return false;
    GoodyPropertiesResource goody;
    MakeDefaultGoodyRecord(&goody);
    std::vector<uint8_t> bytes(sizeof goody);
    GoodyManager::WriteRecord(goody, ResourceLayout::kBigEndian, bytes.data());
    ContainerBuilder builder(ResourceLayout::kBigEndian);
    builder.Add(GoodyLayout::kType, GoodyLayout::kFirstID, bytes);
    OpenedContainer opened;
    if (!opened.Open(builder, "Goodies.orvx"))
        return false;
    goodyManager.ReadGoodyResources(opened.File(), nullptr);
    MFile::currentEndianness = MFile::hostEndianness;
    world.goodies.collisions = &world.field;
    world.goodies.tables = &worldTables;
    world.goodies.playerAircraftList = &world.playerAircraftList;
    static EffectPools worldClock;
    worldClock.timer = &world.timer;
    world.goodies.effects = &worldClock;
    return goodyManager.ResourceCount() == 1 && world.goodies.Initialize();
}

} // namespace fuzz

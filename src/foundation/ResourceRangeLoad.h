// The load of one ID range of a manager's type from a container into the
// manager's table (ResourceManager::AddResourcesFromFile and the reading
// pattern): the range's records found by a halving search of the container's
// table, read into one block (MResourceFile::RangeRead), and put into the
// table, a record whose ID lies above all held straight at its end. A regular
// record there is only reserved in the block, to be made when first asked for.
#pragma once

#include <cstdint>

#include "ResourceManager.h"

class MResourceBlock;
class MResourceFile;
class RecordReadingStep;

class ResourceRangeLoad
{
public:
    // Loads into `manager`'s table; each record to `callback` when given; with
    // `step`, each record goes through the reading pattern's step.
    ResourceRangeLoad(ResourceManager& manager, ResourceManager::ProgressCallback callback,
                      const RecordReadingStep* step)
        : manager(manager), table(manager.table), callback(callback), step(step)
    {
    }

    // The records of [firstID, lastID] (firstID <= lastID) of the manager's
    // type in `file` (ready for reading); false when the file could not
    // list them.
    bool Run(MResourceFile* file, uint32_t firstID, uint32_t lastID);

private:
    // The end of the table, looked at again.
    void AtEnd();
    // A record read (made, or only reserved in the block) goes into the
    // table; one whose ID lies above all held straight to its end. A record
    // made goes through the reading pattern's step there and then.
    void Place(MResource* resource, uint32_t id, bool reserved);

    ResourceManager& manager;
    ResourceManager::RecordTable& table;
    ResourceManager::ProgressCallback callback;
    const RecordReadingStep* step;
    MResourceBlock* block = nullptr;
    // The end of the table, kept at hand.
    uint32_t held = 0;
    uint64_t lowestFree = 0;
};

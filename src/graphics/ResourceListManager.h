// The per-level resource list of a scenario: for each of its levels, the
// resources (type and ID) the level needs, read from the scenario's 'RESL'
// record 1000. The scenario loader and the briefing load, level by level, only
// the sprite sheets and sound effects listed; without a list they load all.
//
// While a scenario is edited the data managers add the resources their records
// use (AddResource); SaveResourceListPropertiesResource writes the record.
//
// One instance, the global `resourceListManager`, ready from construction.
#pragma once

#include <array>
#include <cstdint>

#include "InstanceSlot.h"
#include "MList.h"
#include "ResourceListRecord.h"

class MResourceFile;

// One resource a level needs, as listed while a scenario is edited.
struct ResourceListItem
{
    uint32_t level = 0;
    uint32_t type = 0;
    uint32_t resourceID = 0;
    char fromText[64] = {};
    uint32_t fromResourceID = 0;
};

class ResourceListManager
{
public:
    static constexpr uint32_t kLevelCount = ResourceListLayout::kLevelCount;

    static ResourceListManager* resourceListManager;

    ResourceListManager();
    ~ResourceListManager();

    // Reads the 'RESL' record 1000 of an open container into the per-level tables.
    bool ReadResourceListPropertiesResource(MResourceFile* file);
    // Builds the record from the items added and adds it to a container being written.
    bool SaveResourceListPropertiesResource(MResourceFile* file);

    uint32_t GetNumberResourcesForLevel(uint32_t level) const;
    bool GetResourceInformation(uint32_t level, uint32_t n, uint32_t* outType, uint32_t* outResourceID) const;
    // Whether a level below `level` lists that resource.
    bool IsResourceNeeded(uint32_t level, uint32_t type, uint32_t resourceID) const;
    void AddResource(uint32_t level, uint32_t type, uint32_t resourceID, const char* fromText,
                     uint32_t fromResourceID);
    void ClearList();
    void PrintList() const;
    bool FlipNecessaryBytes();
    bool ValidateResourceListProperties();

    bool IsListAvailable() const { return listAvailable != 0; }
    uint32_t EntryCount() const { return entryCount; }
    const MList<ResourceListItem>& Items() const { return itemList; }

    // Set by the loader and the briefing once a level's listed resources are loaded.
    std::array<uint32_t, kLevelCount> levelResourcesLoaded{};

private:
    uint32_t LevelCount(uint32_t level) const;
    uint32_t LevelStart(uint32_t level) const;
    void ReleaseTables();
    // Takes the tables of a record (the fixed part and `count` entries) as the list.
    bool TakeTables(const uint8_t* data, uint32_t count);

    int32_t initialized = 0;
    int32_t listAvailable = 0;
    uint8_t* listHeader = nullptr;
    uint32_t entryCount = 0;
    uint32_t* entries = nullptr; // entryCount pairs of (type, resource ID)
    MList<ResourceListItem> itemList;
    // Last, so that `resourceListManager` names this one only while it is whole.
    InstanceSlot<ResourceListManager> instanceSlot{resourceListManager, this};
};

extern ResourceListManager resourceListManager;

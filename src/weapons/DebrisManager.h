// The data manager of debris records ('DEBR', IDs from 1000, room for 100).
//
// Its reader is the reading pattern every properties manager shares
// (ResourceManager::ReadManagedResources) driven by the record's field table;
// what is its own: the particle references, the validation rules and the
// editing operations. An older record is used as stored.
//
// The stored image words are never written: a record's image and glow are
// looked up in the sprite manager by their IDs when a piece starts, so no
// pointer sits in a 32-bit record word or outlives the sheet it names.
//
// The shell owns the one the game reads (ScenarioRecords); the explosions and
// the debris pool reach it through the world's table.
#pragma once

#include <cstdint>

#include "DebrisPropertiesResource.h"
#include "MString.h"
#include "ResourceManager.h"

class MResource;
class MResourceFile;
class ParticleManager;
class SpriteImage;
class SpriteManager;
struct WorldTables;

class DebrisManager : public ResourceManager
{
public:
    static constexpr uint32_t kFirstID = 1000;
    static constexpr uint32_t kLastID = 1100;
    static constexpr uint32_t kCapacity = 100;
    static constexpr uint32_t kRecordSize = sizeof(DebrisPropertiesResource);

    DebrisManager();
    ~DebrisManager();
    DebrisManager(const DebrisManager&) = delete;
    DebrisManager& operator=(const DebrisManager&) = delete;

    bool Initialize();
    bool ReadDebrisResources(MResourceFile* file, ResourceManager::ProgressCallback callback);
    bool FlipNecessaryBytes(uint32_t index);
    bool UpdateDebrisResource(uint32_t index);
    bool ValidateDebrisProperties(uint32_t index);
    bool UpdateExternalReferences();

    // Editing operations.
    uint32_t CreateNewDefaultDebris(const MString& description);
    bool DoesResourceAlreadyExist(const MResource* candidate, uint32_t* foundID) const;
    bool InitializeFromResource(MResource* resource, uint32_t* newID);
    void TranslateResourceIDs(MResource* resource) const;
    void AddResourceListInfo(uint32_t level, uint32_t debrisID) const;
    bool StatusDebrisHaveImages(uint32_t* count) const;

    // The record at `index` (null when there is none of the full size).
    DebrisPropertiesResource* GetDebris(uint32_t index) const;
    // Its image and its glow; null when it names none or the sheet is not loaded.
    SpriteImage* GetDebrisImage(uint32_t index) const;
    SpriteImage* GetDebrisGlowImage(uint32_t index) const;

    // The record CreateNewDefaultDebris makes, in host order.
    static void FillDefaultRecord(DebrisPropertiesResource* record);
    // The record's bytes as stored in a container of `byteOrder`.
    static void WriteRecord(const DebrisPropertiesResource& record, int byteOrder, uint8_t* out);

    int32_t managerInitialized = 0;
    SpriteManager* spriteManager = nullptr;
    ParticleManager* particleManager = nullptr;
    // Lent before Initialize: the particle records the debris trails name.
    const WorldTables* tables = nullptr;

private:
    ResourceReadingRules Rules() const;
    ResourceReadingHooks Hooks();
};

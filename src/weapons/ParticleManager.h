// The data manager of particle records ('PART', IDs 1000-1300, room for 300).
//
// Its reader is the reading pattern every properties manager shares
// (ResourceManager::ReadManagedResources) driven by the record's field table;
// what is its own: the upgrade of the older 240-byte layout, the image and
// child references, and the validation rules.
//
// A record's stored image word is never written: its sprite image is looked
// up in the sprite manager by its image ID when a particle starts, so no
// pointer outlives the sheet it names or sits in a 32-bit record word.
//
// The shell owns the one the game reads (ScenarioRecords); the particle pool
// and the managers whose records name particles reach it through the world's
// table.
#pragma once

#include <cstdint>

#include "MString.h"
#include "ParticlePropertiesResource.h"
#include "ResourceManager.h"

class MResource;
class MResourceFile;
class SpriteImage;
class SpriteManager;

class ParticleManager : public ResourceManager
{
public:
    static constexpr uint32_t kFirstID = 1000;
    static constexpr uint32_t kLastID = 1300;
    static constexpr uint32_t kCapacity = 300;
    static constexpr uint32_t kRecordSize = sizeof(ParticlePropertiesResource);

    ParticleManager();
    ~ParticleManager();
    ParticleManager(const ParticleManager&) = delete;
    ParticleManager& operator=(const ParticleManager&) = delete;

    bool Initialize();
    bool ReadParticleResources(MResourceFile* file, ResourceManager::ProgressCallback callback);
    bool UpdateParticleResource(uint32_t index);
    bool FlipNecessaryBytes(uint32_t index);
    bool UpdateImageReferences();
    bool ValidateParticleProperties(uint32_t index);

    // Editing operations.
    uint32_t CreateNewDefaultParticle(const MString& description);
    bool DoesResourceAlreadyExist(const MResource* candidate, uint32_t* foundID) const;
    bool InitializeFromResource(MResource* resource, uint32_t* newID);
    void TranslateResourceIDs(MResource* resource) const;
    void AddResourceListInfo(uint32_t level, uint32_t particleID) const;
    bool StatusParticlesHaveImages(uint32_t* count);

    // The record at `index` (null when there is none of the full size).
    ParticlePropertiesResource* GetParticle(uint32_t index) const;
    // Its sprite image; null when it has none or the sheet is not loaded.
    SpriteImage* GetParticleImage(uint32_t index) const;

    // The record CreateNewDefaultParticle makes, in host order: every byte set.
    static void FillDefaultRecord(ParticlePropertiesResource* record);
    // The record's bytes as stored in a container of `byteOrder`.
    static void WriteRecord(const ParticlePropertiesResource& record, int byteOrder, uint8_t* out);

    int32_t managerInitialized = 0;
    SpriteManager* spriteManager = nullptr;

private:
    ResourceReadingRules Rules() const;
    ResourceReadingHooks Hooks();
};

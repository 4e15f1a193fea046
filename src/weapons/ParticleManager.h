// The data manager of particle records ('PART', IDs 1000-1300, room for 300).
//
// Its reader is the reading pattern every properties manager shares
// (ResourceManager::ReadManagedResources) driven by the record's field table;
// what is its own: the upgrade of the older 240-byte layout, the image and
// child references (the record's defaults and validation rules stand beside
// it, in ParticleRecord.cpp).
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

#include "EffectRecordManager.h"
#include "MString.h"
#include "ParticlePropertiesResource.h"

class SpriteImage;

class ParticleManager
    : public EffectRecordManager<ParticleManager, ParticlePropertiesResource, ParticleLayout::kCapacity>
{
public:
    static const FamilyDescription<ParticlePropertiesResource> kFamily;
    static constexpr FamilyExtras kExtras{
        .version = ParticlePropertiesResource::kVersion,
        .externalReferences = "There were problems finding all the images for the particles.",
        .recordCount = "Number of particle resources is now %d.",
        .shortRecordsPassedOver = true,
        .resolveFunction = "UpdateImageReferences"};

    bool ReadParticleResources(MResourceFile* file, ProgressCallback callback)
    {
        return ReadResources(file, callback);
    }
    // The reader's upgrade step: a record of the older layout is rebuilt at
    // the current one, the fields it lacks at their defaults.
    bool UpdateParticleResource(uint32_t index);
    bool UpdateResource(uint32_t index) { return UpdateParticleResource(index); }
    // Looks every record's sheet and child kind up (the sheets are not kept:
    // a particle looks its own up when it starts).
    bool UpdateImageReferences() { return UpdateExternalReferences(); }
    bool ValidateParticleProperties(uint32_t index) { return ValidateProperties(index); }

    // Editing operations.
    uint32_t CreateNewDefaultParticle(const MString& description) { return CreateNewDefault(description); }
    void AddResourceListInfo(uint32_t level, uint32_t particleID) const;
    bool StatusParticlesHaveImages(uint32_t* count);

    // The record at `index` (null when there is none of the full size).
    ParticlePropertiesResource* GetParticle(uint32_t index) const { return RecordAt(index); }
    // Its sprite image; null when it has none or the sheet is not loaded.
    SpriteImage* GetParticleImage(uint32_t index) const;

private:
    friend Base;
    bool BindManagers()
    {
        using enum FamilyService;
        return BindServices({sprites});
    }
    void References(ReferenceWalk& walk, ParticlePropertiesResource& record, NoFamilyImages& images) const;
};

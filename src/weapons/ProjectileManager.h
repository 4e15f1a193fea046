// The data manager of projectile records ('PROJ', IDs 1000-1500, room for 500).
//
// Its reader is the reading pattern every properties manager shares
// (ResourceManager::ReadManagedResources) driven by the record's field table;
// what is its own: the references to sprites, particles, sounds and the kind
// a projectile splits into, the kind tests and the conversion of a record
// into one shot's ProjectileProperties. The record's defaults and validation
// rules stand beside it (ProjectileRecord.cpp).
//
// The record's image slots are never written: images are looked up in the
// sprite manager by their IDs when a shot starts, so no pointer sits in a
// 32-bit record word or outlives the sheet it names.
//
// The shell owns the one the game reads (ScenarioRecords); the shots' pool
// and the emitters reach it through the world's table.
#pragma once

#include <cstdint>

#include "EffectRecordManager.h"
#include "MString.h"
#include "ProjectilePropertiesResource.h"
#include "RandomNumber.h"

class MResource;
class SpriteImage;

class ProjectileManager
    : public EffectRecordManager<ProjectileManager, ProjectilePropertiesResource, ProjectileLayout::kCapacity>
{
public:
    static const FamilyDescription<ProjectilePropertiesResource> kFamily;
    static constexpr FamilyExtras kExtras{
        .shortestStored = VersionedRecordHeader::kSize,
        .externalReferences = "There were problems finding all the external references for the projectiles.",
        .shortRecordsPassedOver = true};

    bool ReadProjectileResources(MResourceFile* file, ProgressCallback callback)
    {
        return ReadResources(file, callback);
    }
    // The reader's upgrade step: every stored layout is the current one, so
    // the record stays as stored; false (logged) when it is missing.
    bool UpdateProjectileResource(uint32_t index) { return Base::UpdateResource(index); }
    bool UpdateResource(uint32_t index) { return UpdateProjectileResource(index); }
    bool ValidateProjectileProperties(uint32_t index) { return ValidateProperties(index); }

    bool ProjectileIsBullet(uint32_t index) const { return KindIs(index, ProjectilePropertiesResource::kBullet); }
    bool ProjectileIsMissile(uint32_t index) const { return KindIs(index, ProjectilePropertiesResource::kMissile); }
    bool ProjectileIsBeam(uint32_t index) const { return KindIs(index, ProjectilePropertiesResource::kBeam); }
    bool ProjectileIsBomb(uint32_t index) const { return KindIs(index, ProjectilePropertiesResource::kBomb); }

    // Editing operations.
    uint32_t CreateNewDefaultProjectile(const MString& description) { return CreateNewDefault(description); }
    bool StatusProjectilesHaveImages(uint32_t* count);

    // The record at `index` (null when there is none of the full size).
    ProjectilePropertiesResource* GetProjectile(uint32_t index) const { return RecordAt(index); }
    // A sprite by resource ID; null when the sheet is not loaded.
    SpriteImage* GetImage(uint32_t imageID) const;
    // One shot's draw from `random` of the record at `index`, in the
    // generator's order (the side acceleration's sign, then the spin's);
    // false without a record.
    bool MakeProperties(RandomGenerator& random, uint32_t index, ProjectileProperties* out) const;

    // Applies the validation rules to a record in host order; whether anything changed.
    static bool ValidateRecord(ProjectilePropertiesResource* record) { return ValidateProjectileRecord(record); }

private:
    friend Base;
    bool BindManagers()
    {
        using enum FamilyService;
        return BindServices({sprites, particles, soundCategories});
    }
    void References(ReferenceWalk& walk, ProjectilePropertiesResource& record, NoFamilyImages& images) const;
    bool KindIs(uint32_t index, uint32_t kind) const;
};

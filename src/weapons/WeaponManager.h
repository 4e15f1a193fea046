// The data manager of weapon records ('WEAP', IDs 1000-1500, room for 500).
//
// Its reader is the reading pattern every properties manager shares
// (ResourceManager::ReadManagedResources) driven by the record's field table;
// what is its own: the references to the eight slots' emitter records and to
// a sound category, the kind tests (through the emitters of the used slots)
// and the editor's status checks. The record's defaults and validation rules
// stand beside it (WeaponRecord.cpp).
//
// The shell owns the one the game reads (ScenarioRecords); the families that
// fire and the managers whose records name weapons reach it through the
// world's table.
#pragma once

#include <cstdint>

#include "EffectRecordManager.h"
#include "MString.h"
#include "WeaponPropertiesResource.h"

class MResource;

class WeaponManager : public EffectRecordManager<WeaponManager, WeaponPropertiesResource, WeaponLayout::kCapacity>
{
public:
    static const FamilyDescription<WeaponPropertiesResource> kFamily;

    bool ReadWeaponResources(MResourceFile* file, ProgressCallback callback) { return ReadResources(file, callback); }
    // The reader's upgrade step: every stored layout is the current one, so
    // the record stays as stored; false (logged) when it is missing.
    bool UpdateWeaponResource(uint32_t index) { return Base::UpdateResource(index); }
    bool UpdateResource(uint32_t index) { return UpdateWeaponResource(index); }
    bool ValidateWeaponProperties(uint32_t index) { return ValidateProperties(index); }

    // Whether a used slot fires that kind of projectile.
    bool WeaponHasBullet(uint32_t index) const;
    bool WeaponHasMissile(uint32_t index) const;
    bool WeaponHasBeam(uint32_t index) const;
    bool WeaponHasBomb(uint32_t index) const;
    bool WeaponHasProjectile(uint32_t index) const;

    // Editing operations.
    uint32_t CreateNewDefaultWeapon(const MString& description) { return CreateNewDefault(description); }
    bool StatusWeaponsHaveEmitters(uint32_t* count) const;
    bool StatusWeaponsHaveProjectiles(uint32_t* count) const;

    // The record at `index` (null when there is none of the full size).
    WeaponPropertiesResource* GetWeapon(uint32_t index) const { return RecordAt(index); }

    // Applies the validation rules to a record in host order; whether anything changed.
    static bool ValidateRecord(WeaponPropertiesResource* record) { return ValidateWeaponRecord(record); }

private:
    friend Base;
    bool BindManagers()
    {
        using enum FamilyService;
        return BindServices({emitters, soundCategories});
    }
    void References(ReferenceWalk& walk, WeaponPropertiesResource& record, NoFamilyImages& images) const;
    template <typename Test>
    bool AnySlot(uint32_t index, Test test) const;
};

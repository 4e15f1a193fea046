// The data manager of emitter records ('EMIT', IDs 1000-1500, room for 500).
//
// Its reader is the reading pattern every properties manager shares
// (ResourceManager::ReadManagedResources) driven by the record's field table;
// what is its own: the references to a projectile kind, a particle kind and
// a sound category, the kind tests (through the projectile kind fired) and
// the editor's status checks. The record's defaults and validation rules
// stand beside it (EmitterRecord.cpp).
//
// The shell owns the one the game reads (ScenarioRecords); the weapons and
// their emitters reach it through the world's table.
#pragma once

#include <cstdint>

#include "EffectRecordManager.h"
#include "EmitterPropertiesResource.h"
#include "MString.h"

class MResource;

class EmitterManager : public EffectRecordManager<EmitterManager, EmitterPropertiesResource, EmitterLayout::kCapacity>
{
public:
    static const FamilyDescription<EmitterPropertiesResource> kFamily;

    bool ReadEmitterResources(MResourceFile* file, ProgressCallback callback) { return ReadResources(file, callback); }
    // The reader's upgrade step: every stored layout is the current one, so
    // the record stays as stored; false (logged) when it is missing.
    bool UpdateEmitterResource(uint32_t index) { return Base::UpdateResource(index); }
    bool UpdateResource(uint32_t index) { return UpdateEmitterResource(index); }
    bool ValidateEmitterProperties(uint32_t index) { return ValidateProperties(index); }

    bool EmitterIsBullet(uint32_t index) const;
    bool EmitterIsMissile(uint32_t index) const;
    bool EmitterIsBeam(uint32_t index) const;
    bool EmitterIsBomb(uint32_t index) const;

    // Editing operations.
    uint32_t CreateNewDefaultEmitter(const MString& description) { return CreateNewDefault(description); }
    bool StatusEmittersHaveProjectiles(uint32_t* count) const;
    bool StatusEmittersHaveDamage(uint32_t* count) const;

    // The record at `index` (null when there is none of the full size).
    EmitterPropertiesResource* GetEmitter(uint32_t index) const { return RecordAt(index); }

    // Applies the validation rules to a record in host order; whether anything changed.
    static bool ValidateRecord(EmitterPropertiesResource* record) { return ValidateEmitterRecord(record); }

private:
    friend Base;
    bool BindManagers()
    {
        using enum FamilyService;
        return BindServices({sprites, projectiles, particles, soundCategories});
    }
    void References(ReferenceWalk& walk, EmitterPropertiesResource& record, NoFamilyImages& images) const;
    template <typename Test>
    bool ProjectileKind(uint32_t index, Test test) const;
};

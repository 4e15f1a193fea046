#include "EmitterManager.h"

#include "Logger.h"
#include "MResource.h"
#include "ParticleManager.h"
#include "ProjectileManager.h"
#include "PropertiesReading.h"
#include "ResourceListManager.h"
#include "ResourceListRouting.h"
#include "SoundCategoryManager.h"
#include "SpriteManager.h"
#include "WorldTables.h"

namespace {

using Record = EmitterPropertiesResource;
constexpr const char* kNoun = "emitter";

// The projectile (always used), the muzzle particles and the fire sound.
constexpr record_editing::Reference kReferences[] = {
    record_editing::Ref(FourCharCode("PROJ"), offsetof(Record, projectileID)),
    record_editing::Ref(FourCharCode("PART"), offsetof(Record, muzzleParticleID), offsetof(Record, hasMuzzleParticles)),
    record_editing::Ref(FourCharCode("SCAT"), offsetof(Record, fireSoundID), offsetof(Record, hasFireSound)),
};
static_assert(record_editing::Fits(kReferences, sizeof(Record)));

} // namespace

const FamilyDescription<EmitterPropertiesResource> EmitterManager::kFamily{
    "Emitter", kNoun, kNoun, true, Record::kType, EmitterLayout::kFirstID, EmitterLayout::kLastID,
    EmitterLayout::kFields, EmitterLayout::kOwnFields, true, ValidateEmitterRecord, MakeDefaultEmitterRecord,
    SameEmitterValues};

bool EmitterManager::ResolveRecord(EmitterPropertiesResource* r, NoFamilyImages*) const
{
    // Every reference is looked up whatever its flag says.
    bool complete = ResolvePropertiesReference(projectileManager, r->projectileID, r->projectileIndex,
                                               "Could not get index for projectile ID %d.");
    complete &= ResolvePropertiesReference(particleManager, r->muzzleParticleID, r->muzzleParticleIndex,
                                           "Could not get index for particle ID %d.");
    complete &= ResolvePropertiesReference(soundCategoryManager, r->fireSoundID, r->fireSoundIndex,
                                           "Could not get index for sound category ID %d.");
    return complete;
}

template <typename Test>
bool EmitterManager::ProjectileKind(uint32_t index, Test test) const
{
    const Record* record = RecordAt(index);
    return record != nullptr && projectileManager != nullptr && (projectileManager->*test)(record->projectileIndex);
}

bool EmitterManager::EmitterIsBullet(uint32_t index) const
{
    return ProjectileKind(index, &ProjectileManager::ProjectileIsBullet);
}

bool EmitterManager::EmitterIsMissile(uint32_t index) const
{
    return ProjectileKind(index, &ProjectileManager::ProjectileIsMissile);
}

bool EmitterManager::EmitterIsBeam(uint32_t index) const
{
    return ProjectileKind(index, &ProjectileManager::ProjectileIsBeam);
}

bool EmitterManager::EmitterIsBomb(uint32_t index) const
{
    return ProjectileKind(index, &ProjectileManager::ProjectileIsBomb);
}

void EmitterManager::TranslateResourceIDs(MResource* resource) const
{
    record_editing::TranslateReferences(resource, kRecordSize, kReferences);
}

void EmitterManager::AddResourceListInfo(uint32_t level, uint32_t resourceID) const
{
    if (ResourceListManager::resourceListManager == nullptr)
        return;
    ForEachListedReference(resourceID, kRecordSize, kReferences, [&](uint32_t type, uint32_t id, const char* label) {
        ListReferencedResource(tables, level, type, id, label, resourceID);
    });
}

bool EmitterManager::StatusEmittersHaveProjectiles(uint32_t* count) const
{
    return CountPassing(count, [this](const Record&, uint32_t i) {
        return EmitterIsBullet(i) || EmitterIsBeam(i) || EmitterIsMissile(i) || EmitterIsBomb(i);
    });
}

bool EmitterManager::StatusEmittersHaveDamage(uint32_t* count) const
{
    return CountPassing(count, [](const Record& r, uint32_t) { return r.damage > 0.0f; });
}

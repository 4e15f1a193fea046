#include "EmitterManager.h"

#include <cstring>

#include "Logger.h"
#include "MResource.h"
#include "ParticleManager.h"
#include "ProjectileManager.h"
#include "PropertiesReading.h"
#include "RecordValidation.h"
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

// The words the duplicate test compares (of the load-time indexes only the
// muzzle particle's takes part; reserved words never do).
constexpr size_t kComparedWords[] = {
    offsetof(Record, projectileID),       offsetof(Record, delayMin),          offsetof(Record, delayMax),
    offsetof(Record, intervalMin),        offsetof(Record, intervalMax),       offsetof(Record, burstMin),
    offsetof(Record, burstMax),           offsetof(Record, damage),            offsetof(Record, hasMuzzleParticles),
    offsetof(Record, muzzleParticleID),   offsetof(Record, muzzleParticleIndex),
    offsetof(Record, muzzleParticleCount), offsetof(Record, hasFireSound),     offsetof(Record, fireSoundID),
    offsetof(Record, particlesAlongShot), offsetof(Record, particleSpeedMin), offsetof(Record, particleSpeedMax),
};

bool SameEmitterValues(const Record& a, const Record& b)
{
    for (size_t offset : kComparedWords)
        if (!record_validation::SameWord(reinterpret_cast<const uint8_t*>(&a), reinterpret_cast<const uint8_t*>(&b),
                                         offset))
            return false;
    return true;
}

} // namespace

const FamilyDescription<EmitterPropertiesResource> EmitterManager::kFamily{
    "Emitter", kNoun, kNoun, true, Record::kType, EmitterLayout::kFirstID, EmitterLayout::kLastID,
    EmitterLayout::kFields, EmitterLayout::kOwnFields, true, ValidateRecord, FillDefaultRecord, SameEmitterValues};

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

bool EmitterManager::ValidateRecord(EmitterPropertiesResource* record)
{
    using namespace record_validation;
    Record& r = *record;
    bool changed = false;
    changed |= SwapIfGreater(r.delayMin, r.delayMax);
    changed |= SwapIfGreater(r.intervalMin, r.intervalMax);
    changed |= SwapIfGreater(r.burstMin, r.burstMax);
    // A damage that is not a number fails the test too and is replaced.
    if (!(r.damage > 0.0f))
    {
        r.damage = 1.0f;
        changed = true;
    }
    changed |= ClampFlag(r.particlesAlongShot);
    changed |= SwapIfGreater(r.particleSpeedMin, r.particleSpeedMax);
    return changed;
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

void EmitterManager::FillDefaultRecord(EmitterPropertiesResource* record)
{
    std::memset(record, 0, sizeof(*record));
    const VersionedRecordHeader header = VersionedRecordHeader::Make(Record::kType, Record::kVersion);
    std::memcpy(record->header, &header, sizeof(record->header));
    Record& r = *record;
    r.projectileID = r.projectileIndex = Record::kNone;
    r.delayMin = r.delayMax = 3.0f;
    r.intervalMin = r.intervalMax = 1.0f;
    r.burstMin = r.burstMax = 1;
    r.damage = 1.0f;
    r.muzzleParticleID = r.muzzleParticleIndex = Record::kNone;
    r.fireSoundID = r.fireSoundIndex = Record::kNone;
    r.particleSpeedMax = 100.0f;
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

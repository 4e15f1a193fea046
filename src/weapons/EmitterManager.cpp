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
#include "SingletonLookup.h"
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

} // namespace

EmitterManager::EmitterManager() {}

EmitterManager::~EmitterManager()
{
    managerInitialized = 0;
}

bool EmitterManager::Initialize()
{
    TRACE_FUNCTION();
    if (managerInitialized != 0)
    {
        LOG_MESSAGE("EmitterManager object is already initialized.");
        TRACE_FAILURE();
        return false;
    }
    if (!ObtainSingleton(spriteManager, SpriteManager::spriteManager,
                         "The SpriteManager singleton pointer could not be obtained.") ||
        !ObtainSingleton(projectileManager, WorldTables::Records(tables, &WorldRecords::projectiles),
                         "The ProjectileManager singleton pointer could not be obtained.") ||
        !ObtainSingleton(particleManager, WorldTables::Records(tables, &WorldRecords::particles),
                         "The ParticleManager singleton pointer could not be obtained.") ||
        !ObtainSingleton(soundCategoryManager, SoundCategoryManager::soundCategoryManager,
                         "The SoundCategoryManager singleton pointer could not be obtained."))
    {
        TRACE_FAILURE();
        return false;
    }
    if (!ResourceManager::Initialize(Record::kType, kFirstID, kCapacity))
    {
        LOG_FORMAT("Could not initialize resource manager with %d emitter.", static_cast<int>(kCapacity));
        TRACE_FAILURE();
        return false;
    }
    managerInitialized = 1;
    return true;
}

ResourceReadingRules EmitterManager::Rules() const
{
    return PropertiesReadingRules(kFirstID, kLastID, Record::kVersion, kRecordSize, kEmitterBodyFields,
                                  "EmitterManager object is not initialized.",
                                  "Could not load emitter resources from the resource file.",
                                  "There were problems finding all the external references for the emitter.");
}

ResourceReadingHooks EmitterManager::Hooks()
{
    return PropertiesReadingHooks<&EmitterManager::UpdateEmitterResource, &EmitterManager::UpdateExternalReferences,
                                  &EmitterManager::ValidateEmitterProperties>(this);
}

bool EmitterManager::ReadEmitterResources(MResourceFile* file, ResourceManager::ProgressCallback callback)
{
    TRACE_FUNCTION();
    if (!ReadManagedResources(managerInitialized != 0, file, Rules(), Hooks(), callback))
    {
        TRACE_FAILURE();
        return false;
    }
    return true;
}

bool EmitterManager::UpdateEmitterResource(uint32_t index)
{
    // No older layout differs from the current one.
    return CheckedRecordData(index, kNoun, VersionedRecordHeader::kSize) != nullptr;
}

bool EmitterManager::UpdateExternalReferences()
{
    TRACE_FUNCTION();
    bool complete = true;
    for (uint32_t i = 0; i < table.Count(); i++)
    {
        if (table[i] == nullptr)
        {
            LOG_FORMAT("Could not obtain emitter resource %d.", static_cast<int>(i));
            continue;
        }
        if (table[i]->GetResourceDataPointer() == nullptr)
        {
            LOG_FORMAT("Could not obtain emitter resource data pointer %d.", static_cast<int>(i));
            continue;
        }
        Record* r = GetEmitter(i);
        if (r == nullptr)
            continue;
        // Every reference is looked up whatever its flag says.
        complete &= ResolvePropertiesReference(projectileManager, r->projectileID, r->projectileIndex,
                                               "Could not get index for projectile ID %d.");
        complete &= ResolvePropertiesReference(particleManager, r->muzzleParticleID, r->muzzleParticleIndex,
                                               "Could not get index for particle ID %d.");
        complete &= ResolvePropertiesReference(soundCategoryManager, r->fireSoundID, r->fireSoundIndex,
                                               "Could not get index for sound category ID %d.");
    }
    if (!complete)
    {
        LOG_MESSAGE("There were problems finding all the external references for the emitter.");
        TRACE_FAILURE();
    }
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

bool EmitterManager::ValidateEmitterProperties(uint32_t index)
{
    uint8_t* data = CheckedRecordData(index, kNoun, kRecordSize);
    if (data == nullptr)
        return false;
    return ValidateRecord(reinterpret_cast<Record*>(data));
}

EmitterPropertiesResource* EmitterManager::GetEmitter(uint32_t index) const
{
    if (index >= table.Count() || table[index] == nullptr || table[index]->GetResourceDataPointer() == nullptr ||
        table[index]->GetResourceLength() < kRecordSize)
        return nullptr;
    return reinterpret_cast<Record*>(table[index]->GetResourceDataPointer());
}

template <typename Test>
bool EmitterManager::ProjectileKind(uint32_t index, Test test) const
{
    const Record* record = GetEmitter(index);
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

void EmitterManager::WriteRecord(const EmitterPropertiesResource& record, int byteOrder, uint8_t* out)
{
    RecordLayout::Write(record, kEmitterFields, byteOrder != ResourceLayout::HostByteOrder(), out);
}

uint32_t EmitterManager::CreateNewDefaultEmitter(const MString& description)
{
    TRACE_FUNCTION();
    Record record;
    FillDefaultRecord(&record);
    const uint32_t index =
        AddNewRecord(Record::kType, kFirstID, description.Data(), &record, kRecordSize, kNoun, kNoun);
    LOG_FORMAT("Number of emitter resources now %d.", static_cast<int>(table.Count()));
    return index;
}

bool EmitterManager::DoesResourceAlreadyExist(const MResource* candidate, uint32_t* foundID) const
{
    return FindMatchingRecord(
        candidate, kRecordSize,
        [](const uint8_t* data, const uint8_t* given) {
            for (size_t offset : kComparedWords)
                if (!record_validation::SameWord(data, given, offset))
                    return false;
            return true;
        },
        foundID);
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
    return StatusOfRecords(
        table.Count(), [this](uint32_t i) { return GetEmitter(i); },
        [this](uint32_t i, const Record&) {
            return EmitterIsBullet(i) || EmitterIsBeam(i) || EmitterIsMissile(i) || EmitterIsBomb(i);
        },
        count);
}

bool EmitterManager::StatusEmittersHaveDamage(uint32_t* count) const
{
    return StatusOfRecords(
        table.Count(), [this](uint32_t i) { return GetEmitter(i); },
        [](uint32_t, const Record& r) { return r.damage > 0.0f; }, count);
}
